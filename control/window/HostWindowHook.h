// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: one control's entries in its host window's menu.

#include "WindowSystem.h"

#include <QString>
#include <memory>

class QWidget;

namespace grivo {

class MenuModel;
struct MenuItem;

/// The commands of a control's popup menu offered again in the window menu of the window that
/// hosts it (ids 1100 to 1114), and the keep-on-top switch of that window. The control's handler
/// goes in front of the host window's own: it runs the control's commands and hands everything
/// else on. Every host window it hooks is recorded in the registry that all controls share.
///
/// \code
/// grivo::HostWindowHook hook(std::make_unique<MyHost>(control), menus);
/// hook.InstallMenuHook();                  // EnableMenu at run time: entries of the mode, handler
/// hook.ToggleKeepOnTop(hook.hostWindow()); // "Mantieni in primo piano"
/// hook.Terminate();                        // the host window gets its handler back
/// \endcode
class HostWindowHook
{
public:
    enum class Mode { Map = 0, ScaleSystem = 1 };

    /// What the hook takes from its control.
    class Host
    {
    public:
        virtual ~Host();
        /// The control's widget; its top-level window is the host window.
        virtual QWidget &control() = 0;
        /// The control's drawing surface; its window carries the reference to this hook.
        virtual QWidget &surface() = 0;
        /// EnableMenu.
        virtual bool menuEnabled() const = 0;
        virtual Mode mode() const = 0;
        /// DatabaseFailed.
        virtual bool databaseFailed() const = 0;
        /// Brings the route commands' items up to the tracing's state.
        virtual void updateRouteMenus() = 0;
        /// Runs the command of a popup item; its failure ends in Errore.
        virtual void runCommand(const QString &itemName) = 0;
        virtual void showAbout() = 0;
    };

    /// Takes ownership of host; menus is the control's, which outlives the hook.
    HostWindowHook(std::unique_ptr<Host> host, MenuModel &menus);
    ~HostWindowHook();

    HostWindowHook(const HostWindowHook &) = delete;
    HostWindowHook &operator=(const HostWindowHook &) = delete;

    /// The window whose menu carries the control's entries; 0 when there is none.
    WindowSystem::Handle hostWindow() const { return HostWindow; }
    bool keepOnTop() const { return KeepOnTop; }

    /// The control's top-level window (its own when it stands alone); 0 when it has none.
    WindowSystem::Handle GetHostWindow() const;
    /// With EnableMenu: registers the host window, lays out the entries of the mode, hooks the
    /// window and puts it on top when KeepOnTop is on.
    void InstallMenuHook();
    /// The window gets its handler back and its menu loses the control's entries.
    void RemoveMenuHook(WindowSystem::Handle window);
    /// Replaces the control's entries by those of the mode and hooks the window again.
    void BuildSystemMenu(WindowSystem::Handle window, Mode mode);
    /// Finds the host window again and, when there is one, builds its entries for the mode.
    /// False without a host window.
    bool rebuildForMode(Mode mode);
    void HookHostWindow(WindowSystem::Handle window);
    void UnhookHostWindow(WindowSystem::Handle window);
    /// The control's handling of a message of a hooked host window.
    qintptr HostWindowProc(WindowSystem::Handle window, int message, qintptr param1, qintptr param2);
    /// Runs the command of a control entry's id that the window's menu offers enabled; other
    /// ids, and grayed or missing entries, do nothing.
    void OnSystemCommand(WindowSystem::Handle window, qintptr id);
    /// Switches KeepOnTop and puts every hooked window whose entry 1114 is checked on top.
    void ToggleKeepOnTop(WindowSystem::Handle window);
    /// The check marks and the bands as for state, without changing KeepOnTop.
    void SetKeepOnTop(bool state);
    /// KeepOnTop off for good, the host window back in the normal band: before a modal dialog.
    void dropKeepOnTop();
    /// Brings the mirror entry of a changed popup item in line with it.
    void mirror(const MenuItem &item);
    /// At the control's end: the host window gets its handler back and leaves the registry.
    void Terminate();

private:
    WindowSystem::Handle surfaceWindow() const;
    /// True when item belongs to the popup of the control's current mode.
    bool isShown(const MenuItem &item) const;
    void checkTopmostItems(bool checked);
    static void applyTopmostBands();

    std::unique_ptr<Host> const host;
    MenuModel &menus; // the control's
    WindowSystem::Handle HostWindow = 0;
    bool KeepOnTop = false;
};

} // namespace grivo
