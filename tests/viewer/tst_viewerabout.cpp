// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDocumentOpener.h"
#include "TestSupport.h"
#include <grivo/WindowSystem.h>
#include "basMain.h"
#include "bas_MenuAbout.h"
#include "fabout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using grivo::WindowSystem;
namespace about = bas_MenuAbout;

namespace {
// A main window that counts the close requests that reach it.
class MainWindow : public QWidget
{
public:
    // Tests compare this with 0 or 1 to see whether a Close command reached the window.
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        // Accepting lets the window hide, which closeEntryReachesTheCloseRequestThroughTheHook
        // checks.
        event->accept();
    }
};

// Catches every about box as it is shown, and hands it to onShown: a modal box is shown from
// inside the call that opens it, which returns only when the box is closed.
class AboutBoxWatcher : public QObject
{
public:
    // A filter on the application object sees the events of every object, so boxes are caught
    // wherever they are made.
    AboutBoxWatcher() { qApp->installEventFilter(this); }

    // Set by a test before it opens a box; it runs for each box from inside that box's Show event.
    std::function<void(corvena::fabout *)> onShown;
    // Each QPointer turns null once its box is deleted, which is how tests see that a closed box
    // is gone; cleanup deletes the boxes still alive.
    QList<QPointer<corvena::fabout>> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<corvena::fabout *>(watched)) {
                shown.append(box);
                if (onShown)
                    onShown(box);
            }
        }
        // Returns false so that the Show event still reaches the box and the box shows as usual.
        return false;
    }
};

// Once a modal box's own event loop runs, lets check look at it and closes it.
std::function<void(corvena::fabout *)> inspectThenClose(std::function<void(corvena::fabout *)> check)
{
    // The check cannot run inside the Show event, because a modal box's own event loop has not
    // started yet. Queued, the check and the close run once that loop processes events, and then
    // the call that opened the box can return.
    return [check](corvena::fabout *box) {
        QMetaObject::invokeMethod(box, [check, box] {
            check(box);
            box->close();
        }, Qt::QueuedConnection);
    };
}

// Sends a synthetic mouse event at (2, 2) inside the widget; a move carries no button, any other
// type carries the left button.
void sendMouse(QWidget *widget, QEvent::Type type)
{
    const QPointF at(2, 2);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A 32×32 picture of one colour; comparing the images of two such fills tells them apart.
QPixmap filled(QColor colour)
{
    QPixmap picture(32, 32);
    picture.fill(colour);
    return picture;
}

// A string of count spaces, used to build the blank padding expected in the about text.
QString blanks(qsizetype count)
{
    return QString(count, u' ');
}
} // namespace

class tst_viewerabout : public QObject
{
    Q_OBJECT

private:
    // Records each address the box asks to open and answers as setAnswer tells it; a new one is
    // made for every test.
    std::unique_ptr<grivo::RecordingDocumentOpener> opener;
    std::unique_ptr<AboutBoxWatcher> watcher;
    std::unique_ptr<MainWindow> window;
    // Window-system handle of window, the target of every menu, hook and message call.
    WindowSystem::Handle handle = 0;

    // A modeless box, as ShowAbout leaves it.
    corvena::fabout *modelessBox(float seconds = 0, const QPixmap &picture = {}, int bitmap = 0)
    {
        // The true argument asks for a modeless box; the box returned is the latest one shown, or
        // nullptr if none was shown.
        about::ShowAbout(seconds, QString(), bitmap, true, picture);
        return watcher->shown.isEmpty() ? nullptr : watcher->shown.constLast().data();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The title and years set here are used by every test; the title begins the about text's
        // version line.
        basMain::DescribeProgram();
        basMain::state().ProgramTitle = QStringLiteral("Corvena - Italia");
        basMain::state().AboutYears = QStringLiteral("2006, 2014");
    }

    void init()
    {
        // New objects for each test, so hooks, counts and lists of boxes do not carry over.
        opener = std::make_unique<grivo::RecordingDocumentOpener>();
        watcher = std::make_unique<AboutBoxWatcher>();
        window = std::make_unique<MainWindow>();
        window->setWindowIcon(filled(Qt::red));
        handle = WindowSystem::handle(window.get());
    }

    void cleanup()
    {
        // Removes the hook even when a test failed before removing it; deleting the null pointer
        // of a box already gone does nothing.
        about::RemoveAboutHook(handle);
        for (const QPointer<corvena::fabout> &box : std::as_const(watcher->shown))
            delete box.data();
        watcher.reset();
        window.reset();
        opener.reset();
    }

