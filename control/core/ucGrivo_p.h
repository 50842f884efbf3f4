// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the state of one control and the wiring of its parts.

#include "BodyLayout.h"
#include "ControlDestroyed.h"
#include "Dialogs.h"
#include "DrawingSurface_p.h"
#include "GrivoVariant.h"
#include "LocaleForms.h"
#include "MenuModel.h"
#include "PropertyNotifier.h"
#include "RoutePlayer.h"
#include "RouteRecorder.h"
#include "ScaleSystem.h"
#include "TracePath.h"
#include "Tracer.h"
#include "clsPoints.h"
#include "ucGrivo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace grivo {
class Database;
class HostWindowHook;
class MenuCommands;
class PropertyBag;
class RouteCommands;
class ViewCommands;

/// The value as a member's declared type, converted by the library's own rules (a late-bound
/// caller's argument, a stored property); throws grivo::Error 13 when it cannot become that
/// type, 6 when it does not fit.
QVariant toDeclaredType(const QVariant &value, QMetaType type);
}

/// The stored property values, each initialised to the value of a new control: this is
/// the one table of defaults (Initialise restores it, sizeHint reads the size from it).
struct StoredValues {
    bool autoRedraw = true;
    bool autoSize = false;
    grivo::AxisSettings axisX, axisY;
    float baseStep = 30;
    int borderStyle = 0;
    bool clipControls = true;
    float currentX = 0, currentY = 0;
    float delay = 0;
    short drawWidth = 1;
    bool enableMenu = true;
    QString Errore;
    bool flagExit = false;
    quint32 backColor = 0xFFC0C0, foreColor = 0x0000FF;
    quint32 gridColor = 0, titleColor = 0, textColor = 0;
    int height = 6200, width = 9600;
    grivo::ScaleMargins margins;
    int mapStyle = 0;
    bool mouseScan = false;
    grivo::Variant mouseValueX = grivo::Variant::integer(0);
    grivo::Variant mouseValueY = grivo::Variant::integer(0);
    QPixmap picture;
    QString title;
    bool viewGrid = false, viewPoints = false;
};

class ucGrivoPrivate : public StoredValues
{
public:
    explicit ucGrivoPrivate(ucGrivo *q, GrivoHost *host);
    ~ucGrivoPrivate();

    static ucGrivoPrivate *get(ucGrivo *control) { return control->d.get(); }

    // --- Life cycle and layout -----------------------------------------------------------
    void Create();
    void Initialise();
    void ReadProperties(const grivo::PropertyBag &bag);
    void WriteProperties(grivo::PropertyBag &bag) const;
    /// The run-time setup, once: the point collection, the scale geometry and, in map mode,
    /// the route database. Reading stored properties runs it; a control built in code gets
    /// it when first shown or first needing it, so a host can set MapStyle and the rest first.
    void ensureRunTimeSetup();
    /// The host window's close request is on its way: the control ends if the window then
    /// goes away in answer to it.
    void closeRequested();
    /// The control really ends (its window closed, or it is destroyed): a pending new route
    /// is settled as the designer answers, asked once. Throws ControlDestroyed when the host
    /// destroyed the control while the question was open.
    void EndCreation();
    /// At destruction: settles what EndCreation() has not, then finishes silently what is
    /// left (no dialog but that question).
    void Terminate();
    void Layout();
    void resizeBody(double widthTwips, double heightTwips);
    QSizeF bodyTwips() const;
    /// Follows the control to the top-level window whose close request it watches.
    void watchHostWindow();

    // --- Shared services -----------------------------------------------------------------
    bool isRunTime() const;
    /// Reports a put to the host and emits the notification of every property whose value
    /// changed since the last report.
    void notify(const char *property);
    /// At design time: the static picture is drawn again when the surface next paints.
    void designPictureChanged();
    void publishChanges();
    /// What the notification of a property compares; nothing for the native handles and the
    /// colours' QColor views.
    std::optional<QVariant> notifiedValue(const QMetaProperty &property) const;
    /// Asks the designer whether the pending new route is to be kept; nothing when nobody can
    /// be asked. Throws ControlDestroyed when the host destroyed the control while the
    /// question was open: the answer has then settled the route on its own connection.
    std::optional<bool> askToKeepPendingRoute(const QString &question);
    /// A message box with the library's title unless another is given.
    grivo::Dialogs::Answer message(const QString &text, grivo::Dialogs::Buttons buttons, grivo::Dialogs::Icon icon,
                                   const QString &title = QString(), int defaultButton = 0);
    void PrintTitle();
    void StopDrawing();
    void UpdateRouteMenus();
    void EnableRouteMenus(bool enable);
    void SurfaceMousePress(short button, short shift, float x, float y);
    void SurfaceMouseMove(short button, short shift, float x, float y);

