// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "TwipsExtent.h"

#include <cmath>

namespace grivo {

namespace {
QSize pixelsOf(const QSizeF &twips, double twipsPerPixelX, double twipsPerPixelY)
{
    return QSize(int(std::lround(twips.width() / twipsPerPixelX)), int(std::lround(twips.height() / twipsPerPixelY)));
}
} // namespace

QSize TwipsExtent::request(const QSizeF &twips, double twipsPerPixelX, double twipsPerPixelY)
{
    m_requested = twips;
    return pixelsOf(twips, twipsPerPixelX, twipsPerPixelY);
}

QSizeF TwipsExtent::twips(const QSize &pixels, double twipsPerPixelX, double twipsPerPixelY) const
{
    if (m_requested.isValid() && pixelsOf(m_requested, twipsPerPixelX, twipsPerPixelY) == pixels)
        return m_requested;
    return QSizeF(pixels.width() * twipsPerPixelX, pixels.height() * twipsPerPixelY);
}

} // namespace grivo
