// The axes of scale-system mode: frame, ticks or grid, and the value labels on all four
// sides. Working values are 32-bit floats, as the chart's geometry is; expressions are
// evaluated in double and stored into them, so the first tick lands exactly on the minimum.

#include "GrivoLibrary_p.h"
#include "basConvert.h"
#include "ucGrivo_p.h"

namespace convert = grivo::convert;

namespace {

// The settings dialog comes later; without one its Redraw flag reads False.
bool settingsDialogRedraw()
{
    return false;
}

struct AxisStep {
    float value = 0; // between ticks, in value units
    float twips = 0; // the same in twips
};

// An automatic unit (0) writes the chosen step back, rounded, without telling the host;
// an explicit one is widened to at least one pixel.
AxisStep axisStep(int &unit, bool asDate, float range, float factor, double pixel)
{
    AxisStep step;
    if (unit == 0) {
        step.value = asDate ? 90.0f : range / 10.0f;
        step.twips = step.value * factor;
        unit = convert::toLong(step.value);
    } else {
        step.value = float(unit);
        step.twips = step.value * factor;
        if (step.twips < pixel) {
            step.twips = float(pixel);
            step.value = step.twips / factor;
        }
    }
    return step;
}

// A date axis whose ends are not dates is labelled with numbers instead.
void checkDateAxis(bool &asDate, float min, float max)
{
    if (asDate && (!convert::isValidDateSerial(convert::fix(min)) || !convert::isValidDateSerial(convert::fix(max))))
        asDate = false;
}

// Stretches a date step so that whole steps span the plot; false when the step is below a pixel.
bool fitDateStep(AxisStep &step, bool asDate, double span, float factor, double pixel)
{
    if (!asDate)
        return true;
    if (step.twips < pixel)
        return false;
    const std::int32_t n = convert::toLong(step.twips);
    if (n > 0 && convert::toLong(span) % n > 0) {
        const double k = convert::fix(span / n);
        if (k > 0) {
            step.twips = float(span / k);
            step.value = step.twips / factor;
        }
    }
    return true;
}

QString labelOf(float value, bool asDate)
{
    if (asDate)
        return convert::formatDate(convert::fix(value), GrivoLibrary::ShortDatePattern);
    if (value >= 1 || value <= 0)
        return convert::formatNumber(value, QStringLiteral("#,##0"));
    return convert::formatNumber(value, QStringLiteral("0.##"));
}

/// One drawing of the axes on the hidden surface. draw() returns false on an early exit
/// (FlagExit, or a date step below one pixel); errors are thrown as grivo::Error.
class AxisPainter
{
public:
    explicit AxisPainter(ucGrivoPrivate &control)
        : d(control)
        , surface(*control.pic_main)
        , g(control.scale)
        , tppX(control.TwipsPerPixelX)
        , tppY(control.TwipsPerPixelY)
    {
    }

    bool draw();

private:
    bool drawXAxis();
    bool drawYAxis();
    void line(float x1, float y1, float x2, float y2) { surface.drawLine(QPointF(x1, y1), QPointF(x2, y2), gridColor); }
    void print(float x, float y, const QString &text)
    {
        surface.setCurrentX(x);
        surface.setCurrentY(y);
        surface.printText(text);
    }
    enum class Next { Tick, Done, Stopped };
    /// Moves the running value to the next tick, letting events run: Stopped when FlagExit
    /// was set meanwhile, Done when the value leaves min ... max or stops growing.
    Next nextTick(float &running, float step, double min, double max)
    {
        const float next = running + step;
        if (!d.letEventsRunAlive(false))
            throw ucGrivoPrivate::ControlDestroyed{};
        if (d.flagExit)
            return Next::Stopped;
        // A step too small to change a 32-bit float would never end the loop.
        if (!(next > running))
            return Next::Done;
        running = next;
        const double whole = convert::fix(running);
        return whole < min || whole > max ? Next::Done : Next::Tick;
    }

