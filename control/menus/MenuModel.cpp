// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "MenuModel.h"

#include "GrivoError.h"

namespace grivo {

namespace {
MenuItem entry(const char *name, const QString &caption, int windowMenuId = 0, bool enabled = true)
{
    MenuItem item;
    item.name = QString::fromLatin1(name);
    item.caption = caption;
    item.windowMenuId = windowMenuId;
    item.windowMenuCaption = caption;
    item.enabled = enabled;
    item.windowMenuEnabled = enabled; // cancel and commit start disabled in the window menu too
    return item;
}

MenuItem separator(const char *name)
{
    return entry(name, QStringLiteral("-"));
}
} // namespace

MenuModel::MenuModel()
    : m_mapItems{
        entry("mnuView", QStringLiteral("Visualizza tracciati disponibili"), 1101),
        entry("mnuExec", QStringLiteral("Esegui tracciato"), 1102),
        entry("mnuCancel", QStringLiteral("Annulla disegno in corso"), 1103, false),
        separator("sep1"),
        entry("mnuClear1", QStringLiteral("Cancella disegno"), 1104),
        entry("mnuRemove", QStringLiteral("Elimina tracciato..."), 1105),
        entry("mnuPicture", QStringLiteral("Immagine..."), 1106),
        separator("sep2"),
        entry("mnuLineDraw", QStringLiteral("Crea tracciato per tratto"), 1107),
        entry("mnuPointDraw", QStringLiteral("Crea tracciato per punti"), 1108),
        entry("mnuCommit", QStringLiteral("Chiudi e completa nuovo tracciato"), 1109, false),
        separator("sep3"),
        entry("mnuTopmost1", QStringLiteral("Mantieni in primo piano"), 1114),
        separator("sep3b"),
        entry("mnuXYStyle", QStringLiteral("Passa a modalità Sistema di coordinate"), 1111),
    }
    , m_scaleItems{
        entry("mnuEditScale", QStringLiteral("Impostazioni del Sistema di coordinate"), 1110),
        entry("mnuClear2", QStringLiteral("Cancella grafico"), 1104),
        separator("sep4"),
        entry("mnuTopmost2", QStringLiteral("Mantieni in primo piano"), 1114),
        separator("sep5"),
        entry("mnuMapStyle", QStringLiteral("Passa a modalità Grivo"), 1113),
    }
{
    // The window menu offers the execute command with an ellipsis: it asks for the route first.
    itemNamed(QStringLiteral("mnuExec")).windowMenuCaption = QStringLiteral("Esegui tracciato...");
}

const QList<MenuItem> &MenuModel::items(Popup popup) const
{
    return popup == Popup::Map ? m_mapItems : m_scaleItems;
}

const MenuItem *MenuModel::item(const QString &name) const
{
    for (const QList<MenuItem> *items : {&m_mapItems, &m_scaleItems}) {
        for (const MenuItem &candidate : *items) {
            if (candidate.name == name)
                return &candidate;
        }
    }
    return nullptr;
}

QList<const MenuItem *> MenuModel::itemsWithWindowMenuId(int id) const
{
    QList<const MenuItem *> found;
    for (const QList<MenuItem> *items : {&m_mapItems, &m_scaleItems}) {
        for (const MenuItem &candidate : *items) {
            if (id != 0 && candidate.windowMenuId == id)
                found.append(&candidate);
        }
    }
    return found;
}

MenuItem &MenuModel::itemNamed(const QString &name)
{
    if (!item(name))
        throw Error::invalidArgument(); // a misspelt item name is a programming error
    return const_cast<MenuItem &>(*item(name));
}

void MenuModel::setEnabled(const QString &name, bool enabled)
{
    MenuItem &target = itemNamed(name);
    target.enabled = enabled;
    target.windowMenuEnabled = enabled;
    if (onChanged)
        onChanged(target);
}

void MenuModel::setWindowMenuEnabled(const QString &name, bool enabled)
{
    MenuItem &target = itemNamed(name);
    target.windowMenuEnabled = enabled;
    if (onChanged)
        onChanged(target);
}

void MenuModel::setCaption(const QString &name, const QString &caption, const QString &windowMenuCaption)
{
    MenuItem &target = itemNamed(name);
    target.caption = caption;
    target.windowMenuCaption = windowMenuCaption.isEmpty() ? caption : windowMenuCaption;
    if (onChanged)
        onChanged(target);
}

void MenuModel::showTracingState(bool tracing, bool paused)
{
    if (!tracing)
        setCaption(QStringLiteral("mnuExec"), QStringLiteral("Esegui tracciato"), QStringLiteral("Esegui tracciato..."));
    else if (!paused)
        setCaption(QStringLiteral("mnuExec"), QStringLiteral("Interrompi disegno in corso"));
    for (const char *name : {"mnuView", "mnuRemove", "mnuLineDraw", "mnuPointDraw", "mnuXYStyle"})
        setEnabled(QString::fromLatin1(name), !tracing);
    setEnabled(QStringLiteral("mnuCancel"), tracing);
}

void MenuModel::showPause(bool paused)
{
    setCaption(QStringLiteral("mnuExec"), paused ? QStringLiteral("Riprendi disegno in corso")
                                                 : QStringLiteral("Interrompi disegno in corso"));
}

void MenuModel::setRouteCommandsEnabled(bool enabled)
{
    for (const char *name : {"mnuExec", "mnuView", "mnuCancel", "mnuRemove", "mnuLineDraw", "mnuPointDraw"})
        setEnabled(QString::fromLatin1(name), enabled);
    setWindowMenuEnabled(QStringLiteral("mnuExec"), false);
}

void MenuModel::setChecked(const QString &name, bool checked)
{
    MenuItem &target = itemNamed(name);
    target.checked = checked;
    if (onChanged)
        onChanged(target);
}

} // namespace grivo
