// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ScaleSystem.h"

#include "AxisRenderer.h"
#include "AxisTicks.h"
#include "DateTicker.h"
#include "DrawingSurface_p.h"
#include "GrivoError.h"
#include "NumberTicker.h"
#include "basConvert.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace grivo {

namespace {

float firstOfYear()
{
    return float(convert::dateSerial(QDate(QDate::currentDate().year(), 1, 1)));
}

float lastOfYear()
{
    return float(convert::dateSerial(QDate(QDate::currentDate().year(), 12, 31)));
}

// The year rule for one bound of a date axis: still on its number bound, it takes the first
// or last day of the current year. True when it did.
bool spanCurrentYear(float &bound, bool isMin)
{
    if (bound != (isMin ? AxisSettings::DefaultMin : AxisSettings::DefaultMax))
        return false;
    bound = isMin ? firstOfYear() : lastOfYear();
    return true;
}

// The properties of one axis, by name.
struct AxisProperties {
    const char *min, *max, *unit, *asDate;
};

const AxisProperties &propertiesOf(Qt::Orientation orientation)
{
    static constexpr AxisProperties x{"MinX", "MaxX", "UnitX", "XAsDate"};
    static constexpr AxisProperties y{"MinY", "MaxY", "UnitY", "YAsDate"};
    return orientation == Qt::Horizontal ? x : y;
}

} // namespace

void AxisSettings::spanCurrentYear()
{
    if (!asDate)
        return;
    grivo::spanCurrentYear(min, true);
    grivo::spanCurrentYear(max, false);
}

ScaleSystem::Host::~Host() = default;

ScaleSystem::ScaleSystem(Host &host)
    : m_host(host)
{
}

ScaleSystem::~ScaleSystem() = default;

// --- Settings ------------------------------------------------------------------------------------

QVariant ScaleSystem::limit(Qt::Orientation orientation, Limit which)
{
    AxisSettings &axis = m_host.axis(orientation);
    float &field = which == Limit::Min ? axis.min : axis.max;
    if (m_host.chartMode() && axis.asDate)
        spanCurrentYear(field, which == Limit::Min); // this limit alone: the other is read on its own
    return QVariant::fromValue(field);
}

void ScaleSystem::setLimit(Qt::Orientation orientation, Limit which, const QVariant &raw)
{
    Variant value = Variant::fromQVariant(raw);
    if (convert::isNumeric(value)) {
        // A limit is held in a Single: what does not fit one is refused, not stored as infinity.
        const double number = convert::toDouble(value);
        if (std::isnan(number))
            throw Error::typeMismatch();
        if (std::abs(number) > double(std::numeric_limits<float>::max()))
            throw Error::overflow();
        value = Variant::string(convert::formatNumber(number, QStringLiteral("0")));
    }
    AxisSettings &axis = m_host.axis(orientation);
    float &field = which == Limit::Min ? axis.min : axis.max;
    if (const auto serial = convert::dateSerialOf(value)) {
        field = float(*serial);
        axis.asDate = true;
    } else if (convert::isNumeric(value)) {
        field = float(convert::toDouble(value));
        axis.asDate = false;
    } else {
        return; // neither a number nor a date: nothing changes, nothing is raised
    }
    const AxisProperties &names = propertiesOf(orientation);
    m_host.changed(names.asDate);
    m_host.changed(which == Limit::Min ? names.min : names.max);
}

void ScaleSystem::setUnit(Qt::Orientation orientation, int value)
{
    m_host.axis(orientation).unit = std::max(value, 1);
    m_host.changed(propertiesOf(orientation).unit);
}

void ScaleSystem::setMargin(Side side, float value)
{
    if (std::isnan(value))
        throw Error::typeMismatch(); // no margin to clamp it to
    const QSizeF surface = m_host.surfaceTwips();
    const bool across = side == Side::Left || side == Side::Right;
    const std::int32_t half = convert::toLong(across ? surface.width() : surface.height()) / 2;
    value = std::min(std::max(value, 0.0f), float(half));

    ScaleMargins &margins = m_host.margins();
    switch (side) {
    case Side::Left: margins.left = value; m_host.changed("LeftScale"); break;
    case Side::Top: margins.top = value; m_host.changed("TopScale"); break;
    case Side::Right: margins.right = value; m_host.changed("RightScale"); break;
    case Side::Bottom: margins.bottom = value; m_host.changed("BottomScale"); break;
    }
}

