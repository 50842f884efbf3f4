// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "SqlFailure.h"

#include "Database.h"
#include "GrivoError.h"

#include <QSqlError>

namespace grivo::sqlfailure {

namespace {

// Primary result codes of the engine (sqlite3.h); Qt reports them as text.
enum SqliteCode {
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteCorrupt = 11,
    SqliteCantOpen = 14,
    SqliteNotADatabase = 26,
};

// The server reports SQLSTATE codes: only the ones a user can act on get a number of their own.
int serverNumberFor(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("25006")) // read_only_sql_transaction
        return Database::ReadOnly;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Database::Locked; // lock_timeout, deadlock, serialization
    if (state == QLatin1String("08P01"))
        return Database::GenericFailure; // protocol_violation: a statement given the wrong values
    // A failure the client tells without a state is the connection's: the server went away.
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57")))
        return Database::CannotOpen; // the connection or the server went away
    return Database::GenericFailure;
}

// A database that is not a route database: the table a statement names is not there.
bool missingTable(const QSqlError &error, bool server)
{
    if (server)
        return error.nativeErrorCode() == QLatin1String("42P01"); // undefined_table
    return error.databaseText().startsWith(QLatin1String("no such table"));
}

} // namespace

int numberFor(const QSqlError &error, bool server)
{
    if (server)
        return serverNumberFor(error);
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return Database::GenericFailure;
    switch (code & 0xff) { // extended codes keep the primary code in the low byte
    case SqliteBusy:
    case SqliteLocked:
        return Database::Locked;
    case SqliteReadOnly:
        return Database::ReadOnly;
    case SqliteCorrupt:
        return Database::Damaged;
    case SqliteCantOpen:
        return Database::CannotOpen;
    case SqliteNotADatabase:
        return Database::NotADatabase;
    default:
        return Database::GenericFailure;
    }
}

QString descriptionOf(const QSqlError &error)
{
    // The engine's own text when there is one; the driver's text only says which call failed.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.driverText() : text;
}

// The failures a user can act on are told in the user's words, naming the file; the others keep
// the engine's text.
void throwFor(const QSqlError &error, const QString &path, bool server)
{
    const int number = numberFor(error, server);
    const QString file = path.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(path);
    switch (number) {
    case Database::Locked:
        throw Error(number, QStringLiteral("Il database%1 è occupato: un altro programma vi sta scrivendo. "
                                           "Riprovare più tardi.").arg(file), server ? ServerSource : FileSource);
    case Database::ReadOnly:
        throw Error(number, QStringLiteral("Il database%1 è di sola lettura: non è possibile scrivervi.").arg(file),
                    server ? ServerSource : FileSource);
    case Database::Damaged:
        throw Error(number, QStringLiteral("Il database%1 è danneggiato (%2).").arg(file, descriptionOf(error)),
                    FileSource);
    case Database::CannotOpen:
        if (server)
            throw Error(number, QStringLiteral("Il server del database%1 non è raggiungibile: %2").arg(file, descriptionOf(error)),
                        ServerSource);
        throw Error(number, descriptionOf(error), FileSource);
    default:
        if (missingTable(error, server))
            throw Error(number, QStringLiteral("Il database%1 non contiene la tabella dei tracciati.").arg(file),
                        server ? ServerSource : FileSource);
        throw Error(number, descriptionOf(error), server ? ServerSource : FileSource);
    }
}

} // namespace grivo::sqlfailure
