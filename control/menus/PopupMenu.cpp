// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PopupMenu.h"

#include <QMenu>
#include <QPointer>

namespace grivo {

namespace {
class MenuExec : public PopupMenu::Presenter
{
public:
    QAction *exec(QMenu &menu, const QPoint &globalPos) override { return menu.exec(globalPos); }
};

MenuExec qtPresenter;
PopupMenu::Presenter *installed = nullptr; // not owned
} // namespace

std::unique_ptr<QMenu> PopupMenu::build(const QList<MenuItem> &items, const QString &defaultItem, QWidget *parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    for (const MenuItem &item : items) {
        QAction *action = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption);
        action->setData(item.name);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!defaultItem.isEmpty() && item.name == defaultItem)
            menu->setDefaultAction(action);
    }
    return menu;
}

QString PopupMenu::choose(const QList<MenuItem> &items, const QString &defaultItem, const QPoint &globalPos,
                          QWidget *parent)
{
    std::unique_ptr<QMenu> menu = build(items, defaultItem, parent);
    const QPointer<QMenu> alive(menu.get());
    const QAction *chosen = presenter().exec(*menu, globalPos);
    if (!alive) {
        // Its parent went away while the menu was open and took the menu along.
        (void)menu.release();
        return QString();
    }
    return chosen ? itemName(*chosen) : QString();
}

QString PopupMenu::itemName(const QAction &action)
{
    return action.data().toString();
}

PopupMenu::Presenter &PopupMenu::presenter()
{
    return installed ? *installed : qtPresenter;
}

void PopupMenu::setPresenter(Presenter *presenter)
{
    installed = presenter;
}

} // namespace grivo
