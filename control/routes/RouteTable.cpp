// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteTable.h"

#include "Database.h"
#include "GrivoError.h"
#include "RouteName.h"
#include "RouteStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <QDir>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grivo {

namespace {

const QString ErrorSource = QStringLiteral("grivo routes");

void createRouteTable(Database &db)
{
    db.beginTransaction();
    RouteStore(db).createTable();
    db.commit();
}

// Temporaries live in a hidden folder beside the target (the same file system, so the finished
// database replaces the target in one rename), where nobody reading the target's folder takes
// them for a database. Each holds an exclusive lock on a file of its own while its build runs, so
// the next run can tell what a killed build left behind and remove it.
const QString TemporaryFolderName = QStringLiteral(".grivo-routes.tmp");
const QString LockSuffix = QStringLiteral(".lock");

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Takes the lock of fd without waiting; false when another process holds it.
bool tryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void removeStaleTemporaries(const QDir &folder)
{
    const QStringList locks = folder.entryList({QStringLiteral("*") + LockSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &lockName : locks) {
        const QString lockPath = folder.filePath(lockName);
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (tryLock(fd)) { // its build is gone
            removeDatabaseFiles(lockPath.chopped(LockSuffix.size()));
            QFile::remove(lockPath);
        }
        ::close(fd);
    }
    // Journals and databases without a lock belong to no build.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files) {
        const QString base = name.endsWith(QStringLiteral("-journal")) ? name.chopped(8) : name;
        if (!name.endsWith(LockSuffix) && !QFileInfo::exists(folder.filePath(base + LockSuffix)))
            QFile::remove(folder.filePath(name));
    }
}

/// A database being built for path, locked while it lives; removed unless released.
class TemporaryDatabase
{
public:
    explicit TemporaryDatabase(const QString &path)
        : m_folder(QFileInfo(path).absolutePath() + QLatin1Char('/') + TemporaryFolderName)
    {
        if (!QDir().mkpath(m_folder.path()))
            throw Error(Database::CannotOpen, QStringLiteral("Cannot create the folder '%1'.").arg(m_folder.path()), ErrorSource);
        removeStaleTemporaries(m_folder);
        do {
            m_path = m_folder.filePath(QFileInfo(path).fileName()
                                       + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            m_lock = ::open(QFile::encodeName(m_path + LockSuffix).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        } while (m_lock < 0 && errno == EEXIST);
        if (m_lock < 0 || !tryLock(m_lock))
            throw Error(Database::CannotOpen, QStringLiteral("Cannot create a temporary file in '%1': %2")
                                                  .arg(m_folder.path(), QString::fromLocal8Bit(std::strerror(errno))),
                        ErrorSource);
    }
    ~TemporaryDatabase()
    {
        removeDatabaseFiles(m_path);
        QFile::remove(m_path + LockSuffix);
        if (m_lock >= 0)
            ::close(m_lock);
        m_folder.rmdir(m_folder.path()); // only when empty: another build may be using it
    }
    TemporaryDatabase(const TemporaryDatabase &) = delete;
    TemporaryDatabase &operator=(const TemporaryDatabase &) = delete;

    const QString &path() const { return m_path; }

    /// Moves the finished database over target in one step.
    void replace(const QString &target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0) {
            const int error = errno;
            throw Error(Database::CannotOpen,
                        QStringLiteral("Cannot replace '%1': %2").arg(target, QString::fromLocal8Bit(std::strerror(error))),
                        ErrorSource);
        }
    }

private:
    QDir m_folder;
    QString m_path;
    int m_lock = -1;
};

// Writes a new route database with fill beside path, then renames it over path; on failure,
// and when the process is killed (at the next run), nothing is left behind.
template<typename Fill>
void buildAndReplace(const QString &path, Fill fill)
{
    TemporaryDatabase temporary(path);
    {
        Database db;
        db.create(temporary.path());
        createRouteTable(db);
        fill(db);
        db.close();
    }
    temporary.replace(path);
}

// True when path holds a route database: a SQLite file with the table GRIVO and its columns.
bool isRouteDatabase(const QString &path)
{
    try {
        return RouteStore(path, Database::Mode::ReadOnly).hasRouteTable();
    } catch (const Error &) {
        return false; // intended: anything that cannot be read as the route table is not one
    }
}

// An existing target is replaced only when asked and only when it is a route database; the
// input itself is never a target.
void checkTarget(const QString &path, ExistingFile existing, const QString &input = QString())
{
    const QFileInfo target(path);
    if (!input.isEmpty() && target.exists() && QFileInfo(input).exists()) {
        struct stat a {}, b {};
        if (::stat(QFile::encodeName(path).constData(), &a) == 0 && ::stat(QFile::encodeName(input).constData(), &b) == 0
            && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
            throw Error(Database::CannotOpen, QStringLiteral("'%1' is the input file; choose another database file.").arg(path),
                        ErrorSource);
    }
    if (!target.exists() && !target.isSymLink())
        return;
    if (existing == ExistingFile::Refuse)
        throw Error(Database::CannotOpen, QStringLiteral("The file '%1' already exists.").arg(path), ErrorSource);
    if (!isRouteDatabase(path))
        throw Error(Database::CannotOpen, QStringLiteral("'%1' exists and is not a route database; it is left as it is.").arg(path),
                    ErrorSource);
}

// ---------------------------------------------------------------------------------------------
// CSV

struct CsvRow
{
    qint32 ordinale;
    QString tratto;
    qint16 ramo;
    double x;
    double y;
};

[[noreturn]] void csvFailure(const QString &csvPath, int line, const QString &what)
{
    throw Error(Database::GenericFailure, QStringLiteral("%1, line %2: %3").arg(csvPath).arg(line).arg(what), ErrorSource);
}

// Splits one row at commas; a field in double quotes may hold commas and doubled quotes.
// Unquoted fields are trimmed. Returns false on an unterminated quote.
bool splitCsvLine(QStringView line, QStringList &fields)
{
    fields.clear();
    qsizetype i = 0;
    while (true) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        QString field;
        if (i < line.size() && line.at(i) == u'"') {
            ++i;
            while (true) {
                if (i >= line.size())
                    return false;
                if (line.at(i) == u'"') {
                    if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                        field.append(u'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(line.at(i++));
            }
            while (i < line.size() && line.at(i).isSpace())
                ++i;
            if (i < line.size() && line.at(i) != u',')
                return false;
        } else {
            const qsizetype start = i;
            while (i < line.size() && line.at(i) != u',')
                ++i;
            field = line.mid(start, i - start).trimmed().toString();
        }
        fields.append(field);
        if (i >= line.size())
            return true;
        ++i; // the comma
    }
}

CsvRow parseCsvRow(const QStringList &fields, const QString &csvPath, int line)
{
    if (fields.size() != 5)
        csvFailure(csvPath, line, QStringLiteral("expected 5 fields (tratto,ramo,ordinale,X,Y), found %1").arg(fields.size()));

    CsvRow row;
    const RouteName name(fields.at(0));
    if (!name.isValid())
        csvFailure(csvPath, line, name.refusal());
    row.tratto = name.text();

    bool ok = false;
    const int ramo = fields.at(1).toInt(&ok);
    if (!ok || ramo < 1 || ramo > std::numeric_limits<qint16>::max())
        csvFailure(csvPath, line, QStringLiteral("ramo '%1' is not a whole number from 1 to 32767").arg(fields.at(1)));
    row.ramo = qint16(ramo);

    row.ordinale = fields.at(2).toInt(&ok);
    if (!ok)
        csvFailure(csvPath, line, QStringLiteral("ordinale '%1' is not a 32-bit whole number").arg(fields.at(2)));

    const char *names[] = {"X", "Y"};
    double *values[] = {&row.x, &row.y};
    for (int k = 0; k < 2; ++k) {
        const QString &text = fields.at(3 + k);
        *values[k] = text.toDouble(&ok); // C locale: '.' is the decimal separator
        if (!ok || !std::isfinite(*values[k]))
            csvFailure(csvPath, line, QStringLiteral("%1 '%2' is not a number").arg(QLatin1String(names[k]), text));
        if (std::abs(*values[k]) > MaxCoordinateTwips)
            csvFailure(csvPath, line, QStringLiteral("%1 '%2' is beyond %3 twips").arg(QLatin1String(names[k]), text).arg(MaxCoordinateTwips));
    }
    return row;
}

} // namespace

void createRouteDatabase(const QString &path, ExistingFile existing)
{
    if (Database::isServerAddress(path)) {
        // The server's own transactions make the replacement one step.
        Database db;
        db.open(path, Database::Mode::ReadWrite);
        db.beginTransaction();
        RouteStore store(db);
        if (store.hasRouteTable()) {
            if (existing == ExistingFile::Refuse)
                throw Error(Database::CannotOpen,
                            QStringLiteral("'%1' already holds the route table.").arg(Database::withoutPassword(path)), ErrorSource);
            db.execute(QStringLiteral("DROP TABLE GRIVO"));
        }
        store.createTable();
        db.commit();
        return;
    }
    checkTarget(path, existing);
    if (existing == ExistingFile::Replace) {
        buildAndReplace(path, [](Database &) {});
        return;
    }
    Database db;
    db.create(path); // refuses an existing file
    try {
        createRouteTable(db);
    } catch (...) {
        db.close();
        removeDatabaseFiles(path);
        throw;
    }
}

namespace {

// How far a row whose quote stays open is read on before it is refused: far beyond any row
// of a route, short of reading a whole file into one row.
constexpr qsizetype MaxContinuedRow = 64 * 1024;

// One line of the CSV as text; invalid UTF-8 is refused instead of being stored as U+FFFD.
QString decodeLine(const QByteArray &bytes, const QString &csvPath, int lineNumber)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString line = utf8.decode(bytes);
    if (utf8.hasError())
        csvFailure(csvPath, lineNumber, QStringLiteral("the line is not valid UTF-8"));
    if (lineNumber == 1 && line.startsWith(QChar(0xfeff)))
        line.remove(0, 1);
    return line;
}

bool isHeader(const QStringList &fields)
{
    return fields.join(u',').compare(QStringLiteral("tratto,ramo,ordinale,X,Y"), Qt::CaseInsensitive) == 0;
}

// Reads the CSV's rows into the insert statement; returns the number of rows.
int insertCsvRows(QFile &csv, const QString &csvPath, RouteStore &store)
{
    QStringList fields;
    bool header = true;
    int lineNumber = 0;
    int count = 0;
    while (!csv.atEnd()) {
        ++lineNumber;
        const int rowLine = lineNumber;
        QString line = decodeLine(csv.readLine(), csvPath, lineNumber);
        if (line.trimmed().isEmpty())
            continue;
        // A quoted field open at the end of the line goes on in the next ones, so that a name
        // holding a line break is read whole and refused by name, not as a broken quote.
        for (qsizetype quotes = line.count(u'"'); quotes % 2 != 0 && !csv.atEnd() && line.size() < MaxContinuedRow;) {
            const QString more = decodeLine(csv.readLine(), csvPath, ++lineNumber);
            quotes += more.count(u'"');
            line += more;
        }
        if (!splitCsvLine(QStringView(line).trimmed(), fields))
            csvFailure(csvPath, rowLine, QStringLiteral("unterminated quote"));
        if (header) {
            if (!isHeader(fields))
                csvFailure(csvPath, rowLine,
                           QStringLiteral("the header must be 'tratto,ramo,ordinale,X,Y', found '%1'").arg(line.trimmed()));
            header = false;
            continue;
        }
        const CsvRow row = parseCsvRow(fields, csvPath, rowLine);
        try {
            store.insertPoint({row.ordinale, row.tratto, row.ramo, row.x, row.y});
        } catch (const Error &error) {
            csvFailure(csvPath, rowLine, error.description());
        }
        ++count;
    }
    if (csv.error() != QFileDevice::NoError)
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(csvPath, csv.errorString()), ErrorSource);
    if (header)
        csvFailure(csvPath, 1, QStringLiteral("the header 'tratto,ramo,ordinale,X,Y' is missing"));
    return count;
}

} // namespace

int importRoutesCsv(const QString &databasePath, const QString &csvPath, ExistingFile existing)
{
    QFile csv(csvPath);
    if (!csv.exists())
        throw Error(Database::FileNotFound, QStringLiteral("Cannot find the file '%1'.").arg(csvPath), ErrorSource);
    checkTarget(databasePath, existing, csvPath);
    if (!csv.open(QIODevice::ReadOnly))
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(csvPath, csv.errorString()), ErrorSource);

