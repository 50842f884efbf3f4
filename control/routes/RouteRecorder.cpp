// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteRecorder.h"

#include "Database.h"
#include "DrawingSurface_p.h"
#include "GrivoError.h"
#include "MenuModel.h"
#include "RouteName.h"
#include "RouteStore.h"
#include "basConvert.h"

#include <limits>

namespace grivo {

Q_LOGGING_CATEGORY(lcRoutes, "grivo.routes")

namespace {

using convert::CR;

// Palette colours as 0x00BBGGRR: light red marks a clicked point, light yellow a freehand line.
constexpr quint32 LightRed = 0x000000FF;
constexpr quint32 LightYellow = 0x0000FFFF;
// Half the side of the square drawn around a recorded point, in twips.
constexpr float MarkHalfSide = 15;
// A freehand move further than this to the right and downwards at once records nothing.
constexpr float FreehandReach = 30;

const QString TableMismatchText = QStringLiteral("La tabella Grivo non possiede i campi appropriati.");

QString beforeProceedingQuestion()
{
    return QStringLiteral("Un nuovo tracciato si trova ancora in memoria ma non è stato salvato") + QStringLiteral(" nel database.")
           + CR + CR + QStringLiteral("Prima di procedere, vuoi salvare quel tracciato ?");
}

QString endQuestion()
{
    return QStringLiteral("Un nuovo tracciato si trova ancora in memoria") + CR + QStringLiteral("ma non è stato salvato nel database.")
           + CR + CR + QStringLiteral("Vuoi salvare il tracciato ?");
}

QString captionOf(RouteRecorder::Kind kind)
{
    return kind == RouteRecorder::Kind::Freehand ? QStringLiteral("Crea tracciato per tratto")
                                                 : QStringLiteral("Crea tracciato per punti");
}

QString introductionOf(RouteRecorder::Kind kind)
{
    const bool freehand = kind == RouteRecorder::Kind::Freehand;
    return QStringLiteral("Con la seguente procedura è possibile creare un tracciato per ")
           + (freehand ? QStringLiteral("TRATTO.") : QStringLiteral("PUNTI."))
           + (freehand ? QStringLiteral(" Servendosi del mouse disegnare una linea continua che rappresenta il tracciato, poi chiudere")
                       : QStringLiteral(" Servendosi del mouse fare clic su tutti i punti del tracciato, poi chiudere"))
           + QStringLiteral(" il nuovo tracciato con la corrispondente funzione presente a menù.") + CR + CR
           + QStringLiteral("Continuare con la procedura ?");
}

} // namespace

RouteRecorder::Host::~Host() = default;

struct RouteRecorder::Private
{
    std::unique_ptr<Host> host;

    bool LineDrawMode = false;
    bool PointDrawMode = false;
    bool NewRoutePending = false;
    QString NewRouteName;
    short NewRouteBranch = 0;
    int NewRouteOrdinal = 0;
    float LastPointX = 0, LastPointY = 0;
    // Rows inserted in the open transaction: a failed first insert leaves it open and empty,
    // and an empty commit saves nothing worth announcing.
    int RowsPending = 0;
    // A question about the pending route is open: its answer settles the route.
    bool Asking = false;

    // The branch chosen at the start may have been taken meanwhile by a designer sharing the
    // database: once the route is reserved inside the transaction, it is chosen again.
    // A pending route whose transaction a lost server took away begins again: its points were
    // never committed, and the loss was told when it happened.
    void beginIfNeeded()
    {
        Database &connection = host->connection();
        if (NewRoutePending && connection.inTransaction())
            return;
        connection.beginTransaction();
        try {
            RouteStore(connection).reserveRoute(NewRouteName);
            findBranchAndOrdinal();
        } catch (const Error &) {
            connection.rollback();
            throw;
        }
        NewRoutePending = true;
        RowsPending = 0;
    }

    void insert(float x, float y)
    {
        RouteStore(host->connection()).insertPoint({NewRouteOrdinal, NewRouteName, NewRouteBranch, x, y});
        ++RowsPending;
    }

