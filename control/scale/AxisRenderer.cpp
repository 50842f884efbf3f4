// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AxisRenderer.h"

#include "AxisTicks.h"
#include "DrawingSurface_p.h"
#include "ScaleMap.h"
#include "basConvert.h"

namespace grivo {

class AxisRendererPrivate
{
public:
    AxisRendererPrivate(DrawingSurface &surface, const ScaleMap &map, AxisRenderer::KeepGoing keepGoing)
        : surface(surface)
        , map(map)
        , keepGoing(std::move(keepGoing))
        , tickLength(convert::toLong(6 * map.settings().TwipsPerPixelX))
    {
    }

    /// The plot rectangle seen along one axis.
    struct Frame {
        float from, to;      // extent along the axis
        float first, second; // the two sides across it
        int inwardFromFirst; // the direction from the first side into the plot
    };
    Frame frameOf(Qt::Orientation orientation) const;
    void drawMarks(Qt::Orientation orientation, float position);
    void printLabels(const AxisTicks::Tick &tick);
    void line(Qt::Orientation orientation, float along1, float across1, float along2, float across2);

    DrawingSurface &surface; // not owned
    const ScaleMap map;
    const AxisRenderer::KeepGoing keepGoing;
    QColor color;
    bool grid = false;
    const std::int32_t tickLength; // six pixels
};

AxisRendererPrivate::Frame AxisRendererPrivate::frameOf(Qt::Orientation orientation) const
{
    const ScaleMap::Geometry &g = map.geometry();
    if (orientation == Qt::Horizontal)
        return {g.PlotLeft, g.PlotRight, g.PlotBottom, g.PlotTop, -1};
    return {g.PlotTop, g.PlotBottom, g.PlotLeft, g.PlotRight, 1};
}

void AxisRendererPrivate::drawMarks(Qt::Orientation orientation, float position)
{
    const Frame f = frameOf(orientation);
    if (grid) {
        line(orientation, position, f.first, position, f.second);
        return;
    }
    line(orientation, position, f.first, position, float(f.first + f.inwardFromFirst * tickLength));
    line(orientation, position, f.second, position, float(f.second - f.inwardFromFirst * tickLength));
}

void AxisRendererPrivate::printLabels(const AxisTicks::Tick &tick)
{
    for (const AxisTicks::Label &label : tick.labels) {
        if (!label.printed)
            continue;
        surface.setCurrentX(label.at.x());
        surface.setCurrentY(label.at.y());
        surface.printText(tick.text);
    }
}

void AxisRendererPrivate::line(Qt::Orientation orientation, float along1, float across1, float along2, float across2)
{
    if (orientation == Qt::Horizontal)
        surface.drawLine(QPointF(along1, across1), QPointF(along2, across2), color);
    else
        surface.drawLine(QPointF(across1, along1), QPointF(across2, along2), color);
}

AxisRenderer::AxisRenderer(DrawingSurface &surface, const ScaleMap &map, KeepGoing keepGoing)
    : d(std::make_unique<AxisRendererPrivate>(surface, map, std::move(keepGoing)))
{
}

AxisRenderer::~AxisRenderer() = default;

void AxisRenderer::setColor(const QColor &color)
{
    d->color = color;
}

void AxisRenderer::setGrid(bool on)
{
    d->grid = on;
}

void AxisRenderer::drawSides(Qt::Orientation orientation)
{
    const AxisRendererPrivate::Frame f = d->frameOf(orientation);
    d->line(orientation, f.from, f.first, f.to, f.first);
    d->line(orientation, f.from, f.second, f.to, f.second);
}

bool AxisRenderer::drawTicks(AxisTicks &ticks)
{
    if (!ticks.drawable())
        return false;
    const Qt::Orientation orientation = ticks.orientation();
    for (; !ticks.atEnd(); ticks.next()) {
        const AxisTicks::Tick &tick = ticks.tick();
        // An X tick is marked before its labels; a Y tick only after them, since its marks
        // depend on whether they were printed.
        if (orientation == Qt::Horizontal && tick.marked)
            d->drawMarks(orientation, tick.position);
        d->printLabels(tick);
        if (orientation == Qt::Vertical && tick.marked)
            d->drawMarks(orientation, tick.position);
        if (!d->keepGoing())
            return false;
    }
    return true;
}

} // namespace grivo