    ucGrivoPrivate &d;
    grivo::DrawingSurface &surface;
    const ScaleGeometry &g;
    const double tppX, tppY;
    QColor gridColor;
    std::int32_t tickLength = 0;
};

bool AxisPainter::draw()
{
    surface.clear();
    surface.hide();
    surface.setPenWidth(1);
    tickLength = convert::toLong(6 * tppX);
    gridColor = convert::colorFromValue(d.gridColor);
    surface.setForeColor(gridColor);
    surface.setFillColor(gridColor);

    line(g.PlotLeft, g.PlotBottom, g.PlotRight, g.PlotBottom);
    line(g.PlotLeft, g.PlotTop, g.PlotRight, g.PlotTop);
    if (!drawXAxis())
        return false;
    line(g.PlotLeft, g.PlotTop, g.PlotLeft, g.PlotBottom);
    line(g.PlotRight, g.PlotTop, g.PlotRight, g.PlotBottom);
    return drawYAxis();
}

bool AxisPainter::drawXAxis()
{
    AxisStep step = axisStep(d.unitX, d.xAsDate, g.RangeX, g.ScaleFactorX, tppX);
    checkDateAxis(d.xAsDate, d.minX, d.maxX);
    if (!fitDateStep(step, d.xAsDate, double(g.PlotRight) - g.PlotLeft, g.ScaleFactorX, tppX))
        return false;

    const float surfaceWidth = g.SurfaceWidth, surfaceHeight = g.SurfaceHeight;
    float running = float((double(g.OriginX) * g.ScaleFactorX + g.PlotLeft - d.leftScale) / g.ScaleFactorX);
    float endOfLastTopLabel = 0;
    if (convert::fix(running) > d.maxX)
        return true;
    for (;;) {
        const float tickX = float((double(running) - g.OriginX) * g.ScaleFactorX + d.leftScale);
        if (d.viewGrid) {
            line(tickX, g.PlotBottom, tickX, g.PlotTop);
        } else {
            line(tickX, g.PlotBottom, tickX, float(g.PlotBottom - tickLength));
            line(tickX, g.PlotTop, tickX, float(g.PlotTop + tickLength));
        }
        if (d.xAsDate && !convert::isValidDateSerial(convert::fix(running)))
            d.xAsDate = false;
        const QString label = labelOf(running, d.xAsDate);
        const float w = float(surface.textWidth(label));
        const float h = float(surface.textHeight(label));

        // Centred under the tick, pushed in at the edges (the right-edge test uses the
        // whole width, not half of it).
        const float centred = tickX - w / 2;
        const bool fitsLeft = centred >= 0;
        const bool fitsRight = tickX + w <= surfaceWidth;
        float x = !fitsLeft ? float(tppX) : fitsRight ? centred : surfaceWidth - w;
        float y = float(double(surfaceHeight) - d.bottomScale + 4 * tppY);
        if (y >= surfaceHeight)
            y = surfaceHeight - h;
        if (x > endOfLastTopLabel)
            print(x, y, label);

        x = !fitsLeft ? float(tppX) : fitsRight ? centred : float(surfaceWidth - w - 2 * tppX);
        y = float(d.topScale - h - 4 * tppY);
        if (!(y > 0))
            y = 0;
        if (x > endOfLastTopLabel) {
            print(x, y, label);
            endOfLastTopLabel = float(surface.currentX());
        }

        const Next next = nextTick(running, step.value, d.minX, d.maxX);
        if (next != Next::Tick)
            return next == Next::Done;
    }
}

bool AxisPainter::drawYAxis()
{
    AxisStep step = axisStep(d.unitY, d.yAsDate, g.RangeY, g.ScaleFactorY, tppY);
    checkDateAxis(d.yAsDate, d.minY, d.maxY);
    if (!fitDateStep(step, d.yAsDate, double(g.PlotBottom) - g.PlotTop, g.ScaleFactorY, tppY))
        return false;

    const float surfaceWidth = g.SurfaceWidth, surfaceHeight = g.SurfaceHeight;
    // With no bottom margin the plot's bottom line is one pixel up, and so is the first tick.
    float running = float((double(g.OriginY) * g.ScaleFactorY + (double(surfaceHeight) - g.PlotBottom) - d.bottomScale)
                          / g.ScaleFactorY);
    float topOfLastRightLabel = 0;
    const float nineHeight = float(surface.textHeight(QStringLiteral("9")));
    if (convert::fix(running) > d.maxY)
        return true;
    for (;;) {
        const float tickY = float(double(surfaceHeight) - ((double(running) - g.OriginY) * g.ScaleFactorY + d.bottomScale));
        if (d.yAsDate && !convert::isValidDateSerial(convert::fix(running)))
            d.yAsDate = false;
        const QString label = labelOf(running, d.yAsDate);
        const float w = float(surface.textWidth(label));
        const float h = float(surface.textHeight(label));

        float y = tickY - h / 2;
        if (y < 0)
            y = 0;
        else if (tickY + h > surfaceHeight)
            y = surfaceHeight - h;
        // Labels are thinned going up: one is printed only when its bottom stays above the last one.
        const bool clear = topOfLastRightLabel == 0 || y + nineHeight < topOfLastRightLabel;

        const float leftX = d.leftScale - w - tppX > 0 ? float(d.leftScale - w - 2 * tppX) : float(tppX);
        const float rightX = d.rightScale > 2 * tppX && w <= d.rightScale
                                 ? float(double(surfaceWidth) - d.rightScale + 2 * tppX)
                                 : float(surfaceWidth - w - 2 * tppX);
        // Only a tick whose label was printed gets its tick marks or grid line.
        if (clear) {
            print(leftX, y, label);
            print(rightX, y, label);
            topOfLastRightLabel = float(surface.currentY());
            if (d.viewGrid) {
                line(g.PlotLeft, tickY, g.PlotRight, tickY);
            } else {
                line(g.PlotLeft, tickY, float(g.PlotLeft + tickLength), tickY);
                line(g.PlotRight, tickY, float(g.PlotRight - tickLength), tickY);
            }
        }

        const Next next = nextTick(running, step.value, d.minY, d.maxY);
        if (next != Next::Tick)
            return next == Next::Done;
    }
}

} // namespace

