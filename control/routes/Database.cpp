// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Database.h"

#include "GrivoError.h"
#include "InterruptedWrite.h"
#include "ServerAddress.h"
#include "SqlFailure.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QRegularExpression>

#include <atomic>

namespace grivo {

namespace {

const QString &ErrorSource = sqlfailure::FileSource;
const QString &ServerErrorSource = sqlfailure::ServerSource;
const QString FileDriver = QStringLiteral("QSQLITE");
const QString ServerDriver = QStringLiteral("QPSQL");

// How long a statement waits for another connection's write lock before it fails as Locked:
// long enough for a short write of another program, short enough to never look like a hang.
constexpr int BusyTimeoutMs = 2000;

using sqlfailure::descriptionOf;
using sqlfailure::numberFor;
using sqlfailure::throwFor;

// A SQLite 3 file starts with this text; anything else (including an empty file, which the
// engine would happily treat as a new database) is refused before the engine sees it.
bool hasDatabaseHeader(const QString &path)
{
    static constexpr char Magic[] = "SQLite format 3"; // 15 characters and the terminating NUL
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // unreadable: let the engine report why
    return file.read(sizeof Magic) == QByteArray(Magic, sizeof Magic);
}

QString uriFor(const QString &path, Database::Mode mode)
{
    // Percent-encode everything but '/', so '?', '#', '%' and blanks stay part of the path.
    const QByteArray encoded = QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/");
    return QStringLiteral("file://") + QString::fromLatin1(encoded)
        + (mode == Database::Mode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

// What failures name and how they are read: a file's path, or a server's address without its
// password.
struct Target
{
    QString name;
    bool server = false;
};

[[noreturn]] void throwFor(const QSqlError &error, const Target &target)
{
    throwFor(error, target.name, target.server);
}

void bindAndRun(QSqlQuery &query, const QVariantList &values, const Target &target)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    if (!query.exec())
        throwFor(query.lastError(), target);
}

// On a server a failed statement aborts the whole transaction, where a file's engine only
// undoes the statement; a savepoint keeps the file's behaviour for the statements whose failure
// a caller recovers from inside a longer transaction (Database::recoverable).
template<typename Run>
void runUnderSavepoint(const QSqlDatabase &db, const Target &target, Run run)
{
    QSqlQuery savepoint(db);
    if (!savepoint.exec(QStringLiteral("SAVEPOINT grivo_statement")))
        throwFor(savepoint.lastError(), target);
    try {
        run();
    } catch (...) {
        savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT grivo_statement")); // intended: the statement's failure is the one told
        savepoint.exec(QStringLiteral("RELEASE SAVEPOINT grivo_statement"));
        throw;
    }
    if (!savepoint.exec(QStringLiteral("RELEASE SAVEPOINT grivo_statement")))
        throwFor(savepoint.lastError(), target);
}

// A statement without values runs as it is; one with values is prepared and the values are
// bound to its placeholders, so no value is ever read as SQL.
void run(QSqlQuery &query, const QString &sql, const QVariantList &values, const Target &target)
{
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throwFor(query.lastError(), target);
        return;
    }
    if (!query.prepare(sql))
        throwFor(query.lastError(), target);
    bindAndRun(query, values, target);
}

// The server folds unquoted names to lower case ("X" comes back as "x"); results name their
// columns as the statement spells them, as the file's engine does.
QString spelledAsInStatement(const QString &field, const QString &sql)
{
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = word.match(sql);
    return match.hasMatch() ? match.captured() : field;
}

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("grivo-database-%1").arg(++counter);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PreparedStatement

struct PreparedStatement::Private
{
    Private(const QSqlDatabase &db, Target target)
        : query(db)
        , target(std::move(target))
    {
    }
    QSqlQuery query;
    Target target;
};

PreparedStatement::PreparedStatement(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

PreparedStatement::PreparedStatement(PreparedStatement &&) noexcept = default;
PreparedStatement &PreparedStatement::operator=(PreparedStatement &&) noexcept = default;
PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::execute(const QVariantList &values)
{
    bindAndRun(d->query, values, d->target);
}

// ---------------------------------------------------------------------------------------------
// Database

struct Database::Private
{
    QString connectionName;
    QString filePath; // a server's address is kept without its password
    bool server = false;
    int transactionDepth = 0; // 0 outside a transaction; above 1 inside nested ones (savepoints)
    QString savepoint() const { return QStringLiteral("grivo_nested_%1").arg(transactionDepth); }
    // Statements run with values, prepared once per connection: a point recorded at every
    // move of the mouse must not pay for parsing its insert again. Cleared on close.
    QHash<QString, QSqlQuery> prepared;

    Target target() const { return {filePath, server}; }

    QSqlDatabase connection() const { return QSqlDatabase::database(connectionName, false); }

    bool readOnlyFile = false;

    // A read on a read-only file connection gets past an interrupted write.
    template<typename Read>
    void readPastInterruptedWrite(Read read)
    {
        if (readOnlyFile)
            interruptedwrite::readPast(filePath, BusyTimeoutMs, read);
        else
            read();
    }

    // A server that went away (restarted, its network lost) takes the connection and its open
    // transaction with it; the next command connects again, with what the first open used.
    QString serverAddress; // with its password: kept only to connect again, never shown
    Mode serverMode = Mode::ReadWrite;
    bool serverLost = false;

    template<typename Run>
    decltype(auto) watchingTheServer(Run run)
    {
        if (serverLost) {
            openServer(serverAddress, serverMode); // CannotOpen while the server stays away
            serverLost = false;
        }
        try {
            return run();
        } catch (const Error &error) {
            if (server && error.number() == CannotOpen)
                loseServer();
            throw;
        }
    }

    void loseServer()
    {
        prepared.clear();
        connection().close();
        transactionDepth = 0;
        serverLost = true;
    }

    QSqlDatabase openConnection() const
    {
        QSqlDatabase db = connection();
        if (!db.isOpen())
            throw Error(NotOpen, QStringLiteral("Operation is not allowed when the connection is closed."), ErrorSource);
        return db;
    }

    // A Qt connection keeps its driver for life: switching between a file and a server makes
    // a new one under the same name.
    void useDriver(const QString &driver)
    {
        if (connection().driverName() == driver)
            return;
        QSqlDatabase::removeDatabase(connectionName);
        QSqlDatabase::addDatabase(driver, connectionName);
    }

    void openUri(const QString &path, Mode mode)
    {
        useDriver(FileDriver);
        {
            QSqlDatabase db = connection();
            db.setDatabaseName(uriFor(path, mode));
            const QString busy = QStringLiteral(";QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
            db.setConnectOptions((mode == Mode::ReadOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                                         : QStringLiteral("QSQLITE_OPEN_URI"))
                                 + busy);
            if (!db.open()) {
                const QSqlError error = db.lastError();
                throw Error(numberFor(error) == GenericFailure ? CannotOpen : numberFor(error),
                            QStringLiteral("Impossibile aprire il file '%1': %2").arg(path, descriptionOf(error)),
                            ErrorSource);
            }
            filePath = path;
            readOnlyFile = mode == Mode::ReadOnly;
        }
        // The engine reads nothing until the first statement, so a damaged file would only show
        // up later; reading the schema now makes open fail on it, without writing anything.
        try {
            readPastInterruptedWrite([this] {
                QSqlQuery check(connection());
                if (!check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !check.next())
                    throwFor(check.lastError()); // the message below names the file
            });
        } catch (const Error &error) {
            connection().close();
            filePath.clear();
            readOnlyFile = false;
            if (error.number() == Locked)
                throw;
            if (error.number() == NotADatabase)
                throw Error(NotADatabase, QStringLiteral("Formato di database '%1' non riconosciuto.").arg(path), ErrorSource);
            throw Error(error.number(), QStringLiteral("Il database '%1' non può essere letto: %2").arg(path, error.description()),
                        ErrorSource);
        }
    }

    void openServer(const QString &address, Mode mode)
    {
        const ServerAddress location(address);
        const QString shown = location.shown();
        if (!QSqlDatabase::isDriverAvailable(ServerDriver))
            throw Error(CannotOpen, QStringLiteral("Impossibile raggiungere il database '%1': il driver PostgreSQL di Qt "
                                                   "non è installato.").arg(shown), ServerErrorSource);
        if (!location.isValid())
            throw Error(CannotOpen, QStringLiteral("L'indirizzo del database '%1' non è valido.").arg(shown), ServerErrorSource);
        useDriver(ServerDriver);
        QSqlDatabase db = connection();
        location.applyTo(db);
        if (!db.open()) {
            const QString reason = descriptionOf(db.lastError());
            db.setPassword(QString());
            throw Error(CannotOpen, QStringLiteral("Impossibile raggiungere il database '%1': %2").arg(shown, reason),
                        ServerErrorSource);
        }
        db.setPassword(QString()); // the open connection no longer needs it
        server = true;
        filePath = shown;
        try {
            QSqlQuery setting(db);
            // The file's busy wait: a statement waits this long for another's lock, then fails as Locked.
            if (!setting.exec(QStringLiteral("SET lock_timeout = %1").arg(BusyTimeoutMs)))
                throwFor(setting.lastError(), target());
            if (mode == Mode::ReadOnly
                && !setting.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))
                throwFor(setting.lastError(), target());
        } catch (const Error &) {
            db.close();
            server = false;
            filePath.clear();
            throw;
        }
    }
};

Database::Database(const QString &connectionName)
    : d(std::make_unique<Private>())
{
    d->connectionName = connectionName.isEmpty() ? uniqueConnectionName() : connectionName;
    QSqlDatabase::addDatabase(FileDriver, d->connectionName);
}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(d->connectionName);
}

bool Database::isServerAddress(const QString &location)
{
    return ServerAddress::isServerAddress(location);
}

QString Database::withoutPassword(const QString &location)
{
    return ServerAddress::withoutPassword(location);
}

void Database::open(const QString &filePath, Mode mode)
{
    close();
    if (isServerAddress(filePath)) {
        d->openServer(filePath, mode);
        d->serverAddress = filePath;
        d->serverMode = mode;
        return;
    }
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || !info.exists())
        throw Error(FileNotFound, QStringLiteral("Impossibile trovare il file '%1'.").arg(filePath), ErrorSource);
    if (info.isDir())
        throw Error(CannotOpen, QStringLiteral("Impossibile aprire il file '%1': è una cartella.").arg(filePath), ErrorSource);
    if (!hasDatabaseHeader(filePath))
        throw Error(NotADatabase, QStringLiteral("Formato di database '%1' non riconosciuto.").arg(filePath), ErrorSource);
    d->openUri(filePath, mode);
}

void Database::create(const QString &filePath)
{
    close();
    QFile file(filePath);
    // NewOnly creates the file atomically, so an existing database is never taken over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (file.exists())
            throw Error(CannotOpen, QStringLiteral("The file '%1' already exists.").arg(filePath), ErrorSource);
        throw Error(CannotOpen, QStringLiteral("Cannot create the file '%1': %2").arg(filePath, file.errorString()),
                    ErrorSource);
    }
    file.close();
    try {
        d->openUri(filePath, Mode::ReadWrite);
        // Write the header now: an empty file is not taken for a database by open().
        execute(QStringLiteral("PRAGMA user_version = 0"));
    } catch (...) {
        close();
        QFile::remove(filePath);
        throw;
    }
}

