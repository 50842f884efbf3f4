// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the scale settings dialog.

#include "SingleWindow.h"

#include <grivo/ucGrivo.h>

#include <QDialog>
#include <QPointer>
#include <array>

class EntryField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace grivo {
class TwipsPlacer;
}

/// "Impostazioni del sistema di coordinate": edits the axes, the grid and the three colours of
/// a control in scale-system mode and writes them back through the control's properties. The
/// library keeps one instance, which serves every control and which any terminating control
/// closes. Positions and sizes follow the dialog's layout in twips.
///
/// \code
/// frmUnit &dialog = frmUnit::instance();
/// dialog.load(control, separator); // fills the fields unless the dialog is open already
/// dialog.exec();
/// if (!dialog.Cancel()) ...
/// \endcode
class frmUnit : public QDialog
{
    Q_OBJECT
public:
    explicit frmUnit(QWidget *parent = nullptr);
    ~frmUnit() override;

    /// The control being edited; null once it is gone.
    ucGrivo *TargetControl() const { return m_target; }
    /// True from the moment "Disegna" was pressed until the dialog closes or OK is pressed.
    bool Redraw() const { return m_redraw; }
    /// True when the dialog was closed with "Annulla"/"Chiudi" or with the window's close box.
    bool Cancel() const { return m_cancel; }
    /// True from loading until the dialog closes.
    bool IsOpen() const { return m_isOpen; }

    /// Takes target as the control to edit and, unless the dialog is open already, resets it
    /// and fills its fields from the control.
    /// Edits target; its numbers are typed with decimalSeparator ("." or ",").
    void load(ucGrivo *target, const QString &decimalSeparator);
    /// "Disegna" may redraw the control while the dialog stays open.
    void enableDraw();

    /// "Impostazioni del sistema di coordinate", the title without a control's suffix.
    static QString baseTitle();

    /// The library's one dialog, made on first use.
    static frmUnit &instance();
    /// Whether the library's dialog exists and asks for a redraw (read by SetScaleUnit).
    static bool redrawRequested();
    /// Closes the dialog if one exists, as code does (not a cancel).
    static void closeInstance();
    /// Set while EditScaleSetting waits on the dialog, so closeInstance frees it only afterwards.
    void setWaiting(bool waiting) { m_waiting = waiting; }

    /// Dark colours get white captions: black, or any channel in 1 ... 128.
    static bool IsDarkColor(quint32 color);
    /// The colour chooser, starting from initial and offering the sixteen classic palette
    /// colours; the chosen colour as 0x00BBGGRR, or -1 when the user cancels.
    static qint64 ShowColorDialog(QWidget *owner, quint32 initial, const QString &title);
    /// The classic 16-colour palette, index 0 (black) to 15 (white).
    static std::array<quint32, 16> classicPalette();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum ColorBox { GridBox, BackBox, TitleBox };
    /// The widgets and the date flag of one axis (pointers into this dialog).
    struct Axis {
        QCheckBox *chkDate;
        EntryField *txtMin, *txtMax, *txtUnit;
        bool *date;
    };

    /// The widgets of one axis's column, named after the axis; frames are the numbers of its
    /// three frames, top to bottom; date is the axis's date flag.
    Axis makeAxisColumn(const grivo::TwipsPlacer &twips, const QString &axis, int left, std::array<int, 3> frames,
                        int maxCaptionTop, bool *date, QList<QWidget *> &tabOrder);
    void FillControls();
    /// Writes the fields into the control; false (after a message) when a field is bad or a
    /// property refused its value.
    bool ApplySettings();
    void fillAxis(const Axis &axis, QVariant min, QVariant max, int unit);
    void dateBoxToggled(const Axis &axis, bool ticked);
    void setBoxColor(ColorBox box, quint32 color);
    void chooseColor(ColorBox box);
    void okClicked();
    void drawClicked();
    void cancelClicked();
    void closeFromCode();
    void redrawScale();

    QPointer<ucGrivo> m_target; // not owned
    bool m_dateX = false, m_dateY = false;
    bool m_isOpen = false, m_redraw = false, m_cancel = false;
    bool m_closingFromCode = false;
    bool m_waiting = false;
    std::array<quint32, 3> m_colors{};

    // All owned by the dialog through their frames.
    QGroupBox *Frame7;
    QCheckBox *chkGrid;
    QLabel *lblGrid, *lblBack, *lblTitle;
    QPushButton *btnOK, *btnDraw, *btnCancel;
    Axis m_x, m_y;

    static grivo::SingleWindow<frmUnit> s_instance;
};
