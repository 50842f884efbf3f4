// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_LogError.h"

#include "bas_App.h"
#include "bas_ExistFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace bas_LogError {

namespace {
// Set by the first line written and kept for the program's life.
QString LogFolder;
QString LogFileName;

QString folderOfLog()
{
    const QString moved = qEnvironmentVariable("CORVENA_LOG_FOLDER");
    const QString folder = LogFolder.isEmpty() ? (moved.isEmpty() ? bas_App::Path() : moved) : LogFolder;
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString nameOfLog()
{
    return LogFileName.isEmpty() ? bas_App::EXEName().toUpper() + QStringLiteral(".log") : LogFileName;
}
} // namespace

QString LogFile()
{
    return folderOfLog() + nameOfLog();
}

void LogError(const QString &source, const QString &message, qint32 status, const QString &extra)
{
    LogFolder = folderOfLog();
    LogFileName = nameOfLog();
    // One level only, as the log's folder is meant to be the program's own.
    if (!bas_ExistFile::FolderExists(LogFolder) && !QDir().mkdir(LogFolder))
        return; // intended: the log fails silently
    QFile log(LogFolder + LogFileName);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // intended: the log fails silently
    const QString line = bas_App::Title() + QStringLiteral(":: ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                         + QStringLiteral(":: ") + (extra.isEmpty() ? QString() : extra + QStringLiteral(";; "))
                         + QLatin1Char('(') + source + QStringLiteral(")::[ ") + message
                         + (status != 0 ? QStringLiteral(":: Err=") + QString::number(status) + QStringLiteral(" ]")
                                        : QStringLiteral(" ]"))
                         + QStringLiteral("\r\n");
    log.write(line.toUtf8());
}

} // namespace bas_LogError
