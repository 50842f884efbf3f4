// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/GrivoError.h>
#include <grivo/tyPoint.h>
#include <grivo/grivo_export.h>

#include <QFont>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <memory>

class GrivoHost;
class ucGrivoPrivate;
namespace grivo {
class PropertyBag;
}

/// \file
/// The control ucGrivo.

/**
 * Controllo grafico Grivo: a drawing surface that traces polylines as animations.
 *
 * In map mode (MapStyle = Grivo) it shows a background picture and traces named routes
 * from its route database; in scale-system mode (MapStyle = ScaleSystem) it is a Cartesian
 * chart whose axes hold numbers or dates. All positions and lengths are twips (1/1440 inch),
 * colours are 0x00BBGGRR values (top bit set: a system colour) and dates are day numbers
 * since 30 December 1899.
 *
 * Every property is a Q_PROPERTY of the same name with a getter of that name and a setter
 * "set" + name. A set emits propertyChanged() with the property's name, so the host can save
 * the stored properties (WriteProperties), and the property's own ...Changed() signal when its
 * value really changed. Methods are Q_INVOKABLE, events are signals; a late-bound caller
 * reaches all of them by dispatch id (invokeDispatch()).
 *
 * Failures are reported as each member says: a false result, the Italian text of Errore, a
 * grivo::Error raised to the caller (grivo::errors lists the numbers), or a message box
 * through grivo::Dialogs. No exception leaves the control through Qt's event loop.
 *
 * A control created by a running program is at run time; a GrivoHost whose userMode() is false
 * puts it at design time, where it opens no route database, traces nothing and raises no mouse
 * events.
 *
 * @code
 * auto *map = new ucGrivo(window);
 * map->setDelay(0.1f);
 * map->Point_Add(1500, 2310);
 * map->Point_Add(3000, 4000);
 * map->Disegna();
 * @endcode
 */
class GRIVO_EXPORT ucGrivo : public QWidget
{
    Q_OBJECT
    // Qt's tools (Designer's property editor among them) know no float or short properties,
    // so these are declared double and int; a late-bound caller still gets the Singles and
    // the Integer, with their range rules.
    Q_CLASSINFO("Single", "BaseStep,Delay,CurrentX,CurrentY,LeftScale,TopScale,RightScale,BottomScale")
    Q_CLASSINFO("Integer", "DrawWidth")

