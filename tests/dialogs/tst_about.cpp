// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDocumentOpener.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "basAbout.h"
#include "fabout.h"
#include <grivo/ucGrivo.h>

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVersionNumber>
#include <memory>

namespace about = grivo::about;

namespace {
// The offscreen screen has 96 DPI: 15 twips a pixel.
constexpr double TwipsPerPixel = 15.0;

void sendMouse(QWidget *widget, QEvent::Type type, QPointF twips)
{
    const QPointF pixels = twips / TwipsPerPixel;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixels, widget->mapToGlobal(pixels), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendMouseAt(QWidget *widget, QEvent::Type type, QPointF pixels)
{
    sendMouse(widget, type, pixels * TwipsPerPixel);
}

/// The bounding boxes of the text lines drawn in a picture: runs of rows with dark pixels.
QList<QRect> inkLines(const QImage &picture)
{
    QList<QRect> lines;
    QRect current;
    for (int y = 0; y < picture.height(); ++y) {
        QRect row;
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                row |= QRect(x, y, 1, 1);
        }
        if (!row.isNull()) {
            current |= row;
        } else if (!current.isNull()) {
            lines.append(current);
            current = QRect();
        }
    }
    if (!current.isNull())
        lines.append(current);
    return lines;
}

QStringList linesOf(const QString &text)
{
    return text.split(CR);
}
} // namespace

