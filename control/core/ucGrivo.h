#pragma once

#include "GrivoError.h"
#include "grivo_export.h"

#include <QFont>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <memory>

class GrivoHost;
class tyPoint;
class ucGrivoPrivate;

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

    // --- Appearance and the drawing surface ------------------------------------------------
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(enBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint TitleColor READ TitleColor WRITE setTitleColor)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(short DrawWidth READ DrawWidth WRITE setDrawWidth)
    Q_PROPERTY(float CurrentX READ CurrentX WRITE setCurrentX DESIGNABLE false)
    Q_PROPERTY(float CurrentY READ CurrentY WRITE setCurrentY DESIGNABLE false)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE setClipControls)
    Q_PROPERTY(int hDC READ hDC DESIGNABLE false)
    Q_PROPERTY(int hwnd READ hwnd DESIGNABLE false)

    // --- Tracing ---------------------------------------------------------------------------
    Q_PROPERTY(float BaseStep READ BaseStep WRITE setBaseStep)
    Q_PROPERTY(float Delay READ Delay WRITE setDelay)
    Q_PROPERTY(bool ViewPoints READ ViewPoints WRITE setViewPoints)
    Q_PROPERTY(bool FlagExit READ FlagExit WRITE setFlagExit DESIGNABLE false)
    Q_PROPERTY(QString Errore READ Errore DESIGNABLE false)

    // --- Map mode and routes ---------------------------------------------------------------
    Q_PROPERTY(enMapStyle MapStyle READ MapStyle WRITE setMapStyle)
    Q_PROPERTY(bool EnableMenu READ EnableMenu WRITE setEnableMenu)
    Q_PROPERTY(QString Tracciato READ Tracciato DESIGNABLE false)

    // --- Scale system ----------------------------------------------------------------------
    Q_PROPERTY(QVariant MinX READ MinX WRITE setMinX)
    Q_PROPERTY(QVariant MaxX READ MaxX WRITE setMaxX)
    Q_PROPERTY(QVariant MinY READ MinY WRITE setMinY)
    Q_PROPERTY(QVariant MaxY READ MaxY WRITE setMaxY)
    Q_PROPERTY(int UnitX READ UnitX WRITE setUnitX)
    Q_PROPERTY(int UnitY READ UnitY WRITE setUnitY)
    Q_PROPERTY(float LeftScale READ LeftScale WRITE setLeftScale)
    Q_PROPERTY(float TopScale READ TopScale WRITE setTopScale)
    Q_PROPERTY(float RightScale READ RightScale WRITE setRightScale)
    Q_PROPERTY(float BottomScale READ BottomScale WRITE setBottomScale)
    Q_PROPERTY(bool XAsDate READ XAsDate WRITE setXAsDate)
    Q_PROPERTY(bool YAsDate READ YAsDate WRITE setYAsDate)
    Q_PROPERTY(bool ViewGrid READ ViewGrid WRITE setViewGrid)
    Q_PROPERTY(uint GridColor READ GridColor WRITE setGridColor)
    Q_PROPERTY(bool MouseScan READ MouseScan WRITE setMouseScan)
    Q_PROPERTY(QVariant MouseValueX READ MouseValueX DESIGNABLE false)
    Q_PROPERTY(QVariant MouseValueY READ MouseValueY DESIGNABLE false)

public:
    enum enBorderStyle { None = 0, FixedSingle = 1 };   ///< "None", "Fixed Single"
    Q_ENUM(enBorderStyle)
    enum enMapStyle { Grivo = 0, ScaleSystem = 1 };     ///< "Grivo", "Scale System"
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

    // --- Appearance and the drawing surface ------------------------------------------------
    bool AutoRedraw() const;
    void setAutoRedraw(bool value);
    bool AutoSize() const;
    void setAutoSize(bool value);              ///< also refits the body to the picture
    enBorderStyle BorderStyle();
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
    bool Enabled() const;
    void setEnabled(bool value);
    QFont Font() const;
    void setFont(const QFont &value);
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
    Q_INVOKABLE void About();

    // --- Tracing ---------------------------------------------------------------------------
    float BaseStep() const;
    void setBaseStep(float value);             ///< clamped to 0 ... 64000 twips
    float Delay() const;
    void setDelay(float value);                ///< clamped to 0 ... 60000 milliseconds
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
    void setLeftScale(float value);            ///< clamped to 0 ... half the surface width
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
    /// A persisted property changed; the host saves the stored properties again.
    void propertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class ucGrivoPrivate;
    std::unique_ptr<ucGrivoPrivate> const d;
};
