// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Draws the axes of a dense chart (0 ... 100,000 with UnitX 1 over a plot 6,000 twips wide:
// one tick a pixel, 401 X ticks) with SetScaleUnit, and the same lines and texts with a
// plain QPainter on an image of the surface's size, and prints the median times side by
// side with their ratio. Not a test: nothing fails on a time.
//
//   QT_QPA_PLATFORM=offscreen bench_axes [runs]      (default 15 runs of each, interleaved)

#include "DrawingSurface_p.h"
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The recorded operations, replayed with nothing but QPainter.
void paintPlain(QImage &image, const QList<grivo::DrawOp> &ops, const QFont &font, const QColor &background,
                double tppX, double tppY)
{
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &image);
    for (const grivo::DrawOp &op : ops) {
        const QPointF from(op.from.x() / tppX, op.from.y() / tppY);
        switch (op.kind) {
        case grivo::DrawOp::Kind::Clear:
            image.fill(background);
            break;
        case grivo::DrawOp::Kind::Line:
            painter.setPen(QPen(op.color, op.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(from, QPointF(op.to.x() / tppX, op.to.y() / tppY));
            break;
        case grivo::DrawOp::Kind::Text:
            painter.setPen(op.color);
            painter.drawText(QRectF(from, QSizeF(metrics.horizontalAdvance(op.text), metrics.height())),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, op.text);
            break;
        case grivo::DrawOp::Kind::Rectangle:
            break;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    ucGrivo control;
    control.setMapStyle(ucGrivo::ScaleSystem);
    control.setWidth(6000 + 2 * 480 + 30);
    control.setMaxX(100000);
    control.setUnitX(1);
    control.show();
    auto *surface = control.findChild<grivo::DrawingSurface *>(QStringLiteral("pic_main"));

    surface->setRecording(true);
    if (!control.SetScaleUnit()) {
        std::fprintf(stderr, "SetScaleUnit failed: %s\n", qPrintable(control.Errore()));
        return 1;
    }
    const QList<grivo::DrawOp> ops = surface->recordedOps();
    surface->setRecording(false);
    const auto count = [&ops](grivo::DrawOp::Kind kind) {
        return std::count_if(ops.begin(), ops.end(), [kind](const grivo::DrawOp &op) { return op.kind == kind; });
    };

    QImage image(surface->image().size(), QImage::Format_RGB32);
    std::vector<double> control_ms, plain_ms;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        control.SetScaleUnit();
        control_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

        start = Clock::now();
        paintPlain(image, ops, surface->surfaceFont(), surface->backColor(), surface->twipsPerPixelX(),
                   surface->twipsPerPixelY());
        plain_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    const double controlMedian = median(control_ms), plainMedian = median(plain_ms);
    std::printf("dense axis: %lld lines, %lld texts, image %dx%d, %d runs each (median)\n",
                static_cast<long long>(count(grivo::DrawOp::Kind::Line)),
                static_cast<long long>(count(grivo::DrawOp::Kind::Text)), image.width(), image.height(), runs);
    std::printf("  %-28s %9.3f ms\n", "SetScaleUnit", controlMedian);
    std::printf("  %-28s %9.3f ms\n", "plain QPainter, same ops", plainMedian);
    std::printf("  %-28s %9.2f x\n", "ratio", controlMedian / plainMedian);
    std::printf("ROW | %-58s | %10.3f ms       | %10.3f ms       | %6.2fx | <= 2x\n",
                "SetScaleUnit, densest axis, vs the same lines and texts", controlMedian, plainMedian,
                controlMedian / plainMedian);
    return 0;
}
