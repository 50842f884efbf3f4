// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/Database.h>
#include <grivo/GrivoError.h>
#include "RouteFixture.h"
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>
#include "ServerFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using grivo::Database;
using grivo::RoutePoint;
using grivo::RouteStore;
using grivo::StaticResult;

namespace {

// The routes every hostile name must leave alone: near misses of the names below.
const RouteRows Neighbours = {
    {1, QStringLiteral("A1"), 1, 10, 10},        {2, QStringLiteral("A1"), 1, 20, 20},
    {1, QStringLiteral("abc"), 1, 30, 30},       {1, QStringLiteral("100 km"), 1, 40, 40},
    {1, QStringLiteral("Val dAosta"), 1, 50, 50}, {1, QStringLiteral("Brennero"), 1, 60, 60},
};
// NeighbourNames holds the route names of Neighbours in the order the store lists them, which is
// sorted without regard to case: "100 km", "A1", "abc", "Brennero", "Val dAosta". "A1" appears
// only once, although two of its rows (points 1 and 2 of branch 1) are stored.
const QStringList NeighbourNames = {QStringLiteral("100 km"), QStringLiteral("A1"), QStringLiteral("abc"),
                                    QStringLiteral("Brennero"), QStringLiteral("Val dAosta")};

// One field of every row, as text.
QStringList column(StaticResult rows, const QString &field)
{
    // The loop starts with moveFirst, so every row is read from the first one, wherever the
    // result's cursor stood.
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values.append(rows.field(field).toString());
    return values;
}

// keys gives each row as "tratto/ramo/ordinale"; for example, point 2 of branch 1 of route A1
// gives "A1/1/2". Comparing these lists checks both which rows exist and their order.
QStringList keys(StaticResult rows)
{
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values.append(rows.field(QStringLiteral("tratto")).toString() + QLatin1Char('/')
                      + rows.field(QStringLiteral("ramo")).toString() + QLatin1Char('/')
                      + rows.field(QStringLiteral("ordinale")).toString());
    return values;
}

} // namespace

// Each test runs twice, once on a file database and once on a scratch database on the test server,
// as chosen by the global column set up in initTestCase_data.
class tst_routestore : public QObject
{
    Q_OBJECT

private:
    // The folder is made fresh for each test. It also holds the extra source, loose and back files
    // of the copy test, even when the route database is on the server.
    std::unique_ptr<QTemporaryDir> folder;
    // server is null on the file run, and the code checks it to tell the two backends apart.
    std::unique_ptr<ScratchServerDatabase> server;
    // The route database of the test: a file, or a database of its own on the test server.
    QString location;
    QString path() const { return location; }

