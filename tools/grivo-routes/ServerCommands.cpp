// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ServerCommands.h"

#include <grivo/Database.h>

#include <cstdio>

namespace servercommands {

int copy(const QStringList &locations, grivo::ExistingFile existing)
{
    if (locations.size() != 2) {
        std::fputs("grivo-routes: 'copy' takes a source and a target route database (file or postgresql:// address)\n", stderr);
        return 2;
    }
    const int rows = grivo::copyRoutes(locations.at(0), locations.at(1), existing);
    std::printf("Copied %d rows from %s to %s\n", rows, qUtf8Printable(grivo::Database::withoutPassword(locations.at(0))),
                qUtf8Printable(grivo::Database::withoutPassword(locations.at(1))));
    return 0;
}

int create(const QString &address, grivo::ExistingFile existing)
{
    grivo::createRouteDatabase(address, existing);
    std::printf("Created the route table on %s\n", qUtf8Printable(grivo::Database::withoutPassword(address)));
    return 0;
}

} // namespace servercommands
