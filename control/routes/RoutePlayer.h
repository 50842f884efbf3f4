// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the playback of stored routes.

#include "Dialogs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace grivo {

class Database;
class TracePath;

/**
 * Plays the routes of the route database: each branch of the route (ramo 1, 2, ...) is loaded
 * into the control's path and traced after a StartDrawing that a handler may cancel. It keeps
 * the current route (the public Tracciato), the one played before it, and the branch being
 * played; everything else it asks of its control through Host.
 *
 * Handlers run while a route plays (StartDrawing, the list window, the tracing itself) and may
 * destroy the control and this player with it: the Host then throws grivo::ControlDestroyed,
 * which the player lets pass without touching itself.
 *
 * @code
 * grivo::RoutePlayer player(std::make_unique<MyHost>(control));
 * player.play(QStringLiteral("A1"));  // DisegnaTracciato("A1")
 * player.chooseAndPlay();             // "Esegui tracciato": the list, then the route chosen
 * @endcode
 */
class RoutePlayer
{
public:
    /// What the player takes from its control.
    class Host
    {
    public:
        virtual ~Host();
        /// The open route database; throws grivo::Error when there is none or its open failed.
        virtual Database &connection() = 0;
        /// DatabaseFailed: the last open failed, and said so.
        virtual bool databaseFailed() const = 0;
        /// The route database's address as messages show it.
        virtual QString databaseAddress() const = 0;
        /// The name of a new route whose rows wait in an open transaction.
        virtual std::optional<QString> pendingRoute() const = 0;
        virtual void setErrore(const QString &text) = 0;
        /// A message box with the library's title. Throws grivo::ControlDestroyed.
        virtual Dialogs::Answer message(const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon) = 0;
        /// The route list window under caption: the name chosen, empty when none was. Throws
        /// grivo::ControlDestroyed.
        virtual QString chooseFromList(const QStringList &names, const QString &caption) = 0;
        /// Clears FlagExit, the stop request of a tracing.
        virtual void clearStop() = 0;
        /// When a tracing runs: pauses or resumes it and returns true.
        virtual bool pauseRunningTracing() = 0;
        /// StartDrawing and a chance for events; false when a handler cancelled. Throws
        /// grivo::ControlDestroyed.
        virtual bool startDrawing() = 0;
        /// The path a branch is loaded into.
        virtual TracePath &path() = 0;
        /// Traces the path; true when done. Throws grivo::ControlDestroyed.
        virtual bool trace() = 0;
    };

    /// Takes ownership of host.
    explicit RoutePlayer(std::unique_ptr<Host> host);
    ~RoutePlayer();
    RoutePlayer(const RoutePlayer &) = delete;
    RoutePlayer &operator=(const RoutePlayer &) = delete;

    /// DisegnaTracciato: plays the route named (blanks trimmed), or the one chosen from the
    /// list when the name is empty; during a tracing it pauses or resumes that instead. True
    /// when the last branch was traced.
    bool play(const QString &name);
    /// "Esegui tracciato": plays the route chosen from the list, or pauses or resumes the
    /// running tracing.
    bool chooseAndPlay();
    /// "Visualizza tracciati disponibili": the route chosen becomes the current one, unplayed.
    void chooseCurrent();
    /// The route list under caption, without a new route still pending. Empty when the user
    /// chose none or there is none (the user is told); a failing database leaves Errore.
    QString choose(const QString &caption);
    /// The double click on the map: plays the only route, or the one chosen when there are
    /// more. A failure ends in Errore.
    void doubleClick();

    /// Tracciato.
    const QString &currentRoute() const { return m_currentRoute; }
    void setCurrentRoute(const QString &name) { m_currentRoute = name; }
    /// The next tracing replays the route traced before from its start, so the old drawing
    /// goes first.
    bool replaysSameRoute() const;
    /// A single polyline (Disegna) counts as a route of one branch.
    void tracingOnePolyline() { m_branchCount = 1; }

private:
    bool playRoute(bool choose);
    short countBranches();
    bool loadBranch(short branch);

    std::unique_ptr<Host> const m_host;
    QString m_currentRoute;
    QString m_previousRoute;
    short m_branch = 0, m_branchCount = 0;
};

} // namespace grivo
