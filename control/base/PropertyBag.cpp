// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PropertyBag.h"

#include <QFont>
#include <QPixmap>

namespace grivo {

bool PropertyBag::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool PropertyBag::sameValue(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.metaType() != b.metaType())
        return false;
    switch (a.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QPixmap: {
        const QPixmap pa = a.value<QPixmap>(), pb = b.value<QPixmap>();
        return (pa.isNull() && pb.isNull()) || pa.cacheKey() == pb.cacheKey();
    }
    case QMetaType::QFont:
        return a.value<QFont>() == b.value<QFont>();
    default:
        return a == b;
    }
}

qsizetype PropertyBag::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::read(const QString &key, const QVariant &defaultValue) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? defaultValue : m_entries.at(i).value;
}

void PropertyBag::write(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (!sameValue(value, defaultValue)) {
        insert(key, value);
        return;
    }
    if (const qsizetype i = indexOf(key); i >= 0)
        m_entries.removeAt(i);
    if (!writtenAtDefault(key))
        m_writtenAtDefault.append(key);
}

void PropertyBag::insert(const QString &key, const QVariant &value)
{
    const qsizetype i = indexOf(key);
    m_writtenAtDefault.removeIf([&key](const QString &k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
    if (i >= 0)
        m_entries[i].value = value;
    else
        m_entries.append({key, value});
}

bool PropertyBag::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

bool PropertyBag::writtenAtDefault(const QString &key) const
{
    return m_writtenAtDefault.contains(key, Qt::CaseInsensitive);
}

QStringList PropertyBag::keys() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.key);
    return result;
}

} // namespace grivo
