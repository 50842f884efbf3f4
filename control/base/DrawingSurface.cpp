// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace grivo {

short DrawingSurface::buttonMask(Qt::MouseButtons buttons)
{
    short mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

short DrawingSurface::shiftMask(Qt::KeyboardModifiers modifiers)
{
    short mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

DrawingSurface::DrawingSurface(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &DrawingSurface::flushDirty);
    rebuildImage(false);
}

void DrawingSurface::setTwipsPerPixel(double x, double y)
{
    m_tppX = x;
    m_tppY = y;
    rebuildImage(true);
}

QSizeF DrawingSurface::outerTwips() const
{
    return m_extent.twips(size(), m_tppX, m_tppY);
}

double DrawingSurface::scaleWidth() const
{
    return std::max(0.0, outerTwips().width() - 2 * borderPixels() * m_tppX);
}

double DrawingSurface::scaleHeight() const
{
    return std::max(0.0, outerTwips().height() - 2 * borderPixels() * m_tppY);
}

double DrawingSurface::outerWidthTwips() const
{
    return outerTwips().width();
}

double DrawingSurface::outerHeightTwips() const
{
    return outerTwips().height();
}

void DrawingSurface::setOuterSizeTwips(double width, double height)
{
    if (m_autoSize && hasPicture())
        return;
    if (width < 0 || height < 0)
        return;
    applySize(m_extent.request(QSizeF(width, height), m_tppX, m_tppY));
}

void DrawingSurface::applySize(const QSize &outer)
{
    resize(outer);
    // A hidden widget gets its resize event only when shown; the bitmap follows at once.
    if (!imageFits())
        rebuildImage(true);
}

void DrawingSurface::setBorderStyle(int style)
{
    const QSize inner = innerPixels();
    m_borderStyle = style == 1 ? 1 : 0;
    // The inner area keeps its size; the border grows the surface around it.
    applySize(QSize(inner.width() + 2 * borderPixels(), inner.height() + 2 * borderPixels()));
    update();
}

void DrawingSurface::setAutoSize(bool on)
{
    m_autoSize = on;
    if (m_autoSize && hasPicture()) {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        applySize(QSize(size.width() + 2 * borderPixels(), size.height() + 2 * borderPixels()));
    }
}

void DrawingSurface::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    if (m_autoSize && hasPicture())
        setAutoSize(true);
    // A new background replaces what was drawn, as a fresh picture does.
    rebuildImage(false);
}

void DrawingSurface::setBackColor(const QColor &color)
{
    m_backColor = color;
    rebuildImage(false);
}

void DrawingSurface::setSurfaceFont(const QFont &font)
{
    m_font = font;
    forgetMetrics();
}

void DrawingSurface::paintBackground(QImage &image) const
{
    image.fill(m_backColor);
    if (hasPicture()) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, m_picture);
    }
}

void DrawingSurface::rebuildImage(bool keepDrawing)
{
    // Only noted: a control being set up changes its size, picture and background several
    // times before anything is drawn or shown, and each new bitmap costs its page faults.
    endPainting();
    m_rebuildKeepsDrawing = m_rebuildPending ? m_rebuildKeepsDrawing && keepDrawing : keepDrawing;
    m_rebuildPending = true;
    forgetMetrics(); // texts are measured at the bitmap's resolution
    update();
}

