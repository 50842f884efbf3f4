// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "PopupMenu.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

/// Test double of the popup menus' presenter: records every menu shown (its actions as a user
/// would see them) and chooses the scripted item, or closes the menu when none is scripted.
/// Installs itself while it lives.
class RecordingMenuPresenter : public grivo::PopupMenu::Presenter
{
public:
    struct Entry {
        QString name;        ///< the item's name
        QString text;        ///< empty for a separator
        bool separator = false;
        bool enabled = true;
        bool checked = false;
        bool isDefault = false; ///< shown bold
    };
    struct Shown {
        QList<Entry> entries;
        QPoint globalPos;
        /// The entry of the item named; a test failure when there is none.
        Entry entry(const QString &name) const;
        /// The texts in order, "-" for each separator.
        QStringList texts() const;
        /// The text of the default (bold) entry; empty when there is none.
        QString defaultText() const;
    };

    RecordingMenuPresenter() { grivo::PopupMenu::setPresenter(this); }
    ~RecordingMenuPresenter() override { grivo::PopupMenu::setPresenter(nullptr); }
    RecordingMenuPresenter(const RecordingMenuPresenter &) = delete;
    RecordingMenuPresenter &operator=(const RecordingMenuPresenter &) = delete;

    /// The item the next menu chooses; an empty name closes it without a choice.
    void scriptChoice(const QString &itemName) { m_choices.enqueue(itemName); }

    QAction *exec(QMenu &menu, const QPoint &globalPos) override;

    QList<Shown> shown;
    /// Called when a menu is shown, before it chooses.
    std::function<void(const Shown &)> onShown;

private:
    QQueue<QString> m_choices;
};