    // --- Tracing -------------------------------------------------------------------------
    using ControlDestroyed = grivo::ControlDestroyed;
    /// Lets events run once (or, unless always, only when they have not run during this
    /// millisecond); false when the control was destroyed meanwhile.
    bool letEventsRunAlive(bool always = true);
    /// As letEventsRunAlive(), throwing ControlDestroyed instead of returning false.
    void letEventsRun(bool always = true)
    {
        if (!letEventsRunAlive(always))
            throw ControlDestroyed{};
    }
    /// Runs what lets handlers run (a signal, a modal window, a nested call) and returns its
    /// result; throws ControlDestroyed when the control did not survive it.
    template<typename Run>
    auto surviving(Run &&run)
    {
        const QPointer<ucGrivo> alive(q);
        if constexpr (std::is_void_v<std::invoke_result_t<Run>>) {
            run();
            if (!alive)
                throw ControlDestroyed{};
        } else {
            auto result = run();
            if (!alive)
                throw ControlDestroyed{};
            return result;
        }
    }
    /// Traces the path with a tracer of its own (a copy of the vertices, so a nested
    /// tracing may replace them). Throws ControlDestroyed.
    bool TracePolyline();
    /// The end of a completed tracing: the title, a chance for events, FinishDrawing.
    bool finishTrace();
    /// StartDrawing, then a chance for events; false when a handler cancelled the drawing.
    /// Throws ControlDestroyed.
    bool announceDrawing();

    // --- Route database -------------------------------------------------------------------
    QString RouteDatabaseFile() const;
    /// Opens the route database, replacing the connection; the designer decides first on a
    /// route pending in the old one. Throws ControlDestroyed when the host destroyed the
    /// control while that question was open.
    void OpenRouteDatabase();
    /// The open (or failed) connection; a missing one fails with error 91.
    grivo::Database &routeConnection();

    // --- The parts over their hosts (ControlHosts.cpp) ----------------------------------------
    std::unique_ptr<grivo::RouteRecorder> makeRecorder();
    std::unique_ptr<grivo::HostWindowHook> makeWindowHook();
    std::unique_ptr<grivo::ScaleSystem::Host> makeScaleHost();
    std::unique_ptr<grivo::TracePath> makeTracePath();
    std::unique_ptr<grivo::RoutePlayer> makePlayer();
    std::unique_ptr<grivo::RouteCommands> makeRouteCommands();
    std::unique_ptr<grivo::ViewCommands> makeViewCommands();
    /// The tracer's view of this control, for one tracing.
    std::unique_ptr<grivo::Tracer::Control> makeTracedControl();

    // --- Scale system --------------------------------------------------------------------
    /// Clears and hides the surface, then draws the frame, ticks and labels of both axes on
    /// it; false on an early exit. Events run between ticks: throws ControlDestroyed when a
    /// handler destroyed the control meanwhile.
    bool drawAxes();
    /// Gives the surface the pen of tracing: ForeColor and DrawWidth.
    void useTracingPen();
    /// At design time, what the values show at run time without running anything: the
    /// background and picture, the axes in scale-system mode, the title.
    void drawDesignTimePicture();
    /// The menu commands' switch: the mode is set directly, so nothing is reported as changed.
    void SwitchMode(ucGrivo::enMapStyle mode);
    /// Brings the menus and the drawing in line with the mode (nothing while EnableMenu is off);
    /// a chart that cannot be drawn and left no Errore is told as "Coordinate non valide".
    void ApplyMapStyle();
    /// Rebuilds the host window's menu with the entries of the mode. False when the control has
    /// no host window.
    bool rebuildHostWindowMenu(ucGrivo::enMapStyle mode);
    /// MouseValueX/Y from a surface position, with the geometry of the last scale computation.
    void updateMouseValues(float x, float y);

    ucGrivo *const q;
    GrivoHost *host;                       // not owned
    QPointer<grivo::DrawingSurface> pic_main;   // child of the body
    QPointer<QLabel> pic_icon;                  // hidden child of the body

    // Private state.
    std::unique_ptr<clsPoints> Points;
    // Shared only with an open question about a pending route, which may outlast the control.
    std::shared_ptr<grivo::Database> RouteConnection;
    bool DatabaseTried = false;
    bool DatabaseFailed = false;
    bool DrawingInProgress = false;
    bool DrawingPaused = false;
    unsigned TracingNumber = 0;            // a new number replaces the running tracing
    std::unique_ptr<grivo::RouteRecorder> const recorder = makeRecorder(); // the new route's state
    std::unique_ptr<grivo::TracePath> const path = makeTracePath(); // the vertices of the next tracing
    std::unique_ptr<grivo::RoutePlayer> const player = makePlayer(); // the current route and its playback
    bool RunTimeSetupDone = false;
    bool DesignPictureStale = true;         // at design time: redrawn at the surface's next paint
    QPointer<QWidget> WatchedWindow;        // the host's top-level window, not owned
    bool WindowClosing = false;             // its close request is being answered
    grivo::PropertyNotifier notifier;
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    grivo::LocaleForms localeForms;        // the user's date and number forms, read at creation
    std::unique_ptr<grivo::ScaleSystem::Host> const scaleHost = makeScaleHost();
    grivo::ScaleSystem scale{*scaleHost};  // the coordinate system over axisX, axisY and margins
    grivo::MenuModel menus;
    std::unique_ptr<grivo::MenuCommands> commands; // the popup menus' commands, by item name
    std::unique_ptr<grivo::HostWindowHook> windowHook; // the host window's menu entries and keep-on-top
    std::optional<grivo::BodyLayout> body; // from creation on: the body and the surface inside it
};
