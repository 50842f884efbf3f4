// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlTestBed.h"
#include "RouteFixture.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include <grivo/ucGrivo.h>

#include <QTest>

using grivo::Dialogs;
using grivo::DrawOp;

namespace {
// One long segment: at the default step it takes a few hundred steps, time for a click.
const RouteRows Long = {{1, QStringLiteral("Lunga"), 1, 0, 100}, {2, QStringLiteral("Lunga"), 1, 6000, 100}};
const QPoint ClickAt(40, 30);

const QStringList MapTexts = {"Visualizza tracciati disponibili", "Esegui tracciato", "Annulla disegno in corso", "-",
                              "Cancella disegno", "Elimina tracciato...", "Immagine...", "-", "Crea tracciato per tratto",
                              "Crea tracciato per punti", "Chiudi e completa nuovo tracciato", "-",
                              "Mantieni in primo piano", "-", "Passa a modalità Sistema di coordinate"};
const QStringList ScaleTexts = {"Impostazioni del Sistema di coordinate", "Cancella grafico", "-",
                                "Mantieni in primo piano", "-", "Passa a modalità Grivo"};
} // namespace

Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

class tst_popup : public QObject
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
    struct Press {
        short button, shift;
        qsizetype menusShownBefore;
    };
    QList<Press> presses;
    int finishes = 0;

    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }
    void rightClick(Qt::KeyboardModifiers modifiers = {}) { QTest::mouseClick(surface(), Qt::RightButton, modifiers, ClickAt); }
    /// Runs action once, at the given chance for events of a tracing.
    void atEventsRun(int run, const std::function<void()> &action)
    {
        scheduler->onEventsRun = [run, action](int current) {
            if (current == run)
                action();
        };
    }