    void entryFollowsASeparatorAtTheEndOfTheWindowMenu()
    {
        // The window's entries before the hook, to check that they stay unchanged and come first.
        const QList<WindowSystem::MenuEntry> standard = WindowSystem::menu(handle);
        about::AddAboutMenu(handle);
        const QList<WindowSystem::MenuEntry> entries = WindowSystem::menu(handle);
        QCOMPARE(entries.mid(0, standard.size()), standard);
        // After the existing entries come a default-made entry, the separator, and then the entry
        // with id 2001.
        QCOMPARE(entries.mid(standard.size()),
                 (QList<WindowSystem::MenuEntry>{{}, {2001, QStringLiteral("Informazioni su"), QString(), true, false}}));
    }

    void choosingTheEntryRestoresTheWindowThenOpensTheBox_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised window") << true;
        QTest::newRow("normal window") << false;
    }
    void choosingTheEntryRestoresTheWindowThenOpensTheBox()
    {
        QFETCH(bool, minimised);
        // Opens the window minimised or normal, as the row asks.
        minimised ? window->showMinimized() : window->show();
        QCOMPARE(window->isMinimized(), minimised);
        about::AddAboutMenu(handle);

        bool windowMinimisedThen = true;
        bool modal = false;
        QImage picture;
        // The checks run while the box is open, so they record the window and the box as they were
        // at that moment.
        watcher->onShown = inspectThenClose([&](corvena::fabout *box) {
            windowMinimisedThen = window->isMinimized();
            modal = box->isModal() && QApplication::activeModalWidget() == box;
            picture = box->findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap().toImage();
        });
        // Choosing the entry sends the entry's id as a system command; the box is modal, so the
        // call returns only once the box has closed.
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, 2001, 0);

        QCOMPARE(watcher->shown.size(), 1);
        // The window had been restored before the box was shown.
        QVERIFY(!windowMinimisedThen);
        QVERIFY(modal);
        // With no picture given, the box shows the window's icon.
        QCOMPARE(picture, filled(Qt::red).toImage()); // the window's icon
        QCOMPARE(window->closeRequests, 0);
        // A closed box is deleted later, so this waits until its pointer turns null.
        QTRY_VERIFY(!watcher->shown.constFirst()); // closed boxes are gone
    }

    void hookPassesEveryMessageOnUntilRemoved()
    {
        QList<QPair<int, qintptr>> reached; // what the handler from before the hook got
        // The recorder replaces the window procedure before the hook is added, so it sits below
        // the hook and sees what the hook passes on.
        const WindowSystem::Procedure before = WindowSystem::replaceProcedure(
            handle, [&reached](WindowSystem::Handle w, int message, qintptr p1, qintptr p2) {
                reached.append({message, p1});
                return WindowSystem::defaultProcedure(w, message, p1, p2);
            });
        about::AddAboutMenu(handle);
        window->show();

        WindowSystem::sendMessage(handle, 15, 7, 0);                               // any other message
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, 1105, 0);   // another handler's entry
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, WindowSystem::Close, 0);
        QCOMPARE(reached, (QList<QPair<int, qintptr>>{{15, 7}, {WindowSystem::SystemCommand, 1105},
                                                      {WindowSystem::SystemCommand, WindowSystem::Close}}));
        // The Close command went on through the default procedure to the window's closeEvent.
        QCOMPARE(window->closeRequests, 1);
        QVERIFY(watcher->shown.isEmpty());

        about::RemoveAboutHook(handle);
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, 2001, 0);
        QVERIFY(watcher->shown.isEmpty());
        // After removal even the box's own id goes on to the earlier handler, and no box opens.
        QCOMPARE(reached.constLast(), (QPair<int, qintptr>{WindowSystem::SystemCommand, 2001}));
        // Puts the original procedure back before the window is destroyed.
        WindowSystem::replaceProcedure(handle, before);
    }

    // A handler the host chains after the hook keeps its messages when the hook goes.
    void handlerChainedAfterTheHookSurvivesItsRemoval()
    {
        about::AddAboutMenu(handle);
        int laterMessages = 0;
        auto below = std::make_shared<WindowSystem::Procedure>();
        *below = WindowSystem::replaceProcedure(handle, [&laterMessages, below](WindowSystem::Handle w, int message, qintptr p1, qintptr p2) {
            ++laterMessages;
            return WindowSystem::callProcedure(*below, w, message, p1, p2);
        });
        // The hook is removed while another handler sits above it in the chain.
        about::RemoveAboutHook(handle);
        WindowSystem::sendMessage(handle, 15, 7, 0);
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, 2001, 0);
        // Both messages reached the later handler, and the box's id showed nothing.
        QCOMPARE(laterMessages, 2);
        QVERIFY(watcher->shown.isEmpty()); // the removed hook shows nothing

        about::AddAboutMenu(handle); // hooked again: the entry works again, once
        watcher->onShown = inspectThenClose([](corvena::fabout *) {});
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, 2001, 0);
        // The third message shows that the later handler still runs first, and one box opened.
        QCOMPARE(laterMessages, 3);
        QCOMPARE(watcher->shown.size(), 1);
    }

    void closeEntryReachesTheCloseRequestThroughTheHook()
    {
        window->show();
        about::AddAboutMenu(handle);
        // With the hook in place, Close still reaches the window once and hides it.
        WindowSystem::sendMessage(handle, WindowSystem::SystemCommand, WindowSystem::Close, 0);
        QCOMPARE(window->closeRequests, 1);
        QVERIFY(!window->isVisible());
    }

    void escAndEnterCloseTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void escAndEnterCloseTheBox()
    {
        QFETCH(int, key);
        bool closedByKey = false;
        bool loadedAfter = true;
        watcher->onShown = [&](corvena::fabout *box) {
            QMetaObject::invokeMethod(box, [&, box] {
                // Guards the box, which may be deleted while it handles the key.
                QPointer<corvena::fabout> guard = box;
                QTest::keyClick(box, Qt::Key(key));
                // Counts as closed when the box has been deleted or is hidden.
                closedByKey = !guard || !guard->isVisible();
                // A box closed by a key no longer reports itself as loaded.
                loadedAfter = guard && guard->Loaded();
                if (guard && guard->isVisible())
                    guard->close(); // lets the test go on to report the failure
            }, Qt::QueuedConnection);
        };
        about::ShowProgramAbout(handle); // modal: returns once the box is closed
        QVERIFY(closedByKey);
        QVERIFY(!loadedAfter);
    }

    void modelessBoxStaysOnTopInTheScreenCentre()
    {
        QPointer<corvena::fabout> box = modelessBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QVERIFY(box->Modeless());
        QVERIFY(box->Loaded());
        // The modeless box stays above other windows.
        QVERIFY(WindowSystem::isTopmost(WindowSystem::handle(box)));
        QCOMPARE(box->windowTitle(), QStringLiteral("Informazioni su"));
        // The CRs of the text are the label's line breaks.
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblAbout"))->text().split(u'\n'),
                 about::AboutText(QString()).split(CR));
        // Allows one pixel of difference, for the rounding of a centre on odd sizes.
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        const QPoint placed = box->frameGeometry().center();
        QVERIFY(qAbs(placed.x() - centre.x()) <= 1 && qAbs(placed.y() - centre.y()) <= 1);
        // The OK button closes the box, and the box is then deleted.
        box->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        QTRY_VERIFY(!box);
    }

    // The seconds are rounded to whole milliseconds: 2.5 gives 2500, 0.0016 gives 1.6 and so 2,
    // 0.0004 gives 0.4 and so 0; an interval of 0 leaves the timer stopped and the box open.
    void boxClosesItselfWhenItsIntervalIsOver_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<int>("interval");
        QTest::newRow("2.5 s") << 2.5f << 2500;
        QTest::newRow("rounded to the millisecond") << 0.0016f << 2;
        QTest::newRow("0: stays open") << 0.0f << 0;
        QTest::newRow("below half a millisecond: stays open") << 0.0004f << 0;
    }
    void boxClosesItselfWhenItsIntervalIsOver()
    {
        QFETCH(float, seconds);
        QFETCH(int, interval);
        QPointer<corvena::fabout> box = modelessBox(seconds);
        QVERIFY(box);
        QCOMPARE(box->Interval(), interval);
        auto *timer = box->findChild<QTimer *>(QStringLiteral("TimerHide"));
        // The hide timer runs only when the interval is positive.
        QCOMPARE(timer->isActive(), interval > 0);
        if (interval == 0)
            return;
        // The timer's tick, delivered now instead of after the interval.
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
        // After the tick the timer must be stopped and the box closed and deleted.
        QVERIFY(!timer->isActive());
        QTRY_VERIFY(!box);
    }

    // A given picture wins over the bitmap number; bitmap 364, no bitmap at all, and the unknown
    // bitmap 5 all give ProgramBitmap(364).
    void pictureIsTheOneGivenOrTheProgramsOwn_data()
    {
        QTest::addColumn<QPixmap>("given");
        QTest::addColumn<int>("bitmap");
        QTest::addColumn<QPixmap>("expected");
        const QPixmap own = about::ProgramBitmap(364);
        QTest::newRow("given picture") << filled(Qt::green) << 364 << filled(Qt::green);
        QTest::newRow("bitmap 364") << QPixmap() << 364 << own;
        QTest::newRow("no picture, no bitmap: the default") << QPixmap() << 0 << own;
        QTest::newRow("unknown bitmap: the default") << QPixmap() << 5 << own;
    }
    void pictureIsTheOneGivenOrTheProgramsOwn()
    {
        QFETCH(QPixmap, given);
        QFETCH(int, bitmap);
        QFETCH(QPixmap, expected);
        // Keeps the rows from passing only because both pictures are null.
        QVERIFY(!about::ProgramBitmap(364).isNull());
        corvena::fabout *box = modelessBox(0, given, bitmap);
        QVERIFY(box);
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap().toImage(), expected.toImage());
    }

    // A comment that is empty, made only of blanks, or starting with CR gives the layout with an
    // empty first line. Otherwise the version line comes first and the comment's lines take the
    // places of the blank lines: with one CR the blank line after the postal line goes, with two
    // CRs both go, so there are always nine lines.
    void aboutTextFollowsTheComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("lines");
        const QString version = QStringLiteral("Corvena - Italia  -  versione 1.1.0");
        const QString years = QStringLiteral("Copyright (C) 2006, 2014 Progetto Corvena");
        const QString postal = about::PostalLine();
        const QString write = QStringLiteral("per commenti o segnalazioni invia un'email all'indirizzo:");
        // The mail line is padded by as many blanks as the mail address has characters plus 12,
        // and the web line holds only blanks, as many as the web address has characters.
        const QString mailLine = blanks(QStringLiteral("corvena@example.org").size() + 12)
            + QStringLiteral("o controlla il sito per aggiornamenti:");
        const QString webLine = blanks(QStringLiteral("https://www.example.org/corvena").size());
        QTest::newRow("empty") << QString() << QStringList{"", version, "", years, postal, "", write, mailLine, webLine};
        QTest::newRow("blanks") << QStringLiteral("   ")
                                << QStringList{"", version, "", years, postal, "", write, mailLine, webLine};
        QTest::newRow("leading CR") << (CR + QStringLiteral("x"))
                                    << QStringList{"", version, "", years, postal, "", write, mailLine, webLine};
        QTest::newRow("Note") << QStringLiteral("Note")
                              << QStringList{version, "Note", "", years, postal, "", write, mailLine, webLine};
        QTest::newRow("one CR") << (QStringLiteral("a") + CR + QStringLiteral("b"))
                                << QStringList{version, "a", "b", "", years, postal, write, mailLine, webLine};
        QTest::newRow("two CRs") << (QStringLiteral("a") + CR + QStringLiteral("b") + CR + QStringLiteral("c"))
                                 << QStringList{version, "a", "b", "c", years, postal, write, mailLine, webLine};
        // An ampersand is kept as written.
        QTest::newRow("ampersand") << QStringLiteral("A & B")
                                   << QStringList{version, "A & B", "", years, postal, "", write, mailLine, webLine};
    }
    void aboutTextFollowsTheComment()
    {
        QFETCH(QString, comment);
        QFETCH(QStringList, lines);
        const QString text = about::AboutText(comment);
        // Lines are separated by CR alone, never by LF.
        QVERIFY(!text.contains(u'\n'));
        QCOMPARE(text.split(CR), lines);
    }

    void versionLineShowsTheProgramsVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Corvena's") << QStringLiteral("1.1.0") << QStringLiteral("1.1.0");
        // "2.0.0" is shown as "2.0", while "1.1.0" and "3.0.4" are shown whole.
        QTest::newRow("minor and revision 0") << QStringLiteral("2.0.0") << QStringLiteral("2.0");
        QTest::newRow("revision only") << QStringLiteral("3.0.4") << QStringLiteral("3.0.4");
    }
    void versionLineShowsTheProgramsVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        // Restored right after building the text, so other tests see the original version.
        const QString before = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        // With an empty comment the version is the second line; value(1) gives empty text if that
        // line is missing.
        const QString line = about::AboutText(QString()).split(CR).value(1);
        QCoreApplication::setApplicationVersion(before);
        QCOMPARE(line, QStringLiteral("Corvena - Italia  -  versione ") + shown);
    }

    void linksLightUpAndOpenTheirAddress_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("mail") << QStringLiteral("lblmailto") << QStringLiteral("lblweb")
                              << QUrl(QStringLiteral("mailto:corvena@example.org"));
        QTest::newRow("web") << QStringLiteral("lblweb") << QStringLiteral("lblmailto")
                             << QUrl(QStringLiteral("https://www.example.org/corvena"));
    }
    void linksLightUpAndOpenTheirAddress()
    {
        QFETCH(QString, link);
        QFETCH(QString, other);
        QFETCH(QUrl, opened);
        corvena::fabout *box = modelessBox();
        QVERIFY(box);
        auto *label = box->findChild<QLabel *>(link);
        auto *otherLabel = box->findChild<QLabel *>(other);
        auto *frame = box->findChild<QWidget *>(QStringLiteral("Frame1"));
        QVERIFY(label && otherLabel && frame);
        QVERIFY(label->isVisible());
        // Both links start in blue, (0, 0, 255).
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));

        // Moving over the other label first shows that hovering one link clears the other's
        // underline and hand cursor.
        sendMouse(otherLabel, QEvent::MouseMove);
        sendMouse(label, QEvent::MouseMove);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(label->font().underline());
        QCOMPARE(otherLabel->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!otherLabel->font().underline());

        // Over the frame the underline goes and the hand stays.
        sendMouse(frame, QEvent::MouseMove);
        QVERIFY(!label->font().underline());
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

        // A press opens that link's address through the opener, and only that one.
        sendMouse(label, QEvent::MouseButtonPress);
        QCOMPARE(opener->requests(), QList<QUrl>{opened});
    }

    void openDocumentAnswersWhatWentWrong_data()
    {
        QTest::addColumn<bool>("accepted"); // by the desktop
        QTest::addColumn<QString>("target");  // "%1": a temporary folder
        QTest::addColumn<QString>("answer");
        QTest::newRow("address opened") << true << QStringLiteral("https://www.example.org/corvena") << QString();
        QTest::newRow("no program for the address")
            << false << QStringLiteral("mailto:corvena@example.org") << QStringLiteral("Missing association type of file.");
        QTest::newRow("missing file") << false << QStringLiteral("%1/nothing.txt") << QStringLiteral("File not found.");
        QTest::newRow("missing folder") << false << QStringLiteral("%1/none/nothing.txt") << QStringLiteral("Path not found.");
        QTest::newRow("local file opened") << true << QStringLiteral("%1/nothing.txt") << QString();
    }
    // OpenDocument gives empty text when the opener accepts; otherwise it picks a message by the
    // reason: a missing program for an address that is not a file, or a missing file or a missing
    // folder for a local path. The opener is asked once in every row.
    void openDocumentAnswersWhatWentWrong()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, target);
        QFETCH(QString, answer);
        // Empty, so neither nothing.txt nor none/ exists; the "local file opened" row passes only
        // because the opener accepts.
        const QTemporaryDir folder;
        if (target.contains(QStringLiteral("%1")))
            target = target.arg(folder.path());
        opener->setAnswer(accepted);
        QCOMPARE(about::OpenDocument(handle, target), answer);
        QCOMPARE(opener->requests().size(), 1);
        // PreferLocalFile turns a local file's URL back into the plain path, so it compares equal
        // to target.
        QCOMPARE(opener->requests().constFirst().toString(QUrl::PreferLocalFile), target);
    }

    // 42, being above 32, gives empty text; 32 itself and 0 give the generic message, and the
    // other codes listed have their own texts.
    void openErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << 42 << QString();
        QTest::newRow("2") << 2 << QStringLiteral("File not found.");
        QTest::newRow("3") << 3 << QStringLiteral("Path not found.");
        QTest::newRow("5") << 5 << QStringLiteral("Access denied.");
        QTest::newRow("27") << 27 << QStringLiteral("Incomplete association type of file.");
        QTest::newRow("31") << 31 << QStringLiteral("Missing association type of file.");
        QTest::newRow("32, no success yet") << 32 << QStringLiteral("Generic access file error.");
        QTest::newRow("0") << 0 << QStringLiteral("Generic access file error.");
    }
    void openErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(about::OpenErrorText(code), text);
    }
};

// With QtWidgets included, QTEST_MAIN makes a QApplication, which the windows and boxes need.
QTEST_MAIN(tst_viewerabout)
#include "tst_viewerabout.moc"
