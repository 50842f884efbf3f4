// Draws three example charts with the control in scale-system mode and saves them as PNG
// files for the documentation: numbers with ticks, numbers with a grid, a date axis.
//
//   QT_QPA_PLATFORM=offscreen chartshots [output folder]     (default: the current folder)

#include "GrivoError.h"
#include "ucGrivo.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Sets the chart up, draws its axes and traces its points, then saves what the control shows.
bool shoot(const QString &file, const std::function<void(ucGrivo &)> &setUp)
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
    if (!chart.grab().save(file)) {
        std::fprintf(stderr, "%s: cannot write the file\n", qPrintable(file));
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
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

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

    ok &= shoot(folder.filePath(QStringLiteral("chart-dates.png")), [](ucGrivo &chart) {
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
    });

    return ok ? 0 : 1;
}
