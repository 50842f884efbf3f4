// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/Database.h>
#include <grivo/GrivoError.h>
#include "RouteFixture.h"
#include <grivo/RouteTable.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using grivo::Database;
using grivo::StaticResult;

Q_DECLARE_METATYPE(Database::Mode)

namespace {

// Runs statement and stores the grivo::Error it throws in error; fails the test when it throws nothing.
#define EXPECT_ERROR(statement, error)                                                             \
    do {                                                                                           \
        bool thrown_ = false;                                                                      \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const grivo::Error &e_) {                                                         \
            thrown_ = true;                                                                        \
            error = e_;                                                                            \
        }                                                                                          \
        QVERIFY2(thrown_, #statement " did not throw");                                            \
    } while (false)

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One row of the route table, through the connection db.
void insertPoint(Database &db, int ordinale, const QString &tratto, int ramo, double x, double y)
{
    grivo::RouteStore(db).insertPoint({ordinale, tratto, ramo, x, y});
}

// The first column of every row, as text.
QStringList column(StaticResult result)
{
    QStringList values;
    for (result.moveFirst(); !result.eof(); result.moveNext())
        values.append(result.field(result.fieldNames().first()).toString());
    return values;
}

int rowCount(Database &db)
{
    StaticResult r = db.query(QStringLiteral("SELECT count(*) AS n FROM GRIVO"));
    return r.field(QStringLiteral("n")).toInt();
}

struct Point
{
    int ordinale;
    const char *tratto;
    int ramo;
};

// Stored out of order so that every "order by" has work to do; mixed case names show that
// tratto compares and sorts without regard to case.
const Point Fixture[] = {
    {5, "A1", 2},  {2, "A1", 1}, {1, "A10", 1}, {3, "A1", 1},          {4, "A1", 2},
    {1, "A2", 1},  {1, "A1", 1}, {7, "a14", 1}, {1, "Val d'Aosta", 1}, {2, "Val d'Aosta", 1},
};
const int FixtureRows = int(std::size(Fixture));

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void openFailsOnMissingFileAndCreatesNothing_data();
    void openFailsOnMissingFileAndCreatesNothing();
    void openRefusesFileThatIsNotAnIntactDatabase_data();
    void openRefusesFileThatIsNotAnIntactDatabase();
    void pathWithUriCharactersReachesTheRightFile();
    void readOnlyRefusesWrites();
    void readOnlyOpenRollsBackAnInterruptedWrite();
    void unreachableServerIsToldWithoutItsPassword_data();
    void unreachableServerIsToldWithoutItsPassword();

    void createdDatabaseHoldsOnlyTheRouteTableAndItsIndex();
    void createRefusesExistingFileUnlessReplacing();
    void boundValuesAreNeverReadAsSql();
    void insertThatDoesNotFitTheTableFails_data();
    void insertThatDoesNotFitTheTableFails();

    void staticResultNavigatesAndReadsFieldsByName();
    void transactionEndsDecideWhichRowsStay_data();
    void transactionEndsDecideWhichRowsStay();
    void nestedTransactionLastsOnlyWithTheOuterOne_data();
    void nestedTransactionLastsOnlyWithTheOuterOne();

