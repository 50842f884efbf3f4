// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// SetScaleUnit: the axes of scale-system mode drawn on the hidden surface, and the control's
// picture at design time.

#include "basConvert.h"
#include "frmUnit.h"
#include "ucGrivo_p.h"

#include <tuple>

namespace convert = grivo::convert;

bool ucGrivoPrivate::drawAxes()
{
    pic_main->clear();
    pic_main->hide();
    // Events run between ticks; FlagExit, or a handler that destroyed the control, stops the drawing.
    bool destroyed = false;
    const bool complete = scale.drawAxes(
        *pic_main, convert::colorFromValue(gridColor),
        [this, &destroyed] {
            destroyed = !letEventsRunAlive(false);
            return !destroyed && !flagExit;
        },
        localeForms.shortDatePattern);
    if (destroyed)
        throw ControlDestroyed{};
    return complete;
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
        const auto designed = std::tuple(axisX.unit, axisY.unit, axisX.asDate, axisY.asDate);
        try {
            scale.computeQuiet();
            scale.drawAxes(*pic_main, convert::colorFromValue(gridColor), [] { return true; },
                           localeForms.shortDatePattern);
        } catch (const grivo::Error &) {
            // intended: values that give no chart leave what was drawn; this runs in a paint
        }
        std::tie(axisX.unit, axisY.unit, axisX.asDate, axisY.asDate) = designed;
    }
    if (!title.isEmpty())
        PrintTitle();
    useTracingPen();
}

bool ucGrivo::SetScaleUnit()
{
    try {
        if (d->mapStyle == Grivo)
            throw grivo::Error(grivo::errors::MethodInMapMode, QStringLiteral("Metodo non valido se 'MapStyle' = 0"));
        d->scale.compute();
        d->Errore.clear();
        d->flagExit = false;
        // The settings dialog's "Disegna": the host learns of the new scale, the points follow it.
        const bool redraw = frmUnit::redrawRequested();
        if (redraw)
            d->surviving([this] { Q_EMIT ChangeScaleSetting(false); });
        if (d->enableMenu)
            d->rebuildHostWindowMenu(ScaleSystem);

        if (!d->drawAxes()) {
            d->pic_main->show(); // an early exit: Errore stays empty
            return false;
        }
        d->useTracingPen(); // the axes borrowed the pen of tracing
        if (redraw)
            d->surviving([this] { Disegna(); });
        d->pic_main->show();
        return true;
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // the control went away while events ran; nothing of it may be touched
    } catch (const grivo::Error &error) {
        // Never passed on: the caller reads the description from Errore.
        d->pic_main->show();
        d->useTracingPen();
        d->Errore = error.description();
        return false;
    }
}
