// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ucGrivoTaskMenuFactory.h"

#include <grivo/ucGrivo.h>
#include "ucGrivoTaskMenu.h"

#include <QExtensionManager>

ucGrivoTaskMenuFactory::ucGrivoTaskMenuFactory(QExtensionManager *parent)
    : QExtensionFactory(parent)
{
}

QObject *ucGrivoTaskMenuFactory::createExtension(QObject *object, const QString &iid, QObject *parent) const
{
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto *control = qobject_cast<ucGrivo *>(object))
        return new ucGrivoTaskMenu(control, parent);
    return nullptr;
}
