// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QExtensionFactory>

/// Gives every ucGrivo on a form its context-menu entries (ucGrivoTaskMenu) in Designer.
class ucGrivoTaskMenuFactory : public QExtensionFactory
{
    Q_OBJECT

public:
    explicit ucGrivoTaskMenuFactory(QExtensionManager *parent);

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override;
};
