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
};

QTEST_MAIN(tst_menumodel)
#include "tst_menumodel.moc"
