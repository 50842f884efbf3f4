// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/GrivoError.h>
#include "ScaleMap.h"

#include <QTest>

using grivo::ScaleMap;

namespace {
// The scale factors are 32-bit floats, so mapped positions are exact to a hundredth of a twip.
bool near(double actual, double expected)
{
    return qAbs(actual - expected) < 0.01;
}

// The inner surface of a new control: 9,600 x 6,200 twips less the 15-twip frame on each side.
ScaleMap::Settings surface(double width = 9570, double height = 6170)
{
    ScaleMap::Settings settings;
    settings.SurfaceWidth = width;
    settings.SurfaceHeight = height;
    return settings;
}

ScaleMap computed(const ScaleMap::Settings &settings)
{
    ScaleMap map;
    map.compute(settings);
    return map;
}
} // namespace

class tst_scalemap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometryFollowsTheMargins()
    {
        ScaleMap::Settings settings = surface();
        settings.MinX = -50;
        settings.MaxX = 50;
        settings.MinY = 1000;
        settings.MaxY = 3000;
        settings.TopScale = 600;
        const ScaleMap::Geometry g = computed(settings).geometry();
        QCOMPARE(g.OriginX, -50.0f);
        QCOMPARE(g.OriginY, 1000.0f);
        QCOMPARE(g.SurfaceWidth, 9570.0f);
        QCOMPARE(g.SurfaceHeight, 6170.0f);
        QCOMPARE(g.PlotLeft, 480.0f);
        QCOMPARE(g.PlotTop, 600.0f);
        QCOMPARE(g.PlotRight, 9570.0f - 480);
        QCOMPARE(g.PlotBottom, 6170.0f - 240);
        QCOMPARE(g.RangeX, 100.0f);
        QCOMPARE(g.RangeY, 2000.0f);
        QCOMPARE(g.ScaleFactorX, (9570.0f - 960) / 100);
        QCOMPARE(g.ScaleFactorY, (6170.0f - 840) / 2000);
    }

    void mapsValuesBothWays_data()
    {
        QTest::addColumn<float>("rightScale");
        QTest::addColumn<float>("bottomScale");
        QTest::addColumn<double>("maxXAt");
        QTest::addColumn<double>("minYAt");
        QTest::addColumn<float>("plotRight");
        QTest::addColumn<float>("plotBottom");
        QTest::newRow("margins") << 480.f << 240.f << 9570.0 - 480 << 6170.0 - 240 << 9570.f - 480 << 6170.f - 240;
        // The maximum maps onto the surface's edge, one pixel beyond the plot's side.
        QTest::newRow("no right or bottom margin") << 0.f << 0.f << 9570.0 << 6170.0 << 9570.f - 15 << 6170.f - 15;
    }
    void mapsValuesBothWays()
    {
        QFETCH(float, rightScale);
        QFETCH(float, bottomScale);
        QFETCH(double, maxXAt);
        QFETCH(double, minYAt);
        QFETCH(float, plotRight);
        QFETCH(float, plotBottom);
        ScaleMap::Settings settings = surface();
        settings.RightScale = rightScale;
        settings.BottomScale = bottomScale;
        const ScaleMap map = computed(settings);
        QCOMPARE(map.geometry().PlotRight, plotRight);
        QCOMPARE(map.geometry().PlotBottom, plotBottom);
        QVERIFY(near(map.valueToSurfaceX(0), 480));
        QVERIFY(near(map.valueToSurfaceX(100), maxXAt));
        QVERIFY(near(map.valueToSurfaceY(0), minYAt));
        QVERIFY(near(map.valueToSurfaceY(100), 240));
        QVERIFY(near(map.surfaceToValueX(map.valueToSurfaceX(37.5)), 37.5));
        QVERIFY(near(map.surfaceToValueY(map.valueToSurfaceY(62.5)), 62.5));
        QVERIFY(near(map.surfaceToValueY(minYAt), 0));
    }

    void degenerateRangesAndPlotsCountAsOne_data()
    {
        QTest::addColumn<float>("minX");
        QTest::addColumn<float>("maxX");
        QTest::addColumn<double>("surfaceWidth");
        QTest::addColumn<float>("range");
        QTest::addColumn<float>("factor");
        QTest::newRow("equal limits span one unit") << 5.f << 5.f << 9570.0 << 1.f << 9570.f - 960;
        QTest::newRow("no room between the margins") << 0.f << 100.f << 960.0 << 100.f << 1.f;
    }
    void degenerateRangesAndPlotsCountAsOne()
    {
        QFETCH(float, minX);
        QFETCH(float, maxX);
        QFETCH(double, surfaceWidth);
        QFETCH(float, range);
        QFETCH(float, factor);
        ScaleMap::Settings settings = surface(surfaceWidth);
        settings.MinX = minX;
        settings.MaxX = maxX;
        const ScaleMap map = computed(settings);
        QCOMPARE(map.geometry().RangeX, range);
        QCOMPARE(map.geometry().ScaleFactorX, factor);
    }

    void invertedLimitsFailAfterThePlotRectangle_data()
    {
        QTest::addColumn<bool>("onX");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("X") << true << 1028 << "Il valore della proprietà MinX supera quello di MaxX";
        QTest::newRow("Y") << false << 1029 << "Il valore della proprietà MinY supera quello di MaxY";
    }
    void invertedLimitsFailAfterThePlotRectangle()
    {
        QFETCH(bool, onX);
        QFETCH(int, number);
        QFETCH(QString, description);
        ScaleMap map = computed(surface());
        const ScaleMap::Geometry previous = map.geometry();

        ScaleMap::Settings settings = surface(8000, 5000);
        settings.TopScale = 600;
        settings.MaxY = 400; // a new RangeY, should the computation get that far
        settings.MaxX = 200;
        (onX ? settings.MinX : settings.MinY) = 1000;
        try {
            map.compute(settings);
            QFAIL("no error");
        } catch (const grivo::Error &error) {
            QCOMPARE(error.number(), number);
            QCOMPARE(error.description(), description);
        }
        const ScaleMap::Geometry &g = map.geometry();
        QCOMPARE(g.PlotTop, 600.0f); // the steps before the check are done
        QCOMPARE(g.PlotRight, 8000.0f - 480);
        QCOMPARE(g.RangeX, onX ? previous.RangeX : 200.0f);
        QCOMPARE(g.RangeY, previous.RangeY);
        QCOMPARE(g.ScaleFactorX, previous.ScaleFactorX); // the factors are the previous ones
        QCOMPARE(g.ScaleFactorY, previous.ScaleFactorY);

        map.computeQuiet(settings); // the same values without a check
        QCOMPARE(onX ? map.geometry().RangeX : map.geometry().RangeY, 1.0f);
        QCOMPARE(map.geometry().ScaleFactorX, (8000.0f - 960) / map.geometry().RangeX);
    }

    void axesStartAtThePlotsEdge_data()
    {
        QTest::addColumn<float>("bottomScale");
        QTest::addColumn<double>("startY");
        QTest::newRow("bottom margin") << 240.f << 10.0;
        // The plot's bottom side is one pixel up, and so is the first Y tick.
        QTest::newRow("no bottom margin") << 0.f << 10.0 + 15 / ((6170.0 - 240) / 100);
    }
    void axesStartAtThePlotsEdge()
    {
        QFETCH(float, bottomScale);
        QFETCH(double, startY);
        ScaleMap::Settings settings = surface();
        settings.MinX = -20;
        settings.MaxX = 80;
        settings.MinY = 10;
        settings.MaxY = 110;
        settings.BottomScale = bottomScale;
        const ScaleMap map = computed(settings);
        QCOMPARE(map.axisStart(Qt::Horizontal), -20.0f);
        QVERIFY(qAbs(map.axisStart(Qt::Vertical) - startY) < 1e-4);
        // The axes' own float evaluation lands where the double mapping does.
        for (const float value : {-20.f, 17.3f, 80.f}) {
            QVERIFY(near(map.axisPosition(Qt::Horizontal, value), map.valueToSurfaceX(value)));
            QVERIFY(near(map.axisPosition(Qt::Vertical, value + 30), map.valueToSurfaceY(value + 30)));
        }
        QVERIFY(near(map.axisPosition(Qt::Vertical, map.axisStart(Qt::Vertical)), map.geometry().PlotBottom));
    }

    void valueTextsFollowTheLocaleAndTruncateDays_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<float>("origin");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<double>("offset"); // value units beyond the origin
        QTest::addColumn<bool>("asDate");
        QTest::addColumn<QString>("text");
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("two decimals, Italian") << italian << 0.f << Qt::Horizontal << 3.14159 << false << QStringLiteral("3,14");
        QTest::newRow("two decimals, English") << english << 0.f << Qt::Horizontal << 3.14159 << false << QStringLiteral("3.14");
        QTest::newRow("one decimal") << italian << 0.f << Qt::Vertical << 2.5 << false << QStringLiteral("2,5");
        QTest::newRow("negative") << english << -10.f << Qt::Horizontal << 2.75 << false << QStringLiteral("-7.25");
        QTest::newRow("whole") << english << 0.f << Qt::Vertical << 7.0 << false << QStringLiteral("7");
        // Day 45 000 is 15 March 2023; 45 000.7 is still that day, whatever the locale's order.
        QTest::newRow("day 45 000.7") << english << 45000.f << Qt::Horizontal << 0.7 << true << QStringLiteral("15/03/2023");
        QTest::newRow("day 45 000.7, Y axis") << italian << 45000.f << Qt::Vertical << 0.7 << true << QStringLiteral("15/03/2023");
        // Towards zero, not down: day -1.7 is day -1, 29 December 1899.
        QTest::newRow("negative day") << english << -2.f << Qt::Horizontal << 0.3 << true << QStringLiteral("29/12/1899");
    }
    void valueTextsFollowTheLocaleAndTruncateDays()
    {
        QFETCH(QLocale, locale);
        QFETCH(float, origin);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(double, offset);
        QFETCH(bool, asDate);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        // No margins and a range as wide as the surface: one twip per unit.
        ScaleMap::Settings settings = surface(1000, 1000);
        settings.LeftScale = settings.RightScale = settings.TopScale = settings.BottomScale = 0;
        settings.MinX = settings.MinY = origin;
        settings.MaxX = settings.MaxY = origin + 1000;
        const ScaleMap map = computed(settings);
        const double position = orientation == Qt::Horizontal ? offset : 1000 - offset;
        const QString shown = map.valueText(orientation, position, asDate);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown, text);
    }

    void dayOutsideTheDateRangeIsAnOverflow()
    {
        ScaleMap::Settings settings = surface(1000, 1000);
        settings.MinX = -700000; // before 1 January 100
        settings.MaxX = -699000;
        const ScaleMap map = computed(settings);
        try {
            map.valueText(Qt::Horizontal, 600, true);
            QFAIL("no error");
        } catch (const grivo::Error &error) {
            QCOMPARE(error.number(), 6);
        }
        QCOMPARE(map.valueText(Qt::Horizontal, 600, false), QStringLiteral("-697000")); // as a number it is fine
    }
};

QTEST_MAIN(tst_scalemap)
#include "tst_scalemap.moc"
