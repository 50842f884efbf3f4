// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Files that are not regular files, or are too large to read, for the tests of the readers.

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

/// The kinds of file that a reader of regular files must refuse.
enum class SpecialFile { LinkToDevZero, Fifo, Folder, Sparse };

/// Makes a file of the kind at path; size is the size of a sparse file, which takes no room.
inline bool makeSpecialFile(SpecialFile kind, const QString &path, qint64 size = 0)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case SpecialFile::LinkToDevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case SpecialFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case SpecialFile::Folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case SpecialFile::Sparse: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }
    }
    return false;
}

/// Runs call and tells whether it returned by itself. A call still running after ten seconds
/// (a reader waiting for a FIFO's writer) is released by opening the FIFO at path for writing
/// and closing it, so a reader that blocks fails its test instead of hanging the suite.
inline bool returnsWithoutBlocking(const QString &path, const std::function<void()> &call)
{
    using namespace std::chrono_literals;
    auto running = std::async(std::launch::async, call);
    if (running.wait_for(10s) == std::future_status::ready) {
        running.get();
        return true;
    }
    const QByteArray name = QFile::encodeName(path);
    do {
        if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
            ::close(fd);
    } while (running.wait_for(100ms) != std::future_status::ready);
    running.get();
    return false;
}