bool Database::isOpen() const
{
    return d->connection().isOpen() || d->serverLost;
}

void Database::close()
{
    d->prepared.clear(); // before the connection they were prepared on
    QSqlDatabase db = d->connection();
    if (db.isOpen()) {
        if (d->transactionDepth > 0)
            db.rollback();
        db.close();
    }
    d->transactionDepth = 0;
    d->filePath.clear();
    d->server = false;
    d->readOnlyFile = false;
    d->serverAddress.clear();
    d->serverLost = false;
}

QString Database::filePath() const
{
    return d->filePath;
}

QString Database::connectionName() const
{
    return d->connectionName;
}

void Database::execute(const QString &sql, const QVariantList &values)
{
    return d->watchingTheServer([&] {
        const QSqlDatabase db = d->openConnection();
        if (values.isEmpty()) {
            QSqlQuery query(db);
            run(query, sql, values, d->target());
            return;
        }
        auto found = d->prepared.find(sql);
        if (found == d->prepared.end()) {
            QSqlQuery query(db);
            if (!query.prepare(sql))
                throwFor(query.lastError(), d->target());
            found = d->prepared.insert(sql, std::move(query));
        }
        bindAndRun(*found, values, d->target());
    });
}

StaticResult Database::query(const QString &sql, const QVariantList &values)
{
    return d->watchingTheServer([&] {
        const QSqlDatabase db = d->openConnection();
        QStringList names;
        QList<QVariantList> rows;
        d->readPastInterruptedWrite([&] {
            names.clear();
            rows.clear();
            QSqlQuery query(db);
            query.setForwardOnly(true);
            run(query, sql, values, d->target());

            const QSqlRecord record = query.record();
            names.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                names.append(d->server ? spelledAsInStatement(record.fieldName(i), sql) : record.fieldName(i));

            while (query.next()) {
                QVariantList row;
                row.reserve(names.size());
                for (int i = 0; i < names.size(); ++i)
                    row.append(query.value(i));
                rows.append(std::move(row));
            }
            // next() also returns false when reading a row failed (a damaged page, a lock).
            if (query.lastError().isValid())
                throwFor(query.lastError(), d->target());
        });
        return StaticResult(std::move(names), std::move(rows));
    });
}

