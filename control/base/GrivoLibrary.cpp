// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoLibrary_p.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <dlfcn.h>

QString GrivoLibrary::ShortDatePattern = QStringLiteral("dd/mm/yy");
QString GrivoLibrary::DecimalSeparator = QStringLiteral(".");
bool GrivoLibrary::BusyGuard = false;

QString GrivoLibrary::detectShortDatePattern(const QString &shortDateOf31March1999)
{
    const QString dayMonth = QStringLiteral("dd/mm/yy");
    QString s = shortDateOf31March1999;
    qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return dayMonth;
    const QString first = s.left(slash).trimmed();
    const int a = first.toInt();
    s = s.mid(slash + 1);
    slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return dayMonth;
    const int b = s.left(slash).trimmed().toInt();
    if (a == 31 && b == 3)
        return dayMonth;
    if (a == 3 && b == 31)
        return QStringLiteral("mm/dd/yy");
    if (QString::number(a).endsWith(QLatin1String("99")) && b == 3)
        return QStringLiteral("yy/mm/dd");
    return dayMonth;
}

QString GrivoLibrary::detectDecimalSeparator(const QString &formatted1234)
{
    return formatted1234.contains(QLatin1Char('.')) ? QStringLiteral(".") : QStringLiteral(",");
}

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
