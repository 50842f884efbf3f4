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

/**
 * Controllo grafico Grivo: a drawing surface that traces polylines as animations.
 *
 * In map mode (MapStyle = Grivo) it shows a background picture and traces named routes
 * from its route database; in scale-system mode (MapStyle = ScaleSystem) it is a Cartesian
 * chart. All positions and lengths are twips (1/1440 inch). Failures are reported as the
 * members say: a false result, the text of Errore, a grivo::Error raised to the caller, or
 * a message box through the dialogs seam.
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
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw NOTIFY AutoRedrawChanged)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize NOTIFY AutoSizeChanged)
    Q_PROPERTY(enBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY BorderStyleChanged)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture NOTIFY PictureChanged)
    Q_PROPERTY(int Width READ Width WRITE setWidth NOTIFY WidthChanged)
    Q_PROPERTY(int Height READ Height WRITE setHeight NOTIFY HeightChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor DESIGNABLE false NOTIFY BackColorChanged)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor DESIGNABLE false NOTIFY ForeColorChanged)
    Q_PROPERTY(uint TitleColor READ TitleColor WRITE setTitleColor DESIGNABLE false NOTIFY TitleColorChanged)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor DESIGNABLE false NOTIFY TextColorChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY EnabledChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY FontChanged)
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth NOTIFY DrawWidthChanged)
    Q_PROPERTY(double CurrentX READ CurrentX WRITE setCurrentX DESIGNABLE false NOTIFY CurrentXChanged)
    Q_PROPERTY(double CurrentY READ CurrentY WRITE setCurrentY DESIGNABLE false NOTIFY CurrentYChanged)
    Q_PROPERTY(QString Title READ Title WRITE setTitle NOTIFY TitleChanged)
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE setClipControls NOTIFY ClipControlsChanged)
    Q_PROPERTY(int hDC READ hDC DESIGNABLE false NOTIFY hDCChanged)
    Q_PROPERTY(int hwnd READ hwnd DESIGNABLE false NOTIFY hwndChanged)

    // --- Tracing ---------------------------------------------------------------------------
    Q_PROPERTY(double BaseStep READ BaseStep WRITE setBaseStep NOTIFY BaseStepChanged)
    Q_PROPERTY(double Delay READ Delay WRITE setDelay NOTIFY DelayChanged)
    Q_PROPERTY(bool ViewPoints READ ViewPoints WRITE setViewPoints NOTIFY ViewPointsChanged)
    Q_PROPERTY(bool FlagExit READ FlagExit WRITE setFlagExit DESIGNABLE false NOTIFY FlagExitChanged)
    Q_PROPERTY(QString Errore READ Errore DESIGNABLE false NOTIFY ErroreChanged)

    // --- Map mode and routes ---------------------------------------------------------------
    Q_PROPERTY(enMapStyle MapStyle READ MapStyle WRITE setMapStyle NOTIFY MapStyleChanged)
    Q_PROPERTY(bool EnableMenu READ EnableMenu WRITE setEnableMenu NOTIFY EnableMenuChanged)
    Q_PROPERTY(QString Tracciato READ Tracciato DESIGNABLE false NOTIFY TracciatoChanged)

    // --- Scale system ----------------------------------------------------------------------
    Q_PROPERTY(QVariant MinX READ MinX WRITE setMinX DESIGNABLE false NOTIFY MinXChanged)
    Q_PROPERTY(QVariant MaxX READ MaxX WRITE setMaxX DESIGNABLE false NOTIFY MaxXChanged)
    Q_PROPERTY(QVariant MinY READ MinY WRITE setMinY DESIGNABLE false NOTIFY MinYChanged)
    Q_PROPERTY(QVariant MaxY READ MaxY WRITE setMaxY DESIGNABLE false NOTIFY MaxYChanged)
    Q_PROPERTY(int UnitX READ UnitX WRITE setUnitX NOTIFY UnitXChanged)
    Q_PROPERTY(int UnitY READ UnitY WRITE setUnitY NOTIFY UnitYChanged)
    Q_PROPERTY(double LeftScale READ LeftScale WRITE setLeftScale NOTIFY LeftScaleChanged)
    Q_PROPERTY(double TopScale READ TopScale WRITE setTopScale NOTIFY TopScaleChanged)
    Q_PROPERTY(double RightScale READ RightScale WRITE setRightScale NOTIFY RightScaleChanged)
    Q_PROPERTY(double BottomScale READ BottomScale WRITE setBottomScale NOTIFY BottomScaleChanged)
    Q_PROPERTY(bool XAsDate READ XAsDate WRITE setXAsDate NOTIFY XAsDateChanged)
    Q_PROPERTY(bool YAsDate READ YAsDate WRITE setYAsDate NOTIFY YAsDateChanged)
    Q_PROPERTY(bool ViewGrid READ ViewGrid WRITE setViewGrid NOTIFY ViewGridChanged)
    Q_PROPERTY(uint GridColor READ GridColor WRITE setGridColor DESIGNABLE false NOTIFY GridColorChanged)
    Q_PROPERTY(bool MouseScan READ MouseScan WRITE setMouseScan NOTIFY MouseScanChanged)
    Q_PROPERTY(QVariant MouseValueX READ MouseValueX DESIGNABLE false NOTIFY MouseValueXChanged)
    Q_PROPERTY(QVariant MouseValueY READ MouseValueY DESIGNABLE false NOTIFY MouseValueYChanged)

public:
    // Longs, as a late-bound caller may store any number in them.
    enum enBorderStyle : int { None = 0, FixedSingle = 1 };   ///< "None", "Fixed Single"
    Q_ENUM(enBorderStyle)
    enum enMapStyle : int { Grivo = 0, ScaleSystem = 1 };     ///< "Grivo", "Scale System"; others do nothing
    Q_ENUM(enMapStyle)

    /// A control created by a running program is at run time unless host says otherwise.
    /// host is not owned and must outlive the control.
    explicit ucGrivo(QWidget *parent = nullptr, GrivoHost *host = nullptr);
    ~ucGrivo() override;

    /// One row of the dispatch table: the id by which a late-bound caller names a member.
    struct DispatchEntry {
        int id;
        const char *member;
    };
    static const QList<DispatchEntry> &dispatchTable();
    /// Reads a property (no arguments), writes it (one argument) or calls a method, by id.
    /// Unknown ids throw grivo::Error 438.
    QVariant invokeDispatch(int dispatchId, const QVariantList &arguments = {});

    // --- Stored properties -----------------------------------------------------------------
    /// Gives the stored properties the values of a newly placed control (a host without a
    /// store for it yet); the picture, font, title and size-to-picture mode stay as they are.
    void InitProperties();
    /// Loads the stored properties from the host's bag: keys it lacks take their defaults,
    /// a value of the wrong type leaves its property as it was, nothing is clamped. At run
    /// time this is followed by the run-time setup, once: the point collection, the scale
    /// geometry and, in map mode, the route database (whose failure is shown).
    void ReadProperties(const grivo::PropertyBag &bag);
    /// Writes the 41 stored properties to the bag; values at their defaults are not stored.
    /// Changes nothing in the control.
    void WriteProperties(grivo::PropertyBag &bag) const;

    // --- Appearance and the drawing surface ------------------------------------------------
    bool AutoRedraw() const;
    void setAutoRedraw(bool value);
    bool AutoSize() const;
    void setAutoSize(bool value);              ///< also refits the body to the picture
    enBorderStyle BorderStyle() const;
    void setBorderStyle(enBorderStyle value);
    QPixmap Picture() const;
    void setPicture(const QPixmap &value);
    int Width() const;                         ///< the last value set, not the current size
    void setWidth(int value);
    int Height() const;                        ///< the last value set, not the current size
    void setHeight(int value);
    uint BackColor() const;                    ///< colours are 0x00BBGGRR
    void setBackColor(uint value);
    uint ForeColor() const;
    void setForeColor(uint value);
    uint TitleColor() const;
    void setTitleColor(uint value);
    uint TextColor() const;
    void setTextColor(uint value);
    bool Enabled() const;                      ///< QWidget::isEnabled(); set with QWidget::setEnabled()
    QFont Font() const;                        ///< QWidget::font(); set with QWidget::setFont()
    short DrawWidth() const;
    void setDrawWidth(short value);            ///< at least 1, at most half the surface width
    float CurrentX() const;                    ///< the value last set, not the pen position
    void setCurrentX(float value);
    float CurrentY() const;
    void setCurrentY(float value);
    QString Title() const;
    void setTitle(const QString &value);       ///< trims blanks; prints the title at run time
    bool ClipControls() const;
    void setClipControls(bool value);          ///< read-only in effect: always stores true
    int hDC() const;                           ///< the surface's native drawable
    int hwnd() const;                          ///< the surface's native window
    Q_INVOKABLE float TextHeight(const QString &strLine) const;
    Q_INVOKABLE float TextWidth(const QString &strLine) const;
    Q_INVOKABLE void About();                  ///< shows the library's about box, non-modal and on top

    // --- Tracing ---------------------------------------------------------------------------
    float BaseStep() const;
    void setBaseStep(float value);             ///< clamped to 0 ... 64000 twips; NaN throws grivo::Error 13
    float Delay() const;
    void setDelay(float value);                ///< clamped to 0 ... 60000 milliseconds; NaN throws 13
    bool ViewPoints() const;
    void setViewPoints(bool value);
    bool FlagExit() const;
    void setFlagExit(bool value);              ///< true stops a running trace and clears
    QString Errore() const;

    /// Traces the points added with Point_Add; throws grivo::Error 1023 or 1033.
    Q_INVOKABLE bool Disegna();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void DrawLine(float X1, float Y1, float X2, float Y2);
    Q_INVOKABLE void PrintText(const QString &Text);

    // --- Points ----------------------------------------------------------------------------
    /// Adds a point (twips in map mode, values in scale-system mode); false at design time.
    /// Throws grivo::Error 1024-1027 out of range, 13 for an unconvertible default key,
    /// 457 for a duplicate key; Errore then holds the description.
    Q_INVOKABLE bool Point_Add(const QVariant &x, const QVariant &Y, const QString &Key = QString());
    /// The point at a 1-based position (a number) or with a key (a text); owned by the
    /// control and valid until the points are cleared. Throws grivo::Error 9 or 5.
    Q_INVOKABLE tyPoint *Point_Item(const QVariant &Index);
    Q_INVOKABLE int Point_Index(const QString &Key);
    Q_INVOKABLE int Point_Count();
    Q_INVOKABLE void Point_Clear();

    // --- Map mode and routes ---------------------------------------------------------------
    enMapStyle MapStyle() const;
    void setMapStyle(enMapStyle value);
    bool EnableMenu() const;
    void setEnableMenu(bool value);
    QString Tracciato() const;                 ///< the current route
    Q_INVOKABLE bool DisegnaTracciato(const QString &DrawName);

    // --- Scale system ----------------------------------------------------------------------
    QVariant MinX();
    /// A number (rounded to a whole one) or a date; NaN throws grivo::Error 13, a number
    /// beyond a Single's range 6, anything else changes nothing.
    void setMinX(const QVariant &value);
    QVariant MaxX();
    void setMaxX(const QVariant &value);
    QVariant MinY();
    void setMinY(const QVariant &value);
    QVariant MaxY();
    void setMaxY(const QVariant &value);
    int UnitX() const;
    void setUnitX(int value);                  ///< at least 1
    int UnitY() const;
    void setUnitY(int value);                  ///< at least 1
    float LeftScale() const;
    void setLeftScale(float value);            ///< clamped to 0 ... half the surface width; NaN throws 13
    float TopScale() const;
    void setTopScale(float value);             ///< clamped to 0 ... half the surface height
    float RightScale() const;
    void setRightScale(float value);           ///< clamped to 0 ... half the surface width
    float BottomScale() const;
    void setBottomScale(float value);          ///< clamped to 0 ... half the surface height
    bool XAsDate() const;
    void setXAsDate(bool value);               ///< throws grivo::Error 1030 in map mode at run time
    bool YAsDate() const;
    void setYAsDate(bool value);               ///< throws grivo::Error 1030 in map mode at run time
    bool ViewGrid() const;
    void setViewGrid(bool value);
    uint GridColor() const;
    void setGridColor(uint value);
    bool MouseScan() const;
    void setMouseScan(bool value);
    QVariant MouseValueX() const;
    QVariant MouseValueY() const;
    Q_INVOKABLE bool SetScaleUnit();
    Q_INVOKABLE void EditScaleSetting(short Modal = 1, const QString &Title = QString());

Q_SIGNALS:
    // --- Events ----------------------------------------------------------------------------
    /// Mouse events of the surface at run time; x and Y in surface twips.
    void MouseDown(short &Button, short &Shift, float &x, float &Y);
    void MouseMove(short &Button, short &Shift, float &x, float &Y);
    void MouseUp(short &Button, short &Shift, float &x, float &Y);
    /// Before each trace; a directly connected handler that sets Cancel abandons it.
    void StartDrawing(bool &Cancel);
    void FinishDrawing();
    void ChangeScaleSetting(bool Redraw);
    /// A persisted property was put; the host saves the stored properties again.
    void propertyChanged(const QString &name);

    // --- Property notifications (emitted only when the value really changed) ---------------
    void AutoRedrawChanged();
    void AutoSizeChanged();
    void BorderStyleChanged();
    void PictureChanged();
    void WidthChanged();
    void HeightChanged();
    void BackColorChanged();
    void ForeColorChanged();
    void TitleColorChanged();
    void TextColorChanged();
    void EnabledChanged();
    void FontChanged();
    void DrawWidthChanged();
    void CurrentXChanged();
    void CurrentYChanged();
    void TitleChanged();
    void ClipControlsChanged();
    void hDCChanged();
    void hwndChanged();
    void BaseStepChanged();
    void DelayChanged();
    void ViewPointsChanged();
    void FlagExitChanged();
    void ErroreChanged();
    void MapStyleChanged();
    void EnableMenuChanged();
    void TracciatoChanged();
    void MinXChanged();
    void MaxXChanged();
    void MinYChanged();
    void MaxYChanged();
    void UnitXChanged();
    void UnitYChanged();
    void LeftScaleChanged();
    void TopScaleChanged();
    void RightScaleChanged();
    void BottomScaleChanged();
    void XAsDateChanged();
    void YAsDateChanged();
    void ViewGridChanged();
    void GridColorChanged();
    void MouseScanChanged();
    void MouseValueXChanged();
    void MouseValueYChanged();

public:
    /// The size of a new control: 9600 x 6200 twips.
    QSize sizeHint() const override;

    // --- The colours as QColor, for Designer ------------------------------------------------
    // Designer edits a QColor with its colour editor and a uint only as a number, so each
    // colour has a QColor view there, and the uint stays out of its property editor. The
    // view shows the colour a system colour stands for; setting it stores the plain
    // 0x00BBGGRR (alpha is dropped, an invalid colour changes nothing). Changes are told by
    // the uint's signal.
    Q_PROPERTY(QColor BackQColor READ BackQColor WRITE setBackQColor NOTIFY BackColorChanged)
    Q_PROPERTY(QColor ForeQColor READ ForeQColor WRITE setForeQColor NOTIFY ForeColorChanged)
    Q_PROPERTY(QColor TitleQColor READ TitleQColor WRITE setTitleQColor NOTIFY TitleColorChanged)
    Q_PROPERTY(QColor TextQColor READ TextQColor WRITE setTextQColor NOTIFY TextColorChanged)
    Q_PROPERTY(QColor GridQColor READ GridQColor WRITE setGridQColor NOTIFY GridColorChanged)
    QColor BackQColor() const;
    void setBackQColor(const QColor &value);
    QColor ForeQColor() const;
    void setForeQColor(const QColor &value);
    QColor TitleQColor() const;
    void setTitleQColor(const QColor &value);
    QColor TextQColor() const;
    void setTextQColor(const QColor &value);
    QColor GridQColor() const;
    void setGridQColor(const QColor &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class ucGrivoPrivate;
    std::unique_ptr<ucGrivoPrivate> const d;
};
