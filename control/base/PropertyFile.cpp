// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PropertyFile.h"

#include "PictureFile.h"
#include "RegularFile.h"
#include "basConvert.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace grivo {

namespace {

const QString FormatName = QStringLiteral("grivo-properties");
constexpr int FormatVersion = 1;
// A property file holds a few keys and perhaps a picture; anything far larger is not one.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// --- Reading entries ------------------------------------------------------------------------

struct Entry {
    QString key;
    QVariant value;
};

// A whole number within [low, high], or nothing.
std::optional<double> wholeNumber(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < low || number > high)
        return std::nullopt;
    return number;
}

QImage imageFromBase64(const QString &text, bool *ok)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    *ok = bool(decoded);
    if (!*ok || decoded.decoded.isEmpty())
        return {};
    QImage image;
    *ok = image.loadFromData(decoded.decoded);
    return image;
}

/// Why a picture name is not one the file may hold, or nothing. The file names pictures relative
/// to its own folder, beside it or below it: an absolute name, or one that climbs out with "..",
/// would read whatever file the name points at.
QString outsideName(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QStringLiteral("è indicata con un percorso assoluto, mentre il file delle proprietà indica le immagini "
                              "rispetto alla propria cartella");
    if (name.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QStringLiteral("è fuori dalla cartella del file delle proprietà");
    return {};
}

/// The picture of an entry, or the Italian reason why it has none.
struct Picture {
    std::optional<QImage> image;
    QString problem;
};

/// The picture an entry names, resolved against the folder of the stored file. An entry with
/// empty data is an empty picture.
Picture pictureOf(const QJsonObject &entry, const QDir &folder)
{
    if (entry.value(QLatin1String("file")).isString()) {
        const QString name = entry.value(QLatin1String("file")).toString();
        if (name.isEmpty())
            return {std::nullopt, QStringLiteral("non ha nome")};
        if (const QString outside = outsideName(name); !outside.isEmpty())
            return {std::nullopt, outside};
        Picture picture;
        picture.image = PictureFile::readWhole(folder.absoluteFilePath(name), &picture.problem);
        return picture;
    }
    if (entry.value(QLatin1String("data")).isString()) {
        bool ok = false;
        QImage image = imageFromBase64(entry.value(QLatin1String("data")).toString(), &ok);
        if (!ok)
            return {};
        return {image, {}};
    }
    return {};
}

/// The value of one entry, or the Italian reason why it has none.
struct Parsed {
    QVariant value;
    QString problem;   ///< empty when value holds the entry's value
};

Parsed valueOf(const QJsonObject &entry, const QString &key, const QDir &folder)
{
    const QString type = entry.value(QLatin1String("type")).toString();
    const QJsonValue value = entry.value(QLatin1String("value"));
    const auto ok = [](const QVariant &v) { return Parsed{v, {}}; };
    const Parsed wrong{{}, QStringLiteral("la voce %1 non contiene un valore di tipo %2").arg(quoted(key), quoted(type))};
    if (type == QLatin1String("Empty"))
        return ok(QVariant());
    if (type == QLatin1String("Boolean"))
        return value.isBool() ? ok(value.toBool()) : wrong;
    if (type == QLatin1String("Integer")) {
        const auto n = wholeNumber(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        return n ? ok(QVariant::fromValue(short(*n))) : wrong;
    }
    if (type == QLatin1String("Long")) {
        const auto n = wholeNumber(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        return n ? ok(QVariant::fromValue(int(*n))) : wrong;
    }
    if (type == QLatin1String("Single")) {
        if (!value.isDouble() || std::abs(value.toDouble()) > double(std::numeric_limits<float>::max()))
            return wrong;
        return ok(QVariant::fromValue(float(value.toDouble())));
    }
    if (type == QLatin1String("Double"))
        return value.isDouble() ? ok(value.toDouble()) : wrong;
    if (type == QLatin1String("Date")) {
        if (!value.isDouble() || !convert::isValidDateSerial(value.toDouble()))
            return wrong;
        return ok(convert::dateTimeFromSerial(value.toDouble()));
    }
    if (type == QLatin1String("String"))
        return value.isString() ? ok(value.toString()) : wrong;
    if (type == QLatin1String("Font")) {
        QFont font;
        if (!value.isString() || !font.fromString(value.toString()))
            return wrong;
        return ok(QVariant::fromValue(font));
    }
    if (type == QLatin1String("Picture")) {
        const Picture picture = pictureOf(entry, folder);
        if (picture.image)
            return ok(QVariant::fromValue(*picture.image)); // an image, so a file may load on any thread
        if (entry.value(QLatin1String("file")).isString()) {
            return {{}, QStringLiteral("l'immagine %1 della voce %2 non si carica: %3")
                            .arg(quoted(entry.value(QLatin1String("file")).toString()), quoted(key), picture.problem)};
        }
        return {{}, QStringLiteral("la voce %1 non contiene un'immagine leggibile").arg(quoted(key))};
    }
    return {{}, QStringLiteral("la voce %1 è di un tipo sconosciuto (%2)").arg(quoted(key), quoted(type))};
}

/// What a stored file holds: its entries, or the Italian reason why there are none.
struct Stored {
    std::optional<QJsonArray> entries;
    QString problem;
    bool holdsNothing = false; ///< no file, or a file of no bytes: nothing a save could lose
};

Stored storedAt(const QString &path)
{
    const RegularFile file = RegularFile::read(path, MaxFileBytes);
    if (file.outcome != RegularFile::Read)
        return {std::nullopt, file.reason, file.outcome == RegularFile::Missing};
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("il testo è danneggiato alla posizione %1").arg(parseError.offset),
                file.data.isEmpty()};
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != FormatName
        || !root.value(QLatin1String("properties")).isArray())
        return {std::nullopt, QStringLiteral("non è un file delle proprietà di Grivo")};
    return {root.value(QLatin1String("properties")).toArray(), {}};
}

QString keyOf(const QJsonValue &entry)
{
    return entry.toObject().value(QLatin1String("key")).toString();
}

// --- Writing entries ------------------------------------------------------------------------

// The shortest text that reads back as the same float, so 0.1f is written 0.1.
double shortestSingle(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double number = 0;
    std::from_chars(buffer, result.ptr, number);
    return number;
}

QString base64Png(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QImage ? value.value<QImage>() : value.value<QPixmap>().toImage();
}

/// The entry of a value, or nothing for a type the file cannot hold.
std::optional<QJsonObject> entryOf(const QString &key, const QVariant &value)
{
    QJsonObject entry{{QStringLiteral("key"), key}};
    const auto typed = [&](const char *type, const QJsonValue &json) {
        entry.insert(QStringLiteral("type"), QLatin1String(type));
        entry.insert(QStringLiteral("value"), json);
        return entry;
    };
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return typed("Empty", QJsonValue::Null);
    case QMetaType::Bool:
        return typed("Boolean", value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char: {
        const int n = value.toInt();
        return n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max()
            ? typed("Integer", n) : typed("Long", n);
    }
    case QMetaType::Int:
        return typed("Long", value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double n = value.toDouble();
        return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()
            ? typed("Long", qint64(n)) : typed("Double", n);
    }
    case QMetaType::Float:
        if (!std::isfinite(value.toFloat()))
            return std::nullopt;
        return typed("Single", shortestSingle(value.toFloat()));
    case QMetaType::Double:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return typed("Double", value.toDouble());
    case QMetaType::QDate:
        return typed("Date", convert::dateSerial(value.toDate()));
    case QMetaType::QDateTime:
        return typed("Date", convert::dateSerial(value.toDateTime()));
    case QMetaType::QString:
        return typed("String", value.toString());
    case QMetaType::QFont:
        return typed("Font", value.value<QFont>().toString());
    case QMetaType::QPixmap:
    case QMetaType::QImage:
        entry.insert(QStringLiteral("type"), QLatin1String("Picture"));
        entry.insert(QStringLiteral("data"), base64Png(imageOf(value)));
        return entry;
    default:
        return std::nullopt;
    }
}

} // namespace

