// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "HostWindowHook.h"

#include "MenuModel.h"
#include "basMenusys.h"

#include <QWidget>

#include <algorithm>

namespace grivo {

using namespace menusys;

namespace {
constexpr int AboutCommand = 1100;
constexpr int KeepOnTopCommand = 1114;
const QString AboutCaption = QStringLiteral("Informazioni su...");

MenuModel::Popup popupOf(HostWindowHook::Mode mode)
{
    return mode == HostWindowHook::Mode::Map ? MenuModel::Popup::Map : MenuModel::Popup::ScaleSystem;
}
} // namespace

HostWindowHook::Host::~Host() = default;

HostWindowHook::HostWindowHook(std::unique_ptr<Host> host, MenuModel &menus)
    : host(std::move(host))
    , menus(menus)
{
}

HostWindowHook::~HostWindowHook() = default;

WindowSystem::Handle HostWindowHook::surfaceWindow() const
{
    return WindowSystem::handle(&host->surface());
}

WindowSystem::Handle HostWindowHook::GetHostWindow() const
{
    return WindowSystem::handle(host->control().window());
}

void HostWindowHook::InstallMenuHook()
{
    if (!host->menuEnabled())
        return;
    HostWindow = GetHostWindow();
    HookedWindows().Add(surfaceWindow(), HostWindow);
    if (HostWindow == 0)
        return;
    if (host->mode() == Mode::ScaleSystem) {
        BuildSystemMenu(HostWindow, Mode::ScaleSystem);
    } else {
        BuildSystemMenu(HostWindow, Mode::Map);
        host->updateRouteMenus();
        menus.setWindowMenuEnabled(QStringLiteral("mnuCommit"), false);
        if (host->databaseFailed())
            menus.setRouteCommandsEnabled(false);
    }
    if (KeepOnTop) {
        checkTopmostItems(true);
        WindowSystem::setTopmost(HostWindow, true);
        WindowSystem::setItemChecked(HostWindow, KeepOnTopCommand, true);
    }
}

void HostWindowHook::RemoveMenuHook(WindowSystem::Handle window)
{
    if (window == 0)
        return;
    UnhookHostWindow(window);
    ResetSystemMenu(window);
}

void HostWindowHook::BuildSystemMenu(WindowSystem::Handle window, Mode mode)
{
    UnhookHostWindow(window);
    ResetSystemMenu(window);
    AddSystemMenuItem(window, AboutCommand, AboutCaption, true);
    // The mirrors follow the popup of the mode, with a separator where the popup has one,
    // and come with the state the popup items have now: a rebuild keeps 1114's check mark.
    bool separatorBefore = true;
    for (const MenuItem &item : menus.items(popupOf(mode))) {
        if (item.isSeparator()) {
            separatorBefore = true;
            continue;
        }
        AddSystemMenuItem(window, item.windowMenuId, item.windowMenuCaption, separatorBefore);
        WindowSystem::setItemEnabled(window, item.windowMenuId, item.windowMenuEnabled);
        WindowSystem::setItemChecked(window, item.windowMenuId, item.checked);
        separatorBefore = false;
    }
    HookHostWindow(window);
}

bool HostWindowHook::rebuildForMode(Mode mode)
{
    HostWindow = GetHostWindow();
    if (HostWindow == 0)
        return false;
    BuildSystemMenu(HostWindow, mode);
    return true;
}

void HostWindowHook::HookHostWindow(WindowSystem::Handle window)
{
    tyControl *record = HookedWindowsExist() ? HookedWindows().find(window) : nullptr;
    if (!record)
        return; // not registered: the window keeps its own handler rather than lose it
    HookWindow(*record);
    WindowSystem::setUserValue(surfaceWindow(), reinterpret_cast<qintptr>(this));
}

void HostWindowHook::UnhookHostWindow(WindowSystem::Handle window)
{
    if (tyControl *record = HookedWindowsExist() ? HookedWindows().find(window) : nullptr)
        UnhookWindow(*record);
}

qintptr HostWindowHook::HostWindowProc(WindowSystem::Handle window, int message, qintptr param1, qintptr param2)
{
    if (message == WindowSystem::SystemCommand && isControlCommand(param1)) {
        OnSystemCommand(window, param1); // may end the control: nothing of it is used after
        return WindowSystem::defaultProcedure(window, message, param1, param2);
    }
    // Everything else, the host's own entries among it, goes to the host's handler, which
    // ends in the default handling. A copy: the host's handler may end the control.
    const tyControl *record = HookedWindowsExist() ? HookedWindows().find(window) : nullptr;
    const WindowSystem::Procedure previous = record && record->DefWndProc ? record->DefWndProc->previous
                                                                          : WindowSystem::Procedure();
    return WindowSystem::callProcedure(previous, window, message, param1, param2);
}

void HostWindowHook::OnSystemCommand(WindowSystem::Handle window, qintptr id)
{
    // A grayed entry offers nothing, however its command arrives.
    if (!isControlCommand(id) || !WindowSystem::isItemEnabled(window, int(id)))
        return;
    if (id == AboutCommand) {
        host->showAbout();
        return;
    }
    if (id == KeepOnTopCommand) {
        ToggleKeepOnTop(window);
        return;
    }
    // 1104 is in both popups: the current mode's item answers.
    const QList<const MenuItem *> items = menus.itemsWithWindowMenuId(int(id));
    if (items.isEmpty())
        return;
    const auto shown = std::find_if(items.begin(), items.end(), [this](const MenuItem *item) { return isShown(*item); });
    host->runCommand((shown != items.end() ? *shown : items.first())->name);
}

bool HostWindowHook::isShown(const MenuItem &item) const
{
    const QList<MenuItem> &current = menus.items(popupOf(host->mode()));
    return std::any_of(current.begin(), current.end(), [&](const MenuItem &own) { return &own == &item; });
}

void HostWindowHook::checkTopmostItems(bool checked)
{
    menus.setChecked(QStringLiteral("mnuTopmost1"), checked);
    menus.setChecked(QStringLiteral("mnuTopmost2"), checked);
}

void HostWindowHook::applyTopmostBands()
{
    if (!HookedWindowsExist())
        return;
    // Out of the band first, then in: a window that two records name ends on top.
    for (const tyControl &record : HookedWindows()) {
        if (!WindowSystem::isItemChecked(record.Parent_hwnd, KeepOnTopCommand))
            WindowSystem::setTopmost(record.Parent_hwnd, false);
    }
    for (const tyControl &record : HookedWindows()) {
        if (WindowSystem::isItemChecked(record.Parent_hwnd, KeepOnTopCommand))
            WindowSystem::setTopmost(record.Parent_hwnd, true);
    }
}

void HostWindowHook::ToggleKeepOnTop(WindowSystem::Handle window)
{
    KeepOnTop = !KeepOnTop;
    checkTopmostItems(KeepOnTop);
    if (window >= 1 && window != HostWindow)
        HostWindow = window;
    WindowSystem::setItemChecked(HostWindow, KeepOnTopCommand, KeepOnTop);
    applyTopmostBands();
}

void HostWindowHook::SetKeepOnTop(bool state)
{
    checkTopmostItems(state);
    WindowSystem::setItemChecked(HostWindow, KeepOnTopCommand, state);
    applyTopmostBands();
}

void HostWindowHook::dropKeepOnTop()
{
    KeepOnTop = false;
    SetKeepOnTop(false);
}

void HostWindowHook::mirror(const MenuItem &item)
{
    if (HostWindow == 0 || item.windowMenuId == 0)
        return;
    // 1104 and 1114 have an item in each popup: only the shown mode's speaks for the entry.
    if (!isShown(item))
        return;
    WindowSystem::setItemEnabled(HostWindow, item.windowMenuId, item.windowMenuEnabled);
    WindowSystem::setItemCaption(HostWindow, item.windowMenuId, item.windowMenuCaption);
}

void HostWindowHook::Terminate()
{
    if (HostWindow != 0 && HookedWindowsExist()) {
        // A second control may have taken the window over since: its record stays.
        const tyControl *record = HookedWindows().find(HostWindow);
        if (record && record->hwnd == surfaceWindow()) {
            UnhookHostWindow(HostWindow);
            HookedWindows().Remove(clsControls::keyOf(HostWindow));
        }
        ReleaseHookedWindowsWhenEmpty();
    }
    WindowSystem::setUserValue(surfaceWindow(), 0);
}

} // namespace grivo
