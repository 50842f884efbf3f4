// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "MenuModel.h"
#include "TestSupport.h"

#include <QTest>

using grivo::MenuItem;
using grivo::MenuModel;

class tst_menumodel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void popupsListTheirItemsInOrder()
    {
        MenuModel menus;
        QStringList map, scale;
        for (const MenuItem &item : menus.items(MenuModel::Popup::Map))
            map.append(item.name);
        for (const MenuItem &item : menus.items(MenuModel::Popup::ScaleSystem))
            scale.append(item.name);
        QCOMPARE(map, QStringList({"mnuView", "mnuExec", "mnuCancel", "sep1", "mnuClear1", "mnuRemove", "mnuPicture", "sep2",
                                   "mnuLineDraw", "mnuPointDraw", "mnuCommit", "sep3", "mnuTopmost1", "sep3b", "mnuXYStyle"}));
        QCOMPARE(scale, QStringList({"mnuEditScale", "mnuClear2", "sep4", "mnuTopmost2", "sep5", "mnuMapStyle"}));
        QVERIFY(menus.item(QStringLiteral("sep3b"))->isSeparator());
    }

    void onlyCancelAndCommitStartDisabled()
    {
        MenuModel menus;
        for (const auto popup : {MenuModel::Popup::Map, MenuModel::Popup::ScaleSystem}) {
            for (const MenuItem &item : menus.items(popup)) {
                const bool startsDisabled = item.name == QLatin1String("mnuCancel") || item.name == QLatin1String("mnuCommit");
                QVERIFY2(item.enabled != startsDisabled, qPrintable(item.name));
                QVERIFY2(!item.checked, qPrintable(item.name));
            }
        }
    }

    void mirrorsKeepTheirOwnCaptionAndState()
    {
        MenuModel menus;
        QCOMPARE(menus.item(QStringLiteral("mnuExec"))->windowMenuCaption, QStringLiteral("Esegui tracciato..."));
        menus.setCaption(QStringLiteral("mnuExec"), QStringLiteral("Riprendi disegno in corso"));
        QCOMPARE(menus.item(QStringLiteral("mnuExec"))->windowMenuCaption, QStringLiteral("Riprendi disegno in corso"));

        menus.setWindowMenuEnabled(QStringLiteral("mnuExec"), false);
        QVERIFY(menus.item(QStringLiteral("mnuExec"))->enabled);
        QVERIFY(!menus.item(QStringLiteral("mnuExec"))->windowMenuEnabled);

        // Clear and keep-on-top have one entry in each popup behind one window-menu id.
        QCOMPARE(menus.itemsWithWindowMenuId(1104).size(), 2);
        QCOMPARE(menus.itemsWithWindowMenuId(1114).size(), 2);
        QVERIFY(menus.itemsWithWindowMenuId(0).isEmpty());
    }

    void everyChangeIsObserved()
    {
        MenuModel menus;
        QStringList changed;
        menus.onChanged = [&](const MenuItem &item) { changed.append(item.name); };
        menus.setEnabled(QStringLiteral("mnuCancel"), true);
        menus.setChecked(QStringLiteral("mnuTopmost2"), true);
        QCOMPARE(changed, QStringList({"mnuCancel", "mnuTopmost2"}));
        QVERIFY(menus.item(QStringLiteral("mnuTopmost2"))->checked);
        QCOMPARE(raisedError([&] { menus.setEnabled(QStringLiteral("mnuNothing"), true); }), 5);
    }

    // The route commands' states, situation by situation, for the popup items and their mirrors.
    void routeCommandsFollowTheStateTable_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("execCaption");
        QTest::addColumn<QString>("execWindowCaption");
        QTest::addColumn<bool>("execEnabled");
        QTest::addColumn<bool>("execWindowEnabled");
        QTest::addColumn<bool>("idleCommandsEnabled"); // view, delete, the two creations
        QTest::addColumn<bool>("switchEnabled");       // to scale-system mode
        QTest::addColumn<bool>("cancelEnabled");
        const QString run = QStringLiteral("Esegui tracciato");
        const QString stop = QStringLiteral("Interrompi disegno in corso");
        const QString resume = QStringLiteral("Riprendi disegno in corso");
        QTest::newRow("start") << "start" << run << run + "..." << true << true << true << true << false;
        QTest::newRow("tracing runs") << "tracing" << stop << stop << true << true << false << false << true;
        QTest::newRow("tracing paused, updated again") << "paused" << resume << resume << true << true << false << false << true;
        QTest::newRow("tracing ended while paused") << "ended" << run << run + "..." << true << true << true << true << false;
        QTest::newRow("route database unavailable") << "no database" << run << run + "..." << false << false << false << true << false;
    }
    void routeCommandsFollowTheStateTable()
    {
        QFETCH(QString, situation);
        QFETCH(QString, execCaption);
        QFETCH(QString, execWindowCaption);
        QFETCH(bool, execEnabled);
        QFETCH(bool, execWindowEnabled);
        QFETCH(bool, idleCommandsEnabled);
        QFETCH(bool, switchEnabled);
        QFETCH(bool, cancelEnabled);
        MenuModel menus;
        if (situation != QLatin1String("start") && situation != QLatin1String("no database"))
            menus.showTracingState(true, false);
        if (situation == QLatin1String("paused") || situation == QLatin1String("ended")) {
            menus.showPause(true);
            menus.showTracingState(situation == QLatin1String("paused"), true);
        }
        if (situation == QLatin1String("no database"))
            menus.setRouteCommandsEnabled(false);

        const MenuItem &exec = *menus.item(QStringLiteral("mnuExec"));
        QCOMPARE(exec.caption, execCaption);
        QCOMPARE(exec.windowMenuCaption, execWindowCaption);
        QCOMPARE(exec.enabled, execEnabled);
        QCOMPARE(exec.windowMenuEnabled, execWindowEnabled);
        for (const char *name : {"mnuView", "mnuRemove", "mnuLineDraw", "mnuPointDraw"}) {
            QCOMPARE(menus.item(QString::fromLatin1(name))->enabled, idleCommandsEnabled);
            QCOMPARE(menus.item(QString::fromLatin1(name))->windowMenuEnabled, idleCommandsEnabled);
        }
        QCOMPARE(menus.item(QStringLiteral("mnuXYStyle"))->enabled, switchEnabled);
        QCOMPARE(menus.item(QStringLiteral("mnuCancel"))->enabled, cancelEnabled);
        QCOMPARE(menus.item(QStringLiteral("mnuCancel"))->windowMenuEnabled, cancelEnabled);
        QVERIFY(!menus.item(QStringLiteral("mnuCommit"))->enabled); // never touched by these rules
        for (const char *name : {"mnuClear1", "mnuPicture", "mnuTopmost1"})
            QVERIFY(menus.item(QString::fromLatin1(name))->enabled);
    }
};

QTEST_MAIN(tst_menumodel)
#include "tst_menumodel.moc"
