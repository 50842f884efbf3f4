// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The private part of the control: its life cycle and layout, and the services its parts share.

#include "Database.h"
#include "GrivoHost.h"
#include "GrivoLibrary_p.h"
#include "HostWindowHook.h"
#include "MenuCommands.h"
#include "basAbout.h"
#include "basConvert.h"
#include "fabout.h"
#include "frmList.h"
#include "frmUnit.h"
#include "ucGrivo_p.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <cmath>

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {

// Faces of the original platform map to installed ones with the same metrics.
void installFontSubstitutes()
{
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    Q_UNUSED(done);
}

/// Whether the program's main loop has ended (QCoreApplication::aboutToQuit), for the
/// application object of the time: a test program may make a new one.
class MainLoopWatch
{
public:
    void follow()
    {
        if (m_application == QCoreApplication::instance())
            return;
        m_application = QCoreApplication::instance();
        m_ended = false;
        if (m_application)
            QObject::connect(m_application, &QCoreApplication::aboutToQuit, m_application, [this] { m_ended = true; });
    }
    bool ended() const { return m_application && m_ended; }

private:
    QPointer<QCoreApplication> m_application; // not owned
    bool m_ended = false;
};

MainLoopWatch &mainLoopWatch()
{
    static MainLoopWatch watch;
    return watch;
}

/// A question needs someone at the screen and an event loop to show it in: not without an
/// application, nor once the program has ended its main loop and runs none, nor while the
/// application goes away.
bool somebodyToAsk()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) && !QCoreApplication::closingDown()
           && !(mainLoopWatch().ended() && QThread::currentThread()->loopLevel() == 0);
}

/// The answer about a pending route, given after the host destroyed its control: it is
/// carried out on the connection the route was pending in, which goes with it.
void settleOrphanedRoute(const std::shared_ptr<grivo::Database> &connection, bool keep)
{
    if (!connection || !connection->isOpen())
        return;
    try {
        if (keep)
            connection->commit();
        else
            connection->rollback();
    } catch (const grivo::Error &error) {
        qCWarning(grivo::lcRoutes).noquote() << error.description();
    }
}
} // namespace

// ============================================================================================
// Life cycle and layout
// ============================================================================================

ucGrivoPrivate::ucGrivoPrivate(ucGrivo *control, GrivoHost *containerHost)
    : q(control)
    , host(containerHost)
    , notifier(control, ucGrivo::staticMetaObject.propertyOffset(),
               [this](const QMetaProperty &property) { return notifiedValue(property); })
{
}

ucGrivoPrivate::~ucGrivoPrivate() = default;

bool ucGrivoPrivate::isRunTime() const
{
    return !host || host->userMode();
}

void ucGrivoPrivate::notify(const char *property)
{
    Q_EMIT q->propertyChanged(QString::fromLatin1(property));
    if (!isRunTime())
        designPictureChanged();
    publishChanges();
}

void ucGrivoPrivate::designPictureChanged()
{
    // Drawn at the next paint, not now: a form being loaded sets many values in a row.
    DesignPictureStale = true;
    pic_main->update();
}

void ucGrivoPrivate::publishChanges()
{
    notifier.publish();
}

std::optional<QVariant> ucGrivoPrivate::notifiedValue(const QMetaProperty &property) const
{
    // Pictures compare by identity, and the minima and maxima by what is stored: their getters
    // may rewrite a date axis's defaults. The native handles change only with the surface's
    // native window, reported by its own event; a colour's QColor view shares its uint's
    // signal, which the uint emits once.
    const QByteArray name = property.name();
    if (name == "hDC" || name == "hwnd" || property.metaType() == QMetaType::fromType<QColor>())
        return std::nullopt;
    if (name == "Picture")
        return picture.cacheKey();
    if (name == "MinX")
        return axisX.min;
    if (name == "MaxX")
        return axisX.max;
    if (name == "MinY")
        return axisY.min;
    if (name == "MaxY")
        return axisY.max;
    return property.read(q);
}

