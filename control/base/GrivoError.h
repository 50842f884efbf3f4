// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>
#include <stdexcept>

namespace grivo {

/// The one exception type through which the control and its helpers raise numbered errors
/// to the caller: the number (382, 1023-1033, a runtime or database engine code, ...) and
/// the Italian description. Catch it around any member documented as raising.
class GRIVO_EXPORT Error : public std::runtime_error
{
public:
    Error(int number, const QString &description, const QString &source = QString());

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const QString &source() const noexcept { return m_source; }

    // Errors of the runtime that the classic platform raised with these numbers.
    static Error invalidArgument();   ///< 5
    static Error overflow();          ///< 6
    static Error outOfRange();        ///< 9
    static Error typeMismatch();      ///< 13
    static Error objectNotSet();      ///< 91
    static Error duplicateKey();      ///< 457
    static Error notAvailable(const QString &member); ///< a member whose behaviour is not in this build

private:
    int m_number;
    QString m_description;
    QString m_source;
};

/// Numbers of the control's own errors.
namespace errors {
inline constexpr int FlagExitAtDesignTime = 382;
inline constexpr int TracingFailed = 1023;
inline constexpr int XBelowMin = 1024;
inline constexpr int XAboveMax = 1025;
inline constexpr int YBelowMin = 1026;
inline constexpr int YAboveMax = 1027;
inline constexpr int MinXAboveMaxX = 1028;
inline constexpr int MinYAboveMaxY = 1029;
inline constexpr int DateAxisInMapMode = 1030;
inline constexpr int RouteNotFound = 1031;
inline constexpr int MethodInMapMode = 1032;
inline constexpr int TooFewPoints = 1033;
/// A command whose work is not available in this build.
inline constexpr int NotImplemented = 445;
/// An axis whose unit is too small to step from its minimum to its maximum in 32-bit floats.
inline constexpr int AxisCannotBeDivided = 6;
} // namespace errors

} // namespace grivo
