// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace grivo {

// The route tool's exchange commands, over RouteExchange:
//
//   export [--picture <picture>] <database-file> <file.csv|.geojson|.gpx>
//   import [--picture <picture>] <database-file> <file.csv|.geojson|.gpx>   (into an existing database)
//   list <database-file>
//
// Each prints what it did and returns the exit status; failures throw grivo::Error, a wrong
// command line throws ExchangeCommands::UsageError.
namespace ExchangeCommands {

struct UsageError
{
    QString message;
};

/// True when "import" with these arguments appends into an existing database: the target
/// exists, a picture is named or the file is not CSV. Otherwise import builds a new database
/// from a CSV file.
bool appends(const QStringList &arguments);

int exportCommand(const QStringList &arguments);
int importCommand(const QStringList &arguments);
int listCommand(const QStringList &arguments);

} // namespace ExchangeCommands

} // namespace grivo
