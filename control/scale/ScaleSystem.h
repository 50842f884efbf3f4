// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include "ScaleMap.h"

#include <QSizeF>
#include <QVariant>
#include <functional>
#include <memory>

class QColor;

namespace grivo {

class DrawingSurface;

/// One axis of the coordinate system as the host sets it. A new control's axis is a number
/// axis 0 ... 100 by 10; a date axis left on these bounds spans the current year.
struct AxisSettings {
    static constexpr float DefaultMin = 0, DefaultMax = 100;
    static constexpr int DefaultUnit = 10;

    float min = DefaultMin, max = DefaultMax;
    int unit = DefaultUnit;
    bool asDate = false;

    /// A date axis still on the number bounds takes the first and last day of the current year.
    void spanCurrentYear();
};

/// The margins between the surface's edges and the plot rectangle, in twips.
struct ScaleMargins {
    float left = 480, top = 240, right = 480, bottom = 240;
};

/**
 * The coordinate system of scale-system mode: the rules of its properties (limits, units,
 * margins, date axes), the scale map computed from them, the axes drawn on a surface and the
 * values under the mouse. The settings stay the host's, which stores them with its other
 * properties; every change made through this class is reported by property name.
 *
 * @code
 * grivo::ScaleSystem scale(host);
 * scale.setLimit(Qt::Horizontal, grivo::ScaleSystem::Limit::Max, 500); // reports "MaxX"
 * scale.compute();                               // throws grivo::Error 1028/1029
 * scale.drawAxes(surface, Qt::black, keepGoing, QStringLiteral("dd/MM/yyyy"));
 * @endcode
 */
class ScaleSystem
{
public:
    enum class Limit { Min, Max };
    enum class Side { Left, Top, Right, Bottom };

    /// What the coordinate system needs of the control that owns it.
    class Host
    {
    public:
        virtual ~Host();
        virtual AxisSettings &axis(Qt::Orientation orientation) = 0;
        virtual ScaleMargins &margins() = 0;
        virtual bool gridVisible() const = 0;
        /// True in scale-system mode; in any other mode date axes mean nothing.
        virtual bool chartMode() const = 0;
        virtual bool runTime() const = 0;
        /// Reports a put of the property named.
        virtual void changed(const char *property) = 0;
        /// At design time a refused setting is shown rather than raised.
        virtual void showError(const QString &text) = 0;
        /// The surface's inner size in twips.
        virtual QSizeF surfaceTwips() const = 0;
        virtual QSizeF twipsPerPixel() const = 0;
    };

    /// host is not owned and outlives the coordinate system.
    explicit ScaleSystem(Host &host);
    ~ScaleSystem();
    ScaleSystem(const ScaleSystem &) = delete;
    ScaleSystem &operator=(const ScaleSystem &) = delete;

    /// A limit as the getter shows it: in scale-system mode a date axis on the number bounds
    /// reads as the current year, which is stored quietly.
    QVariant limit(Qt::Orientation orientation, Limit which);
    /// A number or a date (which makes the axis a date axis); anything else changes nothing.
    /// Throws grivo::Error 13 for "not a number", 6 for what no Single holds.
    void setLimit(Qt::Orientation orientation, Limit which, const QVariant &value);
    /// At least 1.
    void setUnit(Qt::Orientation orientation, int value);
    /// Clamped to 0 ... half the surface across that side; throws grivo::Error 13 for NaN.
    void setMargin(Side side, float value);
    /// Outside scale-system mode a date axis is refused: the axis goes back to the number defaults and the
    /// refusal is raised (grivo::Error 1027) at run time, shown at design time.
    void setAsDate(Qt::Orientation orientation, bool value);
    /// The axis back to the number defaults 0 ... 100 by 10, reported as changed.
    void resetDateAxis(Qt::Orientation orientation);

    /// Recomputes the map from the settings; an inverted range throws grivo::Error 1028 (X)
    /// or 1029 (Y).
    void compute();
    /// The same, taking an empty or inverted range as 1, without errors.
    void computeQuiet();
    /// The geometry of the last computation.
    const ScaleMap &map() const { return m_map; }

    /// Draws the sides, ticks, labels and (if visible) grid of both axes with the last
    /// computation's geometry, asking keepGoing between ticks. What the step rule chooses is
    /// written back into the units; an axis whose dates fall back to numbers stops being a
    /// date axis. False when keepGoing said no. keepGoing may let handlers run that destroy
    /// this object: nothing of it is touched after that.
    bool drawAxes(DrawingSurface &surface, const QColor &color, const std::function<bool()> &keepGoing,
                  const QString &datePattern);

    /// The value at a surface position as the mouse shows it (see ScaleMap::valueText).
    QString valueText(Qt::Orientation orientation, double surfacePosition);

private:
    ScaleMap::Settings mapSettings();
    bool drawAxis(class AxisRenderer &renderer, DrawingSurface &surface, Qt::Orientation orientation,
                  const QString &datePattern);

    Host &m_host;
    ScaleMap m_map;
    // Expires with this object: how a drawing learns that a handler destroyed it meanwhile.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
};

} // namespace grivo
