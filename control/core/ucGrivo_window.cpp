// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's entries in its host window's menu: the glue between the hook and the control.

#include "HostWindowHook.h"
#include "ucGrivo_p.h"

bool ucGrivoPrivate::rebuildHostWindowMenu(ucGrivo::enMapStyle mode)
{
    return windowHook->rebuildForMode(mode == ucGrivo::ScaleSystem ? grivo::HostWindowHook::Mode::ScaleSystem
                                                                   : grivo::HostWindowHook::Mode::Map);
}

bool ucGrivo::EnableMenu() const { return d->enableMenu; }

void ucGrivo::setEnableMenu(bool value)
{
    d->enableMenu = value;
    // Before the run-time setup there is nothing to undo, and the setup installs the hook.
    if (d->RunTimeSetupDone) {
        if (value)
            d->windowHook->InstallMenuHook();
        else
            d->windowHook->RemoveMenuHook(d->windowHook->hostWindow());
    }
    d->notify("EnableMenu");
}
