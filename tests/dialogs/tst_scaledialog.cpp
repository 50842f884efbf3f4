// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The scale settings dialog, driven as a user drives it: keys, clicks and focus on the real
// dialog, opened through the control's EditScaleSetting.

#include "EntryField.h"
#include "FakeScheduler.h"
#include "GrivoLibrary_p.h"
#include "RecordingDialogs.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/basConvert.h>
#include "basEntryFields.h"
#include "frmUnit.h"
#include <grivo/ucGrivo.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>

namespace convert = grivo::convert;
using Dialogs = grivo::Dialogs;

namespace {
void useLocale(const QString &name)
{
    QLocale::setDefault(QLocale(name));
}

template<typename T = QWidget>
T *child(const char *name)
{
    T *widget = frmUnit::instance().findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s in the dialog", name);
    return widget;
}

EntryField *field(const char *name)
{
    return child<EntryField>(name);
}

void click(const char *name)
{
    QWidget *widget = child(name);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// Replaces a field's text as a user does: focus, select all, type.
void type(const char *name, const QString &text)
{
    EntryField *txt = field(name);
    txt->setFocus(Qt::TabFocusReason);
    txt->selectAll();
    QTest::keyClick(txt, Qt::Key_Delete);
    QTest::keyClicks(txt, text);
}

double serial(int year, int month, int day)
{
    return convert::dateSerial(QDate(year, month, day));
}
} // namespace

class tst_scaledialog : public QObject
{
    Q_OBJECT

    grivo::RecordingDialogs *dialogs = nullptr;
    FakeScheduler scheduler;
    TestHost host;
    std::unique_ptr<ucGrivo> control;

    /// Opens the dialog and runs actions inside it once it is up: modally (the dialog's own
    /// loop) or modelessly (the control's wait, on the fake clock). The dialog is closed
    /// afterwards if the actions left it open, so a failing test cannot hang.
    void edit(const std::function<void()> &actions, short modal = 0, const QString &title = QString())
    {
        const auto inside = [actions] {
            // Not qWaitForWindowActive: the dialog's owner window being active would satisfy it.
            QTRY_VERIFY(frmUnit::instance().isActiveWindow());
            actions();
            if (frmUnit::instance().IsOpen())
                frmUnit::instance().close();
        };
        if (modal != 0)
            QTimer::singleShot(0, inside);
        else
            scheduler.at(scheduler.now, inside);
        control->EditScaleSetting(modal, title);
    }

