// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "frmList.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

/// Answers the route list window whenever it is shown, from its own modal loop, as a user
/// would: picks the scripted name with OK, or closes the window when the name is empty or
/// not offered. Records each list's caption and entries.
class RouteListAnswerer : public QObject
{
public:
    RouteListAnswerer() { qApp->installEventFilter(this); }

    QString pick;
    QStringList captions;
    QList<QStringList> offered;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *list = qobject_cast<frmList *>(watched))
                QTimer::singleShot(0, list, [this, list] { answer(*list); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(frmList &list)
    {
        if (!list.isVisible())
            return;
        auto *entries = list.findChild<QListWidget *>(QStringLiteral("lstTratto"));
        captions.append(list.windowTitle());
        QStringList names;
        for (int i = 0; i < entries->count(); ++i)
            names.append(entries->item(i)->text());
        offered.append(names);
        const auto found = entries->findItems(pick, Qt::MatchExactly);
        if (!pick.isEmpty() && !found.isEmpty()) {
            found.first()->setSelected(true);
            list.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        }
        if (list.isVisible())
            list.close();
    }
};
