// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Exporting and importing a route database of 1,000,000 points as CSV, GeoJSON and GPX, against
// the floor of writing the same rows with bare prepared inserts in one transaction. Prints points
// per second side by side, from one run. Not a test: nothing fails on a time.
//
//   bench_exchange

#include <grivo/Database.h>
#include "Georeference.h"
#include <grivo/GrivoError.h>
#include "RouteExchange.h"
#include <grivo/RouteTable.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int Routes = 100;
constexpr int BranchesPerRoute = 10;
constexpr int PointsPerBranch = 1000;
constexpr int Points = Routes * BranchesPerRoute * PointsPerBranch;

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor: every row through one prepared insert inside one transaction, nothing else. Points
// wander over the map picture so that every one converts to longitude and latitude.
void bareInserts(const QString &database)
{
    grivo::createRouteDatabase(database);
    grivo::Database db;
    db.open(database, grivo::Database::Mode::ReadWrite);
    db.beginTransaction();
    grivo::PreparedStatement insert = db.prepare(QStringLiteral("INSERT INTO GRIVO VALUES (?,?,?,?,?)"));
    for (int route = 0; route < Routes; ++route) {
        const QString name = QStringLiteral("A%1").arg(route + 1);
        int ordinale = 0;
        for (int ramo = 1; ramo <= BranchesPerRoute; ++ramo)
            for (int i = 0; i < PointsPerBranch; ++i, ++ordinale)
                insert.execute({ordinale + 1, name, ramo, double((route * 61 + i * 7) % 7000), double((ramo * 613 + i * 3) % 7200)});
    }
    db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        const grivo::Georeference map(QStringLiteral(GRIVO_ITALIA_JPG));
        const QString source = dir.filePath(QStringLiteral("source.mdb"));
        const double bare = Points / secondsOf([&] { bareInserts(source); });
        std::printf("%d points; bare prepared inserts: %.0f points/s\n\n", Points, bare);
        std::printf("%-28s %14s %14s %10s %10s\n", "format", "export pt/s", "import pt/s", "bare/exp", "bare/imp");

        const struct { const char *label; const char *file; bool georeferenced; } formats[] = {
            {"CSV (twips)", "routes.csv", false},
            {"GeoJSON (twips)", "routes.geojson", false},
            {"GeoJSON (WGS-84, PROJ)", "routes-wgs84.geojson", true},
            {"GPX (WGS-84, PROJ)", "routes.gpx", true},
        };
        for (const auto &format : formats) {
            const QString file = dir.filePath(QLatin1String(format.file));
            const grivo::Georeference *geo = format.georeferenced ? &map : nullptr;
            const double exported = Points / secondsOf([&] { grivo::RouteExchange::exportRoutes(source, file, geo); });
            const QString target = dir.filePath(QLatin1String(format.file) + QStringLiteral(".mdb"));
            grivo::createRouteDatabase(target);
            int rows = 0;
            const double imported = Points / secondsOf([&] { rows = grivo::RouteExchange::importRoutes(target, file, geo); });
            if (rows != Points)
                throw grivo::Error(0, QStringLiteral("%1 imported %2 of %3 points").arg(QLatin1String(format.label)).arg(rows).arg(Points));
            std::printf("%-28s %14.0f %14.0f %9.2fx %9.2fx\n", format.label, exported, imported, bare / exported, bare / imported);
            for (const auto &[what, rate] : {std::pair{"export", exported}, std::pair{"import", imported}})
                std::printf("ROW | %-58s | %10.0f pt/s     | %10.0f pt/s     | %6.2fx | report\n",
                            qPrintable(QStringLiteral("%1 %2, 1,000,000 points").arg(QLatin1String(what), QLatin1String(format.label))),
                            rate, bare, bare / rate);
        }
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "bench_exchange: %s\n", qUtf8Printable(error.description()));
        return 1;
    }
    return 0;
}
