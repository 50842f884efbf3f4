// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "FakeScheduler.h"
#include "SurfaceSupport.h"
#include "Tracer.h"

#include <QPointer>
#include <QTest>

using grivo::DrawOp;
using grivo::Tracer;
using Outcome = grivo::Tracer::Outcome;

namespace {

/// The control's side of a tracing, as plain fields a test sets.
class FakeControl : public Tracer::Control
{
public:
    // The tracer reads stop, pause and settings through these three overrides, so a scheduled
    // callback or an events handler that flips exit or pause in the middle of a tracing is seen at
    // the tracer's next check.
    bool stopRequested() const override { return exit; }
    bool paused() const override { return pause; }
    Tracer::Settings settings() const override { return values; }

    bool exit = false;
    bool pause = false;
    Tracer::Settings values;
};

} // namespace

// Each test drives time through the fake scheduler. It reads the scheduler's now, schedules
// callbacks with at, and then checks the recorded sleeps and eventRuns, along with the line and
// rectangle operations the recording surface kept.
class tst_tracer : public QObject
{
    Q_OBJECT

private:
    // Held by unique_ptr so that a test can destroy the surface while a tracing is still running,
    // as destroyedSurfaceIsNeverTouchedAgain does.
    std::unique_ptr<grivo::DrawingSurface> surface;
    std::unique_ptr<FakeScheduler> scheduler;
    FakeControl control;

    // Reads the current surface, so an events handler may call it only while the surface still
    // exists.
    QList<DrawOp> lines() const { return opsOfKind(surface->recordedOps(), DrawOp::Kind::Line); }
    // Builds a new Tracer on each call from whatever surface and scheduler are current. The loop
    // in destroyedSurfaceIsNeverTouchedAgain replaces both before each scenario and relies on
    // this.
    Outcome trace(const QList<QPointF> &polyline)
    {
        std::vector<double> x, y;
        for (const QPointF &p : polyline) {
            x.push_back(p.x());
            y.push_back(p.y());
        }
        Tracer tracer(surface.get(), control, *scheduler);
        return tracer.trace(x, y);
    }

private Q_SLOTS:
    // Recording is turned on so drawn operations can be compared afterwards. The control is reset
    // to its default settings, with blue as the foreground colour that the line checks expect.
    void init()
    {
        surface = std::make_unique<grivo::DrawingSurface>();
        surface->setRecording(true);
        scheduler = std::make_unique<FakeScheduler>();
        control = FakeControl();
        control.values.foreColor = QColor(Qt::blue);
    }
    void cleanup()
    {
        surface.reset();
        scheduler.reset();
    }

    // Delay against elapsed milliseconds: 50 and 50.5 both end at 51, 0.1 ends at 1, and 0 ends at
    // once. An earlyWake of -1 means no event is scheduled.
    void waitEndsAtTheFirstTickPastItsDelay_data()
    {
        QTest::addColumn<float>("delay");
        QTest::addColumn<qint64>("earlyWake");
        QTest::addColumn<qint64>("endsAfter");
        QTest::newRow("Delay 50") << 50.0f << qint64(-1) << qint64(51);
        QTest::newRow("Delay 50, woken by an event at 50") << 50.0f << qint64(50) << qint64(51);
        QTest::newRow("Delay 50.5") << 50.5f << qint64(-1) << qint64(51);
        QTest::newRow("Delay 0.1") << 0.1f << qint64(-1) << qint64(1);
        QTest::newRow("Delay 0 only lets events run") << 0.0f << qint64(-1) << qint64(0);
    }
    void waitEndsAtTheFirstTickPastItsDelay()
    {
        QFETCH(float, delay);
        QFETCH(qint64, earlyWake);
        QFETCH(qint64, endsAfter);
        const qint64 start = scheduler->now;
        // A no-op event at exactly start+50 wakes the sleep early, but 50 is not past the delay,
        // so the wait sleeps again and still ends at 51.
        if (earlyWake >= 0)
            scheduler->at(start + earlyWake, [] {});
        scheduler->wait(delay, [] { return false; });
        QCOMPARE(scheduler->now - start, endsAfter);
        // Every sleep aims at the same end tick, including the second sleep taken after an early
        // wake. With delay 0 there is no sleep and a single events run.
        QCOMPARE(scheduler->eventRuns, 1 + scheduler->sleeps.size()); // once at the start, then at each wake
        for (const FakeScheduler::Sleep &sleep : std::as_const(scheduler->sleeps))
            QCOMPARE(sleep.until, start + endsAfter);
    }