    void importBuildsDatabaseAndReplacesExistingFile();
    void importRejectsBadRowAndLeavesNothingBehind_data();
    void importRejectsBadRowAndLeavesNothingBehind();
    void importRefusesTargetsItMustNotReplace_data();
    void importRefusesTargetsItMustNotReplace();
    void staleTemporariesGoAtTheNextRun_data();
    void staleTemporariesGoAtTheNextRun();
    void importTouchesNothingItDidNotMake_data();
    void importTouchesNothingItDidNotMake();
    void replacingKeepsTheFilesPermissions_data();
    void replacingKeepsTheFilesPermissions();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    // A route database at path holding the fixture's rows.
    void makeFixtureDatabase(const QString &file);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDatabase::init()
{
    // A connection still in use when removed, or any other warning of Qt SQL, is a fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDatabase::makeFixtureDatabase(const QString &file)
{
    RouteRows rows;
    for (const Point &p : Fixture)
        rows.append({p.ordinale, QString::fromUtf8(p.tratto), p.ramo, 100.0 * p.ordinale, 50.0 * p.ramo});
    makeRouteDatabase(file, rows);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TestDatabase::openFailsOnMissingFileAndCreatesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Database::Mode>("mode");
    QTest::newRow("read-write") << "grivo.mdb" << Database::Mode::ReadWrite;
    QTest::newRow("read-only") << "grivo.mdb" << Database::Mode::ReadOnly;
    QTest::newRow("uri characters in the name") << "a?mode=rwc#b%20c d.mdb" << Database::Mode::ReadWrite;
}

void TestDatabase::openFailsOnMissingFileAndCreatesNothing()
{
    QFETCH(QString, name);
    QFETCH(Database::Mode, mode);

    Database db;
    grivo::Error error(0, QString());
    EXPECT_ERROR(db.open(path(name), mode), error);
    QCOMPARE(error.number(), Database::FileNotFound);
    QVERIFY(error.description().contains(path(name)));
    QVERIFY(!db.isOpen());
    QCOMPARE(entries(), QStringList());
}

void TestDatabase::openRefusesFileThatIsNotAnIntactDatabase_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");

    // A real route database big enough to span many pages, to be cut short below.
    QTemporaryDir sampleDir;
    const QString sample = sampleDir.filePath(QStringLiteral("sample.mdb"));
    grivo::createRouteDatabase(sample);
    {
        Database db;
        db.open(sample, Database::Mode::ReadWrite);
        db.beginTransaction();
        grivo::RouteStore store(db);
        for (int i = 1; i <= 3000; ++i)
            store.insertPoint({i, QStringLiteral("A%1").arg(i % 40), 1, double(i), double(i)});
        db.commit();
    }
    const QByteArray database = readAll(sample);
    QVERIFY(database.size() > 16 * 4096);

    QTest::newRow("empty file") << QByteArray() << Database::NotADatabase;
    QTest::newRow("text file") << QByteArray("tratto,ramo,ordinale,X,Y\nA1,1,1,0,0\n") << Database::NotADatabase;
    QTest::newRow("access file") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\0')
                                 << Database::NotADatabase;
    QTest::newRow("header only") << database.left(100) << Database::Damaged;
    QTest::newRow("cut inside the first page") << database.left(1000) << Database::Damaged;
    QTest::newRow("cut in half") << database.left(database.size() / 2) << Database::Damaged;
    QTest::newRow("cut by one page") << database.left(database.size() - 4096) << Database::Damaged;
}

void TestDatabase::openRefusesFileThatIsNotAnIntactDatabase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);

    const QString file = path(QStringLiteral("grivo.mdb"));
    writeFile(file, bytes);
    for (const Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly}) {
        Database db;
        grivo::Error error(0, QString());
        EXPECT_ERROR(db.open(file, mode), error);
        QCOMPARE(error.number(), number);
        QVERIFY(error.description().contains(file));
        QVERIFY(!db.isOpen());
        EXPECT_ERROR(db.query(QStringLiteral("SELECT * FROM GRIVO")), error);
        QCOMPARE(error.number(), Database::NotOpen);
    }
    QCOMPARE(readAll(file), bytes);
    QCOMPARE(entries(), QStringList{QStringLiteral("grivo.mdb")});
}

void TestDatabase::pathWithUriCharactersReachesTheRightFile()
{
    const QString name = QStringLiteral("a?mode=ro#b%41c d.mdb");
    makeFixtureDatabase(path(name));
    Database db;
    db.open(path(name), Database::Mode::ReadWrite);
    QCOMPARE(db.filePath(), path(name));
    insertPoint(db, 9, QStringLiteral("A2"), 1, 0, 0); // read-write, not "mode=ro" from the name
    QCOMPARE(rowCount(db), FixtureRows + 1);
    QCOMPARE(entries(), QStringList{name});
}

void TestDatabase::unreachableServerIsToldWithoutItsPassword_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("closed port") << "postgresql://designer:s3cret@127.0.0.1:1/percorsi"
                                 << "postgresql://designer@127.0.0.1:1/percorsi";
    QTest::newRow("password in the query") << "postgres://127.0.0.1:1/percorsi?user=designer&password=s3cret"
                                           << "postgres://127.0.0.1:1/percorsi?user=designer";
    QTest::newRow("unknown host") << "postgresql://designer:s3cret@no-such-host.invalid/percorsi"
                                  << "postgresql://designer@no-such-host.invalid/percorsi";
}

void TestDatabase::unreachableServerIsToldWithoutItsPassword()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QVERIFY(Database::isServerAddress(address));
    QCOMPARE(Database::withoutPassword(address), shown);

    Database db;
    grivo::Error error(0, QString());
    EXPECT_ERROR(db.open(address, Database::Mode::ReadWrite), error);
    QCOMPARE(error.number(), Database::CannotOpen);
    QVERIFY2(error.description().startsWith(QStringLiteral("Impossibile raggiungere il database '%1'").arg(shown)),
             qPrintable(error.description()));
    QVERIFY(!error.description().contains(QStringLiteral("s3cret")));
    QVERIFY(!db.isOpen());
    QCOMPARE(db.engine(), Database::Engine::File);
}

