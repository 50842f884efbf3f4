// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "MenuModel.h"
#include "PopupMenu.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using grivo::MenuModel;
using grivo::PopupMenu;

namespace {
struct Shown {
    QStringList texts;    // "-" for a separator
    QStringList names;
    QStringList disabled; // item names
    QStringList checked;
};

Shown read(const QMenu &menu)
{
    Shown shown;
    for (const QAction *action : menu.actions()) {
        shown.texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        shown.names.append(PopupMenu::itemName(*action));
        if (!action->isEnabled())
            shown.disabled.append(PopupMenu::itemName(*action));
        if (action->isChecked())
            shown.checked.append(PopupMenu::itemName(*action));
    }
    return shown;
}
} // namespace

class tst_popupmenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuShowsTheModelsItems_data()
    {
        QTest::addColumn<bool>("tracing");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("at start") << false << QStringLiteral("Esegui tracciato")
                                  << QStringList{"mnuCancel", "mnuCommit"};
        QTest::newRow("while tracing") << true << QStringLiteral("Interrompi disegno in corso")
                                       << QStringList{"mnuView", "mnuRemove", "mnuLineDraw", "mnuPointDraw", "mnuCommit",
                                                      "mnuXYStyle"};
    }
    void menuShowsTheModelsItems()
    {
        QFETCH(bool, tracing);
        QFETCH(QString, defaultText);
        QFETCH(QStringList, disabled);
        MenuModel menus;
        menus.showTracingState(tracing, false);

        const auto menu = PopupMenu::build(menus.items(MenuModel::Popup::Map), QStringLiteral("mnuExec"));
        const Shown shown = read(*menu);
        QCOMPARE(shown.texts, (QStringList{"Visualizza tracciati disponibili", defaultText, "Annulla disegno in corso", "-",
                                           "Cancella disegno", "Elimina tracciato...", "Immagine...", "-",
                                           "Crea tracciato per tratto", "Crea tracciato per punti",
                                           "Chiudi e completa nuovo tracciato", "-", "Mantieni in primo piano", "-",
                                           "Passa a modalità Sistema di coordinate"}));
        QCOMPARE(shown.names.first(), QStringLiteral("mnuView"));
        QCOMPARE(shown.names.at(3), QStringLiteral("sep1"));
        QCOMPARE(shown.disabled, disabled);
        QVERIFY(menu->defaultAction());
        QCOMPARE(menu->defaultAction()->text(), defaultText);
        QVERIFY(shown.checked.isEmpty());
    }

    void scaleMenuHasNoDefaultAndShowsChecks()
    {
        MenuModel menus;
        menus.setChecked(QStringLiteral("mnuTopmost2"), true);
        const auto menu = PopupMenu::build(menus.items(MenuModel::Popup::ScaleSystem), QString());
        const Shown shown = read(*menu);
        QCOMPARE(shown.texts, (QStringList{"Impostazioni del Sistema di coordinate", "Cancella grafico", "-",
                                           "Mantieni in primo piano", "-", "Passa a modalità Grivo"}));
        QCOMPARE(shown.checked, QStringList{"mnuTopmost2"});
        QVERIFY(!menu->defaultAction());
    }

    // The real presenter runs QMenu::exec: a user's keys choose or close the menu.
    void qtMenuAnswersTheKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first enabled item") << QList<int>{Qt::Key_Down, Qt::Key_Return} << QStringLiteral("mnuView");
        QTest::newRow("disabled cancel is skipped")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << QStringLiteral("mnuClear1");
        QTest::newRow("Esc closes it") << QList<int>{Qt::Key_Escape} << QString();
    }
    void qtMenuAnswersTheKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        MenuModel menus;
        QTimer::singleShot(0, this, [keys] {
            QMenu *menu = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<QMenu *>(widget); candidate && candidate->isVisible())
                    menu = candidate;
            }
            if (!menu)
                return;
            if (menu == QApplication::activePopupWidget()) {
                for (int key : keys)
                    QTest::keyClick(menu, Qt::Key(key));
            }
            if (menu->isVisible())
                menu->close(); // keys that did not close it fail the comparison, not the run
        });
        QCOMPARE(PopupMenu::choose(menus.items(MenuModel::Popup::Map), QStringLiteral("mnuExec"), QPoint(10, 10)), chosen);
    }
};

QTEST_MAIN(tst_popupmenu)
#include "tst_popupmenu.moc"
