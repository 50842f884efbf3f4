// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/WindowSystem.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

using grivo::WindowSystem;
using Handle = WindowSystem::Handle;

namespace {

/// Records every window menu shown and chooses the scripted id (none: closes the menu).
class RecordingPresenter : public WindowSystem::Presenter
{
public:
    // Tests WindowSystem, which gives each widget an integer handle and, for each window, keeps a
    // system menu and a chain of message procedures. The menu holds seven standard entries, the
    // last one separated, followed by any appended ones. RecordingPresenter registers itself as
    // the presenter for its lifetime, so showMenu passes it the built QMenu. The presenter records
    // each shown entry and returns the enabled action whose data matches its choice. chain() puts
    // a logging procedure in front of a window's current one, which it forwards to. Every test
    // gets a fresh Form, whose close requests are counted and may be refused, and that form's
    // handle.
    struct Entry {
        QString text; ///< "-" for a separator
        bool enabled = true;
        bool checked = false;
    };

    // Registering on construction and clearing on destruction keep showMenu from reaching a
    // presenter that no longer exists. Copies are deleted because each copy would clear the
    // registration when destroyed.
    RecordingPresenter() { WindowSystem::setPresenter(this); }
    ~RecordingPresenter() override { WindowSystem::setPresenter(nullptr); }
    RecordingPresenter(const RecordingPresenter &) = delete;
    RecordingPresenter &operator=(const RecordingPresenter &) = delete;

    QAction *exec(QMenu &menu, const QPoint &) override
    {
        QList<Entry> entries;
        QAction *chosen = nullptr;
        for (QAction *action : menu.actions()) {
            entries.append({action->isSeparator() ? QStringLiteral("-") : action->text(), action->isEnabled(),
                            action->isChecked()});
            // An action is chosen only when choice is nonzero, matches the action's data and the
            // action is enabled. A grayed entry therefore cannot be chosen, and with no match
            // nullptr is returned, as for a dismissed menu.
            if (choice && action->data().toInt() == choice && action->isEnabled())
                chosen = action;
        }
        // One list per menu shown, so tests can count how often the menu opened.
        shown.append(entries);
        return chosen;
    }

    // Zero chooses nothing, so the menu is closed without a command.
    int choice = 0;
    QList<QList<Entry>> shown;
};

/// A top-level window whose close request is counted and may be refused.
class Form : public QWidget
{
public:
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        // A refused close leaves the window shown; either way the request is counted first.
        event->setAccepted(!refuseClose);
    }
};

// Separators become "-" so a menu compares directly with standardCaptions.
QStringList captions(const QList<WindowSystem::MenuEntry> &menu)
{
    QStringList texts;
    for (const WindowSystem::MenuEntry &entry : menu)
        texts.append(entry.isSeparator() ? QStringLiteral("-") : entry.caption);
    return texts;
}

// The seven standard captions in menu order, with the separator that comes before the last one.
const QStringList standardCaptions{"Ripristina", "Sposta", "Ridimensiona", "Riduci a icona", "Ingrandisci", "-",
                                   "Chiudi"};

/// A handler that notes each message it sees in log and handles the system command ownId;
/// the rest goes to the handler it replaced.
WindowSystem::Procedure loggingHandler(const QString &name, int ownId, QStringList &log,
                                       std::shared_ptr<WindowSystem::Procedure> previous)
{
    // previous is captured by value, so the handler keeps the shared slot holding the replaced
    // procedure alive; log is captured by reference.
    return [=, &log](Handle window, int message, qintptr param1, qintptr param2) -> qintptr {
        log.append(QStringLiteral("%1:%2").arg(name).arg(param1));
        // Only a system command with the handler's own id stops here. Everything else is logged
        // and forwarded, so a command passes each newer handler before reaching an older one.
        if (message == WindowSystem::SystemCommand && param1 == ownId)
            return ownId;
        return WindowSystem::callProcedure(*previous, window, message, param1, param2);
    };
}