    void mark(float x, float y, quint32 color)
    {
        host->surface().drawRectangle(QPointF(x - MarkHalfSide, y - MarkHalfSide), QPointF(x + MarkHalfSide, y + MarkHalfSide),
                                      convert::colorFromValue(color));
    }

    void settlePending(bool keep)
    {
        Database &connection = host->connection();
        if (!connection.inTransaction()) {
            NewRoutePending = false;
            RowsPending = 0;
            if (keep)
                throw Error(Database::CannotOpen, QStringLiteral("Il nuovo tracciato ''%1'' non è stato salvato: la connessione al "
                                                                 "database si è interrotta prima della conferma.")
                                                      .arg(NewRouteName));
            return;
        }
        if (keep)
            connection.commit();
        else
            connection.rollback();
        NewRoutePending = false;
        RowsPending = 0;
    }

    // What becomes of a pending route is the designer's to say; with nobody to ask it is kept.
    void settleAsked(const QString &question)
    {
        if (!NewRoutePending || Asking)
            return;
        Asking = true;
        const std::optional<bool> keep = host->askToKeep(question); // throws when the control is gone: nothing of it is used
        Asking = false;
        if (!keep)
            qCWarning(lcRoutes).noquote() << QStringLiteral("Il nuovo tracciato ''%1'' (%2° Ramo) è stato salvato senza chiedere:"
                                                            " non c'era più nessuno a cui chiederlo.")
                                                 .arg(NewRouteName)
                                                 .arg(NewRouteBranch);
        settlePending(keep.value_or(true));
    }

    // The designer settles a pending route, and the creation is over whatever became of its
    // rows; a failure to settle them is kept and logged, and the connection's close takes
    // what the failure left open.
    void settleAndFinish(const QString &question)
    {
        const bool creating = LineDrawMode || PointDrawMode || NewRoutePending;
        try {
            settleAsked(question);
        } catch (const Error &error) {
            NewRoutePending = false;
            RowsPending = 0;
            host->setErrore(error.description());
            qCWarning(lcRoutes).noquote() << error.description();
        }
        LineDrawMode = false;
        PointDrawMode = false;
        if (creating) // otherwise the commands' states are the playback's and the database's
            showCreating(false);
    }

    // The creation commands' states; the window menu's entries follow their popup items.
    void showCreating(bool creating)
    {
        if (!host->menusEnabled())
            return;
        MenuModel &menus = host->menus();
        for (const char *name : {"mnuExec", "mnuLineDraw", "mnuPointDraw"})
            menus.setEnabled(QString::fromLatin1(name), !creating);
        menus.setEnabled(QStringLiteral("mnuCommit"), creating);
    }

