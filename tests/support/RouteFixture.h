#pragma once

// Route databases for tests: made with the library's own table and filled through the route
// store's insert, so no test writes the route table's SQL itself.

#include "RouteStore.h"
#include "RouteTable.h"

#include <QList>

using RouteRows = QList<grivo::RoutePoint>;

/// Adds rows to the route database at path, in one transaction.
inline void addRoutes(const QString &path, const RouteRows &rows)
{
    grivo::RouteStore store(path, grivo::Database::Mode::ReadWrite);
    store.connection().beginTransaction();
    for (const grivo::RoutePoint &row : rows)
        store.insertPoint(row);
    store.connection().commit();
}

/// Creates a new route database at path holding rows.
inline void makeRouteDatabase(const QString &path, const RouteRows &rows = {})
{
    grivo::createRouteDatabase(path);
    addRoutes(path, rows);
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
