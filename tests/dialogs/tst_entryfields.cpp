// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "EntryField.h"
#include "LocaleForms.h"
#include "SpinArrows.h"
#include <grivo/basConvert.h>
#include "basEntryFields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString Mask = QStringLiteral("__/__/____");

/// Keys as typed; "\b" is Backspace.
void type(QWidget *widget, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClicks(widget, QString(c));
    }
}

void clickArrow(SpinArrows *arrows, QStyle::SubControl arrow)
{
    QStyleOptionSlider option;
    option.initFrom(arrows);
    option.orientation = arrows->orientation();
    option.minimum = arrows->minimum();
    option.maximum = arrows->maximum();
    option.sliderPosition = arrows->sliderPosition();
    option.sliderValue = arrows->value();
    option.singleStep = arrows->singleStep();
    option.pageStep = arrows->pageStep();
    option.upsideDown = arrows->invertedAppearance();
    const QRect rect = arrows->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, arrows);
    QTest::mouseClick(arrows, Qt::LeftButton, {}, rect.center());
}
} // namespace

class tst_entryfields : public QObject
{
    Q_OBJECT

    // The X column of the dialog: minimum, maximum, unit, with the spin arrows of each.
    std::unique_ptr<QWidget> window;
    EntryField *minX = nullptr;  // owned by window
    EntryField *maxX = nullptr;  // owned by window
    EntryField *unitX = nullptr; // owned by window
    SpinArrows *vsMinX = nullptr;  // owned by window
    SpinArrows *vsUnitX = nullptr; // owned by window

    /// The user's locale, and the decimal separator a control made under it gives the fields.
    void useLocale(const QString &name)
    {
        QLocale::setDefault(QLocale(name));
        for (EntryField *field : {minX, maxX, unitX})
            field->setDecimalSeparator(grivo::LocaleForms::current().decimalSeparator);
    }

    void setDates(bool dates)
    {
        for (EntryField *field : {minX, maxX, unitX})
            field->setDateAxis(dates);
        if (dates) {
            for (EntryField *field : {minX, maxX}) {
                field->setMaxLength(10);
                field->setText(Mask);
            }
        }
    }

