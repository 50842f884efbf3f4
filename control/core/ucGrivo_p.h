#pragma once

// Private to the library: the state of one control and the routines the Parts of the
// control share. Tests include it to observe what the public interface does not show.

#include "../scale/ScaleMap.h"
#include "Dialogs.h"
#include "DrawingSurface_p.h"
#include "GrivoVariant.h"
#include "clsPoints.h"
#include "ucGrivo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace grivo {
class AxisRenderer;
class Database;
}

/// The captions and enabled states of the route commands, kept for the popup menu and
/// its system-menu mirror, which read them when they are shown.
struct RouteMenuState {
    QString execCaption = QStringLiteral("Esegui tracciato");             // mnuExec
    QString execSystemCaption = QStringLiteral("Esegui tracciato...");    // system-menu 1102
    bool viewEnabled = true;        // mnuView, 1101
    bool execEnabled = true;        // mnuExec, 1102
    bool cancelEnabled = false;     // mnuCancel, 1103
    bool removeEnabled = true;      // mnuRemove, 1105
    bool lineDrawEnabled = true;    // mnuLineDraw, 1107
    bool pointDrawEnabled = true;   // mnuPointDraw, 1108
    bool commitEnabled = false;     // mnuCommit, 1109
    bool xyStyleEnabled = true;     // mnuXYStyle, 1111
};

/// Wait bookkeeping of one trace: each step is due at the trace's start plus the delays
/// of the steps so far, so the average speed holds even when single waits wake late.
struct WaitSchedule {
    double dueMs = -1; // negative until the first wait of the trace
};

class GRIVO_EXPORT ucGrivoPrivate
{
public:
    explicit ucGrivoPrivate(ucGrivo *q, GrivoHost *host);
    ~ucGrivoPrivate();

    static ucGrivoPrivate *get(ucGrivo *control) { return control->d.get(); }

    // --- Life cycle and layout -----------------------------------------------------------
    void Create();
    void Initialise();
    void RunTimeSetup();
    void Terminate();
    void Layout();
    void resizeBody(double widthTwips, double heightTwips);
    QSizeF bodyTwips() const;
    void FramePress(short button, short shift, float x, float y);

    // --- Shared services -----------------------------------------------------------------
    bool isRunTime() const;
    void notify(const char *property);
    void setError(const QString &text) { Errore = text; }
    /// A message box with the library's title unless another is given.
    grivo::Dialogs::Answer message(const QString &text, grivo::Dialogs::Buttons buttons, grivo::Dialogs::Icon icon,
                                   const QString &title = QString(), int defaultButton = 0);
    void WaitDelay(WaitSchedule *schedule = nullptr);
    void PrintTitle();
    void StopDrawing();
    void UpdateRouteMenus();
    void EnableRouteMenus(bool enable);
    void SurfaceMousePress(short button, short shift, float x, float y);

    // --- Tracing -------------------------------------------------------------------------
    /// Thrown when the control was destroyed by a handler that ran during a wait.
    struct ControlDestroyed {};
    /// Lets events run once (or, unless always, only when they have not run for a
    /// millisecond); false when the control was destroyed meanwhile.
    bool letEventsRunAlive(bool always = true);
    /// Sleeps on the event loop while the trace is paused; stop becomes true on FlagExit.
    void waitWhilePaused(WaitSchedule *schedule, bool &stop);
    /// Fills TraceX/TraceY with count vertices, letting events run after each one and
    /// stopping early on FlagExit (the tracing then ends at its first check).
    void fillTrace(std::size_t count, const std::function<std::pair<double, double>(std::size_t)> &vertex);
    /// The failure path of loading points for a trace: flags off, Errore set.
    void failLoading(const grivo::Error &error);
    bool PrepareMapTrace(int &count);
    bool PrepareScaleTrace(int &count);
    bool TracePolyline();
    void drawVertexMarker(double x, double y);

