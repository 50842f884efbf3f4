// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Measures the control's tracing: a 10,000-vertex polyline traced without delay against the
// same segments painted straight onto a QImage, an animated trace against its nominal time,
// and the A1 at the viewer's settings against its ideal of one millisecond a step.
// Run with QT_QPA_PLATFORM=offscreen, and under Xvfb for the A1's real repaints; figures are
// printed, never checked.

#include <grivo/Dialogs.h>
#include "DrawingSurface_p.h"
#include "Scheduler.h"
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int VertexCount = 10000;
constexpr int PolylineRuns = 7;
constexpr int AnimatedRuns = 5;

// A modal box would stop the run (the control reports a missing route database at start-up),
// so boxes are answered with their first button and only noted on stderr.
class QuietDialogs : public grivo::Dialogs
{
public:
    Answer messageBox(const Message &message, QWidget *) override
    {
        std::fprintf(stderr, "note: message box answered: %s\n", qPrintable(displayText(message.text).simplified()));
        return answersOf(message.buttons).constFirst();
    }
    QString inputBox(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &, const QList<QColor> &, QWidget *) override
    {
        return std::nullopt;
    }
};

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A random walk in whole twips that stays inside the surface; coordinates are kept distinct
// so the automatic point keys never need a disambiguating suffix.
std::vector<QPointF> randomWalk(double width, double height, double margin)
{
    std::mt19937 generator(20240611u);
    std::uniform_int_distribution<int> stepTwips(-600, 600);
    std::set<std::pair<int, int>> used;
    std::vector<QPointF> points;
    points.reserve(VertexCount);
    int x = int(width / 2), y = int(height / 2);
    const int minX = int(margin), maxX = int(width - margin), minY = int(margin), maxY = int(height - margin);
    while (int(points.size()) < VertexCount) {
        const int nx = std::clamp(x + stepTwips(generator), minX, maxX);
        const int ny = std::clamp(y + stepTwips(generator), minY, maxY);
        if (!used.insert({nx, ny}).second)
            continue;
        x = nx;
        y = ny;
        points.emplace_back(x, y);
    }
    return points;
}

QColor colorOf(uint bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
    long wakeUps = 0; // voluntary context switches: how often the process slept and woke
};

long voluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// The floor: one painter, every segment one drawLine, the surface's pen and pixel mapping.
Timing paintFloor(const std::vector<QPointF> &twips, QSize size, const QColor &color, int penWidth, double tpp,
                  bool painterPerSegment)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPen pen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const double cpu0 = cpuMs();
    QElapsedTimer timer;
    timer.start();
    if (painterPerSegment) {
        // What the surface does for each line: a painter of its own.
        for (std::size_t i = 0; i + 1 < twips.size(); ++i) {
            QPainter painter(&image);
            painter.setPen(pen);
            painter.drawLine(twips[i] / tpp, twips[i + 1] / tpp);
        }
    } else {
        QPainter painter(&image);
        painter.setPen(pen);
        for (std::size_t i = 0; i + 1 < twips.size(); ++i)
            painter.drawLine(twips[i] / tpp, twips[i + 1] / tpp);
    }
    const Timing t{double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
    return t;
}

Timing traceOnce(ucGrivo &control, const std::vector<QPointF> &twips)
{
    // Setting up the points is not what is measured.
    control.Point_Clear();
    control.Clear();
    for (const QPointF &p : twips)
        control.Point_Add(p.x(), p.y());
    QCoreApplication::processEvents();
    const double cpu0 = cpuMs();
    QElapsedTimer timer;
    timer.start();
    const bool ok = control.Disegna();
    const Timing t{double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
    if (!ok)
        std::fprintf(stderr, "Disegna failed: %s\n", qPrintable(control.Errore()));
    return t;
}

// Disegna lets events run once per point while reading them, and five times per segment while
// tracing (once in the loop, four times in the two-point fit); this is that many idle calls
// on their own, for the breakdown.
constexpr int EventRunsPerTrace = 2 + VertexCount + 5 * (VertexCount - 1);

Timing idleEventRuns(int calls)
{
    const double cpu0 = cpuMs();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

// The A1's branches, each a list of points in ordinale order, from the committed motorway rows.
QMap<int, std::vector<QPointF>> a1Branches()
{
    QMap<int, QMap<int, QPointF>> rows;
    QFile file(QStringLiteral(GRIVO_MOTORWAYS_CSV));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.readLine(); // header
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char(','));
        if (f.size() == 5 && f[0] == QLatin1String("A1"))
            rows[f[1].toInt()][f[2].toInt()] = QPointF(f[3].toDouble(), f[4].toDouble());
    }
    QMap<int, std::vector<QPointF>> branches;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        branches[it.key()] = std::vector<QPointF>(it.value().cbegin(), it.value().cend());
    return branches;
}

