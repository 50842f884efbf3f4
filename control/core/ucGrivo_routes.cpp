// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's route database and the playback of stored routes: opening the database,
// counting and loading the branches of a route, the route list and the double click on
// the map.

#include "Database.h"
#include "GrivoError.h"
#include "GrivoLibrary_p.h"
#include "RouteStore.h"
#include "basConvert.h"
#include "basRouteDatabase.h"
#include "frmList.h"
#include "HostWindowHook.h"
#include "ucGrivo_p.h"

using grivo::Database;
using grivo::Dialogs;
using grivo::RouteStore;

namespace {
using grivo::convert::CR;
const QString ChooseCaption = QStringLiteral("Scegli il tracciato");
} // namespace

QString ucGrivoPrivate::RouteDatabaseFile() const
{
    return grivo::routedatabase::file();
}

grivo::Database &ucGrivoPrivate::routeConnection()
{
    // Outside map mode there may be no connection at all, as with a missing object.
    if (!RouteConnection)
        throw grivo::Error::objectNotSet();
    // The open failed and its reason was shown then; later calls say so in the user's words
    // rather than with the driver's text about a closed connection.
    if (!RouteConnection->isOpen())
        throw grivo::Error(Database::NotOpen, Database::withoutPassword(RouteDatabaseFile()) + CR + CR
                                                  + QStringLiteral("Il database dei tracciati non è aperto: "
                                                                   "non è stato possibile aprirlo all'avvio."));
    return *RouteConnection;
}

void ucGrivoPrivate::OpenRouteDatabase()
{
    DatabaseTried = true;
    try {
        if (RouteConnection) {
            recorder->connectionClosing(); // a pending new route is rolled back with its connection
            if (RouteConnection->isOpen())
                RouteConnection->close();
            RouteConnection.reset();
        }
        // Each control has a connection of its own (Database makes up a unique name).
        RouteConnection = std::make_unique<Database>();
        RouteConnection->open(RouteDatabaseFile(), Database::Mode::ReadWrite);
        DatabaseFailed = false;
    } catch (const grivo::Error &error) {
        DatabaseFailed = true;
        if (mapStyle == ucGrivo::Grivo)
            EnableRouteMenus(false);
        message(error.description(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    }
}

short ucGrivoPrivate::CountRouteBranches()
{
    try {
        const int n = RouteStore(routeConnection()).branchCount(CurrentRoute);
        // A route without rows still counts one branch, whose load then reports it.
        return n > 1 ? short(n) : short(1);
    } catch (const grivo::Error &error) {
        Errore = error.description();
        return 0;
    }
}

bool ucGrivoPrivate::LoadRouteBranch(short branch)
{
    try {
        RouteStore routes(routeConnection());
        grivo::StaticResult rows = routes.branch(CurrentRoute, branch);
        if (rows.isEmpty()) {
            RouteErrorText = QStringLiteral("Nome tracciato:  ''") + CurrentRoute + QStringLiteral("''") + CR + CR;
            // A route that has rows lacks only this branch: its numbers do not run 1, 2, ...
            const QVariantList numbers = routes.branchNumbers(CurrentRoute);
            if (numbers.isEmpty())
                RouteErrorText += QStringLiteral("Il Tracciato è inesistente.");
            else
                RouteErrorText += QStringLiteral("Il ramo %1 del tracciato non esiste: i rami registrati sono %2.")
                                      .arg(branch)
                                      .arg(RouteStore::numbersText(numbers));
            throw grivo::Error(grivo::errors::RouteNotFound, RouteErrorText);
        }
        rows.moveFirst();
        path->fill(std::size_t(rows.recordCount()), [&rows](std::size_t) {
            const auto number = [&rows](const QString &field) {
                return grivo::convert::toDouble(grivo::Variant::fromQVariant(rows.field(field)));
            };
            const std::pair vertex(number(QStringLiteral("X")), number(QStringLiteral("Y")));
            rows.moveNext();
            return vertex;
        });
        return true;
    } catch (const grivo::Error &error) {
        path->failLoading(error);
        return false;
    }
}

QString ucGrivoPrivate::ChooseRoute(const QString &caption)
{
    QStringList names;
    try {
        // The route being created is not offered, although its rows are visible in the transaction.
        RouteStore routes(routeConnection());
        names = recorder->pending() ? routes.routeNamesWithout(recorder->routeName()) : routes.routeNames();
    } catch (const grivo::Error &error) {
        Errore = error.description();
        return QString();
    }
    if (names.isEmpty()) {
        message(QStringLiteral("Nessun tracciato disponibile."), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return QString();
    }

    frmList &list = frmList::instance();
    list.setRoutes(names);
    list.setWindowTitle(caption);
    return surviving([&] { return list.choose(windowHook->keepOnTop()); });
}

bool ucGrivoPrivate::PlayRoute(bool choose)
{
    flagExit = false;

    if (DrawingInProgress) {
        // A nested call from a menu command: the running tracing sees the flag at its next check.
        DrawingPaused = !DrawingPaused;
        menus.showPause(DrawingPaused);
        return false;
    }

    if (choose) {
        PreviousRoute = CurrentRoute;
        CurrentRoute = ChooseRoute(ChooseCaption);
    } else if (CurrentRoute.isEmpty()) {
        CurrentRoute = ChooseRoute(ChooseCaption);
        PreviousRoute = CurrentRoute; // a name picked here counts as a replay
    }
    if (CurrentRoute.isEmpty())
        return false;

    BranchCount = CountRouteBranches();
    CurrentBranch = 1;
    bool result = false;
    while (CurrentBranch <= BranchCount) {
        if (LoadRouteBranch(CurrentBranch)) {
            bool cancel = false;
            surviving([&] { Q_EMIT q->StartDrawing(cancel); });
            letEventsRun();
            if (cancel)
                return result;
            result = TracePolyline();
        }
        ++CurrentBranch;
    }
    return result;
}

void ucGrivoPrivate::MapDoubleClick()
{
    if (!isRunTime() || !enableMenu || mapStyle != ucGrivo::Grivo)
        return;
    try {
        if (DatabaseFailed) {
            message(Database::withoutPassword(RouteDatabaseFile()) + CR + CR + QStringLiteral("Il database delle mappe non esiste nel percorso indicato."),
                    Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
            return;
        }
        const int routes = RouteStore(routeConnection()).routeCount();
        PlayRoute(routes >= 2);
    } catch (const grivo::Error &error) {
        Errore = error.description();
    } catch (const ControlDestroyed &) {
        // the control went away while events ran; nothing of it may be touched
    }
}
