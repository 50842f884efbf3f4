// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <utility>

/// Moves every root of the settings store and the error log into a temporary folder, so no
/// test touches the machine's or the user's settings. The log's folder is fixed by the first
/// line a process writes: one fixture per test executable.
class StoreFixture
{
public:
    StoreFixture()
    {
        for (const auto &[variable, name] : roots)
            qputenv(variable, QFile::encodeName(folder.filePath(QLatin1String(name))));
        qputenv("CORVENA_LOG_FOLDER", QFile::encodeName(logFolder()));
    }
    ~StoreFixture()
    {
        for (const auto &[variable, name] : roots)
            qunsetenv(variable);
        qunsetenv("CORVENA_LOG_FOLDER");
    }
    StoreFixture(const StoreFixture &) = delete;
    StoreFixture &operator=(const StoreFixture &) = delete;

    QString logFolder() const { return folder.filePath(QStringLiteral("log")); }
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    /// Empties every root and the log.
    void clear() const
    {
        for (const auto &[variable, name] : roots)
            QFile::remove(folder.filePath(QLatin1String(name)));
        QFile::remove(logFile());
    }
    /// Points the local-machine root inside a plain file, where no store can be made.
    void breakMachineRoot() const
    {
        QFile plain(folder.filePath(QStringLiteral("plain")));
        plain.open(QIODevice::WriteOnly);
        qputenv("GRIVO_SETTINGS_LOCAL_MACHINE", QFile::encodeName(folder.filePath(QStringLiteral("plain/machine.json"))));
    }
    /// Points the local-machine root at a store that already holds keyPath but takes no write:
    /// its name leaves no room for the lock file's ".lock" within the file system's name limit.
    void freezeMachineRoot(const QString &keyPath) const
    {
        const QString frozen = folder.filePath(QString(250, QLatin1Char('m')) + QStringLiteral(".json"));
        QFile store(frozen);
        store.open(QIODevice::WriteOnly);
        store.write(QJsonDocument(QJsonObject{{keyPath, QJsonObject()}}).toJson());
        qputenv("GRIVO_SETTINGS_LOCAL_MACHINE", QFile::encodeName(frozen));
    }
    void restoreMachineRoot() const
    {
        qputenv("GRIVO_SETTINGS_LOCAL_MACHINE", QFile::encodeName(folder.filePath(QStringLiteral("machine.json"))));
    }

    /// The log of this executable: its upper-cased name + ".log".
    QString logFile() const
    {
        return logFolder() + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper() + QStringLiteral(".log");
    }
    /// The log's lines, each with its CR LF.
    QByteArrayList logLines() const
    {
        QFile log(logFile());
        QByteArrayList lines;
        if (log.open(QIODevice::ReadOnly))
            while (!log.atEnd())
                lines.append(log.readLine());
        return lines;
    }

private:
    static constexpr std::pair<const char *, const char *> roots[] = {
        {"GRIVO_SETTINGS_CLASSES_ROOT", "classes.json"},
        {"GRIVO_SETTINGS_CURRENT_USER", "user.json"},
        {"GRIVO_SETTINGS_LOCAL_MACHINE", "machine.json"},
        {"GRIVO_SETTINGS_USERS", "users.json"},
    };
    QTemporaryDir folder;
};
