// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AxisTicks.h"
#include "DateTicker.h"
#include <grivo/GrivoError.h>
#include "NumberTicker.h"
#include "ScaleMap.h"
#include "TestSupport.h"

#include <QTest>
#include <memory>

using grivo::AxisTicker;
using grivo::AxisTicks;
using grivo::ScaleMap;

namespace {
// A plot 6,000 twips wide and 5,690 high inside the default margins.
ScaleMap mapOf(float minX, float maxX, float minY, float maxY)
{
    ScaleMap::Settings settings;
    settings.SurfaceWidth = 6960;
    settings.SurfaceHeight = 6170;
    settings.MinX = minX;
    settings.MaxX = maxX;
    settings.MinY = minY;
    settings.MaxY = maxY;
    ScaleMap map;
    map.compute(settings);
    return map;
}

// Text in a font of fixed advance, so that widths are easy to reckon with.
AxisTicks::Metrics fixedFont(double charWidth, double height = 200)
{
    return {[=](const QString &text) { return charWidth * text.size(); }, height};
}

std::unique_ptr<AxisTicker> tickerOf(bool dates)
{
    if (dates)
        return std::make_unique<grivo::DateTicker>(QStringLiteral("dd/mm/yy"));
    return std::make_unique<grivo::NumberTicker>();
}

struct Walk {
    QList<float> values;
    QStringList texts;
    QList<AxisTicks::Tick> ticks;
};

Walk walk(AxisTicks &ticks)
{
    Walk result;
    for (; !ticks.atEnd(); ticks.next()) {
        result.values << ticks.tick().value;
        result.texts << ticks.tick().text;
        result.ticks << ticks.tick();
    }
    return result;
}

QStringList printed(const Walk &walk, int side)
{
    QStringList result;
    for (const AxisTicks::Tick &tick : walk.ticks) {
        if (tick.labels[side].printed)
            result << tick.text;
    }
    return result;
}

bool near(double actual, double expected, double tolerance = 0.01)
{
    return qAbs(actual - expected) <= tolerance;
}
} // namespace