    /// The field with the focus and the given text, with no normalising on the way in.
    void focusWithText(EntryField *field, const QString &text, int start, int length)
    {
        field->setFocus(Qt::OtherFocusReason);
        QVERIFY(field->hasFocus());
        field->setText(text);
        if (length > 0)
            field->setSelection(start, length);
        else
            field->setCursorPosition(start);
    }

private Q_SLOTS:
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("it_IT"))); // the fields are made under it, too
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        minX = new EntryField(EntryField::Kind::Bound);
        maxX = new EntryField(EntryField::Kind::Bound);
        unitX = new EntryField(EntryField::Kind::Unit);
        vsMinX = new SpinArrows;
        vsUnitX = new SpinArrows;
        // The fields first, so that Tab goes from one field to the next.
        for (QWidget *widget : std::initializer_list<QWidget *>{minX, maxX, unitX, vsMinX, vsUnitX})
            layout->addWidget(widget);
        vsMinX->setMinimumHeight(60);
        connect(vsMinX, &SpinArrows::stepped, minX, &EntryField::spin);
        connect(vsUnitX, &SpinArrows::stepped, unitX, &EntryField::spin);
        connect(minX, &EntryField::dateCompleted, maxX, [this] { maxX->setFocus(Qt::OtherFocusReason); });
        useLocale(QStringLiteral("it_IT"));
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup()
    {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    void typingADateFromTheFocusFillsTheMaskAndMovesOn()
    {
        setDates(true);
        maxX->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(maxX, Qt::Key_Backtab);
        QVERIFY(minX->hasFocus());
        QCOMPARE(minX->selectionStart(), 0);
        QCOMPARE(minX->selectedText(), QStringLiteral("_"));

        QSignalSpy completed(minX, &EntryField::dateCompleted);
        QTest::keyClicks(minX, QStringLiteral("010"));
        QCOMPARE(minX->text(), QStringLiteral("01/0_/____"));
        QCOMPARE(minX->selectionStart(), 4);
        QCOMPARE(completed.count(), 0);

        QTest::keyClicks(minX, QStringLiteral("32024"));
        QCOMPARE(minX->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(completed.count(), 1);
        QVERIFY(maxX->hasFocus());
        QCOMPARE(maxX->text(), Mask); // no reformatting of dates on the way out or in
    }

    void dateFieldTyping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("resultStart");
        QTest::addColumn<int>("resultLength");
        QTest::addColumn<bool>("refused");
        QTest::newRow("whole date selected, 5") << "01/03/2024" << 0 << 10 << "5" << "5_/__/____" << 1 << 1 << false;
        QTest::newRow("month and year selected, 5")
            << "01/03/2024" << 3 << 7 << "5" << "__/5_/____" << 4 << 1 << false;
        QTest::newRow("year selected, 5") << "01/03/2024" << 6 << 4 << "5" << "__/__/5___" << 7 << 1 << false;
        QTest::newRow("caret on a slash, 7") << "01/03/2024" << 2 << 0 << "7" << "01/73/2024" << 4 << 1 << false;
        QTest::newRow("two selected, one replaces both")
            << "01/03/2024" << 0 << 2 << "9" << "9/03/2024" << 1 << 1 << false;
        QTest::newRow("caret at the end") << "01/03/2024" << 10 << 0 << "5" << "01/03/2024" << 10 << 0 << false;
        QTest::newRow("letter") << "01/03/2024" << 3 << 1 << "a" << "01/03/2024" << 3 << 1 << true;
        QTest::newRow("Backspace") << "01/03/2024" << 4 << 0 << "\b" << "01/03/2024" << 4 << 0 << true;
        QTest::newRow("minus") << Mask << 0 << 1 << "-" << Mask << 0 << 1 << true;
    }
    void dateFieldTyping()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        QFETCH(int, resultStart);
        QFETCH(int, resultLength);
        QFETCH(bool, refused);
        setDates(true);
        focusWithText(minX, text, start, length);
        QSignalSpy refusals(minX, &EntryField::refused);
        type(minX, keys);
        QCOMPARE(minX->text(), result);
        if (resultLength > 0) {
            QCOMPARE(minX->selectionStart(), resultStart);
            QCOMPARE(minX->selectionLength(), resultLength);
        } else {
            QVERIFY(!minX->hasSelectedText());
            QCOMPARE(minX->cursorPosition(), resultStart);
        }
        QCOMPARE(refusals.count(), refused ? 1 : 0);
    }

    void dateFieldArrowsSkipTheSlashes_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("right onto a slash") << 1 << int(Qt::Key_Right) << 3;
        QTest::newRow("right within the year") << 6 << int(Qt::Key_Right) << 7;
        QTest::newRow("left onto a slash") << 6 << int(Qt::Key_Left) << 4;
        QTest::newRow("left to the start") << 1 << int(Qt::Key_Left) << 0;
    }
    void dateFieldArrowsSkipTheSlashes()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, selected);
        setDates(true);
        focusWithText(minX, QStringLiteral("01/03/2024"), start, 1);
        QTest::keyClick(minX, Qt::Key(key));
        QCOMPARE(minX->selectionStart(), selected);
        QCOMPARE(minX->selectionLength(), 1);
    }

    void dateFieldLeftAtTheStartAndDeleteBelongToTheField()
    {
        setDates(true);
        focusWithText(minX, QStringLiteral("01/03/2024"), 0, 1);
        QTest::keyClick(minX, Qt::Key_Left);
        QVERIFY(!minX->hasSelectedText());
        QCOMPARE(minX->cursorPosition(), 0);

        // Emptied by the field's own editing, the text becomes the mask again, caret at the start.
        minX->selectAll();
        QTest::keyClick(minX, Qt::Key_Delete);
        QCOMPARE(minX->text(), Mask);
        QCOMPARE(minX->cursorPosition(), 0);
        QTest::keyClicks(minX, QStringLiteral("3"));
        QCOMPARE(minX->text(), QStringLiteral("3_/__/____"));
    }

    void clickOnASlashSelectsTheNextPosition()
    {
        setDates(true);
        focusWithText(minX, QStringLiteral("01/03/2024"), 2, 0);
        const QPoint slash = minX->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
        minX->setCursorPosition(8);
        QTest::mouseClick(minX, Qt::LeftButton, {}, slash);
        QCOMPARE(minX->selectionStart(), 3);
        QCOMPARE(minX->selectedText(), QStringLiteral("0"));
    }

    void numberFieldTyping_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("refusals");
        const QString it = QStringLiteral("it_IT"), us = QStringLiteral("en_US");
        QTest::newRow("it: second comma") << it << false << "12,5" << 1 << "," << "12,5" << 1;
        QTest::newRow("us: second point") << us << false << "12.5" << 4 << "." << "12.5" << 1;
        QTest::newRow("it: comma then digits") << it << false << "12" << 2 << ",75" << "12,75" << 0;
        QTest::newRow("us: point then digits") << us << false << "12" << 2 << ".75" << "12.75" << 0;
        QTest::newRow("it: the grouping point") << it << false << "1250" << 1 << "." << "1250" << 1;
        QTest::newRow("us: the grouping comma") << us << false << "1250" << 1 << "," << "1250" << 1;
        QTest::newRow("empty: minus, then digits") << it << false << "" << 0 << "-42" << "42" << 1;
        QTest::newRow("empty: Backspace") << us << false << "" << 0 << "\b" << "" << 1;
        QTest::newRow("minus in front") << us << false << "5" << 0 << "-" << "-5" << 0;
        QTest::newRow("minus behind") << us << false << "5" << 1 << "-" << "5" << 1;
        QTest::newRow("unit: no minus") << it << true << "5" << 0 << "-" << "5" << 1;
        QTest::newRow("letters") << it << false << "5" << 1 << "ab" << "5" << 2;
        QTest::newRow("Backspace") << it << true << "125" << 3 << "\b\b" << "1" << 0;
    }
    void numberFieldTyping()
    {
        QFETCH(QString, locale);
        QFETCH(bool, unit);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        QFETCH(int, refusals);
        useLocale(locale);
        EntryField *field = unit ? unitX : minX;
        focusWithText(field, text, caret, 0);
        QSignalSpy refused(field, &EntryField::refused);
        type(field, keys);
        QCOMPARE(field->text(), result);
        QCOMPARE(refused.count(), refusals);
    }

    // Paste and cut, by shortcut or the context menu, go through the rules of typing: what
    // fits is taken, what does not is refused with the beep; undo and redo are refused.
    void clipboardEditsFollowTheTypingRules_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("edit"); // paste, cut or undo
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        const QString date = QStringLiteral("01/03/2024");
        QTest::newRow("number, paste that fits") << false << "12" << "1250" << "paste" << false << "1250" << 0;
        QTest::newRow("number, menu paste that fits") << false << "12" << "1250" << "paste" << true << "1250" << 0;
        QTest::newRow("number, paste of a word") << false << "12" << "x-y" << "paste" << false << "12" << 1;
        QTest::newRow("number, menu paste of a word") << false << "12" << "x-y" << "paste" << true << "12" << 1;
        QTest::newRow("number, cut") << false << "12" << "" << "cut" << false << "" << 0;
        QTest::newRow("number, menu cut") << false << "12" << "" << "cut" << true << "" << 0;
        QTest::newRow("number, undo") << false << "12" << "" << "undo" << false << "12" << 1;
        QTest::newRow("date, paste of a date") << true << Mask << "15/03/2024" << "paste" << false << "15/03/2024" << 0;
        QTest::newRow("date, menu paste of a date") << true << Mask << "15/03/2024" << "paste" << true << "15/03/2024" << 0;
        QTest::newRow("date, paste too long") << true << Mask << "15/03/20245" << "paste" << false << Mask << 1;
        QTest::newRow("date, menu paste of a word") << true << date << "abc" << "paste" << true << date << 1;
        QTest::newRow("date, cut") << true << date << "" << "cut" << false << date << 1;
        QTest::newRow("date, menu cut") << true << date << "" << "cut" << true << date << 1;
    }
    void clipboardEditsFollowTheTypingRules()
    {
        QFETCH(bool, dates);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, edit);
        QFETCH(bool, fromMenu);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        setDates(dates);
        QGuiApplication::clipboard()->setText(clipboard.isEmpty() ? QStringLiteral("x") : clipboard);
        focusWithText(minX, text, 0, dates ? 1 : int(text.size()));
        if (edit == QLatin1String("undo")) {
            minX->insert(QStringLiteral("5")); // something to undo
            minX->setText(text);
        }
        const QString selected = minX->selectedText();
        QSignalSpy refused(minX, &EntryField::refused);
        if (fromMenu) {
            QTimer::singleShot(0, this, [edit] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                auto *action = menu->findChild<QAction *>(QStringLiteral("edit-") + edit);
                if (action && action->isEnabled())
                    action->trigger();
                menu->close(); // a missing entry leaves the text as it was, and the row fails
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), minX->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(minX, &event);
        } else {
            const auto key = edit == QLatin1String("paste") ? QKeySequence::Paste
                             : edit == QLatin1String("cut") ? QKeySequence::Cut : QKeySequence::Undo;
            QTest::keySequence(minX, QKeySequence(key));
        }
        QCOMPARE(minX->text(), after);
        QCOMPARE(refused.count(), refusals);
        if (edit == QLatin1String("cut") && refusals == 0)
            QCOMPARE(QGuiApplication::clipboard()->text(), selected);
    }

    void contextMenuOffersNoUndo()
    {
        focusWithText(minX, QStringLiteral("12"), 0, 0);
        minX->insert(QStringLiteral("5"));
        QStringList enabled;
        QTimer::singleShot(0, this, [&enabled] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (const QAction *action : menu->actions()) {
                if (action->isEnabled() && !action->objectName().isEmpty())
                    enabled << action->objectName();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), minX->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(minX, &event);
        QVERIFY(!enabled.isEmpty());
        QVERIFY(!enabled.contains(QStringLiteral("edit-undo")));
    }

    void numberFieldFocusNormalisesAndLeavingReformats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("back");
        const QString it = QStringLiteral("it_IT"), us = QStringLiteral("en_US");
        QTest::newRow("it: grouped and back") << it << "1250" << "1.250" << "1250";
        QTest::newRow("us: grouped and back") << us << "1250" << "1,250" << "1250";
        QTest::newRow("it: two decimals kept, whole on return") << it << "12,25" << "12,25" << "12";
        QTest::newRow("us: rounded to two decimals") << us << "0.125" << "0.13" << "0";
        QTest::newRow("it: a half rounds up on return") << it << "0,5" << "0,5" << "1";
        QTest::newRow("emptied") << us << "\b" << "0" << "0";
    }
    void numberFieldFocusNormalisesAndLeavingReformats()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, back);
        useLocale(locale);
        maxX->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(maxX, Qt::Key_Backtab);
        QCOMPARE(minX->text(), QStringLiteral("0")); // an empty field is normalised to 0
        QCOMPARE(minX->selectedText(), minX->text());
        type(minX, typed);

        QTest::keyClick(minX, Qt::Key_Tab);
        QCOMPARE(minX->text(), left);
        QTest::keyClick(maxX, Qt::Key_Backtab);
        QCOMPARE(minX->text(), back);
        QCOMPARE(minX->selectedText(), back);
    }

    void unitFieldOfADateAxisKeepsItsTextOnLeaving()
    {
        setDates(true);
        focusWithText(unitX, QStringLiteral("2500"), 4, 0);
        maxX->setFocus(Qt::TabFocusReason);
        QCOMPARE(unitX->text(), QStringLiteral("2500"));
        unitX->setFocus(Qt::TabFocusReason);
        QCOMPARE(unitX->selectedText(), QStringLiteral("2500"));
    }

    void spinArrowsStepTheField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        const QString it = QStringLiteral("it_IT"), us = QStringLiteral("en_US");
        QTest::newRow("it: date over the year") << it << false << true << "31/12/2023" << true << "01/01/2024";
        QTest::newRow("us: date over the year") << us << false << true << "31/12/2023" << true << "01/01/2024";
        QTest::newRow("it: date back over the month") << it << false << true << "01/03/2024" << false << "29/02/2024";
        QTest::newRow("us: the mask is day first") << us << false << true << "01/03/2024" << true << "02/03/2024";
        QTest::newRow("us: a short date of the locale") << us << false << true << "3/1/24" << false << "29/02/2024";
        QTest::newRow("incomplete date") << it << false << true << "01/0_/____" << true << "01/0_/____";
        QTest::newRow("it: fraction") << it << false << false << "12,5" << true << "13,5";
        QTest::newRow("us: fraction") << us << false << false << "12.5" << false << "11.5";
        QTest::newRow("below zero") << it << false << false << "0" << false << "-1";
        QTest::newRow("it: grouped") << it << false << false << "1.250" << true << "1251";
        QTest::newRow("no number") << us << false << false << "abc" << true << "abc";
        QTest::newRow("unit from 1 down") << it << true << false << "1" << false << "1";
        QTest::newRow("unit from 1 up") << it << true << false << "1" << true << "2";
        QTest::newRow("unit of a date axis, down") << us << true << true << "3" << false << "2";
    }
    void spinArrowsStepTheField()
    {
        QFETCH(QString, locale);
        QFETCH(bool, unit);
        QFETCH(bool, dates);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(QString, result);
        useLocale(locale);
        setDates(dates);
        EntryField *field = unit ? unitX : minX;
        SpinArrows *arrows = unit ? vsUnitX : vsMinX;
        field->setText(text);
        clickArrow(arrows, up ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
        QCOMPARE(field->text(), result);
        QCOMPARE(arrows->value(), 0);
    }

    void spinArrowsStepOnceWhateverTheMove()
    {
        QSignalSpy steps(vsMinX, &SpinArrows::stepped);
        vsMinX->setValue(-700); // a drag of the thumb far up
        vsMinX->triggerAction(QAbstractSlider::SliderPageStepAdd);
        vsMinX->setValue(32000);
        QCOMPARE(steps.count(), 3);
        QCOMPARE(steps.at(0).at(0).toInt(), 1);
        QCOMPARE(steps.at(1).at(0).toInt(), -1);
        QCOMPARE(steps.at(2).at(0).toInt(), -1);
        QCOMPARE(vsMinX->value(), 0);
    }

    void dateBoxConvertsTheBoundsForTheOtherMode_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        const QString it = QStringLiteral("it_IT"), us = QStringLiteral("en_US");
        QTest::newRow("it: grouped with a fraction") << it << "1.234,5" << "1234";
        QTest::newRow("us: grouped with a fraction") << us << "1,234.5" << "1234.5";
        QTest::newRow("us: the mask is day first") << us << "01/03/2024" << "45352";
        QTest::newRow("us: a short date of the locale") << us << "3/1/2024" << "45352";
        QTest::newRow("the empty mask") << it << "__/__/____" << "0";
        QTest::newRow("no number") << it << "abc" << "0";
    }
    void dateBoxConvertsTheBoundsForTheOtherMode()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, converted);
        useLocale(locale);
        QString min = text, max = QStringLiteral("100");
        grivo::fields::ConvertFieldPair(min, max);
        QCOMPARE(min, converted);
        QCOMPARE(max, QStringLiteral("100"));
    }
};

QTEST_MAIN(tst_entryfields)
#include "tst_entryfields.moc"
