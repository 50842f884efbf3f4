// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace grivo {

/**
 * The whole of a regular file of at most a stated size, as the library reads the files it keeps
 * or is given. Anything else a path may name (a device, a FIFO, a socket, a folder) is refused
 * without being read: a link to /dev/zero would never end, a FIFO would wait for a writer. The
 * file is opened without waiting for a FIFO's writer and judged by the opened descriptor, so a
 * link swapped after a look at the path cannot slip another kind of file in. Not part of the
 * installed interface.
 *
 * @code
 * const grivo::RegularFile file = grivo::RegularFile::read(path, 64 * 1024 * 1024);
 * if (file.outcome != grivo::RegularFile::Read)
 *     return QStringLiteral("Il file %1 non si può leggere: %2.").arg(path, file.reason);
 * @endcode
 */
struct RegularFile {
    enum Outcome {
        Read,       ///< data holds the file
        Missing,    ///< no such file, or a folder on the way is a file
        Unreadable, ///< the file cannot be opened or read (permissions, input/output error)
        NotAFile,   ///< the path names a device, a FIFO, a socket or a folder
        TooLarge,   ///< the file holds more than the limit
    };

    Outcome outcome = Missing;
    QByteArray data; ///< the file's bytes when outcome is Read
    QString reason;  ///< when outcome is not Read, why, in Italian, without the file's name

    /// The file at path, when it is a regular file of at most limit bytes.
    static RegularFile read(const QString &path, qint64 limit);
};

} // namespace grivo