std::optional<bool> ucGrivoPrivate::askToKeepPendingRoute(const QString &question)
{
    if (!somebodyToAsk())
        return std::nullopt;
    // The host may destroy the control while the box is open. The control's end then leaves
    // the route to this answer, and the connection with the route's transaction waits here.
    const std::shared_ptr<grivo::Database> connection = RouteConnection;
    const QPointer<ucGrivo> alive(q);
    // A window that is closing, or going away, is no parent for the box.
    QWidget *window = q->window();
    const bool keep = Dialogs::show(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question, GrivoLibrary::title(), 0,
                                    window->isVisible() ? window : nullptr)
                      == Dialogs::Answer::Yes;
    if (!alive) {
        settleOrphanedRoute(connection, keep);
        throw ControlDestroyed{};
    }
    return keep;
}

Dialogs::Answer ucGrivoPrivate::message(const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon,
                                        const QString &title, int defaultButton)
{
    return Dialogs::show(text, buttons, icon, title.isEmpty() ? GrivoLibrary::title() : title, defaultButton,
                         q->window());
}

void ucGrivoPrivate::Create()
{
    installFontSubstitutes();
    mainLoopWatch().follow();
    commands = std::make_unique<grivo::MenuCommands>(*this);
    windowHook = makeWindowHook();

    localeForms = grivo::LocaleForms::current();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    TwipsPerPixelX = 1440.0 / dpiX;
    TwipsPerPixelY = 1440.0 / dpiY;

    Errore.clear();
    flagExit = false;

    q->setAutoFillBackground(true);
    pic_main = new grivo::DrawingSurface(q);
    pic_main->setObjectName(QStringLiteral("pic_main"));
    pic_main->setFocusPolicy(Qt::ClickFocus); // for the Esc key of the cancel command
    pic_main->setTwipsPerPixel(TwipsPerPixelX, TwipsPerPixelY);
    pic_main->setSurfaceFont(QGuiApplication::font());
    body.emplace(*q, *pic_main, TwipsPerPixelX, TwipsPerPixelY);
    pic_icon = new QLabel(q);
    pic_icon->setObjectName(QStringLiteral("pic_icon"));
    pic_icon->setPixmap(GrivoLibrary::emblem(32));
    pic_icon->hide();

    pic_main->installEventFilter(q);
    // Mouse events arrive from Qt's event loop, which must never see an exception: a failure
    // in the control or in a host's handler ends in Errore instead.
    const auto guarded = [this](auto &&action) {
        try {
            action();
        } catch (const grivo::Error &error) {
            Errore = error.description();
        }
    };
    QObject::connect(pic_main, &grivo::DrawingSurface::mousePressed, q, [this, guarded](short button, short shift, float x, float y) {
        guarded([&] { SurfaceMousePress(button, shift, x, y); });
    });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseMoved, q, [this, guarded](short button, short shift, float x, float y) {
        guarded([&] { SurfaceMouseMove(button, shift, x, y); });
    });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseReleased, q, [this, guarded](short button, short shift, float x, float y) {
        if (isRunTime())
            guarded([&] { Q_EMIT q->MouseUp(button, shift, x, y); });
    });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseDoubleClicked, q, [this, guarded] {
        if (!isRunTime() || !enableMenu || mapStyle != ucGrivo::Grivo)
            return;
        try {
            guarded([this] { player->doubleClick(); });
        } catch (const ControlDestroyed &) {
            // the control went away while events ran; nothing of it may be touched
        }
    });
}

void ucGrivoPrivate::Initialise()
{
    static_cast<StoredValues &>(*this) = StoredValues{};
    pic_main->setAutoRedraw(true);
    pic_main->setBorderStyle(0);
    pic_main->setPenWidth(1);
    resizeBody(width, height);
    pic_main->setBackColor(convert::colorFromValue(backColor));
    pic_main->setForeColor(convert::colorFromValue(foreColor));
    pic_main->setFillColor(convert::colorFromValue(foreColor));
}

void ucGrivoPrivate::ensureRunTimeSetup()
{
    if (RunTimeSetupDone || !isRunTime())
        return;
    RunTimeSetupDone = true;
    if (!Points)
        Points = std::make_unique<clsPoints>();
    windowHook->InstallMenuHook();
    if (mapStyle == ucGrivo::Grivo) {
        try {
            scale.compute();
        } catch (const grivo::Error &) {
            // intended: an inverted range matters only in scale-system mode
        }
        if (!DatabaseTried) // a switch to map mode may have opened it already
            OpenRouteDatabase();
    } else {
        scale.computeQuiet();
    }
}

