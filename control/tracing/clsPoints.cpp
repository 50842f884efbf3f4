#include "clsPoints.h"

#include "GrivoError.h"
#include "GrivoVariant.h"
#include "basConvert.h"
#include "tyPoint.h"

namespace {
QString folded(const QString &key)
{
    return key.toCaseFolded();
}

QString keyPart(const QVariant &value)
{
    QString text = grivo::convert::generalNumber(grivo::convert::toDouble(grivo::Variant::fromQVariant(value)));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}
} // namespace

clsPoints::clsPoints() = default;

clsPoints::~clsPoints()
{
    Clear();
}

QString clsPoints::defaultKey(const QVariant &x, const QVariant &Y)
{
    return keyPart(x) + QLatin1Char(':') + keyPart(Y);
}

bool clsPoints::ExistsInCollection(const QString &key) const
{
    return m_positionByKey.contains(folded(key));
}

void clsPoints::Add(const QVariant &x, const QVariant &Y, const QString &Key)
{
    QString key = grivo::convert::trimBlanks(Key);
    if (key.isEmpty()) {
        const QString base = defaultKey(x, Y);
        key = base;
        for (int counter = 1; ExistsInCollection(key); ++counter)
            key = base + QLatin1Char(',') + QString::number(counter);
    } else if (ExistsInCollection(key)) {
        throw grivo::Error::duplicateKey();
    }
    const int index = int(m_items.size()) + 1;
    m_items.append(new tyPoint(x, Y, index, nullptr));
    m_keys.append(key);
    m_positionByKey.insert(folded(key), index - 1);
}

void clsPoints::Clear()
{
    while (!m_items.isEmpty()) {
        delete m_items.takeLast();
        m_positionByKey.remove(folded(m_keys.takeLast()));
    }
}

int clsPoints::Count() const
{
    return int(m_items.size());
}

tyPoint *clsPoints::Item(const QVariant &Index) const
{
    const grivo::Variant index = grivo::Variant::fromQVariant(Index);
    if (index.isString()) {
        const auto found = m_positionByKey.constFind(folded(index.string()));
        if (found == m_positionByKey.constEnd())
            throw grivo::Error::invalidArgument();
        return m_items.at(*found);
    }
    if (index.isEmpty() || index.isDate())
        throw grivo::Error::typeMismatch();
    const double position = grivo::convert::roundHalfEven(index.number());
    if (!(position >= 1 && position <= m_items.size())) // NaN is out of range too
        throw grivo::Error::outOfRange();
    return m_items.at(qsizetype(position) - 1);
}

int clsPoints::Index(const QString &Key) const
{
    return Item(QVariant(Key))->Index();
}

QString clsPoints::keyAt(int index) const
{
    return m_keys.value(index - 1);
}

QList<tyPoint *>::const_iterator clsPoints::begin() const
{
    return m_items.cbegin();
}

QList<tyPoint *>::const_iterator clsPoints::end() const
{
    return m_items.cend();
}