    void showControl()
    {
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    }

private Q_SLOTS:
    void init()
    {
        useLocale(QStringLiteral("it_IT"));
        grivo::Scheduler::setCurrent(&scheduler);
        dialogs = new grivo::RecordingDialogs;
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->setMapStyle(ucGrivo::ScaleSystem);
    }
    void cleanup()
    {
        control.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dialogs;
        grivo::Scheduler::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    void layoutFollowsTheTwipsTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char *name, int left, int top, int width, int height, const char *caption = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height)
                                << QString::fromUtf8(caption);
        };
        row("Frame2", 180, 90, 2895, 705);
        row("Label2", 150, 300, 450, 195, "Min. X");
        row("txtMinX", 780, 270, 1665, 285);
        row("vsMinX", 2610, 150, 240, 495);
        row("Frame1", 180, 900, 2895, 705);
        row("Label1", 150, 330, 495, 195, "Max. X");
        row("txtMaxX", 780, 270, 1665, 285);
        row("vsMaxX", 2610, 150, 240, 495);
        row("chkDateX", 180, 1620, 2145, 195, "valori espressi come date");
        row("Frame3", 180, 1860, 2895, 705);
        row("Label3", 150, 300, 525, 195, "Unità X");
        row("txtUnitX", 780, 270, 1665, 285);
        row("vsUnitX", 2610, 150, 240, 495);
        row("Frame5", 3510, 90, 2895, 705);
        row("Label5", 150, 300, 450, 195, "Min. Y");
        row("txtMinY", 780, 270, 1665, 285);
        row("vsMinY", 2610, 150, 240, 495);
        row("Frame6", 3510, 900, 2895, 705);
        row("Label6", 150, 300, 495, 195, "Max. Y");
        row("txtMaxY", 780, 270, 1665, 285);
        row("vsMaxY", 2610, 150, 240, 495);
        row("chkDateY", 3510, 1620, 2145, 195, "valori espressi come date");
        row("Frame4", 3510, 1860, 2895, 705);
        row("Label4", 150, 300, 525, 195, "Unità Y");
        row("txtUnitY", 780, 270, 1665, 285);
        row("vsUnitY", 2610, 150, 240, 495);
        row("Frame7", 180, 2700, 6255, 705);
        row("chkGrid", 90, 330, 795, 195, "Griglia");
        row("lblGrid", 990, 300, 645, 285, "assi");
        row("lblBack", 1740, 300, 645, 285, "sfondo");
        row("lblTitle", 2490, 300, 645, 285, "grafico");
        row("btnOK", 3240, 180, 885, 435, "OK");
        row("btnDraw", 4260, 180, 885, 435, "Disegna");
        row("btnCancel", 5280, 180, 885, 435, "Annulla");
    }
    void layoutFollowsTheTwipsTable()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double perPixelX = 1440.0 / screen->logicalDotsPerInchX();
        const double perPixelY = 1440.0 / screen->logicalDotsPerInchY();
        const auto px = [](int value, double perPixel) { return int(std::lround(value / perPixel)); };

        edit([&] {
            frmUnit &dialog = frmUnit::instance();
            QCOMPARE(dialog.size(), QSize(px(6600, perPixelX), px(3540, perPixelY)));
            QWidget *widget = child(name.toLatin1().constData());
            QCOMPARE(widget->geometry(), QRect(px(twips.left(), perPixelX), px(twips.top(), perPixelY),
                                               px(twips.width(), perPixelX), px(twips.height(), perPixelY)));
            QString shown;
            if (auto *label = qobject_cast<QLabel *>(widget))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                shown = button->text();
            QCOMPARE(shown, caption);
        });
    }

    void tabVisitsTheFieldsInOrder()
    {
        const QStringList order{"txtMinX", "vsMinX", "txtMaxX", "vsMaxX", "chkDateX", "txtUnitX",
                                "vsUnitX", "txtMinY", "vsMinY", "txtMaxY", "vsMaxY", "chkDateY",
                                "txtUnitY", "vsUnitY", "chkGrid", "btnOK", "btnDraw", "btnCancel"};
        showControl(); // so that "Disegna" is enabled and takes its turn
        QStringList visited;
        edit([&] {
            field("txtMinX")->setFocus(Qt::TabFocusReason);
            for (qsizetype i = 0; i < order.size(); ++i) {
                QWidget *focus = QApplication::focusWidget();
                QVERIFY(focus);
                visited.append(focus->objectName());
                QTest::keyClick(focus, Qt::Key_Tab);
            }
        });
        QCOMPARE(visited, order);
    }

    void okOnAHiddenControlOnlyWrites_data()
    {
        QTest::addColumn<short>("modal");
        QTest::newRow("modal") << short(1);
        QTest::newRow("modeless") << short(0);
    }
    void okOnAHiddenControlOnlyWrites()
    {
        QFETCH(short, modal);
        QSignalSpy changed(control.get(), &ucGrivo::ChangeScaleSetting);
        surfaceOf(control.get())->setRecording(true);
        edit([&] {
            QVERIFY(frmUnit::instance().isVisible());
            QCOMPARE(frmUnit::instance().isModal(), modal != 0);
            QVERIFY(!child("btnDraw")->isEnabled());
            type("txtMaxX", QStringLiteral("250"));
            click("btnOK");
        }, modal);

        QCOMPARE(control->MaxX().toDouble(), 250.0);
        QVERIFY(!frmUnit::instance().isVisible());
        QVERIFY(!frmUnit::instance().IsOpen());
        QVERIFY(surfaceOf(control.get())->recordedOps().isEmpty()); // no scale drawn
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
    }

    void okOnAVisibleControlRedrawsTheScaleThenAsksForTheTracing()
    {
        showControl();
        QSignalSpy changed(control.get(), &ucGrivo::ChangeScaleSetting);
        grivo::DrawingSurface *surface = surfaceOf(control.get());
        surface->setRecording(true);
        edit([&] {
            QVERIFY(child("btnDraw")->isEnabled());
            type("txtMaxY", QStringLiteral("40"));
            click("btnOK");
            QCOMPARE(changed.size(), 0); // the event follows the redraw, after the dialog closed
        });

        const QList<grivo::DrawOp> labels = opsOfKind(surface->recordedOps(), grivo::DrawOp::Kind::Text);
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const grivo::DrawOp &op) { return op.text == "40"; }));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
    }

    void drawThenCloseKeepsTheSettingsAndReportsOnce()
    {
        showControl();
        control->Point_Add(10, 10);
        control->Point_Add(90, 90);
        QSignalSpy changed(control.get(), &ucGrivo::ChangeScaleSetting);
        QSignalSpy traced(control.get(), &ucGrivo::FinishDrawing);
        edit([&] {
            type("txtMaxX", QStringLiteral("200"));
            click("btnDraw");
            QCOMPARE(control->MaxX().toDouble(), 200.0);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed.first().first().toBool(), false);
            QCOMPARE(traced.size(), 1); // the points follow the new scale at once
            QVERIFY(frmUnit::instance().Redraw());
            QVERIFY(child("btnDraw")->isEnabled());
            QCOMPARE(child<QPushButton>("btnCancel")->text(), QStringLiteral("Chiudi"));
            click("btnCancel");
        });

        QCOMPARE(control->MaxX().toDouble(), 200.0);
        QCOMPARE(changed.size(), 1);
        QVERIFY(frmUnit::instance().Cancel());
        QVERIFY(!frmUnit::instance().Redraw());
    }

    void closingWithoutOkIsACancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Annulla") << "Annulla";
    }
    void closingWithoutOkIsACancel()
    {
        QFETCH(QString, how);
        QSignalSpy changed(control.get(), &ucGrivo::ChangeScaleSetting);
        edit([&] {
            type("txtMaxX", QStringLiteral("300"));
            frmUnit &dialog = frmUnit::instance();
            if (how == "close box")
                dialog.windowHandle()->close(); // as the desktop closes a window
            else if (how == "Escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                click("btnCancel");
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(frmUnit::instance().Cancel());
        QVERIFY(!frmUnit::instance().IsOpen());
        QCOMPARE(control->MaxX().toDouble(), 100.0);
        QCOMPARE(changed.size(), 0);
    }

    void titleNamesTheChart()
    {
        QString shown;
        const auto readTitle = [&] { shown = frmUnit::instance().windowTitle(); };
        edit(readTitle, 0, QStringLiteral("Vendite"));
        QCOMPARE(shown, QStringLiteral("Impostazioni del sistema di coordinate: Vendite"));
        edit(readTitle);
        QCOMPARE(shown, QStringLiteral("Impostazioni del sistema di coordinate"));
    }

    void mapModeRefusesTheDialog()
    {
        control->setMapStyle(ucGrivo::Grivo);
        QString description;
        QCOMPARE(raisedError([&] { control->EditScaleSetting(0, QString()); }, &description), 1032);
        QCOMPARE(description, QStringLiteral("Metodo non valido se 'MapStyle' = 0"));
        QVERIFY(!frmUnit::instance().IsOpen());
    }

    void tickingDatesTurnsTheBoundsIntoDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("day100");
        QTest::newRow("it_IT") << "it_IT" << "09/04/1900";
        QTest::newRow("en_US") << "en_US" << "4/9/1900";
    }
    void tickingDatesTurnsTheBoundsIntoDates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, day100);
        useLocale(locale);
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->setMapStyle(ucGrivo::ScaleSystem);
        edit([&] {
            click("chkDateX");
            QCOMPARE(field("txtMinX")->text(), grivo::fields::dateMask()); // day 0 is below 2
            QCOMPARE(field("txtMaxX")->text(), day100);
            QCOMPARE(field("txtMaxX")->maxLength(), 10);
            QCOMPARE(QApplication::focusWidget(), field("txtMinX"));

            // Back to numbers: the day numbers.
            type("txtMinX", QStringLiteral("01032024"));
            click("chkDateX");
            QCOMPARE(field("txtMinX")->text(), QStringLiteral("45352"));
            QCOMPARE(field("txtMaxX")->text(), QStringLiteral("100"));
            click("btnCancel");
        });
    }

    void numbersAndDatesReadAndWriteInTheUsersForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shownMax");
        QTest::addColumn<QString>("typedMax");
        QTest::newRow("it_IT") << "it_IT" << "5.000" << "2.500";
        QTest::newRow("en_US") << "en_US" << "5,000" << "2,500";
    }
    void numbersAndDatesReadAndWriteInTheUsersForm()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shownMax);
        QFETCH(QString, typedMax);
        useLocale(locale);
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMaxX(5000);
        control->setMinX(1250);
        control->setUnitX(1000);
        control->setMinY(QDate(2024, 3, 1));
        control->setMaxY(QDate(2024, 12, 31));
        edit([&] {
            QCOMPARE(field("txtMaxX")->text(), shownMax);
            QCOMPARE(field("txtMinX")->text(), QStringLiteral("1250")); // it has the focus: no grouping
            QCOMPARE(field("txtUnitX")->text(), QStringLiteral("1000"));
            QVERIFY(child<QCheckBox>("chkDateY")->isChecked());
            QCOMPARE(field("txtMinY")->text(), QStringLiteral("01/03/2024"));
            QCOMPARE(field("txtMaxY")->text(), QStringLiteral("31/12/2024"));
            field("txtMaxX")->setText(typedMax);
            field("txtUnitX")->setText(QStringLiteral("500"));
            click("btnOK");
        });
        QCOMPARE(control->MinX().toDouble(), 1250.0);
        QCOMPARE(control->MaxX().toDouble(), 2500.0);
        QCOMPARE(control->UnitX(), 500);
        QVERIFY(control->YAsDate());
        QCOMPARE(control->MinY().toDouble(), serial(2024, 3, 1));
        QCOMPARE(control->MaxY().toDouble(), serial(2024, 12, 31));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void storedDateThatIsNoDateOpensAsNumbers()
    {
        control->setMaxX(50);
        control->setMinX(-1000000);
        control->setXAsDate(true);
        edit([&] {
            QVERIFY(!child<QCheckBox>("chkDateX")->isChecked());
            QVERIFY(!field("txtMinX")->isDateField());
            QCOMPARE(field("txtMinX")->text(), QStringLiteral("-1000000")); // it has the focus: no grouping
            QCOMPARE(field("txtMaxX")->text(), QStringLiteral("50"));
            click("btnOK");
        });
        QVERIFY(!control->XAsDate());
    }

    void unitOfZeroBecomesOne()
    {
        edit([&] {
            field("txtUnitX")->setText(QStringLiteral("0"));
            click("btnOK");
            QCOMPARE(field("txtUnitX")->text(), QStringLiteral("1"));
        });
        QCOMPARE(control->UnitX(), 1);
    }

    void badDateIsRefusedAndFocused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("no such day") << "31/02/2024" << "31/02/2024";
        QTest::newRow("no slash at all") << "2024" << grivo::fields::dateMask(); // emptied, so the mask
    }
    void badDateIsRefusedAndFocused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        edit([&] {
            click("chkDateY");
            field("txtMinY")->setText(QStringLiteral("01/01/2024"));
            field("txtMaxY")->setText(typed);
            field("txtMaxX")->setText(QStringLiteral("500"));
            click("btnOK");
            QVERIFY(frmUnit::instance().IsOpen());
            QCOMPARE(field("txtMaxY")->text(), left);
            QCOMPARE(QApplication::focusWidget(), field("txtMaxY"));
            click("btnCancel");
        });
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().text, QStringLiteral("Data non valida"));
        QCOMPARE(dialogs->messages().first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(control->MaxX().toDouble(), 100.0); // nothing written
        QVERIFY(!control->YAsDate());
    }

    void colourBoxesOfferTheControlsColour()
    {
        control->setBackColor(0xFFFFFF);
        edit([&] {
            QLabel *lblBack = child<QLabel>("lblBack");
            QCOMPARE(lblBack->palette().color(QPalette::WindowText), QColor(Qt::black));
            dialogs->scriptColor(QColor(0, 0, 128));
            click("lblBack");
            QCOMPARE(lblBack->palette().color(QPalette::Window), QColor(0, 0, 128));
            QCOMPARE(lblBack->palette().color(QPalette::WindowText), QColor(Qt::white));
            click("lblBack"); // cancelled: nothing changes
            QCOMPARE(lblBack->palette().color(QPalette::Window), QColor(0, 0, 128));
            QCOMPARE(control->BackColor(), 0xFFFFFFu); // not before OK
            click("btnOK");
        });
        QCOMPARE(control->BackColor(), 0x800000u);

        const QList<grivo::RecordingDialogs::Request> &requests = dialogs->requests();
        QCOMPARE(requests.size(), 2);
        for (const auto &request : requests) {
            QCOMPARE(request.kind, grivo::RecordingDialogs::Request::Kind::ChooseColor);
            QCOMPARE(request.message.title, QStringLiteral("Scegli il colore di sfondo"));
            QCOMPARE(request.detail, QColor(Qt::white).name()); // the control's, not the one chosen
            QCOMPARE(request.customColors.size(), 16);
        }
        QCOMPARE(requests.first().customColors.at(1), QColor(0, 0, 128));
        QCOMPARE(requests.first().customColors.at(12), QColor(255, 0, 0));
    }

    // The focus that comes with the dialog's activation is the first field's focus: its rule
    // applies, so what is typed at once goes in.
    void firstFieldFollowsItsFocusRuleOnOpening_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("afterTyping");
        QTest::newRow("number axis: all selected") << false << "0" << "3";
        QTest::newRow("date axis: the first digit selected") << true << "0" << "31/12/2026";
    }
    void firstFieldFollowsItsFocusRuleOnOpening()
    {
        QFETCH(bool, dates);
        QFETCH(QString, selected);
        QFETCH(QString, afterTyping);
        if (dates) {
            control->setXAsDate(true);
            control->setMinX(QStringLiteral("01/12/2026"));
        }
        edit([&] {
            EntryField *first = field("txtMinX");
            QTRY_COMPARE(QApplication::focusWidget(), first);
            QCOMPARE(first->selectedText(), selected);
            QCOMPARE(first->selectionStart(), 0);
            QTest::keyClick(first, Qt::Key_3);
            QCOMPARE(first->text(), afterTyping);
            click("btnCancel");
        });
    }

    // A system colour's caption contrasts with the colour it stands for, not with its raw
    // value, whose low byte is the colour's index.
    void systemColourCaptionsStayReadable_data()
    {
        QTest::addColumn<uint>("color");
        QTest::newRow("window colour") << 0x80000005u;
        QTest::newRow("window text colour") << 0x80000008u;
    }
    void systemColourCaptionsStayReadable()
    {
        QFETCH(uint, color);
        control->setBackColor(color);
        edit([&] {
            const QPalette palette = child<QLabel>("lblBack")->palette();
            const int background = palette.color(QPalette::Window).lightness();
            const int caption = palette.color(QPalette::WindowText).lightness();
            QVERIFY2(std::abs(background - caption) > 128, qPrintable(QStringLiteral("%1 on %2").arg(caption).arg(background)));
            click("btnCancel");
        });
    }

    void darkColoursGetWhiteCaptions_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("dark");
        QTest::newRow("black") << 0x000000u << true;
        QTest::newRow("grey 128") << 0x808080u << true;
        QTest::newRow("one dark channel") << 0xFFFF80u << true;
        QTest::newRow("channel 129") << 0x000081u << false;
        QTest::newRow("pure red") << 0x0000FFu << false;
        QTest::newRow("silver") << 0xC0C0C0u << false;
        QTest::newRow("white") << 0xFFFFFFu << false;
    }
    void darkColoursGetWhiteCaptions()
    {
        QFETCH(uint, color);
        QFETCH(bool, dark);
        QCOMPARE(frmUnit::IsDarkColor(color), dark);
    }

    void qtColourChooserStartsFromTheColourWithTitleAndPalette_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<qint64>("result");
        QTest::newRow("chosen") << true << qint64(0x800000);
        QTest::newRow("cancelled") << false << qint64(-1);
    }
    void qtColourChooserStartsFromTheColourWithTitleAndPalette()
    {
        QFETCH(bool, accept);
        QFETCH(qint64, result);
        grivo::Dialogs::setCurrent(nullptr); // the real Qt dialogs
        QString title;
        QColor initial;
        QList<QColor> custom;
        QTimer::singleShot(0, [&] {
            auto *chooser = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            title = chooser->windowTitle();
            initial = chooser->currentColor();
            for (int i = 0; i < 16; ++i)
                custom.append(QColorDialog::customColor(i));
            chooser->setCurrentColor(QColor(0, 0, 128));
            if (accept)
                chooser->accept();
            else
                chooser->reject();
        });
        QCOMPARE(frmUnit::ShowColorDialog(nullptr, 0x00FFFF, QStringLiteral("Scegli il colore di griglia")), result);
        QCOMPARE(title, QStringLiteral("Scegli il colore di griglia"));
        QCOMPARE(initial, QColor(255, 255, 0));
        QCOMPARE(custom.size(), 16);
        QCOMPARE(custom.at(0), QColor(0, 0, 0));
        QCOMPARE(custom.at(4), QColor(128, 0, 0));
        QCOMPARE(custom.at(15), QColor(255, 255, 255));
    }

    void flagExitEndsTheWaitAndLeavesTheDialogWorking()
    {
        QSignalSpy changed(control.get(), &ucGrivo::ChangeScaleSetting);
        scheduler.at(scheduler.now + 500, [&] { control->setFlagExit(true); });
        control->EditScaleSetting(0, QString());

        frmUnit &dialog = frmUnit::instance();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.IsOpen());
        QCOMPARE(changed.size(), 1); // not cancelled
        field("txtMaxX")->setText(QStringLiteral("700"));
        click("btnOK");
        QCOMPARE(control->MaxX().toDouble(), 700.0);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(tst_scaledialog)
#include "tst_scaledialog.moc"