class tst_about : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDocumentOpener> opener;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<ucGrivo> control;

    fabout *shown()
    {
        control->About();
        fabout *box = fabout::current();
        return box && box->isVisible() ? box : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        opener = std::make_unique<grivo::RecordingDocumentOpener>();
        host = std::make_unique<TestHost>(true);
        control = std::make_unique<ucGrivo>(nullptr, host.get());
    }
    void cleanup()
    {
        control.reset();
        delete fabout::current();
        opener.reset();
    }

    void aboutShowsTitleAndVersionOnTheSecondLine()
    {
        fabout *box = shown();
        QVERIFY(box);
        const QStringList lines = linesOf(box->text());
        QCOMPARE(lines.value(0), QString());
        QCOMPARE(lines.value(1), QStringLiteral("Controllo grafico Grivo - versione 1.11.25"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Informazioni su"));
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!box->isModal());
    }

    void lateBoundAboutShowsTheBox()
    {
        control->invokeDispatch(-552);
        QVERIFY(fabout::current());
        QVERIFY(fabout::current()->isVisible());
    }

    // The areas lie on the address lines as the label's font draws them: every row of a
    // line's ink opens its address, and nothing past the end of its text does.
    void linkAreasOpenTheirAddressAndShowTheHand_data()
    {
        QTest::addColumn<int>("line"); // counted from the last line of ink, 0 being the last
        QTest::addColumn<QString>("row"); // top, middle or bottom row of the line's ink
        QTest::addColumn<bool>("pastTheEnd");
        QTest::addColumn<QString>("opened");
        const QString mail = QStringLiteral("mailto:grivo@example.org");
        const QString web = QStringLiteral("https://www.example.org/grivo");
        for (const char *row : {"top", "middle", "bottom"}) {
            QTest::addRow("mail line, %s row", row) << 1 << row << false << mail;
            QTest::addRow("web line, %s row", row) << 0 << row << false << web;
        }
        QTest::newRow("past the end of the mail address") << 1 << "middle" << true << QString();
        QTest::newRow("past the end of the web address") << 0 << "middle" << true << QString();
        QTest::newRow("the line above the mail address") << 2 << "middle" << false << QString();
    }
    void linkAreasOpenTheirAddressAndShowTheHand()
    {
        QFETCH(int, line);
        QFETCH(QString, row);
        QFETCH(bool, pastTheEnd);
        QFETCH(QString, opened);
        fabout *box = shown();
        QVERIFY(box);
        auto *label = box->findChild<QLabel *>(QStringLiteral("lblAbout"));
        QVERIFY(label);

        const QList<QRect> ink = inkLines(label->grab().toImage());
        QVERIFY(ink.size() > line);
        const QRect drawn = ink.at(ink.size() - 1 - line);
        const int y = row == QLatin1String("top") ? drawn.top() : row == QLatin1String("bottom") ? drawn.bottom() : drawn.center().y();
        const QPointF at(pastTheEnd ? drawn.right() + 8 : drawn.center().x(), y + 0.5);

        sendMouseAt(label, QEvent::MouseMove, at);
        QCOMPARE(label->cursor().shape(), opened.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        sendMouseAt(label, QEvent::MouseButtonPress, at);
        QCOMPARE(opener->requests(), opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});

        // Leaving an area gives the default pointer back.
        sendMouse(label, QEvent::MouseMove, QPointF(3000, 100));
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
    }

    void boxOpensAtThePointerInsideTheScreen_data()
    {
        QTest::addColumn<QPoint>("pointer"); // relative to the screen's centre
        QTest::newRow("screen centre") << QPoint(0, 0);
        QTest::newRow("right edge") << QPoint(10000, 0);
        QTest::newRow("top-left corner") << QPoint(-10000, -10000);
    }
    void boxOpensAtThePointerInsideTheScreen()
    {
        QFETCH(QPoint, pointer);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint at(std::clamp(screen.center().x() + pointer.x(), screen.left(), screen.right()),
                        std::clamp(screen.center().y() + pointer.y(), screen.top(), screen.bottom()));
        QCursor::setPos(at);
        QCOMPARE(QCursor::pos(), at);
        fabout *box = shown();
        QVERIFY(box);
        const QRect placed = box->frameGeometry();
        QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                           .arg(placed.width()).arg(placed.height())));
        if (pointer.x() > 0)
            QCOMPARE(placed.right(), screen.right());
        else if (pointer.x() < 0)
            QCOMPARE(placed.topLeft(), screen.topLeft());
        else
            QVERIFY(qAbs(placed.center().x() - at.x()) <= 1 && qAbs(placed.center().y() - at.y()) <= 1);
    }

    void secondRequestReusesTheOpenBoxWhereItIs()
    {
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
        fabout *first = shown();
        QVERIFY(first);
        const QPoint where = first->pos();
        QCursor::setPos(QPoint(5, 5));
        about::ShowControlAbout(0, QStringLiteral("Nota"), QPixmap());
        QCOMPARE(fabout::current(), first);
        QCOMPARE(first->pos(), where);
        QCOMPARE(linesOf(first->text()).value(1), QStringLiteral("Nota"));
    }

    void closingTheBoxOrTheControlEndsIt()
    {
        QPointer<fabout> box = shown();
        QVERIFY(box);
        box->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        QTRY_VERIFY(!box);

        box = shown();
        QVERIFY(box);
        control.reset(); // termination
        QTRY_VERIFY(!box);
    }

    void pictureFollowsTheResourceNumber_data()
    {
        QTest::addColumn<short>("number");
        QTest::addColumn<bool>("givenPicture"); // else the default picture, 32 pixels square
        QTest::newRow("0: the picture given") << short(0) << true;
        QTest::newRow("302: the default") << short(302) << false;
        QTest::newRow("202: that icon") << short(202) << false;
    }
    void pictureFollowsTheResourceNumber()
    {
        QFETCH(short, number);
        QFETCH(bool, givenPicture);
        QPixmap given(20, 10);
        given.fill(Qt::red);
        about::ShowControlAbout(number, QString(), given);
        QVERIFY(fabout::current());
        const QPixmap shownPicture = fabout::current()->findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap();
        QCOMPARE(shownPicture.toImage() == given.toImage(), givenPicture);
    }

    void unknownResourceOpensNothing()
    {
        about::ShowControlAbout(999, QString(), QPixmap());
        QVERIFY(!fabout::current());
    }

    void countCarriageReturns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<short>("count");
        QTest::newRow("empty") << QString() << short(0);
        QTest::newRow("no CR") << QStringLiteral("Nota") << short(0);
        QTest::newRow("line feeds are not CRs") << QStringLiteral("a\nb") << short(0);
        QTest::newRow("two") << (QStringLiteral("a") + CR + QStringLiteral("b") + CR) << short(2);
        QTest::newRow("CR LF") << (QStringLiteral("a") + CR + u'\n') << short(1);
    }
    void countCarriageReturns()
    {
        QFETCH(QString, text);
        QFETCH(short, count);
        QCOMPARE(about::CountCarriageReturns(text), count);
    }

    void textLayoutFollowsTheComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("head"); // the lines up to the city line
        const QString version = QStringLiteral("Controllo grafico Grivo - versione 1.11.25");
        const QString years = QStringLiteral("Copyright (C) 2002-2005");
        const QString author = QStringLiteral("Progetto Grivo");
        const QString city = QStringLiteral("Città di Esempio - Italia");
        const QString contact = QStringLiteral("Comments, bug reports and updates:");
        QTest::newRow("empty") << QString() << QStringList{"", version, "", years, author, city, "", contact};
        QTest::newRow("blanks only") << QStringLiteral("  ") << QStringList{"", version, "", years, author, city, "", contact};
        QTest::newRow("one word") << QStringLiteral("Note")
                                  << QStringList{version, "Note", "", years, author, city, "", contact};
        QTest::newRow("one CR") << (QStringLiteral("a") + CR + QStringLiteral("b"))
                                << QStringList{version, "a", "b", "", years, author, city, contact};
        QTest::newRow("two CRs") << (QStringLiteral("a") + CR + QStringLiteral("b") + CR + QStringLiteral("c"))
                                 << QStringList{version, "a", "b", "c", years, author, city, contact};
        QTest::newRow("leading CR") << (CR + QStringLiteral("x")) << QStringList{"", version, "", years, author, city, "", contact};
    }
    void textLayoutFollowsTheComment()
    {
        QFETCH(QString, comment);
        QFETCH(QStringList, head);
        const QStringList lines = linesOf(about::controlAboutText(comment));
        QCOMPARE(lines.mid(0, head.size()), head);
        QCOMPARE(lines.mid(head.size()), (QStringList{"grivo@example.org", "https://www.example.org/grivo"}));
    }

    void versionText_data()
    {
        QTest::addColumn<QVersionNumber>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("the library's") << QVersionNumber(1, 11, 25) << QStringLiteral("1.11.25");
        QTest::newRow("minor and revision 0") << QVersionNumber(2, 0, 0) << QStringLiteral("2.0");
        QTest::newRow("revision 0 only") << QVersionNumber(1, 1, 0) << QStringLiteral("1.1.0");
    }
    void versionText()
    {
        QFETCH(QVersionNumber, version);
        QFETCH(QString, text);
        QCOMPARE(about::versionText(version), text);
    }
};

QTEST_MAIN(tst_about)
#include "tst_about.moc"