    // --- Appearance and the drawing surface ------------------------------------------------
    /// Kept for hosts that set it: the surface always keeps its drawing in a backing image. Default true.
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw NOTIFY AutoRedrawChanged)
    /// Fits the control's body around the picture, whose size it then takes. Default false.
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize NOTIFY AutoSizeChanged)
    /// A one-pixel border around the surface (FixedSingle) or none. Default None.
    Q_PROPERTY(enBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY BorderStyleChanged)
    /// The background picture of the surface; a null pixmap for none. Clear() keeps it.
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture NOTIFY PictureChanged)
    /// The width of the control's body, in twips. Default 9600.
    Q_PROPERTY(int Width READ Width WRITE setWidth NOTIFY WidthChanged)
    /// The height of the control's body, in twips. Default 6200.
    Q_PROPERTY(int Height READ Height WRITE setHeight NOTIFY HeightChanged)
    /// The background colour of the control and its surface. Default 0xFFC0C0 (light blue).
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor DESIGNABLE false NOTIFY BackColorChanged)
    /// The colour of traces and of DrawLine(). Default 0x0000FF (red).
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor DESIGNABLE false NOTIFY ForeColorChanged)
    /// The colour of the Title. Default 0 (black).
    Q_PROPERTY(uint TitleColor READ TitleColor WRITE setTitleColor DESIGNABLE false NOTIFY TitleColorChanged)
    /// The colour of PrintText(). Default 0 (black).
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor DESIGNABLE false NOTIFY TextColorChanged)
    /// QWidget::enabled: a disabled control ignores Disegna(), DisegnaTracciato(), DrawLine() and PrintText().
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY EnabledChanged)
    /// QWidget::font, with which the surface prints and measures text. Default the host's ambient font.
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY FontChanged)
    /// The pen width of traces and of DrawLine(), in pixels: 1 to half the surface width. Default 1.
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth NOTIFY DrawWidthChanged)
    /// Where the next PrintText() starts across the surface, in twips. Default 0.
    Q_PROPERTY(double CurrentX READ CurrentX WRITE setCurrentX DESIGNABLE false NOTIFY CurrentXChanged)
    /// Where the next PrintText() starts down the surface, in twips. Default 0.
    Q_PROPERTY(double CurrentY READ CurrentY WRITE setCurrentY DESIGNABLE false NOTIFY CurrentYChanged)
    /// A title printed at the top left of the surface in TitleColor at run time, and again after each trace.
    Q_PROPERTY(QString Title READ Title WRITE setTitle NOTIFY TitleChanged)
    /// Always true: the surface clips the widgets on it.
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE setClipControls NOTIFY ClipControlsChanged)
    /// The surface's drawable: its native window id, as X11 has no device contexts (read-only).
    Q_PROPERTY(int hDC READ hDC DESIGNABLE false NOTIFY hDCChanged)
    /// The surface's native window id (read-only).
    Q_PROPERTY(int hwnd READ hwnd DESIGNABLE false NOTIFY hwndChanged)

    // --- Tracing ---------------------------------------------------------------------------
    /// How far a segment grows at each step of a trace, in twips: 0 to 64000. Default 30.
    Q_PROPERTY(double BaseStep READ BaseStep WRITE setBaseStep NOTIFY BaseStepChanged)
    /// The wait before each step of a trace, in milliseconds: 0 to 60000; 0 draws each segment at once. Default
    /// 0.
    Q_PROPERTY(double Delay READ Delay WRITE setDelay NOTIFY DelayChanged)
    /// Marks every vertex of a trace with a small square. Default false.
    Q_PROPERTY(bool ViewPoints READ ViewPoints WRITE setViewPoints NOTIFY ViewPointsChanged)
    /// True stops the running trace or route and clears the surface; run time only.
    Q_PROPERTY(bool FlagExit READ FlagExit WRITE setFlagExit DESIGNABLE false NOTIFY FlagExitChanged)
    /// The Italian description of the last failure of a trace, a point or the axes (read-only).
    Q_PROPERTY(QString Errore READ Errore DESIGNABLE false NOTIFY ErroreChanged)

    // --- Map mode and routes ---------------------------------------------------------------
    /// Map mode (Grivo) or scale-system mode (ScaleSystem). Default Grivo.
    Q_PROPERTY(enMapStyle MapStyle READ MapStyle WRITE setMapStyle NOTIFY MapStyleChanged)
    /// The control's editing menu: its popup menu on a right click and its entries in the host window's menu.
    /// Default true.
    Q_PROPERTY(bool EnableMenu READ EnableMenu WRITE setEnableMenu NOTIFY EnableMenuChanged)
    /// The name of the route played last; empty before any (read-only).
    Q_PROPERTY(QString Tracciato READ Tracciato DESIGNABLE false NOTIFY TracciatoChanged)

    // --- Scale system ----------------------------------------------------------------------
    /// The lower end of the X axis in scale-system mode: a whole number or a date. Default 0.
    Q_PROPERTY(QVariant MinX READ MinX WRITE setMinX DESIGNABLE false NOTIFY MinXChanged)
    /// The upper end of the X axis: a whole number or a date. Default 100.
    Q_PROPERTY(QVariant MaxX READ MaxX WRITE setMaxX DESIGNABLE false NOTIFY MaxXChanged)
    /// The lower end of the Y axis: a whole number or a date. Default 0.
    Q_PROPERTY(QVariant MinY READ MinY WRITE setMinY DESIGNABLE false NOTIFY MinYChanged)
    /// The upper end of the Y axis: a whole number or a date. Default 100.
    Q_PROPERTY(QVariant MaxY READ MaxY WRITE setMaxY DESIGNABLE false NOTIFY MaxYChanged)
    /// The step between the ticks of the X axis, in its units (days on a date axis): at least 1. Default 10.
    Q_PROPERTY(int UnitX READ UnitX WRITE setUnitX NOTIFY UnitXChanged)
    /// The step between the ticks of the Y axis, in its units (days on a date axis): at least 1. Default 10.
    Q_PROPERTY(int UnitY READ UnitY WRITE setUnitY NOTIFY UnitYChanged)
    /// The margin between the surface's left edge and the Y axis, in twips. Default 480.
    Q_PROPERTY(double LeftScale READ LeftScale WRITE setLeftScale NOTIFY LeftScaleChanged)
    /// The margin between the surface's top edge and the chart, in twips. Default 240.
    Q_PROPERTY(double TopScale READ TopScale WRITE setTopScale NOTIFY TopScaleChanged)
    /// The margin between the chart and the surface's right edge, in twips. Default 480.
    Q_PROPERTY(double RightScale READ RightScale WRITE setRightScale NOTIFY RightScaleChanged)
    /// The margin between the X axis and the surface's bottom edge, in twips. Default 240.
    Q_PROPERTY(double BottomScale READ BottomScale WRITE setBottomScale NOTIFY BottomScaleChanged)
    /// The X axis holds dates, labelled in the short date form. Default false.
    Q_PROPERTY(bool XAsDate READ XAsDate WRITE setXAsDate NOTIFY XAsDateChanged)
    /// The Y axis holds dates, labelled in the short date form. Default false.
    Q_PROPERTY(bool YAsDate READ YAsDate WRITE setYAsDate NOTIFY YAsDateChanged)
    /// Draws grid lines at the ticks of both axes. Default false.
    Q_PROPERTY(bool ViewGrid READ ViewGrid WRITE setViewGrid NOTIFY ViewGridChanged)
    /// The colour of the axes, their ticks, labels and grid. Default 0 (black).
    Q_PROPERTY(uint GridColor READ GridColor WRITE setGridColor DESIGNABLE false NOTIFY GridColorChanged)
    /// Updates MouseValueX and MouseValueY as the mouse moves over a chart, not only at a left press. Default
    /// false.
    Q_PROPERTY(bool MouseScan READ MouseScan WRITE setMouseScan NOTIFY MouseScanChanged)
    /// The X value under the mouse at its last update, as the axis labels it; 0 before any (read-only).
    Q_PROPERTY(QVariant MouseValueX READ MouseValueX DESIGNABLE false NOTIFY MouseValueXChanged)
    /// The Y value under the mouse at its last update, as the axis labels it; 0 before any (read-only).
    Q_PROPERTY(QVariant MouseValueY READ MouseValueY DESIGNABLE false NOTIFY MouseValueYChanged)

