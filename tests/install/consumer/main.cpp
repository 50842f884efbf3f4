// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/GrivoError.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QTextStream>
#include <cmath>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ucGrivo chart;
    chart.setMapStyle(ucGrivo::ScaleSystem);
    chart.setMaxX(250);
    chart.Point_Add(10, 20);
    chart.Point_Add(200, 80);
    QTextStream out(stdout);
    out << "points " << chart.Point_Count() << " maxX " << chart.MaxX().toDouble() << Qt::endl;
    try {
        chart.setBaseStep(std::nanf("")); // no step can be made of it
    } catch (const grivo::Error &error) {
        out << "error " << error.number() << Qt::endl;
    }
    return 0;
}
