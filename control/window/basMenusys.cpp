// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basMenusys.h"

#include "HostWindowHook.h"

#include <memory>

namespace grivo::menusys {

namespace {
std::unique_ptr<clsControls> &registry()
{
    static std::unique_ptr<clsControls> windows;
    return windows;
}
} // namespace

clsControls &HookedWindows()
{
    if (!registry())
        registry() = std::make_unique<clsControls>();
    return *registry();
}

void ReleaseHookedWindowsWhenEmpty()
{
    if (registry() && registry()->Count() == 0)
        registry().reset();
}

bool HookedWindowsExist()
{
    return registry() != nullptr;
}

void AddSystemMenuItem(WindowSystem::Handle window, int id, const QString &caption, bool separatorBefore)
{
    if (separatorBefore)
        WindowSystem::appendSeparator(window);
    WindowSystem::appendItem(window, id, caption);
}

void ResetSystemMenu(WindowSystem::Handle window)
{
    const QList<WindowSystem::MenuEntry> before = WindowSystem::menu(window);
    WindowSystem::resetMenu(window);
    const qsizetype standardCount = WindowSystem::menu(window).size();

    // Every control entry was appended with or without a separator just before it, so a
    // separator followed by a control entry is the control's too.
    for (qsizetype i = standardCount; i < before.size(); ++i) {
        const WindowSystem::MenuEntry &entry = before.at(i);
        if (entry.isSeparator()) {
            const bool controlsOwn = i + 1 < before.size() && isControlCommand(before.at(i + 1).id);
            if (!controlsOwn)
                WindowSystem::appendSeparator(window);
        } else if (!isControlCommand(entry.id)) {
            WindowSystem::appendItem(window, entry.id, entry.caption);
            WindowSystem::setItemEnabled(window, entry.id, entry.enabled);
            WindowSystem::setItemChecked(window, entry.id, entry.checked);
        }
    }
}

qintptr SharedWindowProc(WindowSystem::Handle window, int message, qintptr param1, qintptr param2)
{
    try {
        if (HookedWindowsExist()) {
            if (const tyControl *record = HookedWindows().find(window)) {
                if (auto *control = reinterpret_cast<HostWindowHook *>(WindowSystem::userValue(record->hwnd)))
                    return control->HostWindowProc(window, message, param1, param2);
            }
        }
        return WindowSystem::defaultProcedure(window, message, param1, param2);
    } catch (...) {
        return 0; // intended: a command chosen from a window menu has no caller to fail to
    }
}

} // namespace grivo::menusys
