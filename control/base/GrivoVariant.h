// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace grivo {

/// The tagged value of the control's interface: empty, Integer (16-bit), Long (32-bit),
/// Single (32-bit float), Double, Date (days since 30 December 1899, fraction = time of day),
/// String or Boolean. Properties of this type are exposed to Qt as QVariant.
class GRIVO_EXPORT Variant
{
public:
    enum class Type { Empty, Integer, Long, Single, Double, Date, String, Boolean };

    Variant() = default;
    static Variant integer(std::int16_t v) { return Variant(Type::Integer, v); }
    static Variant longValue(std::int32_t v) { return Variant(Type::Long, v); }
    static Variant single(float v) { return Variant(Type::Single, v); }
    static Variant doubleValue(double v) { return Variant(Type::Double, v); }
    static Variant date(double serial) { return Variant(Type::Date, serial); }
    static Variant string(const QString &v) { return Variant(Type::String, v); }
    static Variant boolean(bool v) { return Variant(Type::Boolean, v); }

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumber() const;       ///< Integer, Long, Single or Double
    bool isDate() const { return m_type == Type::Date; }
    bool isString() const { return m_type == Type::String; }

    /// The number held (Boolean as -1/0, Date as its serial); 0 for empty or a string.
    double number() const;
    QString string() const;      ///< the text held; empty unless a String

    /// Maps Qt's values onto the tags: short -> Integer, int -> Long, float -> Single,
    /// double -> Double, QDate/QDateTime -> Date, QString -> String, bool -> Boolean.
    static Variant fromQVariant(const QVariant &value);
    QVariant toQVariant() const;

    bool operator==(const Variant &other) const = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, QString, bool>;
    template<typename T>
    Variant(Type type, T value) : m_type(type), m_value(value) {}

    Type m_type = Type::Empty;
    Storage m_value;
};

} // namespace grivo
