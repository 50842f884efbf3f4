// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QSize>

class QWidget;

/// \file
/// Widgets placed in twips.

namespace grivo {

/// Puts a widget at a position and size given in twips, on the screen's pixel grid, and converts
/// between the dialogs' twips and pixels at the primary screen's logical DPI.
///
/// \code
/// const grivo::TwipsPlacer twips;
/// dialog->setFixedSize(twips.x(6555), twips.y(3180));
/// twips.place(button, 2730, 2595, 1095, 345);
/// \endcode
class GRIVO_EXPORT TwipsPlacer
{
public:
    TwipsPlacer();   ///< Takes the primary screen's logical DPI (96 without a screen).

    int x(double twips) const;   ///< A horizontal length in twips as whole pixels, rounded.
    int y(double twips) const;   ///< A vertical length in twips as whole pixels, rounded.
    /// Sets the widget's geometry from twips, each edge and length rounded to whole pixels.
    void place(QWidget *widget, int left, int top, int width, int height) const;

    double twipsPerPixelX() const { return m_x; }   ///< 1440 / the logical DPI across (15 at 96 DPI).
    double twipsPerPixelY() const { return m_y; }   ///< 1440 / the logical DPI down (15 at 96 DPI).

private:
    double m_x, m_y;
};

} // namespace grivo