class tst_axisticks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void stepRule_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<int>("unit");
        QTest::addColumn<float>("range");
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("twips");
        QTest::addColumn<int>("chosenUnit"); // -1: none
        QTest::newRow("automatic: a tenth of the range") << false << 0 << 100.f << 60.f << 10.f << 600.f << 10;
        QTest::newRow("automatic 0.1 rounds to 0") << false << 0 << 1.f << 5690.f << 0.1f << 569.f << 0;
        QTest::newRow("automatic 2.5 rounds to even") << false << 0 << 25.f << 10.f << 2.5f << 25.f << 2;
        QTest::newRow("automatic date step") << true << 0 << 365.f << 6000.f / 365 << 90.f << 90 * 6000.f / 365 << 90;
        QTest::newRow("explicit unit") << false << 10 << 100.f << 60.f << 10.f << 600.f << -1;
        // One over 100,000 units is 0.06 twips: widened to a pixel, 250 units.
        QTest::newRow("explicit unit below a pixel") << false << 1 << 100000.f << 0.06f << 250.f << 15.f << -1;
        QTest::newRow("explicit date unit below a pixel") << true << 1 << 100000.f << 0.06f << 250.f << 15.f << -1;
    }
    void stepRule()
    {
        QFETCH(bool, dates);
        QFETCH(int, unit);
        QFETCH(float, range);
        QFETCH(float, factor);
        QFETCH(float, value);
        QFETCH(float, twips);
        QFETCH(int, chosenUnit);
        const AxisTicker::Step step = tickerOf(dates)->step(unit, range, factor, 15);
        QVERIFY(near(step.value, value, 1e-3));
        QVERIFY(near(step.twips, twips, 1e-3));
        QCOMPARE(step.chosenUnit.value_or(-1), chosenUnit);
    }

    void automaticStepBeyondALongOverflows()
    {
        const grivo::NumberTicker numbers;
        QCOMPARE(raisedError([&] { numbers.step(0, 1e12f, 1e-8f, 15); }), 6);
    }

    void dateStepIsFittedToThePlot_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<float>("twips");
        QTest::addColumn<float>("fittedTwips");
        QTest::addColumn<bool>("drawable");
        // 90 days of a year over 6,000 twips are 1,479 twips: four steps of 1,500 span the plot.
        QTest::newRow("stretched to whole steps") << true << 90 * 6000.f / 365 << 1500.f << true;
        QTest::newRow("already whole steps") << true << 1500.f << 1500.f << true;
        QTest::newRow("wider than the plot") << true << 7000.f << 7000.f << true;
        QTest::newRow("below a pixel") << true << 10.f << 10.f << false;
        QTest::newRow("numbers are not fitted") << false << 1479.f << 1479.f << true;
    }
    void dateStepIsFittedToThePlot()
    {
        QFETCH(bool, dates);
        QFETCH(float, twips);
        QFETCH(float, fittedTwips);
        QFETCH(bool, drawable);
        const float factor = 6000.f / 365;
        AxisTicker::Step step{twips / factor, twips, {}};
        QCOMPARE(tickerOf(dates)->fitStep(step, 6000, factor, 15), drawable);
        QVERIFY(near(step.twips, fittedTwips));
        QVERIFY(near(step.value, fittedTwips / factor, 1e-3));
    }

    void labels_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << false << "en_US" << 0.f << "0";
        QTest::newRow("between 0 and 1") << false << "en_US" << 0.25f << "0.25";
        QTest::newRow("between 0 and 1, comma") << false << "it_IT" << 0.1f << "0,1";
        QTest::newRow("from 1 on, halves away") << false << "en_US" << 1.5f << "2";
        QTest::newRow("negative half") << false << "en_US" << -0.5f << "-1";
        QTest::newRow("grouped") << false << "en_US" << 1234567.f << "1,234,567";
        QTest::newRow("grouped, point") << false << "it_IT" << -700000.f << "-700.000";
        QTest::newRow("date") << true << "en_US" << 45000.f << "15/03/23";
        QTest::newRow("date, whole day") << true << "de_DE" << 45000.75f << "15.03.23";
    }
    void labels()
    {
        QFETCH(bool, dates);
        QFETCH(QString, locale);
        QFETCH(float, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(tickerOf(dates)->label(value), text);
    }

    void datesOutsideTheCalendarCannotBeLabelled_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("dated");
        QTest::newRow("1 January 100") << -657434.f << true;
        QTest::newRow("31 December 9999") << 2958465.f << true;
        QTest::newRow("before the year 100") << -700000.f << false;
        QTest::newRow("after the year 9999") << 2958466.f << false;
    }
    void datesOutsideTheCalendarCannotBeLabelled()
    {
        QFETCH(float, value);
        QFETCH(bool, dated);
        QCOMPARE(tickerOf(true)->canLabel(value), dated);
        QVERIFY(tickerOf(false)->canLabel(value));
    }

    void automaticUnitWalksTenSteps()
    {
        const ScaleMap map = mapOf(0, 100, 0, 100);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Horizontal, 0, 100, 0}, numbers, fixedFont(100));
        QCOMPARE(ticks.chosenUnit(), std::optional<int>(10));
        QVERIFY(!ticks.fellBackToNumbers());
        const Walk w = walk(ticks);
        QCOMPARE(w.values.size(), 11);
        for (int k = 0; k <= 10; ++k) {
            QCOMPARE(w.values[k], 10.0f * k);
            QVERIFY(near(w.ticks[k].position, 480 + 600 * k));
            QCOMPARE(w.texts[k], QString::number(10 * k));
            QVERIFY(w.ticks[k].marked);
        }
    }

    void automaticUnitBelowOneRunsPastTheMaximum()
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        const ScaleMap map = mapOf(0, 100, 0, 1);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Vertical, 0, 1, 0}, numbers, fixedFont(100));
        // 0.1 rounds to 0, so the next drawing chooses again.
        QCOMPARE(ticks.chosenUnit(), std::optional<int>(0));
        const Walk w = walk(ticks);
        // The truncated value stays at 1 up to just below 2, above the plot.
        QCOMPARE(w.values.size(), 20);
        for (int k = 0; k < 20; ++k)
            QVERIFY(near(w.values[k], 0.1 * k, 1e-5));
        // From 1.1 on the labels would stand above the surface: pushed down to its top edge,
        // they collide with the label of 1 and are thinned away.
        const QStringList expected = {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"};
        QCOMPARE(printed(w, 0), expected);
        QVERIFY(near(w.ticks.first().position, map.geometry().PlotBottom));
        QVERIFY(w.ticks.last().position < map.geometry().PlotTop);
    }

    void datesOutsideTheCalendarFallBackToNumbers_data()
    {
        QTest::addColumn<float>("min");
        QTest::addColumn<bool>("fellBack");
        QTest::addColumn<QString>("first");
        QTest::newRow("valid dates") << 45000.f << false << "15/03/23";
        QTest::newRow("minimum before the year 100") << -700000.f << true << "-700,000";
    }
    void datesOutsideTheCalendarFallBackToNumbers()
    {
        QFETCH(float, min);
        QFETCH(bool, fellBack);
        QFETCH(QString, first);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const ScaleMap map = mapOf(min, 45365, 0, 100);
        const grivo::DateTicker dates(QStringLiteral("dd/mm/yy"));
        AxisTicks ticks(map, {Qt::Horizontal, min, 45365, 0}, dates, fixedFont(100));
        QCOMPARE(ticks.fellBackToNumbers(), fellBack);
        QCOMPARE(ticks.chosenUnit(), std::optional<int>(90)); // the date rule chose the step
        QVERIFY(!ticks.atEnd());
        QCOMPARE(ticks.tick().text, first);
    }

    void walkEndsWhereItCannotGoOn_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("drawable");
        QTest::addColumn<int>("count");
        // The whole calendar over 6,000 twips: 90 days are less than a pixel.
        QTest::newRow("date step below a pixel") << true << -657434.f << 2958465.f << 0 << false << 0;
    }
    void walkEndsWhereItCannotGoOn()
    {
        QFETCH(bool, dates);
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(int, unit);
        QFETCH(bool, drawable);
        QFETCH(int, count);
        const auto ticker = tickerOf(dates);
        const ScaleMap map = mapOf(min, max, 0, 100);
        AxisTicks ticks(map, {Qt::Horizontal, min, max, unit}, *ticker, fixedFont(100));
        QCOMPARE(ticks.drawable(), drawable);
        QCOMPARE(walk(ticks).values.size(), count);
    }

    void stepTooSmallForTheValuesIsAnError()
    {
        // Above 2^24 a 32-bit float cannot add 1: the walk could never reach the maximum.
        const grivo::NumberTicker numbers;
        const ScaleMap map = mapOf(16777216.f, 16777226.f, 0, 100);
        AxisTicks ticks(map, {Qt::Horizontal, 16777216.f, 16777226.f, 1}, numbers, fixedFont(100));
        QVERIFY(!ticks.atEnd());
        QCOMPARE(raisedError([&] { ticks.next(); }), grivo::errors::AxisCannotBeDivided);
    }

    void xLabelsStartRightOfTheLastTopLabel()
    {
        // Labels 400 twips a character on ticks 600 twips apart.
        const ScaleMap map = mapOf(0, 100, 0, 100);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Horizontal, 0, 100, 10}, numbers, fixedFont(400));
        const Walk w = walk(ticks);
        QCOMPARE(w.values.size(), 11);
        // "10" would start exactly where "0" ends (680): not right of it, so skipped.
        const QStringList expected = {"0", "20", "40", "60", "80", "100"};
        QCOMPARE(printed(w, 0), expected);
        QCOMPARE(printed(w, 1), expected);
        for (const AxisTicks::Tick &tick : w.ticks)
            QVERIFY(tick.marked); // every X tick gets its marks

        const AxisTicks::Tick &zero = w.ticks.first();
        QCOMPARE(zero.labels[0].at, QPointF(480 - 200, 6170 - 240 + 60)); // centred under the tick
        QCOMPARE(zero.labels[1].at, QPointF(480 - 200, 0));                // no room above the plot: at the top
        // "100" would cross the surface's right edge: pushed inside, the top one two pixels more.
        const AxisTicks::Tick &last = w.ticks.last();
        QCOMPARE(last.labels[0].at.x(), 6960.0 - 1200);
        QCOMPARE(last.labels[1].at.x(), 6960.0 - 1200 - 30);
    }

    void yLabelsAndMarksOnlyWhereTheyClearTheLastOne()
    {
        // Ticks 56.9 twips apart, labels 200 high: every fourth one clears the label below it.
        const ScaleMap map = mapOf(0, 100, 0, 100);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Vertical, 0, 100, 1}, numbers, fixedFont(100));
        const Walk w = walk(ticks);
        QCOMPARE(w.values.size(), 101);
        QStringList expected;
        for (int k = 0; k <= 100; k += 4)
            expected << QString::number(k);
        QCOMPARE(printed(w, 0), expected);
        QCOMPARE(printed(w, 1), expected);
        for (const AxisTicks::Tick &tick : w.ticks)
            QCOMPARE(tick.marked, tick.labels[0].printed);

        const AxisTicks::Tick &zero = w.ticks.first();
        QVERIFY(near(zero.position, 6170 - 240));
        QCOMPARE(zero.labels[0].at, QPointF(480 - 100 - 30, zero.position - 100)); // two pixels left of the plot
        QCOMPARE(zero.labels[1].at, QPointF(6960 - 480 + 30, zero.position - 100)); // two pixels into the margin
        const AxisTicks::Tick &hundred = w.ticks.last();
        QCOMPARE(hundred.labels[0].at.x(), 480.0 - 300 - 30);
    }

    void xLabelOfATickOnTheSurfaceEdgeStartsOnePixelIn()
    {
        // With no left margin the first tick stands on the edge, where no label has ended yet.
        ScaleMap::Settings settings;
        settings.SurfaceWidth = 6960;
        settings.SurfaceHeight = 6170;
        settings.LeftScale = 0;
        ScaleMap map;
        map.compute(settings);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Horizontal, 0, 100, 10}, numbers, fixedFont(100));
        QCOMPARE(ticks.tick().position, 0.0f);
        QCOMPARE(ticks.tick().text, QStringLiteral("0"));
        for (const AxisTicks::Label &label : ticks.tick().labels) {
            QVERIFY(label.printed);
            QCOMPARE(label.at.x(), 15.0);
        }
    }

    void thinnedYLabelsAreNeitherFormattedNorMeasured()
    {
        // Whether a Y label clears the one below it does not depend on its text.
        QStringList measured;
        const AxisTicks::Metrics metrics{[&measured](const QString &text) {
                                             measured << text;
                                             return 100.0 * text.size();
                                         },
                                         200};
        const ScaleMap map = mapOf(0, 100, 0, 100);
        const grivo::NumberTicker numbers;
        AxisTicks ticks(map, {Qt::Vertical, 0, 100, 1}, numbers, metrics);
        const Walk w = walk(ticks);
        QCOMPARE(measured, printed(w, 0)); // 26 of 101
        for (const AxisTicks::Tick &tick : w.ticks)
            QCOMPARE(tick.text.isEmpty(), !tick.labels[0].printed);
    }
};

QTEST_MAIN(tst_axisticks)
#include "tst_axisticks.moc"
