// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the commands of the control's popup menus.

#include <QPoint>
#include <QString>

class ucGrivoPrivate;

namespace grivo {

/// The commands of the popup menus (listing, playing, pausing and cancelling routes, clearing,
/// deleting a route, changing the picture, creating routes, switching the mode), dispatched by
/// item name from one place: the popup menu and the host window's menu end in run(). Texts,
/// captions and enabled states stay in the control's MenuModel.
///
/// \code
/// grivo::RouteCommands commands(*d);
/// commands.showPopup(globalPos);              // a right press on the surface
/// commands.runFromMenu(QStringLiteral("mnuRemove")); // the same command from the window menu
/// \endcode
class RouteCommands
{
public:
    /// Works on control, which owns the commands and outlives them.
    explicit RouteCommands(ucGrivoPrivate &control);

    RouteCommands(const RouteCommands &) = delete;
    RouteCommands &operator=(const RouteCommands &) = delete;

    /// Shows the popup menu of the current mode at globalPos and runs the chosen command. A
    /// failure of the command ends in Errore. False when the control was destroyed meanwhile.
    bool showPopup(const QPoint &globalPos);
    /// Runs the command of a menu item chosen from the popup or the window menu; a failure ends
    /// in Errore. False when the control was destroyed meanwhile.
    bool runFromMenu(const QString &itemName);
    /// Runs the command of the item named. Throws ucGrivoPrivate::ControlDestroyed when the
    /// control went away while events ran, and the creation commands' grivo::Error.
    void run(const QString &itemName);
    /// The Esc key on the surface: cancels a running tracing, after asking. True when the key
    /// is consumed.
    bool escapePressed();

    /// True when path is not empty and names an existing file.
    static bool FileExists(const QString &path);

private:
    void listRoutes();
    void playRoute();
    void cancelTracing();
    void clear();
    void removeRoute();
    /// Deletes the current route in a transaction of its own; false with Errore on failure.
    bool DeleteRoute();
    void changePicture();
    void startLineDraw();
    void startPointDraw();
    void commitNewRoute();
    void editScale();
    void switchToScaleSystem();
    void switchToMap();
    void toggleKeepOnTop();

    ucGrivoPrivate &d; // the control's private part, which owns this object
};

} // namespace grivo
