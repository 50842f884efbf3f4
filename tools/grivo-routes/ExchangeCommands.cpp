// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ExchangeCommands.h"

#include "Georeference.h"
#include "RouteExchange.h"

#include <grivo/Database.h>

#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace grivo::ExchangeCommands {

namespace {

struct CommandLine
{
    QString picture;
    QStringList files;
};

CommandLine parse(const QStringList &arguments)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--picture")) {
            if (++i == arguments.size())
                throw UsageError{QStringLiteral("--picture needs a picture file")};
            line.picture = arguments.at(i);
        } else {
            line.files.append(arguments.at(i));
        }
    }
    return line;
}

std::unique_ptr<Georeference> georeference(const QString &picture)
{
    return picture.isEmpty() ? nullptr : std::make_unique<Georeference>(picture);
}

} // namespace

bool appends(const QStringList &arguments)
{
    const CommandLine line = parse(arguments);
    // A server's table is made by create; import appends to it.
    if (!line.picture.isEmpty()
        || (!line.files.isEmpty() && (QFileInfo::exists(line.files.first()) || Database::isServerAddress(line.files.first()))))
        return true;
    return line.files.size() == 2 && QFileInfo(line.files.at(1)).suffix().toLower() != QLatin1String("csv");
}

int exportCommand(const QStringList &arguments)
{
    const CommandLine line = parse(arguments);
    if (line.files.size() != 2)
        throw UsageError{QStringLiteral("'export' takes a database file and a file to write")};
    const auto geo = georeference(line.picture);
    const int points = RouteExchange::exportRoutes(line.files.at(0), line.files.at(1), geo.get());
    std::printf("Exported %d points to %s\n", points, qUtf8Printable(Database::withoutPassword(line.files.at(1))));
    return 0;
}

int importCommand(const QStringList &arguments)
{
    const CommandLine line = parse(arguments);
    if (line.files.size() != 2)
        throw UsageError{QStringLiteral("'import' takes a database file and a file to read")};
    const QString shown = Database::withoutPassword(line.files.at(0));
    if (!Database::isServerAddress(line.files.at(0)) && !QFileInfo::exists(line.files.at(0)))
        throw UsageError{QStringLiteral("'%1' does not exist; make it with 'grivo-routes create' first").arg(shown)};
    const auto geo = georeference(line.picture);
    const int points = RouteExchange::importRoutes(line.files.at(0), line.files.at(1), geo.get());
    std::printf("Imported %d points into %s\n", points, qUtf8Printable(shown));
    return 0;
}

int listCommand(const QStringList &arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("'list' takes one database file")};
    std::fputs(qUtf8Printable(RouteExchange::listRoutes(arguments.first())), stdout);
    return 0;
}

} // namespace grivo::ExchangeCommands
