// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingMenuPresenter.h"

#include <QMenu>
#include <QTest>

RecordingMenuPresenter::Entry RecordingMenuPresenter::Shown::entry(const QString &name) const
{
    for (const Entry &candidate : entries) {
        if (candidate.name == name)
            return candidate;
    }
    QTest::qFail(qPrintable(QStringLiteral("no item %1 in the menu").arg(name)), __FILE__, __LINE__);
    return {};
}

QStringList RecordingMenuPresenter::Shown::texts() const
{
    QStringList texts;
    for (const Entry &entry : entries)
        texts.append(entry.separator ? QStringLiteral("-") : entry.text);
    return texts;
}

QString RecordingMenuPresenter::Shown::defaultText() const
{
    for (const Entry &entry : entries) {
        if (entry.isDefault)
            return entry.text;
    }
    return QString();
}

QAction *RecordingMenuPresenter::exec(QMenu &menu, const QPoint &globalPos)
{
    Shown record;
    record.globalPos = globalPos;
    for (QAction *action : menu.actions()) {
        record.entries.append({grivo::PopupMenu::itemName(*action), action->isSeparator() ? QString() : action->text(),
                               action->isSeparator(), action->isEnabled(), action->isChecked(),
                               menu.defaultAction() == action});
    }
    shown.append(record);
    if (onShown)
        onShown(record);
    const QString choice = m_choices.isEmpty() ? QString() : m_choices.dequeue();
    for (QAction *action : menu.actions()) {
        // A user can choose only what is enabled.
        if (!choice.isEmpty() && grivo::PopupMenu::itemName(*action) == choice && action->isEnabled())
            return action;
    }
    return nullptr;
}