public:
    // Longs, as a late-bound caller may store any number in them.
    /// The values of BorderStyle; any other value is taken as None.
    enum enBorderStyle : int { None = 0 /**< "None": no border */, FixedSingle = 1 /**< "Fixed Single" */ };
    Q_ENUM(enBorderStyle)
    /// The values of MapStyle; any other value is stored and does nothing.
    enum enMapStyle : int { Grivo = 0 /**< "Grivo": map mode */, ScaleSystem = 1 /**< "Scale System" */ };
    Q_ENUM(enMapStyle)

    /// A control created by a running program is at run time unless host says otherwise.
    /// host is not owned and must outlive the control. Does no I/O and shows nothing: the
    /// run-time setup waits for ReadProperties(), the first show or the first route played.
    explicit ucGrivo(QWidget *parent = nullptr, GrivoHost *host = nullptr);
    /// Lets go of the route database and of the host window's menu; asks nothing and runs no
    /// event loop.
    ~ucGrivo() override;

    /// One row of the dispatch table: the id by which a late-bound caller names a member.
    struct DispatchEntry {
        int id;                 ///< The dispatch id.
        const char *member;     ///< The name of the property or method.
    };
    /// Every member a late-bound caller reaches, with its dispatch id.
    static const QList<DispatchEntry> &dispatchTable();
    /// Reads a property (no arguments), writes it (one argument) or calls a method, by id,
    /// converting the arguments to the member's types as a late-bound caller passes them. Throws
    /// grivo::Error 438 for an unknown id, 383 for a write to a read-only property, 450 for a
    /// wrong number of arguments, 13 or 6 for an argument that does not convert, and whatever
    /// the member raises.
    QVariant invokeDispatch(int dispatchId, const QVariantList &arguments = {});

    /// \name Stored properties
    //@{
    /// Gives the stored properties the values of a newly placed control (a host without a
    /// store for it yet); the font stays, and the surface keeps the picture it shows.
    void InitProperties();
    /// Loads the stored properties from the host's bag: keys it lacks take their defaults,
    /// a value of the wrong type leaves its property as it was, nothing is clamped. At run
    /// time this is followed by the run-time setup, once: the point collection, the scale
    /// geometry and, in map mode, the route database (whose failure is shown).
    void ReadProperties(const grivo::PropertyBag &bag);
    /// Writes the 41 stored properties to the bag; values at their defaults are not stored.
    /// Changes nothing in the control.
    void WriteProperties(grivo::PropertyBag &bag) const;
    //@}

    /// \name Appearance and the drawing surface
    //@{
    bool AutoRedraw() const;                   ///< \copybrief AutoRedraw
    void setAutoRedraw(bool value);            ///< \copybrief AutoRedraw
    bool AutoSize() const;                     ///< \copybrief AutoSize
    void setAutoSize(bool value);              ///< Also refits the body to the picture.
    enBorderStyle BorderStyle() const;         ///< \copybrief BorderStyle
    void setBorderStyle(enBorderStyle value);  ///< The surface keeps its inner size; the border grows it.
    QPixmap Picture() const;                   ///< \copybrief Picture
    void setPicture(const QPixmap &value);     ///< Shows the picture at once, wiping the drawing; refits the body with AutoSize.
    int Width() const;                         ///< \copybrief Width The last value set, not the current size.
    void setWidth(int value);                  ///< Resizes the body.
    int Height() const;                        ///< \copybrief Height The last value set, not the current size.
    void setHeight(int value);                 ///< Resizes the body.
    uint BackColor() const;                    ///< \copybrief BackColor
    void setBackColor(uint value);             ///< Repaints the surface at once, wiping the drawing.
    uint ForeColor() const;                    ///< \copybrief ForeColor
    void setForeColor(uint value);             ///< A running trace takes the colour at its next segment.
    uint TitleColor() const;                   ///< \copybrief TitleColor
    void setTitleColor(uint value);            ///< Used the next time the title is printed.
    uint TextColor() const;                    ///< \copybrief TextColor
    void setTextColor(uint value);             ///< Used by the next PrintText().
    bool Enabled() const;                      ///< QWidget::isEnabled(); set with QWidget::setEnabled().
    QFont Font() const;                        ///< QWidget::font(); set with QWidget::setFont().
    short DrawWidth() const;                   ///< \copybrief DrawWidth
    void setDrawWidth(short value);            ///< At least 1, at most half the surface width.
    float CurrentX() const;                    ///< \copybrief CurrentX The value last set, not the pen position.
    void setCurrentX(float value);             ///< At run time also moves the pen across.
    float CurrentY() const;                    ///< \copybrief CurrentY The value last set, not the pen position.
    void setCurrentY(float value);             ///< At run time also moves the pen down.
    QString Title() const;                     ///< \copybrief Title
    void setTitle(const QString &value);       ///< Trims blanks; prints the title at run time.
    bool ClipControls() const;                 ///< \copybrief ClipControls
    void setClipControls(bool value);          ///< Read-only in effect: always stores true (at design time with a message).
    int hDC() const;                           ///< \copybrief hDC Reading it makes the surface a native window.
    int hwnd() const;                          ///< \copybrief hwnd Reading it makes the surface a native window.
    /// The height of strLine in the control's font, in twips.
    Q_INVOKABLE float TextHeight(const QString &strLine) const;
    /// The width of strLine in the control's font, in twips.
    Q_INVOKABLE float TextWidth(const QString &strLine) const;
    Q_INVOKABLE void About();                  ///< Shows the library's about box, non-modal and on top.
    //@}

    /// \name Tracing
    //@{
    float BaseStep() const;                    ///< \copybrief BaseStep
    void setBaseStep(float value);             ///< Clamped to 0 to 64000 twips; NaN throws grivo::Error 13.
    float Delay() const;                       ///< \copybrief Delay
    void setDelay(float value);                ///< Clamped to 0 to 60000 milliseconds; NaN throws grivo::Error 13.
    bool ViewPoints() const;                   ///< \copybrief ViewPoints
    void setViewPoints(bool value);            ///< A running trace takes it at its next segment.
    bool FlagExit() const;                     ///< \copybrief FlagExit
    /// True stops a running trace or route and clears the surface; DrawLine() and PrintText() then
    /// draw nothing until Disegna(), DisegnaTracciato() or SetScaleUnit() sets it back to false.
    /// Throws grivo::Error 382 at design time.
    void setFlagExit(bool value);
    /// \copybrief Errore Cleared when a trace or SetScaleUnit() starts.
    QString Errore() const;

    /// Traces the points added with Point_Add() as an animation: twips in map mode, values of
    /// the axes in scale-system mode. Emits StartDrawing() before and FinishDrawing() after.
    /// True when traced, or stopped by FlagExit; false when the control is disabled, a handler
    /// cancelled, or the trace failed (Errore says why). Throws grivo::Error 1023 when the points
    /// cannot be prepared (Errore holds the cause), 1033 with too few (1 on a map, 2 on a chart).
    Q_INVOKABLE bool Disegna();
    /// Erases the drawing, keeping the picture, and puts the pen at 0, 0; in scale-system mode
    /// draws the axes again (SetScaleUnit()).
    Q_INVOKABLE void Clear();
    /// A line from (X1, Y1) to (X2, Y2), in twips, in ForeColor and DrawWidth; the pen moves to its
    /// end. Nothing while the control is disabled or FlagExit is set.
    Q_INVOKABLE void DrawLine(float X1, float Y1, float X2, float Y2);
    /// Prints Text at the pen (see CurrentX, CurrentY) in TextColor and the control's font; the pen
    /// then stands after it. Nothing while the control is disabled or FlagExit is set.
    Q_INVOKABLE void PrintText(const QString &Text);
    //@}

    /// \name Points
    //@{
    /// Adds a point: twips in map mode, values of the axes in scale-system mode (numbers, or
    /// dates on a date axis). Key (blanks trimmed, any case) names the point; without one it is
    /// named "x:y", with ",1", ",2" ... added while that is taken. False at design time. Throws
    /// grivo::Error 1024-1027 for a value outside MinX-MaxX or MinY-MaxY, 13 for a value that is
    /// no number where one is needed (on an axis, or for the name), 457 for a key already taken;
    /// Errore then holds the description.
    Q_INVOKABLE bool Point_Add(const QVariant &x, const QVariant &Y, const QString &Key = QString());
    /// The point at a 1-based position (a number) or with a key (a text); owned by the
    /// control and valid until the points are cleared. Throws grivo::Error 9 for a position out
    /// of range, 5 for an unknown key, 13 for an empty index or a date, 91 at design time.
    Q_INVOKABLE tyPoint *Point_Item(const QVariant &Index);
    /// The Index of the point with the key (any case): its position unless tyPoint::Index was
    /// set. Throws grivo::Error 5 for an unknown key, 91 at design time.
    Q_INVOKABLE int Point_Index(const QString &Key);
    /// The number of points. Throws grivo::Error 91 at design time.
    Q_INVOKABLE int Point_Count();
    /// Removes every point, and the tyPoint objects with them. Throws grivo::Error 91 at design time.
    Q_INVOKABLE void Point_Clear();
    //@}

    /// \name Map mode and routes
    //@{
    enMapStyle MapStyle() const;               ///< \copybrief MapStyle
    /// At run time map mode clears the surface and opens the route database again (a failure is
    /// shown in a message box); with EnableMenu the menus follow the mode, and scale-system mode
    /// draws its axes (SetScaleUnit()). At design time map mode turns date axes back to numbers.
    void setMapStyle(enMapStyle value);
    bool EnableMenu() const;                   ///< \copybrief EnableMenu
    void setEnableMenu(bool value);            ///< After the run-time setup, adds or removes the entries at once.
    QString Tracciato() const;                 ///< \copybrief Tracciato
    /// Plays the stored route DrawName (blanks trimmed, any case) from the route database, branch
    /// by branch, each as Disegna() traces; an empty name lets the user choose one from a list,
    /// and the same route again clears the surface first. Called while a trace runs, it pauses or
    /// resumes that trace instead and returns false. True when the route was traced; false when
    /// the control is disabled, nothing was chosen, a handler cancelled, or the route could not be
    /// read or drawn (Errore says why; a missing route gives the text of grivo::errors::RouteNotFound).
    /// Tracciato takes the name.
    Q_INVOKABLE bool DisegnaTracciato(const QString &DrawName);
    //@}

    /// \name Scale system
    //@{
    /// \copybrief MinX As a float: a day number on a date axis, where the default 0 reads as the
    /// first day of the current year (which it then keeps).
    QVariant MinX();
    /// A number (rounded to a whole one) or a date, which makes the axis a number or a date axis
    /// (XAsDate); NaN throws grivo::Error 13, a number beyond a Single's range 6, anything else
    /// changes nothing.
    void setMinX(const QVariant &value);
    /// \copybrief MaxX As a float: a day number on a date axis, where the default 100 reads as the
    /// last day of the current year (which it then keeps).
    QVariant MaxX();
    void setMaxX(const QVariant &value);       ///< As setMinX().
    QVariant MinY();                           ///< \copybrief MinY As MinX().
    void setMinY(const QVariant &value);       ///< As setMinX(), for the Y axis.
    QVariant MaxY();                           ///< \copybrief MaxY As MaxX().
    void setMaxY(const QVariant &value);       ///< As setMinX(), for the Y axis.
    int UnitX() const;                         ///< \copybrief UnitX
    void setUnitX(int value);                  ///< At least 1.
    int UnitY() const;                         ///< \copybrief UnitY
    void setUnitY(int value);                  ///< At least 1.
    float LeftScale() const;                   ///< \copybrief LeftScale
    void setLeftScale(float value);            ///< Clamped to 0 to half the surface width; NaN throws grivo::Error 13.
    float TopScale() const;                    ///< \copybrief TopScale
    void setTopScale(float value);             ///< Clamped to 0 to half the surface height; NaN throws grivo::Error 13.
    float RightScale() const;                  ///< \copybrief RightScale
    void setRightScale(float value);           ///< Clamped to 0 to half the surface width; NaN throws grivo::Error 13.
    float BottomScale() const;                 ///< \copybrief BottomScale
    void setBottomScale(float value);          ///< Clamped to 0 to half the surface height; NaN throws grivo::Error 13.
    bool XAsDate() const;                      ///< \copybrief XAsDate
    /// In scale-system mode true turns the number defaults of MinX and MaxX into the current
    /// year's first and last days. In map mode true puts the axis back to numbers and throws
    /// grivo::Error 1030 at run time (at design time a message box says so).
    void setXAsDate(bool value);
    bool YAsDate() const;                      ///< \copybrief YAsDate
    void setYAsDate(bool value);               ///< As setXAsDate(), for MinY and MaxY.
    bool ViewGrid() const;                     ///< \copybrief ViewGrid
    void setViewGrid(bool value);              ///< Takes effect at the next SetScaleUnit().
    uint GridColor() const;                    ///< \copybrief GridColor
    void setGridColor(uint value);             ///< Takes effect at the next SetScaleUnit().
    bool MouseScan() const;                    ///< \copybrief MouseScan
    void setMouseScan(bool value);             ///< \copybrief MouseScan
    QVariant MouseValueX() const;              ///< \copybrief MouseValueX
    QVariant MouseValueY() const;              ///< \copybrief MouseValueY
    /// Draws the axes of scale-system mode on a cleared surface: frame, ticks, labels and, with
    /// ViewGrid, the grid, in GridColor. False on failure, never raised: Errore holds the cause
    /// (an inverted range, an axis that cannot be divided, map mode); false with an empty Errore
    /// when FlagExit stopped it.
    Q_INVOKABLE bool SetScaleUnit();
    /// Opens the scale settings dialog for this control: application-modal unless Modal is 0, in
    /// which case the call waits with events running until the dialog closes. Title is added to
    /// the dialog's title. Emits ChangeScaleSetting() when the settings were applied. Throws
    /// grivo::Error 1032 in map mode.
    Q_INVOKABLE void EditScaleSetting(short Modal = 1, const QString &Title = QString());
    //@}

