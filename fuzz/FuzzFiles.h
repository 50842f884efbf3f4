// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

/// The application object of a target that reads files; made once and never destroyed, since
/// at exit its clean-up would run after Qt SQL's globals are gone.
inline void startFileFuzzer(const char *targetName)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(targetName), nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

/// Writes the input into a file named name in a folder of the target's own and returns its path.
inline QString writeInputFile(const char *name, const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

/// Another file in the same folder as the inputs.
inline QString siblingOf(const QString &inputPath, const char *name)
{
    return inputPath.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + QString::fromLatin1(name);
}
