#include "RouteStore.h"

#include "GrivoError.h"

#include <optional>

namespace grivo {

namespace {

// Every comparison and ordering of tratto names its collation, so a table made elsewhere
// without COLLATE NOCASE answers as ours does; ours still reads through its index.
const QString RouteCountSql = QStringLiteral("SELECT COUNT(DISTINCT tratto COLLATE NOCASE) AS routes FROM GRIVO");
const QString RouteNamesSql =
    QStringLiteral("SELECT DISTINCT tratto COLLATE NOCASE AS tratto FROM GRIVO ORDER BY 1");
const QString RouteNamesWithoutSql = QStringLiteral(
    "SELECT DISTINCT tratto COLLATE NOCASE AS tratto FROM GRIVO WHERE tratto <> ? COLLATE NOCASE ORDER BY 1");
const QString DeleteRouteSql = QStringLiteral("DELETE FROM GRIVO WHERE tratto = ? COLLATE NOCASE");
const QString BranchCountSql =
    QStringLiteral("SELECT COUNT(DISTINCT ramo) AS branches FROM GRIVO WHERE tratto = ? COLLATE NOCASE");
const QString BranchSql = QStringLiteral(
    "SELECT ordinale, X, Y FROM GRIVO WHERE tratto = ? COLLATE NOCASE AND ramo = ? ORDER BY ordinale");
const QString AllRowsSql = QStringLiteral(
    "SELECT ordinale, tratto, ramo, X, Y FROM GRIVO ORDER BY tratto COLLATE NOCASE, ramo, ordinale");
// No column list: a table whose columns come in another order or number refuses the values.
const QString InsertPointSql = QStringLiteral("INSERT INTO GRIVO VALUES (?, ?, ?, ?, ?)");

QStringList names(StaticResult result)
{
    QStringList list;
    for (result.moveFirst(); !result.eof(); result.moveNext())
        list.append(result.field(QStringLiteral("tratto")).toString());
    return list;
}

int count(StaticResult result, const QString &field)
{
    result.moveFirst();
    return result.field(field).toInt();
}

} // namespace

struct RouteStore::Private {
    std::unique_ptr<Database> owned;       // set when the store opened the file itself
    Database *connection = nullptr;        // owned above, or the caller's
    std::optional<PreparedStatement> insert; // prepared on the first insert, for bulk loads
};

RouteStore::RouteStore(Database &connection)
    : d(std::make_unique<Private>())
{
    d->connection = &connection;
}

RouteStore::RouteStore(const QString &filePath, Database::Mode mode)
    : d(std::make_unique<Private>())
{
    d->owned = std::make_unique<Database>();
    d->owned->open(filePath, mode);
    d->connection = d->owned.get();
}

RouteStore::~RouteStore()
{
    // The prepared statement goes before the connection it was prepared on.
    d->insert.reset();
}

Database &RouteStore::connection() const
{
    return *d->connection;
}

int RouteStore::routeCount()
{
    return count(d->connection->query(RouteCountSql), QStringLiteral("routes"));
}

QStringList RouteStore::routeNames()
{
    return names(d->connection->query(RouteNamesSql));
}

QStringList RouteStore::routeNamesWithout(const QString &tratto)
{
    return names(d->connection->query(RouteNamesWithoutSql, {tratto}));
}

void RouteStore::deleteRoute(const QString &tratto)
{
    d->connection->execute(DeleteRouteSql, {tratto});
}

int RouteStore::branchCount(const QString &tratto)
{
    return count(d->connection->query(BranchCountSql, {tratto}), QStringLiteral("branches"));
}

StaticResult RouteStore::branch(const QString &tratto, int ramo)
{
    return d->connection->query(BranchSql, {tratto, ramo});
}

StaticResult RouteStore::allRows()
{
    return d->connection->query(AllRowsSql);
}

void RouteStore::insertPoint(const RoutePoint &point)
{
    try {
        if (!d->insert)
            d->insert = d->connection->prepare(InsertPointSql);
        d->insert->execute({point.ordinale, point.tratto, point.ramo, point.x, point.y});
    } catch (const Error &error) {
        // The engine's generic failure here means values that do not fit the table's columns.
        if (error.number() == Database::GenericFailure)
            throw Error(error.number(), QStringLiteral("La tabella Grivo non possiede i campi appropriati."),
                        error.source());
        throw;
    }
}

} // namespace grivo
