// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>

class QPaintDevice;

/// \file
/// Stored routes drawn over a picture without a screen.

namespace grivo {

class RouteStore;

/**
 * Stored routes drawn over a picture without a window on screen, for reports and web pages:
 * the control's own drawing surface and tracer trace every branch at full speed (no delay),
 * and their lines go to any paint device, a QImage or a QSvgGenerator alike. Route positions
 * are twips at 15 twips a pixel of the picture (96 dots per inch), as the control stores them.
 * Needs a QApplication; Qt's offscreen platform is enough.
 *
 * @code
 * grivo::RouteStore routes(QStringLiteral("a1.mdb"), grivo::Database::Mode::ReadOnly);
 * const QImage map(QStringLiteral("italia.jpg"));
 * QImage out(grivo::basRouteRender::outputSize(map.size(), 2), QImage::Format_RGB32);
 * grivo::basRouteRender::render(out, map, routes, {QStringLiteral("A1")}, {Qt::red, 2, 2});
 * @endcode
 */
namespace basRouteRender {

/// How the routes are drawn.
struct Style {
    QColor color = Qt::red;   ///< the colour of the lines
    int penWidth = 2;   ///< pixels of the picture, so it grows with the scale
    double scale = 1;   ///< 2 draws the picture with twice its pixels each way
};

/// The size of the drawing of a picture of the given size at scale.
GRIVO_EXPORT QSize outputSize(const QSize &picture, double scale);

/// Paints picture scaled by style.scale on device, then traces the routes named (every route
/// of routes, in name order, when names is empty) branch by branch over it. Checks every name
/// before it draws anything: a route without rows throws grivo::Error 1031, a failing
/// statement throws its database error, a failing line fit grivo::Error 1023.
GRIVO_EXPORT void render(QPaintDevice &device, const QImage &picture, RouteStore &routes, const QStringList &names,
                         const Style &style = {});

} // namespace basRouteRender

} // namespace grivo