void ucGrivoPrivate::closeRequested()
{
    // The window's own handler answers after this filter: only a hide that follows shows the
    // request accepted, and a refused one leaves nothing behind once its delivery is over.
    WindowClosing = true;
    QMetaObject::invokeMethod(q, [this] { WindowClosing = false; }, Qt::QueuedConnection);
}

void ucGrivoPrivate::EndCreation()
{
    WindowClosing = false;
    recorder->end();
}

void ucGrivoPrivate::Terminate()
{
    flagExit = true;
    try {
        EndCreation();
    } catch (...) {
        // intended: termination goes on whatever the question or the database do
    }
    try {
        frmUnit::closeInstance();
        frmList::closeInstance();
        fabout::closeInstance();
    } catch (...) {
        // intended: termination goes on whatever the list window does
    }
    // A question about a pending route that is still open keeps its own reference, and its
    // answer settles the route; otherwise nothing is pending any more.
    RouteConnection.reset();
    if (windowHook)
        windowHook->Terminate();
    menus.onChanged = nullptr;
    Points.reset();
}

void ucGrivoPrivate::watchHostWindow()
{
    QWidget *window = q->window();
    if (window == WatchedWindow)
        return;
    if (WatchedWindow)
        WatchedWindow->removeEventFilter(q);
    WatchedWindow = window;
    window->installEventFilter(q); // the control itself when it is a window of its own
}

QSizeF ucGrivoPrivate::bodyTwips() const
{
    return body->twips();
}

void ucGrivoPrivate::resizeBody(double widthTwips, double heightTwips)
{
    body->resize(widthTwips, heightTwips);
    // The resize event comes late or not at all (hidden body, same pixels); lay out now.
    Layout();
}

void ucGrivoPrivate::Layout()
{
    if (!flagExit && body)
        body->layOut(autoSize);
}

void ucGrivoPrivate::SurfaceMousePress(short button, short shift, float x, float y)
{
    if (!isRunTime())
        return;
    if (button == 2 && shift == 0 && enableMenu) {
        const QPoint at(int(std::lround(x / TwipsPerPixelX)), int(std::lround(y / TwipsPerPixelY)));
        if (!commands->showPopup(pic_main->mapToGlobal(at)))
            return; // the control went away while the menu or its command ran
    }
    if (button == 1 && shift == 0) {
        if (mapStyle != ucGrivo::Grivo)
            updateMouseValues(x, y);
        else if (!recorder->press(x, y))
            return; // a point of a new route that could not be recorded raises no event
    }
    Q_EMIT q->MouseDown(button, shift, x, y);
}

void ucGrivoPrivate::SurfaceMouseMove(short button, short shift, float x, float y)
{
    if (!isRunTime())
        return;
    if (!recorder->move(button, shift, x, y))
        return;
    const bool drawingFreehand = button == 1 && shift == 0 && recorder->lineDrawMode();
    if (mouseScan && mapStyle == ucGrivo::ScaleSystem && !drawingFreehand)
        updateMouseValues(x, y);
    Q_EMIT q->MouseMove(button, shift, x, y);
}

// ============================================================================================
// Shared services
// ============================================================================================

void ucGrivoPrivate::PrintTitle()
{
    if (!q->isEnabled())
        return;
    pic_main->setCurrentX(pic_main->textWidth(QStringLiteral("x")));
    pic_main->setCurrentY(0);
    pic_main->setForeColor(convert::colorFromValue(titleColor));
    pic_main->printText(title);
}

void ucGrivoPrivate::StopDrawing()
{
    DrawingInProgress = false;
    DrawingPaused = false;
    if (mapStyle == ucGrivo::Grivo)
        UpdateRouteMenus();
    flagExit = true;
    pic_main->clear();
}

void ucGrivoPrivate::UpdateRouteMenus()
{
    if (enableMenu)
        menus.showTracingState(DrawingInProgress, DrawingPaused);
}

void ucGrivoPrivate::EnableRouteMenus(bool enable)
{
    menus.setRouteCommandsEnabled(enable);
}
