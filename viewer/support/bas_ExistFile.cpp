// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_ExistFile.h"

#include <QFileInfo>

namespace bas_ExistFile {

QString Unquoted(QString path)
{
    const qsizetype closing = path.indexOf(QLatin1Char('"'), 1);
    if (closing > 0 && closing == path.size() - 1)
        path.chop(1);
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    return path;
}

bool IsExistingFile(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    QString cut = path;
    if (cut.endsWith(QLatin1Char('/')))
        cut.chop(1);
    const QFileInfo entry(Unquoted(cut));
    return entry.exists() && !entry.isDir();
}

bool FolderExists(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    return QFileInfo(Unquoted(path)).isDir();
}

} // namespace bas_ExistFile
