// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlTestBed.h"
#include "RouteFixture.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include <grivo/basConvert.h>
#include <grivo/ucGrivo.h>

#include <QSignalSpy>
#include <QTest>

using grivo::Dialogs;
using grivo::DrawOp;

namespace {
// The chart of every mouse test: 30 twips per unit on both axes, so each pixel (15 twips) is
// half a unit: X = (pixel - 32) / 2 and Y = (5930 - 15 * pixel) / 30.
constexpr int MaxX = 287; // (9570 - 480 - 480) / 30
constexpr float TopScale = 260;

enum class Switch { PutScaleSystem, PutMap, MenuScaleSystem, MenuMap };
} // namespace

Q_DECLARE_METATYPE(Switch)

class tst_modes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ControlTestBed> bed;
    // The bed's parts, for short.
    grivo::RecordingDialogs *dialogs = nullptr;
    FakeScheduler *scheduler = nullptr;
    RecordingMenuPresenter *presenter = nullptr;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    struct Mouse {
        short button, shift;
    };
    QList<Mouse> downs, moves;

    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }

    void createControl(bool runTime)
    {
        host.runTime = runTime;
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        // The mouse events pass their values by reference, which QSignalSpy cannot hold.
        connect(control.get(), &ucGrivo::MouseDown, this, [this](short &button, short &shift, float &, float &) {
            downs.append({button, shift});
        });
        connect(control.get(), &ucGrivo::MouseMove, this, [this](short &button, short &shift, float &, float &) {
            moves.append({button, shift});
        });
        surface()->setRecording(true);
    }

    // Scale-system mode with the chart of the mouse tests, drawn.
    void setUpChart()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMaxX(MaxX);
        control->setTopScale(TopScale);
        control->setMaxY(int((surface()->scaleHeight() - TopScale - 240) / 30));
        QVERIFY(control->SetScaleUnit());
        // The pixel arithmetic of the tests relies on the surface of a new control.
        QCOMPARE(surface()->scaleWidth(), 9570.0);
        QCOMPARE(surface()->scaleHeight(), 6170.0);
    }

    QStringList reportedDuring(const std::function<void()> &action)
    {
        QSignalSpy reported(control.get(), &ucGrivo::propertyChanged);
        action();
        QStringList names;
        for (const QList<QVariant> &report : reported)
            names.append(report.at(0).toString());
        return names;
    }

    int linesDrawn() const { return int(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Line).size()); }

