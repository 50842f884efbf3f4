// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: a value field of the scale settings dialog.

#include <QLineEdit>

/// One of the six value fields of the scale settings dialog: a line edit that follows the
/// rules of basEntryFields. A bound field (minimum or maximum) is a masked date field while
/// its axis holds dates and a filtered number field otherwise; a unit field is always a
/// number field, without a minus sign. The spin arrows beside it call spin().
///
/// \code
/// auto *txtMinX = new EntryField(EntryField::Kind::Bound, frame);
/// auto *vsMinX = new SpinArrows(frame);
/// connect(vsMinX, &SpinArrows::stepped, txtMinX, &EntryField::spin);
/// connect(txtMinX, &EntryField::dateCompleted, txtMaxX, [txtMaxX] { txtMaxX->setFocus(); });
/// connect(chkDateX, &QCheckBox::toggled, txtMinX, &EntryField::setDateAxis);
/// \endcode
class EntryField : public QLineEdit
{
    Q_OBJECT
public:
    enum class Kind { Bound, Unit };
    Q_ENUM(Kind)

    explicit EntryField(Kind kind, QWidget *parent = nullptr);
    ~EntryField() override;

    Kind kind() const { return m_kind; }

    /// Whether the field's axis holds dates (its date box is ticked). Only the behaviour
    /// changes; the dialog rewrites the text and the maximum length itself.
    void setDateAxis(bool dates) { m_dateAxis = dates; }
    bool dateAxis() const { return m_dateAxis; }
    /// The separator numbers are typed with: the edited control's, "." unless set.
    void setDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }
    /// A bound field of an axis in dates.
    bool isDateField() const { return m_kind == Kind::Bound && m_dateAxis; }

    /// One step of the spin arrows: +1 up, -1 down. A unit field never goes below 1.
    void spin(int direction);
    /// The clipboard's text typed in at the caret through the field's rules: taken when every
    /// character fits, refused with the warning beep otherwise. A date text's separators stand
    /// in for the mask's own.
    void pasteThroughRules();
    /// The selection copied and taken out as Backspace would; a date field keeps its mask, so
    /// there the cut is refused. Without copying: the context menu's "Delete".
    void cutThroughRules(bool copy = true);

Q_SIGNALS:
    /// The last digit of a date was typed; the dialog moves the focus to the next field.
    void dateCompleted();
    /// A character was refused (and the warning beep sounded).
    void refused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void restoreMaskWhenEmpty(const QString &text);
    void refuse();

    const Kind m_kind;
    bool m_dateAxis = false;
    QString m_decimalSeparator = QStringLiteral(".");
    bool m_firstFocusSinceShown = false; // the window's activation brings it: the rule applies
};
