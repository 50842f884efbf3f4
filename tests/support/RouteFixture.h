// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Route databases for tests: made with the library's own table and filled through the route
// store's insert, so no test writes the route table's SQL itself.

#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>

#include <QList>

using RouteRows = QList<grivo::RoutePoint>;

/// Adds rows to the route database at path, in one transaction.
inline void addRoutes(const QString &path, const RouteRows &rows)
{
    // Written as any program may have written them: rows the store itself would refuse (a point
    // beyond its limit) get in too, for the tests of what playback makes of them.
    grivo::RouteStore store(path, grivo::Database::Mode::ReadWrite);
    store.connection().beginTransaction();
    for (const grivo::RoutePoint &row : rows)
        store.connection().execute(QStringLiteral("INSERT INTO GRIVO (ordinale, tratto, ramo, X, Y) VALUES (?, ?, ?, ?, ?)"),
                                   {row.ordinale, row.tratto, row.ramo, row.x, row.y});
    store.connection().commit();
}

/// Creates a new route database at path holding rows.
inline void makeRouteDatabase(const QString &path, const RouteRows &rows = {})
{
    grivo::createRouteDatabase(path);
    addRoutes(path, rows);
}

/// A route row whose fields may be empty (a null QVariant) or of any type, in the table's
/// column order (ordinale, tratto, ramo, X, Y).
using LooseRows = QList<QVariantList>;

/// Creates a route database at path as another tool would: a plain table without the
/// library's types and checks, so empty fields, texts, blobs and any number get in.
inline void makeLooseRouteDatabase(const QString &path, const LooseRows &rows)
{
    grivo::Database db;
    db.create(path);
    db.execute(QStringLiteral("CREATE TABLE grivo (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL, Y REAL)"));
    for (const QVariantList &row : rows)
        db.execute(QStringLiteral("INSERT INTO grivo VALUES (?, ?, ?, ?, ?)"), row);
}

/// The number of rows of the route table at path.
inline int routeRowCount(const QString &path)
{
    grivo::Database db;
    db.open(path, grivo::Database::Mode::ReadOnly);
    grivo::StaticResult result = db.query(QStringLiteral("SELECT count(*) AS n FROM GRIVO"));
    return result.field(QStringLiteral("n")).toInt();
}

Q_DECLARE_METATYPE(RouteRows)
