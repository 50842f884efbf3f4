// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlTestBed.h"
#include <grivo/GrivoError.h>
#include "RouteFixture.h"
#include "TestHost.h"
#include <grivo/WindowSystem.h>
#include "basMenusys.h"
#include "clsControls.h"
#include "fabout.h"
#include "frmUnit.h"
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using grivo::WindowSystem;
using Handle = WindowSystem::Handle;

namespace {
const RouteRows Long = {{1, QStringLiteral("Lunga"), 1, 0, 100}, {2, QStringLiteral("Lunga"), 1, 6000, 100}};

const QStringList Standard{"Ripristina", "Sposta", "Ridimensiona", "Riduci a icona", "Ingrandisci", "-", "Chiudi"};
const QStringList HostEntries{"-", "Informazioni su"};
const QStringList MapEntries{"-", "Informazioni su...", "-", "Visualizza tracciati disponibili", "Esegui tracciato...",
                             "Annulla disegno in corso", "-", "Cancella disegno", "Elimina tracciato...", "Immagine...",
                             "-", "Crea tracciato per tratto", "Crea tracciato per punti",
                             "Chiudi e completa nuovo tracciato", "-", "Mantieni in primo piano", "-",
                             "Passa a modalità Sistema di coordinate"};
const QStringList ScaleEntries{"-", "Informazioni su...", "-", "Impostazioni del Sistema di coordinate",
                               "Cancella grafico", "-", "Mantieni in primo piano", "-", "Passa a modalità Grivo"};
constexpr int HostAbout = 2001;
constexpr int HostPing = 4711; // a message of the host's own, not a menu command
constexpr int LaterCommand = 2002; // the command of a handler the host chains after the control

QStringList captions(Handle window)
{
    QStringList texts;
    for (const WindowSystem::MenuEntry &entry : WindowSystem::menu(window))
        texts.append(entry.isSeparator() ? QStringLiteral("-") : entry.caption);
    return texts;
}

WindowSystem::MenuEntry entry(Handle window, int id)
{
    for (const WindowSystem::MenuEntry &candidate : WindowSystem::menu(window)) {
        if (candidate.id == id)
            return candidate;
    }
    return {};
}

qintptr command(Handle window, int id)
{
    return WindowSystem::sendMessage(window, WindowSystem::SystemCommand, id, 0);
}

/// Chains a host's handler in front of the window's current one: it counts its own command
/// and its own messages, and hands everything on.
void chainCountingHandler(Handle window, int ownCommand, int &commands, int &pings)
{
    auto previous = std::make_shared<WindowSystem::Procedure>();
    *previous = WindowSystem::replaceProcedure(window, [=, &commands, &pings](Handle w, int message, qintptr p1, qintptr p2) {
        if (message == WindowSystem::SystemCommand && p1 == ownCommand)
            ++commands;
        if (message == HostPing)
            ++pings;
        return WindowSystem::callProcedure(*previous, w, message, p1, p2);
    });
}

/// A host program's main window: its own window-menu entry and handler, as a program sets
/// them up before the control hooks the window, and a close request that is counted.
class HostForm : public QWidget
{
public:
    HostForm()
    {
        window = WindowSystem::handle(this);
        WindowSystem::appendSeparator(window);
        WindowSystem::appendItem(window, HostAbout, QStringLiteral("Informazioni su"));
        chainCountingHandler(window, HostAbout, aboutRequests, pings);
        resize(640, 480);
    }

    /// A control of its own inside, with EnableMenu as given before the window is shown.
    ucGrivo *addControl(TestHost &host, bool enableMenu)
    {
        auto *control = new ucGrivo(this, &host);
        control->setEnableMenu(enableMenu);
        if (!layout())
            new QVBoxLayout(this);
        layout()->addWidget(control);
        return control;
    }

    Handle window = 0;
    int aboutRequests = 0;
    int pings = 0;
    int closeRequests = 0;
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->setAccepted(!refuseClose);
    }
};

QWidget *shownAboutBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<fabout *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}
} // namespace

