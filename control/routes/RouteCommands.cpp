// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteCommands.h"

#include "Database.h"
#include "GrivoError.h"
#include "MenuModel.h"
#include "RoutePlayer.h"
#include "RouteStore.h"
#include "basConvert.h"

namespace grivo {

namespace {
const QString RemoveCaption = QStringLiteral("Elimina tracciato");
} // namespace

RouteCommands::Host::~Host() = default;

RouteCommands::RouteCommands(std::unique_ptr<Host> host, RoutePlayer &player, const MenuModel &menus)
    : m_host(std::move(host))
    , m_player(player)
    , m_menus(menus)
{
}

RouteCommands::~RouteCommands() = default;

void RouteCommands::listRoutes()
{
    m_player.chooseCurrent();
}

void RouteCommands::playRoute()
{
    // Chooses and plays a route, or pauses and resumes the one that runs.
    m_player.chooseAndPlay();
}

void RouteCommands::cancelTracing()
{
    const MenuItem &cancel = *m_menus.item(QStringLiteral("mnuCancel"));
    if (!cancel.enabled || !m_host->tracing())
        return;
    if (m_host->confirm(QStringLiteral("Sei sicuro di annullare il disegno in corso ?"), cancel.caption))
        m_host->stopDrawing();
}

bool RouteCommands::escapePressed()
{
    if (!m_host->routeCommandsOn())
        return false;
    cancelTracing();
    return true;
}

void RouteCommands::removeRoute()
{
    const QString name = m_player.choose(RemoveCaption);
    m_player.setCurrentRoute(name);
    if (name.isEmpty())
        return;
    if (m_host->confirm(QStringLiteral("Sei sicuro di voler eliminare il tracciato  ''") + name + QStringLiteral("'' ?"),
                        RemoveCaption)
        && deleteRoute())
        m_player.setCurrentRoute(QString());
}

bool RouteCommands::deleteRoute()
{
    Database *connection = nullptr;
    bool begun = false;
    try {
        connection = &m_host->connection();
        // Inside a new route's pending transaction the deletion would last only as long as
        // that route does; a deletion that is reported must last on its own.
        if (connection->inTransaction())
            throw Error(Error::invalidArgument().number(),
                        QStringLiteral("Impossibile eliminare un tracciato mentre un nuovo tracciato è in creazione: "
                                       "chiudere prima il nuovo tracciato."));
        connection->beginTransaction();
        begun = true;
        RouteStore(*connection).deleteRoute(m_player.currentRoute());
        connection->commit();
        return true;
    } catch (const Error &error) {
        // The user asked for the deletion: a refusal is told, naming the database.
        QString failure = error.description();
        const QString where = connection ? Database::withoutPassword(connection->filePath()) : QString();
        if (!where.isEmpty() && !failure.contains(where))
            failure = where + convert::CR + convert::CR + failure;
        m_host->setErrore(failure);
        try {
            if (begun)
                connection->rollback(); // only what this routine began
        } catch (const Error &) {
            // intended: the failure that matters is already in Errore
        }
        m_host->showFailure(failure);
        return false;
    }
}

void RouteCommands::startLineDraw()
{
    m_host->startCreation(true);
}

void RouteCommands::startPointDraw()
{
    m_host->startCreation(false);
}

void RouteCommands::commitNewRoute()
{
    m_host->commitCreation();
}

} // namespace grivo