    // The event at 20 makes the stop predicate true, so a wait of 50 returns at 20 instead of 51.
    void stopEndsTheWait()
    {
        const qint64 start = scheduler->now;
        bool stop = false;
        scheduler->at(start + 20, [&] { stop = true; });
        scheduler->wait(50, [&] { return stop; });
        QCOMPARE(scheduler->now, start + 20);
    }

    // A 300-twip segment at step 15 takes 20 steps. In the steep row each step advances x by 15
    // and y by 1500, so the step is counted along x there. In the backwards row the second step
    // would reach 40 and is clamped to the end point 60, and a delay of 2.5 waits 3 ms.
    void eachStepFollowsItsWait_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<float>("step");
        QTest::addColumn<float>("delay");
        QTest::addColumn<qint64>("waitMs");
        QTest::addColumn<QList<QPointF>>("ends");
        QList<QPointF> horizontal, vertical;
        for (int i = 1; i <= 20; ++i) {
            horizontal.append(QPointF(15 * i, 0));
            vertical.append(QPointF(100, 15 * i));
        }
        // A wait of d ends at the first millisecond tick past its start plus d.
        QTest::newRow("horizontal 300 twips, Delay 50") << QPointF(0, 0) << QPointF(300, 0) << 15.0f << 50.0f
                                                        << qint64(51) << horizontal;
        QTest::newRow("Delay 0.1 waits for the next tick") << QPointF(0, 0) << QPointF(300, 0) << 15.0f << 0.1f
                                                           << qint64(1) << horizontal;
        QTest::newRow("vertical along y on x1") << QPointF(100, 0) << QPointF(100, 300) << 15.0f << 50.0f
                                                << qint64(51) << vertical;
        QTest::newRow("steep, two steps ending exactly") << QPointF(0, 0) << QPointF(30, 3000) << 15.0f << 50.0f
                                                         << qint64(51) << QList<QPointF>{{15, 1500}, {30, 3000}};
        QTest::newRow("backwards, overshoot clamped") << QPointF(100, 50) << QPointF(60, 50) << 30.0f << 2.5f
                                                      << qint64(3) << QList<QPointF>{{70, 50}, {60, 50}};
    }
    void eachStepFollowsItsWait()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(float, step);
        QFETCH(float, delay);
        QFETCH(qint64, waitMs);
        QFETCH(QList<QPointF>, ends);
        control.values.baseStep = step;
        control.values.delay = delay;
        control.values.drawWidth = 2;
        const qint64 start = scheduler->now;
        bool lineBeforeItsWait = false;
        scheduler->onEventsRun = [&](int) {
            // With waitMs per step, the k-th line may exist only once k*waitMs ms have passed.
            // Seeing more lines than that at any events run means a step was drawn before its wait
            // was over.
            lineBeforeItsWait |= lines().size() * waitMs > scheduler->now - start;
        };

        QCOMPARE(trace({from, to}), Outcome::Completed);

        const QList<DrawOp> drawn = lines();
        QCOMPARE(drawn.size(), ends.size());
        // The drawn lines must chain together: the first starts at from and each later one starts
        // where the previous one ended.
        QPointF previous = from;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            QCOMPARE(drawn[i].from, previous);
            QCOMPARE(drawn[i].to, ends[i]);
            QCOMPARE(drawn[i].color, QColor(Qt::blue));
            QCOMPARE(drawn[i].penWidth, 2);
            previous = drawn[i].to;
        }
        // There is one sleep per step, each exactly waitMs long, so the total time is waitMs times
        // the number of steps.
        QCOMPARE(scheduler->sleeps.size(), ends.size());
        for (const FakeScheduler::Sleep &sleep : std::as_const(scheduler->sleeps))
            QCOMPARE(sleep.until - sleep.from, waitMs);
        QVERIFY(!lineBeforeItsWait);
        QCOMPARE(scheduler->now - start, waitMs * ends.size());
    }

    // With the delay left at its default, each polyline segment is drawn as one line from vertex
    // to vertex, and nothing sleeps.
    void withoutDelayEachSegmentIsOneLine()
    {
        control.values.drawWidth = 3;
        QCOMPARE(trace({{0.25, 0}, {3000, 0}, {3000, 1500.5}}), Outcome::Completed);
        const QList<DrawOp> drawn = lines();
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[0].from, QPointF(0.25, 0));
        QCOMPARE(drawn[1].to, QPointF(3000, 1500.5));
        QCOMPARE(drawn[1].penWidth, 3);
        QVERIFY(scheduler->sleeps.isEmpty());
    }

    void stopIsCheckedBeforeEverySegment()
    {
        // Exit turns on once any line exists, so tracing stops before the second segment is drawn,
        // leaving exactly one line.
        scheduler->onEventsRun = [&](int) { control.exit = !lines().isEmpty(); };
        QCOMPARE(trace({{0, 0}, {3000, 0}, {3000, 1500}}), Outcome::Stopped);
        QCOMPARE(lines().size(), 1);
    }

    void stopDuringTheWaitEndsItAtOnce()
    {
        control.values.baseStep = 15;
        control.values.delay = 50;
        const qint64 start = scheduler->now;
        // The waits end at 51 and 102. The third wait starts at 102, and exit at 120 ends it at
        // once, with no third line drawn.
        scheduler->at(start + 120, [&] { control.exit = true; });
        QCOMPARE(trace({{0, 0}, {300, 0}}), Outcome::Stopped);
        QCOMPARE(lines().size(), 2); // the waits ended at 51 and 102
        QCOMPARE(scheduler->now, start + 120);
    }

    // With a step of 0 the walk never reaches the end point. Each step waits 3 ms for its delay of
    // 2, so 100 ms give 100/3 = 33 lines, all ending at the origin.
    void zeroStepRunsUntilStopped()
    {
        control.values.baseStep = 0;
        control.values.delay = 2;
        const qint64 start = scheduler->now;
        scheduler->at(start + 100, [&] { control.exit = true; });
        QCOMPARE(trace({{0, 0}, {300, 0}}), Outcome::Stopped);
        const QList<DrawOp> drawn = lines();
        QCOMPARE(drawn.size(), 100 / 3); // one step every 3 ms, none making progress
        for (const DrawOp &line : drawn)
            QCOMPARE(line.to, QPointF(0, 0));
    }

    // Beyond 2^29 twips a float step of 30 is lost in rounding; the walk must still end.
    void stepsTooSmallForTheFloatsStillEnd_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::newRow("along x") << QPointF(1e9, 0) << QPointF(1e9 + 6400, 0);
        QTest::newRow("along y") << QPointF(0, 1e9) << QPointF(0, 1e9 + 6400);
        QTest::newRow("backwards, steep") << QPointF(-1e9, -2e9) << QPointF(-1e9 - 640, -2e9 - 6400);
    }
    void stepsTooSmallForTheFloatsStillEnd()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        control.values.baseStep = 30;
        control.values.delay = 50;
        // The clock advances on every events run so the waits can end. Stopping at run 100000
        // turns a walk that never ends into a Stopped outcome, which fails the Completed check.
        scheduler->onEventsRun = [&](int run) {
            ++scheduler->now;
            control.exit = run == 100000; // a walk that never ends is stopped, and fails below
        };
        QCOMPARE(trace({from, to}), Outcome::Completed);
    }

    // Pause either before anything is drawn or after 5 of the 20 lines.
    void pauseHoldsTheTracingUntilResumed_data()
    {
        QTest::addColumn<int>("pauseAfterLines");
        QTest::newRow("before the first segment") << 0;
        QTest::newRow("in the middle of a segment") << 5;
    }
    void pauseHoldsTheTracingUntilResumed()
    {
        QFETCH(int, pauseAfterLines);
        control.values.baseStep = 15;
        control.values.delay = 1;
        qint64 pausedAt = -1;
        bool drewWhilePaused = false;
        // The first time the line count reaches pauseAfterLines, the handler pauses and schedules
        // a resume 500 ms later. If any events run during the pause sees a different count,
        // something was drawn while paused.
        scheduler->onEventsRun = [&](int) {
            if (pausedAt < 0 && lines().size() == pauseAfterLines) {
                control.pause = true;
                pausedAt = scheduler->now;
                scheduler->at(pausedAt + 500, [&] { control.pause = false; });
            }
            drewWhilePaused |= control.pause && lines().size() != pauseAfterLines;
        };
        QCOMPARE(trace({{0, 0}, {300, 0}}), Outcome::Completed);
        QVERIFY(pausedAt >= 0);
        QVERIFY(!drewWhilePaused);
        QCOMPARE(lines().size(), 20);
        QVERIFY(scheduler->now >= pausedAt + 500);
    }

    // The tracing is paused from the start, so nothing is drawn. The exit at 300 must end it as
    // Stopped at exactly 300.
    void stopWhilePausedEndsTheTracing()
    {
        control.values.delay = 1;
        control.pause = true;
        const qint64 start = scheduler->now;
        scheduler->at(start + 300, [&] { control.exit = true; });
        QCOMPARE(trace({{0, 0}, {300, 0}}), Outcome::Stopped);
        QVERIFY(lines().isEmpty());
        QCOMPARE(scheduler->now, start + 300);
    }

    // With 15 and 12 twips per pixel, the marker around (0,0) spans -15,-12 to 15,12 and the one
    // at (300,300) starts at 285,288. Markers are red with pen 1, and the pen width goes back to 4
    // afterwards.
    void everyVertexGetsAMarker()
    {
        control.values.viewPoints = true;
        control.values.drawWidth = 4;
        control.values.twipsPerPixelX = 15;
        control.values.twipsPerPixelY = 12;
        QCOMPARE(trace({{0, 0}, {300, 0}, {300, 300}}), Outcome::Completed);
        const QList<DrawOp> markers = opsOfKind(surface->recordedOps(), DrawOp::Kind::Rectangle);
        QCOMPARE(markers.size(), 3);
        QCOMPARE(markers[0].from, QPointF(-15, -12));
        QCOMPARE(markers[0].to, QPointF(15, 12));
        QCOMPARE(markers[2].from, QPointF(285, 288));
        QCOMPARE(markers[2].color, QColor(Qt::red));
        QCOMPARE(markers[2].penWidth, 1);
        QCOMPARE(surface->penWidth(), 4); // the drawing width again at the end
    }

    void failedLineFitEndsTheTracing()
    {
        Tracer tracer(surface.get(), control, *scheduler);
        // A vertex at 1e308 makes the line fit fail. The outcome is Failed, errorText reads
        // Overflow, and no line is drawn.
        QCOMPARE(tracer.trace({0, 1e308, 0}, {0, 1e308, 10}), Outcome::Failed);
        QCOMPARE(tracer.errorText(), QStringLiteral("Overflow"));
        QVERIFY(lines().isEmpty());
    }

    void theTracerKeepsItsOwnPolyline()
    {
        control.values.baseStep = 100;
        control.values.delay = 1;
        std::vector<double> x{0, 300, 300}, y{0, 0, 300};
        // Overwrites the caller's arrays at every events run. The drawing must still follow the
        // original vertices: at step 100 each 300-twip segment gives 3 lines, so 6 in all, and the
        // third line ends at (300,0).
        scheduler->onEventsRun = [&](int) {
            std::fill(x.begin(), x.end(), 5000.0); // what a nested tracing does to the control's arrays
            std::fill(y.begin(), y.end(), 5000.0);
        };
        Tracer tracer(surface.get(), control, *scheduler);
        QCOMPARE(tracer.trace(x, y), Outcome::Completed);
        const QList<DrawOp> drawn = lines();
        QCOMPARE(drawn.size(), 6);
        QCOMPARE(drawn[2].to, QPointF(300, 0));
        QCOMPARE(drawn.last().to, QPointF(300, 300));
    }

    void destroyedSurfaceIsNeverTouchedAgain()
    {
        // Every chance for events is tried in turn: the wait, the pause, each segment's top
        // and the line fit's sums.
        control.values.baseStep = 100;
        control.values.delay = 1;
        const auto scenario = [&] {
            control.pause = true;
            scheduler->at(scheduler->now + 120, [&] { control.pause = false; });
            return trace({{0, 0}, {200, 0}, {200, 200}});
        };
        // A first run with nothing destroyed counts the chances for events. Each later pass
        // destroys the surface at one of those chances in turn.
        QCOMPARE(scenario(), Outcome::Completed);
        const int chances = scheduler->eventRuns;
        QVERIFY(chances > 10);

        for (int k = 1; k <= chances; ++k) {
            surface = std::make_unique<grivo::DrawingSurface>();
            scheduler = std::make_unique<FakeScheduler>();
            // The QPointer turns null once the surface is deleted, which confirms that the reset
            // in the handler really destroyed it.
            QPointer<grivo::DrawingSurface> watched(surface.get());
            // k is captured by value so that each scheduler's handler keeps its own run number.
            scheduler->onEventsRun = [&, k](int run) {
                if (run == k)
                    surface.reset();
            };
            QCOMPARE(scenario(), Outcome::Abandoned);
            QVERIFY(!watched);
        }
    }

    // Bad data far off the surface (a row at X = 10^9 once took an hour at the viewer's speed):
    // the steps that cannot be seen are not waited for and not drawn, but can still be stopped.
    void stepsOffTheSurfaceCostNoWait()
    {
        // On a 3000-twip surface, steps of 30 along y = 1500 reach the edge after about 100 steps.
        // Only those steps are drawn and waited for, and the last drawn line ends at 3030, the
        // first step past the edge.
        surface->setOuterSizeTwips(3000, 3000);
        control.values.baseStep = 30;
        control.values.delay = 50;
        QCOMPARE(trace({QPointF(0, 1500), QPointF(1e7, 1500)}), Outcome::Completed);
        const QList<DrawOp> drawn = lines();
        QVERIFY2(drawn.size() >= 100 && drawn.size() <= 102, qPrintable(QString::number(drawn.size())));
        QCOMPARE(scheduler->sleeps.size(), drawn.size()); // one wait for each step that shows
        QCOMPARE(drawn.last().to.x(), 3030.0);            // the last one that reaches the surface

        // Events go on running, once per millisecond tick, while the unseen steps are walked.
        scheduler->eventRuns = 0;
        // The second walk, from -1e7 to 0, is unseen until its end. The clock advances on each
        // events run and exit turns on at run 200, showing that unseen steps still give events a
        // chance and can be stopped.
        scheduler->onEventsRun = [&](int run) {
            ++scheduler->now;
            if (run == 200)
                control.exit = true;
        };
        // Cleared so that lines() counts only what the second trace draws.
        surface->clearRecordedOps();
        QCOMPARE(trace({QPointF(-1e7, 1500), QPointF(0, 1500)}), Outcome::Stopped);
        QCOMPARE(scheduler->eventRuns, 200);
        QVERIFY(lines().isEmpty());
    }
};

QTEST_MAIN(tst_tracer)
#include "tst_tracer.moc"