void Database::recoverable(const std::function<void()> &statements)
{
    return d->watchingTheServer([&] {
        const QSqlDatabase db = d->openConnection();
        if (!d->server || d->transactionDepth == 0) {
            statements();
            return;
        }
        runUnderSavepoint(db, d->target(), statements);
    });
}

PreparedStatement Database::prepare(const QString &sql)
{
    return d->watchingTheServer([&] {
        auto p = std::make_unique<PreparedStatement::Private>(d->openConnection(), d->target());
        if (!p->query.prepare(sql))
            throwFor(p->query.lastError(), d->target());
        return PreparedStatement(std::move(p));
    });
}

void Database::beginTransaction()
{
    return d->watchingTheServer([&] {
        QSqlDatabase db = d->openConnection();
        if (d->transactionDepth > 0) {
            // A transaction inside another one, as a deletion while a new route is pending: its
            // changes last only if the outer one commits.
            ++d->transactionDepth;
            try {
                execute(QStringLiteral("SAVEPOINT ") + d->savepoint());
            } catch (const Error &) {
                --d->transactionDepth;
                throw;
            }
            return;
        }
        if (d->server) {
            if (!db.transaction())
                throwFor(db.lastError(), d->target());
        } else {
            // Every transaction here writes: taking the write lock first makes a second writer wait
            // for the first (within the busy wait) instead of failing when it reaches its first write.
            QSqlQuery begin(db);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                throwFor(begin.lastError(), d->target());
        }
        d->transactionDepth = 1;
    });
}

