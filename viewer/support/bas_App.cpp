// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_App.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace bas_App {

QString Title()
{
    return QStringLiteral("Corvena - Italia");
}

QString Path()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString EXEName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace bas_App
