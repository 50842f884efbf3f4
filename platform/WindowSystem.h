// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// The window services a desktop of the original platform offered and Linux lacks, built on Qt;
// the control and the programs built on it share one registry of handles and handler chains.

#include <grivo/grivo_export.h>

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

/// \file
/// Window handles, the window menu and handler chains.

namespace grivo {

/**
 * Window handles, the window menu and the chain of handlers of each window.
 *
 * A widget gets a small integer handle the first time handle() is asked for it; the handle
 * names it until it is destroyed and is never given to another widget. Handle 0 is no window,
 * and every operation on it does nothing (queries answer false, 0 or empty).
 *
 * A top-level window with a handle carries a window menu: the desktop's standard entries,
 * followed by the entries code appends by id. It opens at Alt+Space while the window has the
 * focus and at a right press on the window's free client area. The chosen entry's id goes as a
 * system command (message 274, the id as first parameter) through the window's procedure:
 * the newest handler installed with replaceProcedure(), which hands what it does not handle to
 * the one it replaced, down to defaultProcedure(), which carries out the standard entries.
 *
 * @code
 * const grivo::WindowSystem::Handle window = grivo::WindowSystem::handle(form);
 * grivo::WindowSystem::appendSeparator(window);
 * grivo::WindowSystem::appendItem(window, 1100, QStringLiteral("Informazioni su..."));
 * auto previous = std::make_shared<grivo::WindowSystem::Procedure>();
 * *previous = grivo::WindowSystem::replaceProcedure(window, [previous](auto w, int message, auto p1, auto p2) {
 *     if (message == grivo::WindowSystem::SystemCommand && p1 == 1100)
 *         showAbout();
 *     return grivo::WindowSystem::callProcedure(*previous, w, message, p1, p2);
 * });
 * @endcode
 */
class GRIVO_EXPORT WindowSystem
{
public:
    using Handle = qint32;   ///< A window's handle; 0 is no window.
    /// One window's message handling: returns the message's result.
    using Procedure = std::function<qintptr(Handle window, int message, qintptr param1, qintptr param2)>;

    /// The message a chosen window-menu entry sends; its first parameter is the entry's id.
    static constexpr int SystemCommand = 274;
    /// The ids of the standard entries (the desktop's own numbers, clear of the ids code appends).
    enum StandardCommand : int {
        Size = 0xF000,      ///< "Ridimensiona"
        Move = 0xF010,      ///< "Sposta"
        Minimize = 0xF020,  ///< "Riduci a icona"
        Maximize = 0xF030,  ///< "Ingrandisci"
        Close = 0xF060,     ///< "Chiudi" (Alt+F4)
        Restore = 0xF120,   ///< "Ripristina"
    };

    /// One entry of a window menu as it would be shown.
    struct MenuEntry {
        int id = 0;            ///< 0 for a separator
        QString caption;       ///< empty for a separator
        QString shortcut;      ///< the key shown beside the caption ("Alt+F4"), if any
        bool enabled = true;   ///< as shown: a standard entry is also grayed when the window cannot carry it out or its state rules it out
        bool checked = false;  ///< shown with a check mark

        bool isSeparator() const { return id == 0; }   ///< A separator line, not an entry.
        /// Every field equal.
        friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
    };

    /// Shows a built window menu at a global position and returns the action chosen, nullptr when
    /// the menu closed without a choice. The default one runs QMenu::exec.
    class Presenter
    {
    public:
        virtual ~Presenter();
        /// Shows menu at globalPos until it closes; the action chosen, or nullptr.
        virtual QAction *exec(QMenu &menu, const QPoint &globalPos) = 0;
    };

    WindowSystem() = delete;

    // --- Handles ------------------------------------------------------------------------------
    /// The widget's handle, given on first ask; 0 for nullptr.
    static Handle handle(QWidget *widget);
    /// The widget of a handle; nullptr for 0 and for a handle whose widget is gone.
    static QWidget *widget(Handle window);
    /// The handle of the window's parent widget; 0 for a top-level window.
    static Handle parent(Handle window);
    static bool isVisible(Handle window);   ///< The window's widget exists and is visible.
    /// One pointer-sized value code may keep on a window; 0 until set.
    static qintptr userValue(Handle window);
    static void setUserValue(Handle window, qintptr value);   ///< Keeps value on the window.

    // --- Always on top ------------------------------------------------------------------------
    /// Puts a top-level window into (true) or out of the always-on-top band; it keeps its place
    /// and size and stays shown.
    static void setTopmost(Handle window, bool topmost);
    static bool isTopmost(Handle window);   ///< The window is in the always-on-top band.

    // --- The window menu ----------------------------------------------------------------------
    /// Back to the standard entries: everything appended goes, and standard entries grayed or
    /// checked by code are as new.
    static void resetMenu(Handle window);
    static void appendSeparator(Handle window);   ///< Appends a separator line.
    /// Appends an entry, enabled and without check mark.
    static void appendItem(Handle window, int id, const QString &caption);
    /// Grays (false) or enables the entry with that id; no entry, no change.
    static void setItemEnabled(Handle window, int id, bool enabled);
    /// Shows (true) or takes away the check mark of the entry with that id; no entry, no change.
    static void setItemChecked(Handle window, int id, bool checked);
    static bool isItemChecked(Handle window, int id);   ///< The entry has a check mark; false without an entry.
    /// The entry is enabled as the menu shows it now (see MenuEntry::enabled); false without an entry.
    static bool isItemEnabled(Handle window, int id);
    /// Gives the entry with that id another caption; no entry, no change.
    static void setItemCaption(Handle window, int id, const QString &caption);
    /// The entries in their order, as the menu would show them now.
    static QList<MenuEntry> menu(Handle window);
    /// Shows the window menu at globalPos and sends the chosen entry's system command.
    static void showMenu(Handle window, const QPoint &globalPos);

    // --- Handler chains -----------------------------------------------------------------------
    /// Installs procedure as the window's handler and returns the one it replaces (at first a
    /// procedure that calls defaultProcedure()); an empty procedure puts the default back.
    /// Returns an empty procedure for window 0.
    static Procedure replaceProcedure(Handle window, Procedure procedure);
    /// The window's handler now, as replaceProcedure() would return it; an empty procedure for
    /// window 0. Code that took a place in the chain can tell from it whether it is still the head.
    static Procedure procedure(Handle window);
    /// Sends a message through the window's current handler and returns its result.
    static qintptr sendMessage(Handle window, int message, qintptr param1, qintptr param2);
    /// Calls a procedure (the default handling when it is empty).
    static qintptr callProcedure(const Procedure &procedure, Handle window, int message, qintptr param1,
                                 qintptr param2);
    /// The default handling: a system command of a standard entry restores, moves or resizes
    /// through the window system, minimizes, maximizes or asks the window to close (its
    /// closeEvent may refuse); a command the window cannot carry out (no maximise or minimise
    /// box, a fixed size) and every other message are ignored. Returns 0.
    static qintptr defaultProcedure(Handle window, int message, qintptr param1, qintptr param2);

    /// The presenter in use; QMenu::exec unless replaced.
    static Presenter &presenter();
    /// Installs another presenter (not owned), for tests; nullptr restores QMenu::exec.
    static void setPresenter(Presenter *presenter);
};

} // namespace grivo