class tst_windowmenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ControlTestBed> bed;
    TestHost host;
    TestHost secondHost; // for a second control on the form; outlives it, as host does
    std::unique_ptr<HostForm> form;
    ucGrivo *control = nullptr; // owned by form

    void showForm(bool enableMenu, const RouteRows &rows = Long)
    {
        makeRouteDatabase(bed->databasePath(), rows);
        control = form->addControl(host, enableMenu);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private Q_SLOTS:
    void init()
    {
        bed = std::make_unique<ControlTestBed>();
        QVERIFY(bed->isValid());
        form = std::make_unique<HostForm>();
    }
    void cleanup()
    {
        form.reset();
        bed.reset();
        QVERIFY(!grivo::menusys::HookedWindowsExist()); // the last control released the registry
    }

    void enableMenuAddsAndTakesBackTheEntries()
    {
        showForm(false);
        QCOMPARE(captions(form->window), Standard + HostEntries);

        control->setEnableMenu(true);
        QCOMPARE(captions(form->window), Standard + HostEntries + MapEntries);
        // Hooked: the control's commands run, the host's own entry and messages still reach it.
        command(form->window, 1111);
        QCOMPARE(control->MapStyle(), ucGrivo::ScaleSystem);
        command(form->window, HostAbout);
        WindowSystem::sendMessage(form->window, HostPing, 0, 0);
        QCOMPARE(form->aboutRequests, 1);
        QCOMPARE(form->pings, 1);

        control->setEnableMenu(false);
        QCOMPARE(captions(form->window), Standard + HostEntries);
        command(form->window, 1113); // no longer the control's: nothing switches back
        QCOMPARE(control->MapStyle(), ucGrivo::ScaleSystem);
        command(form->window, HostAbout);
        QCOMPARE(form->aboutRequests, 2);
    }

    void switchingModesReplacesTheEntries()
    {
        showForm(true);
        QCOMPARE(captions(form->window), Standard + HostEntries + MapEntries);
        QVERIFY(!entry(form->window, 1109).enabled); // nothing to commit yet
        QVERIFY(!entry(form->window, 1103).enabled); // nothing to cancel

        command(form->window, 1111);
        QCOMPARE(control->MapStyle(), ucGrivo::ScaleSystem);
        QCOMPARE(captions(form->window), Standard + HostEntries + ScaleEntries);
        // The property's switch rebuilds them too, and twice over is still once.
        control->setMapStyle(ucGrivo::ScaleSystem);
        QCOMPARE(captions(form->window), Standard + HostEntries + ScaleEntries);

        command(form->window, 1113);
        QCOMPARE(control->MapStyle(), ucGrivo::Grivo);
        QCOMPARE(captions(form->window), Standard + HostEntries + MapEntries);
        command(form->window, HostAbout);
        QCOMPARE(form->aboutRequests, 1);
    }

    void keepOnTopFromTheWindowMenu_data()
    {
        QTest::addColumn<int>("toggles");
        QTest::newRow("once: on top") << 1;
        QTest::newRow("twice: the normal band again") << 2;
    }
    void keepOnTopFromTheWindowMenu()
    {
        QFETCH(int, toggles);
        showForm(true);
        const QRect placed = form->geometry();
        for (int i = 0; i < toggles; ++i)
            command(form->window, 1114);
        const bool onTop = toggles % 2 == 1;
        QCOMPARE(WindowSystem::isTopmost(form->window), onTop);
        QCOMPARE(entry(form->window, 1114).checked, onTop);
        QCOMPARE(form->geometry(), placed);

        // A switch of mode rebuilds the entries with the mark still in step.
        command(form->window, 1111);
        QCOMPARE(entry(form->window, 1114).checked, onTop);
        QCOMPARE(WindowSystem::isTopmost(form->window), onTop);
        command(form->window, 1114);
        QCOMPARE(WindowSystem::isTopmost(form->window), !onTop);
        QCOMPARE(entry(form->window, 1114).checked, !onTop);
    }

    void modalSettingsDialogEndsKeepOnTop()
    {
        showForm(true);
        command(form->window, 1111);
        command(form->window, 1114);
        QVERIFY(WindowSystem::isTopmost(form->window));

        bool hostOnTopWhileOpen = true;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(frmUnit::instance().isVisible());
            hostOnTopWhileOpen = WindowSystem::isTopmost(form->window);
            frmUnit::instance().close();
        });
        command(form->window, 1110); // the settings, modal
        QVERIFY(!hostOnTopWhileOpen);
        QVERIFY(!entry(form->window, 1114).checked);
        // Off for good: the next toggle switches it on again.
        command(form->window, 1114);
        QVERIFY(WindowSystem::isTopmost(form->window));
    }

    void keepOnTopInOneOfTwoWindows()
    {
        showForm(true);
        TestHost otherHost; // outlives the control it hosts, which asks it until its end
        HostForm other;
        other.addControl(otherHost, true);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(captions(other.window), Standard + HostEntries + MapEntries);

        command(form->window, 1114);
        QVERIFY(WindowSystem::isTopmost(form->window));
        QVERIFY(!WindowSystem::isTopmost(other.window));
        QVERIFY(entry(form->window, 1114).checked);
        QVERIFY(!entry(other.window, 1114).checked);

        command(other.window, 1114);
        command(form->window, 1114);
        QVERIFY(!WindowSystem::isTopmost(form->window));
        QVERIFY(WindowSystem::isTopmost(other.window));
    }

    void closingFromTheWindowMenuReachesTheHost_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("closed") << false;
        QTest::newRow("the host refuses") << true;
    }
    void closingFromTheWindowMenuReachesTheHost()
    {
        QFETCH(bool, refuse);
        showForm(true);
        form->refuseClose = refuse;
        command(form->window, WindowSystem::Close);
        QCOMPARE(form->closeRequests, 1);
        QCOMPARE(form->isVisible(), refuse);
    }

    void executeEntryFollowsTheTracing()
    {
        showForm(true);
        control->setDelay(1);
        QStringList seen;
        int chances = 0;
        bed->scheduler.onEventsRun = [&](int) {
            ++chances;
            if (chances == 20 || chances == 40) {
                seen.append(entry(form->window, 1102).caption);
                command(form->window, 1102); // pauses, then resumes
            }
            if (chances == 30 || chances == 50)
                seen.append(entry(form->window, 1102).caption);
        };
        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        QCOMPARE(seen, QStringList({"Interrompi disegno in corso", "Riprendi disegno in corso",
                                    "Riprendi disegno in corso", "Interrompi disegno in corso"}));
        QCOMPARE(entry(form->window, 1102).caption, QStringLiteral("Esegui tracciato..."));
        QVERIFY(entry(form->window, 1101).enabled);
    }

    void aboutEntryShowsTheControlsAboutBox()
    {
        showForm(true);
        QVERIFY(!shownAboutBox());
        command(form->window, 1100);
        QWidget *about = shownAboutBox();
        QVERIFY(about);
        about->close();
    }

    void unavailableDatabaseGraysTheRouteEntries()
    {
        bed->dialogs.scriptAnswer(grivo::Dialogs::Answer::Ok);
        control = form->addControl(host, true);
        QFile garbage(bed->databasePath());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("appunti personali\n");
        garbage.close();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(bed->dialogs.messages().size(), 1); // the database's error, told once

        for (int id : {1101, 1102, 1103, 1105, 1107, 1108, 1109})
            QVERIFY2(!entry(form->window, id).enabled, qPrintable(QString::number(id)));
        for (int id : {1100, 1104, 1106, 1114, 1111})
            QVERIFY2(entry(form->window, id).enabled, qPrintable(QString::number(id)));
    }

    void theControlsEndGivesTheHostItsHandlerBack()
    {
        showForm(true);
        delete control;
        // The entries stay, but nothing of the control answers them any more.
        QCOMPARE(captions(form->window), Standard + HostEntries + MapEntries);
        QVERIFY(!grivo::menusys::HookedWindowsExist());
        command(form->window, 1111);
        command(form->window, HostAbout);
        WindowSystem::sendMessage(form->window, HostPing, 0, 0);
        QCOMPARE(form->aboutRequests, 1);
        QCOMPARE(form->pings, 1);
    }

    // The host chains one handler before the control hooks its window and one after; whatever
    // rebuilds or ends the hook, each still gets every message once.
    void hostHandlersSurviveEveryRebuild_data()
    {
        QTest::addColumn<QString>("rebuild");
        QTest::newRow("mode switches from the window menu") << QStringLiteral("commands");
        QTest::newRow("mode switches by the property") << QStringLiteral("property");
        QTest::newRow("menu off and on again") << QStringLiteral("menu");
        QTest::newRow("the control's end") << QStringLiteral("end");
    }
    void hostHandlersSurviveEveryRebuild()
    {
        QFETCH(QString, rebuild);
        showForm(true); // the form chained its handler before
        struct {
            int commands = 0;
            int pings = 0;
        } later;
        chainCountingHandler(form->window, LaterCommand, later.commands, later.pings);
        for (int i = 0; i < 3; ++i) {
            if (rebuild == QLatin1String("commands")) {
                command(form->window, 1111);
                QCOMPARE(control->MapStyle(), ucGrivo::ScaleSystem);
                command(form->window, 1113);
            } else if (rebuild == QLatin1String("property")) {
                control->setMapStyle(ucGrivo::ScaleSystem);
                QCOMPARE(captions(form->window), Standard + HostEntries + ScaleEntries);
                control->setMapStyle(ucGrivo::Grivo);
            } else if (rebuild == QLatin1String("menu")) {
                control->setEnableMenu(false);
                WindowSystem::sendMessage(form->window, HostPing, 0, 0);
                control->setEnableMenu(true);
            }
        }
        const int pingsBefore = form->pings;
        QCOMPARE(later.pings, pingsBefore);
        if (rebuild == QLatin1String("end")) {
            delete control;
            control = nullptr;
        } else {
            QCOMPARE(control->MapStyle(), ucGrivo::Grivo);
        }

        WindowSystem::sendMessage(form->window, HostPing, 0, 0);
        command(form->window, HostAbout);
        command(form->window, LaterCommand);
        QCOMPARE(form->pings, pingsBefore + 1);
        QCOMPARE(later.pings, pingsBefore + 1);
        QCOMPARE(form->aboutRequests, 1);
        QCOMPARE(later.commands, 1);
        if (control) {
            // And the control still answers its own entries.
            command(form->window, 1111);
            QCOMPARE(control->MapStyle(), ucGrivo::ScaleSystem);
        }
    }

    // A grayed entry offers nothing: its command, however it arrives, runs nothing.
    void grayedEntryDoesNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("create per punti") << 1108;
        QTest::newRow("create per tratto") << 1107;
        QTest::newRow("execute") << 1102;
    }
    void grayedEntryDoesNothing()
    {
        QFETCH(int, id);
        showForm(true);
        bed->dialogs.scriptAnswer(grivo::Dialogs::Answer::Yes);
        bed->dialogs.scriptText(QStringLiteral("Nuovo"));
        command(form->window, 1108); // a creation per punti begins: the creation entries are grayed
        QCOMPARE(bed->dialogs.requests().size(), 2);
        QVERIFY(!entry(form->window, id).enabled);
        bed->dialogs.clear();

        command(form->window, id);
        QVERIFY(bed->dialogs.requests().isEmpty());
        QVERIFY(entry(form->window, 1109).enabled); // the creation goes on
        command(form->window, 1109);
        QVERIFY(!entry(form->window, 1109).enabled);
        QVERIFY(entry(form->window, id).enabled);
    }

    void aSecondControlTakesTheWindowOver()
    {
        showForm(true);
        ucGrivo *second = form->addControl(secondHost, false);
        second->show();
        second->setEnableMenu(true);
        QCOMPARE(captions(form->window), Standard + HostEntries + MapEntries);

        command(form->window, 1111);
        QCOMPARE(second->MapStyle(), ucGrivo::ScaleSystem);
        QCOMPARE(control->MapStyle(), ucGrivo::Grivo);

        // The first one's end leaves the window to the second.
        delete control;
        command(form->window, 1113);
        QCOMPARE(second->MapStyle(), ucGrivo::Grivo);
        command(form->window, HostAbout);
        QCOMPARE(form->aboutRequests, 1);
    }

    void registryKeepsOneRecordPerWindow()
    {
        QWidget first, second;
        const Handle a = WindowSystem::handle(&first), b = WindowSystem::handle(&second);
        int hostCalls = 0;
        WindowSystem::replaceProcedure(a, [&](Handle, int, qintptr, qintptr) { ++hostCalls; return qintptr(0); });

        clsControls windows;
        windows.Add(11, a);
        windows.Add(12, b);
        grivo::menusys::HookWindow(windows.Item(clsControls::keyOf(a)));
        QVERIFY(windows.Item(clsControls::keyOf(a)).DefWndProc);
        // A second registration of a: its hook is undone first, and it moves to the end.
        windows.Add(13, a);
        WindowSystem::sendMessage(a, HostPing, 0, 0);
        QCOMPARE(hostCalls, 1);
        QCOMPARE(windows.Count(), 2);
        QList<Handle> order;
        for (const tyControl &record : windows)
            order.append(record.hwnd);
        QCOMPARE(order, QList<Handle>({12, 13}));
        QVERIFY(!windows.Item(clsControls::keyOf(a)).DefWndProc);

        windows.Remove(QStringLiteral("999"));
        QCOMPARE(windows.Count(), 2);
        try {
            windows.Item(QStringLiteral("999"));
            QFAIL("a missing record must fail");
        } catch (const grivo::Error &error) {
            QCOMPARE(error.number(), 5);
        }
        windows.Clear();
        QCOMPARE(windows.Count(), 0);
    }
};

QTEST_MAIN(tst_windowmenu)
#include "tst_windowmenu.moc"
