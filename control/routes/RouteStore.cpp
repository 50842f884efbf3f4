// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteStore.h"

#include "GrivoError.h"
#include "RouteTable.h"

#include <cmath>

namespace grivo {

namespace {

// The route statements as the system has always sent them, each value bound as a parameter
// where the text was once joined in. Names compare and sort without regard to case through
// the column's own collation (COLLATE NOCASE in every table the project creates).
const QString RouteCountSql = QStringLiteral("SELECT DISTINCT tratto FROM GRIVO");
const QString RouteNamesSql = QStringLiteral("select distinct tratto from grivo order by tratto");
const QString RouteNamesWithoutSql = QStringLiteral("select distinct tratto from grivo where tratto <>? order by tratto");
const QString DeleteRouteSql = QStringLiteral("delete from GRIVO where tratto =?");
const QString BranchCountSql = QStringLiteral("select distinct ramo from GRIVO where tratto=? order by ramo");
const QString BranchSql = QStringLiteral("select ordinale,X,Y from grivo where tratto=? and ramo=? order by ordinale");
const QString AllRowsSql = QStringLiteral("select * from grivo order by tratto,ramo,ordinale");
// STRICT rejects a value of the wrong type (a text in ordinale) instead of storing it, and the
// checks keep ordinale and ramo within 32 and 16 bits, so a table whose columns come in
// another order or number makes the statements fail rather than fill it with nonsense.
const QString CreateTableSql = QStringLiteral(
    "CREATE TABLE GRIVO ("
    "ordinale INTEGER NOT NULL CHECK (ordinale BETWEEN -2147483648 AND 2147483647), "
    "tratto TEXT NOT NULL COLLATE NOCASE, "
    "ramo INTEGER NOT NULL CHECK (ramo BETWEEN -32768 AND 32767), "
    "X REAL NOT NULL, "
    "Y REAL NOT NULL"
    ") STRICT");
// The same table on a server: a nondeterministic ICU collation at strength 2 makes names
// compare and sort without regard to case, as COLLATE NOCASE does in a file.
const QString CreateServerCollationSql = QStringLiteral(
    "CREATE COLLATION IF NOT EXISTS grivo_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)");
const QString CreateServerTableSql = QStringLiteral(
    "CREATE TABLE GRIVO ("
    "ordinale INTEGER NOT NULL, "
    "tratto TEXT NOT NULL COLLATE grivo_nocase, "
    "ramo SMALLINT NOT NULL, "
    "X DOUBLE PRECISION NOT NULL, "
    "Y DOUBLE PRECISION NOT NULL)");
// Held until the creation's transaction ends; the key folds case as the names do.
const QString ReserveRouteSql = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(lower(CAST(? AS text))))");
// Loading one branch reads it through this index instead of scanning the table.
const QString CreateIndexSql = QStringLiteral("CREATE INDEX GRIVO_tratto_ramo_ordinale ON GRIVO (tratto, ramo, ordinale)");
const QString RouteColumnsSql = QStringLiteral("SELECT ordinale, tratto, ramo, X, Y FROM GRIVO LIMIT 0");
// No column list: a table whose columns come in another order or number refuses the values.
const QString InsertPointSql = QStringLiteral("INSERT INTO GRIVO VALUES (?,?,?,?,?)");

QStringList names(StaticResult result)
{
    QStringList list;
    for (result.moveFirst(); !result.eof(); result.moveNext())
        list.append(result.field(QStringLiteral("tratto")).toString());
    return list;
}


} // namespace

struct RouteStore::Private {
    std::unique_ptr<Database> owned;       // set when the store opened the file itself
    Database *connection = nullptr;        // owned above, or the caller's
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

RouteStore::~RouteStore() = default;

Database &RouteStore::connection() const
{
    return *d->connection;
}

int RouteStore::routeCount()
{
    return d->connection->query(RouteCountSql).recordCount();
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
    return d->connection->query(BranchCountSql, {tratto}).recordCount();
}

QVariantList RouteStore::branchNumbers(const QString &tratto)
{
    StaticResult rows = d->connection->query(BranchCountSql, {tratto});
    QVariantList numbers;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        numbers.append(rows.field(QStringLiteral("ramo")));
    return numbers;
}

bool RouteStore::numberedFromOne(const QVariantList &numbers)
{
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QVariant &number = numbers.at(i);
        // A text never equals the bound whole number of a branch, whatever it reads.
        const bool isNumber = number.typeId() != QMetaType::QString && number.typeId() != QMetaType::QByteArray;
        bool ok = false;
        if (number.isNull() || !isNumber || number.toDouble(&ok) != double(i + 1) || !ok)
            return false;
    }
    return true;
}

QString RouteStore::numbersText(const QVariantList &numbers)
{
    QStringList texts;
    for (const QVariant &number : numbers) {
        if (number.isNull())
            texts.append(QStringLiteral("(vuoto)"));
        else if (number.typeId() == QMetaType::QString || number.typeId() == QMetaType::QByteArray)
            texts.append(QStringLiteral("''") + number.toString() + QStringLiteral("''"));
        else
            texts.append(number.toString());
    }
    return texts.join(QStringLiteral(", "));
}

StaticResult RouteStore::branch(const QString &tratto, int ramo)
{
    return d->connection->query(BranchSql, {tratto, ramo});
}

StaticResult RouteStore::allRows()
{
    return d->connection->query(AllRowsSql);
}

void RouteStore::createTable()
{
    if (d->connection->engine() == Database::Engine::Server) {
        d->connection->execute(CreateServerCollationSql);
        d->connection->execute(CreateServerTableSql);
    } else {
        d->connection->execute(CreateTableSql);
    }
    d->connection->execute(CreateIndexSql);
}

void RouteStore::reserveRoute(const QString &tratto)
{
    if (d->connection->engine() == Database::Engine::Server)
        d->connection->execute(ReserveRouteSql, {tratto});
}

bool RouteStore::hasRouteTable()
{
    try {
        d->connection->recoverable([this] { d->connection->query(RouteColumnsSql); });
        return true;
    } catch (const Error &) {
        return false; // intended: a database without the table or its columns holds no routes
    }
}

void RouteStore::insertPoint(const RoutePoint &point)
{
    // A point no route can draw is refused whoever stores it, with the limit the import keeps.
    for (const double value : {point.x, point.y}) {
        if (!std::isfinite(value) || std::abs(value) > MaxCoordinateTwips)
            throw Error(Error::invalidArgument().number(),
                        QStringLiteral("Il punto X: %1, Y: %2 non può far parte di un tracciato: le coordinate devono "
                                       "essere numeri finiti, al massimo %3 twips in valore assoluto.")
                            .arg(QString::number(point.x, 'g', 15), QString::number(point.y, 'g', 15),
                                 QString::number(MaxCoordinateTwips, 'f', 0)));
    }
    try {
        // The connection keeps the statement prepared, for bulk loads and freehand lines.
        d->connection->execute(InsertPointSql, {point.ordinale, point.tratto, point.ramo, point.x, point.y});
    } catch (const Error &error) {
        // The engine's generic failure here means values that do not fit the table's columns.
        if (error.number() == Database::GenericFailure)
            throw Error(error.number(), QStringLiteral("La tabella Grivo non possiede i campi appropriati."),
                        error.source());
        throw;
    }
}

} // namespace grivo
