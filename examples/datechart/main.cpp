// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// A chart of dated values: the control in scale-system mode, with dates on X, a grid, and
// the points traced as a line.
//
//   datechart                  draws the chart in a window
//   datechart --grab FILE.png  draws it, saves the window's picture and quits

#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("grab"), QStringLiteral("Save the window's picture and quit."), QStringLiteral("file")});
    options.process(app);

    ucGrivo chart;
    chart.setWindowTitle(QStringLiteral("Temperatura media 2023"));
    chart.setMapStyle(ucGrivo::ScaleSystem);
    // The range must hold every point: Point_Add throws grivo::Error 1024-1027 outside it.
    chart.setMinX(QDate(2023, 1, 1)); // a date makes X a date axis
    chart.setMaxX(QDate(2023, 12, 31));
    chart.setUnitX(30); // days between ticks
    chart.setMinY(0);
    chart.setMaxY(30);
    chart.setUnitY(5);
    chart.setViewGrid(true); // grid lines across the plot instead of tick marks
    chart.setGridColor(0x808080); // colours are 0x00BBGGRR; the axes take this one too
    chart.setForeColor(0xC00000); // the trace: dark blue
    chart.setDrawWidth(2);
    chart.show();

    // Monthly averages in °C, on the 15th.
    const double celsius[] = {7, 8, 12, 15, 19, 24, 27, 27, 22, 17, 12, 8};
    for (int month = 1; month <= 12; ++month)
        chart.Point_Add(QDate(2023, month, 15), celsius[month - 1]);

    chart.SetScaleUnit(); // draws the axes for the range set above; until then they show the old one
    chart.Disegna(); // traces the points

    if (options.isSet(QStringLiteral("grab")))
        return chart.grab().save(options.value(QStringLiteral("grab"))) ? 0 : 1;
    return app.exec();
}
