// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteTable.h"

#include "Database.h"
#include "GrivoError.h"
#include "RouteName.h"
#include "RouteStore.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// A new database is built in a private folder of its own beside the target (the same file
// system, so the finished database replaces the target in one rename): mkdtemp gives it a name
// nobody can guess and modes only its owner can enter, so nothing in it can be planted, opened
// or swapped by another user while the rows go in. The build holds a lock on the folder while it
// runs, so the next run can tell what a killed build left behind. Only a folder that is provably
// such a build's (a real folder, not a link, ours, mode 0700, no longer locked) is cleared, and
// only of the files a build makes; anything else in it stays, and so does the folder.
const QByteArray TemporaryPrefix = QByteArrayLiteral(".grivo-routes-");
constexpr int TemporaryNameLength = 6; // mkdtemp's XXXXXX
const char TemporaryFile[] = "routes.mdb";
const char *const TemporaryFiles[] = {"routes.mdb", "routes.mdb-journal", "routes.mdb-wal", "routes.mdb-shm"};

[[noreturn]] void temporaryFailure(const QString &what, const QString &where, int error)
{
    throw Error(Database::CannotOpen, what.arg(where, QString::fromLocal8Bit(std::strerror(error))), ErrorSource);
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

bool isBuildFolderName(const char *name)
{
    return qsizetype(std::strlen(name)) == TemporaryPrefix.size() + TemporaryNameLength
        && std::strncmp(name, TemporaryPrefix.constData(), TemporaryPrefix.size()) == 0;
}

// A folder of ours that only its owner can enter, opened without following a link.
int openOwnFolder(int parent, const char *name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0700) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clears the build folders beside the target whose builds are gone.
void removeStaleTemporaries(const QString &folderPath)
{
    const FileDescriptor folder(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return;
    const int listed = ::dup(folder.get());
    DIR *listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(listing)) {
        if (isBuildFolderName(entry->d_name))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(listing);
    for (const QByteArray &name : std::as_const(names)) {
        const FileDescriptor build(openOwnFolder(folder.get(), name.constData()));
        if (build.get() < 0 || ::flock(build.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // not a build folder, or its build still runs
        for (const char *file : TemporaryFiles)
            ::unlinkat(build.get(), file, 0);
        ::unlinkat(folder.get(), name.constData(), AT_REMOVEDIR); // only when empty
    }
}

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

/// A database being built for path in a locked private folder beside it; removed unless moved.
class TemporaryDatabase
{
public:
    explicit TemporaryDatabase(const QString &path)
        : m_parentPath(QFileInfo(path).absolutePath())
    {
        removeStaleTemporaries(m_parentPath);
        m_parent.reset(::open(QFile::encodeName(m_parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (m_parent.get() < 0)
            temporaryFailure(QStringLiteral("Cannot open the folder '%1': %2"), m_parentPath, errno);
        // Another run's clean-up may take the folder in the moment before it is locked; then make another.
        for (int attempt = 0; m_folder.get() < 0; ++attempt) {
            if (attempt == 10)
                temporaryFailure(QStringLiteral("Cannot create a temporary folder in '%1': %2"), m_parentPath, EEXIST);
            QByteArray folder = QFile::encodeName(m_parentPath) + '/' + TemporaryPrefix + QByteArray(TemporaryNameLength, 'X');
            if (!::mkdtemp(folder.data()))
                temporaryFailure(QStringLiteral("Cannot create a temporary folder in '%1': %2"), m_parentPath, errno);
            m_name = folder.mid(folder.lastIndexOf('/') + 1);
            m_folder.reset(openOwnFolder(m_parent.get(), m_name.constData()));
            struct stat linked {}, opened {};
            if (m_folder.get() < 0 || ::flock(m_folder.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(m_folder.get(), &opened) != 0
                || ::fstatat(m_parent.get(), m_name.constData(), &linked, AT_SYMLINK_NOFOLLOW) != 0
                || linked.st_dev != opened.st_dev || linked.st_ino != opened.st_ino)
                m_folder.reset();
        }
        m_path = m_parentPath + QLatin1Char('/') + QFile::decodeName(m_name) + QLatin1Char('/') + QLatin1String(TemporaryFile);
    }
    ~TemporaryDatabase()
    {
        for (const char *file : TemporaryFiles)
            ::unlinkat(m_folder.get(), file, 0);
        ::unlinkat(m_parent.get(), m_name.constData(), AT_REMOVEDIR);
    }
    TemporaryDatabase(const TemporaryDatabase &) = delete;
    TemporaryDatabase &operator=(const TemporaryDatabase &) = delete;

    const QString &path() const { return m_path; }

    /// Moves the finished database over target in one step. A replaced file's modes and group
    /// go to the new one, so that replacing never opens a file to more users than before; a
    /// group that cannot be kept takes the group's permissions with it. Without Replace a file
    /// that appeared at target meanwhile is not replaced.
    void replace(const QString &target, ExistingFile existing)
    {
        const QByteArray targetName = QFile::encodeName(target);
        const FileDescriptor built(::openat(m_folder.get(), TemporaryFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (built.get() < 0)
            temporaryFailure(QStringLiteral("Cannot replace '%1': %2"), target, errno);
        struct stat old {};
        if (::stat(targetName.constData(), &old) == 0) {
            mode_t mode = old.st_mode & 0777;
            struct stat own {};
            if (::fstat(built.get(), &own) == 0 && own.st_gid != old.st_gid && ::fchown(built.get(), uid_t(-1), old.st_gid) != 0)
                mode &= ~mode_t(0070);
            if (::fchmod(built.get(), mode) != 0)
                temporaryFailure(QStringLiteral("Cannot replace '%1': %2"), target, errno);
        }
        int moved = -1;
        if (existing == ExistingFile::Refuse) {
            moved = ::renameat2(m_folder.get(), TemporaryFile, AT_FDCWD, targetName.constData(), RENAME_NOREPLACE);
            if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) // a file system without it
                moved = ::renameat(m_folder.get(), TemporaryFile, AT_FDCWD, targetName.constData());
        } else {
            moved = ::renameat(m_folder.get(), TemporaryFile, AT_FDCWD, targetName.constData());
        }
        if (moved != 0) {
            if (errno == EEXIST)
                throw Error(Database::CannotOpen, QStringLiteral("The file '%1' already exists.").arg(target), ErrorSource);
            temporaryFailure(QStringLiteral("Cannot replace '%1': %2"), target, errno);
        }
    }

private:
    QString m_parentPath;
    FileDescriptor m_parent;
    FileDescriptor m_folder; // locked while the build runs
    QByteArray m_name;
    QString m_path;
};

// Writes a new route database with fill beside path, then renames it over path; on failure,
// and when the process is killed (at the next run), nothing is left behind.
template<typename Fill>
void buildAndReplace(const QString &path, ExistingFile existing, Fill fill)
{
    TemporaryDatabase temporary(path);
    {
        Database db;
        db.create(temporary.path());
        createRouteTable(db);
        fill(db);
        db.close();
    }
    temporary.replace(path, existing);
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
        buildAndReplace(path, existing, [](Database &) {});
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
    if (Database::isServerAddress(databasePath))
        throw Error(Database::CannotOpen,
                    QStringLiteral("'%1' is a server; a CSV file builds a database file (copy moves its routes to a server).")
                        .arg(Database::withoutPassword(databasePath)),
                    ErrorSource);
    QFile csv(csvPath);
    if (!csv.exists())
        throw Error(Database::FileNotFound, QStringLiteral("Cannot find the file '%1'.").arg(csvPath), ErrorSource);
    checkTarget(databasePath, existing, csvPath);
    if (!csv.open(QIODevice::ReadOnly))
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(csvPath, csv.errorString()), ErrorSource);

    int count = 0;
    buildAndReplace(databasePath, existing, [&](Database &db) {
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
        buildAndReplace(to, existing, [&](Database &db) {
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
