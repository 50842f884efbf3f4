// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Loads one branch of one route from a 1,000,000-row route table, as playback does, once through
// the (tratto, ramo, ordinale) index and once by a full scan of the same rows, and prints the
// median times side by side with their ratio. Not a test: nothing fails on a time.
//
//   bench_routebranch [runs]      (default 15 runs of each, interleaved)

#include <grivo/Database.h>
#include <grivo/GrivoError.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Routes = 5000;
constexpr int BranchesPerRoute = 4;
constexpr int PointsPerBranch = 50;
constexpr int Rows = Routes * BranchesPerRoute * PointsPerBranch; // 1,000,000

using Clock = std::chrono::steady_clock;

QString routeName(int route)
{
    return QStringLiteral("R%1").arg(route, 4, 10, QLatin1Char('0'));
}

// Route after route, branch after branch, as the rows of drawn or imported routes lie.
void fill(grivo::Database &db)
{
    db.beginTransaction();
    {
        grivo::RouteStore store(db);
        grivo::RoutePoint point;
        for (int route = 0; route < Routes; ++route) {
            point.tratto = routeName(route);
            for (int ordinale = 1; ordinale <= BranchesPerRoute * PointsPerBranch; ++ordinale) {
                point.ordinale = ordinale;
                point.ramo = (ordinale - 1) / PointsPerBranch + 1;
                point.x = double(ordinale * 15 + route % 1000);
                point.y = double(ordinale * 10 + route % 700);
                store.insertPoint(point);
            }
        }
    }
    db.commit();
}

// Drops the indexes of GRIVO and returns the statements that make them again.
QStringList dropIndexes(grivo::Database &db)
{
    grivo::StaticResult indexes =
        db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'GRIVO'"));
    QStringList recreate;
    for (; !indexes.eof(); indexes.moveNext()) {
        db.execute(QStringLiteral("DROP INDEX \"%1\"").arg(indexes.field(QStringLiteral("name")).toString()));
        recreate.append(indexes.field(QStringLiteral("sql")).toString());
    }
    return recreate;
}

double loadBranch(grivo::RouteStore &store, const QString &route, int expectedRows)
{
    const auto start = Clock::now();
    grivo::StaticResult r = store.branch(route, 1);
    double sum = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        sum += r.field(QStringLiteral("X")).toDouble() + r.field(QStringLiteral("Y")).toDouble();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (r.recordCount() != expectedRows || sum <= 0)
        throw grivo::Error(0, QStringLiteral("branch of %1 has %2 rows, expected %3").arg(route).arg(r.recordCount()).arg(expectedRows));
    return seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString duration(double seconds)
{
    if (seconds >= 1e-3)
        return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', 2);
    return QStringLiteral("%1 us").arg(seconds * 1e6, 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    try {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw grivo::Error(0, QStringLiteral("cannot make a temporary folder"));
        const QString indexed = dir.filePath(QStringLiteral("indexed.mdb"));
        const QString plain = dir.filePath(QStringLiteral("plain.mdb"));

        // Filled without the index (faster), copied, then indexed: both files hold the same rows.
        const auto start = Clock::now();
        grivo::createRouteDatabase(indexed);
        QStringList createIndexes;
        {
            grivo::Database db;
            db.open(indexed, grivo::Database::Mode::ReadWrite);
            createIndexes = dropIndexes(db);
            fill(db);
        }
        if (createIndexes.isEmpty())
            throw grivo::Error(0, QStringLiteral("the route table has no index to compare with"));
        if (!QFile::copy(indexed, plain))
            throw grivo::Error(0, QStringLiteral("cannot copy %1").arg(indexed));
        {
            grivo::Database db;
            db.open(indexed, grivo::Database::Mode::ReadWrite);
            for (const QString &sql : std::as_const(createIndexes))
                db.execute(sql);
        }
        const double setup = std::chrono::duration<double>(Clock::now() - start).count();

        grivo::RouteStore withIndex(indexed, grivo::Database::Mode::ReadOnly);
        grivo::RouteStore withoutIndex(plain, grivo::Database::Mode::ReadOnly);
        const QString route = routeName(Routes / 2);

        // One warm-up each, then the runs interleaved so both see the same machine load.
        loadBranch(withIndex, route, PointsPerBranch);
        loadBranch(withoutIndex, route, PointsPerBranch);
        std::vector<double> indexTimes, scanTimes;
        for (int i = 0; i < runs; ++i) {
            indexTimes.push_back(loadBranch(withIndex, route, PointsPerBranch));
            scanTimes.push_back(loadBranch(withoutIndex, route, PointsPerBranch));
        }
        const double index = median(indexTimes);
        const double scan = median(scanTimes);

        std::printf("Route table: %d rows (%d routes x %d branches x %d points), built in %.1f s\n", Rows, Routes,
                    BranchesPerRoute, PointsPerBranch, setup);
        std::printf("Branch 1 of route %s, as playback reads it\n\n", qUtf8Printable(route));
        std::printf("%-26s %14s %6s\n", "load one branch", "median", "runs");
        std::printf("%-26s %14s %6d\n", "full scan (no index)", qUtf8Printable(duration(scan)), runs);
        std::printf("%-26s %14s %6d\n", "index (tratto,ramo,ord.)", qUtf8Printable(duration(index)), runs);
        std::printf("%-26s %13.0fx\n", "ratio scan / index", scan / index);
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "bench_routebranch: %s\n", qUtf8Printable(error.description()));
        return 1;
    }
    return 0;
}