void ScaleSystem::setAsDate(Qt::Orientation orientation, bool value)
{
    AxisSettings &axis = m_host.axis(orientation);
    const AxisProperties &names = propertiesOf(orientation);
    axis.asDate = value;
    if (m_host.chartMode()) {
        if (value && spanCurrentYear(axis.min, true))
            m_host.changed(names.min);
        if (value && spanCurrentYear(axis.max, false))
            m_host.changed(names.max);
    } else if (value) {
        resetDateAxis(orientation);
        const QString text = QStringLiteral("Impostazione non valida se 'MapStyle' = 0");
        if (m_host.runTime())
            throw Error(errors::DateAxisInMapMode, text);
        m_host.showError(text);
    }
    m_host.changed(names.asDate);
}

void ScaleSystem::resetDateAxis(Qt::Orientation orientation)
{
    m_host.axis(orientation) = AxisSettings();
    const AxisProperties &names = propertiesOf(orientation);
    m_host.changed(names.min);
    m_host.changed(names.max);
    m_host.changed(names.unit);
}

// --- Geometry ------------------------------------------------------------------------------------

ScaleMap::Settings ScaleSystem::mapSettings()
{
    ScaleMap::Settings settings;
    settings.MinX = limit(Qt::Horizontal, Limit::Min).toFloat();
    settings.MinY = limit(Qt::Vertical, Limit::Min).toFloat();
    settings.MaxX = limit(Qt::Horizontal, Limit::Max).toFloat();
    settings.MaxY = limit(Qt::Vertical, Limit::Max).toFloat();
    const ScaleMargins &margins = m_host.margins();
    settings.LeftScale = margins.left;
    settings.TopScale = margins.top;
    settings.RightScale = margins.right;
    settings.BottomScale = margins.bottom;
    const QSizeF surface = m_host.surfaceTwips();
    settings.SurfaceWidth = surface.width();
    settings.SurfaceHeight = surface.height();
    const QSizeF twipsPerPixel = m_host.twipsPerPixel();
    settings.TwipsPerPixelX = twipsPerPixel.width();
    settings.TwipsPerPixelY = twipsPerPixel.height();
    return settings;
}

void ScaleSystem::compute()
{
    m_map.compute(mapSettings());
}

void ScaleSystem::computeQuiet()
{
    m_map.computeQuiet(mapSettings());
}

QString ScaleSystem::valueText(Qt::Orientation orientation, double surfacePosition)
{
    return m_map.valueText(orientation, surfacePosition, m_host.axis(orientation).asDate);
}

// --- Axes ----------------------------------------------------------------------------------------

bool ScaleSystem::drawAxes(DrawingSurface &surface, const QColor &color, const std::function<bool()> &keepGoing,
                           const QString &datePattern)
{
    surface.setPenWidth(1);
    surface.setForeColor(color);
    surface.setFillColor(color);
    AxisRenderer renderer(surface, m_map, keepGoing);
    renderer.setColor(color);
    return drawAxis(renderer, surface, Qt::Horizontal, datePattern)
           && drawAxis(renderer, surface, Qt::Vertical, datePattern);
}

bool ScaleSystem::drawAxis(AxisRenderer &renderer, DrawingSurface &surface, Qt::Orientation orientation,
                           const QString &datePattern)
{
    AxisSettings &axis = m_host.axis(orientation);
    renderer.setGrid(m_host.gridVisible());
    renderer.drawSides(orientation);

    const NumberTicker numbers;
    const DateTicker dates(datePattern);
    const AxisTicker &ticker = axis.asDate ? static_cast<const AxisTicker &>(dates) : numbers;
    const AxisTicks::Metrics metrics{[&surface](const QString &text) { return surface.textWidth(text); },
                                     surface.textHeight(QStringLiteral("9"))};
    AxisTicks ticks(m_map, {orientation, axis.min, axis.max, axis.unit}, ticker, metrics);
    // What the step rule decided is written back at once, without telling the host.
    if (const auto chosen = ticks.chosenUnit())
        axis.unit = *chosen;
    const bool fellBackAtStart = ticks.fellBackToNumbers();
    if (fellBackAtStart)
        axis.asDate = false;

    const std::weak_ptr<int> alive = m_lifetime;
    const bool complete = renderer.drawTicks(ticks);
    if (alive.expired())
        return false; // a handler destroyed the control, and this object with it
    if (!fellBackAtStart && ticks.fellBackToNumbers())
        m_host.axis(orientation).asDate = false;
    return complete;
}

} // namespace grivo
