// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "FakeScheduler.h"
#include "RecordingDialogs.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/ucGrivo.h>

#include <QPointer>
#include <QTest>

using grivo::DrawOp;

namespace {
// True when p lies on one of the polyline's segments.
bool onPolyline(const QPointF &p, const QList<QPointF> &polyline)
{
    for (qsizetype i = 0; i + 1 < polyline.size(); ++i) {
        const QPointF a = polyline[i], b = polyline[i + 1];
        const QPointF ab = b - a, ap = p - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF nearest = a + t * ab;
        if (QLineF(nearest, p).length() < 1e-3)
            return true;
    }
    return false;
}

// A route name no test database holds: the pause command finds nothing to play.
const QString NoRoute = QStringLiteral("nessun tracciato");
} // namespace

class tst_tracing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<FakeScheduler> scheduler;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    int started = 0;
    int finished = 0;
    bool cancelNext = false;

    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }
    QList<DrawOp> ops() const { return surface()->recordedOps(); }
    qsizetype lineCount() const { return opsOfKind(ops(), DrawOp::Kind::Line).size(); }
    void addPoints(const QList<QPointF> &points)
    {
        for (const QPointF &p : points)
            QVERIFY(control->Point_Add(p.x(), p.y()));
    }

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        scheduler = std::make_unique<FakeScheduler>();
        grivo::Scheduler::setCurrent(scheduler.get());
        control = std::make_unique<ucGrivo>(nullptr, &host);
        started = finished = 0;
        cancelNext = false;
        connect(control.get(), &ucGrivo::StartDrawing, this, [this](bool &cancel) {
            ++started;
            cancel = cancelNext;
        });
        connect(control.get(), &ucGrivo::FinishDrawing, this, [this] { ++finished; });
        surface()->setRecording(true);
    }
    void cleanup()
    {
        control.reset();
        grivo::Scheduler::setCurrent(nullptr);
        scheduler.reset();
        dialogs.reset();
    }

    void segmentsAdvanceInSteps_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<float>("step");
        QTest::addColumn<QList<QPointF>>("ends");
        QList<QPointF> horizontal, vertical;
        for (int i = 1; i <= 20; ++i) {
            horizontal.append(QPointF(15 * i, 0));
            vertical.append(QPointF(100, 15 * i));
        }
        QTest::newRow("horizontal 300 twips") << QPointF(0, 0) << QPointF(300, 0) << 15.0f << horizontal;
        QTest::newRow("vertical along y on x1") << QPointF(100, 0) << QPointF(100, 300) << 15.0f << vertical;
        QTest::newRow("steep ends exactly on the end point")
            << QPointF(0, 0) << QPointF(30, 3000) << 15.0f << QList<QPointF>{{15, 1500}, {30, 3000}};
        QTest::newRow("backwards overshoot clamped")
            << QPointF(100, 50) << QPointF(60, 50) << 30.0f << QList<QPointF>{{70, 50}, {60, 50}};
    }
    void segmentsAdvanceInSteps()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(float, step);
        QFETCH(QList<QPointF>, ends);
        control->setBaseStep(step);
        control->setDelay(0.01f);
        addPoints({from, to});
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), ends.size());
        QPointF previous = from;
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].from, previous);
            QCOMPARE(lines[i].to, ends[i]);
            QCOMPARE(lines[i].color, QColor(Qt::red));
            previous = lines[i].to;
        }
        QCOMPARE(finished, 1);
    }

    void withoutDelayEachSegmentIsOneLine()
    {
        control->setDrawWidth(3);
        addPoints({{0, 0}, {3000, 0}, {3000, 1500}});
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].from, QPointF(3000, 0));
        QCOMPARE(lines[1].to, QPointF(3000, 1500));
        QCOMPARE(lines[1].penWidth, 3);
        QCOMPARE(colorAt(surface()->image(), 200, 50), QColor(Qt::red)); // really on the bitmap
    }

    void aPointMovedThroughItsRecordIsTracedWhereItNowIs()
    {
        addPoints({{0, 0}, {3000, 0}});
        control->Point_Item(2)->setY(1500);
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].to, QPointF(3000, 1500));
    }

    void onePointInMapModeGetsMarkerAndTitle()
    {
        control->setViewPoints(true);
        control->setTitle(QStringLiteral("Rete"));
        surface()->clearRecordedOps();
        addPoints({{1500, 1500}});
        QVERIFY(control->Disegna());
        const QList<DrawOp> all = ops();
        QCOMPARE(opsOfKind(all, DrawOp::Kind::Line).size(), 0);
        const QList<DrawOp> markers = opsOfKind(all, DrawOp::Kind::Rectangle);
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers[0].from, QPointF(1485, 1485));
        QCOMPARE(markers[0].to, QPointF(1515, 1515));
        QCOMPARE(markers[0].penWidth, 1);
        QCOMPARE(opsOfKind(all, DrawOp::Kind::Text).size(), 1);
        QCOMPARE(opsOfKind(all, DrawOp::Kind::Text)[0].text, QStringLiteral("Rete"));
        QCOMPARE(finished, 1);
    }

    void everyVertexGetsAMarker()
    {
        control->setViewPoints(true);
        addPoints({{0, 0}, {300, 0}, {300, 300}});
        QVERIFY(control->Disegna());
        QCOMPARE(opsOfKind(ops(), DrawOp::Kind::Rectangle).size(), 3);
    }

    void tooFewPointsIsError1033()
    {
        QCOMPARE(raisedError([&] { control->Disegna(); }), 1033);
        control->setMapStyle(ucGrivo::ScaleSystem);
        addPoints({{5, 5}});
        QCOMPARE(raisedError([&] { control->Disegna(); }), 1033);
        QCOMPARE(started, 2);
    }

    void earlierFailureTextIsError1023()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        addPoints({{5, 5}});
        QVERIFY(raisedError([&] { control->Point_Add(500, 5); }) == 1025); // leaves its text in Errore
        QString description;
        QCOMPARE(raisedError([&] { control->Disegna(); }, &description), 1023);
        QVERIFY(description.endsWith(QStringLiteral("Il valore X è maggiore del massimo MaxX assegnato.")));
    }

    void minimumAboveMaximumIsError1023()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        addPoints({{5, 5}, {50, 50}});
        control->setMinX(200); // the puts accept it; the computation refuses it
        QString description;
        QCOMPARE(raisedError([&] { control->Disegna(); }, &description), 1023);
        QCOMPARE(description, QStringLiteral("Il valore della proprietà MinX supera quello di MaxX"));
        QCOMPARE(control->Errore(), description);
    }

    void unconvertiblePointInScaleModeNamesMapMode()
    {
        control->Point_Add(QStringLiteral("abc"), 1, QStringLiteral("k"));
        control->Point_Add(2, 2);
        QCOMPARE(raisedError([&] { control->Disegna(); }), 1023);
        QCOMPARE(control->Errore(), QStringLiteral("Tipo non corrispondente"));
    }

    void disabledControlDoesNothing()
    {
        addPoints({{0, 0}, {300, 0}});
        control->setEnabled(false);
        QVERIFY(!control->Disegna());
        QCOMPARE(started, 0);
        QVERIFY(ops().isEmpty());
    }

    void startDrawingHandlerCancels()
    {
        addPoints({{0, 0}, {300, 0}});
        control->setFlagExit(true);
        surface()->clearRecordedOps();
        cancelNext = true;
        QVERIFY(!control->Disegna());
        QVERIFY(ops().isEmpty());
        QVERIFY(control->FlagExit()); // keeps its value
        QCOMPARE(finished, 0);
    }

    void flagExitDuringTheWaitStopsAndClears()
    {
        control->setBaseStep(15);
        control->setDelay(20);
        addPoints({{0, 0}, {3000, 0}});
        scheduler->at(scheduler->now + 60, [this] { control->setFlagExit(true); });
        QVERIFY(control->Disegna()); // stopped by FlagExit counts as done
        QCOMPARE(finished, 0);
        QVERIFY(control->FlagExit());
        const QList<DrawOp> all = ops();
        QCOMPARE(opsOfKind(all, DrawOp::Kind::Line).size(), 2); // the waits ended at 21 and 42 ms
        QCOMPARE(all.last().kind, DrawOp::Kind::Clear);
    }

    void zeroStepEndsOnlyOnFlagExit()
    {
        control->setBaseStep(0);
        control->setDelay(2);
        addPoints({{0, 0}, {300, 0}});
        scheduler->at(scheduler->now + 50, [this] { control->setFlagExit(true); });
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QVERIFY(lines.size() >= 2);
        for (const DrawOp &line : lines)
            QCOMPARE(line.to, QPointF(0, 0)); // no step made progress
        QCOMPARE(finished, 0);
    }

    void pauseCommandHoldsTheTraceUntilResumed()
    {
        control->setBaseStep(15);
        control->setDelay(1);
        addPoints({{0, 0}, {300, 0}});
        // The route command pauses a running tracing and resumes it when given again.
        qint64 pausedAt = -1;
        qsizetype linesWhilePaused = -1;
        scheduler->onEventsRun = [&](int) {
            if (pausedAt < 0 && lineCount() == 5) {
                pausedAt = scheduler->now;
                control->DisegnaTracciato(NoRoute);
                scheduler->at(pausedAt + 500, [&] {
                    linesWhilePaused = lineCount();
                    control->DisegnaTracciato(NoRoute);
                });
            }
        };
        QVERIFY(control->Disegna());
        QCOMPARE(linesWhilePaused, 5);
        QCOMPARE(lineCount(), 20);
        QCOMPARE(finished, 1);
    }

    void everyStopLeavesTheControlIdle()
    {
        control->setBaseStep(15);
        control->setDelay(1);
        addPoints({{0, 0}, {300, 0}});
        bool paused = false;
        scheduler->onEventsRun = [&](int) {
            if (!paused && lineCount() == 5) {
                paused = true;
                control->DisegnaTracciato(NoRoute); // paused ...
                scheduler->at(scheduler->now + 200, [&] { control->setFlagExit(true); }); // ... then stopped
            }
        };
        QVERIFY(control->Disegna());
        QCOMPARE(finished, 0);
        scheduler->onEventsRun = nullptr;

        // Nothing runs now, so the command pauses nothing; a tracing left marked running or
        // paused would hold the next one until the watchdog stops it.
        control->DisegnaTracciato(NoRoute);
        surface()->clearRecordedOps();
        scheduler->at(scheduler->now + 100000, [&] { control->setFlagExit(true); });
        QVERIFY(control->Disegna());
        QCOMPARE(finished, 1);
        QCOMPARE(lineCount(), 20);
    }

    void nestedTracingRunsFirstThenTheOuterGoesOn()
    {
        control->setBaseStep(15);
        control->setDelay(1);
        const QList<QPointF> outer{{0, 0}, {300, 0}, {300, 300}, {600, 300}};
        const QList<QPointF> nested{{1000, 1000}, {1000, 1150}};
        addPoints(outer);
        bool nestedResult = false;
        scheduler->onEventsRun = [&](int) {
            if (started == 1 && lineCount() == 3) {
                control->Point_Clear();
                addPoints(nested);
                nestedResult = control->Disegna(); // replaces the arrays the outer one started from
            }
        };
        QVERIFY(control->Disegna());
        QVERIFY(nestedResult);
        QCOMPARE(finished, 2);
        QVERIFY(control->Errore().isEmpty());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), 60 + 10);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<QPointF> &polyline = i >= 3 && i < 13 ? nested : outer;
            QVERIFY2(onPolyline(lines[i].from, polyline) && onPolyline(lines[i].to, polyline),
                     qPrintable(QStringLiteral("line %1 strays").arg(i)));
        }
        QCOMPARE(lines[12].to, nested.last());
        QCOMPARE(lines.last().to, outer.last());
    }

    void controlDestroyedWhileEventsRunIsNeverTouched()
    {
        // Every chance for events a tracing gives is tried in turn, the line fit's included.
        const auto scenario = [&](ucGrivo *victim) {
            victim->setBaseStep(100);
            victim->setDelay(1);
            for (const QPointF &p : {QPointF(0, 0), QPointF(200, 0), QPointF(200, 200)})
                victim->Point_Add(p.x(), p.y());
            return victim->Disegna();
        };
        scheduler->eventRuns = 0;
        QVERIFY(scenario(control.get()));
        const int chances = scheduler->eventRuns;
        QVERIFY(chances > 10);

        for (int k = 1; k <= chances; ++k) {
            QPointer<ucGrivo> victim = new ucGrivo(nullptr, &host);
            scheduler->eventRuns = 0;
            scheduler->onEventsRun = [&, k](int run) {
                if (run == k)
                    delete victim.data();
            };
            QVERIFY(!scenario(victim));
            QVERIFY(!victim);
        }
    }

    void controlDestroyedByItsOwnEventIsNeverTouched_data()
    {
        QTest::addColumn<bool>("inStartDrawing");
        QTest::newRow("StartDrawing") << true;
        QTest::newRow("FinishDrawing") << false;
    }
    void controlDestroyedByItsOwnEventIsNeverTouched()
    {
        QFETCH(bool, inStartDrawing);
        QPointer<ucGrivo> victim = new ucGrivo(nullptr, &host);
        const auto destroy = [&] { delete victim.data(); };
        if (inStartDrawing)
            connect(victim.data(), &ucGrivo::StartDrawing, this, destroy);
        else
            connect(victim.data(), &ucGrivo::FinishDrawing, this, destroy);
        victim->setDelay(1);
        victim->Point_Add(0, 0);
        victim->Point_Add(300, 0);
        QVERIFY(!victim->Disegna());
        QVERIFY(!victim);
    }

    void scalePointsAreMappedOntoThePlot()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        surface()->clearRecordedOps(); // the switch drew the axes
        addPoints({{0, 0}, {100, 100}});
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].from, QPointF(480, 6170 - 240));
        QCOMPARE(lines[0].to, QPointF(9570 - 480, 240));
    }

    void datePointsSwitchTheAxisToDates()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMinX(QDate(2020, 1, 1));
        control->setMaxX(QDate(2020, 12, 31));
        QVERIFY(control->Point_Add(QDate(2020, 1, 1), 0));
        QVERIFY(control->Point_Add(QDate(2020, 12, 31), 100));
        control->setProperty("XAsDate", false);
        QVERIFY(control->Disegna());
        QVERIFY(control->XAsDate());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QCOMPARE(lines[0].from.x(), 480.0);
        QCOMPARE(lines[0].to.x(), 9570.0 - 480);
    }

    void drawLineAndPrintTextUseTheirColours()
    {
        control->setTextColor(0x00FF00);
        control->DrawLine(0, 0, 150, 0);
        control->setCurrentX(300);
        control->setCurrentY(300);
        control->PrintText(QStringLiteral("A1"));
        const QList<DrawOp> all = ops();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].color, QColor(Qt::red));
        QCOMPARE(all[1].color, QColor(Qt::green));
        QCOMPARE(all[1].from, QPointF(300, 300));
        QCOMPARE(surface()->currentX(), 300 + double(control->TextWidth(QStringLiteral("A1"))));
        control->setEnabled(false);
        control->DrawLine(0, 0, 150, 0);
        QCOMPARE(ops().size(), 2);
    }

    // Coordinates far beyond the surface (once an integer overflow in the repaint area) draw
    // what crosses the surface and nothing else.
    void drawingFarOffTheSurfaceShowsOnlyWhatCrossesIt()
    {
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        control->DrawLine(-1e11f, 3000, 1e11f, 3000);   // crosses the surface at y = 200 px
        control->DrawLine(-1e11f, -1e11f, -5e10f, -5e10f); // wholly outside
        QCoreApplication::processEvents();
        QCOMPARE(colorAt(surface()->image(), 300, 200), QColor(Qt::red));
        QCOMPARE(colorAt(surface()->image(), 300, 100), colorAt(surface()->image(), 5, 5));
    }

    // A NaN end once made the repaint area a garbage integer rectangle, which overflowed when
    // the next line's area joined it (the sanitizer build reports it).
    void drawingWithNaNLeavesTheNextLineIntact()
    {
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        control->DrawLine(qQNaN(), 3000, 1e4f, 3000);
        control->DrawLine(0, 3000, 9000, 3000);   // y = 200 px
        control->DrawLine(0, qQNaN(), 9000, 3000);
        QCoreApplication::processEvents();
        QCOMPARE(colorAt(surface()->image(), 300, 200), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_tracing)
#include "tst_tracing.moc"
