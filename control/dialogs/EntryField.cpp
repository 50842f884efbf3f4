// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "EntryField.h"

#include "EventLoop.h"
#include "basEntryFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>
#include <utility>

using grivo::fields::EditState;
using grivo::fields::KeyResult;

namespace {
EditState stateOf(const QLineEdit &edit)
{
    if (edit.hasSelectedText())
        return {edit.text(), edit.selectionStart(), edit.selectionLength()};
    return {edit.text(), edit.cursorPosition(), 0};
}

void apply(QLineEdit &edit, const EditState &state)
{
    if (edit.text() != state.text)
        edit.setText(state.text);
    if (state.length > 0)
        edit.setSelection(state.start, state.length);
    else
        edit.setCursorPosition(state.start);
}

/// The character a key types, or none for keys that only move, edit or trigger: shortcuts,
/// Return and Escape stay with the field and the dialog. Backspace counts as a character.
std::optional<QChar> typedCharacter(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Backspace)
        return QChar(8);
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event.text();
    if (text.size() != 1 || !text.front().isPrint())
        return std::nullopt;
    return text.front();
}

/// Shortcuts that would put text in or take it out past the rules of the field.
bool editsPastTheRules(const QKeyEvent &event)
{
    for (const auto key : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo}) {
        if (event.matches(key))
            return true;
    }
    return false;
}

/// Focus that comes and goes with the whole window or a popup is no move between fields.
bool movesBetweenFields(const QFocusEvent &event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}
} // namespace

EntryField::EntryField(Kind kind, QWidget *parent)
    : QLineEdit(parent)
    , m_kind(kind)
{
    connect(this, &QLineEdit::textChanged, this, &EntryField::restoreMaskWhenEmpty);
}

EntryField::~EntryField() = default;

void EntryField::spin(int direction)
{
    if (isDateField()) {
        setText(grivo::fields::SpinDate(text(), direction));
        return;
    }
    setText(grivo::fields::SpinNumber(text(), direction));
    if (m_kind == Kind::Unit && grivo::fields::fieldValue(text(), m_decimalSeparator) <= 0)
        setText(QStringLiteral("1"));
}

void EntryField::keyPressEvent(QKeyEvent *event)
{
    if (editsPastTheRules(*event)) {
        refuse();
        event->accept();
        return;
    }
    const std::optional<QChar> character = typedCharacter(*event);
    EditState state = stateOf(*this);
    KeyResult result = KeyResult::LeftToField;
    if (isDateField()) {
        result = character ? grivo::fields::DateFieldKeyPress(state, *character)
                           : grivo::fields::DateFieldKeyDown(state, event->key());
    } else if (character) {
        result = grivo::fields::NumberFieldKeyPress(state, *character, m_kind == Kind::Bound, m_decimalSeparator);
    }

    switch (result) {
    case KeyResult::LeftToField: QLineEdit::keyPressEvent(event); return;
    case KeyResult::Refused: refuse(); break;
    case KeyResult::Done: apply(*this, state); break;
    case KeyResult::DateCompleted:
        apply(*this, state);
        Q_EMIT dateCompleted();
        break;
    }
    event->accept();
}

void EntryField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    m_firstFocusSinceShown = true;
}

void EntryField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const bool first = std::exchange(m_firstFocusSinceShown, false);
    if (!first && !movesBetweenFields(*event))
        return;
    if (isDateField()) {
        setSelection(0, 1);
        return;
    }
    setText(grivo::fields::normalisedText(text(), m_decimalSeparator));
    selectAll();
}

void EntryField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A unit field of a date axis keeps its text as typed.
    if (movesBetweenFields(*event) && !m_dateAxis)
        setText(grivo::fields::reformattedText(text(), m_decimalSeparator));
}

void EntryField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (!isDateField())
        return;
    EditState state = stateOf(*this);
    grivo::fields::DateFieldMouseUp(state);
    apply(*this, state);
}

void EntryField::restoreMaskWhenEmpty(const QString &text)
{
    if (!isDateField() || !text.isEmpty())
        return;
    setText(grivo::fields::dateMask());
    setCursorPosition(0);
}

void EntryField::refuse()
{
    grivo::platform::beep();
    Q_EMIT refused();
}
