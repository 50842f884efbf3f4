// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "clsPoints.h"

#include "GrivoError.h"
#include "GrivoVariant.h"
#include "basConvert.h"
#include "tyPoint.h"

#include <QDate>
#include <QHash>
#include <unordered_map>
#include <vector>

namespace {
QString keyPart(const QVariant &value)
{
    QString text = grivo::convert::generalNumber(grivo::convert::toDouble(grivo::Variant::fromQVariant(value)));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}

quint32 foldedKeyHash(QStringView foldedKey)
{
    return quint32(qHash(foldedKey, size_t(0)));
}
} // namespace

struct clsPoints::Private
{
    // How a coordinate is kept: the kinds a host passes every day fit a double exactly and come
    // back as the same QVariant type; anything else waits in a side table as passed.
    enum class Kind : quint8 { Int, LongLong, Float, Double, Date, Other };
    static constexpr quint8 KeyPinned = 0x1; // the key text is in keyTexts, not rebuilt

    struct Slot
    {
        double x = 0;
        double y = 0;
        quint32 counter = 0; // n of a default key "x:y,n"; 0 for "x:y"
        Kind kindX = Kind::Other;
        Kind kindY = Kind::Other;
        quint8 flags = 0;
    };
    static_assert(sizeof(Slot) == 24);

    explicit Private(KeyHash hash) : keyHash(hash ? hash : &foldedKeyHash) {}

    static Kind encode(const QVariant &value, double &number);
    static QVariant decode(Kind kind, double number);

    QVariant coordinate(int position, Axis axis) const;
    QString keyText(int position) const;
    int positionOf(const QString &foldedKey, quint32 hash) const;
    int positionOfKey(const QString &key) const;

    KeyHash const keyHash;
    std::vector<Slot> slots;
    QHash<int, QVariant> otherX, otherY;     // by position: coordinates of the Other kind
    QHash<int, QString> keyTexts;            // by position: given keys, and keys that cannot be rebuilt
    QHash<quint32, int> positionByHash;      // hash of a folded key -> position of the first key with it
    QHash<QString, int> positionByFoldedKey; // folded key -> position, for keys whose hash was taken
    std::unordered_map<int, std::unique_ptr<tyPoint>> records; // by position, made on request
};

clsPoints::Private::Kind clsPoints::Private::encode(const QVariant &value, double &number)
{
    switch (value.typeId()) {
    case QMetaType::Int: number = value.toInt(); return Kind::Int;
    case QMetaType::Double: number = value.toDouble(); return Kind::Double;
    case QMetaType::Float: number = value.toFloat(); return Kind::Float;
    case QMetaType::LongLong: {
        constexpr qint64 exact = qint64(1) << 53;
        const qint64 n = value.toLongLong();
        if (n >= -exact && n <= exact) {
            number = double(n);
            return Kind::LongLong;
        }
        break;
    }
    case QMetaType::QDate:
        if (const QDate date = value.toDate(); date.isValid()) {
            number = double(date.toJulianDay());
            return Kind::Date;
        }
        break;
    default: break;
    }
    number = 0;
    return Kind::Other;
}

QVariant clsPoints::Private::decode(Kind kind, double number)
{
    switch (kind) {
    case Kind::Int: return QVariant(int(number));
    case Kind::LongLong: return QVariant(qlonglong(number));
    case Kind::Float: return QVariant(float(number));
    case Kind::Double: return QVariant(number);
    case Kind::Date: return QVariant(QDate::fromJulianDay(qint64(number)));
    case Kind::Other: break;
    }
    return QVariant();
}

QVariant clsPoints::Private::coordinate(int position, Axis axis) const
{
    const Slot &slot = slots[std::size_t(position)];
    const Kind kind = axis == Axis::X ? slot.kindX : slot.kindY;
    if (kind == Kind::Other)
        return (axis == Axis::X ? otherX : otherY).value(position);
    return decode(kind, axis == Axis::X ? slot.x : slot.y);
}

QString clsPoints::Private::keyText(int position) const
{
    const Slot &slot = slots[std::size_t(position)];
    if (slot.flags & KeyPinned)
        return keyTexts.value(position);
    // Built as Add built it, from values of the same type: the same text.
    QString key = defaultKey(coordinate(position, Axis::X), coordinate(position, Axis::Y));
    if (slot.counter)
        key += QLatin1Char(',') + QString::number(slot.counter);
    return key;
}

int clsPoints::Private::positionOf(const QString &foldedKey, quint32 hash) const
{
    const auto first = positionByHash.constFind(hash);
    if (first == positionByHash.constEnd())
        return -1; // a key lands in positionByFoldedKey only when its hash is taken
    if (keyText(*first).toCaseFolded() == foldedKey)
        return *first;
    return positionByFoldedKey.value(foldedKey, -1);
}

int clsPoints::Private::positionOfKey(const QString &key) const
{
    const QString folded = key.toCaseFolded();
    return positionOf(folded, keyHash(folded));
}

clsPoints::clsPoints(KeyHash keyHash) : d(std::make_unique<Private>(keyHash)) {}

clsPoints::~clsPoints() = default;

QString clsPoints::defaultKey(const QVariant &x, const QVariant &Y)
{
    return keyPart(x) + QLatin1Char(':') + keyPart(Y);
}

