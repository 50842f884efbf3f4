// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The CSV importer on arbitrary bytes: whatever the file holds, the import either builds a route
// database or fails with a numbered error.
#include "FuzzFiles.h"
#include <grivo/GrivoError.h>
#include <grivo/RouteTable.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFileFuzzer("fuzz_csvimport");
    const QString csvPath = writeInputFile("input.csv", data, size);
    const QString databasePath = siblingOf(csvPath, "routes.mdb");

    try {
        // Replace: every run after the first one also swaps the previous run's database.
        grivo::importRoutesCsv(databasePath, csvPath, grivo::ExistingFile::Replace);
    } catch (const grivo::Error &) {
    }
    return 0;
}