Q_SIGNALS:
    /// \name Events
    //@{
    /// A mouse button went down on the surface at run time, after a right press has opened the
    /// popup menu (EnableMenu). Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt;
    /// x and Y in surface twips. A handler's changes to the arguments are ignored.
    void MouseDown(short &Button, short &Shift, float &x, float &Y);
    /// The mouse moved over the surface at run time; the arguments as for MouseDown().
    void MouseMove(short &Button, short &Shift, float &x, float &Y);
    /// A mouse button went up over the surface at run time; the arguments as for MouseDown().
    void MouseUp(short &Button, short &Shift, float &x, float &Y);
    /// Before each trace (each branch of a route); a directly connected handler that sets Cancel
    /// abandons it.
    void StartDrawing(bool &Cancel);
    /// A trace (a branch of a route) was drawn to its end, the title printed again.
    void FinishDrawing();
    /// The dialog of EditScaleSetting() applied its settings: when it closes with OK (Redraw: the
    /// control was shown, so the axes were drawn again), or at its "Disegna" button before the
    /// chart is drawn again (Redraw false).
    void ChangeScaleSetting(bool Redraw);
    /// A stored property was set, to any value; the host saves the stored properties again.
    void propertyChanged(const QString &name);
    //@}

    /// \name Property notifications
    /// Emitted only when the property's value really changed.
    //@{
    void AutoRedrawChanged();       ///< AutoRedraw changed.
    void AutoSizeChanged();         ///< AutoSize changed.
    void BorderStyleChanged();      ///< BorderStyle changed.
    void PictureChanged();          ///< Picture changed (another picture, not merely an equal one).
    void WidthChanged();            ///< Width changed.
    void HeightChanged();           ///< Height changed.
    void BackColorChanged();        ///< BackColor changed.
    void ForeColorChanged();        ///< ForeColor changed.
    void TitleColorChanged();       ///< TitleColor changed.
    void TextColorChanged();        ///< TextColor changed.
    void EnabledChanged();          ///< Enabled changed.
    void FontChanged();             ///< Font changed.
    void DrawWidthChanged();        ///< DrawWidth changed.
    void CurrentXChanged();         ///< CurrentX changed.
    void CurrentYChanged();         ///< CurrentY changed.
    void TitleChanged();            ///< Title changed.
    void ClipControlsChanged();     ///< ClipControls changed.
    void hDCChanged();              ///< The surface got another native window.
    void hwndChanged();             ///< The surface got another native window.
    void BaseStepChanged();         ///< BaseStep changed.
    void DelayChanged();            ///< Delay changed.
    void ViewPointsChanged();       ///< ViewPoints changed.
    void FlagExitChanged();         ///< FlagExit changed.
    void ErroreChanged();           ///< Errore changed.
    void MapStyleChanged();         ///< MapStyle changed.
    void EnableMenuChanged();       ///< EnableMenu changed.
    void TracciatoChanged();        ///< Tracciato changed.
    void MinXChanged();             ///< MinX changed.
    void MaxXChanged();             ///< MaxX changed.
    void MinYChanged();             ///< MinY changed.
    void MaxYChanged();             ///< MaxY changed.
    void UnitXChanged();            ///< UnitX changed.
    void UnitYChanged();            ///< UnitY changed.
    void LeftScaleChanged();        ///< LeftScale changed.
    void TopScaleChanged();         ///< TopScale changed.
    void RightScaleChanged();       ///< RightScale changed.
    void BottomScaleChanged();      ///< BottomScale changed.
    void XAsDateChanged();          ///< XAsDate changed.
    void YAsDateChanged();          ///< YAsDate changed.
    void ViewGridChanged();         ///< ViewGrid changed.
    void GridColorChanged();        ///< GridColor changed.
    void MouseScanChanged();        ///< MouseScan changed.
    void MouseValueXChanged();      ///< MouseValueX changed.
    void MouseValueYChanged();      ///< MouseValueY changed.
    //@}

