// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "GrivoError.h"
#include "ScaleSystem.h"

#include <QTest>

using grivo::AxisSettings;
using grivo::ScaleSystem;
using Limit = ScaleSystem::Limit;

namespace {
// The last day the calendar of the conversions knows: 31/12/9999.
constexpr float LastCalendarDay = 2958465;

// A control as the coordinate system sees it, with its settings in plain records.
class FakeHost : public ScaleSystem::Host
{
public:
    AxisSettings x, y;
    grivo::ScaleMargins margin;
    bool chart = true;
    bool running = true;
    QStringList reports;
    QStringList errors;

    AxisSettings &axis(Qt::Orientation orientation) override { return orientation == Qt::Horizontal ? x : y; }
    grivo::ScaleMargins &margins() override { return margin; }
    bool gridVisible() const override { return false; }
    bool chartMode() const override { return chart; }
    bool runTime() const override { return running; }
    void changed(const char *property) override { reports << QString::fromLatin1(property); }
    void showError(const QString &text) override { errors << text; }
    QSizeF surfaceTwips() const override { return {6960, 6170}; }
    QSizeF twipsPerPixel() const override { return {15, 15}; }
};

int errorNumber(const std::function<void()> &run)
{
    try {
        run();
    } catch (const grivo::Error &error) {
        return error.number();
    }
    return 0;
}
} // namespace

class tst_scalesystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each put lands in its own axis's record and is reported under that axis's names.
    void putsReachTheirAxisAndAreReported_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<float>("stored");
        QTest::addColumn<bool>("asDate");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("number on X") << true << QVariant(250) << 250.f << false << QStringList{"XAsDate", "MaxX"};
        QTest::newRow("date text on Y") << false << QVariant(QStringLiteral("15/03/2024")) << 45366.f << true
                                        << QStringList{"YAsDate", "MaxY"};
        QTest::newRow("no number, no date") << true << QVariant(QStringLiteral("abc")) << 100.f << false << QStringList{};
    }
    void putsReachTheirAxisAndAreReported()
    {
        QFETCH(bool, horizontal);
        QFETCH(QVariant, value);
        QFETCH(float, stored);
        QFETCH(bool, asDate);
        QFETCH(QStringList, reports);
        FakeHost host;
        ScaleSystem scale(host);
        const Qt::Orientation orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
        scale.setLimit(orientation, Limit::Max, value);
        const AxisSettings &axis = host.axis(orientation);
        QCOMPARE(axis.max, stored);
        QCOMPARE(axis.asDate, asDate);
        QCOMPARE(host.reports, reports);
        const AxisSettings &other = horizontal ? host.y : host.x;
        QCOMPARE(other.max, AxisSettings::DefaultMax); // the other axis is untouched
    }

    void limitsNoSingleHoldsAreRefused()
    {
        FakeHost host;
        ScaleSystem scale(host);
        QCOMPARE(errorNumber([&] { scale.setLimit(Qt::Horizontal, Limit::Min, qQNaN()); }), 13);
        QCOMPARE(errorNumber([&] { scale.setLimit(Qt::Horizontal, Limit::Min, 1e39); }), 6);
        QCOMPARE(host.x.min, AxisSettings::DefaultMin);
        QVERIFY(host.reports.isEmpty());
    }

    // A date axis on the number bounds spans the current year in a chart, and nowhere else.
    void dateAxisOnNumberBoundsReadsAsTheCurrentYear()
    {
        FakeHost host;
        ScaleSystem scale(host);
        host.y.asDate = true;
        const int year = QDate::currentDate().year();
        const float first = QDate(1899, 12, 30).daysTo(QDate(year, 1, 1));
        QCOMPARE(scale.limit(Qt::Vertical, Limit::Min).toFloat(), first);
        QCOMPARE(host.y.min, first); // stored quietly
        QVERIFY(host.reports.isEmpty());

        host.chart = false;
        QCOMPARE(scale.limit(Qt::Vertical, Limit::Max).toFloat(), AxisSettings::DefaultMax);
    }

    void dateAxisOutsideAChartIsRefused_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("raised");
        QTest::addColumn<int>("shown");
        QTest::newRow("run time: raised") << true << 1030 << 0;
        QTest::newRow("design time: shown") << false << 0 << 1;
    }
    void dateAxisOutsideAChartIsRefused()
    {
        QFETCH(bool, running);
        QFETCH(int, raised);
        QFETCH(int, shown);
        FakeHost host;
        host.chart = false;
        host.running = running;
        host.x = {5, 50, 3, false};
        ScaleSystem scale(host);
        QCOMPARE(errorNumber([&] { scale.setAsDate(Qt::Horizontal, true); }), raised);
        QCOMPARE(host.errors.size(), shown);
        // Back to the number defaults, and told so.
        QCOMPARE(host.x.min, AxisSettings::DefaultMin);
        QCOMPARE(host.x.max, AxisSettings::DefaultMax);
        QCOMPARE(host.x.unit, AxisSettings::DefaultUnit);
        QVERIFY(!host.x.asDate);
        QCOMPARE(host.reports.mid(0, 3), QStringList({"MinX", "MaxX", "UnitX"}));
    }

    // An axis whose dates run past the calendar is drawn, and kept, as a number axis; the
    // step the rule chose is written back into the host's record.
    void axisBeyondTheCalendarBecomesANumberAxis()
    {
        FakeHost host;
        host.y = {LastCalendarDay - 3000, LastCalendarDay + 3000, 0, true};
        ScaleSystem scale(host);
        scale.compute();
        grivo::DrawingSurface surface;
        surface.resize(464, 411);
        int ticks = 0;
        QVERIFY(scale.drawAxes(surface, Qt::black, [&ticks] { return ++ticks > 0; }, QStringLiteral("dd/MM/yyyy")));
        QVERIFY(ticks > 2);
        QVERIFY(!host.y.asDate);
        QVERIFY(host.y.unit > 0);
        QCOMPARE(host.x.unit, AxisSettings::DefaultUnit); // 0 ... 100 by 10 fits as it is
    }
};

QTEST_MAIN(tst_scalesystem)
#include "tst_scalesystem.moc"