private Q_SLOTS:
    void init()
    {
        bed = std::make_unique<ControlTestBed>();
        QVERIFY(bed->isValid());
        dialogs = &bed->dialogs;
        scheduler = &bed->scheduler;
        presenter = &bed->presenter;
        const QString database = bed->databasePath();
        makeRouteDatabase(database, Long);
        presses.clear();
        finishes = 0;

        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        connect(control.get(), &ucGrivo::MouseDown, this, [this](short &button, short &shift, float &, float &) {
            presses.append({button, shift, presenter->shown.size()});
        });
        connect(control.get(), &ucGrivo::FinishDrawing, this, [this] { ++finishes; });
        surface()->setRecording(true);
        QVERIFY(dialogs->requests().isEmpty());
    }
    void cleanup()
    {
        control.reset();
        bed.reset();
    }

    void rightPressOpensThePopupOfItsMode_data()
    {
        QTest::addColumn<bool>("enableMenu");
        QTest::addColumn<ucGrivo::enMapStyle>("mapStyle");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("texts"); // empty: no menu
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<short>("shift");
        const Qt::KeyboardModifiers none;
        QTest::newRow("map mode") << true << ucGrivo::Grivo << none << MapTexts << QStringLiteral("Esegui tracciato") << short(0);
        QTest::newRow("scale-system mode") << true << ucGrivo::ScaleSystem << none << ScaleTexts << QString() << short(0);
        QTest::newRow("menu disabled") << false << ucGrivo::Grivo << none << QStringList() << QString() << short(0);
        QTest::newRow("shift held") << true << ucGrivo::Grivo << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringList()
                                    << QString() << short(1);
        QTest::newRow("ctrl held") << true << ucGrivo::Grivo << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringList()
                                   << QString() << short(2);
    }
    void rightPressOpensThePopupOfItsMode()
    {
        QFETCH(bool, enableMenu);
        QFETCH(ucGrivo::enMapStyle, mapStyle);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        QFETCH(short, shift);
        control->setEnableMenu(enableMenu);
        control->setMapStyle(mapStyle);

        rightClick(modifiers);
        QCOMPARE(presenter->shown.size(), texts.isEmpty() ? 0 : 1);
        if (!texts.isEmpty()) {
            QCOMPARE(presenter->shown[0].texts(), texts);
            QCOMPARE(presenter->shown[0].defaultText(), defaultText);
            QCOMPARE(presenter->shown[0].globalPos, surface()->mapToGlobal(ClickAt)); // at the pointer
        }
        // MouseDown comes in every case, after the menu has closed.
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses[0].button, short(2));
        QCOMPARE(presses[0].shift, shift);
        QCOMPARE(presses[0].menusShownBefore, presenter->shown.size());
    }

    void tracingTurnsTheRouteCommands()
    {
        control->setDelay(1);
        atEventsRun(20, [this] { rightClick(); });
        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        rightClick();

        QCOMPARE(presenter->shown.size(), 2);
        const RecordingMenuPresenter::Shown during = presenter->shown[0];
        QCOMPARE(during.defaultText(), QStringLiteral("Interrompi disegno in corso"));
        QVERIFY(during.entry(QStringLiteral("mnuExec")).enabled);
        QVERIFY(during.entry(QStringLiteral("mnuCancel")).enabled);
        for (const char *name : {"mnuView", "mnuRemove", "mnuLineDraw", "mnuPointDraw", "mnuXYStyle"})
            QVERIFY2(!during.entry(QString::fromLatin1(name)).enabled, name);

        const RecordingMenuPresenter::Shown after = presenter->shown[1];
        QCOMPARE(after.defaultText(), QStringLiteral("Esegui tracciato"));
        QVERIFY(!after.entry(QStringLiteral("mnuCancel")).enabled);
        for (const char *name : {"mnuView", "mnuRemove", "mnuLineDraw", "mnuPointDraw", "mnuXYStyle"})
            QVERIFY2(after.entry(QString::fromLatin1(name)).enabled, name);
    }

    void cancellingATracingAsksFirst_data()
    {
        QTest::addColumn<bool>("byMenu"); // else the Esc key
        QTest::addColumn<bool>("enableMenu");
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("Esc, No: the tracing goes on") << false << true << Dialogs::Answer::No << true << false;
        QTest::newRow("Esc, Yes: it stops") << false << true << Dialogs::Answer::Yes << true << true;
        QTest::newRow("menu command, Yes: it stops") << true << true << Dialogs::Answer::Yes << true << true;
        QTest::newRow("Esc with the menu disabled: nothing") << false << false << Dialogs::Answer::Yes << false << false;
    }
    void cancellingATracingAsksFirst()
    {
        QFETCH(bool, byMenu);
        QFETCH(bool, enableMenu);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, stopped);
        control->setEnableMenu(enableMenu);
        control->setDelay(1);
        dialogs->scriptAnswer(answer);
        atEventsRun(20, [&] {
            if (byMenu) {
                presenter->scriptChoice(QStringLiteral("mnuCancel"));
                rightClick();
            } else {
                QTest::keyClick(surface(), Qt::Key_Escape);
            }
        });

        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(messages[0].text, QStringLiteral("Sei sicuro di annullare il disegno in corso ?"));
            QCOMPARE(messages[0].title, QStringLiteral("Annulla disegno in corso"));
            QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
            QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
            QCOMPARE(messages[0].defaultButton, 1); // No
        }
        const QList<DrawOp> ops = surface()->recordedOps();
        QVERIFY(!ops.isEmpty());
        if (stopped) {
            QCOMPARE(ops.last().kind, DrawOp::Kind::Clear); // cleared, and nothing drawn after
            QCOMPARE(finishes, 0);
            QVERIFY(control->FlagExit());
        } else {
            QCOMPARE(opsOfKind(ops, DrawOp::Kind::Line).last().to, QPointF(6000, 100));
            QCOMPARE(finishes, 1);
        }
    }

    void escWithoutTracingAsksNothing()
    {
        QTest::keyClick(surface(), Qt::Key_Escape);
        QVERIFY(dialogs->requests().isEmpty());
    }
};

QTEST_MAIN(tst_popup)
#include "tst_popup.moc"
