// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// SetScaleUnit: the axes of scale-system mode, drawn on the hidden surface by the axis
// renderer from the ticks of each axis.

#include "AxisRenderer.h"
#include "AxisTicks.h"
#include "DateTicker.h"
#include "NumberTicker.h"
#include "basConvert.h"
#include "frmUnit.h"
#include "ucGrivo_p.h"

#include <tuple>

namespace convert = grivo::convert;

bool ucGrivoPrivate::drawAxes(const QPointer<ucGrivo> &alive)
{
    pic_main->clear();
    pic_main->hide();
    // Events run between ticks; FlagExit, or a handler that destroyed the control, stops the drawing.
    return drawAxesWith([this, alive] { return letEventsRunAlive(false) && !flagExit; }, alive);
}

bool ucGrivoPrivate::drawAxesWith(std::function<bool()> keepGoing, const QPointer<ucGrivo> &alive)
{
    grivo::DrawingSurface &surface = *pic_main;
    surface.setPenWidth(1);
    const QColor color = convert::colorFromValue(gridColor);
    surface.setForeColor(color);
    surface.setFillColor(color);
    grivo::AxisRenderer renderer(surface, scaleMap, std::move(keepGoing));
    renderer.setColor(color);
    return drawAxis(renderer, Qt::Horizontal, alive) && drawAxis(renderer, Qt::Vertical, alive);
}

void ucGrivoPrivate::useTracingPen()
{
    const QColor color = convert::colorFromValue(foreColor);
    pic_main->setForeColor(color);
    pic_main->setFillColor(color);
    pic_main->setPenWidth(drawWidth);
}

void ucGrivoPrivate::drawDesignTimePicture()
{
    DesignPictureStale = false;
    pic_main->clear(); // the background colour and picture
    if (mapStyle == ucGrivo::ScaleSystem) {
        // The axes as SetScaleUnit draws them, without its run-time work (no events run, no
        // menu, nothing reported), and what the step rule chooses is not kept: the values in
        // the property editor stay the designer's own.
        const auto designed = std::tuple(unitX, unitY, xAsDate, yAsDate);
        try {
            RecomputeScaleQuiet();
            drawAxesWith([] { return true; }, QPointer<ucGrivo>(q));
        } catch (const grivo::Error &) {
            // intended: values that give no chart leave what was drawn; this runs in a paint
        }
        std::tie(unitX, unitY, xAsDate, yAsDate) = designed;
    }
    if (!title.isEmpty())
        PrintTitle();
    useTracingPen();
}

bool ucGrivoPrivate::drawAxis(grivo::AxisRenderer &renderer, Qt::Orientation orientation, const QPointer<ucGrivo> &alive)
{
    const bool horizontal = orientation == Qt::Horizontal;
    int &unit = horizontal ? unitX : unitY;
    bool &asDate = horizontal ? xAsDate : yAsDate;
    renderer.setGrid(viewGrid);
    renderer.drawSides(orientation);

    const grivo::NumberTicker numbers;
    const grivo::DateTicker dates(localeForms.shortDatePattern);
    const grivo::AxisTicker &ticker = asDate ? static_cast<const grivo::AxisTicker &>(dates) : numbers;
    grivo::DrawingSurface &surface = *pic_main;
    const grivo::AxisTicks::Metrics metrics{[&surface](const QString &text) { return surface.textWidth(text); },
                                            surface.textHeight(QStringLiteral("9"))};
    grivo::AxisTicks ticks(scaleMap, {orientation, horizontal ? minX : minY, horizontal ? maxX : maxY, unit}, ticker, metrics);
    // What the step rule decided is written back at once, without telling the host.
    if (const auto chosen = ticks.chosenUnit())
        unit = *chosen;
    const bool fellBackAtStart = ticks.fellBackToNumbers();
    if (fellBackAtStart)
        asDate = false;

    const bool complete = renderer.drawTicks(ticks);
    if (!alive)
        return false; // nothing of the control may be touched
    if (!fellBackAtStart && ticks.fellBackToNumbers())
        asDate = false;
    return complete;
}

bool ucGrivo::SetScaleUnit()
{
    try {
        if (d->mapStyle == Grivo)
            throw grivo::Error(grivo::errors::MethodInMapMode, QStringLiteral("Metodo non valido se 'MapStyle' = 0"));
        d->scaleMap.compute(d->scaleSettings());
        d->Errore.clear();
        d->flagExit = false;
        const QPointer<ucGrivo> alive(this);
        // The settings dialog's "Disegna": the host learns of the new scale, the points follow it.
        const bool redraw = frmUnit::redrawRequested();
        if (redraw) {
            Q_EMIT ChangeScaleSetting(false);
            if (!alive)
                return false;
        }
        if (d->enableMenu)
            d->rebuildHostWindowMenu(ScaleSystem);

        if (!d->drawAxes(alive)) {
            if (alive)
                d->pic_main->show(); // an early exit: Errore stays empty
            return false;
        }
        d->useTracingPen(); // the axes borrowed the pen of tracing
        if (redraw) {
            Disegna();
            if (!alive)
                return false;
        }
        d->pic_main->show();
        return true;
    } catch (const grivo::Error &error) {
        // Never passed on: the caller reads the description from Errore.
        d->pic_main->show();
        d->useTracingPen();
        d->Errore = error.description();
        return false;
    }
}
