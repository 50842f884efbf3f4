// grivo-routes: creates the route databases of the control and of the viewer.
//
//   grivo-routes create <database-file>             an empty route database (the file must not exist)
//   grivo-routes import <database-file> <csv-file>  a new route database filled from a CSV file
//                                                   with the header tratto,ramo,ordinale,X,Y;
//                                                   an existing file is replaced only on success

#include "GrivoError.h"
#include "RouteTable.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char Usage[] =
    "Usage:\n"
    "  grivo-routes create <database-file>\n"
    "      Creates an empty route database (table GRIVO). Fails if the file exists.\n"
    "  grivo-routes import <database-file> <csv-file>\n"
    "      Creates a new route database from a CSV file whose first line is\n"
    "      tratto,ramo,ordinale,X,Y. An existing database file is replaced, and only\n"
    "      when every row was imported.\n";

int usageError(const QString &message)
{
    std::fprintf(stderr, "grivo-routes: %s\n\n%s", qUtf8Printable(message), Usage);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("missing command"));

    const QString &command = args.first();
    try {
        if (command == QLatin1String("create")) {
            if (args.size() != 2)
                return usageError(QStringLiteral("'create' takes one database file"));
            grivo::createRouteDatabase(args.at(1));
            std::printf("Created %s\n", qUtf8Printable(args.at(1)));
        } else if (command == QLatin1String("import")) {
            if (args.size() != 3)
                return usageError(QStringLiteral("'import' takes a database file and a CSV file"));
            const int rows = grivo::importRoutesCsv(args.at(1), args.at(2));
            std::printf("Imported %d rows into %s\n", rows, qUtf8Printable(args.at(1)));
        } else {
            return usageError(QStringLiteral("unknown command '%1'").arg(command));
        }
    } catch (const grivo::Error &error) {
        // Engine failures are HRESULT-like numbers, readable only in hex.
        const QString number = error.number() < 0 ? QStringLiteral("0x%1").arg(uint(error.number()), 8, 16, QLatin1Char('0'))
                                                  : QString::number(error.number());
        std::fprintf(stderr, "grivo-routes: %s (error %s)\n", qUtf8Printable(error.description()), qUtf8Printable(number));
        return 1;
    }
    return 0;
}