private Q_SLOTS:
    void init()
    {
        bed = std::make_unique<ControlTestBed>();
        QVERIFY(bed->isValid());
        dialogs = &bed->dialogs;
        scheduler = &bed->scheduler;
        presenter = &bed->presenter;
        const QString database = bed->databasePath();
        makeRouteDatabase(database);
        downs.clear();
        moves.clear();
    }
    void cleanup()
    {
        control.reset();
        bed.reset();
        QLocale::setDefault(QLocale::c());
    }

    // --- Switching the mode ------------------------------------------------------------------

    void switchRedrawsAndReportsOnlyThroughTheProperty_data()
    {
        QTest::addColumn<Switch>("how");
        QTest::addColumn<bool>("enableMenu");
        QTest::addColumn<bool>("axesDrawn");
        QTest::addColumn<QStringList>("reported");
        const QStringList mapStyle = {QStringLiteral("MapStyle")};
        QTest::newRow("put scale system, menus on") << Switch::PutScaleSystem << true << true << mapStyle;
        QTest::newRow("put scale system, menus off: the host draws") << Switch::PutScaleSystem << false << false << mapStyle;
        QTest::newRow("menu to scale system") << Switch::MenuScaleSystem << true << true << QStringList();
        QTest::newRow("put map, menus on") << Switch::PutMap << true << false << mapStyle;
        QTest::newRow("put map, menus off") << Switch::PutMap << false << false << mapStyle;
        QTest::newRow("menu to map") << Switch::MenuMap << true << false << QStringList();
    }
    void switchRedrawsAndReportsOnlyThroughTheProperty()
    {
        QFETCH(Switch, how);
        QFETCH(bool, enableMenu);
        QFETCH(bool, axesDrawn);
        QFETCH(QStringList, reported);
        createControl(true);
        const bool toMap = how == Switch::PutMap || how == Switch::MenuMap;
        if (toMap) {
            control->setMapStyle(ucGrivo::ScaleSystem);
            control->setXAsDate(true); // a switch at run time keeps the date axes
        }
        control->setEnableMenu(enableMenu);
        control->setFlagExit(true); // a menu switch starts afresh
        surface()->clearRecordedOps();

        const QStringList names = reportedDuring([&] {
            switch (how) {
            case Switch::PutScaleSystem: control->setMapStyle(ucGrivo::ScaleSystem); break;
            case Switch::PutMap: control->setMapStyle(ucGrivo::Grivo); break;
            case Switch::MenuScaleSystem:
                presenter->scriptChoice(QStringLiteral("mnuXYStyle"));
                QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
                break;
            case Switch::MenuMap:
                presenter->scriptChoice(QStringLiteral("mnuMapStyle"));
                QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
                break;
            }
        });

        QCOMPARE(names, reported);
        QCOMPARE(control->MapStyle(), toMap ? ucGrivo::Grivo : ucGrivo::ScaleSystem);
        QCOMPARE(linesDrawn() > 0, axesDrawn);
        const QList<DrawOp> ops = surface()->recordedOps();
        if (toMap && !ops.isEmpty())
            QCOMPARE(ops.last().kind, DrawOp::Kind::Clear);
        if (toMap) {
            QVERIFY(control->XAsDate());
            QCOMPARE(ops.size(), 1); // cleared, then nothing drawn
        }
        if (how == Switch::MenuScaleSystem || how == Switch::MenuMap)
            QVERIFY(!control->FlagExit());
        QVERIFY(dialogs->requests().isEmpty());
        // The next popup is the new mode's.
        QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
        if (enableMenu)
            QCOMPARE(presenter->shown.last().entries.last().name,
                     toMap ? QStringLiteral("mnuXYStyle") : QStringLiteral("mnuMapStyle"));
    }

    void mapModeAtDesignTimeResetsDateAxes_data()
    {
        QTest::addColumn<bool>("xAsDate");
        QTest::addColumn<bool>("yAsDate");
        QTest::addColumn<QStringList>("reported");
        const QStringList x = {"MinX", "MaxX", "UnitX"};
        const QStringList y = {"MinY", "MaxY", "UnitY"};
        QTest::newRow("both axes in dates") << true << true << x + y + QStringList{"MapStyle"};
        QTest::newRow("only Y in dates") << false << true << y + QStringList{"MapStyle"};
        QTest::newRow("numbers") << false << false << QStringList{"MapStyle"};
    }
    void mapModeAtDesignTimeResetsDateAxes()
    {
        QFETCH(bool, xAsDate);
        QFETCH(bool, yAsDate);
        QFETCH(QStringList, reported);
        createControl(false);
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMinX(5);
        control->setMinY(5);
        control->setUnitX(3);
        control->setUnitY(3);
        control->setXAsDate(xAsDate);
        control->setYAsDate(yAsDate);
        if (xAsDate)
            control->setMaxX(QDate(2030, 6, 1));
        if (yAsDate)
            control->setMaxY(QDate(2030, 6, 1));

        QCOMPARE(reportedDuring([&] { control->setMapStyle(ucGrivo::Grivo); }), reported);
        QVERIFY(!control->XAsDate());
        QVERIFY(!control->YAsDate());
        QCOMPARE(control->MinX().toFloat(), xAsDate ? 0.0f : 5.0f);
        QCOMPARE(control->MaxX().toFloat(), 100.0f);
        QCOMPARE(control->UnitX(), xAsDate ? 10 : 3);
        QCOMPARE(control->MinY().toFloat(), yAsDate ? 0.0f : 5.0f);
        QCOMPARE(control->MaxY().toFloat(), 100.0f);
        QCOMPARE(control->UnitY(), yAsDate ? 10 : 3);
        QVERIFY(dialogs->requests().isEmpty());
    }

    void undrawableChartIsToldOnlyWithoutErrore_data()
    {
        QTest::addColumn<int>("minX");
        QTest::addColumn<bool>("stopDuringDrawing");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<bool>("told");
        QTest::newRow("drawn") << 0 << false << QString() << false;
        QTest::newRow("minimum above maximum") << 200 << false
                                               << QStringLiteral("Il valore della proprietà MinX supera quello di MaxX") << false;
        QTest::newRow("stopped while drawing") << 0 << true << QString() << true;
    }
    void undrawableChartIsToldOnlyWithoutErrore()
    {
        QFETCH(int, minX);
        QFETCH(bool, stopDuringDrawing);
        QFETCH(QString, errore);
        QFETCH(bool, told);
        createControl(true);
        control->setMinX(minX);
        if (stopDuringDrawing)
            scheduler->onEventsRun = [this, stopped = false](int) mutable {
                if (!std::exchange(stopped, true))
                    control->setFlagExit(true); // the host stops the drawing at its first chance
            };

        control->setMapStyle(ucGrivo::ScaleSystem);
        QCOMPARE(control->Errore(), errore);
        const QList<Dialogs::Message> messages = dialogs->messages();
        QCOMPARE(messages.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(messages[0].text, QStringLiteral("Coordinate non valide"));
            QCOMPARE(messages[0].title, QStringLiteral("Controllo grafico Grivo"));
            QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
            QCOMPARE(messages[0].icon, Dialogs::Icon::Critical);
        }
    }

    // --- The values under the mouse --------------------------------------------------------------

    void leftPressShowsTheValueUnderIt_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("valueX");
        QTest::addColumn<QString>("valueY");
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // Y at pixel 100: (6170 - 1500 - 240) / 30 = 147.666...
        QTest::newRow("Italian") << italian << false << QPoint(57, 100) << QStringLiteral("12,5") << QStringLiteral("147,67");
        QTest::newRow("English (US)") << english << false << QPoint(57, 100) << QStringLiteral("12.5") << QStringLiteral("147.67");
        QTest::newRow("whole number") << english << false << QPoint(32, 20) << QStringLiteral("0") << QStringLiteral("187.67");
        QTest::newRow("left of the plot") << english << false << QPoint(2, 20) << QStringLiteral("-15") << QStringLiteral("187.67");
        // Day 45 000 is 15 March 2023: X 45 000.5 is its noon, Y 45 187.67 the evening of 18 September.
        QTest::newRow("dates, truncated") << english << true << QPoint(33, 20) << QStringLiteral("15/03/2023")
                                          << QStringLiteral("18/09/2023");
        QTest::newRow("dates, Italian") << italian << true << QPoint(33, 20) << QStringLiteral("15/03/2023")
                                        << QStringLiteral("18/09/2023");
    }
    void leftPressShowsTheValueUnderIt()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, dates);
        QFETCH(QPoint, pixel);
        QFETCH(QString, valueX);
        QFETCH(QString, valueY);
        QLocale::setDefault(locale);
        createControl(true);
        setUpChart();
        if (dates) {
            const int maxY = control->MaxY().toInt();
            control->setMinX(QDate(2023, 3, 15)); // day 45 000
            control->setMaxX(QDate(2023, 3, 15).addDays(MaxX));
            control->setMinY(QDate(2023, 3, 15));
            control->setMaxY(QDate(2023, 3, 15).addDays(maxY));
            QVERIFY(control->SetScaleUnit());
        }

        QTest::mouseClick(surface(), Qt::LeftButton, {}, pixel);
        QCOMPARE(control->MouseValueX(), QVariant(valueX));
        QCOMPARE(control->MouseValueY(), QVariant(valueY));
        QCOMPARE(downs.size(), 1);
        QCOMPARE(downs[0].button, short(1));
    }

    void otherPressesKeepTheValues_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<short>("buttonMask");
        QTest::addColumn<short>("shift");
        QTest::addColumn<bool>("mapMode");
        const Qt::KeyboardModifiers none;
        QTest::newRow("right button") << Qt::RightButton << none << short(2) << short(0) << false;
        QTest::newRow("shift held") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << short(1) << short(1) << false;
        QTest::newRow("ctrl held") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << short(1) << short(2) << false;
        QTest::newRow("left press in map mode") << Qt::LeftButton << none << short(1) << short(0) << true;
    }
    void otherPressesKeepTheValues()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(short, buttonMask);
        QFETCH(short, shift);
        QFETCH(bool, mapMode);
        createControl(true);
        setUpChart();
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(57, 100));
        const QVariant x = control->MouseValueX(), y = control->MouseValueY();
        QCOMPARE(x, QVariant(QStringLiteral("12.5")));
        if (mapMode)
            control->setMapStyle(ucGrivo::Grivo);

        QTest::mouseClick(surface(), button, modifiers, QPoint(200, 200));
        QCOMPARE(control->MouseValueX(), x);
        QCOMPARE(control->MouseValueY(), y);
        QCOMPARE(downs.size(), 2);
        QCOMPARE(downs[1].button, buttonMask);
        QCOMPARE(downs[1].shift, shift);
    }

    void movesTakeTheValuesOnlyWithMouseScan_data()
    {
        QTest::addColumn<bool>("mouseScan");
        QTest::addColumn<bool>("freehand");
        QTest::addColumn<QString>("valueX"); // after the press at 12.5 and the move
        QTest::newRow("MouseScan off: the last press stays") << false << false << QStringLiteral("12.5");
        QTest::newRow("MouseScan on: the value follows") << true << false << QStringLiteral("34");
        QTest::newRow("MouseScan on, drawing a freehand route") << true << true << QStringLiteral("12.5");
    }
    void movesTakeTheValuesOnlyWithMouseScan()
    {
        QFETCH(bool, mouseScan);
        QFETCH(bool, freehand);
        QFETCH(QString, valueX);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        createControl(true);
        if (freehand) { // a route begun in map mode, its line still being drawn
            dialogs->scriptAnswer(Dialogs::Answer::Yes);
            dialogs->scriptText(QStringLiteral("Nuovo"));
            presenter->scriptChoice(QStringLiteral("mnuLineDraw"));
            QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
        }
        setUpChart();
        control->setMouseScan(mouseScan);
        QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(57, 100));
        QTest::mouseMove(surface(), QPoint(100, 120));
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(100, 120));

        QCOMPARE(control->MouseValueX(), QVariant(valueX));
        QVERIFY(!moves.isEmpty());
        QCOMPARE(moves.last().button, short(1));
    }
};

QTEST_MAIN(tst_modes)
#include "tst_modes.moc"
