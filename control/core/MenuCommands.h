// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the popup menus' commands, dispatched by item name.

#include <QPoint>
#include <QString>

#include <memory>

class ucGrivoPrivate;

namespace grivo {

class RouteCommands;
class ViewCommands;

/// The one place where a popup item's name becomes its command: the popup menu and the host
/// window's menu both end in run(). The commands themselves are the route commands and the
/// view commands, each over a Host of its own.
///
/// \code
/// grivo::MenuCommands commands(*d);
/// commands.showPopup(globalPos);              // a right press on the surface
/// commands.runFromMenu(QStringLiteral("mnuRemove")); // the same command from the window menu
/// \endcode
class MenuCommands
{
public:
    /// Works on control, which owns the commands and outlives them.
    explicit MenuCommands(ucGrivoPrivate &control);
    ~MenuCommands();

    MenuCommands(const MenuCommands &) = delete;
    MenuCommands &operator=(const MenuCommands &) = delete;

    /// Shows the popup menu of the current mode at globalPos and runs the chosen command. A
    /// failure of the command ends in Errore. False when the control was destroyed meanwhile.
    bool showPopup(const QPoint &globalPos);
    /// Runs the command of a menu item chosen from the popup or the window menu; a failure ends
    /// in Errore. False when the control was destroyed meanwhile.
    bool runFromMenu(const QString &itemName);
    /// Runs the command of the item named. Throws grivo::ControlDestroyed when the control went
    /// away while events ran, and the commands' grivo::Error.
    void run(const QString &itemName);
    /// The Esc key on the surface: cancels a running tracing, after asking. True when the key
    /// is consumed. The control may be gone when it returns.
    bool escapePressed();

private:
    ucGrivoPrivate &d; // the control's private part, which owns this object
    std::unique_ptr<RouteCommands> const m_routes;
    std::unique_ptr<ViewCommands> const m_view;
};

} // namespace grivo