void TestDatabase::readOnlyRefusesWrites()
{
    const QString file = path(QStringLiteral("a1.mdb"));
    makeFixtureDatabase(file);
    const QByteArray before = readAll(file);

    Database db;
    db.open(file, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(db), FixtureRows);
    grivo::Error error(0, QString());
    EXPECT_ERROR(insertPoint(db, 9, QStringLiteral("A2"), 1, 0, 0), error);
    QCOMPARE(error.number(), Database::ReadOnly);
    EXPECT_ERROR(db.execute(QStringLiteral("delete from GRIVO where tratto ='A1'")), error);
    QCOMPARE(error.number(), Database::ReadOnly);
    QCOMPARE(rowCount(db), FixtureRows);
    db.close();
    QCOMPARE(readAll(file), before);
}

// A program killed in the middle of a large write leaves the file partly written and the
// journal that undoes it; a viewer that only reads must still see the file as it was.
void TestDatabase::readOnlyOpenRollsBackAnInterruptedWrite()
{
    const QString file = path(QStringLiteral("a1.mdb"));
    makeFixtureDatabase(file);
    const QString killed = path(QStringLiteral("killed.mdb"));
    {
        Database writer;
        writer.open(file, Database::Mode::ReadWrite);
        writer.execute(QStringLiteral("PRAGMA cache_size = 2")); // the write spills to the file early
        writer.beginTransaction();
        for (int i = 1; i <= 3000; ++i)
            insertPoint(writer, i, QStringLiteral("Tracciato interrotto %1").arg(i).repeated(3), 1, i, i);
        const QByteArray journal = readAll(file + QStringLiteral("-journal"));
        QVERIFY2(!journal.isEmpty() && journal.at(0) != 0, "the write left no journal to roll back");
        // What a kill at this moment leaves behind.
        QVERIFY(QFile::copy(file, killed));
        QVERIFY(QFile::copy(file + QStringLiteral("-journal"), killed + QStringLiteral("-journal")));
        writer.rollback();
    }

    Database reader;
    reader.open(killed, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(reader), FixtureRows);
    QCOMPARE(column(reader.query(QStringLiteral("SELECT tratto FROM GRIVO WHERE ordinale = 7"))), QStringList{QStringLiteral("a14")});
    QVERIFY(!QFile::exists(killed + QStringLiteral("-journal")));
}

// ---------------------------------------------------------------------------------------------
// The route table

void TestDatabase::createdDatabaseHoldsOnlyTheRouteTableAndItsIndex()
{
    const QString file = path(QStringLiteral("grivo.mdb"));
    grivo::createRouteDatabase(file);
    Database db;
    db.open(file, Database::Mode::ReadOnly);

    StaticResult objects = db.query(QStringLiteral("SELECT type || ' ' || tbl_name FROM sqlite_master ORDER BY type"));
    QCOMPARE(column(objects), (QStringList{QStringLiteral("index GRIVO"), QStringLiteral("table GRIVO")}));
    QCOMPARE(column(db.query(QStringLiteral("SELECT name FROM pragma_table_info('GRIVO') ORDER BY cid"))),
             (QStringList{QStringLiteral("ordinale"), QStringLiteral("tratto"), QStringLiteral("ramo"),
                          QStringLiteral("X"), QStringLiteral("Y")}));
    QCOMPARE(column(db.query(QStringLiteral("SELECT name FROM pragma_index_info(("
                                            "SELECT name FROM sqlite_master WHERE type = 'index')) ORDER BY seqno"))),
             (QStringList{QStringLiteral("tratto"), QStringLiteral("ramo"), QStringLiteral("ordinale")}));
    QCOMPARE(db.query(QStringLiteral("SELECT 1 FROM pragma_index_list('GRIVO') WHERE \"unique\" = 0")).recordCount(), 1);

    // A branch is read through the index, lower-case name and all, with no sort of its own.
    StaticResult steps = db.query(QStringLiteral(
        "EXPLAIN QUERY PLAN select ordinale,X,Y from grivo where tratto='a1' and ramo=1 order by ordinale"));
    QStringList details;
    for (; !steps.eof(); steps.moveNext())
        details.append(steps.field(QStringLiteral("detail")).toString());
    QVERIFY2(details.join(u' ').contains(QStringLiteral("USING INDEX")), qPrintable(details.join(u' ')));
    QVERIFY2(!details.join(u' ').contains(QStringLiteral("TEMP B-TREE")), qPrintable(details.join(u' ')));
}

