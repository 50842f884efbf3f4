// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "BodyLayout.h"

#include "DrawingSurface_p.h"
#include "GrivoLibrary_p.h"

#include <QWidget>
#include <cmath>

namespace grivo {

BodyLayout::BodyLayout(QWidget &body, DrawingSurface &surface, double twipsPerPixelX, double twipsPerPixelY)
    : m_body(body), m_surface(surface), m_tppX(twipsPerPixelX), m_tppY(twipsPerPixelY)
{
    m_surface.move(int(std::lround(SurfaceOffsetTwips / m_tppX)), int(std::lround(SurfaceOffsetTwips / m_tppY)));
}

QSizeF BodyLayout::twips() const
{
    return m_extent.twips(m_body.size(), m_tppX, m_tppY);
}

void BodyLayout::resize(double widthTwips, double heightTwips)
{
    m_body.resize(m_extent.request(QSizeF(widthTwips, heightTwips), m_tppX, m_tppY));
}

void BodyLayout::layOut(bool fitToPicture)
{
    if (GrivoLibrary::BusyGuard)
        return;
    if (fitToPicture && m_surface.hasPicture()) {
        // The body follows the picture; laying out again inside that would fight it.
        const GrivoLibrary::BusyScope busy;
        resize(2 * SurfaceOffsetTwips + m_surface.outerWidthTwips(), 2 * SurfaceOffsetTwips + m_surface.outerHeightTwips());
        return;
    }
    const QSizeF body = twips();
    const double width = body.width() - 2 * SurfaceOffsetTwips;
    const double height = body.height() - 2 * SurfaceOffsetTwips;
    if (width < 0 || height < 0)
        return; // a body smaller than the frame: the surface keeps its size
    m_surface.setOuterSizeTwips(width, height);
}

} // namespace grivo
