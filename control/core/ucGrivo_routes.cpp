// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's route database: where it is, opening it, and the connection its parts use.

#include "Database.h"
#include "GrivoError.h"
#include "basConvert.h"
#include "basRouteDatabase.h"
#include "ucGrivo_p.h"

#include <QGuiApplication>
#include <QScopeGuard>

using grivo::Database;
using grivo::Dialogs;

namespace {
using grivo::convert::CR;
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
            recorder->connectionClosing(); // the designer decides on a pending new route first
            if (RouteConnection->isOpen())
                RouteConnection->close();
            RouteConnection.reset();
        }
        // Each control has a connection of its own (Database makes up a unique name).
        RouteConnection = std::make_shared<Database>();
        const QString location = RouteDatabaseFile();
        // Reaching a server may take up to its connection bound: the pointer says the window waits.
        const bool showWait = Database::isServerAddress(location) && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (showWait)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([showWait] {
            if (showWait)
                QGuiApplication::restoreOverrideCursor();
        });
        RouteConnection->open(location, Database::Mode::ReadWrite);
        DatabaseFailed = false;
    } catch (const grivo::Error &error) {
        DatabaseFailed = true;
        if (mapStyle == ucGrivo::Grivo)
            EnableRouteMenus(false);
        message(error.description(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    }
}
