#include "RouteTable.h"

#include "Database.h"
#include "GrivoError.h"
#include "RouteStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace grivo {

namespace {

const QString ErrorSource = QStringLiteral("grivo routes");

// STRICT rejects a value of the wrong type (a text in ordinale) instead of storing it, and the
// checks keep ordinale and ramo within 32 and 16 bits, so a table whose columns come in
// another order or number makes the statements fail rather than fill it with nonsense.
const QString CreateTableSql = QStringLiteral(
    "CREATE TABLE GRIVO ("
    "ordinale INTEGER NOT NULL CHECK (ordinale BETWEEN -2147483648 AND 2147483647), "
    "tratto TEXT NOT NULL COLLATE NOCASE, "
    "ramo INTEGER NOT NULL CHECK (ramo BETWEEN -32768 AND 32767), "
    "X REAL NOT NULL, "
    "Y REAL NOT NULL"
    ") STRICT");
// Loading one branch reads it through this index instead of scanning the table.
const QString CreateIndexSql = QStringLiteral("CREATE INDEX GRIVO_tratto_ramo_ordinale ON GRIVO (tratto, ramo, ordinale)");

void createRouteTable(Database &db)
{
    db.beginTransaction();
    db.execute(CreateTableSql);
    db.execute(CreateIndexSql);
    db.commit();
}

QString siblingTemporaryPath(const QString &path)
{
    const QFileInfo info(path);
    QString candidate;
    do {
        candidate = info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(candidate));
    return candidate;
}

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Writes a new route database beside path with fill, then renames it over path (rename
// replaces an existing file in one step); on failure nothing is left behind.
template<typename Fill>
void buildAndReplace(const QString &path, Fill fill)
{
    const QString temporary = siblingTemporaryPath(path);
    try {
        Database db;
        db.create(temporary);
        createRouteTable(db);
        fill(db);
        db.close();
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
            const int error = errno;
            throw Error(Database::CannotOpen,
                        QStringLiteral("Cannot replace '%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(error))),
                        ErrorSource);
        }
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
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

// Splits one line at commas; a field in double quotes may hold commas and doubled quotes.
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
    row.tratto = fields.at(0).trimmed();
    if (row.tratto.isEmpty())
        csvFailure(csvPath, line, QStringLiteral("tratto is empty"));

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
    }
    return row;
}

} // namespace

void createRouteDatabase(const QString &path, ExistingFile existing)
{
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

int importRoutesCsv(const QString &databasePath, const QString &csvPath)
{
    QFile csv(csvPath);
    if (!csv.exists())
        throw Error(Database::FileNotFound, QStringLiteral("Cannot find the file '%1'.").arg(csvPath), ErrorSource);
    if (!csv.open(QIODevice::ReadOnly))
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(csvPath, csv.errorString()), ErrorSource);

    int count = 0;
    buildAndReplace(databasePath, [&](Database &db) {
        db.beginTransaction();
        RouteStore store(db);
        QStringList fields;
        bool header = true;
        int lineNumber = 0;
        while (!csv.atEnd()) {
            ++lineNumber;
            QString line = QString::fromUtf8(csv.readLine());
            if (lineNumber == 1 && line.startsWith(QChar(0xfeff)))
                line.remove(0, 1);
            if (line.trimmed().isEmpty())
                continue;
            if (!splitCsvLine(QStringView(line).trimmed(), fields))
                csvFailure(csvPath, lineNumber, QStringLiteral("unterminated quote"));
            if (header) {
                if (fields.join(u',').compare(QStringLiteral("tratto,ramo,ordinale,X,Y"), Qt::CaseInsensitive) != 0)
                    csvFailure(csvPath, lineNumber,
                               QStringLiteral("the header must be 'tratto,ramo,ordinale,X,Y', found '%1'").arg(line.trimmed()));
                header = false;
                continue;
            }
            const CsvRow row = parseCsvRow(fields, csvPath, lineNumber);
            try {
                store.insertPoint({row.ordinale, row.tratto, row.ramo, row.x, row.y});
            } catch (const Error &error) {
                csvFailure(csvPath, lineNumber, error.description());
            }
            ++count;
        }
        if (csv.error() != QFileDevice::NoError)
            throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(csvPath, csv.errorString()), ErrorSource);
        if (header)
            csvFailure(csvPath, 1, QStringLiteral("the header 'tratto,ramo,ordinale,X,Y' is missing"));
        db.commit();
    });
    return count;
}

} // namespace grivo
