// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RegularFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grivo {

namespace {

RegularFile refused(RegularFile::Outcome outcome, const QString &reason)
{
    RegularFile file;
    file.outcome = outcome;
    file.reason = reason;
    return file;
}

RegularFile unreadable(const char *step, int error)
{
    return refused(RegularFile::Unreadable,
                   QStringLiteral("il file non si %1 (%2)").arg(QLatin1String(step), qt_error_string(error)));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("è una cartella");
    if (S_ISFIFO(mode))
        return QStringLiteral("è una FIFO (pipe con nome)");
    if (S_ISSOCK(mode))
        return QStringLiteral("è un socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("è un dispositivo");
    return QStringLiteral("è un oggetto di tipo sconosciuto");
}

RegularFile tooLarge(qint64 limit)
{
    return refused(RegularFile::TooLarge, QStringLiteral("il file supera il limite di %1 byte")
                                              .arg(QLocale(QLocale::Italian).toString(limit)));
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

RegularFile RegularFile::read(const QString &path, qint64 limit)
{
    // O_NONBLOCK: opening a FIFO does not wait for a writer; no terminal becomes ours either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return refused(Missing, QStringLiteral("il file non esiste"));
        return unreadable("apre", errno);
    }
    const Descriptor opened{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return unreadable("apre", errno);
    if (!S_ISREG(status.st_mode))
        return refused(NotAFile, kindOf(status.st_mode) + QStringLiteral(", non un file"));
    if (status.st_size > limit)
        return tooLarge(limit);

    // Read through Qt's file engine, which retries an interrupted read itself.
    QFile reader;
    if (!reader.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return unreadable("apre", EBADF);

    // One byte more than the limit allows shows a file that grew since fstat.
    RegularFile file;
    file.data.resize(qsizetype(qMin<qint64>(status.st_size, limit) + 1));
    qint64 total = 0;
    for (;;) {
        if (total == file.data.size()) {
            if (total > limit)
                return tooLarge(limit);
            file.data.resize(qsizetype(qMin<qint64>(total * 2, limit + 1)));
        }
        const qint64 got = reader.read(file.data.data() + total, file.data.size() - total);
        if (got < 0)
            return unreadable("legge", errno ? errno : EIO);
        if (got == 0)
            break;
        total += got;
    }
    file.data.truncate(qsizetype(total));
    file.outcome = Read;
    return file;
}

} // namespace grivo