PropertyBag PropertyFile::load(const QString &path, QString *error)
{
    PropertyBag bag;
    const Stored stored = storedAt(path);
    if (!stored.entries) {
        if (error)
            *error = QStringLiteral("Il file delle proprietà %1 non è leggibile: %2. Il controllo prende i valori predefiniti.")
                         .arg(quoted(QDir::toNativeSeparators(path)), stored.problem);
        return bag;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList problems;
    int position = 0;
    for (const QJsonValue &item : *stored.entries) {
        ++position;
        const QString key = keyOf(item);
        if (key.isEmpty()) {
            problems.append(QStringLiteral("la voce n. %1 non ha un nome").arg(position));
            continue;
        }
        const Parsed parsed = valueOf(item.toObject(), key, folder);
        if (parsed.problem.isEmpty())
            bag.insert(key, parsed.value);
        else
            problems.append(parsed.problem);
    }
    if (error) {
        *error = problems.isEmpty()
            ? QString()
            : QStringLiteral("Il file delle proprietà %1 contiene valori non leggibili, sostituiti dai valori predefiniti: %2.")
                  .arg(quoted(QDir::toNativeSeparators(path)), problems.join(QStringLiteral("; ")));
    }
    return bag;
}

namespace {

// Writes the entries as the file's document in one step: the reason it could not, or empty.
QString writeDocument(const QString &path, const QJsonArray &entries)
{
    const QJsonObject root{{QStringLiteral("format"), FormatName},
                           {QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("properties"), entries}};
    QSaveFile file(path);
    const auto reason = [&file] {
        return file.errorString().isEmpty() ? QStringLiteral("scrittura non riuscita") : file.errorString();
    };
    if (!file.open(QIODevice::WriteOnly))
        return reason();
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return reason();
    return {};
}

} // namespace

bool PropertyFile::save(const QString &path, const PropertyBag &bag, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Il file delle proprietà %1 non si può scrivere: %2.")
                         .arg(quoted(QDir::toNativeSeparators(path)), reason);
        return false;
    };
    // The entries already stored. A file there that cannot be read may still hold keys that
    // replacing it would lose: it stays as it is, as a damaged settings store does.
    const Stored stored = storedAt(path);
    if (!stored.entries && !stored.holdsNothing)
        return fail(QStringLiteral("il file presente non è leggibile (%1) e sostituirlo ne perderebbe le voci; "
                                   "resta com'è finché non viene spostato o cancellato")
                        .arg(stored.problem));
    const QJsonArray previous = stored.entries.value_or(QJsonArray());
    const auto previousEntry = [&previous](const QString &key) -> QJsonObject {
        for (const QJsonValue &item : previous) {
            if (keyOf(item).compare(key, Qt::CaseInsensitive) == 0)
                return item.toObject();
        }
        return {};
    };
    const QDir folder = QFileInfo(path).absoluteDir();

    QJsonArray entries;
    const QStringList keys = bag.keys();
    for (const QString &key : keys) {
        const QVariant value = bag.read(key, {});
        const QJsonObject before = previousEntry(key);
        if ((value.typeId() == QMetaType::QPixmap || value.typeId() == QMetaType::QImage)
            && before.value(QLatin1String("type")).toString() == QLatin1String("Picture")) {
            // An unchanged picture keeps its file reference or its original encoding.
            if (const auto image = pictureOf(before, folder).image; image && samePixels(*image, imageOf(value))) {
                entries.append(before);
                continue;
            }
        }
        const auto entry = entryOf(key, value);
        if (!entry)
            return fail(QStringLiteral("la voce %1 ha un valore che il file non sa conservare (%2)")
                            .arg(quoted(key), QString::fromLatin1(value.typeName())));
        entries.append(*entry);
    }
    for (const QJsonValue &item : previous) {
        const QString key = keyOf(item);
        if (!key.isEmpty() && !bag.contains(key) && !bag.writtenAtDefault(key))
            entries.append(item); // a key of someone else's, kept as it was
    }

    if (const QString reason = writeDocument(path, entries); !reason.isEmpty())
        return fail(reason);
    if (error)
        error->clear();
    return true;
}

} // namespace grivo
