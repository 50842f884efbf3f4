// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Switching between map mode and scale-system mode, and the values under the mouse.

#include "ucGrivo_p.h"

using grivo::Dialogs;

// --- The mode ----------------------------------------------------------------------------------

ucGrivo::enMapStyle ucGrivo::MapStyle() const { return enMapStyle(d->mapStyle); }

void ucGrivo::setMapStyle(enMapStyle value)
{
    d->mapStyle = value;
    if (value == Grivo) {
        if (d->isRunTime()) {
            d->pic_main->clear();
            try {
                d->OpenRouteDatabase();
            } catch (const ucGrivoPrivate::ControlDestroyed &) {
                return; // the host destroyed the control while it asked about a pending route
            }
            d->ApplyMapStyle();
        } else {
            // A chart's date axes mean nothing on a map: back to the number defaults.
            if (d->axisX.asDate)
                d->scale.resetDateAxis(Qt::Horizontal);
            if (d->axisY.asDate)
                d->scale.resetDateAxis(Qt::Vertical);
        }
    } else if (value == ScaleSystem && d->isRunTime()) {
        d->ApplyMapStyle();
    }
    d->notify("MapStyle");
}

void ucGrivoPrivate::SwitchMode(ucGrivo::enMapStyle mode)
{
    // A switch by the menu is the user's, not the host's: nothing is reported as changed.
    flagExit = false;
    pic_main->clear();
    mapStyle = mode;
    if (mode == ucGrivo::Grivo && !DatabaseTried)
        OpenRouteDatabase();
    ApplyMapStyle();
}

void ucGrivoPrivate::ApplyMapStyle()
{
    if (!enableMenu)
        return; // the host looks after menus and drawing itself
    if (mapStyle == ucGrivo::Grivo) {
        if (rebuildHostWindowMenu(ucGrivo::Grivo)) {
            UpdateRouteMenus();
            menus.setWindowMenuEnabled(QStringLiteral("mnuCommit"), false);
        }
        if (DatabaseFailed)
            EnableRouteMenus(false);
        else
            UpdateRouteMenus();
    } else if (mapStyle == ucGrivo::ScaleSystem) {
        if (q->SetScaleUnit())
            rebuildHostWindowMenu(ucGrivo::ScaleSystem);
        else if (Errore.isEmpty()) // a failure with a text of its own was told there
            message(QStringLiteral("Coordinate non valide"), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    }
}

// --- The values under the mouse ------------------------------------------------------------------

void ucGrivoPrivate::updateMouseValues(float x, float y)
{
    // The geometry of the last computation, as the chart on the surface was drawn with it.
    mouseValueX = grivo::Variant::string(scale.valueText(Qt::Horizontal, x));
    mouseValueY = grivo::Variant::string(scale.valueText(Qt::Vertical, y));
    publishChanges();
}
