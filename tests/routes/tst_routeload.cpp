// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Many designers and viewers on one route database at once: 8 writers create 10 routes each
// point by point (some sharing a route name in another case, some rolled back) while 8 readers
// replay them. Writers and readers wait for each other instead of failing: no creation and no
// read meets a busy database. Afterwards every committed point is there exactly once, no branch
// holds the points of two creations, and nothing rolled back or uncommitted was ever read. The
// committed points per second are reported for a file and for a server; nothing depends on them.

#include <grivo/Database.h>
#include <grivo/GrivoError.h>
#include "RouteFixture.h"
#include <grivo/RouteStore.h>
#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

using grivo::Database;
using grivo::RouteStore;
using grivo::StaticResult;

namespace {

constexpr int Writers = 8;
constexpr int Readers = 8;
constexpr int CreationsPerWriter = 10;
constexpr int PointsPerCreation = 20;
constexpr int ReadsPerReader = 60;
// "A1" and "a1" are one route: their creations must still get different branches.
const QStringList Names = {QStringLiteral("A1"), QStringLiteral("a1"), QStringLiteral("Val d'Aosta"), QStringLiteral("B2")};

// A creation is told by its X, the same at all its points; Y numbers the points from 1.
int creationId(int writer, int creation)
{
    return writer * 1000 + creation;
}

struct Shared
{
    QMutex mutex;
    QSet<int> committed;
    QSet<int> rolledBack;
    QStringList faults;

    void fault(const QString &text)
    {
        QMutexLocker lock(&mutex);
        faults.append(text);
    }
};

// Creates one route branch in one transaction, as the control does: the route reserved, its
// branch chosen after the highest one, every point inserted on its own. A busy database is a
// fault: the creation must wait for the other writers instead.
void create(RouteStore &store, const QString &name, int id, bool keep, Shared &shared)
{
    Database &db = store.connection();
    try {
        db.beginTransaction();
        store.reserveRoute(name);
        const QVariantList branches = store.branchNumbers(name);
        const int ramo = branches.isEmpty() ? 1 : branches.last().toInt() + 1;
        for (int point = 1; point <= PointsPerCreation; ++point)
            store.insertPoint({point, name, ramo, double(id), double(point)});
        if (keep)
            db.commit();
        else
            db.rollback();
        QMutexLocker lock(&shared.mutex);
        (keep ? shared.committed : shared.rolledBack).insert(id);
    } catch (const grivo::Error &error) {
        if (db.inTransaction())
            db.rollback();
        shared.fault(QStringLiteral("creation %1: %2").arg(id).arg(error.description()));
    }
}

void writer(const QString &location, int index, Shared &shared)
{
    try {
        RouteStore store(location, Database::Mode::ReadWrite);
        for (int creation = 0; creation < CreationsPerWriter; ++creation)
            create(store, Names.at((index + creation) % Names.size()), creationId(index, creation), creation % 5 != 4, shared);
    } catch (const grivo::Error &error) {
        shared.fault(QStringLiteral("writer %1: %2").arg(index).arg(error.description()));
    }
}

// A replayed branch must be one whole committed creation: all its points, in order, one X.
void reader(const QString &location, int index, Shared &shared)
{
    try {
        RouteStore store(location, Database::Mode::ReadOnly);
        for (int read = 0; read < ReadsPerReader; ++read) {
            const QString name = Names.at((index + read) % Names.size());
            const QVariantList branches = store.branchNumbers(name);
            for (const QVariant &ramo : branches) {
                StaticResult rows = store.branch(name, ramo.toInt());
                const int id = rows.isEmpty() ? -1 : rows.field(QStringLiteral("X")).toInt();
                int expected = 1;
                for (; !rows.eof(); rows.moveNext(), ++expected) {
                    if (rows.field(QStringLiteral("ordinale")).toInt() != expected || rows.field(QStringLiteral("X")).toInt() != id)
                        break;
                }
                if (expected != PointsPerCreation + 1 || !rows.eof())
                    shared.fault(QStringLiteral("%1 branch %2 read with %3 points of creation %4")
                                     .arg(name, ramo.toString()).arg(rows.recordCount()).arg(id));
                QMutexLocker lock(&shared.mutex);
                if (shared.rolledBack.contains(id))
                    shared.faults.append(QStringLiteral("creation %1 read although rolled back").arg(id));
            }
        }
    } catch (const grivo::Error &error) {
        shared.fault(QStringLiteral("reader %1: %2").arg(index).arg(error.description()));
    }
}

} // namespace

class tst_routeload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }

    void everyCommittedPointIsThereOnceAndNothingElse()
    {
        QFETCH_GLOBAL(bool, onServer);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::unique_ptr<ScratchServerDatabase> server;
        QString location = folder.filePath(QStringLiteral("grivo.mdb"));
        if (onServer) {
            server = std::make_unique<ScratchServerDatabase>();
            QVERIFY2(!server->address().isEmpty(), qPrintable(server->why()));
            location = server->address();
        }
        makeRouteDatabase(location);

        Shared shared;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::thread> threads;
        for (int i = 0; i < Writers; ++i)
            threads.emplace_back(writer, location, i, std::ref(shared));
        for (int i = 0; i < Readers; ++i)
            threads.emplace_back(reader, location, i, std::ref(shared));
        for (std::thread &thread : threads)
            thread.join();
        const qint64 elapsed = std::max<qint64>(clock.elapsed(), 1);

        QVERIFY2(shared.faults.isEmpty(), qPrintable(shared.faults.join(QLatin1Char('\n'))));
        QCOMPARE(shared.committed.size() + shared.rolledBack.size(), Writers * CreationsPerWriter);

        // Each (route, branch) holds exactly one committed creation, whole.
        QHash<QString, QList<int>> branches; // "route/ramo" -> X of each row
        for (StaticResult rows = RouteStore(location, Database::Mode::ReadOnly).allRows(); !rows.eof(); rows.moveNext())
            branches[rows.field(QStringLiteral("tratto")).toString().toLower() + QLatin1Char('/')
                     + rows.field(QStringLiteral("ramo")).toString()]
                .append(rows.field(QStringLiteral("X")).toInt());
        QSet<int> found;
        for (auto it = branches.cbegin(); it != branches.cend(); ++it) {
            const int id = it->first();
            QVERIFY2(it->count(id) == PointsPerCreation && it->size() == PointsPerCreation,
                     qPrintable(QStringLiteral("branch %1 holds %2 rows").arg(it.key()).arg(it->size())));
            QVERIFY2(!found.contains(id), qPrintable(QStringLiteral("creation %1 is in two branches").arg(id)));
            found.insert(id);
        }
        QCOMPARE(found, shared.committed);

        const double perSecond = 1000.0 * shared.committed.size() * PointsPerCreation / elapsed;
        qInfo("%s: %d committed points in %lld ms, %.0f points/s", onServer ? "PostgreSQL server" : "SQLite file",
              int(shared.committed.size()) * PointsPerCreation, elapsed, perSecond);
    }
};

QTEST_GUILESS_MAIN(tst_routeload)
#include "tst_routeload.moc"
