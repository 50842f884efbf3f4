// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ScaleMap.h"

#include "GrivoError.h"
#include "basConvert.h"

namespace grivo {

void ScaleMap::compute(const Settings &settings)
{
    compute(settings, true);
}

void ScaleMap::computeQuiet(const Settings &settings)
{
    compute(settings, false);
}

void ScaleMap::compute(const Settings &s, bool checked)
{
    // Each value is stored right after its step, so a failing range check leaves the
    // earlier steps done and the previous scale factors in place.
    m_settings = s;
    Geometry &g = m_geometry;
    g.OriginX = s.MinX;
    g.OriginY = s.MinY;
    g.SurfaceWidth = float(s.SurfaceWidth);
    g.SurfaceHeight = float(s.SurfaceHeight);
    g.PlotRight = g.SurfaceWidth - s.RightScale;
    if (g.PlotRight == g.SurfaceWidth)
        g.PlotRight = float(g.PlotRight - s.TwipsPerPixelX);
    g.PlotBottom = g.SurfaceHeight - s.BottomScale;
    if (g.PlotBottom == g.SurfaceHeight)
        g.PlotBottom = float(g.PlotBottom - s.TwipsPerPixelY);
    g.PlotLeft = s.LeftScale;
    g.PlotTop = s.TopScale;

    const float rangeX = s.MaxX - g.OriginX;
    if (rangeX < 0 && checked)
        throw Error(errors::MinXAboveMaxX, QStringLiteral("Il valore della proprietà MinX supera quello di MaxX"));
    g.RangeX = rangeX > 0 ? rangeX : 1;

    const float rangeY = s.MaxY - g.OriginY;
    if (rangeY < 0 && checked)
        throw Error(errors::MinYAboveMaxY, QStringLiteral("Il valore della proprietà MinY supera quello di MaxY"));
    g.RangeY = rangeY > 0 ? rangeY : 1;

    const float factorX = (g.SurfaceWidth - s.LeftScale - s.RightScale) / g.RangeX;
    g.ScaleFactorX = factorX == 0 ? 1 : factorX;
    const float factorY = (g.SurfaceHeight - s.TopScale - s.BottomScale) / g.RangeY;
    g.ScaleFactorY = factorY == 0 ? 1 : factorY;
}

double ScaleMap::valueToSurfaceX(double x) const
{
    return m_settings.LeftScale + (x - m_geometry.OriginX) * double(m_geometry.ScaleFactorX);
}

double ScaleMap::valueToSurfaceY(double y) const
{
    return double(m_geometry.SurfaceHeight) - m_settings.BottomScale - (y - m_geometry.OriginY) * double(m_geometry.ScaleFactorY);
}

double ScaleMap::surfaceToValueX(double x) const
{
    return (x - m_settings.LeftScale) / double(m_geometry.ScaleFactorX) + m_geometry.OriginX;
}

double ScaleMap::surfaceToValueY(double y) const
{
    return (double(m_geometry.SurfaceHeight) - y - m_settings.BottomScale) / double(m_geometry.ScaleFactorY)
           + m_geometry.OriginY;
}

QString ScaleMap::valueText(Qt::Orientation orientation, double surfacePosition, bool asDate) const
{
    const double value = orientation == Qt::Horizontal ? surfaceToValueX(surfacePosition) : surfaceToValueY(surfacePosition);
    if (!asDate)
        return convert::formatNumber(value, QStringLiteral("0.##"));
    const double day = convert::fix(value);
    if (!convert::isValidDateSerial(day))
        throw Error::overflow(); // no date to show
    return convert::formatDate(day, QStringLiteral("dd/mm/yyyy"));
}

float ScaleMap::axisPosition(Qt::Orientation orientation, float value) const
{
    const Geometry &g = m_geometry;
    if (orientation == Qt::Horizontal)
        return float((double(value) - g.OriginX) * g.ScaleFactorX + m_settings.LeftScale);
    return float(double(g.SurfaceHeight) - ((double(value) - g.OriginY) * g.ScaleFactorY + m_settings.BottomScale));
}

float ScaleMap::axisStart(Qt::Orientation orientation) const
{
    const Geometry &g = m_geometry;
    if (orientation == Qt::Horizontal)
        return float((double(g.OriginX) * g.ScaleFactorX + g.PlotLeft - m_settings.LeftScale) / g.ScaleFactorX);
    return float((double(g.OriginY) * g.ScaleFactorY + (double(g.SurfaceHeight) - g.PlotBottom) - m_settings.BottomScale)
                 / g.ScaleFactorY);
}

} // namespace grivo