/// Installs a logging handler in front of the window's current one; returns the one it replaced.
WindowSystem::Procedure chain(Handle window, const QString &name, int ownId, QStringList &log)
{
    // The slot is created empty, because the handler has to hold it before replaceProcedure
    // returns the old procedure. The assignment then fills it, so forwarding reaches the replaced
    // procedure.
    auto previous = std::make_shared<WindowSystem::Procedure>();
    *previous = WindowSystem::replaceProcedure(window, loggingHandler(name, ownId, log, previous));
    // A copy of the replaced procedure is returned so a caller can put it back and unlink this
    // handler.
    return *previous;
}

} // namespace

Q_DECLARE_METATYPE(Qt::WindowStates)

class tst_windowsystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_form = std::make_unique<Form>();
        m_form->setGeometry(100, 100, 300, 200);
        // The handle is taken before the form is shown, so it does not depend on a native window.
        m_window = WindowSystem::handle(m_form.get());
    }

    void cleanup() { m_form.reset(); }

    void standardEntriesFollowTheWindowState_data()
    {
        QTest::addColumn<Qt::WindowStates>("state");
        QTest::addColumn<QStringList>("grayed");
        // In the normal state only the restore entry is grayed; maximized and minimized each gray
        // move, size and the command for the state already in effect.
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << QStringList{"Ripristina"};
        QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized)
                                   << QStringList{"Sposta", "Ridimensiona", "Ingrandisci"};
        QTest::newRow("minimized") << Qt::WindowStates(Qt::WindowMinimized)
                                   << QStringList{"Sposta", "Ridimensiona", "Riduci a icona"};
    }

    void standardEntriesFollowTheWindowState()
    {
        QFETCH(Qt::WindowStates, state);
        QFETCH(QStringList, grayed);
        m_form->setWindowState(state);

        const QList<WindowSystem::MenuEntry> menu = WindowSystem::menu(m_window);
        QCOMPARE(captions(menu), standardCaptions);
        QStringList actuallyGrayed;
        for (const WindowSystem::MenuEntry &entry : menu) {
            if (!entry.isSeparator() && !entry.enabled)
                actuallyGrayed.append(entry.caption);
            // No standard entry is ever checked.
            QVERIFY(!entry.checked);
        }
        QCOMPARE(actuallyGrayed, grayed);
        QCOMPARE(menu.last().id, int(WindowSystem::Close));
        // The last entry is Close with its shortcut; the presenter sees it as the caption, a tab
        // and the shortcut.
        QCOMPARE(menu.last().shortcut, QStringLiteral("Alt+F4"));
    }

    void appendedEntriesChangeById()
    {
        WindowSystem::appendSeparator(m_window);
        WindowSystem::appendItem(m_window, 1100, QStringLiteral("Informazioni su..."));
        WindowSystem::appendItem(m_window, 1102, QStringLiteral("Esegui tracciato"));
        WindowSystem::appendItem(m_window, 1114, QStringLiteral("Mantieni in primo piano"));
        WindowSystem::setItemEnabled(m_window, 1102, false);
        WindowSystem::setItemCaption(m_window, 1102, QStringLiteral("Interrompi disegno in corso"));
        WindowSystem::setItemChecked(m_window, 1114, true);
        // Checking and then unchecking leaves 1100 unchecked.
        WindowSystem::setItemChecked(m_window, 1100, true);
        WindowSystem::setItemChecked(m_window, 1100, false);
        // An id with no entry is ignored here, and both queries report false for it.
        WindowSystem::setItemEnabled(m_window, 4242, false); // no such entry: nothing changes
        QVERIFY(WindowSystem::isItemChecked(m_window, 1114));
        QVERIFY(!WindowSystem::isItemChecked(m_window, 1100));
        QVERIFY(!WindowSystem::isItemChecked(m_window, 4242));
        QVERIFY(!WindowSystem::isItemEnabled(m_window, 1102));
        QVERIFY(WindowSystem::isItemEnabled(m_window, 1114));
        QVERIFY(!WindowSystem::isItemEnabled(m_window, 4242));
        QVERIFY(!WindowSystem::isItemEnabled(m_window, WindowSystem::Restore)); // as shown: grayed by the state

        // What a user sees: the standard entries, then the appended ones in their order.
        RecordingPresenter presenter;
        // The position is passed to the presenter, which ignores it.
        WindowSystem::showMenu(m_window, QPoint(120, 130));
        QCOMPARE(presenter.shown.size(), 1);
        QStringList texts;
        QStringList grayed;
        QStringList checked;
        for (const RecordingPresenter::Entry &entry : presenter.shown.first()) {
            texts.append(entry.text);
            if (!entry.enabled && entry.text != QLatin1String("-"))
                grayed.append(entry.text);
            if (entry.checked)
                checked.append(entry.text);
        }
        QCOMPARE(texts, (QStringList{"Ripristina", "Sposta", "Ridimensiona", "Riduci a icona", "Ingrandisci", "-",
                                     "Chiudi\tAlt+F4", "-", "Informazioni su...", "Interrompi disegno in corso",
                                     "Mantieni in primo piano"}));
        // Restore is grayed by the normal state, and 1102 by the explicit call made before the
        // caption changed.
        QCOMPARE(grayed, (QStringList{"Ripristina", "Interrompi disegno in corso"}));
        QCOMPARE(checked, QStringList{"Mantieni in primo piano"});

        // Enabling again brings a grayed entry back.
        WindowSystem::setItemEnabled(m_window, 1102, true);
        // Index 9 is 1102: seven standard entries at 0 to 6, the appended separator at 7, 1100 at
        // 8.
        QVERIFY(WindowSystem::menu(m_window).at(9).enabled);
    }

    void resetRemovesOnlyAppendedEntries()
    {
        const QList<WindowSystem::MenuEntry> standard = WindowSystem::menu(m_window);
        WindowSystem::appendSeparator(m_window);
        WindowSystem::appendItem(m_window, 1100, QStringLiteral("Informazioni su..."));
        // Changes to standard entries are also undone by resetMenu, as the comparison with the
        // snapshot shows.
        WindowSystem::setItemEnabled(m_window, WindowSystem::Close, false);
        WindowSystem::setItemCaption(m_window, WindowSystem::Move, QStringLiteral("Altro"));
        // Two more entries: the separator and the item.
        QCOMPARE(WindowSystem::menu(m_window).size(), standard.size() + 2);

        WindowSystem::resetMenu(m_window);
        QCOMPARE(WindowSystem::menu(m_window), standard);
        // Appending after a reset starts right after the standard entries again.
        WindowSystem::appendItem(m_window, 1113, QStringLiteral("Passa a modalità Grivo"));
        QCOMPARE(captions(WindowSystem::menu(m_window)), standardCaptions + QStringList{"Passa a modalità Grivo"});
    }

    void commandPassesNewestHandlerFirst()
    {
        using Function = qintptr (*)(Handle, int, qintptr, qintptr);
        const WindowSystem::Procedure fresh = WindowSystem::procedure(m_window);
        // A fresh window's procedure wraps the plain function defaultProcedure.
        QVERIFY(fresh.target<Function>() && *fresh.target<Function>() == &WindowSystem::defaultProcedure);
        QStringList log;
        QVERIFY(chain(m_window, QStringLiteral("old"), 1100, log)); // a fresh window's default handling
        const WindowSystem::Procedure beforeNew = chain(m_window, QStringLiteral("new"), 1101, log);

        // 1101 belongs to the newest handler, so it returns 1101 without reaching the older one.
        QCOMPARE(WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, 1101, 0), qintptr(1101));
        QCOMPARE(log, QStringList{"new:1101"});
        log.clear();
        // The current handler is the newest one.
        QCOMPARE(WindowSystem::callProcedure(WindowSystem::procedure(m_window), m_window, WindowSystem::SystemCommand, 1101, 0),
                 qintptr(1101));
        QCOMPARE(log, QStringList{"new:1101"});
        log.clear();
        // 1100 is logged by the newer handler, forwarded, and handled by the older one.
        QCOMPARE(WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, 1100, 0), qintptr(1100));
        QCOMPARE(log, (QStringList{"new:1100", "old:1100"}));
        log.clear();
        // No handler owns 1105; the default handling returns 0 for it.
        QCOMPARE(WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, 1105, 0), qintptr(0));
        QCOMPARE(log, (QStringList{"new:1105", "old:1105"}));

        // Putting back what a replacement returned takes the newer handler out of the chain.
        WindowSystem::replaceProcedure(m_window, beforeNew);
        log.clear();
        // With only the older handler and the default left, 1101 is logged once and returns 0.
        QCOMPARE(WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, 1101, 0), qintptr(0));
        QCOMPARE(log, QStringList{"old:1101"});
        // An empty procedure puts the default handling alone back.
        WindowSystem::replaceProcedure(m_window, {});
        log.clear();
        WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, 1100, 0);
        // Neither logging handler remains, so nothing is logged.
        QVERIFY(log.isEmpty());
    }

    void closeFromTheMenuReachesTheWindow_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }

    void closeFromTheMenuReachesTheWindow()
    {
        QFETCH(bool, refuse);
        m_form->refuseClose = refuse;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QStringList log;
        // Neither chained id matches Close, so both handlers log and forward it before the default
        // handling asks the form to close.
        chain(m_window, QStringLiteral("old"), 1100, log);
        chain(m_window, QStringLiteral("new"), 1101, log);

        RecordingPresenter presenter;
        presenter.choice = WindowSystem::Close;
        WindowSystem::showMenu(m_window, QPoint());
        QCOMPARE(log, (QStringList{QStringLiteral("new:%1").arg(WindowSystem::Close),
                                   QStringLiteral("old:%1").arg(WindowSystem::Close)}));
        // Exactly one close request, whether the form accepts it or refuses it.
        QCOMPARE(m_form->closeRequests, 1);
        QCOMPARE(m_form->isVisible(), refuse);
        // WindowSystem::isVisible follows the widget, so a refused close keeps both true.
        QCOMPARE(WindowSystem::isVisible(m_window), refuse);
    }

    void stateCommandsChangeTheWindowState_data()
    {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<int>("command");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("minimize") << Qt::WindowStates(Qt::WindowNoState) << int(WindowSystem::Minimize)
                                  << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("maximize") << Qt::WindowStates(Qt::WindowNoState) << int(WindowSystem::Maximize)
                                  << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("restore a maximized window")
            << Qt::WindowStates(Qt::WindowMaximized) << int(WindowSystem::Restore) << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("restore a minimized window")
            << Qt::WindowStates(Qt::WindowMinimized) << int(WindowSystem::Restore) << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("an appended id changes nothing")
            << Qt::WindowStates(Qt::WindowMaximized) << 1100 << Qt::WindowStates(Qt::WindowMaximized);
    }

    void stateCommandsChangeTheWindowState()
    {
        QFETCH(Qt::WindowStates, before);
        QFETCH(int, command);
        QFETCH(Qt::WindowStates, after);
        m_form->setWindowState(before);
        m_form->show();
        WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, command, 0);
        QCOMPARE(m_form->windowState(), after);
        // No command row is taken for Close.
        QCOMPARE(m_form->closeRequests, 0);
    }

    // A window that declares to the window manager that it cannot do something gets that entry
    // grayed, and the command, sent all the same, changes nothing: not the state, not the menu.
    void commandsTheWindowCannotCarryOutAreGrayedAndIgnored_data()
    {
        QTest::addColumn<QString>("lacks");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("grayed");
        QTest::newRow("no maximise box") << "maximise" << int(WindowSystem::Maximize) << QStringList{"Ripristina", "Ingrandisci"};
        QTest::newRow("no minimise box") << "minimise" << int(WindowSystem::Minimize) << QStringList{"Ripristina", "Riduci a icona"};
        QTest::newRow("fixed size") << "size" << int(WindowSystem::Size) << QStringList{"Ripristina", "Ridimensiona"};
    }
    void commandsTheWindowCannotCarryOutAreGrayedAndIgnored()
    {
        QFETCH(QString, lacks);
        QFETCH(int, command);
        QFETCH(QStringList, grayed);
        // Each row takes away one ability: the maximize hint, the minimize hint, or resizing
        // through a fixed size.
        if (lacks == QLatin1String("maximise"))
            m_form->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        else if (lacks == QLatin1String("minimise"))
            m_form->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        else
            m_form->setFixedSize(300, 200);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const auto grayedEntries = [this] {
            QStringList texts;
            for (const WindowSystem::MenuEntry &entry : WindowSystem::menu(m_window))
                if (!entry.isSeparator() && !entry.enabled)
                    texts.append(entry.caption);
            return texts;
        };
        // The form is in the normal state, so restore is grayed together with the entry for the
        // missing ability.
        QCOMPARE(grayedEntries(), grayed);

        WindowSystem::sendMessage(m_window, WindowSystem::SystemCommand, command, 0);
        // The grayed command, sent directly, leaves the state normal and the grayed set as it was.
        QCOMPARE(m_form->windowState(), Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(grayedEntries(), grayed);
    }

    void topmostTwiceLeavesTheNormalBandInPlace()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const QRect geometry = m_form->geometry();
        // The native window is kept to check that toggling topmost works on the same QWindow and
        // does not create a new one.
        QWindow *const native = m_form->windowHandle();

        WindowSystem::setTopmost(m_window, true);
        QVERIFY(WindowSystem::isTopmost(m_window));
        QVERIFY(native->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_form->windowHandle(), native); // not recreated
        QVERIFY(m_form->isVisible());
        // Geometry and visibility survive the change, and likewise when it is undone below.
        QCOMPARE(m_form->geometry(), geometry);

        WindowSystem::setTopmost(m_window, false);
        QVERIFY(!WindowSystem::isTopmost(m_window));
        QVERIFY(!native->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->geometry(), geometry);
    }

    void handlesNameWidgetsBothWays()
    {
        auto *child = new QLabel(m_form.get());
        const Handle childHandle = WindowSystem::handle(child);
        // A child widget gets its own nonzero handle, distinct from its window's.
        QVERIFY(childHandle != 0 && childHandle != m_window);
        QCOMPARE(WindowSystem::handle(m_form.get()), m_window);
        QCOMPARE(WindowSystem::widget(m_window), m_form.get());
        QCOMPARE(WindowSystem::parent(childHandle), m_window);
        // A top-level window has no parent, which is reported as handle 0.
        QCOMPARE(WindowSystem::parent(m_window), Handle(0));

        WindowSystem::setUserValue(childHandle, 42);
        QCOMPARE(WindowSystem::userValue(childHandle), qintptr(42));
        // Each handle has its own user value, 0 until one is set.
        QCOMPARE(WindowSystem::userValue(m_window), qintptr(0));

        // Not visible before show; the child becomes visible together with its window.
        QVERIFY(!WindowSystem::isVisible(m_window));
        m_form->show();
        QVERIFY(WindowSystem::isVisible(m_window));
        QVERIFY(WindowSystem::isVisible(childHandle));

        // A destroyed widget's handle names nothing any more, and is not given again.
        delete child;
        // After the child is deleted its handle maps to no widget and its user value reads 0.
        QCOMPARE(WindowSystem::widget(childHandle), nullptr);
        QCOMPARE(WindowSystem::userValue(childHandle), qintptr(0));
        QLabel another(m_form.get());
        // A new widget receives a fresh handle, so the stale handle cannot alias it.
        QVERIFY(WindowSystem::handle(&another) != childHandle);
    }

    void windowsKeepSeparateMenusAndChains()
    {
        Form second;
        const Handle other = WindowSystem::handle(&second);
        QStringList log;
        chain(m_window, QStringLiteral("first"), 1100, log);
        WindowSystem::appendItem(m_window, 1100, QStringLiteral("Informazioni su..."));
        // Disabling Close on the second window must not gray Close, at index 6, in the first
        // window's menu.
        WindowSystem::setItemEnabled(other, WindowSystem::Close, false);

        QCOMPARE(captions(WindowSystem::menu(other)), standardCaptions);
        QVERIFY(WindowSystem::menu(m_window).at(6).enabled);
        second.show();
        WindowSystem::sendMessage(other, WindowSystem::SystemCommand, WindowSystem::Close, 0);
        // The first window's chain is not consulted for a message sent to the second one.
        QVERIFY(log.isEmpty());
        // The second window's Close, disabled in its menu, still reaches it through sendMessage.
        QCOMPARE(second.closeRequests, 1);
        QCOMPARE(m_form->closeRequests, 0);
    }

    void windowZeroDoesNothing()
    {
        RecordingPresenter presenter;
        presenter.choice = WindowSystem::Close;
        // A null widget has handle 0, and every call below with handle 0 changes nothing and
        // returns zero, empty, false or null.
        QCOMPARE(WindowSystem::handle(nullptr), Handle(0));
        WindowSystem::appendItem(0, 1100, QStringLiteral("Informazioni su..."));
        WindowSystem::setItemChecked(0, WindowSystem::Close, true);
        WindowSystem::setUserValue(0, 7);
        WindowSystem::setTopmost(0, true);
        WindowSystem::showMenu(0, QPoint());
        QVERIFY(WindowSystem::menu(0).isEmpty());
        QVERIFY(!WindowSystem::isItemChecked(0, WindowSystem::Close));
        QCOMPARE(WindowSystem::userValue(0), qintptr(0));
        QVERIFY(!WindowSystem::isTopmost(0));
        QVERIFY(!WindowSystem::isVisible(0));
        QCOMPARE(WindowSystem::parent(0), Handle(0));
        QCOMPARE(WindowSystem::widget(0), nullptr);
        QVERIFY(!WindowSystem::replaceProcedure(0, [](Handle, int, qintptr, qintptr) { return qintptr(1); }));
        QVERIFY(!WindowSystem::procedure(0));
        QVERIFY(!WindowSystem::isItemEnabled(0, WindowSystem::Close));
        QCOMPARE(WindowSystem::sendMessage(0, WindowSystem::SystemCommand, WindowSystem::Close, 0), qintptr(0));
        // With choice set to Close, showing a menu would have recorded it; the empty list shows
        // that showMenu on handle 0 showed no menu.
        QVERIFY(presenter.shown.isEmpty());
        // The real windows are untouched.
        QCOMPARE(captions(WindowSystem::menu(m_window)), standardCaptions);
    }

    void gesturesOpenTheMenu_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Alt+Space, focus on a child") << "alt+space" << true;
        QTest::newRow("right press on the free client area") << "right free" << true;
        QTest::newRow("right press on a button") << "right button" << false;
        QTest::newRow("right press on a label") << "right label" << false;
        QTest::newRow("left press on the free client area") << "left free" << false;
    }

    void gesturesOpenTheMenu()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, opens);
        auto *button = new QPushButton(QStringLiteral("OK"), m_form.get());
        // The button covers 10,10 to 90,40 and the label 10,60 to 90,90, so the point 200,150 lies
        // on neither.
        button->setGeometry(10, 10, 80, 30);
        auto *label = new QLabel(QStringLiteral("Etichetta"), m_form.get());
        label->setGeometry(10, 60, 80, 30);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->activateWindow();
        button->setFocus();
        RecordingPresenter presenter;
        // Maximize is chosen, so when the menu opens it leaves the form maximized and isMaximized
        // matches opens.
        presenter.choice = WindowSystem::Maximize;

        if (gesture == QLatin1String("alt+space"))
            QTest::keyClick(button, Qt::Key_Space, Qt::AltModifier);
        else if (gesture == QLatin1String("right free"))
            QTest::mousePress(m_form.get(), Qt::RightButton, {}, QPoint(200, 150));
        else if (gesture == QLatin1String("right button"))
            QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
        else if (gesture == QLatin1String("right label"))
            QTest::mousePress(label, Qt::RightButton, {}, QPoint(5, 5));
        else
            QTest::mousePress(m_form.get(), Qt::LeftButton, {}, QPoint(200, 150));

        QCOMPARE(presenter.shown.size(), opens ? 1 : 0);
        // The chosen entry is carried out.
        QCOMPARE(m_form->isMaximized(), opens);
    }

private:
    std::unique_ptr<Form> m_form;
    // Set by init to the current form's handle.
    Handle m_window = 0;
};

// QTEST_MAIN, unlike the GUI-less main of the other tests, creates the application object that
// widgets need.
QTEST_MAIN(tst_windowsystem)
#include "tst_windowsystem.moc"
