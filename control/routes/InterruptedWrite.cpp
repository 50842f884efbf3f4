// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "InterruptedWrite.h"

#include "Database.h"
#include "GrivoError.h"
#include "SqlFailure.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace grivo::interruptedwrite {

namespace {

void rollBack(const QString &path)
{
    if (!QFileInfo(path).isWritable())
        return;
    try {
        Database writer;
        writer.open(path, Database::Mode::ReadWrite); // its first read rolls a stale journal back
    } catch (const Error &) {
        // intended: the read is tried again, and its failure is the one told
    }
}

} // namespace

void readPast(const QString &path, int waitMs, const std::function<void()> &read)
{
    QDeadlineTimer deadline(waitMs);
    while (true) {
        try {
            read();
            return;
        } catch (const Error &error) {
            if (error.number() != Database::ReadOnly)
                throw;
            if (deadline.hasExpired())
                throw Error(Database::Locked,
                            QStringLiteral("Il database '%1' ha una modifica interrotta da annullare (il file '%2'), "
                                           "ma non è possibile scrivere sul database: aprirlo una volta con un "
                                           "utente che possa scriverlo.")
                                .arg(path, path + QStringLiteral("-journal")),
                            sqlfailure::FileSource);
        }
        rollBack(path);
        QThread::msleep(5);
    }
}

} // namespace grivo::interruptedwrite
