// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include <QString>
#include <QtCore/qnamespace.h>

namespace grivo {

/**
 * The geometry of the chart on the drawing surface and the mapping between values and
 * surface twips, both ways. A value type: compute() derives the plot rectangle, ranges and
 * scale factors from the coordinate-system values it is given, and the mappings use the
 * geometry of the last computation.
 *
 * Positions are twips from the top-left corner of the surface's inner area; Y grows
 * downwards on the surface and upwards in value space. The derived values are 32-bit
 * floats, each stored right after the step that computes it.
 *
 * @code
 * grivo::ScaleMap map;
 * grivo::ScaleMap::Settings settings;
 * settings.SurfaceWidth = 9570;
 * settings.SurfaceHeight = 6170;
 * map.compute(settings);                     // throws grivo::Error 1028/1029
 * const double x = map.valueToSurfaceX(37.5);
 * @endcode
 */
class ScaleMap
{
public:
    /// The coordinate-system values a map is computed from.
    struct Settings {
        float MinX = 0, MaxX = 100, MinY = 0, MaxY = 100;
        /// Margins between the surface's edges and the plot rectangle, in twips.
        float LeftScale = 480, TopScale = 240, RightScale = 480, BottomScale = 240;
        /// The surface's inner size, in twips.
        double SurfaceWidth = 0, SurfaceHeight = 0;
        double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    };

    /// The derived geometry.
    struct Geometry {
        float OriginX = 0, OriginY = 0; ///< values at the plot's left and bottom edges
        float SurfaceWidth = 0, SurfaceHeight = 0;
        /// With no right (bottom) margin the plot's right (bottom) side is one pixel inside the surface.
        float PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
        float RangeX = 1, RangeY = 1;
        float ScaleFactorX = 1, ScaleFactorY = 1; ///< twips per value unit
    };

    /// Recomputes the geometry. A maximum below its minimum throws grivo::Error 1028 (X)
    /// or 1029 (Y); the plot rectangle (and for 1029 RangeX) is new by then, while the
    /// scale factors stay those of the previous computation.
    void compute(const Settings &settings);
    /// The same computation without errors: an empty or inverted range counts as 1.
    void computeQuiet(const Settings &settings);

    const Geometry &geometry() const { return m_geometry; }
    /// The values given to the last computation, a failed one included.
    const Settings &settings() const { return m_settings; }

    // Value to surface and back, in double precision. They use the margins, not the plot
    // rectangle, so with no right margin MaxX maps onto the surface's edge.
    double valueToSurfaceX(double x) const;
    double valueToSurfaceY(double y) const;
    double surfaceToValueX(double x) const;
    double surfaceToValueY(double y) const;

    /// The value at a surface position as the control shows it under the mouse: on a date axis
    /// the day, truncated towards zero, as "dd/mm/yyyy"; otherwise "0.##" in the user's locale.
    /// A day outside the date range throws grivo::Error 6.
    QString valueText(Qt::Orientation orientation, double surfacePosition, bool asDate) const;

    /// The surface position of a tick, as the axes evaluate it into a 32-bit float (for Y
    /// the rounding differs from valueToSurfaceY).
    float axisPosition(Qt::Orientation orientation, float value) const;
    /// The value of the first tick: at the plot's left side for X, at its bottom side for Y
    /// (MinY plus one pixel's worth when there is no bottom margin).
    float axisStart(Qt::Orientation orientation) const;

private:
    void compute(const Settings &settings, bool checked);

    Settings m_settings;
    Geometry m_geometry;
};

} // namespace grivo
