// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include <QSize>
#include <QSizeF>

namespace grivo {

/**
 * A size kept in twips for a widget that Qt sizes in whole pixels: the twips asked for stay
 * exact while the widget still has the pixel size they gave; any other size (one Qt chose, or
 * a size-to-picture) is read from the pixels.
 */
class TwipsExtent
{
public:
    /// Keeps twips as asked and returns the whole pixels they take.
    QSize request(const QSizeF &twips, double twipsPerPixelX, double twipsPerPixelY);
    /// The size in twips of the widget, now pixels large.
    QSizeF twips(const QSize &pixels, double twipsPerPixelX, double twipsPerPixelY) const;

private:
    QSizeF m_requested; // invalid until a size is asked for
};

} // namespace grivo