public:
    /// The size of a new control: 9600 x 6200 twips.
    QSize sizeHint() const override;

    // --- The colours as QColor, for Designer ------------------------------------------------
    /// \name Colours as QColor
    /// Designer edits a QColor with its colour editor and a uint only as a number, so each
    /// colour has a QColor view there, and the uint stays out of its property editor. A view
    /// shows the colour a system colour stands for; setting it stores the plain 0x00BBGGRR
    /// (alpha is dropped, an invalid colour changes nothing). Changes are told by the uint's
    /// signal.
    //@{
    /// BackColor as a QColor.
    Q_PROPERTY(QColor BackQColor READ BackQColor WRITE setBackQColor NOTIFY BackColorChanged)
    /// ForeColor as a QColor.
    Q_PROPERTY(QColor ForeQColor READ ForeQColor WRITE setForeQColor NOTIFY ForeColorChanged)
    /// TitleColor as a QColor.
    Q_PROPERTY(QColor TitleQColor READ TitleQColor WRITE setTitleQColor NOTIFY TitleColorChanged)
    /// TextColor as a QColor.
    Q_PROPERTY(QColor TextQColor READ TextQColor WRITE setTextQColor NOTIFY TextColorChanged)
    /// GridColor as a QColor.
    Q_PROPERTY(QColor GridQColor READ GridQColor WRITE setGridQColor NOTIFY GridColorChanged)
    QColor BackQColor() const;                   ///< BackColor as the colour it shows.
    void setBackQColor(const QColor &value);     ///< Sets BackColor; an invalid colour changes nothing.
    QColor ForeQColor() const;                   ///< ForeColor as the colour it shows.
    void setForeQColor(const QColor &value);     ///< Sets ForeColor; an invalid colour changes nothing.
    QColor TitleQColor() const;                  ///< TitleColor as the colour it shows.
    void setTitleQColor(const QColor &value);    ///< Sets TitleColor; an invalid colour changes nothing.
    QColor TextQColor() const;                   ///< TextColor as the colour it shows.
    void setTextQColor(const QColor &value);     ///< Sets TextColor; an invalid colour changes nothing.
    QColor GridQColor() const;                   ///< GridColor as the colour it shows.
    void setGridQColor(const QColor &value);     ///< Sets GridColor; an invalid colour changes nothing.
    //@}

protected:
    /// Watches the surface (a new native window; Esc, which cancels a route being drawn) and the
    /// host window's close, which asks whether a route not yet saved is to be kept.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;       ///< The surface takes a new font.
    void showEvent(QShowEvent *event) override;     ///< The first show runs the run-time setup.
    void resizeEvent(QResizeEvent *event) override; ///< Lays the surface out in the new size.
    /// A press on the frame around the surface counts as a press on the surface.
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class ucGrivoPrivate;
    std::unique_ptr<ucGrivoPrivate> const d;
};
