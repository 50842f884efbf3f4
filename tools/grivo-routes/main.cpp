// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// grivo-routes: creates the route databases of the control and of the viewer.
//
//   grivo-routes create [--replace] <database-file>             an empty route database
//   grivo-routes import [--replace] <database-file> <csv-file>  a new route database filled from
//                                                               a CSV file with the header
//                                                               tratto,ramo,ordinale,X,Y
//   grivo-routes export / import / list                         exchange as CSV, GeoJSON, GPX
//   grivo-routes copy [--replace] <from> <to>                  routes between files and servers
//   grivo-routes render [options] <database-file> <picture> <output.png|.svg>
//                                                               routes drawn over a picture
//   grivo-routes --help | --version

#include <grivo/Database.h>
#include "ErrorText.h"
#include "ExchangeCommands.h"
#include <grivo/GrivoError.h>
#include "Passwords.h"
#include "Render.h"
#include <grivo/RouteTable.h>
#include "ServerCommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

const char Usage[] =
    "Usage:\n"
    "  grivo-routes --help | --version\n"
    "  grivo-routes create [--replace] <database-file>\n"
    "      Creates an empty route database (table GRIVO).\n"
    "  grivo-routes import [--replace] <database-file> <csv-file>\n"
    "      Creates a new route database from a UTF-8 CSV file whose first line is\n"
    "      tratto,ramo,ordinale,X,Y. Coordinates are twips, at most 10000000 in size.\n"
    "  grivo-routes export [--picture <picture>] <database-file> <file>\n"
    "      Writes every route to a .csv, .geojson or .gpx file. With a picture that has a\n"
    "      georeference (<picture>.geo.json) points are WGS-84 longitude and latitude, else\n"
    "      twips; GPX needs the picture.\n"
    "  grivo-routes import [--picture <picture>] <database-file> <file>\n"
    "      Appends the routes of a .csv, .geojson or .gpx file to an existing route database\n"
    "      in one transaction, each after the existing branches of its name. A bad file is\n"
    "      refused with its line or feature number and nothing is written.\n"
    "  grivo-routes list <database-file>\n"
    "      Prints the routes, their branches and point counts.\n"
    "  grivo-routes render [options] <database-file> <picture> <output.png|.svg>\n"
    "      Draws stored routes over a picture; 'grivo-routes render --help' lists the options.\n"
    "  grivo-routes copy [--replace] <from> <to>\n"
    "      Copies every route from one route database to another, whole or not at all.\n"
    "\n"
    "A database may also be a PostgreSQL server, named by a connection URI such as\n"
    "postgresql://designer@db.example/percorsi or postgresql:///?service=percorsi:\n"
    "'create' makes the table and its index there, 'copy' fills it from a file or saves it\n"
    "to one, 'import' appends to it. Keep the password off the command line, where other\n"
    "users can read it: libpq takes it from ~/.pgpass (or the file PGPASSFILE names), a\n"
    "service file (PGSERVICE, PGSERVICEFILE) or PGPASSWORD. A password given in the URI\n"
    "is warned about. Addresses are always printed without their passwords.\n"
    "\n"
    "import into a file that does not exist, or with --replace, builds a new database from a CSV\n"
    "file; create refuses an existing file unless --replace is given. --replace replaces only a\n"
    "route database, only when every row is in. The input file is never a target.\n";

QStringList g_arguments; // every message shows their addresses without passwords

int usageError(const QString &message)
{
    std::fprintf(stderr, "grivo-routes: %s\n\n%s", qUtf8Printable(hidePasswords(message, g_arguments)), Usage);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // As GNU tools do, --version and --help answer wherever they stand and end the run.
    const auto given = [argc, argv](const char *option) {
        return std::any_of(argv + 1, argv + argc, [option](const char *argument) { return qstrcmp(argument, option) == 0; });
    };
    if (given("--version")) {
        std::printf("grivo-routes %s\n", GRIVO_RELEASE_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        g_arguments.append(QString::fromLocal8Bit(argv[i]));
    warnOfCommandLinePasswords(g_arguments);
    if (argc > 1 && qstrcmp(argv[1], "render") == 0)
        return runRender(argc, argv); // it needs an application object with a GUI, and has a help of its own
    if (given("--help") || given("-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usageError(QStringLiteral("missing command"));
    for (const QString &argument : args) {
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("--replace")
            && argument != QLatin1String("--picture"))
            return usageError(QStringLiteral("unknown option '%1'").arg(argument));
    }

    const QString &command = args.first();
    QStringList files = args.mid(1);
    const auto existing = files.removeAll(QStringLiteral("--replace")) > 0 ? grivo::ExistingFile::Replace
                                                                            : grivo::ExistingFile::Refuse;
    try {
        if (command == QLatin1String("create")) {
            if (files.size() != 1)
                return usageError(QStringLiteral("'create' takes one database file"));
            if (grivo::Database::isServerAddress(files.at(0)))
                return servercommands::create(files.at(0), existing);
            grivo::createRouteDatabase(files.at(0), existing);
            std::printf("Created %s\n", qUtf8Printable(hidePasswords(files.at(0), g_arguments)));
        } else if (command == QLatin1String("import") && existing == grivo::ExistingFile::Refuse
                   && grivo::ExchangeCommands::appends(files)) {
            return grivo::ExchangeCommands::importCommand(files);
        } else if (command == QLatin1String("export")) {
            return grivo::ExchangeCommands::exportCommand(files);
        } else if (command == QLatin1String("list")) {
            return grivo::ExchangeCommands::listCommand(files);
        } else if (command == QLatin1String("import")) {
            if (files.size() != 2)
                return usageError(QStringLiteral("'import' takes a database file and a CSV file"));
            const int rows = grivo::importRoutesCsv(files.at(0), files.at(1), existing);
            std::printf("Imported %d rows into %s\n", rows, qUtf8Printable(hidePasswords(files.at(0), g_arguments)));
        } else if (command == QLatin1String("copy")) {
            return servercommands::copy(files, existing);
        } else {
            return usageError(QStringLiteral("unknown command '%1'").arg(command));
        }
    } catch (const grivo::ExchangeCommands::UsageError &error) {
        return usageError(error.message);
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "grivo-routes: %s (error %s)\n", qUtf8Printable(hidePasswords(error.description(), g_arguments)),
                     qUtf8Printable(errorNumberText(error.number())));
        return 1;
    }
    return 0;
}
