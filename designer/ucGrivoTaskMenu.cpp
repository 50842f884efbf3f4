// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ucGrivoTaskMenu.h"

#include <grivo/ucGrivo.h>

#include <QAction>

ucGrivoTaskMenu::ucGrivoTaskMenu(ucGrivo *control, QObject *parent)
    : QObject(parent)
    , m_control(control)
    , m_about(new QAction(QStringLiteral("Informazioni su Grivo…"), this))
{
    connect(m_about, &QAction::triggered, this, &ucGrivoTaskMenu::showAbout);
}

ucGrivoTaskMenu::~ucGrivoTaskMenu() = default;

QList<QAction *> ucGrivoTaskMenu::taskActions() const
{
    return {m_about};
}

void ucGrivoTaskMenu::showAbout()
{
    if (!m_control)
        return;
    try {
        m_control->About();
    } catch (const grivo::Error &error) {
        // Designer's event loop must not see it; its console is where a designer looks.
        qWarning("Grivo: %s", qPrintable(error.description()));
    }
}
