// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: recording a new route with the mouse.

#include "Dialogs.h"

#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <optional>

namespace grivo {

/// The route editor's log: what became of a route with nobody left to ask.
Q_DECLARE_LOGGING_CATEGORY(lcRoutes)

class Database;
class DrawingSurface;
class MenuModel;

/// The creation of a new route with the mouse, per tratto (a freehand line drawn with the left
/// button held) or per punti (a click on every vertex). Each recorded point is inserted at once,
/// inside one transaction that stays open until commit() (or until the user decides at the next
/// start or at the end of the control), so a new route is saved whole or not at all.
///
/// The recorder holds the creation state and reaches its control only through Host:
///
/// \code
/// grivo::RouteRecorder recorder(std::make_unique<MyHost>(control));
/// recorder.start(grivo::RouteRecorder::Kind::Freehand);   // asks, then waits for the mouse
/// if (recorder.press(x, y)) Q_EMIT MouseDown(...);         // first point of a stroke
/// if (recorder.move(1, 0, x, y)) Q_EMIT MouseMove(...);    // the line follows the pointer
/// recorder.commit();                                       // "Il nuovo tracciato ... è stato salvato."
/// \endcode
class RouteRecorder
{
public:
    enum class Kind { Freehand, Points };

    /// What the recorder takes from its control.
    class Host
    {
    public:
        virtual ~Host();
        /// The open route database; throws grivo::Error when there is none.
        virtual Database &connection() = 0;
        virtual DrawingSurface &surface() = 0;
        virtual MenuModel &menus() = 0;
        /// EnableMenu: the menus follow the creation only while it is True.
        virtual bool menusEnabled() const = 0;
        /// DatabaseFailed: no point is recorded while the last open failed.
        virtual bool databaseFailed() const = 0;
        /// A message box; the library's title unless another is given.
        virtual Dialogs::Answer message(const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon,
                                        const QString &title = QString()) = 0;
        /// Asks the designer, with a Yes/No question, whether the pending route is to be kept:
        /// the answer, or nothing when nobody can be asked. Throws grivo::ControlDestroyed when
        /// the control went away while the question was open; the answer has then settled the
        /// route on the connection it was pending in.
        virtual std::optional<bool> askToKeep(const QString &question) = 0;
        /// The text input box with the library's title; empty when cancelled.
        virtual QString inputBox(const QString &prompt) = 0;
        virtual void setErrore(const QString &text) = 0;
        /// The current route name (Tracciato).
        virtual void setCurrentRoute(const QString &name) = 0;
    };

    /// Takes ownership of host.
    explicit RouteRecorder(std::unique_ptr<Host> host);
    ~RouteRecorder();

    RouteRecorder(const RouteRecorder &) = delete;
    RouteRecorder &operator=(const RouteRecorder &) = delete;

    // --- Commands --------------------------------------------------------------------------------
    /// "Crea tracciato per tratto" / "Crea tracciato per punti": asks, settles a pending route,
    /// asks for the name and finds its branch and ordinal. Failures go to Errore and are
    /// raised again as grivo::Error.
    void start(Kind kind);
    /// "Chiudi e completa nuovo tracciato": commits the rows and ends the mode. The route is
    /// announced only when rows were really committed; a failure goes to Errore.
    void commit();
    /// The control ends (its window closed, or the control is destroyed): the designer says
    /// whether a pending route is kept (committed) or not (rolled back), and the creation is
    /// over. With nobody to ask the route is kept, and that is logged. While a question about
    /// the route is open, its answer decides and nothing is asked again. A failure goes to
    /// Errore and the log.
    void end();
    /// The connection is about to be closed or replaced: the designer says first whether a
    /// pending route is kept, as at a new start, and then that creation is over, since the
    /// next connection could only begin another branch. A failure goes to Errore and the log.
    void connectionClosing();

    // --- The pointer on the surface (twips) ------------------------------------------------------
    /// A left press without modifiers in map mode. False when the MouseDown event is to be
    /// dropped: no database, or recording failed (the user was told).
    bool press(float x, float y);
    /// A move with buttons held (the classic masks). False when the MouseMove event is to be
    /// dropped: a freehand line while menus are off, or recording failed (Errore says why).
    bool move(short button, short shift, float x, float y);

    // --- State -----------------------------------------------------------------------------------
    bool lineDrawMode() const;
    bool pointDrawMode() const;
    /// A transaction with rows of the new route is open.
    bool pending() const;
    QString routeName() const;
    short branch() const;
    /// The ordinale of the last recorded point.
    int ordinal() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace grivo
