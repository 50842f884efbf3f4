// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AxisTicks.h"

#include "GrivoError.h"
#include "NumberTicker.h"
#include "ScaleMap.h"
#include "basConvert.h"

#include <algorithm>

namespace grivo {

class AxisTicksPrivate
{
public:
    AxisTicksPrivate(const ScaleMap &map, const AxisTicks::Axis &axis, const AxisTicker &ticker, AxisTicks::Metrics metrics)
        : map(map)
        , axis(axis)
        , ticker(ticker)
        , metrics(std::move(metrics))
    {
    }

    const AxisTicker &labels() const { return fellBack ? numbers : ticker; }
    void start();
    void layOut();
    void placeHorizontal();
    void placeVertical();
    void skipLabels(bool marked);

    const ScaleMap map;
    const AxisTicks::Axis axis;
    const AxisTicker &ticker; // not owned
    const NumberTicker numbers;
    const AxisTicks::Metrics metrics;
    AxisTicker::Step step;
    bool fellBack = false;
    bool drawable = true;
    bool atEnd = false;
    AxisTicks::Tick tick;
    // X: end of the last top label; Y: top of the last right label; 0 before the first.
    float lastLabel = 0;
    int ticks = 0;
    int maxTicks = 0; // a tick for every pixel along the surface is the most that can be seen
};

void AxisTicksPrivate::start()
{
    const bool horizontal = axis.orientation == Qt::Horizontal;
    const ScaleMap::Geometry &g = map.geometry();
    const float range = horizontal ? g.RangeX : g.RangeY;
    const float factor = horizontal ? g.ScaleFactorX : g.ScaleFactorY;
    const double pixel = horizontal ? map.settings().TwipsPerPixelX : map.settings().TwipsPerPixelY;
    const double span = horizontal ? double(g.PlotRight) - g.PlotLeft : double(g.PlotBottom) - g.PlotTop;

    const double surface = horizontal ? g.SurfaceWidth : g.SurfaceHeight;
    maxTicks = int(std::min(surface / pixel, 1e6)) + 2;
    step = ticker.step(axis.unit, range, factor, pixel);
    // An axis whose ends the ticker cannot label (dates outside the calendar) gets numbers.
    fellBack = !ticker.canLabel(axis.min) || !ticker.canLabel(axis.max);
    drawable = labels().fitStep(step, span, factor, pixel);
    tick.value = map.axisStart(axis.orientation);
    atEnd = !drawable || convert::fix(tick.value) > axis.max;
    if (!atEnd)
        layOut();
}

void AxisTicksPrivate::layOut()
{
    tick.position = map.axisPosition(axis.orientation, tick.value);
    if (!labels().canLabel(tick.value))
        fellBack = true;
    if (axis.orientation == Qt::Horizontal)
        placeHorizontal();
    else
        placeVertical();
}

void AxisTicksPrivate::skipLabels(bool marked)
{
    tick.text.clear();
    tick.labels = {};
    tick.marked = marked;
}

void AxisTicksPrivate::placeHorizontal()
{
    const ScaleMap::Geometry &g = map.geometry();
    const ScaleMap::Settings &s = map.settings();
    const double tppX = s.TwipsPerPixelX, tppY = s.TwipsPerPixelY;

    // Whatever its width, a label starts at or left of its tick, or one pixel in at the left
    // edge: a tick at or left of the end of the last top label cannot have either printed.
    const float latestStart = tick.position > float(tppX) ? tick.position : float(tppX);
    if (!(latestStart > lastLabel)) {
        skipLabels(true);
        return;
    }
    tick.text = labels().label(tick.value);
    const double width = metrics.width(tick.text);
    const float w = float(width), h = float(metrics.lineHeight);
    const float surfaceWidth = g.SurfaceWidth, surfaceHeight = g.SurfaceHeight;

    // Centred under the tick, pushed in at the edges (the right-edge test uses the whole
    // width, not half of it).
    const float centred = tick.position - w / 2;
    const bool fitsLeft = centred >= 0;
    const bool fitsRight = tick.position + w <= surfaceWidth;
    float x = !fitsLeft ? float(tppX) : fitsRight ? centred : surfaceWidth - w;
    float y = float(double(surfaceHeight) - s.BottomScale + 4 * tppY);
    if (y >= surfaceHeight)
        y = surfaceHeight - h;
    tick.labels[0] = {QPointF(x, y), x > lastLabel};

    x = !fitsLeft ? float(tppX) : fitsRight ? centred : float(surfaceWidth - w - 2 * tppX);
    y = float(s.TopScale - h - 4 * tppY);
    if (!(y > 0))
        y = 0;
    tick.labels[1] = {QPointF(x, y), x > lastLabel};
    if (tick.labels[1].printed)
        lastLabel = float(x + width); // where printing leaves the current position
    tick.marked = true;
}

void AxisTicksPrivate::placeVertical()
{
    const ScaleMap::Geometry &g = map.geometry();
    const ScaleMap::Settings &s = map.settings();
    const double tppX = s.TwipsPerPixelX;
    const float h = float(metrics.lineHeight);
    const float surfaceWidth = g.SurfaceWidth, surfaceHeight = g.SurfaceHeight;

    float y = tick.position - h / 2;
    if (y < 0)
        y = 0;
    else if (tick.position + h > surfaceHeight)
        y = surfaceHeight - h;
    // Labels are thinned going up: one is printed only when its bottom stays above the last
    // one. The text does not matter to that, so a tick that fails gets none.
    const bool clear = lastLabel == 0 || y + h < lastLabel;
    if (!clear) {
        skipLabels(false);
        return;
    }
    tick.text = labels().label(tick.value);
    const float w = float(metrics.width(tick.text));
    const float leftX = s.LeftScale - w - tppX > 0 ? float(s.LeftScale - w - 2 * tppX) : float(tppX);
    const float rightX = s.RightScale > 2 * tppX && w <= s.RightScale
                             ? float(double(surfaceWidth) - s.RightScale + 2 * tppX)
                             : float(surfaceWidth - w - 2 * tppX);
    tick.labels = {AxisTicks::Label{QPointF(leftX, y), true}, AxisTicks::Label{QPointF(rightX, y), true}};
    tick.marked = true;
    lastLabel = y;
}

AxisTicks::AxisTicks(const ScaleMap &map, const Axis &axis, const AxisTicker &ticker, Metrics metrics)
    : d(std::make_unique<AxisTicksPrivate>(map, axis, ticker, std::move(metrics)))
{
    d->start();
}

AxisTicks::~AxisTicks() = default;

Qt::Orientation AxisTicks::orientation() const
{
    return d->axis.orientation;
}

std::optional<int> AxisTicks::chosenUnit() const
{
    return d->step.chosenUnit;
}

bool AxisTicks::fellBackToNumbers() const
{
    return d->fellBack;
}

bool AxisTicks::drawable() const
{
    return d->drawable;
}

bool AxisTicks::atEnd() const
{
    return d->atEnd;
}

const AxisTicks::Tick &AxisTicks::tick() const
{
    return d->tick;
}

void AxisTicks::next()
{
    if (d->atEnd)
        return;
    const float value = d->tick.value + d->step.value;
    const double whole = convert::fix(value);
    if (whole < d->axis.min || whole > d->axis.max || ++d->ticks > d->maxTicks) {
        d->atEnd = true; // past the axis, or past what the surface has pixels for
        return;
    }
    if (!(value > d->tick.value)) {
        // The step is too small to move a 32-bit float at these values: the rest of the axis
        // could never be reached.
        const QString axis = d->axis.orientation == Qt::Horizontal ? QStringLiteral("X") : QStringLiteral("Y");
        throw Error(errors::AxisCannotBeDivided,
                    QStringLiteral("L'asse %1 non può essere suddiviso: l'unità è troppo piccola rispetto ai valori di Min%1 e Max%1.")
                        .arg(axis));
    }
    d->tick.value = value;
    d->layOut();
}

} // namespace grivo
