#include "RecordingDialogs.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QTimer>
#include <QTest>

using grivo::DrawOp;

namespace {
QList<DrawOp> opsOfKind(const QList<DrawOp> &ops, DrawOp::Kind kind)
{
    QList<DrawOp> selected;
    for (const DrawOp &op : ops) {
        if (op.kind == kind)
            selected.append(op);
    }
    return selected;
}
} // namespace

class tst_tracing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    int started = 0;
    int finished = 0;
    bool cancelNext = false;

    ucGrivoPrivate *d() const { return ucGrivoPrivate::get(control.get()); }
    QList<DrawOp> ops() const { return d()->pic_main->recordedOps(); }
    void addPoints(const QList<QPointF> &points)
    {
        for (const QPointF &p : points)
            QVERIFY(control->Point_Add(p.x(), p.y()));
    }

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        control = std::make_unique<ucGrivo>(nullptr, &host);
        started = finished = 0;
        cancelNext = false;
        connect(control.get(), &ucGrivo::StartDrawing, this, [this](bool &cancel) {
            ++started;
            cancel = cancelNext;
        });
        connect(control.get(), &ucGrivo::FinishDrawing, this, [this] { ++finished; });
        d()->pic_main->setRecording(true);
    }
    void cleanup()
    {
        control.reset();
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
        QCOMPARE(colorAt(d()->pic_main->image(), 200, 50), QColor(Qt::red)); // really on the bitmap
    }

    void onePointInMapModeGetsMarkerAndTitle()
    {
        control->setViewPoints(true);
        control->setTitle(QStringLiteral("Rete"));
        d()->pic_main->clearRecordedOps();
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
        d()->pic_main->clearRecordedOps();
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
        QTimer::singleShot(60, control.get(), [this] { control->setFlagExit(true); });
        QVERIFY(control->Disegna()); // stopped by FlagExit counts as done
        QCOMPARE(finished, 0);
        QVERIFY(control->FlagExit());
        const QList<DrawOp> all = ops();
        QVERIFY(opsOfKind(all, DrawOp::Kind::Line).size() < 200);
        QCOMPARE(all.last().kind, DrawOp::Kind::Clear);
        QVERIFY(!d()->DrawingInProgress);
    }

    void zeroStepEndsOnlyOnFlagExit()
    {
        control->setBaseStep(0);
        control->setDelay(2);
        addPoints({{0, 0}, {300, 0}});
        QTimer::singleShot(50, control.get(), [this] { control->setFlagExit(true); });
        QVERIFY(control->Disegna());
        const QList<DrawOp> lines = opsOfKind(ops(), DrawOp::Kind::Line);
        QVERIFY(lines.size() >= 2);
        for (const DrawOp &line : lines)
            QCOMPARE(line.to, QPointF(0, 0)); // no step made progress
        QCOMPARE(finished, 0);
    }

    void pauseHoldsTheTraceUntilResumed()
    {
        control->setBaseStep(15);
        control->setDelay(1);
        addPoints({{0, 0}, {300, 0}});
        // Paused before the first segment: nothing may be drawn until the pause is lifted.
        connect(control.get(), &ucGrivo::StartDrawing, this, [this](bool &) { d()->DrawingPaused = true; });
        qsizetype linesWhilePaused = -1;
        QTimer::singleShot(60, control.get(), [&] {
            linesWhilePaused = opsOfKind(ops(), DrawOp::Kind::Line).size();
            d()->DrawingPaused = false;
        });
        QVERIFY(control->Disegna());
        QCOMPARE(linesWhilePaused, 0);
        QCOMPARE(opsOfKind(ops(), DrawOp::Kind::Line).size(), 20);
        QCOMPARE(finished, 1);
    }

    void waitLetsEventsRunOnceWithoutDelay()
    {
        bool ran = false;
        QTimer::singleShot(0, control.get(), [&] { ran = true; });
        d()->WaitDelay();
        QVERIFY(ran);
    }

    void scalePointsAreMappedOntoThePlot()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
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
        QCOMPARE(d()->pic_main->currentX(), 300 + double(control->TextWidth(QStringLiteral("A1"))));
        control->setEnabled(false);
        control->DrawLine(0, 0, 150, 0);
        QCOMPARE(ops().size(), 2);
    }
};

QTEST_MAIN(tst_tracing)
#include "tst_tracing.moc"
