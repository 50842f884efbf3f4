// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the Qt menus of the control's popup menus.

#include "MenuModel.h"
#include "WindowSystem.h"

#include <QPoint>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace grivo {

/// Builds a QMenu from the items of a popup menu and shows it. Each action carries its item's
/// name as data; separators become Qt separators; the default item is shown bold. Showing
/// goes through a presenter, so tests can see the menu and choose from it without a screen.
///
/// \code
/// const QString chosen = grivo::PopupMenu::choose(menus.items(grivo::MenuModel::Popup::Map),
///                                                 QStringLiteral("mnuExec"), globalPos, surface);
/// if (!chosen.isEmpty())
///     run(chosen);
/// \endcode
class PopupMenu
{
public:
    /// Shows a built menu and returns the action chosen: the window menus' seam, installed apart
    /// from theirs. The default one runs QMenu::exec.
    using Presenter = WindowSystem::Presenter;

    /// The menu of items, in their order; defaultItem (may be empty) becomes the default action.
    static std::unique_ptr<QMenu> build(const QList<MenuItem> &items, const QString &defaultItem,
                                        QWidget *parent = nullptr);
    /// Builds the menu, shows it at globalPos and returns the chosen item's name, or an empty
    /// text when the menu closed without a choice.
    static QString choose(const QList<MenuItem> &items, const QString &defaultItem, const QPoint &globalPos,
                          QWidget *parent = nullptr);
    /// The name of the item an action of a built menu stands for.
    static QString itemName(const QAction &action);

    /// The presenter in use; QMenu::exec unless replaced.
    static Presenter &presenter();
    /// Installs another presenter (not owned), for tests; nullptr restores QMenu::exec.
    static void setPresenter(Presenter *presenter);
};

} // namespace grivo
