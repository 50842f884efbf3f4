// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>

class QColor;

namespace grivo {

class AxisRendererPrivate;
class AxisTicks;
class DrawingSurface;
class ScaleMap;

/**
 * Draws one axis of the chart on a drawing surface, for either orientation: the two sides
 * of the plot rectangle along it, tick marks (or full grid lines) and the labels of the
 * ticks an AxisTicks walk gives. Between ticks it asks the caller whether to keep going,
 * which is where the caller lets pending events run.
 *
 * @code
 * grivo::AxisRenderer renderer(surface, map, [] { return !stopRequested(); });
 * renderer.setColor(Qt::black);
 * renderer.drawSides(Qt::Horizontal);
 * const bool complete = renderer.drawTicks(ticks);
 * @endcode
 */
class AxisRenderer
{
public:
    /// Called after each tick; false stops the drawing. After a false the renderer touches
    /// nothing more, so the surface may be gone by then.
    using KeepGoing = std::function<bool()>;

    /// The surface is not owned; it must live while the renderer draws.
    AxisRenderer(DrawingSurface &surface, const ScaleMap &map, KeepGoing keepGoing);
    ~AxisRenderer();
    AxisRenderer(const AxisRenderer &) = delete;
    AxisRenderer &operator=(const AxisRenderer &) = delete;

    /// Colour of the sides, marks and grid lines.
    void setColor(const QColor &color);
    /// Full grid lines across the plot instead of tick marks at its sides.
    void setGrid(bool on);

    /// The sides of the plot rectangle along the axis: bottom then top for X, left then right for Y.
    void drawSides(Qt::Orientation orientation);
    /// Marks and labels of every tick; false when the axis cannot be drawn or keepGoing said stop.
    bool drawTicks(AxisTicks &ticks);

private:
    std::unique_ptr<AxisRendererPrivate> const d;
};

} // namespace grivo