void TestDatabase::createRefusesExistingFileUnlessReplacing()
{
    const QString file = path(QStringLiteral("grivo.mdb"));
    makeFixtureDatabase(file);
    const QByteArray before = readAll(file);

    grivo::Error error(0, QString());
    EXPECT_ERROR(grivo::createRouteDatabase(file), error);
    QVERIFY(error.description().contains(file));
    QCOMPARE(readAll(file), before);

    grivo::createRouteDatabase(file, grivo::ExistingFile::Replace);
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(db), 0);
    QCOMPARE(entries(), QStringList{QStringLiteral("grivo.mdb")});
}

void TestDatabase::boundValuesAreNeverReadAsSql()
{
    const QString file = path(QStringLiteral("grivo.mdb"));
    makeFixtureDatabase(file);
    Database db;
    db.open(file, Database::Mode::ReadWrite);
    const QString hostile = QStringLiteral("x' OR 1=1; DELETE FROM GRIVO; --");
    db.execute(QStringLiteral("INSERT INTO GRIVO VALUES (?,?,?,?,?)"), {1, hostile, 1, 0.0, 0.0});
    QCOMPARE(rowCount(db), FixtureRows + 1);
    QCOMPARE(column(db.query(QStringLiteral("SELECT tratto FROM GRIVO WHERE tratto = ?"), {hostile})), QStringList{hostile});

    // Values that do not match the placeholders fail; nothing runs.
    grivo::Error error(0, QString());
    EXPECT_ERROR(db.execute(QStringLiteral("DELETE FROM GRIVO WHERE tratto = ? AND ramo = ?"), {hostile}), error);
    QCOMPARE(error.number(), Database::GenericFailure);
    EXPECT_ERROR(db.query(QStringLiteral("SELECT * FROM GRIVO WHERE tratto = ?"), {hostile, 1}), error);
    QCOMPARE(error.number(), Database::GenericFailure);
    QCOMPARE(rowCount(db), FixtureRows + 1);
}

void TestDatabase::insertThatDoesNotFitTheTableFails_data()
{
    QTest::addColumn<QString>("table"); // empty: the route table as created
    QTest::addColumn<QString>("insert");

    const QString point = QStringLiteral("INSERT INTO GRIVO VALUES (1,'A1',1,120,340)");
    QTest::newRow("table with a column less")
        << "CREATE TABLE GRIVO (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL) STRICT" << point;
    QTest::newRow("table with a column more")
        << "CREATE TABLE GRIVO (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL, Y REAL, Z REAL) STRICT" << point;
    QTest::newRow("table with the name first")
        << "CREATE TABLE GRIVO (tratto TEXT, ordinale INTEGER, ramo INTEGER, X REAL, Y REAL) STRICT" << point;
    QTest::newRow("text in ordinale") << "" << "INSERT INTO GRIVO VALUES ('uno','A1',1,120,340)";
    QTest::newRow("text in X") << "" << "INSERT INTO GRIVO VALUES (1,'A1',1,'x',340)";
    QTest::newRow("ramo beyond 16 bits") << "" << "INSERT INTO GRIVO VALUES (1,'A1',32768,120,340)";
    QTest::newRow("ordinale beyond 32 bits") << "" << "INSERT INTO GRIVO VALUES (2147483648,'A1',1,120,340)";
    QTest::newRow("no name") << "" << "INSERT INTO GRIVO VALUES (1,NULL,1,120,340)";
    QTest::newRow("values missing") << "" << "INSERT INTO GRIVO VALUES (1,'A1',1,120)";
    QTest::newRow("syntax") << "" << "INSERT INTO GRIVO VALUES (1,'A1',1,120,340";
}

void TestDatabase::insertThatDoesNotFitTheTableFails()
{
    QFETCH(QString, table);
    QFETCH(QString, insert);

    const QString file = path(QStringLiteral("grivo.mdb"));
    Database db;
    if (table.isEmpty()) {
        grivo::createRouteDatabase(file);
        db.open(file, Database::Mode::ReadWrite);
    } else {
        db.create(file);
        db.execute(table);
    }
    db.beginTransaction();
    grivo::Error error(0, QString());
    EXPECT_ERROR(db.execute(insert), error);
    QCOMPARE(error.number(), Database::GenericFailure);
    QVERIFY(!error.description().isEmpty());
    QVERIFY(db.inTransaction()); // the pending route is still there to commit or roll back
    QCOMPARE(rowCount(db), 0);
    db.rollback();
}

// ---------------------------------------------------------------------------------------------
// Results and transactions

