// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Georeference.h"

#include <grivo/Database.h>
#include <grivo/GrivoError.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <proj.h>

#include <cmath>
#include <limits>

namespace grivo {

namespace {

const QString ErrorSource = QStringLiteral("grivo georeference");

[[noreturn]] void fail(const QString &path, const QString &what)
{
    throw Error(Database::CannotOpen, QStringLiteral("%1: %2").arg(path, what), ErrorSource);
}

} // namespace

struct Georeference::Private
{
    ~Private()
    {
        if (transform)
            proj_destroy(transform);
        if (context)
            proj_context_destroy(context);
    }

    QString definition;
    QSize size;
    double originX = 0, originY = 0;
    double unitsPerPixelX = 0, unitsPerPixelY = 0;
    double twipsPerPixel = 0;
    // Each georeference has a context of its own, so conversions need no shared state.
    PJ_CONTEXT *context = nullptr; // owned
    PJ *transform = nullptr;       // owned; forward: radians of longitude/latitude to the plane
};

Georeference::Georeference(const QString &picturePath)
    : d(std::make_unique<Private>())
{
    const QString path = sidecarPath(picturePath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot read the georeference: %1").arg(file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 16), &parseError);
    if (!document.isObject())
        fail(path, QStringLiteral("not a JSON object (%1)").arg(parseError.errorString()));
    const QJsonObject object = document.object();

    auto number = [&](const char *key, bool nonZero) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || (nonZero && value.toDouble() == 0))
            fail(path, QStringLiteral("'%1' must be a %2number").arg(QLatin1String(key), nonZero ? QStringLiteral("non-zero ") : QString()));
        return value.toDouble();
    };
    d->definition = object.value(QLatin1String("proj")).toString();
    if (d->definition.isEmpty())
        fail(path, QStringLiteral("'proj' must name a PROJ definition"));
    const double width = number("width", true), height = number("height", true);
    if (width < 1 || height < 1 || width != std::floor(width) || height != std::floor(height))
        fail(path, QStringLiteral("'width' and 'height' must be whole numbers of pixels"));
    d->size = QSize(int(width), int(height));
    d->originX = number("originX", false);
    d->originY = number("originY", false);
    d->unitsPerPixelX = number("unitsPerPixelX", true);
    d->unitsPerPixelY = number("unitsPerPixelY", true);
    d->twipsPerPixel = number("twipsPerPixel", true);

    d->context = proj_context_create();
    proj_log_level(d->context, PJ_LOG_NONE); // failures are reported below, with the file's name
    d->transform = proj_create(d->context, d->definition.toUtf8().constData());
    if (!d->transform)
        fail(path, QStringLiteral("PROJ cannot use '%1': %2")
                       .arg(d->definition, QString::fromUtf8(proj_context_errno_string(d->context, proj_context_errno(d->context)))));
    if (!proj_angular_input(d->transform, PJ_FWD) || proj_angular_output(d->transform, PJ_FWD))
        fail(path, QStringLiteral("'%1' does not project longitude and latitude onto a plane").arg(d->definition));
}

Georeference::~Georeference() = default;

QString Georeference::sidecarPath(const QString &picturePath)
{
    return picturePath + QStringLiteral(".geo.json");
}

bool Georeference::exists(const QString &picturePath)
{
    return QFileInfo::exists(sidecarPath(picturePath));
}

QString Georeference::projDefinition() const
{
    return d->definition;
}

QSize Georeference::pixelSize() const
{
    return d->size;
}

QRectF Georeference::twipsExtent() const
{
    return QRectF(0, 0, d->size.width() * d->twipsPerPixel, d->size.height() * d->twipsPerPixel);
}

QPointF Georeference::toLonLat(QPointF twips) const
{
    const double px = twips.x() / d->twipsPerPixel, py = twips.y() / d->twipsPerPixel;
    PJ_COORD plane = proj_coord(d->originX + px * d->unitsPerPixelX, d->originY + py * d->unitsPerPixelY, 0, 0);
    const PJ_COORD geo = proj_trans(d->transform, PJ_INV, plane);
    if (geo.xy.x == HUGE_VAL || !std::isfinite(geo.lp.lam))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return {proj_todeg(geo.lp.lam), proj_todeg(geo.lp.phi)};
}

QPointF Georeference::toTwips(QPointF lonLat) const
{
    const PJ_COORD geo = proj_coord(proj_torad(lonLat.x()), proj_torad(lonLat.y()), 0, 0);
    const PJ_COORD plane = proj_trans(d->transform, PJ_FWD, geo);
    if (plane.xy.x == HUGE_VAL || !std::isfinite(plane.xy.x) || !std::isfinite(plane.xy.y))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return {(plane.xy.x - d->originX) / d->unitsPerPixelX * d->twipsPerPixel,
            (plane.xy.y - d->originY) / d->unitsPerPixelY * d->twipsPerPixel};
}

} // namespace grivo
