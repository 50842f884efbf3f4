// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoVariant.h"

#include "basConvert.h"

#include <QDateTime>

namespace grivo {

bool Variant::isNumber() const
{
    return m_type == Type::Integer || m_type == Type::Long || m_type == Type::Single || m_type == Type::Double;
}

double Variant::number() const
{
    switch (m_type) {
    case Type::Integer: return std::get<std::int16_t>(m_value);
    case Type::Long: return std::get<std::int32_t>(m_value);
    case Type::Single: return std::get<float>(m_value);
    case Type::Double:
    case Type::Date: return std::get<double>(m_value);
    case Type::Boolean: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Type::Empty:
    case Type::String: break;
    }
    return 0.0;
}

QString Variant::string() const
{
    return m_type == Type::String ? std::get<QString>(m_value) : QString();
}

Variant Variant::fromQVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return Variant();
    case QMetaType::Short: return integer(value.value<short>());
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char: return longValue(value.toInt());
    case QMetaType::Int: return longValue(value.toInt());
    case QMetaType::Float: return single(value.toFloat());
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return doubleValue(value.toDouble());
    case QMetaType::QDate: return date(convert::dateSerial(value.toDate()));
    case QMetaType::QDateTime: return date(convert::dateSerial(value.toDateTime()));
    case QMetaType::Bool: return boolean(value.toBool());
    case QMetaType::QString: return string(value.toString());
    default: break;
    }
    if (value.isNull())
        return Variant();
    return string(value.toString());
}

QVariant Variant::toQVariant() const
{
    switch (m_type) {
    case Type::Empty: return QVariant();
    case Type::Integer: return QVariant::fromValue<short>(std::get<std::int16_t>(m_value));
    case Type::Long: return QVariant::fromValue<int>(std::get<std::int32_t>(m_value));
    case Type::Single: return QVariant::fromValue<float>(std::get<float>(m_value));
    case Type::Double: return QVariant::fromValue<double>(std::get<double>(m_value));
    case Type::Date: return QVariant(convert::dateTimeFromSerial(std::get<double>(m_value)));
    case Type::String: return QVariant(std::get<QString>(m_value));
    case Type::Boolean: return QVariant(std::get<bool>(m_value));
    }
    return QVariant();
}

} // namespace grivo