    // The branch after the route's highest one, continuing its ordinals; branch 1 for a new name.
    void findBranchAndOrdinal()
    {
        RouteStore routes(host->connection());
        const QVariantList branches = routes.branchNumbers(NewRouteName);
        if (branches.isEmpty()) {
            NewRouteBranch = 1;
            NewRouteOrdinal = 0;
            return;
        }
        const qlonglong next = branches.last().toLongLong() + 1;
        if (next > std::numeric_limits<short>::max())
            throw Error::overflow();
        NewRouteBranch = short(next);
        StaticResult rows = routes.branch(NewRouteName, NewRouteBranch - 1);
        rows.moveLast();
        NewRouteOrdinal = rows.field(QStringLiteral("ordinale")).toInt();
    }
};

RouteRecorder::RouteRecorder(std::unique_ptr<Host> host)
    : d(std::make_unique<Private>())
{
    d->host = std::move(host);
}

RouteRecorder::~RouteRecorder() = default;

void RouteRecorder::start(Kind kind)
{
    if (d->host->message(introductionOf(kind), Dialogs::Buttons::YesNo, Dialogs::Icon::Question, captionOf(kind))
        != Dialogs::Answer::Yes)
        return;
    try {
        // Every start begins from the idle state: a creation still running (a playback enables
        // the commands again) records nothing more, whatever this start comes to.
        d->LineDrawMode = false;
        d->PointDrawMode = false;
        d->settleAsked(beforeProceedingQuestion());
        const RouteName typed(d->host->inputBox(QStringLiteral("Scegliere un nome per il nuovo tracciato; questo dato è obbligatorio.")));
        // A name the route files could not carry is told and taken as none; an empty one ends quietly.
        if (!typed.isEmpty() && !typed.isValid())
            d->host->message(typed.refusal(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        d->NewRouteName = typed.isValid() ? typed.text() : QString();
        if (d->NewRouteName.isEmpty()) {
            d->showCreating(false);
            return;
        }
        d->findBranchAndOrdinal();
        if (kind == Kind::Freehand)
            d->LineDrawMode = true;
        else
            d->PointDrawMode = true;
        d->showCreating(true);
    } catch (const Error &error) {
        d->host->setErrore(error.description());
        // The designer typed a name and waits for the creation: a refusal is told, not only kept.
        d->host->message(error.description(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QString());
        throw;
    }
}

void RouteRecorder::commit()
{
    try {
        if (d->NewRoutePending) {
            const bool rows = d->RowsPending > 0;
            d->settlePending(true);
            if (rows) {
                d->host->message(QStringLiteral("Il nuovo tracciato  ''") + d->NewRouteName + QStringLiteral("''  (del  ")
                                     + QString::number(d->NewRouteBranch) + QStringLiteral("° Ramo) è stato salvato."),
                                 Dialogs::Buttons::Ok, Dialogs::Icon::Information);
                d->host->setCurrentRoute(d->NewRouteName);
            }
        }
        d->PointDrawMode = false;
        d->LineDrawMode = false;
        d->showCreating(false);
    } catch (const Error &error) {
        d->host->setErrore(error.description());
    }
}

void RouteRecorder::end()
{
    d->settleAndFinish(endQuestion());
}

void RouteRecorder::connectionClosing()
{
    // Without rows the creation can go on: the next connection begins the route as well.
    if (d->NewRoutePending)
        d->settleAndFinish(beforeProceedingQuestion());
}

bool RouteRecorder::press(float x, float y)
{
    if (d->host->databaseFailed())
        return false;
    if (!d->PointDrawMode && !d->LineDrawMode)
        return true;
    try {
        d->beginIfNeeded();
        if (d->PointDrawMode) {
            ++d->NewRouteOrdinal;
            d->mark(x, y, LightRed);
            d->insert(x, y);
        } else {
            d->host->surface().setPenWidth(1);
            ++d->NewRouteOrdinal;
            d->mark(x, y, LightYellow);
            d->insert(x, y);
            d->LastPointX = x;
            d->LastPointY = y;
        }
        return true;
    } catch (const Error &error) {
        d->host->message(error.number() == Database::GenericFailure ? TableMismatchText : error.description(),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return false;
    }
}

bool RouteRecorder::move(short button, short shift, float x, float y)
{
    if (button != 1 || shift != 0 || !d->LineDrawMode)
        return true;
    if (!d->host->menusEnabled())
        return false;
    const bool beyondReach = x > d->LastPointX + FreehandReach && y > d->LastPointY + FreehandReach;
    if (d->host->databaseFailed() || beyondReach)
        return true;
    try {
        // Normally the press began it; a stroke that began elsewhere must not write outside it.
        d->beginIfNeeded();
        ++d->NewRouteOrdinal;
        d->host->surface().drawLine(QPointF(d->LastPointX, d->LastPointY), QPointF(x, y), convert::colorFromValue(LightYellow));
        d->insert(x, y);
        d->LastPointX = x;
        d->LastPointY = y;
        return true;
    } catch (const Error &error) {
        d->host->setErrore(error.description());
        return false;
    }
}

bool RouteRecorder::lineDrawMode() const { return d->LineDrawMode; }
bool RouteRecorder::pointDrawMode() const { return d->PointDrawMode; }
bool RouteRecorder::pending() const { return d->NewRoutePending; }
QString RouteRecorder::routeName() const { return d->NewRouteName; }
short RouteRecorder::branch() const { return d->NewRouteBranch; }
int RouteRecorder::ordinal() const { return d->NewRouteOrdinal; }

} // namespace grivo
