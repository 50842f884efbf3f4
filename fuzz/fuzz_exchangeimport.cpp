// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The GeoJSON and GPX imports on arbitrary bytes: the first byte chooses the format, the rest
// is the file. Whatever it holds, the import appends its routes or fails with a numbered error,
// and the database is left a route database either way.
#include "FuzzFiles.h"
#include "Georeference.h"
#include "RouteExchange.h"
#include <grivo/GrivoError.h>
#include <grivo/RouteTable.h>

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFileFuzzer("fuzz_exchangeimport");
    if (size == 0)
        return 0;
    const bool gpx = data[0] & 1;
    const QString input = writeInputFile(gpx ? "input.gpx" : "input.geojson", data + 1, size - 1);
    const QString database = siblingOf(input, "routes.mdb");
    // GPX speaks longitude and latitude: the picture's georeference places them on the map.
    static const grivo::Georeference map(QStringLiteral(GRIVO_ITALIA_JPG));

    QFile::remove(database);
    grivo::createRouteDatabase(database);
    try {
        grivo::RouteExchange::importRoutes(database, input, gpx ? &map : nullptr);
    } catch (const grivo::Error &) {
    }
    return 0;
}
