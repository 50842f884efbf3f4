// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoLibrary_p.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <dlfcn.h>

bool GrivoLibrary::BusyGuard = false;

QString GrivoLibrary::withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString GrivoLibrary::libraryFile()
{
    Dl_info info{};
    // Any address inside this library names the file it was loaded from.
    if (dladdr(reinterpret_cast<const void *>(&GrivoLibrary::libraryFile), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QString();
}

QString GrivoLibrary::libraryFolder()
{
    const QString file = libraryFile();
    return withTrailingSeparator(file.isEmpty() ? QDir::currentPath() : QFileInfo(file).absolutePath());
}

QVersionNumber GrivoLibrary::version()
{
    return QVersionNumber::fromString(QStringLiteral(GRIVO_LIBRARY_VERSION));
}

QPixmap GrivoLibrary::emblem(int size)
{
    QSvgRenderer renderer(QStringLiteral(":/grivo/grivo.svg"));
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
