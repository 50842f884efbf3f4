// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RoutePlayer.h"

#include "GrivoError.h"
#include "GrivoVariant.h"
#include "RouteStore.h"
#include "TracePath.h"
#include "basConvert.h"

namespace grivo {

namespace {
using convert::CR;
// Title of the list window that chooseCurrent and playRoute show when the user picks a route.
const QString ChooseCaption = QStringLiteral("Scegli il tracciato");
} // namespace

RoutePlayer::Host::~Host() = default;

RoutePlayer::RoutePlayer(std::unique_ptr<Host> host)
    : m_host(std::move(host))
{
}

RoutePlayer::~RoutePlayer() = default;

// Remembers the old name so that replaysSameRoute can compare against it. A name that is blank
// once trimmed leaves playRoute to ask from the list.
bool RoutePlayer::play(const QString &name)
{
    m_previousRoute = m_currentRoute;
    m_currentRoute = convert::trimBlanks(name);
    return playRoute(false);
}

bool RoutePlayer::chooseAndPlay()
{
    return playRoute(true);
}

void RoutePlayer::chooseCurrent()
{
    // Nothing is played: the next playback uses the name.
    m_currentRoute = choose(ChooseCaption);
}

// Example: the same name in another case with one branch counts as a replay. With three branches
// it counts only while m_branch is 1. After a full playback the loop leaves m_branch at 4, so it
// no longer counts.
bool RoutePlayer::replaysSameRoute() const
{
    return !m_currentRoute.isEmpty() && m_currentRoute.compare(m_previousRoute, Qt::CaseInsensitive) == 0
           && (m_branchCount == 1 || (m_branchCount > 1 && m_branch == 1));
}

// Each failure returns an empty name. A database error only sets Errore, while an empty list also
// tells the user.
QString RoutePlayer::choose(const QString &caption)
{
    QStringList names;
    try {
        // The route being created is not offered, although its rows are visible in the transaction.
        RouteStore routes(m_host->connection());
        const std::optional<QString> pending = m_host->pendingRoute();
        names = pending ? routes.routeNamesWithout(*pending) : routes.routeNames();
    } catch (const Error &error) {
        m_host->setErrore(error.description());
        return QString();
    }
    if (names.isEmpty()) {
        m_host->message(QStringLiteral("Nessun tracciato disponibile."), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return QString();
    }
    return m_host->chooseFromList(names, caption);
}

bool RoutePlayer::playRoute(bool choose)
{
    // The stop request is cleared before any early return, so an earlier stop does not cut short
    // this playback.
    m_host->clearStop();
    // A nested call from a menu command: the running tracing sees the pause at its next check.
    if (m_host->pauseRunningTracing())
        return false;

    // When asked to choose, the old name becomes the previous one before the list replaces it.
    // Otherwise the list appears only when no route is current.
    if (choose) {
        m_previousRoute = m_currentRoute;
        m_currentRoute = this->choose(ChooseCaption);
    } else if (m_currentRoute.isEmpty()) {
        m_currentRoute = this->choose(ChooseCaption);
        m_previousRoute = m_currentRoute; // a name picked here counts as a replay
    }
    if (m_currentRoute.isEmpty())
        return false;

    // countBranches returns 0 on a database failure, so the loop does not run and the result stays
    // false.
    m_branchCount = countBranches();
    m_branch = 1;
    bool result = false;
    // A branch that fails to load is skipped. If startDrawing refuses, playback ends with the
    // result of the last branch traced, which is also what a full run returns.
    while (m_branch <= m_branchCount) {
        if (loadBranch(m_branch)) {
            if (!m_host->startDrawing())
                return result;
            result = m_host->trace();
        }
        ++m_branch;
    }
    return result;
}

short RoutePlayer::countBranches()
{
    try {
        const int n = RouteStore(m_host->connection()).branchCount(m_currentRoute);
        // A route without rows still counts one branch, whose load then reports it.
        return n > 1 ? short(n) : short(1);
    } catch (const Error &error) {
        m_host->setErrore(error.description());
        return 0;
    }
}

bool RoutePlayer::loadBranch(short branch)
{
    TracePath &path = m_host->path();
    try {
        RouteStore routes(m_host->connection());
        StaticResult rows = routes.branch(m_currentRoute, branch);
        // An empty branch gets one of two messages. With no rows at all, the route does not exist.
        // With rows under other numbers, the message lists the branch numbers that exist.
        if (rows.isEmpty()) {
            QString text = QStringLiteral("Nome tracciato:  ''") + m_currentRoute + QStringLiteral("''") + CR + CR;
            // A route that has rows lacks only this branch: its numbers do not run 1, 2, ...
            const QVariantList numbers = routes.branchNumbers(m_currentRoute);
            if (numbers.isEmpty())
                text += QStringLiteral("Il Tracciato è inesistente.");
            else
                text += QStringLiteral("Il ramo %1 del tracciato non esiste: i rami registrati sono %2.")
                            .arg(branch)
                            .arg(RouteStore::numbersText(numbers));
            throw Error(errors::RouteNotFound, text);
        }
        rows.moveFirst();
        // The callback ignores its index and moves the cursor after each read. Rows are therefore
        // taken in cursor order from the first.
        path.fill(std::size_t(rows.recordCount()), [&rows](std::size_t) {
            const auto number = [&rows](const QString &field) {
                return convert::toDouble(Variant::fromQVariant(rows.field(field)));
            };
            const std::pair vertex(number(QStringLiteral("X")), number(QStringLiteral("Y")));
            rows.moveNext();
            return vertex;
        });
        return true;
    } catch (const Error &error) {
        // The failure goes to the path, and false makes playRoute skip this branch.
        path.failLoading(error);
        return false;
    }
}

void RoutePlayer::doubleClick()
{
    try {
        if (m_host->databaseFailed()) {
            m_host->message(m_host->databaseAddress() + CR + CR
                                + QStringLiteral("Il database delle mappe non esiste nel percorso indicato."),
                            Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
            return;
        }
        const int routes = RouteStore(m_host->connection()).routeCount();
        // With two or more routes the user chooses. Otherwise the current route plays, or the list
        // is shown if no route is current.
        playRoute(routes >= 2);
    } catch (const Error &error) {
        m_host->setErrore(error.description());
    }
}

} // namespace grivo