void Database::commit()
{
    return d->watchingTheServer([&] {
        QSqlDatabase db = d->openConnection();
        if (d->transactionDepth == 0)
            throw Error(GenericFailure, QStringLiteral("No transaction is in progress."), ErrorSource);
        if (d->transactionDepth > 1) {
            execute(QStringLiteral("RELEASE SAVEPOINT ") + d->savepoint());
            --d->transactionDepth;
            return;
        }
        if (!db.commit())
            throwFor(db.lastError(), d->target()); // still in the transaction: the caller may roll back
        d->transactionDepth = 0;
    });
}

void Database::rollback()
{
    return d->watchingTheServer([&] {
        QSqlDatabase db = d->openConnection();
        if (d->transactionDepth == 0)
            throw Error(GenericFailure, QStringLiteral("No transaction is in progress."), ErrorSource);
        if (d->transactionDepth > 1) {
            // Undo the inner transaction's changes and end it; the outer one goes on.
            const QString name = d->savepoint();
            --d->transactionDepth;
            execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
            execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
            return;
        }
        // Whatever the engine answers, the transaction is over: when ROLLBACK fails the engine
        // had already ended it (an I/O failure or a full disk rolls back on its own).
        d->transactionDepth = 0;
        if (!db.rollback())
            throwFor(db.lastError(), d->target());
    });
}

Database::Engine Database::engine() const
{
    return d->server ? Engine::Server : Engine::File;
}

bool Database::inTransaction() const
{
    return d->transactionDepth > 0;
}

} // namespace grivo
