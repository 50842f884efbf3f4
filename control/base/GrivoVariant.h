// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

/// \file
/// The tagged value of the control's interface.

namespace grivo {

/**
 * The tagged value of the control's interface: empty, Integer (16-bit), Long (32-bit),
 * Single (32-bit float), Double, Date (days since 30 December 1899, fraction = time of day),
 * String or Boolean. Properties of this type are exposed to Qt as QVariant.
 *
 * @code
 * const grivo::Variant day = grivo::Variant::date(45292);          // 1 January 2024
 * const QVariant shown = day.toQVariant();                         // a QDateTime
 * const grivo::Variant back = grivo::Variant::fromQVariant(shown); // Date again
 * @endcode
 */
class GRIVO_EXPORT Variant
{
public:
    /// The tag of a value.
    enum class Type {
        Empty,      ///< No value.
        Integer,    ///< A 16-bit integer.
        Long,       ///< A 32-bit integer.
        Single,     ///< A 32-bit float.
        Double,     ///< A 64-bit float.
        Date,       ///< A day number since 30 December 1899; the fraction is the time of day.
        String,     ///< A text.
        Boolean     ///< True or false.
    };

    Variant() = default;                                                            ///< An empty value.
    static Variant integer(std::int16_t v) { return Variant(Type::Integer, v); }    ///< An Integer.
    static Variant longValue(std::int32_t v) { return Variant(Type::Long, v); }     ///< A Long.
    static Variant single(float v) { return Variant(Type::Single, v); }             ///< A Single.
    static Variant doubleValue(double v) { return Variant(Type::Double, v); }       ///< A Double.
    static Variant date(double serial) { return Variant(Type::Date, serial); }      ///< A Date of a day number.
    static Variant string(const QString &v) { return Variant(Type::String, v); }    ///< A String.
    static Variant boolean(bool v) { return Variant(Type::Boolean, v); }            ///< A Boolean.

    Type type() const { return m_type; }                        ///< The tag.
    bool isEmpty() const { return m_type == Type::Empty; }      ///< No value.
    bool isNumber() const;       ///< Integer, Long, Single or Double
    bool isDate() const { return m_type == Type::Date; }        ///< A Date.
    bool isString() const { return m_type == Type::String; }    ///< A String, whatever it reads as.

    /// The number held (Boolean as -1/0, Date as its serial); 0 for empty or a string.
    double number() const;
    QString string() const;      ///< the text held; empty unless a String

    /// Maps Qt's values onto the tags: short -> Integer, int -> Long, float -> Single,
    /// double -> Double, QDate/QDateTime -> Date, QString -> String, bool -> Boolean; smaller
    /// integers -> Long, wider ones -> Double, a null value -> empty, anything else -> its text.
    static Variant fromQVariant(const QVariant &value);
    /// The value as Qt holds it: short, int, float, double, QDateTime (for a Date), QString,
    /// bool, or an invalid QVariant when empty.
    QVariant toQVariant() const;

    /// The same tag and the same value.
    bool operator==(const Variant &other) const = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, QString, bool>;
    template<typename T>
    Variant(Type type, T value) : m_type(type), m_value(value) {}

    Type m_type = Type::Empty;
    Storage m_value;
};

} // namespace grivo
