// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "EntryField.h"

#include "EventLoop.h"
#include "basEntryFields.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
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

/// Undo and redo would bring back text past the rules of the field.
bool editsPastTheRules(const QKeyEvent &event)
{
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

/// What a pasted text types into a date field: its digits, when it has nothing else but the
/// separators a date is written with.
std::optional<QString> dateDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit())
            digits += c;
        else if (!QStringLiteral("/.- ").contains(c))
            return std::nullopt;
    }
    return digits;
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

void EntryField::pasteThroughRules()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    EditState state = stateOf(*this);
    KeyResult last = KeyResult::Done;
    if (isDateField()) {
        const std::optional<QString> digits = dateDigits(pasted);
        if (!digits || digits->isEmpty())
            return refuse();
        for (qsizetype i = 0; i < digits->size(); ++i) {
            last = grivo::fields::DateFieldKeyPress(state, digits->at(i));
            if (last == KeyResult::Refused || (last == KeyResult::DateCompleted && i + 1 < digits->size()))
                return refuse(); // more digits than the date has room for
        }
    } else {
        for (const QChar character : pasted) {
            if (grivo::fields::NumberFieldKeyPress(state, character, m_kind == Kind::Bound, m_decimalSeparator)
                != KeyResult::LeftToField)
                return refuse();
            state.text.replace(state.start, state.length, character);
            state = {state.text, state.start + 1, 0};
        }
        if (pasted.isEmpty() || state.text.size() > maxLength())
            return refuse();
    }
    apply(*this, state);
    if (last == KeyResult::DateCompleted)
        Q_EMIT dateCompleted();
}

void EntryField::cutThroughRules(bool copy)
{
    if (!hasSelectedText())
        return;
    if (isDateField())
        return refuse(); // Backspace is refused there too: the mask keeps its shape
    if (copy)
        QGuiApplication::clipboard()->setText(selectedText());
    EditState state = stateOf(*this);
    state.text.remove(state.start, state.length);
    state.length = 0;
    apply(*this, state);
}

void EntryField::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard entries, in Qt's own words, with every one that changes the text going
    // through the rules; undo and redo could bring back text past them.
    const auto entry = [](const char *source, QKeySequence::StandardKey key) {
        return QCoreApplication::translate("QLineEdit", source) + QLatin1Char('\t')
               + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QMenu menu;
    const auto add = [&menu](const QString &caption, const char *name, bool enabled, auto &&run) {
        QAction *action = menu.addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, action, run);
    };
    const bool selected = hasSelectedText();
    add(entry("&Undo", QKeySequence::Undo), "edit-undo", false, [] {});
    add(entry("&Redo", QKeySequence::Redo), "edit-redo", false, [] {});
    menu.addSeparator();
    add(entry("Cu&t", QKeySequence::Cut), "edit-cut", selected, [this] { cutThroughRules(); });
    add(entry("&Copy", QKeySequence::Copy), "edit-copy", selected, [this] { copy(); });
    add(entry("&Paste", QKeySequence::Paste), "edit-paste", !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { pasteThroughRules(); });
    add(QCoreApplication::translate("QLineEdit", "Delete"), "edit-delete", selected, [this] { cutThroughRules(false); });
    menu.addSeparator();
    add(entry("Select All", QKeySequence::SelectAll), "select-all", !text().isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void EntryField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        event->matches(QKeySequence::Paste) ? pasteThroughRules() : cutThroughRules();
        event->accept();
        return;
    }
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
