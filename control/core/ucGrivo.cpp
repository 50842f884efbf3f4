// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ucGrivo.h"

#include "GrivoHost.h"
#include "MenuCommands.h"
#include "basAbout.h"
#include "basAxisLimits.h"
#include "basConvert.h"
#include "tyPoint.h"
#include "ucGrivo_p.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {
using grivo::convert::CR;
} // namespace

GrivoHost::~GrivoHost() = default;

QFont GrivoHost::ambientFont() const
{
    return QGuiApplication::font();
}

// ============================================================================================
// The control
// ============================================================================================

ucGrivo::ucGrivo(QWidget *parent, GrivoHost *host)
    : QWidget(parent)
    , d(std::make_unique<ucGrivoPrivate>(this, host))
{
    d->Create();
    d->Initialise();
    // The point collection is plain memory; the route database waits for the first show.
    if (d->isRunTime())
        d->Points = std::make_unique<clsPoints>();
    d->publishChanges();
}

ucGrivo::~ucGrivo()
{
    if (d->WatchedWindow)
        d->WatchedWindow->removeEventFilter(this);
    d->Terminate();
}

QSize ucGrivo::sizeHint() const
{
    const StoredValues defaults;
    return QSize(int(std::lround(defaults.width / d->TwipsPerPixelX)), int(std::lround(defaults.height / d->TwipsPerPixelY)));
}

void ucGrivo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    d->watchHostWindow();
    d->ensureRunTimeSetup();
}

void ucGrivo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        d->notify("Enabled");
        break;
    case QEvent::FontChange:
        // The surface measures and prints with the control's font, however it was set.
        d->pic_main->setSurfaceFont(font());
        d->notify("Font");
        break;
    case QEvent::ParentChange:
        if (isVisible())
            d->watchHostWindow();
        break;
    default:
        break;
    }
}

bool ucGrivo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->pic_main && event->type() == QEvent::WinIdChange) {
        Q_EMIT hDCChanged();
        Q_EMIT hwndChanged();
    } else if (watched == d->pic_main && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (d->commands->escapePressed())
            return true;
    } else if (watched == d->WatchedWindow && event->type() == QEvent::Close) {
        d->closeRequested();
    } else if (watched == d->WatchedWindow && event->type() == QEvent::Hide && d->WindowClosing) {
        // The window goes away in answer to its close request: the control ends with it.
        try {
            d->EndCreation();
        } catch (const ucGrivoPrivate::ControlDestroyed &) {
            return false; // the host destroyed the control meanwhile: nothing of it may be touched
        }
    } else if (watched == d->pic_main && !d->isRunTime()) {
        if (event->type() == QEvent::Resize)
            d->designPictureChanged();
        else if (event->type() == QEvent::Paint && d->DesignPictureStale)
            d->drawDesignTimePicture(); // into the bitmap that the surface then paints
    }
    return QWidget::eventFilter(watched, event);
}

void ucGrivo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->Layout();
}

void ucGrivo::mousePressEvent(QMouseEvent *event)
{
    // A press on the frame around the surface counts as a press on the surface, unshifted.
    const QPointF pos = event->position();
    const short button = grivo::DrawingSurface::buttonMask(event->button());
    const short shift = grivo::DrawingSurface::shiftMask(event->modifiers());
    try {
        d->SurfaceMousePress(button, shift, float(pos.x() * d->TwipsPerPixelX), float(pos.y() * d->TwipsPerPixelY));
    } catch (const grivo::Error &error) {
        d->Errore = error.description(); // never into Qt's event loop
    }
}

// --- Appearance and the drawing surface ------------------------------------------------------

bool ucGrivo::AutoRedraw() const { return d->autoRedraw; }

void ucGrivo::setAutoRedraw(bool value)
{
    d->autoRedraw = value;
    d->pic_main->setAutoRedraw(value);
    d->notify("AutoRedraw");
}

bool ucGrivo::AutoSize() const { return d->autoSize; }

void ucGrivo::setAutoSize(bool value)
{
    d->autoSize = value;
    d->pic_main->setAutoSize(value);
    d->Layout();
    d->notify("AutoSize");
}

ucGrivo::enBorderStyle ucGrivo::BorderStyle() const { return enBorderStyle(d->borderStyle); }

void ucGrivo::setBorderStyle(enBorderStyle value)
{
    d->pic_main->setBorderStyle(int(std::int16_t(value)));
    // The stored value is the style the surface took (any value but 1 is no border), so the
    // getter reads it without asking the surface.
    d->borderStyle = d->pic_main->borderStyle();
    d->Layout();
    d->notify("BorderStyle");
}

QPixmap ucGrivo::Picture() const { return d->picture; }