void clsPoints::Add(const QVariant &x, const QVariant &Y, const QString &Key)
{
    Private::Slot slot;
    slot.kindX = Private::encode(x, slot.x);
    slot.kindY = Private::encode(Y, slot.y);

    QString key = grivo::convert::trimBlanks(Key);
    const bool given = !key.isEmpty();
    QString folded;
    quint32 hash = 0;
    const auto fold = [&] {
        folded = key.toCaseFolded();
        hash = d->keyHash(folded);
    };
    if (!given) {
        const QString base = defaultKey(x, Y);
        key = base;
        fold();
        for (quint32 counter = 1; d->positionOf(folded, hash) >= 0; ++counter) {
            key = base + QLatin1Char(',') + QString::number(counter);
            fold();
            slot.counter = counter;
        }
    } else {
        fold();
        if (d->positionOf(folded, hash) >= 0)
            throw grivo::Error::duplicateKey();
    }

    const int position = int(d->slots.size());
    // A key built from a text (read as a number in the locale of the moment) or from another
    // kind of value is kept as built, like a given key.
    if (given || slot.kindX == Private::Kind::Other || slot.kindY == Private::Kind::Other) {
        slot.flags |= Private::KeyPinned;
        d->keyTexts.insert(position, key);
    }
    if (slot.kindX == Private::Kind::Other)
        d->otherX.insert(position, x);
    if (slot.kindY == Private::Kind::Other)
        d->otherY.insert(position, Y);
    d->slots.push_back(slot);
    if (d->positionByHash.contains(hash))
        d->positionByFoldedKey.insert(folded, position);
    else
        d->positionByHash.insert(hash, position);
}

void clsPoints::Clear()
{
    // Swapped with empty containers, so a large set gives its memory back.
    d->records.clear();
    std::vector<Private::Slot>().swap(d->slots);
    d->otherX = {};
    d->otherY = {};
    d->keyTexts = {};
    d->positionByHash = {};
    d->positionByFoldedKey = {};
}

int clsPoints::Count() const
{
    return int(d->slots.size());
}

tyPoint *clsPoints::Item(const QVariant &Index)
{
    const grivo::Variant index = grivo::Variant::fromQVariant(Index);
    if (index.isString()) {
        const int position = d->positionOfKey(index.string());
        if (position < 0)
            throw grivo::Error::invalidArgument();
        return record(position);
    }
    if (index.isEmpty() || index.isDate())
        throw grivo::Error::typeMismatch();
    const double position = grivo::convert::roundHalfEven(index.number());
    if (!(position >= 1 && position <= double(d->slots.size()))) // NaN is out of range too
        throw grivo::Error::outOfRange();
    return record(int(position) - 1);
}

int clsPoints::Index(const QString &Key) const
{
    const int position = d->positionOfKey(Key);
    if (position < 0)
        throw grivo::Error::invalidArgument();
    // A record's Index can be written; without a record it is the position.
    const auto found = d->records.find(position);
    return found != d->records.end() ? found->second->Index() : position + 1;
}

QVariant clsPoints::xAt(int index) const
{
    if (index < 1 || index > Count())
        throw grivo::Error::outOfRange();
    return d->coordinate(index - 1, Axis::X);
}

QVariant clsPoints::yAt(int index) const
{
    if (index < 1 || index > Count())
        throw grivo::Error::outOfRange();
    return d->coordinate(index - 1, Axis::Y);
}

std::optional<std::pair<double, double>> clsPoints::numbersAt(int index) const
{
    if (index < 1 || index > Count())
        return std::nullopt;
    const Private::Slot &slot = d->slots[std::size_t(index - 1)];
    const auto plainNumber = [](Private::Kind kind) { return kind != Private::Kind::Date && kind != Private::Kind::Other; };
    if (!plainNumber(slot.kindX) || !plainNumber(slot.kindY))
        return std::nullopt;
    return std::pair(slot.x, slot.y);
}

QString clsPoints::keyAt(int index) const
{
    if (index < 1 || index > Count())
        return QString();
    return d->keyText(index - 1);
}

QVariant clsPoints::coordinate(int position, Axis axis) const
{
    return d->coordinate(position, axis);
}

void clsPoints::setCoordinate(int position, Axis axis, const QVariant &value)
{
    Private::Slot &slot = d->slots[std::size_t(position)];
    // A key never changes once given, so it is kept as text before its coordinates change.
    if (!(slot.flags & Private::KeyPinned)) {
        d->keyTexts.insert(position, d->keyText(position));
        slot.flags |= Private::KeyPinned;
    }
    double &number = axis == Axis::X ? slot.x : slot.y;
    Private::Kind &kind = axis == Axis::X ? slot.kindX : slot.kindY;
    QHash<int, QVariant> &others = axis == Axis::X ? d->otherX : d->otherY;
    kind = Private::encode(value, number);
    if (kind == Private::Kind::Other)
        others.insert(position, value);
    else
        others.remove(position);
}

tyPoint *clsPoints::record(int position)
{
    std::unique_ptr<tyPoint> &made = d->records[position];
    if (!made)
        made.reset(new tyPoint(this, position)); // the constructor is private to the set
    return made.get();
}

tyPoint *clsPoints::iterator::operator*() const
{
    return m_set->record(m_position);
}

clsPoints::iterator clsPoints::begin()
{
    return iterator(this, 0);
}

clsPoints::iterator clsPoints::end()
{
    return iterator(this, Count());
}
