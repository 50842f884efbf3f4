// Opening a route database from arbitrary bytes, read-only, and querying it when it opened: a
// file that is no database or a damaged one must fail with a numbered error, never crash.
#include "Database.h"
#include "GrivoError.h"
#include "RouteStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_opendb";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit its clean-up would run after Qt SQL's globals are gone.
    static auto *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();

    const QString path = folder.filePath(QStringLiteral("input.mdb"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    try {
        grivo::Database db;
        db.open(path, grivo::Database::Mode::ReadOnly);
        grivo::RouteStore routes(db);
        const QStringList names = routes.routeNames();
        // A few routes and branches are enough to reach every query; a large file must not
        // turn one input into minutes.
        for (const QString &tratto : names.mid(0, 4)) {
            const int branches = routes.branchCount(tratto);
            for (int ramo = 1; ramo <= std::min(branches, 3); ++ramo) {
                grivo::StaticResult rows = routes.branch(tratto, ramo);
                for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                    rows.field(QStringLiteral("X"));
            }
        }
        routes.allRows();
    } catch (const grivo::Error &) {
    }
    return 0;
}