// One press of the viewer's A1 button: every branch fed with Point_Add and traced with Disegna.
Timing traceBranches(ucGrivo &control, const QMap<int, std::vector<QPointF>> &branches)
{
    control.Clear();
    QCoreApplication::processEvents();
    const double cpu0 = cpuMs();
    const long switches0 = voluntarySwitches();
    QElapsedTimer timer;
    timer.start();
    for (const std::vector<QPointF> &points : branches) {
        control.Point_Clear();
        for (const QPointF &p : points)
            control.Point_Add(p.x(), p.y());
        if (!control.Disegna())
            std::fprintf(stderr, "Disegna failed: %s\n", qPrintable(control.Errore()));
    }
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0, voluntarySwitches() - switches0};
}

// The floor of the A1: the same number of steps, each only the tracing's whole-millisecond
// wait, nothing drawn.
Timing waitOnly(qsizetype steps)
{
    grivo::Scheduler &scheduler = grivo::Scheduler::current();
    const double cpu0 = cpuMs();
    const long switches0 = voluntarySwitches();
    QElapsedTimer timer;
    timer.start();
    qint64 now = scheduler.nowMs();
    for (qsizetype i = 0; i < steps; ++i)
        now = scheduler.wait(0.1f, [] { return false; }, now);
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0, voluntarySwitches() - switches0};
}

// One line of the summary that scripts/bench.sh gathers from every benchmark.
void summaryRow(const char *what, double measured, double floor, const char *unit, const char *aim)
{
    std::printf("ROW | %-58s | %10.2f %-8s | %10.2f %-8s | %6.2fx | %s\n", what, measured, unit, floor, unit,
                measured / floor, aim);
}

// The viewer's control: the map with the size of its picture, Delay 0.1, DrawWidth 2, blue.
void benchA1()
{
    const QMap<int, std::vector<QPointF>> branches = a1Branches();
    if (branches.isEmpty()) {
        std::printf("\n3. A1: no rows found in %s\n", GRIVO_MOTORWAYS_CSV);
        return;
    }
    ucGrivo control;
    control.setAutoSize(true);
    control.setPicture(QPixmap(QStringLiteral(GRIVO_ITALIA_JPG)));
    control.setDelay(0.1f);
    control.setDrawWidth(2);
    control.setForeColor(0xFF0000);
    control.show();
    QCoreApplication::processEvents();
    auto *surface = control.findChild<grivo::DrawingSurface *>(QStringLiteral("pic_main"));
    surface->setRecording(true);
    traceBranches(control, branches); // warm-up, and the count of steps
    qsizetype steps = 0;
    for (const grivo::DrawOp &op : surface->recordedOps())
        steps += op.kind == grivo::DrawOp::Kind::Line;
    surface->setRecording(false);
    const double idealMs = double(steps);

    std::printf("\n3. A1 at the viewer's settings: Delay = 0.1 ms, DrawWidth = 2, %lld branches, %lld steps,"
                " control shown (platform %s)\n",
                static_cast<long long>(branches.size()), static_cast<long long>(steps),
                qPrintable(QGuiApplication::platformName()));
    std::printf("  %-6s %10s %10s %10s %10s %12s %12s %12s\n", "run", "wall ms", "/ ideal", "CPU ms", "CPU/wall %",
                "CPU us/step", "wake-ups/s", "waits CPU %");
    std::vector<double> walls, cpus, wakes, perStep, floorCpus;
    for (int run = 0; run < AnimatedRuns; ++run) {
        const Timing t = traceBranches(control, branches);
        const Timing w = waitOnly(steps);
        walls.push_back(t.wallMs);
        cpus.push_back(100.0 * t.cpuMs / t.wallMs);
        wakes.push_back(1000.0 * double(t.wakeUps) / t.wallMs);
        perStep.push_back(1000.0 * t.cpuMs / double(steps));
        floorCpus.push_back(100.0 * w.cpuMs / w.wallMs);
        std::printf("  %-6d %10.1f %10.2f %10.1f %10.2f %12.1f %12.0f %12.2f\n", run + 1, t.wallMs, t.wallMs / idealMs,
                    t.cpuMs, cpus.back(), perStep.back(), wakes.back(), floorCpus.back());
    }
    std::printf("  %-6s %10.1f %10.2f %10s %10.2f %12.1f %12.0f %12.2f   (ideal: %lld steps x 1 ms = %.0f ms)\n",
                "median", median(walls), median(walls) / idealMs, "", median(cpus), median(perStep), median(wakes),
                median(floorCpus), static_cast<long long>(steps), idealMs);
    std::printf("  (waits CPU %%: the same steps doing nothing but the whole-millisecond wait)\n");
    const QByteArray what = "CPU tracing the A1 at Delay 0.1 (% of a core), " + QGuiApplication::platformName().toUtf8();
    summaryRow(what.constData(), median(cpus), median(floorCpus), "%", "<= 10 %");
}

struct Row {
    const char *name;
    std::vector<double> wall, cpu;
};

