// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlDestroyed.h"
#include "GrivoError.h"
#include "ScaleMap.h"
#include "TracePath.h"
#include "clsPoints.h"

#include <QDate>
#include <QTest>

#include <cmath>
#include <functional>

using grivo::TracePath;

namespace {

/// What the control behind a path holds, and what the path told it.
struct ControlState {
    // Set by the test.
    bool scaleSystem = false;
    int stopAtRun = 0;    ///< FlagExit turns on at this chance for events (0: never)
    int destroyAtRun = 0; ///< a handler destroys the control at this chance for events (0: never)
    std::function<void(int run)> onEventsRun; ///< a handler that runs at every chance for events
    grivo::ScaleMap::Settings scale;

    // Recorded.
    int eventRuns = 0;
    bool stop = false;
    QList<Qt::Orientation> dateAxes;
    QString loadFailure; ///< Errore of a failed load, which also ends the drawing state
    QString errore;

    grivo::ScaleMap map;
    std::unique_ptr<TracePath> path; // the control's part, destroyed with it
};

class FakeHost : public TracePath::Host
{
public:
    explicit FakeHost(ControlState &state) : m_state(state) {}

    void letEventsRun() override
    {
        ControlState &state = m_state; // this host goes with the path
        if (++state.eventRuns == state.destroyAtRun) {
            state.path.reset();
            throw grivo::ControlDestroyed{};
        }
        if (state.eventRuns == state.stopAtRun)
            state.stop = true;
        if (state.onEventsRun)
            state.onEventsRun(state.eventRuns);
    }
    bool stopRequested() const override { return m_state.stop; }
    bool scaleSystem() const override { return m_state.scaleSystem; }
    const grivo::ScaleMap &computeScale() override
    {
        m_state.map.compute(m_state.scale);
        return m_state.map;
    }
    void markDateAxis(Qt::Orientation axis) override { m_state.dateAxes.append(axis); }
    void loadingFailed(const QString &errore) override { m_state.loadFailure = errore; }
    void setErrore(const QString &text) override { m_state.errore = text; }

private:
    ControlState &m_state;
};

using Points = QList<std::pair<QVariant, QVariant>>;

// The description of the grivo::Error that run raises.
template<typename Run>
QString errorOf(Run run)
{
    try {
        run();
    } catch (const grivo::Error &error) {
        return error.description();
    }
    return QString();
}

// Vertices kept as 32-bit floats, against their exact values.
bool near(const std::vector<double> &actual, const std::vector<double> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > 0.001)
            return false;
    }
    return true;
}

} // namespace

class tst_tracepath : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ControlState> state;
    clsPoints points;

    TracePath &path() { return *state->path; }
    void add(const Points &list)
    {
        // Keys of their own: a default key needs numbers.
        for (const auto &[x, y] : list)
            points.Add(x, y, QStringLiteral("p%1").arg(points.Count() + 1));
    }

