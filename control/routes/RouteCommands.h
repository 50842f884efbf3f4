// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the popup menus' commands about routes.

#include <QString>

#include <memory>

namespace grivo {

class Database;
class MenuModel;
class RoutePlayer;

/// The commands of the map's popup menu that work on routes: listing, playing (or pausing),
/// cancelling a tracing, deleting a route, and creating one with the mouse. Texts, captions
/// and enabled states stay in the control's MenuModel; the playback is the player's.
///
/// \code
/// grivo::RouteCommands commands(std::make_unique<MyHost>(control), player, menus);
/// commands.removeRoute(); // "Elimina tracciato...": the list, a question, the deletion
/// \endcode
///
/// A question or a list window lets handlers run, which may destroy the control: its Host then
/// throws grivo::ControlDestroyed, and the commands let it pass without touching themselves.
class RouteCommands
{
public:
    /// What the commands take from their control.
    class Host
    {
    public:
        virtual ~Host();
        /// The open route database; throws grivo::Error when there is none.
        virtual Database &connection() = 0;
        /// A tracing runs.
        virtual bool tracing() const = 0;
        /// Ends the running tracing and wipes its drawing.
        virtual void stopDrawing() = 0;
        /// A question with Yes and No (No the default) under title; true for Yes. Throws
        /// grivo::ControlDestroyed.
        virtual bool confirm(const QString &text, const QString &title) = 0;
        virtual void setErrore(const QString &text) = 0;
        /// Tells the user of a failure in a box. Throws grivo::ControlDestroyed.
        virtual void showFailure(const QString &text) = 0;
        /// The route commands are on: EnableMenu, map mode and a database that opened.
        virtual bool routeCommandsOn() const = 0;
        /// Starts the creation of a new route, freehand or by points; throws the creation's
        /// grivo::Error, and grivo::ControlDestroyed.
        virtual void startCreation(bool freehand) = 0;
        /// Commits the new route. Throws grivo::ControlDestroyed.
        virtual void commitCreation() = 0;
    };

    /// Takes ownership of host; the player and the menus are the control's, which outlive the
    /// commands.
    RouteCommands(std::unique_ptr<Host> host, RoutePlayer &player, const MenuModel &menus);
    ~RouteCommands();
    RouteCommands(const RouteCommands &) = delete;
    RouteCommands &operator=(const RouteCommands &) = delete;

    /// "Visualizza tracciati disponibili".
    void listRoutes();
    /// "Esegui tracciato", "Interrompi", "Riprendi".
    void playRoute();
    /// "Annulla disegno in corso": cancels a running tracing, after asking.
    void cancelTracing();
    /// "Elimina tracciato...".
    void removeRoute();
    /// "Crea tracciato per tratto" and "Crea tracciato per punti"; throw the creation's grivo::Error.
    void startLineDraw();
    void startPointDraw();
    /// "Chiudi e completa nuovo tracciato".
    void commitNewRoute();
    /// The Esc key on the surface: cancels a running tracing, after asking. True when the key
    /// is consumed.
    bool escapePressed();

private:
    /// Deletes the current route in a transaction of its own; false with Errore on failure.
    bool deleteRoute();

    std::unique_ptr<Host> const m_host;
    RoutePlayer &m_player;
    const MenuModel &m_menus;
};

} // namespace grivo
