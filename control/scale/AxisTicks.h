// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include "AxisTicker.h"

#include <QPointF>
#include <array>
#include <functional>
#include <memory>

namespace grivo {

class AxisTicksPrivate;
class ScaleMap;

/**
 * The ticks of one axis, generated one at a time: the value and surface position of each
 * tick, its label text, where its two labels go and whether the thinning rule lets them be
 * printed. Nothing is drawn and nothing outside is changed; what the drawing should write
 * back (an automatic unit, a date axis turned to numbers) is reported instead.
 *
 * Thinning: an X label is printed only when it starts right of the end of the last top
 * label; a Y label only when its bottom (measured with the height of "9") stays above the
 * last right label, and only such a Y tick gets its tick marks or grid line. A dense axis
 * has hundreds of ticks and labels for a few of them, so a tick whose labels the rule
 * rules out before their width is known gets no text and is not measured.
 *
 * @code
 * const grivo::NumberTicker numbers;
 * grivo::AxisTicks ticks(map, {Qt::Horizontal, 0, 100, 10}, numbers, {width, lineHeight});
 * for (; !ticks.atEnd(); ticks.next())
 *     draw(ticks.tick());
 * @endcode
 */
class AxisTicks
{
public:
    /// The font the labels are printed in, in twips. Labels are single lines, so one line
    /// height serves them all, the "9" of the thinning rule included.
    struct Metrics {
        std::function<double(const QString &text)> width; ///< never negative
        double lineHeight = 0;
    };

    struct Axis {
        Qt::Orientation orientation = Qt::Horizontal;
        float min = 0, max = 100; ///< the axis's minimum and maximum values
        int unit = 10;            ///< distance between ticks in value units; 0 is automatic
    };

    struct Label {
        QPointF at;           ///< the print position (CurrentX, CurrentY), twips; set when printed
        bool printed = false; ///< left standing by the thinning rule
    };

    struct Tick {
        float value = 0;
        float position = 0; ///< along the axis, surface twips
        QString text;       ///< empty when neither label is printed
        /// The bottom and top labels of an X tick; the left and right labels of a Y tick.
        std::array<Label, 2> labels;
        bool marked = true; ///< gets its tick marks or grid line
    };

    /// Takes the step and lays out the first tick. The ticker must outlive the walk.
    /// Throws grivo::Error 6 when the step does not fit a 32-bit integer.
    AxisTicks(const ScaleMap &map, const Axis &axis, const AxisTicker &ticker, Metrics metrics);
    ~AxisTicks();
    AxisTicks(const AxisTicks &) = delete;
    AxisTicks &operator=(const AxisTicks &) = delete;

    Qt::Orientation orientation() const;
    /// The automatic unit the step rule chose, to be written back as the axis's unit.
    std::optional<int> chosenUnit() const;
    /// The ticker could not label the axis's ends or a tick: number labels from then on,
    /// and the axis's date flag is to be switched off.
    bool fellBackToNumbers() const;
    /// False when the axis cannot be drawn: its date step is below one pixel.
    bool drawable() const;

    bool atEnd() const;
    const Tick &tick() const;
    /// Moves to the next tick. The walk ends when the whole part of the value leaves
    /// min ... max, or after as many ticks as the surface has pixels along the axis. Throws
    /// grivo::Error (errors::AxisCannotBeDivided) when the step is too small to move the value
    /// (a 32-bit float) before the maximum is reached.
    void next();

private:
    std::unique_ptr<AxisTicksPrivate> const d;
};

} // namespace grivo
