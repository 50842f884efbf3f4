// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Opening a route database from arbitrary bytes, read-only, and querying it when it opened: a
// file that is no database or a damaged one must fail with a numbered error, never crash.
#include <grivo/Database.h>
#include "FuzzFiles.h"
#include <grivo/GrivoError.h>
#include <grivo/RouteStore.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFileFuzzer("fuzz_opendb");
    const QString path = writeInputFile("input.mdb", data, size);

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