void TestDatabase::staticResultNavigatesAndReadsFieldsByName()
{
    const QString file = path(QStringLiteral("grivo.mdb"));
    makeFixtureDatabase(file);
    Database db;
    db.open(file, Database::Mode::ReadOnly);

    StaticResult r = db.query(QStringLiteral("select ordinale,X,Y from grivo where tratto='A1' and ramo=1 order by ordinale"));
    QCOMPARE(r.fieldNames(), (QStringList{QStringLiteral("ordinale"), QStringLiteral("X"), QStringLiteral("Y")}));
    QCOMPARE(r.recordCount(), 3);
    QVERIFY(!r.isEmpty());
    QVERIFY(!r.bof());
    QVERIFY(!r.eof());
    QCOMPARE(r.field(QStringLiteral("ORDINALE")).toInt(), 1);
    QCOMPARE(r.field(QStringLiteral("x")).toDouble(), 100.0);

    r.moveLast();
    QCOMPARE(r.field(QStringLiteral("Ordinale")).toInt(), 3);
    QCOMPARE(r.field(QStringLiteral("X")).toDouble(), 300.0);
    r.moveNext();
    QVERIFY(r.eof());
    r.moveNext(); // stays past the end
    QVERIFY(r.eof());
    grivo::Error error(0, QString());
    EXPECT_ERROR(r.field(QStringLiteral("X")), error);
    QCOMPARE(error.number(), Database::NoCurrentRecord);

    r.moveFirst();
    QCOMPARE(r.field(QStringLiteral("ordinale")).toInt(), 1);
    r.moveNext();
    QCOMPARE(r.field(QStringLiteral("ordinale")).toInt(), 2);
    EXPECT_ERROR(r.field(QStringLiteral("tratto")), error);
    QCOMPARE(error.number(), Database::ItemNotFound);

    StaticResult none = db.query(QStringLiteral("select ordinale,X,Y from grivo where tratto='A99' order by ordinale"));
    QCOMPARE(none.recordCount(), 0);
    QVERIFY(none.isEmpty());
    QVERIFY(none.bof());
    QVERIFY(none.eof());
    none.moveLast();
    QVERIFY(none.eof());
    EXPECT_ERROR(none.field(QStringLiteral("X")), error);
    QCOMPARE(error.number(), Database::NoCurrentRecord);
}

void TestDatabase::nestedTransactionLastsOnlyWithTheOuterOne_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<int>("rowsInside");  // after the inner end, seen inside the outer transaction
    QTest::addColumn<int>("rowsAfter");   // after the outer end, seen by a new connection
    // The outer transaction adds one row, the inner one deletes A1's five.
    QTest::newRow("both commit") << true << true << FixtureRows - 5 + 1 << FixtureRows - 5 + 1;
    QTest::newRow("inner commits, outer rolls back") << true << false << FixtureRows - 5 + 1 << FixtureRows;
    QTest::newRow("inner rolls back, outer commits") << false << true << FixtureRows + 1 << FixtureRows + 1;
}

void TestDatabase::nestedTransactionLastsOnlyWithTheOuterOne()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(int, rowsInside);
    QFETCH(int, rowsAfter);

    const QString file = path(QStringLiteral("grivo.mdb"));
    makeFixtureDatabase(file);
    {
        Database db;
        db.open(file, Database::Mode::ReadWrite);
        db.beginTransaction();
        insertPoint(db, 1, QStringLiteral("A3"), 1, 0, 0);
        db.beginTransaction();
        db.execute(QStringLiteral("delete from GRIVO where tratto = ?"), {QStringLiteral("A1")});
        innerCommits ? db.commit() : db.rollback();
        QVERIFY(db.inTransaction()); // the outer one goes on
        QCOMPARE(rowCount(db), rowsInside);
        outerCommits ? db.commit() : db.rollback();
        QVERIFY(!db.inTransaction());
    }
    Database reopened;
    reopened.open(file, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(reopened), rowsAfter);
}

void TestDatabase::transactionEndsDecideWhichRowsStay_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("kept");
    QTest::newRow("commit") << "commit" << true;
    QTest::newRow("rollback") << "rollback" << false;
    QTest::newRow("close") << "close" << false;
    QTest::newRow("destroy") << "destroy" << false;
}

void TestDatabase::transactionEndsDecideWhichRowsStay()
{
    QFETCH(QString, end);
    QFETCH(bool, kept);

    const QString file = path(QStringLiteral("grivo.mdb"));
    makeFixtureDatabase(file);
    const QString A1 = QStringLiteral("select ordinale from grivo where tratto='A1' order by ordinale");
    {
        Database db;
        db.open(file, Database::Mode::ReadWrite);
        db.beginTransaction();
        QVERIFY(db.inTransaction());
        db.execute(QStringLiteral("delete from GRIVO where tratto ='A1'"));
        insertPoint(db, 1, QStringLiteral("A3"), 1, 0, 0);
        insertPoint(db, 2, QStringLiteral("A3"), 1, 0, 0);
        QCOMPARE(rowCount(db), FixtureRows - 5 + 2); // visible inside the transaction

        if (end == QLatin1String("commit"))
            db.commit();
        else if (end == QLatin1String("rollback"))
            db.rollback();
        else if (end == QLatin1String("close"))
            db.close();
        if (end != QLatin1String("destroy"))
            QVERIFY(!db.inTransaction());
    }
    Database reopened;
    reopened.open(file, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(reopened), kept ? FixtureRows - 5 + 2 : FixtureRows);
    QCOMPARE(column(reopened.query(A1)).size(), kept ? 0 : 5);
}