void DrawingSurface::ensureImage()
{
    if (!m_rebuildPending)
        return;
    m_rebuildPending = false;
    const bool keepDrawing = m_rebuildKeepsDrawing;
    const QSize inner = innerPixels();
    // The bitmap has the screen's device pixels, so drawings stay crisp on high-DPI screens;
    // all drawing still speaks logical pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = inner.isEmpty() ? QSize(1, 1) : (QSizeF(inner) * ratio).toSize();
    const int dotsPerMeterX = dotsPerMeter(m_tppX), dotsPerMeterY = dotsPerMeter(m_tppY);
    // A bitmap of the same size is repainted in place: a fresh one costs its page faults again
    // (milliseconds for a map), and keeping the drawing would copy the opaque old bitmap
    // over the new background, which leaves exactly the old bitmap.
    if (!m_image.isNull() && m_image.size() == pixels && m_image.devicePixelRatio() == ratio) {
        m_image.setDotsPerMeterX(dotsPerMeterX);
        m_image.setDotsPerMeterY(dotsPerMeterY);
        if (!keepDrawing)
            paintBackground(m_image);
        return;
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    paintBackground(image);
    if (keepDrawing && !m_image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = inner.isEmpty() ? QImage() : image;
}

int DrawingSurface::dotsPerMeter(double twipsPerPixel)
{
    return int(std::lround(1440.0 / twipsPerPixel / 0.0254));
}

QSize DrawingSurface::innerPixels() const
{
    return QSize(std::max(0, width() - 2 * borderPixels()), std::max(0, height() - 2 * borderPixels()));
}

bool DrawingSurface::imageFits() const
{
    if (m_rebuildPending)
        return true; // the bitmap is made at the size of its first use
    return m_image.deviceIndependentSize().toSize() == innerPixels();
}

QPointF DrawingSurface::toPixels(const QPointF &twips) const
{
    return QPointF(twips.x() / m_tppX, twips.y() / m_tppY);
}

QRect DrawingSurface::toWidgetRect(const QRectF &imageRect) const
{
    // Clipped while still in floating point: a drawing far off the surface would overflow the
    // integer rectangle, and nothing outside the surface needs a repaint. A NaN corner is not
    // "empty" to QRectF, but it is not valid either, and must not become integers.
    const QRectF visible = imageRect.intersected(QRectF(-1, -1, width() + 2, height() + 2));
    if (!visible.isValid())
        return QRect();
    return visible.toAlignedRect().translated(borderPixels(), borderPixels());
}

int DrawingSurface::msUntilNextFrame() const
{
    const qreal rate = screen() ? screen()->refreshRate() : 0;
    const qint64 frameMs = qint64(std::ceil(1000.0 / (rate >= 1 ? rate : 60.0)));
    if (!m_sinceFlush.isValid())
        return 0;
    return int(std::clamp<qint64>(frameMs - m_sinceFlush.elapsed(), 0, frameMs));
}

void DrawingSurface::markDirty(const QPointF &a, const QPointF &b, double margin)
{
    // Many small rectangles would make the widget's dirty region expensive to build and to
    // paint; one bounding box per frame of the screen is all it can show. Clipping and
    // rounding wait for the repaint.
    const double left = std::min(a.x(), b.x()) - margin, right = std::max(a.x(), b.x()) + margin;
    const double top = std::min(a.y(), b.y()) - margin, bottom = std::max(a.y(), b.y()) + margin;
    if (!(left <= right && top <= bottom))
        return; // a NaN corner marks nothing
    if (m_dirty.isEmpty()) {
        m_dirty = QRectF(QPointF(left, top), QPointF(right, bottom));
    } else {
        m_dirty.setCoords(std::min(m_dirty.left(), left), std::min(m_dirty.top(), top),
                          std::max(m_dirty.right(), right), std::max(m_dirty.bottom(), bottom));
    }
    if (!m_flushTimer.isActive())
        m_flushTimer.start(msUntilNextFrame());
}

void DrawingSurface::flushDirty()
{
    endPainting();
    const QRect changed = toWidgetRect(m_dirty);
    if (!changed.isEmpty())
        update(changed);
    m_dirty = QRectF();
    m_sinceFlush.start();
}

void DrawingSurface::usePen(QPainter &painter, const QColor &color, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    // A trace draws thousands of lines with one pen; building a pen for each costs more than the line.
    const PenKey wanted{color.rgba(), m_penWidth, cap, join};
    if (m_painterPen == wanted)
        return;
    painter.setPen(QPen(color, m_penWidth, Qt::SolidLine, cap, join));
    m_painterPen = wanted;
}

QPainter &DrawingSurface::painter()
{
    // One painter serves all the lines drawn within a turn of the event loop: opening a
    // painter per short line would cost more than the line.
    if (!m_painter.isActive()) {
        m_painter.begin(&m_image);
        m_painterPen.reset();
    }
    return m_painter;
}

void DrawingSurface::endPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

void DrawingSurface::record(DrawOp op)
{
    if (m_recording)
        m_ops.append(std::move(op));
}

void DrawingSurface::clear()
{
    ensureImage();
    endPainting();
    if (!m_image.isNull())
        paintBackground(m_image);
    m_currentX = 0;
    m_currentY = 0;
    record({DrawOp::Kind::Clear, {}, {}, m_backColor, m_penWidth, {}});
    update();
}

void DrawingSurface::drawLine(const QPointF &from, const QPointF &to, const QColor &color)
{
    ensureImage();
    if (m_recording)
        record({DrawOp::Kind::Line, from, to, color, m_penWidth, {}});
    m_currentX = to.x();
    m_currentY = to.y();
    if (m_image.isNull())
        return;
    const QPointF a = toPixels(from), b = toPixels(to);
    QPainter &p = painter();
    usePen(p, color, Qt::RoundCap, Qt::RoundJoin);
    p.drawLine(a, b);
    if (m_mirror) {
        m_mirror->setPen(p.pen());
        m_mirror->drawLine(a, b);
    }
    // Only the changed rectangle is repainted: a full repaint per step would cost more than the step.
    const double margin = m_penWidth / 2.0 + 2.0;
    markDirty(a, b, margin);
}

void DrawingSurface::drawRectangle(const QPointF &corner, const QPointF &opposite, const QColor &color)
{
    ensureImage();
    record({DrawOp::Kind::Rectangle, corner, opposite, color, m_penWidth, {}});
    m_currentX = opposite.x();
    m_currentY = opposite.y();
    if (m_image.isNull())
        return;
    const QRectF rect = QRectF(toPixels(corner), toPixels(opposite)).normalized();
    QPainter &p = painter();
    usePen(p, color, Qt::SquareCap, Qt::MiterJoin);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect);
    if (m_mirror) {
        m_mirror->setPen(p.pen());
        m_mirror->setBrush(Qt::NoBrush);
        m_mirror->drawRect(rect);
    }
    const double margin = m_penWidth / 2.0 + 2.0;
    markDirty(rect.topLeft(), rect.bottomRight(), margin);
}

void DrawingSurface::printText(const QString &text)
{
    ensureImage();
    const QPointF at(m_currentX, m_currentY);
    record({DrawOp::Kind::Text, at, {}, m_foreColor, m_penWidth, text});
    const double width = textWidth(text);
    if (!m_image.isNull()) {
        const QRectF rect(toPixels(at), QSizeF(width / m_tppX, textHeight(text) / m_tppY));
        QPainter &p = painter();
        p.setFont(m_font);
        p.setPen(m_foreColor);
        m_painterPen.reset();
        p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        if (m_mirror) {
            m_mirror->setFont(m_font);
            m_mirror->setPen(m_foreColor);
            m_mirror->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        }
        markDirty(rect.topLeft(), rect.bottomRight(), 2);
    }
    m_currentX += width;
}

const QFontMetricsF &DrawingSurface::metrics() const
{
    // Building metrics looks the font up again; a dense axis measures hundreds of labels.
    if (!m_metrics) {
        // A one-pixel stand-in with the bitmap's resolution: the bitmap may not be made yet.
        QImage resolution(1, 1, QImage::Format_RGB32);
        resolution.setDevicePixelRatio(devicePixelRatioF());
        resolution.setDotsPerMeterX(dotsPerMeter(m_tppX));
        resolution.setDotsPerMeterY(dotsPerMeter(m_tppY));
        m_metrics.emplace(m_font, &resolution);
    }
    return *m_metrics;
}

void DrawingSurface::forgetMetrics()
{
    m_metrics.reset();
    m_lastTextWidth = -1;
}

double DrawingSurface::textWidth(const QString &text) const
{
    if (m_lastTextWidth < 0 || text != m_lastText) {
        m_lastText = text;
        m_lastTextWidth = metrics().horizontalAdvance(text) * m_tppX;
    }
    return m_lastTextWidth;
}

double DrawingSurface::textHeight(const QString &text) const
{
    const qsizetype lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return metrics().height() * double(lines) * m_tppY;
}

void DrawingSurface::paintEvent(QPaintEvent *)
{
    ensureImage();
    endPainting();
    QPainter painter(this);
    painter.drawImage(borderPixels(), borderPixels(), m_image);
    if (m_borderStyle == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!imageFits())
        rebuildImage(true);
}

void DrawingSurface::emitMouse(QMouseEvent *event, void (DrawingSurface::*signal)(short, short, float, float))
{
    const QPointF pos = event->position() - QPointF(borderPixels(), borderPixels());
    const short buttons = buttonMask(signal == &DrawingSurface::mouseMoved ? event->buttons() : event->button());
    Q_EMIT(this->*signal)(buttons, shiftMask(event->modifiers()), float(pos.x() * m_tppX), float(pos.y() * m_tppY));
}

void DrawingSurface::mousePressEvent(QMouseEvent *event)
{
    emitMouse(event, &DrawingSurface::mousePressed);
}

void DrawingSurface::mouseMoveEvent(QMouseEvent *event)
{
    emitMouse(event, &DrawingSurface::mouseMoved);
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent *event)
{
    emitMouse(event, &DrawingSurface::mouseReleased);
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT mouseDoubleClicked();
}

} // namespace grivo
