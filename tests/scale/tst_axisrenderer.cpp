// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AxisRenderer.h"
#include "AxisTicks.h"
#include "DrawingSurface_p.h"
#include "NumberTicker.h"
#include "ScaleMap.h"

#include <QTest>

using grivo::AxisRenderer;
using grivo::AxisTicks;
using grivo::DrawOp;
using grivo::ScaleMap;

using Lines = QList<QLineF>;

namespace {
// Plot 480 ... 6,480 across and 240 ... 5,930 down; 0 ... 100 on both axes.
ScaleMap chartMap()
{
    ScaleMap::Settings settings;
    settings.SurfaceWidth = 6960;
    settings.SurfaceHeight = 6170;
    ScaleMap map;
    map.compute(settings);
    return map;
}

const AxisTicks::Metrics fixedFont{[](const QString &text) { return 100.0 * text.size(); }, 200};

// One letter per operation: L a line, T a text.
QString kinds(const QList<DrawOp> &ops)
{
    QString result;
    for (const DrawOp &op : ops)
        result += op.kind == DrawOp::Kind::Line ? QLatin1Char('L') : op.kind == DrawOp::Kind::Text ? QLatin1Char('T') : QLatin1Char('?');
    return result;
}

Lines lines(const QList<DrawOp> &ops)
{
    Lines result;
    for (const DrawOp &op : ops) {
        if (op.kind == DrawOp::Kind::Line)
            result << QLineF(op.from, op.to);
    }
    return result;
}
} // namespace

class tst_axisrenderer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::DrawingSurface> surface;
    const ScaleMap map = chartMap();
    const grivo::NumberTicker numbers;

private Q_SLOTS:
    void init()
    {
        surface = std::make_unique<grivo::DrawingSurface>();
        surface->setRecording(true);
    }
    void cleanup() { surface.reset(); }

    void drawsSidesMarksAndLabelsOfEitherAxis_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<Lines>("sides");
        QTest::addColumn<Lines>("firstMarks");
        QTest::addColumn<QString>("firstTick");
        const Lines horizontal = {QLineF(480, 5930, 6480, 5930), QLineF(480, 240, 6480, 240)};
        const Lines vertical = {QLineF(480, 240, 480, 5930), QLineF(6480, 240, 6480, 5930)};
        // Marks six pixels into the plot from both sides, or one line across it.
        QTest::newRow("X ticks") << Qt::Horizontal << false << horizontal
                                 << Lines{QLineF(480, 5930, 480, 5840), QLineF(480, 240, 480, 330)} << "LLTT";
        QTest::newRow("X grid") << Qt::Horizontal << true << horizontal << Lines{QLineF(480, 5930, 480, 240)} << "LTT";
        // A Y tick's marks follow its labels.
        QTest::newRow("Y ticks") << Qt::Vertical << false << vertical
                                 << Lines{QLineF(480, 5930, 570, 5930), QLineF(6480, 5930, 6390, 5930)} << "TTLL";
        QTest::newRow("Y grid") << Qt::Vertical << true << vertical << Lines{QLineF(480, 5930, 6480, 5930)} << "TTL";
    }
    void drawsSidesMarksAndLabelsOfEitherAxis()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(bool, grid);
        QFETCH(Lines, sides);
        QFETCH(Lines, firstMarks);
        QFETCH(QString, firstTick);
        int calls = 0;
        AxisRenderer renderer(*surface, map, [&calls] {
            ++calls;
            return true;
        });
        renderer.setColor(Qt::green);
        renderer.setGrid(grid);
        AxisTicks ticks(map, {orientation, 0, 100, 50}, numbers, fixedFont);

        renderer.drawSides(orientation);
        QVERIFY(renderer.drawTicks(ticks));
        QCOMPARE(calls, 3); // after each of the ticks 0, 50 and 100
        const QList<DrawOp> ops = surface->recordedOps();
        QCOMPARE(kinds(ops), QStringLiteral("LL") + firstTick.repeated(3));
        QCOMPARE(lines(ops).mid(0, 2), sides);
        QCOMPARE(lines(ops).mid(2, firstMarks.size()), firstMarks);
        for (const DrawOp &op : ops) {
            if (op.kind == DrawOp::Kind::Line)
                QCOMPARE(op.color, QColor(Qt::green));
        }
    }

    void printsOnlyTheLabelsLeftStanding()
    {
        // Ticks 56.9 twips apart, labels 200 high: every fourth tick keeps its labels and marks.
        AxisRenderer renderer(*surface, map, [] { return true; });
        AxisTicks ticks(map, {Qt::Vertical, 0, 100, 1}, numbers, fixedFont);
        QVERIFY(renderer.drawTicks(ticks));
        const QList<DrawOp> ops = surface->recordedOps();
        QCOMPARE(kinds(ops), QStringLiteral("TTLL").repeated(26));
        QCOMPARE(ops[4].text, QStringLiteral("4"));
        QCOMPARE(ops[4].from.x(), 480.0 - 100 - 30);
        QVERIFY(qAbs(ops[4].from.y() - (5930 - 4 * 56.9 - 100)) < 0.01);
    }

    void stopsWhenTheCallerSaysSo()
    {
        int calls = 0;
        AxisRenderer renderer(*surface, map, [&calls] {
            ++calls;
            return false;
        });
        AxisTicks ticks(map, {Qt::Horizontal, 0, 100, 10}, numbers, fixedFont);
        QVERIFY(!renderer.drawTicks(ticks));
        QCOMPARE(calls, 1);
        QCOMPARE(kinds(surface->recordedOps()), QStringLiteral("LLTT")); // the first tick only
    }
};

QTEST_MAIN(tst_axisrenderer)
#include "tst_axisrenderer.moc"
