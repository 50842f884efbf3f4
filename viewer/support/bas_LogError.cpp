// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_LogError.h"

#include "bas_App.h"
#include "bas_ExistFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bas_LogError {

namespace {
// Set by the first line written and kept for the program's life.
QString LogFolder;
QString LogFileName;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The user's own folder for state that outlives a run, as the XDG base directories define it;
// a relative XDG_STATE_HOME is ignored, as they require.
QString stateFolder()
{
    const QString home = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.local/state");
    return withSlash(base) + QStringLiteral("corvena/");
}

QString folderOfLog()
{
    if (!LogFolder.isEmpty())
        return LogFolder;
    const QString moved = qEnvironmentVariable("CORVENA_LOG_FOLDER");
    return moved.isEmpty() ? FolderFor(bas_App::Path()) : withSlash(moved);
}

QString nameOfLog()
{
    return LogFileName.isEmpty() ? bas_App::EXEName().toUpper() + QStringLiteral(".log") : LogFileName;
}
} // namespace

QString FolderFor(const QString &programFolder)
{
    const QFileInfo folder(programFolder);
    return folder.isDir() && folder.isWritable() ? withSlash(programFolder) : stateFolder();
}

QString LogFile()
{
    return folderOfLog() + nameOfLog();
}

void LogError(const QString &source, const QString &message, qint32 status, const QString &extra)
{
    LogFolder = folderOfLog();
    LogFileName = nameOfLog();
    // One level only, as the log's folder is meant to be the program's own; the state folder
    // may have to be made whole (~/.local/state is not there on every system).
    const bool made = bas_ExistFile::FolderExists(LogFolder)
                      || (LogFolder == stateFolder() ? QDir().mkpath(LogFolder) : QDir().mkdir(LogFolder));
    if (!made)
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
