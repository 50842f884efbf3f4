// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QDesignerTaskMenuExtension>
#include <QObject>
#include <QPointer>

class QAction;
class ucGrivo;

/// The entries a control adds to its context menu in Designer: its about box.
class ucGrivoTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    /// control is not owned; Designer's extension factory deletes the menu with the control.
    ucGrivoTaskMenu(ucGrivo *control, QObject *parent);
    ~ucGrivoTaskMenu() override;

    QList<QAction *> taskActions() const override;

private:
    void showAbout();

    QPointer<ucGrivo> m_control;
    QAction *m_about; // owned as a child of this menu
};