void ucGrivo::setPicture(const QPixmap &value)
{
    d->picture = value;
    d->pic_main->setPicture(value);
    if (d->autoSize)
        d->Layout();
    d->notify("Picture");
}

int ucGrivo::Width() const { return d->width; }

void ucGrivo::setWidth(int value)
{
    d->width = value;
    d->resizeBody(value, d->bodyTwips().height());
    d->notify("Width");
}

int ucGrivo::Height() const { return d->height; }

void ucGrivo::setHeight(int value)
{
    d->height = value;
    d->resizeBody(d->bodyTwips().width(), value);
    d->notify("Height");
}

uint ucGrivo::BackColor() const { return d->backColor; }

void ucGrivo::setBackColor(uint value)
{
    d->backColor = value;
    const QColor color = convert::colorFromValue(value);
    d->pic_main->setBackColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    QWidget::setPalette(palette);
    d->notify("BackColor");
}

uint ucGrivo::ForeColor() const { return d->foreColor; }

void ucGrivo::setForeColor(uint value)
{
    d->foreColor = value;
    d->pic_main->setForeColor(convert::colorFromValue(value));
    d->pic_main->setFillColor(convert::colorFromValue(value));
    d->notify("ForeColor");
}

uint ucGrivo::TitleColor() const { return d->titleColor; }

void ucGrivo::setTitleColor(uint value)
{
    d->titleColor = value;
    d->notify("TitleColor");
}

uint ucGrivo::TextColor() const { return d->textColor; }

void ucGrivo::setTextColor(uint value)
{
    d->textColor = value;
    d->notify("TextColor");
}

// --- The colours as QColor ------------------------------------------------------------------------

namespace {
// Each view goes through its uint's setter, so the two never disagree and every rule and
// report of the uint applies.
void putColor(ucGrivo &control, void (ucGrivo::*setter)(uint), const QColor &color)
{
    if (!color.isValid())
        return;
    (control.*setter)(convert::colorValue(color));
}
} // namespace

QColor ucGrivo::BackQColor() const { return convert::colorFromValue(d->backColor); }
void ucGrivo::setBackQColor(const QColor &value) { putColor(*this, &ucGrivo::setBackColor, value); }
QColor ucGrivo::ForeQColor() const { return convert::colorFromValue(d->foreColor); }
void ucGrivo::setForeQColor(const QColor &value) { putColor(*this, &ucGrivo::setForeColor, value); }
QColor ucGrivo::TitleQColor() const { return convert::colorFromValue(d->titleColor); }
void ucGrivo::setTitleQColor(const QColor &value) { putColor(*this, &ucGrivo::setTitleColor, value); }
QColor ucGrivo::TextQColor() const { return convert::colorFromValue(d->textColor); }
void ucGrivo::setTextQColor(const QColor &value) { putColor(*this, &ucGrivo::setTextColor, value); }
QColor ucGrivo::GridQColor() const { return convert::colorFromValue(d->gridColor); }
void ucGrivo::setGridQColor(const QColor &value) { putColor(*this, &ucGrivo::setGridColor, value); }

bool ucGrivo::Enabled() const { return isEnabled(); }

QFont ucGrivo::Font() const { return font(); }

short ucGrivo::DrawWidth() const { return d->drawWidth; }

void ucGrivo::setDrawWidth(short value)
{
    short width = 1;
    try {
        int w = value <= 0 ? 1 : value;
        const float surfaceWidth = float(d->pic_main->scaleWidth());
        // The half width has to fit an Integer, as the bound's own arithmetic did.
        (void)convert::toInteger(surfaceWidth / 2.0f);
        if (surfaceWidth / 2 < float(w))
            w = convert::toLong(surfaceWidth) / 2;
        width = convert::toInteger(w);
    } catch (const grivo::Error &) {
        width = 1; // the failure is not reported, as documented
    }
    d->drawWidth = width;
    d->pic_main->setPenWidth(width);
    d->notify("DrawWidth");
}

float ucGrivo::CurrentX() const { return d->currentX; }

void ucGrivo::setCurrentX(float value)
{
    d->currentX = value;
    if (d->isRunTime())
        d->pic_main->setCurrentX(value);
    d->notify("CurrentX");
}

float ucGrivo::CurrentY() const { return d->currentY; }

void ucGrivo::setCurrentY(float value)
{
    d->currentY = value;
    if (d->isRunTime())
        d->pic_main->setCurrentY(value);
    d->notify("CurrentY");
}

QString ucGrivo::Title() const { return d->title; }

void ucGrivo::setTitle(const QString &value)
{
    d->title = convert::trimBlanks(value);
    if (d->isRunTime() && !d->title.isEmpty())
        d->PrintTitle();
    d->notify("Title");
}

bool ucGrivo::ClipControls() const { return d->pic_main->clipChildren(); }

