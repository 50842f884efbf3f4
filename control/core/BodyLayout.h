// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include "TwipsExtent.h"

class QWidget;

namespace grivo {

class DrawingSurface;

/**
 * The control's body and the drawing surface inside it: the body's size in twips, and the
 * layout routine that fits the surface into the body one pixel in from every side, or the
 * body around the surface's picture in size-to-picture mode.
 *
 * @code
 * grivo::BodyLayout body(*control, *surface, 15, 15);
 * body.resize(9600, 6200);
 * body.layOut(autoSize);
 * @endcode
 */
class BodyLayout
{
public:
    /// The surface sits this far inside the body, never changed.
    static constexpr double SurfaceOffsetTwips = 15;

    /// Places the surface inside the body. Neither is owned; both must outlive the layout.
    BodyLayout(QWidget &body, DrawingSurface &surface, double twipsPerPixelX, double twipsPerPixelY);

    /// The body's size in twips.
    QSizeF twips() const;
    /// Sizes the body only; the caller lays out after it.
    void resize(double widthTwips, double heightTwips);
    /// Fits the body around the picture (fitToPicture, with a picture present) or the surface
    /// into the body. Does nothing while another layout of the library is running.
    void layOut(bool fitToPicture);

private:
    QWidget &m_body;           // not owned
    DrawingSurface &m_surface; // not owned
    const double m_tppX, m_tppY;
    TwipsExtent m_extent;
};

} // namespace grivo
