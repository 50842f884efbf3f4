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

/// The handler a link installs; the chain owns the link through it.
struct LinkProcedure {
    std::shared_ptr<HookLink> link;

    qintptr operator()(WindowSystem::Handle window, int message, qintptr param1, qintptr param2) const
    {
        // A copy: the message may unhook the control, and drop the chain's last reference.
        const std::shared_ptr<HookLink> keep = link;
        return SharedWindowProc(*keep, window, message, param1, param2);
    }
};

bool isHead(WindowSystem::Handle window, const HookLink &link)
{
    const WindowSystem::Procedure current = WindowSystem::procedure(window);
    const auto *head = current.target<LinkProcedure>();
    return head && head->link.get() == &link;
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

void HookWindow(tyControl &record)
{
    if (record.DefWndProc) {
        record.DefWndProc->serving = true;
        return;
    }
    auto link = std::make_shared<HookLink>();
    WindowSystem::Procedure previous = WindowSystem::replaceProcedure(record.Parent_hwnd, LinkProcedure{link});
    if (!previous)
        return; // no such window: nothing was installed
    link->previous = std::move(previous);
    record.DefWndProc = std::move(link);
}

void UnhookWindow(tyControl &record)
{
    if (!record.DefWndProc)
        return;
    HookLink &link = *record.DefWndProc;
    link.serving = false;
    if (isHead(record.Parent_hwnd, link)) {
        WindowSystem::replaceProcedure(record.Parent_hwnd, link.previous);
        record.DefWndProc.reset();
    }
}

qintptr SharedWindowProc(const HookLink &link, WindowSystem::Handle window, int message, qintptr param1, qintptr param2)
{
    try {
        if (link.serving && HookedWindowsExist()) {
            const tyControl *record = HookedWindows().find(window);
            if (record && record->DefWndProc.get() == &link) {
                if (auto *control = reinterpret_cast<HostWindowHook *>(WindowSystem::userValue(record->hwnd)))
                    return control->HostWindowProc(window, message, param1, param2);
            }
        }
        return WindowSystem::callProcedure(link.previous, window, message, param1, param2);
    } catch (...) {
        return 0; // intended: a command chosen from a window menu has no caller to fail to
    }
}

} // namespace grivo::menusys
