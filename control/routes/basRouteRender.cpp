// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basRouteRender.h"

#include "DrawingSurface_p.h"
#include "GrivoError.h"
#include "GrivoVariant.h"
#include "RouteStore.h"
#include "Scheduler.h"
#include "Tracer.h"
#include "basConvert.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace grivo::basRouteRender {

namespace {

// The screen the stored routes were drawn on: 96 dots per inch.
constexpr double TwipsPerPixel = 15;

// A tracing nobody pauses or stops, at full speed.
class FullSpeed : public Tracer::Control
{
public:
    explicit FullSpeed(const Style &style)
    {
        m_settings.delay = 0;
        m_settings.drawWidth = style.penWidth;
        m_settings.foreColor = style.color;
        m_settings.twipsPerPixelX = TwipsPerPixel;
        m_settings.twipsPerPixelY = TwipsPerPixel;
    }

    bool stopRequested() const override { return false; }
    bool paused() const override { return false; }
    Tracer::Settings settings() const override { return m_settings; }

private:
    Tracer::Settings m_settings;
};

QString missingRouteText(const QString &name)
{
    const QChar CR(13);
    return QStringLiteral("Nome tracciato:  ''") + name + QStringLiteral("''") + CR + CR
           + QStringLiteral("Il Tracciato è inesistente.");
}

double coordinate(const StaticResult &rows, const QString &field)
{
    return convert::toDouble(Variant::fromQVariant(rows.field(field)));
}

} // namespace

QSize outputSize(const QSize &picture, double scale)
{
    return QSize(int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
}

void render(QPaintDevice &device, const QImage &picture, RouteStore &routes, const QStringList &names,
            const Style &style)
{
    const QStringList chosen = names.isEmpty() ? routes.routeNames() : names;
    QList<QVariantList> branches;
    for (const QString &name : chosen) {
        branches.append(routes.branchNumbers(name));
        if (branches.last().isEmpty())
            throw Error(errors::RouteNotFound, missingRouteText(name));
    }

    DrawingSurface surface;
    surface.setTwipsPerPixel(TwipsPerPixel, TwipsPerPixel);
    surface.setAutoSize(true);
    surface.setPicture(QPixmap::fromImage(picture));

    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(style.scale, style.scale);
    painter.drawImage(0, 0, picture);
    surface.setMirror(&painter);

    FullSpeed control(style);
    Tracer tracer(&surface, control, Scheduler::current());
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        for (const QVariant &number : std::as_const(branches.at(i))) {
            bool isNumber = false;
            const int ramo = number.toInt(&isNumber);
            if (!isNumber)
                continue; // a branch number no statement can name (a text, an empty field) is never traced
            StaticResult rows = routes.branch(chosen.at(i), ramo);
            std::vector<double> xs, ys;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                xs.push_back(coordinate(rows, QStringLiteral("X")));
                ys.push_back(coordinate(rows, QStringLiteral("Y")));
            }
            if (tracer.trace(std::move(xs), std::move(ys)) == Tracer::Outcome::Failed)
                throw Error(errors::TracingFailed, tracer.errorText());
        }
    }
    surface.setMirror(nullptr);
}

} // namespace grivo::basRouteRender