private Q_SLOTS:
    void init()
    {
        state = std::make_unique<ControlState>();
        state->path = std::make_unique<TracePath>(std::make_unique<FakeHost>(*state));
        // A chart of 0 ... 100 both ways whose plot is 8640 x 5760 twips: 86.4 and 57.6 a unit.
        state->scale.SurfaceWidth = 9600;
        state->scale.SurfaceHeight = 6240;
        points.Clear();
    }

    void mapPointsAreTwips()
    {
        add({{1500, 2310}, {QStringLiteral("3000"), 400.5}, {0, -20}});
        int count = 0;
        QVERIFY(path().loadMap(&points, count));
        QCOMPARE(count, 3);
        QCOMPARE(path().x(), (std::vector<double>{1500, 3000, 0}));
        QCOMPARE(path().y(), (std::vector<double>{2310, 400.5, -20}));
        QCOMPARE(state->eventRuns, 3); // a chance for events after each vertex
        QVERIFY(state->loadFailure.isEmpty());
    }

    void chartPointsGoThroughTheScale()
    {
        state->scale.MinX = 44900; // days, so a date can share the axis with numbers
        state->scale.MaxX = 45000;
        add({{44941, 25}, {QDate(2023, 1, 15), 100}, {44900, 0}});
        int count = 0;
        QVERIFY(path().loadChart(&points, count));
        QCOMPARE(count, 3);
        // 15 January 2023 is day 44941, so both points stand at the same x.
        QVERIFY(near(path().x(), {480 + 41 * 86.4, 480 + 41 * 86.4, 480}));
        QVERIFY(near(path().y(), {6240 - 240 - 25 * 57.6, 240, 6000}));
        QCOMPARE(state->dateAxes, QList<Qt::Orientation>{Qt::Horizontal});
        QCOMPARE(state->eventRuns, 0); // a chart is loaded without letting events run
    }

    void tooFewPointsIsNoFailure_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<Points>("list");
        QTest::newRow("map without points") << false << Points{};
        QTest::newRow("chart without points") << true << Points{};
        QTest::newRow("chart of one point") << true << Points{{10, 10}};
    }
    void tooFewPointsIsNoFailure()
    {
        QFETCH(bool, chart);
        QFETCH(Points, list);
        add(list);
        int count = -1;
        QVERIFY(!(chart ? path().loadChart(&points, count) : path().loadMap(&points, count)));
        QCOMPARE(count, int(list.size()));
        QVERIFY(state->loadFailure.isEmpty());
        QVERIFY(state->errore.isEmpty());
    }

    void failedMapLoadEndsTheDrawing_data()
    {
        QTest::addColumn<bool>("scaleSystem");
        QTest::addColumn<bool>("withPoints");
        QTest::addColumn<QString>("expected");
        const QString mismatch = grivo::Error::typeMismatch().description();
        const QString hint = QStringLiteral("\r\rPer eseguire un'operazione di tracciato impostare 'MapStyle' = 0");
        QTest::newRow("a point that is no number") << false << true << mismatch;
        QTest::newRow("in scale-system mode, with the way out") << true << true << mismatch + hint;
        QTest::newRow("no point collection") << false << false << grivo::Error::objectNotSet().description();
    }
    void failedMapLoadEndsTheDrawing()
    {
        QFETCH(bool, scaleSystem);
        QFETCH(bool, withPoints);
        QFETCH(QString, expected);
        state->scaleSystem = scaleSystem;
        add({{100, 100}, {QStringLiteral("nord"), 200}});
        int count = 0;
        QVERIFY(!path().loadMap(withPoints ? &points : nullptr, count));
        QCOMPARE(state->loadFailure, expected);
        QVERIFY(state->errore.isEmpty());
    }

    void failedChartLoadLeavesErrore_data()
    {
        QTest::addColumn<float>("maxX");
        QTest::addColumn<QVariant>("y");
        QTest::addColumn<QString>("expected");
        grivo::ScaleMap::Settings inverted;
        inverted.MaxX = -1;
        QTest::newRow("inverted X range") << -1.0f << QVariant(10)
                                          << errorOf([&] { grivo::ScaleMap().compute(inverted); });
        QTest::newRow("a value that is no number") << 100.0f << QVariant(QStringLiteral("alto"))
                                                   << grivo::Error::typeMismatch().description();
    }
    void failedChartLoadLeavesErrore()
    {
        QFETCH(float, maxX);
        QFETCH(QVariant, y);
        QFETCH(QString, expected);
        state->scale.MaxX = maxX;
        add({{10, 10}, {20, y}});
        int count = 0;
        QVERIFY(!path().loadChart(&points, count));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(state->errore, expected);
        QVERIFY(state->loadFailure.isEmpty()); // the drawing state is not a chart load's business
    }

    void stopEndsTheFillEarly()
    {
        state->stopAtRun = 2;
        std::size_t read = 0;
        path().fill(4, [&read](std::size_t i) {
            ++read;
            return std::pair(double(i + 1), double(i + 1));
        });
        QCOMPARE(read, std::size_t(2));
        QCOMPARE(path().x(), (std::vector<double>{1, 2, 0, 0})); // the tracing ends at its first check
    }

    // A handler's nested tracing fills the path anew while the outer fill goes on: the outer
    // one keeps its own vertices and ends with all of them.
    void nestedFillDuringAFillLeavesTheOuterWhole()
    {
        state->onEventsRun = [this](int run) {
            if (run == 1)
                path().fill(1, [](std::size_t) { return std::pair(9.0, 9.0); });
        };
        path().fill(4, [](std::size_t i) { return std::pair(double(i + 1), double(i + 1)); });
        QCOMPARE(path().x(), (std::vector<double>{1, 2, 3, 4}));
        QCOMPARE(path().y(), (std::vector<double>{1, 2, 3, 4}));
    }

    void controlDestroyedWhileLoadingLeavesThePathAlone()
    {
        state->destroyAtRun = 2;
        add({{1, 1}, {2, 2}, {3, 3}});
        int count = 0;
        QVERIFY_THROWS_EXCEPTION(grivo::ControlDestroyed, path().loadMap(&points, count));
        QVERIFY(!state->path);
        QCOMPARE(state->eventRuns, 2); // nothing ran after the handler destroyed the control
        QVERIFY(state->loadFailure.isEmpty());
    }
};

QTEST_MAIN(tst_tracepath)
#include "tst_tracepath.moc"
