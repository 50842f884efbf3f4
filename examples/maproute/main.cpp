// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// A map with a route traced on it. The route is written into a small route database first;
// the control reads the database that GRIVO_ROUTE_DATABASE names (without it, grivo.mdb
// beside the library) and traces a stored route, branch by branch, with DisegnaTracciato.
//
//   maproute                  traces the route in a window
//   maproute --grab FILE.png  traces it, saves the window's picture and quits

#include <grivo/RoutePoint.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString RouteName = QStringLiteral("Giro dell'isola");

// The route's vertices in picture pixels: once around the island.
const QList<QPoint> Loop = {{60, 160}, {120, 60}, {260, 40}, {380, 110}, {360, 240}, {200, 280}, {60, 160}};

// The map: an island in the sea. A program would load its own, e.g. QPixmap("map.jpg").
QPixmap islandPicture()
{
    QPixmap picture(440, 320);
    picture.fill(QColor(70, 130, 180));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 160, 70));
    painter.drawEllipse(QRect(90, 75, 260, 170));
    return picture;
}

// A new route database holding the route as one branch (ramo 1), its points in order.
void storeRoute(const QString &file)
{
    grivo::createRouteDatabase(file);
    grivo::RouteStore routes(file, grivo::Database::Mode::ReadWrite);
    int ordinale = 0;
    for (const QPoint &vertex : Loop) {
        // Positions on the map are twips: 15 a pixel on a 96-DPI screen.
        routes.insertPoint({++ordinale, RouteName, 1, vertex.x() * 15.0, vertex.y() * 15.0});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("grab"), QStringLiteral("Save the window's picture and quit."), QStringLiteral("file")});
    options.process(app);

    // A throwaway database for the example; a program keeps its routes in a file of its own.
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("percorsi.mdb"));
    storeRoute(database);
    // Read when the control opens its database, at its first show.
    qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(database));

    ucGrivo map; // map mode is the default MapStyle
    map.setWindowTitle(RouteName);
    map.setAutoSize(true); // the control takes the picture's size
    map.setPicture(islandPicture());
    map.setForeColor(0x0000FF); // colours are 0x00BBGGRR: red
    map.setDrawWidth(3);
    map.setDelay(2); // milliseconds between steps of the animation
    map.show();
    // Traced once the event loop runs, so that closing the window during the animation ends
    // the program.
    QTimer::singleShot(0, &map, [&] {
        const bool drawn = map.DisegnaTracciato(RouteName); // returns once the route is drawn
        if (options.isSet(QStringLiteral("grab")))
            app.exit(drawn && map.grab().save(options.value(QStringLiteral("grab"))) ? 0 : 1);
    });
    return app.exec();
}