void ucGrivo::setClipControls(bool)
{
    d->clipControls = true;
    if (!d->isRunTime()) {
        d->message(QStringLiteral("Impossibile assegnare a una proprietà di sola lettura.") + CR + CR
                       + QStringLiteral("La proprietà 'ClipControls' deve essere impostata a 'True'"),
                   Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
}

int ucGrivo::hDC() const
{
    // X11 has no device contexts: the drawable of the surface is its window.
    return int(d->pic_main->winId());
}

int ucGrivo::hwnd() const
{
    return int(d->pic_main->winId());
}

float ucGrivo::TextHeight(const QString &strLine) const
{
    return float(d->pic_main->textHeight(strLine));
}

float ucGrivo::TextWidth(const QString &strLine) const
{
    return float(d->pic_main->textWidth(strLine));
}

void ucGrivo::About()
{
    grivo::about::ShowControlAbout(0, QString(), d->pic_icon->pixmap());
}

// --- Tracing properties ------------------------------------------------------------------------

float ucGrivo::BaseStep() const { return d->baseStep; }

void ucGrivo::setBaseStep(float value)
{
    if (std::isnan(value))
        throw grivo::Error::typeMismatch(); // a clamp cannot place it
    d->baseStep = std::clamp(value, 0.0f, 64000.0f);
    d->notify("BaseStep");
}

float ucGrivo::Delay() const { return d->delay; }

void ucGrivo::setDelay(float value)
{
    if (std::isnan(value))
        throw grivo::Error::typeMismatch(); // a clamp cannot place it
    d->delay = std::clamp(value, 0.0f, 60000.0f);
    d->notify("Delay");
}

bool ucGrivo::ViewPoints() const { return d->viewPoints; }

void ucGrivo::setViewPoints(bool value)
{
    d->viewPoints = value;
    d->notify("ViewPoints");
}

bool ucGrivo::FlagExit() const { return d->flagExit; }

void ucGrivo::setFlagExit(bool value)
{
    if (!d->isRunTime())
        throw grivo::Error(grivo::errors::FlagExitAtDesignTime,
                           QStringLiteral("Impossibile impostare FlagExit in fase di progettazione"));
    d->flagExit = value;
    if (value)
        d->StopDrawing();
    d->notify("FlagExit");
}

QString ucGrivo::Errore() const { return d->Errore; }

// --- Points ------------------------------------------------------------------------------------

namespace {
clsPoints &pointsOf(const std::unique_ptr<clsPoints> &points)
{
    // At design time there is no collection, as a member call on a missing object fails.
    if (!points)
        throw grivo::Error::objectNotSet();
    return *points;
}
} // namespace

bool ucGrivo::Point_Add(const QVariant &x, const QVariant &Y, const QString &Key)
{
    if (!d->isRunTime())
        return false;
    try {
        if (d->mapStyle == ScaleSystem) {
            namespace limits = grivo::axislimits;
            using namespace grivo::errors;
            limits::check(x, {QStringLiteral("X"), d->axisX.asDate, MinX().toFloat(), MaxX().toFloat(), XBelowMin, XAboveMax});
            limits::check(Y, {QStringLiteral("Y"), d->axisY.asDate, MinY().toFloat(), MaxY().toFloat(), YBelowMin, YAboveMax});
        }
        pointsOf(d->Points).Add(x, Y, convert::trimBlanks(Key));
        return true;
    } catch (const grivo::Error &error) {
        d->Errore = error.description();
        d->publishChanges();
        throw;
    }
}

tyPoint *ucGrivo::Point_Item(const QVariant &Index)
{
    return pointsOf(d->Points).Item(Index);
}

int ucGrivo::Point_Index(const QString &Key)
{
    return pointsOf(d->Points).Index(Key);
}

int ucGrivo::Point_Count()
{
    return pointsOf(d->Points).Count();
}

void ucGrivo::Point_Clear()
{
    pointsOf(d->Points).Clear();
}

// --- Map mode and routes ---------------------------------------------------------------------

QString ucGrivo::Tracciato() const { return d->player->currentRoute(); }

bool ucGrivo::DisegnaTracciato(const QString &DrawName)
{
    if (!isEnabled())
        return false;
    try {
        d->ensureRunTimeSetup();
        const bool played = d->player->play(DrawName);
        d->publishChanges();
        return played;
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // the control went away while events ran; nothing of it may be touched
    }
}

// --- The values under the mouse -----------------------------------------------------------------

bool ucGrivo::MouseScan() const { return d->mouseScan; }

void ucGrivo::setMouseScan(bool value)
{
    d->mouseScan = value;
    d->notify("MouseScan");
}

QVariant ucGrivo::MouseValueX() const { return d->mouseValueX.toQVariant(); }
QVariant ucGrivo::MouseValueY() const { return d->mouseValueY.toQVariant(); }