void printRow(const Row &row, double floorMs)
{
    const double wall = median(row.wall);
    std::printf("  %-38s %10.2f %10.2f %8.2f\n", row.name, wall, median(row.cpu), wall / floorMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    grivo::Dialogs::setCurrent(&dialogs);

    ucGrivo control; // no host: run time
    auto *surface = control.findChild<grivo::DrawingSurface *>(QStringLiteral("pic_main"));
    const double tpp = surface->twipsPerPixelX();
    const QSize size = surface->image().size();
    const double widthTwips = surface->scaleWidth(), heightTwips = surface->scaleHeight();
    const int penWidth = control.DrawWidth();
    const QColor color = colorOf(control.ForeColor());

    const std::vector<QPointF> walk = randomWalk(widthTwips, heightTwips, 2 * tpp);

    std::printf("bench_tracing  (platform %s, surface %d x %d px = %.0f x %.0f twips, %.0f twips/px, pen %d px)\n\n",
                qPrintable(QGuiApplication::platformName()), size.width(), size.height(), widthTwips, heightTwips,
                tpp, penWidth);

    // --- 1. Delay = 0 on a 10,000-vertex polyline -------------------------------------------
    control.setDelay(0);
    Row floorRow{"QPainter floor (one painter)", {}, {}};
    Row perSegmentRow{"QPainter, a painter per segment", {}, {}};
    Row eventsRow{"processEvents x 59,997, idle", {}, {}};
    Row hiddenRow{"Disegna, control hidden", {}, {}};
    Row shownRow{"Disegna, control shown", {}, {}};

    // One warm-up of each, not counted.
    paintFloor(walk, size, color, penWidth, tpp, false);
    paintFloor(walk, size, color, penWidth, tpp, true);
    traceOnce(control, walk);
    idleEventRuns(EventRunsPerTrace);

    for (int run = 0; run < PolylineRuns; ++run) {
        const Timing f = paintFloor(walk, size, color, penWidth, tpp, false);
        floorRow.wall.push_back(f.wallMs);
        floorRow.cpu.push_back(f.cpuMs);
        const Timing p = paintFloor(walk, size, color, penWidth, tpp, true);
        perSegmentRow.wall.push_back(p.wallMs);
        perSegmentRow.cpu.push_back(p.cpuMs);
        const Timing h = traceOnce(control, walk);
        hiddenRow.wall.push_back(h.wallMs);
        hiddenRow.cpu.push_back(h.cpuMs);
        const Timing e = idleEventRuns(EventRunsPerTrace);
        eventsRow.wall.push_back(e.wallMs);
        eventsRow.cpu.push_back(e.cpuMs);
    }

    // A shown control repaints the changed rectangles whenever the trace lets events run.
    control.show();
    QCoreApplication::processEvents();
    traceOnce(control, walk);
    for (int run = 0; run < PolylineRuns; ++run) {
        const Timing s = traceOnce(control, walk);
        shownRow.wall.push_back(s.wallMs);
        shownRow.cpu.push_back(s.cpuMs);
    }

    const double floorMs = median(floorRow.wall);
    std::printf("1. Delay = 0, %d vertices (%d segments), median of %d runs\n", VertexCount, VertexCount - 1,
                PolylineRuns);
    std::printf("  %-38s %10s %10s %8s\n", "", "wall ms", "CPU ms", "/ floor");
    printRow(floorRow, floorMs);
    printRow(perSegmentRow, floorMs);
    printRow(eventsRow, floorMs);
    printRow(hiddenRow, floorMs);
    printRow(shownRow, floorMs);
    const QByteArray what = "Disegna 10,000 vertices, Delay 0, shown, vs one QPainter, " + QGuiApplication::platformName().toUtf8();
    summaryRow(what.constData(), median(shownRow.wall), floorMs, "ms", "<= 1.5x");

    // --- 2. Animated trace: Delay = 50, BaseStep = 15, 300 twips = 20 steps -----------------
    control.setDelay(50);
    control.setBaseStep(15);
    const double nominalMs = 20 * 50.0;
    const double y = std::round(heightTwips / 2);
    const double x0 = std::round(widthTwips / 2 - 150);
    std::vector<double> walls, cpus, perStep;
    std::printf("\n2. Animated: Delay = 50 ms, BaseStep = 15 twips, one 300-twip segment (20 steps), control shown\n");
    std::printf("  %-6s %10s %10s %10s %10s %12s\n", "run", "wall ms", "error %", "CPU ms", "CPU/wall %", "CPU us/step");
    for (int run = 0; run < AnimatedRuns; ++run) {
        const Timing t = traceOnce(control, {QPointF(x0, y), QPointF(x0 + 300, y)});
        walls.push_back(t.wallMs);
        cpus.push_back(100.0 * t.cpuMs / t.wallMs);
        perStep.push_back(1000.0 * t.cpuMs / 20);
        std::printf("  %-6d %10.1f %+10.2f %10.1f %10.2f %12.1f\n", run + 1, t.wallMs,
                    100.0 * (t.wallMs - nominalMs) / nominalMs, t.cpuMs, 100.0 * t.cpuMs / t.wallMs, perStep.back());
    }
    const double wallMedian = median(walls);
    std::printf("  %-6s %10.1f %+10.2f %10s %10.2f %12.1f\n", "median", wallMedian,
                100.0 * (wallMedian - nominalMs) / nominalMs, "", median(cpus), median(perStep));

    benchA1();
    return 0;
}