    // --- Route database and playback -------------------------------------------------------
    QString RouteDatabaseFile() const;
    void OpenRouteDatabase();
    /// The open (or failed) connection; a missing one fails with error 91.
    grivo::Database &routeConnection();
    /// Throws ControlDestroyed, as TracePolyline does.
    bool PlayRoute(bool choose);
    /// Sends one point of the route being created (NewRouteName, NewRouteBranch,
    /// NewRouteOrdinal); a table whose columns do not fit the values fails with its own text.
    void InsertRoutePoint(float x, float y);
    short CountRouteBranches();
    bool LoadRouteBranch(short branch);
    QString ChooseRoute(const QString &caption);
    void MapDoubleClick();

    // --- Scale system --------------------------------------------------------------------
    /// The coordinate-system values as the scale map takes them; reading MinX ... MaxY
    /// through their getters gives a date axis on the number defaults the current year.
    grivo::ScaleMap::Settings scaleSettings();
    /// Recomputes scaleMap. Returns true; a minimum above its maximum is thrown as
    /// grivo::Error 1028 or 1029.
    bool ComputeScale();
    /// Recomputes scaleMap taking an empty or inverted range as 1, without errors.
    void RecomputeScaleQuiet();
    /// Draws the frame, ticks and labels of both axes on the hidden surface; false on an
    /// early exit. alive turns null when a handler destroyed the control meanwhile.
    bool drawAxes(const QPointer<ucGrivo> &alive);
    bool drawAxis(grivo::AxisRenderer &renderer, Qt::Orientation orientation, const QPointer<ucGrivo> &alive);
    QVariant minMaxGet(float &field, bool asDate, float defaultValue, bool firstOfYear);
    void minMaxPut(float &field, bool &dateFlag, const char *property, const char *flagProperty,
                   const QVariant &value);
    void clampMargin(float &field, float value, double surfaceSize, const char *property);
    void dateAxisPut(bool &flag, float &min, float &max, int &unit, const char *flagProperty,
                     const char *minProperty, const char *maxProperty, const char *unitProperty, bool value);

    ucGrivo *const q;
    GrivoHost *host;                       // not owned
    QPointer<grivo::DrawingSurface> pic_main;   // child of the body
    QPointer<QLabel> pic_icon;                  // hidden child of the body

    // Stored property values.
    bool autoRedraw = true;
    bool autoSize = false;
    float baseStep = 30;
    int borderStyle = 0;
    float bottomScale = 240;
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
    float leftScale = 480, rightScale = 480, topScale = 240;
    int mapStyle = 0;
    float minX = 0, minY = 0, maxX = 100, maxY = 100;
    bool mouseScan = false;
    grivo::Variant mouseValueX = grivo::Variant::integer(0);
    grivo::Variant mouseValueY = grivo::Variant::integer(0);
    QPixmap picture;
    QString title;
    int unitX = 10, unitY = 10;
    bool viewGrid = false, viewPoints = false;
    bool xAsDate = false, yAsDate = false;

    // Private state.
    std::unique_ptr<clsPoints> Points;
    std::unique_ptr<grivo::Database> RouteConnection;
    QString ControlFolder;
    bool DatabaseTried = false;
    bool DatabaseFailed = false;
    bool DrawingInProgress = false;
    bool DrawingPaused = false;
    short CurrentBranch = 0, BranchCount = 0;
    QString CurrentRoute;                  // the public Tracciato
    QString PreviousRoute;
    bool LineDrawMode = false, PointDrawMode = false;
    bool NewRoutePending = false;
    QString NewRouteName;
    short NewRouteBranch = 0;
    int NewRouteOrdinal = 0;
    float LastPointX = 0, LastPointY = 0;
    std::vector<double> TraceX, TraceY;
    QString RouteErrorText;
    qintptr HostWindow = 0;
    bool KeepOnTop = false;
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    grivo::ScaleMap scaleMap;
    const grivo::ScaleMap::Geometry &scale = scaleMap.geometry(); // read-only, for the tracing path
    RouteMenuState menus;
    QSizeF requestedBodyTwips;             // invalid until a size is set in twips
};
