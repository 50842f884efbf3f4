// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/StaticResult.h>
#include <grivo/grivo_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

/// \file
/// Database access: a SQLite file or a PostgreSQL server.

namespace grivo {

/// A statement prepared once and executed many times with bound values, for bulk inserts.
/// It must not outlive the Database that prepared it.
class GRIVO_EXPORT PreparedStatement
{
public:
    PreparedStatement(PreparedStatement &&) noexcept;               ///< Takes the other's statement over.
    PreparedStatement &operator=(PreparedStatement &&) noexcept;    ///< Takes the other's statement over.
    ~PreparedStatement();

    /// Binds the values to the '?' placeholders in order and runs the statement; throws grivo::Error.
    void execute(const QVariantList &values);

private:
    friend class Database;
    struct Private;
    explicit PreparedStatement(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

/// The one way the control and its programs reach a database: a SQLite 3 file through Qt SQL
/// that is never created on open, or a PostgreSQL server named by a connection URI
/// ("postgresql://user@host:5432/routes"), shared by a team. Either way it runs statements
/// directly with bound values, returns static results and runs explicit transactions. Every
/// failure throws grivo::Error with a number (the constants below) and a description; no
/// description ever holds a password.
///
/// \code
/// grivo::Database db;
/// db.open(folder + QStringLiteral("grivo.mdb"), grivo::Database::Mode::ReadWrite);
/// db.beginTransaction();
/// db.execute(QStringLiteral("INSERT INTO GRIVO VALUES (?,?,?,?,?)"), {1, name, 1, 120.0, 340.0});
/// db.commit();
/// \endcode
class GRIVO_EXPORT Database
{
public:
    /// How open() opens the database, a file or a server alike.
    enum class Mode {
        ReadWrite,  ///< Reads and writes.
        ReadOnly    ///< Only reads: a write fails with ReadOnly.
    };
    /// What the connection reaches.
    enum class Engine {
        File,       ///< A SQLite 3 file.
        Server      ///< A PostgreSQL server.
    };

    /// The engine's generic failure: syntax, values that do not fit the table, wrong number of
    /// values, constraints, and any statement failure without a more specific number below.
    static constexpr int GenericFailure = int(0x80004005);
    /// The file to open does not exist.
    static constexpr int FileNotFound = 3024;
    /// The file exists but cannot be opened (a folder, no permission, ...).
    static constexpr int CannotOpen = 3051;
    /// The file is not a SQLite 3 database.
    static constexpr int NotADatabase = 3343;
    /// The file is a SQLite 3 database but damaged (truncated, malformed).
    static constexpr int Damaged = 3049;
    /// A write was attempted on a database opened read-only (or on a read-only file).
    static constexpr int ReadOnly = 3027;
    /// The database is locked by another connection, still after a wait of a couple of seconds;
    /// also a file opened read-only that holds an interrupted write only a writer can undo.
    static constexpr int Locked = 3260;
    /// The operation needs an open connection.
    static constexpr int NotOpen = 3704;
    /// StaticResult::field with no current row.
    static constexpr int NoCurrentRecord = 3021;
    /// StaticResult::field with a name that is not among the result's fields.
    static constexpr int ItemNotFound = 3265;

    /// A unique Qt connection name is made up when connectionName is empty.
    explicit Database(const QString &connectionName = QString());
    /// Rolls back an open transaction, closes and removes the Qt connection.
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Opens an existing database file, closing any open one first. Never creates a file; a file
    /// that is not a database or is damaged fails here and is not modified. A server address
    /// (isServerAddress) connects to the server instead: user, password and port come from the
    /// address or libpq's own sources (environment, password file); a server that cannot be
    /// reached fails with CannotOpen.
    void open(const QString &filePath, Mode mode);
    /// True for a PostgreSQL connection URI (postgresql:// or postgres://).
    static bool isServerAddress(const QString &location);
    /// The location as it may be shown: a server address without its password.
    static QString withoutPassword(const QString &location);
    /// File or Server; File while closed.
    Engine engine() const;
    /// Creates a new, empty database file and opens it read-write; fails if the file exists.
    void create(const QString &filePath);
    bool isOpen() const;   ///< A connection is open.
    /// Closes the connection; an open transaction is rolled back.
    void close();
    /// The path given to open or create (empty before); a server's address without its password.
    QString filePath() const;
    QString connectionName() const;   ///< The name of the Qt SQL connection.

    /// Runs one statement (INSERT, DELETE, CREATE ...), binding values to its '?' placeholders
    /// in order; values never become part of the statement's text. A statement with values is
    /// prepared once and kept until the connection closes.
    void execute(const QString &sql, const QVariantList &values = {});
    /// Runs one query, binding values as execute does, and reads all its rows.
    StaticResult query(const QString &sql, const QVariantList &values = {});
    /// Prepares one statement with '?' placeholders for repeated execution.
    PreparedStatement prepare(const QString &sql);

    /// Runs statements so that their failure leaves the open transaction usable, as a file's
    /// engine always does (a server aborts the whole transaction on any failure, so there they
    /// run under a savepoint). Rethrows the failure.
    void recoverable(const std::function<void()> &statements);

    /// Begins a transaction; inside an open one, a nested transaction whose commit keeps its
    /// changes only as long as the outer transaction does, and whose rollback undoes only them.
    /// A file's transaction takes the write lock at once, waiting for another writer's end as
    /// long as a statement would (Locked after that).
    void beginTransaction();
    /// Ends the innermost transaction keeping its changes; without one, GenericFailure.
    void commit();
    /// Ends the innermost transaction undoing its changes; without one, GenericFailure.
    void rollback();
    /// True between the outermost beginTransaction and its commit or rollback.
    bool inTransaction() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace grivo