    int count = 0;
    buildAndReplace(databasePath, [&](Database &db) {
        db.beginTransaction();
        RouteStore store(db);
        count = insertCsvRows(csv, csvPath, store);
        db.commit();
    });
    return count;
}

namespace {

int insertAll(StaticResult rows, RouteStore &target)
{
    int count = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++count)
        target.insertPoint({rows.field(QStringLiteral("ordinale")).toInt(), rows.field(QStringLiteral("tratto")).toString(),
                            rows.field(QStringLiteral("ramo")).toInt(), rows.field(QStringLiteral("X")).toDouble(),
                            rows.field(QStringLiteral("Y")).toDouble()});
    return count;
}

} // namespace

int copyRoutes(const QString &from, const QString &to, ExistingFile existing)
{
    if (from == to)
        throw Error(Database::CannotOpen, QStringLiteral("'%1' is the source; choose another target.").arg(Database::withoutPassword(to)),
                    ErrorSource);
    RouteStore source(from, Database::Mode::ReadOnly);
    const StaticResult rows = source.allRows();

    if (!Database::isServerAddress(to)) {
        checkTarget(to, existing, from);
        int count = 0;
        buildAndReplace(to, [&](Database &db) {
            db.beginTransaction();
            RouteStore target(db);
            count = insertAll(rows, target);
            db.commit();
        });
        return count;
    }

    Database db;
    db.open(to, Database::Mode::ReadWrite);
    db.beginTransaction(); // rolled back by the connection's end when anything fails
    RouteStore target(db);
    if (!target.hasRouteTable()) {
        target.createTable();
    } else if (target.routeCount() > 0) {
        if (existing == ExistingFile::Refuse)
            throw Error(Database::CannotOpen,
                        QStringLiteral("'%1' already holds routes; --replace replaces them.").arg(Database::withoutPassword(to)),
                        ErrorSource);
        db.execute(QStringLiteral("DELETE FROM GRIVO"));
    }
    const int count = insertAll(rows, target);
    db.commit();
    return count;
}

} // namespace grivo