// ---------------------------------------------------------------------------------------------
// CSV import

void TestDatabase::importBuildsDatabaseAndReplacesExistingFile()
{
    const QString csv = path(QStringLiteral("a1.csv"));
    writeFile(csv,
              "\xEF\xBB\xBFtratto,ramo,ordinale,X,Y\r\n"
              "A1,1,1,100,200\r\n"
              "\"Val d'Aosta, Monte Bianco\",2,7,1.5,-3\r\n"
              "\r\n"
              " A1 , 1 , 2 , 150 , 250 \r\n");
    const QString file = path(QStringLiteral("a1.mdb"));
    makeFixtureDatabase(file); // replaced by the import

    QCOMPARE(grivo::importRoutesCsv(file, csv, grivo::ExistingFile::Replace), 3);
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    QCOMPARE(rowCount(db), 3);
    StaticResult a1 = db.query(QStringLiteral("select ordinale,X,Y from grivo where tratto='A1' and ramo=1 order by ordinale"));
    QCOMPARE(column(a1), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    a1.moveLast();
    QCOMPARE(a1.field(QStringLiteral("Y")).toDouble(), 250.0);
    StaticResult aosta = db.query(QStringLiteral("select ramo,ordinale,X,Y from grivo where tratto=?"),
                                  {QStringLiteral("Val d'Aosta, Monte Bianco")});
    QCOMPARE(aosta.recordCount(), 1);
    QCOMPARE(aosta.field(QStringLiteral("ramo")).toInt(), 2);
    QCOMPARE(aosta.field(QStringLiteral("ordinale")).toInt(), 7);
    QCOMPARE(aosta.field(QStringLiteral("X")).toDouble(), 1.5);
    QCOMPARE(aosta.field(QStringLiteral("Y")).toDouble(), -3.0);
    QCOMPARE(entries(), (QStringList{QStringLiteral("a1.csv"), QStringLiteral("a1.mdb")}));
}

void TestDatabase::importRejectsBadRowAndLeavesNothingBehind_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");

    const QByteArray header = "tratto,ramo,ordinale,X,Y\n";
    const QByteArray good = "A1,1,1,100,200\nA1,1,2,150,250\n";
    QTest::newRow("wrong header") << QByteArray("tratto,ordinale,ramo,X,Y\n") + good << 1;
    QTest::newRow("no header") << QByteArray("\n\n") << 1;
    QTest::newRow("text in ordinale") << header + good + "A1,1,uno,0,0\n" << 4;
    QTest::newRow("ramo beyond 16 bits") << header + "A1,32768,1,0,0\n" + good << 2;
    QTest::newRow("ordinale beyond 32 bits") << header + good + "A1,1,2147483648,0,0\n" << 4;
    QTest::newRow("X not a number") << header + good + "\nA1,1,3,nan,0\n" << 5;
    QTest::newRow("field missing") << header + good + "A1,1,3,0\n" << 4;
    QTest::newRow("empty name") << header + good + ",1,3,0,0\n" << 4;
    QTest::newRow("unterminated quote") << header + good + "\"A1,1,3,0,0\n" << 4;
    QTest::newRow("unterminated quote before other rows") << header + "\"A1,1,3,0,0\n" + good << 2;
    QTest::newRow("name not UTF-8") << header + good + "A\xff\xfe,1,3,0,0\n" << 4;
    QTest::newRow("NUL in a name") << header + QByteArray("A\0" "1,1,3,0,0\n", 12) + good << 2;
    QTest::newRow("X beyond the coordinate limit") << header + good + "A1,1,3,1e9,0\n" << 4;
    QTest::newRow("Y beyond the coordinate limit") << header + "A1,1,3,0,-10000001\n" + good << 2;
}

