// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Draws three example charts with the control in scale-system mode and saves them as PNG
// files for the documentation: numbers with ticks, numbers with a grid, a date axis. With
// --settings it draws only the date chart, opens the scale settings dialog over it and saves
// that part of the screen; this needs a real display, such as Xvfb's. With --about it saves the
// control's about box instead, opened at the centre of the screen.
//
//   QT_QPA_PLATFORM=offscreen chartshots [output folder]     (default: the current folder)
//   xvfb-run -s "-screen 0 1024x768x24" chartshots --settings [output folder]
//   xvfb-run -s "-screen 0 1024x768x24" chartshots --about [output folder]

#include <grivo/GrivoError.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Capture = std::function<QImage(ucGrivo &)>;

// Sets the chart up, draws its axes and traces its points, then saves what the control shows
// (or what capture makes of it).
bool shoot(const QString &file, const std::function<void(ucGrivo &)> &setUp, const Capture &capture = {})
{
    ucGrivo chart;
    chart.setFont(QFont(QStringLiteral("Arial"), 8));
    chart.setMapStyle(ucGrivo::ScaleSystem);
    chart.setBackColor(0xFFFFFF);
    chart.setDrawWidth(2);
    chart.show();
    try {
        setUp(chart);
        if (!chart.SetScaleUnit()) {
            std::fprintf(stderr, "%s: SetScaleUnit failed: %s\n", qPrintable(file), qPrintable(chart.Errore()));
            return false;
        }
        if (!chart.Disegna()) {
            std::fprintf(stderr, "%s: Disegna failed: %s\n", qPrintable(file), qPrintable(chart.Errore()));
            return false;
        }
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "%s: error %d: %s\n", qPrintable(file), error.number(), qPrintable(error.description()));
        return false;
    }
    const QImage image = capture ? capture(chart) : chart.grab().toImage();
    if (image.isNull() || !image.save(file)) {
        std::fprintf(stderr, "%s: cannot write the file\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// The chart in the middle of the screen with the settings dialog open over it, as the screen
// shows them both.
QImage withSettingsDialog(ucGrivo &chart)
{
    QScreen *screen = chart.screen();
    chart.move(screen->geometry().center() - chart.rect().center());
    QImage shot;
    // Once both windows are on the screen: take the picture, then close the dialog, which
    // ends the wait inside EditScaleSetting.
    QTimer::singleShot(700, &chart, [&chart, &shot, screen] {
        shot = screen->grabWindow(0, chart.x(), chart.y(), chart.width(), chart.height()).toImage();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmUnit") && window->isVisible())
                window->close();
        }
    });
    chart.EditScaleSetting(0, QString());
    return shot;
}

void dateChart(ucGrivo &chart)
{
    const QDate first(2023, 1, 1);
    chart.setMinX(first);
    chart.setMaxX(QDate(2023, 12, 31));
    chart.setUnitX(60);
    chart.setMinY(0);
    chart.setMaxY(40);
    chart.setUnitY(5);
    // Monthly average temperatures, mid-month.
    const double celsius[] = {7, 8, 12, 15, 19, 24, 27, 27, 22, 17, 12, 8};
    for (int month = 0; month < 12; ++month)
        chart.Point_Add(QDate(2023, month + 1, 15), celsius[month]);
}

// The about box as the control's About shows it.
bool shootAbout(const QString &file)
{
    ucGrivo control;
    QCursor::setPos(control.screen()->geometry().center());
    control.About();
    QWidget *box = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("fabout") && window->isVisible())
            box = window;
    }
    if (!box || !box->grab().toImage().save(file)) {
        std::fprintf(stderr, "%s: no about box to save\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QStringList arguments = app.arguments().mid(1);
    const bool settings = arguments.removeAll(QStringLiteral("--settings")) > 0;
    const bool about = arguments.removeAll(QStringLiteral("--about")) > 0;
    const QDir folder(arguments.isEmpty() ? QDir::currentPath() : arguments.first());

    if (about)
        return shootAbout(folder.filePath(QStringLiteral("grivo-about.png"))) ? 0 : 1;
    if (settings)
        return shoot(folder.filePath(QStringLiteral("chart-settings.png")), dateChart, withSettingsDialog) ? 0 : 1;

    bool ok = shoot(folder.filePath(QStringLiteral("chart-ticks.png")), [](ucGrivo &chart) {
        chart.setMaxY(1000);
        chart.setUnitY(100);
        for (int x = 0; x <= 100; x += 5)
            chart.Point_Add(x, 500 + 400 * std::sin(x / 16.0));
    });

    ok &= shoot(folder.filePath(QStringLiteral("chart-grid.png")), [](ucGrivo &chart) {
        chart.setViewGrid(true);
        chart.setGridColor(0xC0C0C0);
        chart.setMinY(-50);
        chart.setMaxY(50);
        for (int x = 0; x <= 100; x += 4)
            chart.Point_Add(x, 45 * std::exp(-x / 40.0) * std::cos(x / 6.0));
    });

    ok &= shoot(folder.filePath(QStringLiteral("chart-dates.png")), dateChart);

    return ok ? 0 : 1;
}
