// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Eight designers creating ten routes each at the same time on one route database, as the
// control stores a creation (its own transaction, the route reserved, its branch chosen after
// the highest one, every point inserted on its own); against the floor of the same points
// written by bare prepared inserts, one transaction per route, in the same run. Prints committed
// points per second, wall and CPU time side by side, and the routes committed of 80: a route
// that met a busy database is counted as lost. Not a test: nothing fails on a time.
//
//   bench_designers [rounds] [server address]   (default 5 rounds; the server's maintenance
//                                                database, or GRIVO_BENCH_SERVER)

#include <grivo/Database.h>
#include <grivo/GrivoError.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int Designers = 8;
constexpr int RoutesPerDesigner = 10;
constexpr int PointsPerRoute = 200;
using Clock = std::chrono::steady_clock;

struct Figures
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int committedRoutes = 0;
};

QString routeName(int designer, int route)
{
    return QStringLiteral("Disegnatore %1 tracciato %2").arg(designer).arg(route);
}

// One designer through the library, as the control records a creation.
int designThroughLibrary(const QString &location, int designer)
{
    int committed = 0;
    try {
        grivo::RouteStore store(location, grivo::Database::Mode::ReadWrite);
        grivo::Database &db = store.connection();
        for (int route = 0; route < RoutesPerDesigner; ++route) {
            const QString name = routeName(designer, route);
            try {
                db.beginTransaction();
                store.reserveRoute(name);
                const QVariantList branches = store.branchNumbers(name);
                const int ramo = branches.isEmpty() ? 1 : branches.last().toInt() + 1;
                for (int point = 1; point <= PointsPerRoute; ++point)
                    store.insertPoint({point, name, ramo, double(point), double(designer)});
                db.commit();
                ++committed;
            } catch (const grivo::Error &error) {
                std::fprintf(stderr, "designer %d lost a route: %s\n", designer, qUtf8Printable(error.description()));
                if (db.inTransaction())
                    db.rollback();
            }
        }
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "designer %d: %s\n", designer, qUtf8Printable(error.description()));
    }
    return committed;
}

// The floor: the same rows by bare prepared inserts of Qt SQL, with the same busy wait.
int designBare(const QString &location, int designer)
{
    const bool server = grivo::Database::isServerAddress(location);
    const QString connectionName = QStringLiteral("bare-%1").arg(designer);
    int committed = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connectionName);
        if (server) {
            const QUrl url(location);
            db.setHostName(url.host());
            db.setPort(url.port(5432));
            db.setUserName(url.userName());
            db.setPassword(url.password());
            db.setDatabaseName(url.path().mid(1));
        } else {
            db.setDatabaseName(location);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        }
        if (db.open()) {
            QSqlQuery statement(db);
            statement.exec(server ? QStringLiteral("SET lock_timeout = 2000") : QStringLiteral("SELECT 1"));
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO GRIVO (ordinale, tratto, ramo, X, Y) VALUES (?, ?, ?, ?, ?)"));
            for (int route = 0; route < RoutesPerDesigner; ++route) {
                const QString name = routeName(designer, route) + QStringLiteral(" nudo");
                bool ok = statement.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
                for (int point = 1; ok && point <= PointsPerRoute; ++point) {
                    insert.bindValue(0, point);
                    insert.bindValue(1, name);
                    insert.bindValue(2, 1);
                    insert.bindValue(3, double(point));
                    insert.bindValue(4, double(designer));
                    ok = insert.exec();
                }
                ok = ok && statement.exec(QStringLiteral("COMMIT"));
                if (ok)
                    ++committed;
                else
                    statement.exec(QStringLiteral("ROLLBACK"));
            }
        } else {
            std::fprintf(stderr, "bare designer %d: %s\n", designer, qUtf8Printable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return committed;
}

Figures runDesigners(const QString &location, const std::function<int(const QString &, int)> &design)
{
    std::atomic<int> committed{0};
    const std::clock_t cpuStart = std::clock(); // the whole process: every designer's thread
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int designer = 0; designer < Designers; ++designer)
        threads.emplace_back([&, designer] { committed += design(location, designer); });
    for (std::thread &thread : threads)
        thread.join();
    Figures figures;
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    figures.committedRoutes = committed;
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A fresh route database for one round: a file in folder, or a database of its own on the server.
QString freshDatabase(const QString &folder, const QString &server, int round, const char *kind)
{
    if (server.isEmpty()) {
        const QString path = QStringLiteral("%1/%2-%3.mdb").arg(folder, QLatin1String(kind)).arg(round);
        grivo::createRouteDatabase(path);
        return path;
    }
    const QString name = QStringLiteral("grivo_bench_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(QLatin1String(kind)).arg(round);
    grivo::Database admin;
    admin.open(server, grivo::Database::Mode::ReadWrite);
    admin.execute(QStringLiteral("CREATE DATABASE ") + name);
    QUrl url(server);
    url.setPath(QLatin1Char('/') + name);
    grivo::createRouteDatabase(url.toString());
    return url.toString();
}

void dropDatabase(const QString &server, const QString &location)
{
    if (server.isEmpty())
        return;
    grivo::Database admin;
    admin.open(server, grivo::Database::Mode::ReadWrite);
    admin.execute(QStringLiteral("DROP DATABASE ") + QUrl(location).path().mid(1) + QStringLiteral(" WITH (FORCE)"));
}

void compare(const QString &title, const QString &server, int rounds)
{
    QTemporaryDir folder;
    std::vector<double> libraryWall, libraryCpu, bareWall, bareCpu;
    int libraryLost = 0, bareLost = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer machine.
        for (int turn = 0; turn < 2; ++turn) {
            const bool library = (round + turn) % 2 == 0;
            const QString location = freshDatabase(folder.path(), server, round, library ? "library" : "bare");
            const Figures figures = runDesigners(location, library ? designThroughLibrary : designBare);
            dropDatabase(server, location);
            (library ? libraryWall : bareWall).push_back(figures.wallSeconds);
            (library ? libraryCpu : bareCpu).push_back(figures.cpuSeconds);
            (library ? libraryLost : bareLost) += Designers * RoutesPerDesigner - figures.committedRoutes;
        }
    }
    const double points = Designers * RoutesPerDesigner * PointsPerRoute;
    std::printf("%s: %d designers x %d routes x %d points, %d rounds\n", qUtf8Printable(title), Designers,
                RoutesPerDesigner, PointsPerRoute, rounds);
    std::printf("  %-28s %12s %12s\n", "", "library", "bare inserts");
    std::printf("  %-28s %12.0f %12.0f\n", "points/s (median wall)", points / median(libraryWall), points / median(bareWall));
    std::printf("  %-28s %12.3f %12.3f\n", "CPU s of this process", median(libraryCpu), median(bareCpu));
    std::printf("  %-28s %12d %12d\n", "routes lost of all rounds", libraryLost, bareLost);
    std::printf("  ratio library / bare: %.2fx by wall time, %.2fx by CPU time (of this process)\n",
                median(bareWall) / median(libraryWall), median(bareCpu) / median(libraryCpu));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString server = argc > 2 ? QString::fromLocal8Bit(argv[2]) : qEnvironmentVariable("GRIVO_BENCH_SERVER");
    try {
        compare(QStringLiteral("SQLite file"), QString(), rounds);
        if (!server.isEmpty())
            compare(QStringLiteral("PostgreSQL server"), server, rounds);
        else
            std::printf("PostgreSQL server: skipped (give its address, or set GRIVO_BENCH_SERVER)\n");
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "bench_designers: %s\n", qUtf8Printable(error.description()));
        return 1;
    }
    return 0;
}