void TestDatabase::importRejectsBadRowAndLeavesNothingBehind()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, line);

    const QString csvFile = path(QStringLiteral("a1.csv"));
    const QString file = path(QStringLiteral("a1.mdb"));
    writeFile(csvFile, csv);

    grivo::Error error(0, QString());
    EXPECT_ERROR(grivo::importRoutesCsv(file, csvFile), error);
    QVERIFY2(error.description().contains(QStringLiteral("line %1:").arg(line)), qPrintable(error.description()));
    QCOMPARE(entries(), QStringList{QStringLiteral("a1.csv")});

    // An existing database stays as it was.
    makeFixtureDatabase(file);
    const QByteArray before = readAll(file);
    EXPECT_ERROR(grivo::importRoutesCsv(file, csvFile, grivo::ExistingFile::Replace), error);
    QVERIFY2(error.description().contains(QStringLiteral("line %1:").arg(line)), qPrintable(error.description()));
    QCOMPARE(readAll(file), before);
    QCOMPARE(entries(), (QStringList{QStringLiteral("a1.csv"), QStringLiteral("a1.mdb")}));
}

void TestDatabase::importRefusesTargetsItMustNotReplace_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("reason");
    const QByteArray notADatabase = "appunti personali\n";
    QTest::newRow("the input itself") << QStringLiteral("a1.csv") << QByteArray() << true << QStringLiteral("is the input file");
    QTest::newRow("a route database, not asked to replace")
        << QStringLiteral("a1.mdb") << QByteArray("route database") << false << QStringLiteral("already exists");
    QTest::newRow("another file, asked to replace")
        << QStringLiteral("notes.txt") << notADatabase << true << QStringLiteral("is not a route database");
    QTest::newRow("another SQLite database, asked to replace")
        << QStringLiteral("other.db") << QByteArray("sqlite") << true << QStringLiteral("is not a route database");
}

void TestDatabase::importRefusesTargetsItMustNotReplace()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, existing);
    QFETCH(bool, replace);
    QFETCH(QString, reason);
    const QString csv = path(QStringLiteral("a1.csv"));
    writeFile(csv, "tratto,ramo,ordinale,X,Y\nA1,1,1,100,200\n");
    const QString file = path(target);
    if (existing == "route database") {
        makeFixtureDatabase(file);
    } else if (existing == "sqlite") {
        Database other;
        other.create(file);
        other.execute(QStringLiteral("CREATE TABLE clienti (nome TEXT)"));
    } else if (!existing.isEmpty()) {
        writeFile(file, existing);
    }
    const QByteArray before = readAll(file);
    const QStringList entriesBefore = entries();

    grivo::Error error(0, QString());
    EXPECT_ERROR(grivo::importRoutesCsv(file, csv, replace ? grivo::ExistingFile::Replace : grivo::ExistingFile::Refuse), error);
    QVERIFY2(error.description().contains(reason), qPrintable(error.description()));
    QCOMPARE(readAll(file), before);
    QCOMPARE(entries(), entriesBefore);
}

void TestDatabase::staleTemporariesGoAtTheNextRun_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("its build was killed") << false;
    QTest::newRow("its build still runs") << true;
}

