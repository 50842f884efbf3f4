// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's entries in its host window's menu: the glue between the hook and the control.

#include "HostWindowHook.h"
#include "RouteCommands.h"
#include "ucGrivo_p.h"

namespace {

class ControlWindowHost final : public grivo::HostWindowHook::Host
{
public:
    explicit ControlWindowHost(ucGrivoPrivate &control)
        : d(control)
    {
    }

    QWidget &control() override { return *d.q; }
    QWidget &surface() override { return *d.pic_main; }
    bool menuEnabled() const override { return d.enableMenu; }
    grivo::HostWindowHook::Mode mode() const override
    {
        return d.mapStyle == ucGrivo::ScaleSystem ? grivo::HostWindowHook::Mode::ScaleSystem
                                                  : grivo::HostWindowHook::Mode::Map;
    }
    bool databaseFailed() const override { return d.DatabaseFailed; }
    void updateRouteMenus() override { d.UpdateRouteMenus(); }
    void runCommand(const QString &itemName) override { d.commands->runFromMenu(itemName); }
    void showAbout() override { d.q->About(); }

private:
    ucGrivoPrivate &d; // owns the hook, which owns this
};

} // namespace

std::unique_ptr<grivo::HostWindowHook> ucGrivoPrivate::makeWindowHook()
{
    auto hook = std::make_unique<grivo::HostWindowHook>(std::make_unique<ControlWindowHost>(*this), menus);
    menus.onChanged = [target = hook.get()](const grivo::MenuItem &item) { target->mirror(item); };
    return hook;
}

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
