// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "TracePath.h"

#include "GrivoError.h"
#include "GrivoVariant.h"
#include "ScaleMap.h"
#include "basConvert.h"
#include "clsPoints.h"

#include <tuple>
#include <utility>

namespace grivo {

namespace {
using convert::CR;

const clsPoints &pointsOf(const clsPoints *points)
{
    if (!points)
        throw Error::objectNotSet();
    return *points;
}
} // namespace

TracePath::Host::~Host() = default;

TracePath::TracePath(std::unique_ptr<Host> host)
    : m_host(std::move(host))
{
}

TracePath::~TracePath() = default;

bool TracePath::loadMap(const clsPoints *points, int &count)
{
    count = 0;
    try {
        const clsPoints &source = pointsOf(points);
        count = source.Count();
        if (count < 1)
            return false;
        fill(std::size_t(count), [&source](std::size_t i) {
            const int index = int(i) + 1;
            if (const auto numbers = source.numbersAt(index))
                return *numbers;
            return std::pair(convert::toDouble(Variant::fromQVariant(source.xAt(index))),
                             convert::toDouble(Variant::fromQVariant(source.yAt(index))));
        });
        return true;
    } catch (const Error &error) {
        failLoading(error);
        return false;
    }
}

bool TracePath::loadChart(const clsPoints *points, int &count)
{
    count = 0;
    try {
        const clsPoints &source = pointsOf(points);
        count = source.Count();
        if (count < 2)
            return false;
        const ScaleMap &scale = m_host->computeScale();
        const ScaleMap::Geometry &geometry = scale.geometry();
        const float bottomMargin = scale.settings().BottomScale;
        m_x.assign(std::size_t(count), 0.0);
        m_y.assign(std::size_t(count), 0.0);
        const auto valueOf = [this](const QVariant &raw, Qt::Orientation axis) -> double {
            const Variant value = Variant::fromQVariant(raw);
            if (const auto serial = convert::dateSerialOf(value)) {
                m_host->markDateAxis(axis);
                return *serial;
            }
            return float(convert::toDouble(value));
        };
        for (int i = 0; i < count; ++i) {
            const double vx = valueOf(source.xAt(i + 1), Qt::Horizontal);
            m_x[std::size_t(i)] = float(scale.valueToSurfaceX(vx));
            const double vy = valueOf(source.yAt(i + 1), Qt::Vertical);
            const float h = float(bottomMargin + (vy - geometry.OriginY) * geometry.ScaleFactorY);
            m_y[std::size_t(i)] = float(geometry.SurfaceHeight - h);
        }
        return true;
    } catch (const Error &error) {
        m_host->setErrore(error.description());
        return false;
    }
}

void TracePath::fill(std::size_t count, const Vertex &vertex)
{
    // Filled aside: a handler that runs meanwhile may start a tracing that fills the path anew.
    std::vector<double> x(count, 0.0), y(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        std::tie(x[i], y[i]) = vertex(i);
        m_host->letEventsRun();
        if (m_host->stopRequested())
            break; // the tracing then ends at its first check
    }
    m_x = std::move(x);
    m_y = std::move(y);
}

void TracePath::failLoading(const Error &error)
{
    QString errore = error.description();
    // Loading map points in scale-system mode is the usual cause; say how to get out of it.
    if (m_host->scaleSystem())
        errore += QString(CR) + CR + QStringLiteral("Per eseguire un'operazione di tracciato impostare 'MapStyle' = 0");
    m_host->loadingFailed(errore);
}

} // namespace grivo