// A build's folder as a build makes it: the user's own, mode 0700, holding its database and journal.
void TestDatabase::staleTemporariesGoAtTheNextRun()
{
    QFETCH(bool, running);
    const QString build = path(QStringLiteral(".grivo-routes-k1LLed"));
    QVERIFY(QDir().mkdir(build, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QString &name : {QStringLiteral("routes.mdb"), QStringLiteral("routes.mdb-journal")})
        writeFile(build + QLatin1Char('/') + name, QByteArray(1000, 'x'));
    const int lock = ::open(QFile::encodeName(build).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(lock >= 0);
    QVERIFY(!running || ::flock(lock, LOCK_EX | LOCK_NB) == 0); // held as a running build holds it

    const QString csv = path(QStringLiteral("a1.csv"));
    writeFile(csv, "tratto,ramo,ordinale,X,Y\nA1,1,1,100,200\n");
    QCOMPARE(grivo::importRoutesCsv(path(QStringLiteral("a1.mdb")), csv), 1);
    ::close(lock);
    QStringList expected{QStringLiteral("a1.csv"), QStringLiteral("a1.mdb")};
    if (running)
        expected.prepend(QStringLiteral(".grivo-routes-k1LLed"));
    QCOMPARE(entries(), expected);
    QCOMPARE(QDir(build).exists(), running);
}

void TestDatabase::importTouchesNothingItDidNotMake_data()
{
    // What is planted beside the target: a link "name -> elsewhere", a folder "name/" (mode 0700
    // unless "name/ 0755"), or a file. Every file planted, there or in the folder "elsewhere",
    // must be there unchanged afterwards.
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("files");
    const QStringList victim{QStringLiteral("elsewhere/tesi.txt"), QStringLiteral("elsewhere/a1.mdb.0badcafe"),
                             QStringLiteral("elsewhere/routes.mdb")};
    QTest::newRow("link to another folder named as the shared temporary folder")
        << QStringList{QStringLiteral(".grivo-routes.tmp -> elsewhere")} << victim;
    QTest::newRow("link to another folder named as a build folder")
        << QStringList{QStringLiteral(".grivo-routes-pLant3 -> elsewhere")} << victim;
    QTest::newRow("stray file in a shared temporary folder")
        << QStringList{QStringLiteral(".grivo-routes.tmp/")}
        << QStringList{QStringLiteral(".grivo-routes.tmp/notes.txt"), QStringLiteral(".grivo-routes.tmp/a1.mdb.12345678-journal")};
    QTest::newRow("stray file in a killed build's folder")
        << QStringList{QStringLiteral(".grivo-routes-k1LLed/")} << QStringList{QStringLiteral(".grivo-routes-k1LLed/notes.txt")};
    QTest::newRow("a build folder others may enter")
        << QStringList{QStringLiteral(".grivo-routes-0pEn00/ 0755")}
        << QStringList{QStringLiteral(".grivo-routes-0pEn00/routes.mdb")};
    QTest::newRow("link named as a build's database")
        << QStringList{QStringLiteral(".grivo-routes-k1LLed/"), QStringLiteral(".grivo-routes-k1LLed/routes.mdb -> elsewhere/tesi.txt")}
        << victim;
}

void TestDatabase::importTouchesNothingItDidNotMake()
{
    QFETCH(QStringList, planted);
    QFETCH(QStringList, files);
    QVERIFY(QDir().mkpath(path(QStringLiteral("work"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    const QString work = path(QStringLiteral("work/"));
    for (const QString &plant : planted) {
        if (plant.contains(QStringLiteral(" -> "))) {
            QVERIFY(QFile::link(path(plant.section(QStringLiteral(" -> "), 1)), work + plant.section(QStringLiteral(" -> "), 0, 0)));
        } else {
            const bool open = plant.endsWith(QStringLiteral(" 0755"));
            QVERIFY(QDir().mkdir(work + plant.section(QLatin1Char(' '), 0, 0),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                     | (open ? QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther
                                             : QFile::Permissions())));
        }
    }
    const auto fileAt = [&](const QString &name) { return name.startsWith(QStringLiteral("elsewhere/")) ? path(name) : work + name; };
    for (const QString &name : files)
        writeFile(fileAt(name), name.toUtf8());

    const QString csv = path(QStringLiteral("a1.csv"));
    writeFile(csv, "tratto,ramo,ordinale,X,Y\nA1,1,1,100,200\n");
    QCOMPARE(grivo::importRoutesCsv(work + QStringLiteral("a1.mdb"), csv), 1);
    QCOMPARE(grivo::importRoutesCsv(work + QStringLiteral("a1.mdb"), csv, grivo::ExistingFile::Replace), 1);
    for (const QString &name : files)
        QCOMPARE(readAll(fileAt(name)), name.toUtf8());
    QCOMPARE(routeRowCount(work + QStringLiteral("a1.mdb")), 1);
}

void TestDatabase::replacingKeepsTheFilesPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("how");
    for (const int mode : {0600, 0640, 0644}) {
        for (const char *how : {"import", "copy", "create"})
            QTest::addRow("%o, %s --replace", mode, how) << mode << QString::fromLatin1(how);
    }
}

void TestDatabase::replacingKeepsTheFilesPermissions()
{
    QFETCH(int, mode);
    QFETCH(QString, how);
    const QString file = path(QStringLiteral("a1.mdb"));
    makeFixtureDatabase(file);
    const QByteArray name = QFile::encodeName(file);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    // A group other than the one new files get, where the user may give one.
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    gid_t group = ::getegid();
    for (int i = 0; i < count; ++i)
        group = groups[i] != ::getegid() ? groups[i] : group;
    if (group == ::getegid() && ::geteuid() == 0)
        group = ::getegid() + 1;
    if (group != ::getegid())
        QCOMPARE(::chown(name.constData(), uid_t(-1), group), 0);
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    if (how == QLatin1String("import")) {
        const QString csv = path(QStringLiteral("a1.csv"));
        writeFile(csv, "tratto,ramo,ordinale,X,Y\nA1,1,1,100,200\n");
        QCOMPARE(grivo::importRoutesCsv(file, csv, grivo::ExistingFile::Replace), 1);
    } else if (how == QLatin1String("copy")) {
        makeRouteDatabase(path(QStringLiteral("other.mdb")), {{1, QStringLiteral("A2"), 1, 0, 0}});
        QCOMPARE(grivo::copyRoutes(path(QStringLiteral("other.mdb")), file, grivo::ExistingFile::Replace), 1);
    } else {
        grivo::createRouteDatabase(file, grivo::ExistingFile::Replace);
    }
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not rewritten in place
    QCOMPARE(after.st_mode & 07777, mode_t(mode));
    QCOMPARE(after.st_gid, before.st_gid);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