bool ucGrivo::SetScaleUnit()
{
    try {
        if (d->mapStyle == Grivo)
            throw grivo::Error(grivo::errors::MethodInMapMode, QStringLiteral("Metodo non valido se 'MapStyle' = 0"));
        if (!d->ComputeScale())
            return false;
        d->Errore.clear();
        d->flagExit = false;
        if (settingsDialogRedraw())
            Q_EMIT ChangeScaleSetting(false);
        // The system-menu entries will be refreshed here once the window integration exists.

        AxisPainter painter(*d);
        if (!painter.draw()) {
            d->pic_main->show(); // an early exit: Errore stays empty
            return false;
        }
        const QColor foreColor = convert::colorFromValue(d->foreColor);
        d->pic_main->setPenWidth(d->drawWidth);
        d->pic_main->setForeColor(foreColor);
        d->pic_main->setFillColor(foreColor);
        if (settingsDialogRedraw())
            Disegna();
        d->pic_main->show();
        return true;
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // a handler destroyed the control while events ran; nothing of it may be touched
    } catch (const grivo::Error &error) {
        // Never passed on: the caller reads the description from Errore.
        const QColor foreColor = convert::colorFromValue(d->foreColor);
        d->pic_main->show();
        d->pic_main->setForeColor(foreColor);
        d->pic_main->setFillColor(foreColor);
        d->pic_main->setPenWidth(d->drawWidth);
        d->Errore = error.description();
        return false;
    }
}
