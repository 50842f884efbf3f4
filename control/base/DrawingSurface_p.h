// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the picture surface "pic_main" that everything is drawn on.

#include "TwipsExtent.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace grivo {

/// One drawing operation, as recorded for tests. Positions are surface twips.
struct DrawOp {
    enum class Kind { Clear, Line, Rectangle, Text };
    Kind kind;
    QPointF from;      ///< line start, rectangle corner or text position
    QPointF to;        ///< line end or opposite rectangle corner
    QColor color;
    int penWidth = 1;
    QString text;
};

/// A picture surface addressed in twips: a persistent backing image that the drawing
/// operations paint on and that the widget shows, a background picture with an optional
/// size-to-picture mode, a pen (width in pixels, colours, current position) and a font.
class DrawingSurface : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent = nullptr);

    void setTwipsPerPixel(double x, double y);
    double twipsPerPixelX() const { return m_tppX; }
    double twipsPerPixelY() const { return m_tppY; }

    /// Inner size in twips (the scale width and height).
    double scaleWidth() const;
    double scaleHeight() const;
    /// Size including the border, in twips.
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    /// Sets the size including the border, in twips; ignored in size-to-picture mode.
    void setOuterSizeTwips(double width, double height);

    void setBorderStyle(int style);   ///< 0 none, 1 fixed single (one pixel)
    int borderStyle() const { return m_borderStyle; }
    int borderPixels() const { return m_borderStyle == 1 ? 1 : 0; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    bool autoRedraw() const { return m_autoRedraw; }
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    void setClipChildren(bool on) { m_clipChildren = on; }
    bool clipChildren() const { return m_clipChildren; }

    void setBackColor(const QColor &color);
    QColor backColor() const { return m_backColor; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    QColor foreColor() const { return m_foreColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    QColor fillColor() const { return m_fillColor; }
    void setPenWidth(int pixels) { m_penWidth = pixels; }
    int penWidth() const { return m_penWidth; }
    void setSurfaceFont(const QFont &font);
    const QFont &surfaceFont() const { return m_font; }

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    /// Erases the drawing; the background picture stays.
    void clear();
    /// A line in the given colour with the current pen width; the current position moves to its end.
    void drawLine(const QPointF &from, const QPointF &to, const QColor &color);
    /// A rectangle outline in the given colour with the current pen width.
    void drawRectangle(const QPointF &corner, const QPointF &opposite, const QColor &color);
    /// Prints text at the current position in the drawing colour; the position then stands
    /// right after the text on the same line.
    void printText(const QString &text);
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    /// The persistent bitmap, in the screen's device pixels.
    const QImage &image()
    {
        ensureImage();
        endPainting();
        return m_image;
    }

    /// Paints every later line, rectangle and text on painter as well, in the surface's pixels,
    /// so a caller keeps the drawing as vectors (an SVG generator, a printer) or at another
    /// scale (through the painter's transform). painter is not owned and must stay active
    /// until the mirror is set back to nullptr.
    void setMirror(QPainter *painter) { m_mirror = painter; }

    /// Keeps a log of the drawing operations for tests; off unless switched on.
    void setRecording(bool on) { m_recording = on; m_ops.clear(); }
    const QList<DrawOp> &recordedOps() const { return m_ops; }
    void clearRecordedOps() { m_ops.clear(); }

    /// The classic masks of mouse buttons (1 left, 2 right, 4 middle) and of modifier keys
    /// (1 Shift, 2 Ctrl, 4 Alt).
    static short buttonMask(Qt::MouseButtons buttons);
    static short shiftMask(Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    /// Mouse notifications in surface twips; button and shift as the classic masks (1 left,
    /// 2 right, 4 middle; 1 shift, 2 ctrl, 4 alt).
    void mousePressed(short button, short shift, float x, float y);
    void mouseMoved(short button, short shift, float x, float y);
    void mouseReleased(short button, short shift, float x, float y);
    void mouseDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QSizeF outerTwips() const;
    void applySize(const QSize &outer);
    QSize innerPixels() const;
    bool imageFits() const;
    QPointF toPixels(const QPointF &twips) const;
    QRect toWidgetRect(const QRectF &imageRect) const;
    void markDirty(const QPointF &a, const QPointF &b, double margin);
    int msUntilNextFrame() const;
    void flushDirty();
    void usePen(QPainter &painter, const QColor &color, Qt::PenCapStyle cap, Qt::PenJoinStyle join);
    QPainter &painter();
    void endPainting();
    void rebuildImage(bool keepDrawing);
    /// Makes the bitmap a rebuild asked for, before anything reads or draws on it.
    void ensureImage();
    static int dotsPerMeter(double twipsPerPixel);
    void paintBackground(QImage &image) const;
    void emitMouse(QMouseEvent *event, void (DrawingSurface::*signal)(short, short, float, float));
    void record(DrawOp op);
    const QFontMetricsF &metrics() const;
    void forgetMetrics();

    TwipsExtent m_extent;      // the outer size in twips
    double m_tppX = 15.0;
    double m_tppY = 15.0;
    int m_borderStyle = 0;
    bool m_autoRedraw = true;
    bool m_autoSize = false;
    bool m_clipChildren = true;
    QPixmap m_picture;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    QColor m_fillColor = Qt::black;
    int m_penWidth = 1;
    QFont m_font;
    // Of m_font on m_image; built on first use after the font or the bitmap changed. The
    // last text measured is kept too: an axis label is measured, then printed twice.
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable QString m_lastText;
    mutable double m_lastTextWidth = -1; // negative: nothing measured since the last change
    double m_currentX = 0;
    double m_currentY = 0;
    QImage m_image;
    bool m_rebuildPending = false;     // m_image is to be made again before its next use
    bool m_rebuildKeepsDrawing = true; // ... over the drawing it holds, unless a request wiped it
    QPainter m_painter;        // open on m_image between repaints
    struct PenKey {
        QRgb color;
        int width;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
        bool operator==(const PenKey &) const = default;
    };
    std::optional<PenKey> m_painterPen; // the pen usePen() last gave m_painter, while it is open
    QRectF m_dirty;            // image pixels changed since the last repaint request
    QTimer m_flushTimer;       // asks for the repaint of m_dirty at the screen's next frame
    QElapsedTimer m_sinceFlush;
    bool m_recording = false;
    QList<DrawOp> m_ops;
    QPainter *m_mirror = nullptr; // not owned; see setMirror()
};

} // namespace grivo