    // A GRIVO table made by some other tool.
    void makeTable(const QString &where, QString createTable)
    {
        // On the server the scratch database already exists, so it is only opened; on the file run
        // the file must first be created.
        Database db;
        if (server) {
            db.open(where, Database::Mode::ReadWrite);
            createTable.remove(QStringLiteral(" STRICT")); // a file's engine's word
        } else {
            db.create(where);
        }
        // This runs the given CREATE TABLE, so the GRIVO table gets a layout the library would not
        // make, such as columns in another order.
        db.execute(createTable);
    }

private Q_SLOTS:
    // Every test runs on a file and on a server.
    void initTestCase_data()
    {
        // init reads this column with QFETCH_GLOBAL.
        QTest::addColumn<bool>("onServer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }

    void init()
    {
        QFETCH_GLOBAL(bool, onServer);
        // Each test gets its own temporary folder, so no file left by one test can feed the next.
        // location points at a file in this folder unless the server replaces it.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        location = folder->filePath(QStringLiteral("grivo.mdb"));
        if (onServer) {
            server = std::make_unique<ScratchServerDatabase>();
            // If the scratch server gives no address, the test fails with the server's own reason.
            QVERIFY2(!server->address().isEmpty(), qPrintable(server->why()));
            // From here on, path() is the server's address instead of the file.
            location = server->address();
        }
    }
    // Dropping the server object at the end of each test lets the next test start from a fresh
    // scratch database.
    void cleanup() { server.reset(); }

    // These names carry quotes, the LIKE wildcards % and _, and statement text. Each must match
    // only its own rows and never a near neighbour: "a_c" must not match "abc", "100%" must not
    // match "100 km", and "Val d'Aosta" must not match "Val dAosta".
    void hostileNamesAreOnlyEverTheirOwnRoute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("Val d'Aosta");
        QTest::newRow("double quotes") << QStringLiteral("\"Brennero\"");
        QTest::newRow("percent") << QStringLiteral("100%");
        QTest::newRow("underscore") << QStringLiteral("a_c");
        QTest::newRow("always true") << QStringLiteral("' OR 1=1 --");
        QTest::newRow("second statement") << QStringLiteral("x'; DELETE FROM GRIVO; --");
        QTest::newRow("backslash and blanks") << QStringLiteral(" \\' ");
    }
    void hostileNamesAreOnlyEverTheirOwnRoute()
    {
        QFETCH(QString, name);
        // The hostile route gets three rows: points 2 and 1 of branch 1, stored out of order, and
        // point 3 of branch 3. That makes two branches.
        makeRouteDatabase(path(), Neighbours + RouteRows{{2, name, 1, 1500, 2310.5}, {1, name, 1, 700, 800},
                                                         {3, name, 3, 900, 1000}});
        RouteStore store(path(), Database::Mode::ReadWrite);

        // routeCount counts distinct names: the five neighbours plus the hostile one, so 6.
        QCOMPARE(store.routeCount(), NeighbourNames.size() + 1);
        QStringList all = NeighbourNames;
        all.append(name);
        QStringList listed = store.routeNames();
        // The hostile name must be listed exactly once, although three rows carry it.
        QCOMPARE(listed.count(name), 1);
        // Both lists are sorted the same way, so the comparison does not depend on where a name
        // like "' OR 1=1 --" falls in the store's order.
        listed.sort(Qt::CaseInsensitive);
        all.sort(Qt::CaseInsensitive);
        QCOMPARE(listed, all);
        // Leaving out the hostile name must leave the neighbours, still in the store's order.
        QCOMPARE(store.routeNamesWithout(name), NeighbourNames);

        // The hostile route has branches 1 and 3, so the count is 2.
        QCOMPARE(store.branchCount(name), 2);
        StaticResult branch = store.branch(name, 1);
        // Branch 1 comes back ordered by ordinale, 1 then 2, although point 2 was stored first.
        QCOMPARE(column(branch, QStringLiteral("ordinale")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        // The last row is point 2, which was stored with X 1500 and Y 2310.5.
        branch.moveLast();
        QCOMPARE(branch.field(QStringLiteral("X")).toDouble(), 1500.0);
        QCOMPARE(branch.field(QStringLiteral("Y")).toDouble(), 2310.5);

        // Deleting the route must remove only its three rows.
        store.deleteRoute(name);
        QCOMPARE(store.routeNames(), NeighbourNames);
        QCOMPARE(store.branchCount(name), 0);
        // The six neighbour rows remain, including both rows of A1.
        QCOMPARE(routeRowCount(path()), Neighbours.size());
    }

    void namesCompareAndSortWithoutRegardToCase()
    {
        const RouteRows rows = {{3, QStringLiteral("A2"), 1, 0, 0},  {1, QStringLiteral("b1"), 1, 0, 0},
                                {2, QStringLiteral("a10"), 2, 0, 0}, {1, QStringLiteral("a10"), 1, 0, 0},
                                {1, QStringLiteral("A1"), 1, 0, 0},  {2, QStringLiteral("A1"), 1, 0, 0}};
        makeRouteDatabase(path(), rows);
        RouteStore store(path(), Database::Mode::ReadOnly);

        // The two A1 rows give one name. Without regard to case, "a1" < "a10" < "a2" < "b1".
        QCOMPARE(store.routeNames(), (QStringList{QStringLiteral("A1"), QStringLiteral("a10"), QStringLiteral("A2"),
                                                  QStringLiteral("b1")}));
        // "A10" leaves out "a10" because names are compared without regard to case.
        QCOMPARE(store.routeNamesWithout(QStringLiteral("A10")),
                 (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("b1")}));
        // Route a10 has ramo 1 and ramo 2.
        QCOMPARE(store.branchCount(QStringLiteral("A10")), 2);
        QCOMPARE(column(store.branch(QStringLiteral("a1"), 1), QStringLiteral("ordinale")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        // allRows sorts by name without regard to case, then by ramo, then by ordinale. So a10/1/1
        // comes before a10/2/2, although the two rows were stored the other way round.
        QCOMPARE(keys(store.allRows()), (QStringList{QStringLiteral("A1/1/1"), QStringLiteral("A1/1/2"),
                                                     QStringLiteral("a10/1/1"), QStringLiteral("a10/2/2"),
                                                     QStringLiteral("A2/1/3"), QStringLiteral("b1/1/1")}));

        // A second store, open for writing, works on the same database while the read-only one is
        // still open.
        RouteStore writable(path(), Database::Mode::ReadWrite);
        // Deleting "a1" removes A1's two rows and leaves a10 alone, so four names become three.
        writable.deleteRoute(QStringLiteral("a1"));
        QCOMPARE(writable.routeCount(), 3);
    }

    void branchesAreTheDistinctRamoValuesInOrdinaleOrder()
    {
        // Route R gets points 7, 2, 9, 1 and 8, on ramo 3, 1, 3, 1 and 3 in that order.
        makeRouteDatabase(path(), {{7, QStringLiteral("R"), 3, 700, 70},
                                   {2, QStringLiteral("R"), 1, 200, 20},
                                   {9, QStringLiteral("R"), 3, 900, 90},
                                   {1, QStringLiteral("R"), 1, 100, 10},
                                   {8, QStringLiteral("R"), 3, 800, 80}});
        RouteStore store(path(), Database::Mode::ReadOnly);

        QCOMPARE(store.branchCount(QStringLiteral("R")), 2); // ramo 1 and 3
        // A name with no rows has no branches, and this is not an error.
        QCOMPARE(store.branchCount(QStringLiteral("Nessuno")), 0);
        const StaticResult third = store.branch(QStringLiteral("R"), 3);
        // A branch returns only ordinale, X and Y, in that order.
        QCOMPARE(third.fieldNames(), (QStringList{QStringLiteral("ordinale"), QStringLiteral("X"), QStringLiteral("Y")}));
        // Branch 3 is ordered by ordinale (7, 8, 9), which gives X values 700, 800 and 900.
        QCOMPARE(column(third, QStringLiteral("X")), (QStringList{QStringLiteral("700"), QStringLiteral("800"),
                                                                  QStringLiteral("900")}));
        // Asking for a ramo that is not stored gives an empty result.
        QVERIFY(store.branch(QStringLiteral("R"), 2).isEmpty());
        // branchNumbers lists the distinct ramo values in ascending order and keeps the gap
        // between 1 and 3.
        QCOMPARE(store.branchNumbers(QStringLiteral("R")), (QVariantList{1, 3}));
        QVERIFY(store.branchNumbers(QStringLiteral("Nessuno")).isEmpty());
    }

    // Only 1, 2, ... n are the branches that counting reads; anything else is named as stored.
    void branchNumbersRunFromOneOrAreNamed_data()
    {
        // numberedFromOne and numbersText are static, so no database is needed here.
        QTest::addColumn<QVariantList>("numbers");
        QTest::addColumn<bool>("fromOne");
        QTest::addColumn<QString>("text");
        // An empty list counts as numbered from one, and its text is empty.
        QTest::newRow("none") << QVariantList{} << true << QString();
        // int and qlonglong values can be mixed.
        QTest::newRow("1, 2, 3") << QVariantList{1, 2, qlonglong(3)} << true << QStringLiteral("1, 2, 3");
        // Whole reals count as the integers 1 and 2 and are printed without a fraction.
        QTest::newRow("whole reals") << QVariantList{1.0, 2.0} << true << QStringLiteral("1, 2");
        QTest::newRow("gap") << QVariantList{1, 3} << false << QStringLiteral("1, 3");
        QTest::newRow("from 0") << QVariantList{0, 1} << false << QStringLiteral("0, 1");
        QTest::newRow("1.5") << QVariantList{1.5} << false << QStringLiteral("1.5");
        // Text that reads "1" is not a number: it fails the check and is shown between '' marks.
        QTest::newRow("text that reads 1") << QVariantList{QStringLiteral("1")} << false << QStringLiteral("''1''");
        // A null value is shown as "(vuoto)" and fails the check.
        QTest::newRow("empty") << QVariantList{QVariant(), 1} << false << QStringLiteral("(vuoto), 1");
    }
    void branchNumbersRunFromOneOrAreNamed()
    {
        QFETCH(QVariantList, numbers);
        QFETCH(bool, fromOne);
        QFETCH(QString, text);
        QCOMPARE(RouteStore::numberedFromOne(numbers), fromOne);
        QCOMPARE(RouteStore::numbersText(numbers), text);
    }

    // An empty table column means the table made by makeRouteDatabase. An empty failure column
    // means the insert must succeed.
    void insertFitsTheTableOrSaysWhy_data()
    {
        QTest::addColumn<QString>("table"); // empty: the route table as the library makes it
        QTest::addColumn<int>("ramo");
        QTest::addColumn<QString>("failure");
        const QString doesNotFit = QStringLiteral("La tabella Grivo non possiede i campi appropriati.");
        QTest::newRow("the route table") << QString() << 2 << QString();
        // The same five columns in another order are refused, so the insert needs the table's
        // exact layout.
        QTest::newRow("columns in another order")
            << QStringLiteral("CREATE TABLE GRIVO (tratto TEXT, ordinale INTEGER, ramo INTEGER, X REAL, Y REAL) STRICT")
            << 2 << doesNotFit;
        // This table lacks the Y column.
        QTest::newRow("a column missing")
            << QStringLiteral("CREATE TABLE GRIVO (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL)") << 2 << doesNotFit;
        // 32768 is one more than the largest signed 16-bit value, 32767.
        QTest::newRow("ramo beyond 16 bits") << QString() << 32768 << doesNotFit;
    }
    void insertFitsTheTableOrSaysWhy()
    {
        QFETCH(QString, table);
        QFETCH(int, ramo);
        QFETCH(QString, failure);
        if (table.isEmpty())
            makeRouteDatabase(path());
        else
            makeTable(path(), table);

        RouteStore store(path(), Database::Mode::ReadWrite);
        QString description;
        // raisedError runs the lambda, returns the error number (0 when nothing was raised) and
        // fills in the description.
        const int number = raisedError(
            [&] { store.insertPoint({7, QStringLiteral("Val d'Aosta"), ramo, 1500, 2310.5}); }, &description);
        QCOMPARE(description, failure);
        if (!failure.isEmpty()) {
            // A table that does not fit is reported with the number GenericFailure.
            QCOMPARE(number, Database::GenericFailure);
            return;
        }
        const StaticResult row = store.allRows();
        // Exactly one row is stored, with route "Val d'Aosta", ramo 2 and point 7.
        QCOMPARE(keys(row), QStringList{QStringLiteral("Val d'Aosta/2/7")});
        QCOMPARE(row.field(QStringLiteral("X")).toDouble(), 1500.0);
        QCOMPARE(row.field(QStringLiteral("Y")).toDouble(), 2310.5);
    }

    // No route can draw a point that is not finite or lies beyond the import's limit: refused
    // with a text that names it, and nothing stored; the limit itself is a point.
    void undrawablePointsAreRefused_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("named"); // empty: stored
        QTest::newRow("infinity") << qInf() << 10.0 << "X: inf, Y: 10";
        QTest::newRow("not a number") << 10.0 << qQNaN() << "X: 10, Y: nan";
        // 1e300 is finite but beyond the limit. Only X is named because Y is within range.
        QTest::newRow("1e300") << 1e300 << 10.0 << "X: 1e+300";
        // One twip past the negative limit is refused; the text prints the value as -10000001.
        QTest::newRow("just beyond the limit") << 10.0 << -(grivo::MaxCoordinateTwips + 1) << "Y: -10000001";
        // Both coordinates exactly on the limit are accepted and stored.
        QTest::newRow("on the limit") << -grivo::MaxCoordinateTwips << grivo::MaxCoordinateTwips << QString();
    }
    void undrawablePointsAreRefused()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, named);
        makeRouteDatabase(path());
        RouteStore store(path(), Database::Mode::ReadWrite);
        QString description;
        const int number = raisedError([&] { store.insertPoint({1, QStringLiteral("A1"), 1, x, y}); }, &description);
        if (named.isEmpty()) {
            // The number 0 means nothing was raised, and exactly one row was stored.
            QCOMPARE(number, 0);
            QCOMPARE(keys(store.allRows()).size(), 1);
            return;
        }
        // Every refused point here is reported with error number 5.
        QCOMPARE(number, 5);
        QVERIFY2(description.contains(named) && description.contains(QStringLiteral("non può far parte di un tracciato")),
                 qPrintable(description));
        // A refused insert leaves the table empty.
        QVERIFY(keys(store.allRows()).isEmpty());
    }

    // A file's routes go to this test's database and back, whole or not at all.
    void routesAreCopiedWholeOrNotAtAll()
    {
        // These rows add an apostrophe name on branch 2 and a name that reads like a condition.
        const RouteRows hostile = {{1, QStringLiteral("Val d'Aosta"), 2, 1500, 2310.5}, {2, QStringLiteral("' OR 1=1 --"), 1, 7, 8}};
        const QString source = folder->filePath(QStringLiteral("source.mdb"));
        makeRouteDatabase(source, Neighbours + hostile);
        // The source's rows, in the store's order, are the reference for every copy below.
        const QStringList rows = keys(RouteStore(source, Database::Mode::ReadOnly).allRows());

        // copyRoutes returns the number of rows it copied.
        QCOMPARE(grivo::copyRoutes(source, path()), rows.size());
        QCOMPARE(keys(RouteStore(path(), Database::Mode::ReadOnly).allRows()), rows);
        // A target with routes is kept unless replacing, and replacing does not add to it.
        QCOMPARE(raisedError([&] { grivo::copyRoutes(source, path()); }), Database::CannotOpen);
        // Replace gives the same count and the same rows, not twice as many.
        QCOMPARE(grivo::copyRoutes(source, path(), grivo::ExistingFile::Replace), rows.size());
        QCOMPARE(keys(RouteStore(path(), Database::Mode::ReadOnly).allRows()), rows);

        // A row that does not fit the target leaves the target as it was.
        const QString loose = folder->filePath(QStringLiteral("loose.mdb"));
        // This loose table accepts ramo 40000, which the target's 16-bit ramo cannot hold.
        makeLooseRouteDatabase(loose, {{1, QStringLiteral("Nuovo"), 1, 0, 0}, {2, QStringLiteral("Nuovo"), 40000, 0, 0}});
        // The second row fails, and the whole copy is refused with GenericFailure.
        QCOMPARE(raisedError([&] { grivo::copyRoutes(loose, path(), grivo::ExistingFile::Replace); }), Database::GenericFailure);
        // The target still has its earlier rows, so neither the old rows were dropped nor the
        // first "Nuovo" row kept.
        QCOMPARE(keys(RouteStore(path(), Database::Mode::ReadOnly).allRows()), rows);

        const QString back = folder->filePath(QStringLiteral("back.mdb"));
        // This copies the test's database into a new file; on the server run, that is a copy from
        // the server to a file.
        QCOMPARE(grivo::copyRoutes(path(), back), rows.size());
        // The lower-case name still finds "Val d'Aosta", and its X and Y survive the round trip.
        const StaticResult copied = RouteStore(back, Database::Mode::ReadOnly).branch(QStringLiteral("val d'aosta"), 2);
        QCOMPARE(copied.field(QStringLiteral("X")).toDouble(), 1500.0);
        QCOMPARE(copied.field(QStringLiteral("Y")).toDouble(), 2310.5);
    }

    // The server ends the connection (a restart, an administrator) in the middle of a route:
    // the loss is told as such, never as a table that does not fit, and the next command
    // connects again.
    void lostServerIsToldAndTheNextCommandConnectsAgain_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("between commands") << false;
        QTest::newRow("inside a route's transaction") << true;
    }
    void lostServerIsToldAndTheNextCommandConnectsAgain()
    {
        QFETCH(bool, inTransaction);
        // A file has no connection that can be lost.
        if (!server)
            QSKIP("a file has no connection to lose");
        makeRouteDatabase(path(), Neighbours);
        RouteStore store(path(), Database::Mode::ReadWrite);
        Database &db = store.connection();
        // pg_backend_pid is PostgreSQL's process id for this connection, which
        // pg_terminate_backend below ends.
        const int pid = db.query(QStringLiteral("SELECT pg_backend_pid() AS pid")).field(QStringLiteral("pid")).toInt();
        if (inTransaction) {
            // In this case the lost point "Nuovo" 1 sits in an open transaction.
            db.beginTransaction();
            store.insertPoint({1, QStringLiteral("Nuovo"), 1, 0, 0});
        }
        Database administrator;
        // A second connection is needed because the store's own connection is the one being ended.
        administrator.open(path(), Database::Mode::ReadWrite);
        administrator.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});

        QString description;
        // The first command after the loss reports CannotOpen.
        QCOMPARE(raisedError([&] { store.insertPoint({2, QStringLiteral("Nuovo"), 1, 5, 5}); }, &description),
                 Database::CannotOpen);
        QVERIFY2(description.contains(QStringLiteral("non è raggiungibile")), qPrintable(description));
        // The message must not reveal the password in the server address.
        QVERIFY(!description.contains(QUrl(path()).password()));
        QVERIFY(!db.inTransaction()); // the server took it away
        // The connection object still counts as open, so the next command can connect again.
        QVERIFY(db.isOpen());

        // The next command works on a new connection and sees only the neighbours.
        QCOMPARE(store.routeNames(), NeighbourNames);
        store.insertPoint({1, QStringLiteral("Dopo"), 1, 0, 0});
        QCOMPARE(store.branch(QStringLiteral("Dopo"), 1).recordCount(), 1);
        QVERIFY(store.branchNumbers(QStringLiteral("Nuovo")).isEmpty()); // the lost transaction's point is gone
    }

    void ownConnectionOpensWithoutCreatingAndKeepsItsMode()
    {
        QString description;
        if (server) {
            // The same server with a database name that does not exist; opening must not create
            // it.
            QUrl missing(path());
            missing.setPath(QStringLiteral("/grivo_missing"));
            QCOMPARE(raisedError([&] { RouteStore store(missing.toString(), Database::Mode::ReadWrite); }, &description),
                     Database::CannotOpen);
            // The message names the database that was not found.
            QVERIFY2(description.contains(QStringLiteral("grivo_missing")), qPrintable(description));
            // A wrong password is the server being unavailable, and is not shown either.
            QUrl intruder(path());
            intruder.setPassword(QStringLiteral("not-the-password"));
            QCOMPARE(raisedError([&] { RouteStore store(intruder.toString(), Database::Mode::ReadWrite); }, &description),
                     Database::CannotOpen);
            QVERIFY2(description.startsWith(QStringLiteral("Impossibile raggiungere il database")), qPrintable(description));
            QVERIFY(!description.contains(QStringLiteral("not-the-password")));
            QVERIFY(!description.contains(QUrl(path()).password()));
        } else {
            // With no file at the path, opening for writing raises FileNotFound instead of
            // creating the file.
            QCOMPARE(raisedError([&] { RouteStore missing(path(), Database::Mode::ReadWrite); }), Database::FileNotFound);
        }
        // The folder still holds no files: on the file run, the failed open did not create one.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());

        makeRouteDatabase(path(), Neighbours);
        RouteStore readOnly(path(), Database::Mode::ReadOnly);
        // A failure that is not about the table keeps its own number and text.
        QCOMPARE(raisedError([&] { readOnly.insertPoint({1, QStringLiteral("Nuovo"), 1, 0, 0}); }, &description),
                 Database::ReadOnly);
        // A read-only refusal must not be reported as a table that does not fit.
        QVERIFY(!description.contains(QStringLiteral("La tabella Grivo")));
        // Deleting is refused the same way.
        QCOMPARE(raisedError([&] { readOnly.deleteRoute(QStringLiteral("A1")); }), Database::ReadOnly);
        // Nothing was deleted, so all five names remain.
        QCOMPARE(readOnly.routeCount(), NeighbourNames.size());
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_routestore)
#include "tst_routestore.moc"
