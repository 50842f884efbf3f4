// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The property file form on arbitrary bytes: loading never crashes, and whatever it could read
// is saved and read back complete, with no error the second time.
#include "FuzzFiles.h"
#include <grivo/PropertyFile.h>

#include <QGuiApplication>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fonts and images want the GUI side of Qt; no display is needed for them.
    static int argc = 1;
    static char *argv[] = {const_cast<char *>("fuzz_propertyfile"), nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);

    const QString input = writeInputFile("input.grivo", data, size);
    QString error;
    const grivo::PropertyBag bag = grivo::PropertyFile::load(input, &error);

    const QString copy = siblingOf(input, "copy.grivo");
    QFile::remove(copy);
    if (!grivo::PropertyFile::save(copy, bag, &error)) {
        std::fprintf(stderr, "a loaded bag could not be saved: %s\n", qPrintable(error));
        std::abort();
    }
    const grivo::PropertyBag again = grivo::PropertyFile::load(copy, &error);
    if (!error.isEmpty() || again.keys() != bag.keys()) {
        std::fprintf(stderr, "a saved bag did not come back: %s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}
