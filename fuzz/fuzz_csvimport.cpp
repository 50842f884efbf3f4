// The CSV importer on arbitrary bytes: whatever the file holds, the import either builds a route
// database or fails with a numbered error.
#include "GrivoError.h"
#include "RouteTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_csvimport";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit its clean-up would run after Qt SQL's globals are gone.
    static auto *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();

    const QString csvPath = folder.filePath(QStringLiteral("input.csv"));
    const QString databasePath = folder.filePath(QStringLiteral("routes.mdb"));
    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || csv.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    csv.close();

    try {
        // Replace: every run after the first one also swaps the previous run's database.
        grivo::importRoutesCsv(databasePath, csvPath, grivo::ExistingFile::Replace);
    } catch (const grivo::Error &) {
    }
    return 0;
}
