// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

namespace grivo {

/// How the pixels of a picture map to the earth, read from a sidecar file beside the picture
/// (the picture's path + ".geo.json"):
///
/// \code
/// { "proj": "+proj=lcc +lat_0=42 +lon_0=12.5 +lat_1=38 +lat_2=46 +ellps=WGS84 +units=km",
///   "width": 467, "height": 480,
///   "originX": -560, "originY": 590,
///   "unitsPerPixelX": 2.5, "unitsPerPixelY": -2.5,
///   "twipsPerPixel": 15 }
/// \endcode
///
/// "proj" is a PROJ definition from longitude/latitude to the map's plane; origin is the plane
/// position of the picture's top-left corner, in the definition's units, and a pixel spans
/// unitsPerPixel of them (negative y: rows run south). Every conversion goes through PROJ.
///
/// \code
/// grivo::Georeference geo(QStringLiteral("italia.jpg"));
/// QPointF lonLat = geo.toLonLat({3510, 3600});
/// \endcode
class Georeference
{
public:
    /// Reads the sidecar of picturePath; throws grivo::Error naming the file when it is missing
    /// or when it, or its PROJ definition, cannot be used.
    explicit Georeference(const QString &picturePath);
    ~Georeference();

    Georeference(const Georeference &) = delete;
    Georeference &operator=(const Georeference &) = delete;

    static QString sidecarPath(const QString &picturePath);
    /// True when picturePath has a sidecar file.
    static bool exists(const QString &picturePath);

    QString projDefinition() const;
    /// The picture in pixels.
    QSize pixelSize() const;
    /// The picture's extent in twips, from (0, 0).
    QRectF twipsExtent() const;

    /// WGS-84 longitude (x) and latitude (y) in degrees of a point in twips; NaN when PROJ
    /// cannot convert it.
    QPointF toLonLat(QPointF twips) const;
    /// Twips of a WGS-84 longitude (x) and latitude (y); NaN when PROJ cannot convert it.
    QPointF toTwips(QPointF lonLat) const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace grivo
