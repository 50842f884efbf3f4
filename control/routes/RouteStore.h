// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/Database.h>
#include <grivo/RoutePoint.h>
#include <grivo/grivo_export.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

/// \file
/// The statements of the route table GRIVO.

namespace grivo {

/// Every statement sent to a route table GRIVO (ordinale, tratto, ramo, X, Y): the control's
/// route database and the viewer's motorway database alike. Values are always bound as
/// parameters, so a route name is never read as SQL, whatever it holds. In the tables the
/// project creates (RouteTable.h), route names compare and sort without regard to case ("a1"
/// finds A1; A10 sorts before A2). Failures throw grivo::Error with the Database numbers.
///
/// The store works over a connection the caller keeps open, or opens a file of its own:
///
/// \code
/// grivo::RouteStore routes(QStringLiteral("a1.mdb"), grivo::Database::Mode::ReadOnly);
/// for (int ramo = 1; ramo <= routes.branchCount(QStringLiteral("A14")); ++ramo) {
///     grivo::StaticResult points = routes.branch(QStringLiteral("A14"), ramo);
///     for (; !points.eof(); points.moveNext())
///         draw(points.field(QStringLiteral("X")), points.field(QStringLiteral("Y")));
/// }
/// \endcode
class GRIVO_EXPORT RouteStore
{
public:
    /// Works over connection, which the caller opened and keeps (not owned; it must outlive
    /// the store). Transactions stay the caller's.
    explicit RouteStore(Database &connection);
    /// Opens the database file itself and owns the connection; throws as Database::open.
    RouteStore(const QString &filePath, Database::Mode mode);
    ~RouteStore();   ///< Closes the connection it opened itself; a caller's connection stays open.

    RouteStore(const RouteStore &) = delete;
    RouteStore &operator=(const RouteStore &) = delete;

    /// The connection the statements run on, for the caller's transactions.
    Database &connection() const;

    // --- The table ---------------------------------------------------------------------------
    /// Creates the table GRIVO and its index on (tratto, ramo, ordinale); the caller decides
    /// about the transaction. Values that do not fit a column are refused, not stored.
    void createTable();
    /// True when the database holds a table GRIVO with the route columns.
    bool hasRouteTable();

    // --- Routes ------------------------------------------------------------------------------
    /// The number of distinct routes.
    int routeCount();
    /// The distinct route names in text order.
    QStringList routeNames();
    /// The same without the route named, as the list shows while that route is being created.
    QStringList routeNamesWithout(const QString &tratto);
    /// Removes every row of the route; the caller decides about the transaction.
    void deleteRoute(const QString &tratto);
    /// Inside the caller's transaction, before its branch number is chosen: makes another
    /// creation of the same route (in any case) wait until this transaction ends, so two
    /// designers never pick the same branch. On a server a transaction-scoped advisory lock,
    /// waited for like any lock (then Database::Locked); a file has one writer at a time anyway.
    void reserveRoute(const QString &tratto);

    // --- Branches and points -----------------------------------------------------------------
    /// The number of distinct branches of the route; 0 when it has no row.
    int branchCount(const QString &tratto);
    /// The distinct ramo values of the route as the table holds them, in order: a table made
    /// by another tool may hold an empty field, a text or a number beyond 16 bits there.
    QVariantList branchNumbers(const QString &tratto);
    /// True when numbers are 1, 2, ... n, the branches that are read by counting.
    static bool numberedFromOne(const QVariantList &numbers);
    /// The numbers for a message: "1, 3", a text between double apostrophes, "(vuoto)".
    static QString numbersText(const QVariantList &numbers);
    /// The rows of one branch in ordinale order, with the fields ordinale, X and Y.
    StaticResult branch(const QString &tratto, int ramo);
    /// Every row ordered by tratto, ramo and ordinale, with the fields ordinale, tratto, ramo,
    /// X and Y.
    StaticResult allRows();
    /// Inserts one point. A point no route can draw (a coordinate not finite, or beyond
    /// MaxCoordinateTwips) fails with error 5 and a text naming it. Values that do not fit the
    /// table (columns in another order or number, a value out of range) fail with
    /// Database::GenericFailure and the text "La tabella Grivo non possiede i campi
    /// appropriati."; other failures keep their own.
    void insertPoint(const RoutePoint &point);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace grivo
