// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include <QString>
#include <optional>

namespace grivo {

/**
 * The step rule and the label texts of one kind of axis. AxisTicks walks an axis with a
 * ticker; the kinds (NumberTicker, DateTicker) differ only in the automatic step, whether
 * a value can be labelled, how the step is fitted to the plot and the label text.
 *
 * @code
 * const grivo::NumberTicker numbers;
 * const auto step = numbers.step(0, 100, 86.1f, 15); // automatic: 10 units, chosenUnit 10
 * @endcode
 */
class AxisTicker
{
public:
    /// The distance between two ticks.
    struct Step {
        float value = 0; ///< in value units
        float twips = 0; ///< the same on the surface
        /// Set for an automatic unit: the step rounded to a whole number (halves to even),
        /// which the caller writes back as the axis's unit.
        std::optional<int> chosenUnit;
    };

    virtual ~AxisTicker();

    /// The step for unit (0: automatic) on an axis of range value units drawn with
    /// scaleFactor twips per unit. An explicit unit is widened to at least one pixel.
    /// Throws grivo::Error 6 when an automatic step does not round into a 32-bit integer.
    Step step(int unit, float range, float scaleFactor, double pixel) const;
    /// Whether the ticker can label value; a walk falls back to numbers when it cannot.
    virtual bool canLabel(float value) const;
    /// Fits the step to a plot span twips long; false when the axis cannot be drawn with it.
    virtual bool fitStep(Step &step, double span, float scaleFactor, double pixel) const;
    virtual QString label(float value) const = 0;

protected:
    /// The step of an automatic unit, in value units.
    virtual float automaticStep(float range) const = 0;
};

} // namespace grivo
