// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the items of the control's popup menus and of their mirrors in the
// host window's menu.

#include <QList>
#include <QString>
#include <functional>

namespace grivo {

/// One item of a popup menu. An item with a window-menu id has a mirror entry in the host
/// window's menu, whose caption and enabled state may differ from the popup item's.
struct MenuItem {
    QString name;                  ///< mnuExec, sep1, ...
    QString caption;               ///< "-" for a separator
    int windowMenuId = 0;          ///< 0 when the item has no mirror
    QString windowMenuCaption;     ///< the mirror's caption
    bool enabled = true;
    bool windowMenuEnabled = true;
    bool checked = false;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

/// The two popup menus of the control, mnuPopup1 (map mode) and mnuPopup2 (scale-system
/// mode), with their items in display order and the state that the route commands, the
/// mode switch and the window integration share. A plain model: whoever shows a menu reads
/// it, and an observer hears of every change of an item.
///
/// \code
/// grivo::MenuModel menus;
/// menus.setCaption(QStringLiteral("mnuExec"), QStringLiteral("Interrompi disegno in corso"));
/// menus.setEnabled(QStringLiteral("mnuCancel"), true);
/// \endcode
class MenuModel
{
public:
    enum class Popup { Map, ScaleSystem };

    MenuModel();

    const QList<MenuItem> &items(Popup popup) const;
    /// The item with that name in either popup; nullptr when there is none.
    const MenuItem *item(const QString &name) const;
    /// The items mirrored by a window-menu id, in both popups (1104 and 1114 have one in each).
    QList<const MenuItem *> itemsWithWindowMenuId(int id) const;

    /// Sets the popup item and its mirror.
    void setEnabled(const QString &name, bool enabled);
    /// Sets the mirror only, leaving the popup item as it is.
    void setWindowMenuEnabled(const QString &name, bool enabled);
    /// Sets the popup caption and the mirror's (the same text unless one is given).
    void setCaption(const QString &name, const QString &caption, const QString &windowMenuCaption = QString());
    void setChecked(const QString &name, bool checked);

    // --- The route commands' rules ------------------------------------------------------------
    /// The execute caption and the commands that need no running tracing (view, delete, the
    /// two creations, the switch to scale-system mode) or one (cancel), as a tracing starts or
    /// ends; a paused tracing keeps its "Riprendi" caption.
    void showTracingState(bool tracing, bool paused);
    /// The execute caption of a pause (true) or of a resume (false).
    void showPause(bool paused);
    /// The route commands on or off; the window menu's execute entry only ever goes off here.
    void setRouteCommandsEnabled(bool enabled);

    /// Called after every change of an item (not owned; may be empty).
    std::function<void(const MenuItem &)> onChanged;

private:
    MenuItem &itemNamed(const QString &name);

    QList<MenuItem> m_mapItems;
    QList<MenuItem> m_scaleItems;
};

} // namespace grivo
