// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Measures what loading Corvena's stored control costs: ReadProperties with its run-time
// setup (layout to the picture, the font, the point collection and the route database)
// against constructing a bare control. Medians of alternating runs, printed side by side;
// figures are printed, never checked. Run with QT_QPA_PLATFORM=offscreen.

#include <grivo/PropertyBag.h>
#include "RecordingDialogs.h"
#include <grivo/RouteTable.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 41;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The four things Corvena's stored window holds for its control.
grivo::PropertyBag corvenasStore(const QPixmap &map)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    grivo::PropertyBag bag;
    bag.insert(QStringLiteral("_extentx"), 12409);
    bag.insert(QStringLiteral("_extenty"), 12753);
    bag.insert(QStringLiteral("picture"), map);
    bag.insert(QStringLiteral("autosize"), true);
    bag.insert(QStringLiteral("font"), font);
    return bag;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    grivo::RecordingDialogs dialogs; // answers every box at once; any box is a fault of this set-up

    const QPixmap map(QStringLiteral(GRIVO_ITALIA_JPG));
    if (map.isNull()) {
        std::fprintf(stderr, "cannot load %s\n", GRIVO_ITALIA_JPG);
        return 1;
    }
    // The route database the setup opens in map mode: an empty one of our own.
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("grivo.mdb"));
    grivo::createRouteDatabase(database);
    qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(database));
    const grivo::PropertyBag bag = corvenasStore(map);

    std::vector<double> bare, read, both;
    // One warm-up of each, not counted.
    {
        ucGrivo warm;
        warm.ReadProperties(bag);
    }
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto plain = std::make_unique<ucGrivo>();
        bare.push_back(msSince(timer));
        plain.reset();

        timer.start();
        auto loaded = std::make_unique<ucGrivo>();
        const double constructed = msSince(timer);
        loaded->ReadProperties(bag);
        const double total = msSince(timer);
        read.push_back(total - constructed);
        both.push_back(total);
        if (loaded->size() != QSize(469, 482))
            std::fprintf(stderr, "note: the body is %d x %d px, not the picture's 469 x 482\n", loaded->width(), loaded->height());
    }

    const double bareMs = median(bare), readMs = median(read), bothMs = median(both);
    std::printf("bench_readproperties  (platform %s, picture %d x %d px, median of %d alternating runs)\n\n",
                qPrintable(QGuiApplication::platformName()), map.width(), map.height(), Runs);
    std::printf("  %-52s %10s %10s\n", "", "ms", "/ bare");
    std::printf("  %-52s %10.3f %10.2f\n", "construct a bare ucGrivo", bareMs, 1.0);
    std::printf("  %-52s %10.3f %10.2f\n", "ReadProperties + run-time setup (Corvena's store)", readMs, readMs / bareMs);
    std::printf("  %-52s %10.3f %10.2f\n", "construct + ReadProperties", bothMs, bothMs / bareMs);
    std::printf("\nROW | %-58s | %10.3f %-8s | %10.3f %-8s | %6.2fx | %s\n",
                "Read + run-time setup of Corvena's control vs bare ucGrivo", readMs, "ms", bareMs, "ms",
                readMs / bareMs, "report");
    for (const grivo::Dialogs::Message &message : dialogs.messages())
        std::fprintf(stderr, "note: message box: %s\n", qPrintable(grivo::Dialogs::displayText(message.text).simplified()));
    return dialogs.messages().isEmpty() ? 0 : 1;
}
