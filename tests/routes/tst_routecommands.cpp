// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlTestBed.h"
#include <grivo/Database.h>
#include "PictureFile.h"
#include "RouteFixture.h"
#include "RouteListAnswerer.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include <grivo/ucGrivo.h>

#include <QFile>
#include <QTest>

using grivo::Dialogs;
using grivo::DrawOp;

namespace {
// Route A1 has three rows and B1 has two, so A1 + B1 gives the five rows that the deletion tests
// count from. Deleting A1 leaves B1's 2 rows, and deleting B1 leaves A1's 3.
const RouteRows A1 = {{1, QStringLiteral("A1"), 1, 1000, 1000},
                      {2, QStringLiteral("A1"), 1, 2000, 2000},
                      {3, QStringLiteral("A1"), 1, 3000, 1000}};
const RouteRows B1 = {{1, QStringLiteral("B1"), 1, 100, 100}, {2, QStringLiteral("B1"), 1, 400, 300}};
// The last two fields of each row are the point's coordinates, as the playback test compares them
// with QPointF(0, 100) and QPointF(6000, 100). That test also expects this route to be still
// tracing at the scheduler's twentieth run when drawn with delay 1.
const RouteRows Long = {{1, QStringLiteral("Lunga"), 1, 0, 100}, {2, QStringLiteral("Lunga"), 1, 6000, 100}};
// The size of the picture that newPictureFile writes; the picture and auto-size tests compare the
// surface against it.
const QSize NewPictureSize(64, 48);
} // namespace

// Registers Answer as a metatype so that it can be a column in the data tables and be read back
// with QFETCH.
Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

class tst_routecommands : public QObject
{
    Q_OBJECT

private:
    // A new bed is made in init and destroyed in cleanup; it holds the folder and database path
    // that each test uses, along with the scripted dialogs, scheduler and menu presenter.
    std::unique_ptr<ControlTestBed> bed;
    // The bed's parts, for short.
    grivo::RecordingDialogs *dialogs = nullptr;
    // Like dialogs, these are non-owning pointers into the bed, set again in each init; they
    // dangle between cleanup and the next init.
    FakeScheduler *scheduler = nullptr;
    RecordingMenuPresenter *presenter = nullptr;
    // Made anew for each test. Its pick is the route the list answers with, and an empty pick
    // closes the list without a choice; captions records the title of each list that was shown.
    std::unique_ptr<RouteListAnswerer> list;
    // Lives as long as the test object and is passed to every control; it is not reset between
    // tests.
    TestHost host;
    // Set by start, or built directly by tests that must prepare the database first. cleanup
    // resets it before the bed, so it goes before the bed parts its commands reached.
    std::unique_ptr<ucGrivo> control;
    // Count StartDrawing and FinishDrawing signals from the current control; init sets both to
    // zero.
    int starts = 0;
    int finishes = 0;

    QString databasePath() const { return bed->databasePath(); }
    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }

    // Builds the database from the rows, then shows a fresh control on it and waits until its
    // window is exposed so that mouse clicks reach the surface. It then counts the control's
    // drawing signals and turns on recording of surface operations; the last check confirms that
    // showing the control asked no dialog. A failing QVERIFY here returns only from start, so the
    // calling test goes on but is already marked failed.
    void start(const RouteRows &rows)
    {
        makeRouteDatabase(databasePath(), rows);
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        connect(control.get(), &ucGrivo::StartDrawing, this, [this] { ++starts; });
        connect(control.get(), &ucGrivo::FinishDrawing, this, [this] { ++finishes; });
        surface()->setRecording(true);
        QVERIFY(dialogs->requests().isEmpty());
    }
    /// Chooses the item from the popup menu, as a user does with the right button.
    void choose(const QString &item)
    {
        // The choice must be scripted before the click, because the presenter answers the popup
        // that the right click opens. The point (40, 30) only needs to lie on the surface.
        presenter->scriptChoice(item);
        QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
    }
    // Returns an empty string if the file cannot be opened or the write is short, so callers can
    // check for failure with QVERIFY(!path.isEmpty()).
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = bed->folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // Writes a 64x48 dark green image under a fixed name, in the format its .bmp suffix selects,
    // and returns the path, or an empty string if saving fails. Repeated calls overwrite the same
    // file.
    QString newPictureFile() const
    {
        QImage image(NewPictureSize, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = bed->folder.filePath(QStringLiteral("Nuova mappa.bmp"));
        return image.save(path) ? path : QString();
    }

private Q_SLOTS:
    // A new bed for each test keeps databases and scripted answers from leaking between tests; if
    // the bed is invalid, the test stops here.
    void init()
    {
        bed = std::make_unique<ControlTestBed>();
        QVERIFY(bed->isValid());
        dialogs = &bed->dialogs;
        scheduler = &bed->scheduler;
        presenter = &bed->presenter;
        list = std::make_unique<RouteListAnswerer>();
        starts = finishes = 0;
    }
    // The control is destroyed first, then the list answerer, then the bed whose parts the control
    // used.
    void cleanup()
    {
        control.reset();
        list.reset();
        bed.reset();
    }

    // --- Listing ---------------------------------------------------------------------------

    void listingChoosesWithoutPlaying()
    {
        // Five rows in total. Picking B1 from the view list only selects it: the current route
        // becomes B1 and StartDrawing is never emitted.
        start(A1 + B1);
        list->pick = QStringLiteral("B1");
        choose(QStringLiteral("mnuView"));
        QCOMPARE(list->captions, QStringList{QStringLiteral("Scegli il tracciato")});
        QCOMPARE(control->Tracciato(), QStringLiteral("B1"));
        QCOMPARE(starts, 0); // nothing is played
    }

    // --- Deleting ----------------------------------------------------------------------------

    void deletingARoute_data()
    {
        // Worked rows: Yes on A1 leaves B1's 2 rows and no current route, and No keeps all 5 rows
        // with A1 still current. With the list closed, no question is asked and no rows go, yet
        // the expected current route is empty even though A1 was drawn before.
        QTest::addColumn<QString>("pick"); // empty: the list is closed
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("routeAfter");
        QTest::newRow("Yes deletes the current route") << QStringLiteral("A1") << Dialogs::Answer::Yes << 2 << QString();
        QTest::newRow("No keeps it, chosen") << QStringLiteral("A1") << Dialogs::Answer::No << 5 << QStringLiteral("A1");
        QTest::newRow("list closed: nothing asked") << QString() << Dialogs::Answer::Yes << 5 << QString();
    }
    void deletingARoute()
    {
        QFETCH(QString, pick);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(int, rowsAfter);
        QFETCH(QString, routeAfter);
        start(A1 + B1);
        // Drawing A1 first makes it the current route, the one whose name the question quotes.
        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
        list->pick = pick;
        dialogs->scriptAnswer(answer);

        choose(QStringLiteral("mnuRemove"));
        QCOMPARE(list->captions, QStringList{QStringLiteral("Elimina tracciato")});
        const auto messages = dialogs->messages();
        // A question is expected only when the list returned a route.
        QCOMPARE(messages.size(), pick.isEmpty() ? 0 : 1);
        if (!pick.isEmpty()) {
            QCOMPARE(messages[0].text, QStringLiteral("Sei sicuro di voler eliminare il tracciato  ''A1'' ?"));
            QCOMPARE(messages[0].title, QStringLiteral("Elimina tracciato"));
            QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
            QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
            QCOMPARE(messages[0].defaultButton, 1); // No
        }
        QCOMPARE(control->Tracciato(), routeAfter);
        QCOMPARE(routeRowCount(databasePath()), rowsAfter);
        QVERIFY(control->Errore().isEmpty());
    }

    void failedDeletionKeepsTheNameAndSaysWhy_data()
    {
        // told is the text that Errore must contain: in the first row it is the trigger's own
        // abort message, in the second the read-only message.
        QTest::addColumn<bool>("wholeFile"); // the file refuses every write, not one table
        QTest::addColumn<QString>("told");
        QTest::newRow("a table that refuses deletions") << false << "tabella in sola lettura";
        QTest::newRow("a file that refuses writes") << true << "è di sola lettura";
    }
    void failedDeletionKeepsTheNameAndSaysWhy()
    {
        QFETCH(bool, wholeFile);
        QFETCH(QString, told);
        makeRouteDatabase(databasePath(), A1 + B1);
        // Refusals that hold whoever runs the program: a trigger, or a file format whose
        // writes the engine refuses (a file mode would not stop root).
        const auto refuse = [this, wholeFile](bool on) {
            if (wholeFile) {
                QFile file(databasePath());
                return file.open(QIODevice::ReadWrite) && file.seek(18) && file.write(on ? "\x03" : "\x01", 1) == 1;
            }
            grivo::Database db;
            db.open(databasePath(), grivo::Database::Mode::ReadWrite);
            db.execute(on ? QStringLiteral("CREATE TRIGGER sola_lettura BEFORE DELETE ON GRIVO "
                                           "BEGIN SELECT RAISE(ABORT, 'tabella in sola lettura'); END")
                          : QStringLiteral("DROP TRIGGER sola_lettura"));
            return true;
        };
        // The refusal is in place before the control is built, so every access the control makes
        // meets it.
        QVERIFY(refuse(true));
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        list->pick = QStringLiteral("B1");
        dialogs->scriptAnswer(Dialogs::Answer::Yes);

        choose(QStringLiteral("mnuRemove"));
        // On failure, QVERIFY2 prints the actual error so the mismatch can be seen.
        QVERIFY2(control->Errore().contains(told), qPrintable(control->Errore()));
        QCOMPARE(control->Tracciato(), QStringLiteral("B1"));
        // All five rows remain, and B1 stays current, after the refused deletion.
        QCOMPARE(routeRowCount(databasePath()), 5);
        // The user is told, in a box that names the file.
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 2); // the question, then the refusal
        // The box shows exactly the text that Errore holds.
        QCOMPARE(messages.last().text, control->Errore());
        QCOMPARE(messages.last().icon, Dialogs::Icon::Critical);
        QVERIFY2(messages.last().text.contains(QStringLiteral("grivo.mdb")), qPrintable(messages.last().text));

        // The failed deletion left no transaction behind: once the table allows it, it works.
        control.reset();
        // The control is destroyed before the refusal is undone, and the second control runs the
        // same deletion: B1 is still picked and Yes is scripted, so 5 − 2 = 3 rows remain and no
        // route is current.
        QVERIFY(refuse(false));
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show();
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        choose(QStringLiteral("mnuRemove"));
        QCOMPARE(control->Tracciato(), QString());
        QCOMPARE(routeRowCount(databasePath()), 3);
    }

    // A deletion could only nest in the new route's open transaction and share its fate: it is
    // refused, and the creation goes on untouched whatever becomes of it.
    void deletionWhileANewRouteIsPendingIsRefused_data()
    {
        QTest::addColumn<Dialogs::Answer>("keepNewRoute");
        QTest::addColumn<int>("rowsAfter");
        // A kept new route adds its two clicked points to the five rows of A1 + B1, giving 7; a
        // dropped one leaves the 5.
        QTest::newRow("new route kept") << Dialogs::Answer::Yes << 5 + 2;
        QTest::newRow("new route dropped") << Dialogs::Answer::No << 5;
    }
    void deletionWhileANewRouteIsPendingIsRefused()
    {
        QFETCH(Dialogs::Answer, keepNewRoute);
        QFETCH(int, rowsAfter);
        start(A1 + B1);
        // The answers for the point-draw command: Yes, then the name Nuovo typed for the new
        // route.
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(QStringLiteral("Nuovo"));
        choose(QStringLiteral("mnuPointDraw"));
        // The first point of the new route; the route is now pending.
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));

        list->pick = QStringLiteral("B1");
        // Clearing the recorded dialogs makes the count below cover only the deletion's question
        // and its refusal.
        dialogs->clear();
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        choose(QStringLiteral("mnuRemove"));
        QVERIFY(control->Errore().contains(QStringLiteral("nuovo tracciato è in creazione")));
        QCOMPARE(dialogs->messages().size(), 2); // the question, then the refusal
        QVERIFY(dialogs->messages().last().text.contains(QStringLiteral("nuovo tracciato è in creazione")));

        // The creation goes on in the same branch.
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        dialogs->clear();
        dialogs->scriptAnswer(keepNewRoute);
        // Closing the control asks whether to keep the new route; the scripted answer decides
        // whether its rows are stored.
        control->close();
        QCOMPARE(routeRowCount(databasePath()), rowsAfter);
        const QVariantList branches = grivo::RouteStore(databasePath(), grivo::Database::Mode::ReadOnly).branchNumbers(QStringLiteral("Nuovo"));
        // A kept route is stored in branch 1 only; a dropped one leaves no branch.
        QCOMPARE(branches, keepNewRoute == Dialogs::Answer::Yes ? QVariantList{1} : QVariantList{});
    }

    // --- The picture -------------------------------------------------------------------------

    void changingThePicture_data()
    {
        QTest::addColumn<bool>("hadPicture");
        // "new" maps to newPictureFile(), an empty name to a cancelled dialog, and any other name
        // to that file in the bed's folder, as done below.
        QTest::addColumn<QString>("fileName"); // "new", "bad", or the name typed in the dialog
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<QString>("question"); // empty: none
        QTest::addColumn<QString>("pictureAfter"); // "old", "new", "none"
        const QString removal = QStringLiteral("Vuoi eliminare l'immagine presente ?");
        const auto yes = Dialogs::Answer::Yes;
        QTest::newRow("a picture file becomes the background") << false << QStringLiteral("new") << yes << QString()
                                                               << QStringLiteral("new");
        // Per the dialog title, two apostrophes ask to remove the picture. With a picture present,
        // this asks the removal question; Yes removes the picture and No keeps the old one.
        // Without a picture there is no question and nothing to remove.
        QTest::newRow("two apostrophes with a picture, Yes") << true << QStringLiteral("''") << yes << removal
                                                             << QStringLiteral("none");
        QTest::newRow("two apostrophes with the bitmap extension, No")
            << true << QStringLiteral("''.BMP") << Dialogs::Answer::No << removal << QStringLiteral("old");
        QTest::newRow("two apostrophes without a picture: nothing") << false << QStringLiteral("''") << yes << QString()
                                                                    << QStringLiteral("none");
        // A missing file changes nothing and shows no message.
        QTest::newRow("a missing file: nothing") << true << QStringLiteral("manca.bmp") << yes << QString()
                                                 << QStringLiteral("old");
        QTest::newRow("dialog cancelled: nothing") << true << QString() << yes << QString() << QStringLiteral("old");
    }
    void changingThePicture()
    {
        QFETCH(bool, hadPicture);
        QFETCH(QString, fileName);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(QString, question);
        QFETCH(QString, pictureAfter);
        start(A1);
        // The cacheKey of this red pixmap identifies it later, showing that the very same picture
        // is still set.
        QPixmap old(10, 10);
        old.fill(Qt::red);
        if (hadPicture)
            control->setPicture(old);
        dialogs->scriptText(fileName == QLatin1String("new") ? newPictureFile()
                            : fileName.isEmpty()             ? QString()
                                                             : bed->folder.filePath(fileName));
        dialogs->scriptAnswer(answer);

        choose(QStringLiteral("mnuPicture"));
        const auto requests = dialogs->requests();
        // The first request must be the open-file dialog, with its title and the four filters in
        // this order.
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests[0].kind, grivo::RecordingDialogs::Request::Kind::OpenFile);
        QCOMPARE(requests[0].message.title, QStringLiteral("Scegli un'immagine  (inserire '' per eliminare l'immagine)"));
        QCOMPARE(requests[0].detail,
                 QStringLiteral("Bitmap (*.bmp);;Immagini JPEG (*.jpg);;Immagini GIF (*.gif);;Metafile (*.wmf)"));
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(messages[0].text, question);
            QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
            QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
            QCOMPARE(messages[0].title, QStringLiteral("Controllo grafico Grivo"));
        }
        // "none" means no picture, "old" means the same pixmap as before, and any other value
        // means a picture of the new file's size.
        if (pictureAfter == QLatin1String("none"))
            QVERIFY(!surface()->hasPicture());
        else if (pictureAfter == QLatin1String("old"))
            QCOMPARE(surface()->picture().cacheKey(), old.cacheKey());
        else
            QCOMPARE(surface()->picture().deviceIndependentSize().toSize(), NewPictureSize);
    }

    void unreadablePictureKeepsTheCurrentOne()
    {
        start(A1);
        QPixmap old(10, 10);
        old.fill(Qt::red);
        control->setPicture(old);
        // The bytes are text, not a valid image, so loading must fail.
        const QString path = writeFile(QStringLiteral("rotta.bmp"), QByteArrayLiteral("BM non è un'immagine"));
        QVERIFY(!path.isEmpty());
        QString error;
        // Loading the file directly gives the loader's exact error text, which the message box
        // must repeat word for word.
        QVERIFY(!grivo::PictureFile::load(path, &error));
        dialogs->scriptText(path);

        choose(QStringLiteral("mnuPicture"));
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, error);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(surface()->picture().cacheKey(), old.cacheKey());
    }

    // With auto-size on, the surface takes the new picture's 64x48 size.
    void autoSizeFitsTheControlToTheNewPicture()
    {
        start(A1);
        control->setAutoSize(true);
        dialogs->scriptText(newPictureFile());
        choose(QStringLiteral("mnuPicture"));
        QCOMPARE(surface()->size(), NewPictureSize);
    }

    void pictureChosenDuringPlaybackRestartsTheRoute()
    {
        start(Long);
        control->setDelay(1);
        const QString picture = newPictureFile();
        // The scheduler calls this on every run of events; on run 20, while Long is still being
        // traced, the picture command is chosen from the menu.
        scheduler->onEventsRun = [this, picture](int run) {
            if (run != 20)
                return;
            dialogs->scriptText(picture);
            choose(QStringLiteral("mnuPicture"));
        };

        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        QVERIFY(surface()->hasPicture());
        // Two starts count the first tracing and the restart; the single finish belongs to the
        // restart alone.
        QCOMPARE(starts, 2);
        QCOMPARE(finishes, 1); // the replaced tracing ended without it
        QVERIFY(!control->FlagExit()); // the host may draw again at once

        // After the restart's clear, the route is drawn once from its start to its end, and
        // nothing of the replaced tracing follows.
        const QList<DrawOp> ops = surface()->recordedOps();
        // Finds the last Clear, which the restart issues; lastClear > 0 shows that other
        // operations came before it.
        qsizetype lastClear = -1;
        for (qsizetype i = 0; i < ops.size(); ++i) {
            if (ops[i].kind == DrawOp::Kind::Clear)
                lastClear = i;
        }
        QVERIFY(lastClear > 0);
        // Every line after that clear must join the previous one, running from (0, 100) to (6000,
        // 100), so no leftover segment from the replaced tracing is mixed in.
        const QList<DrawOp> lines = opsOfKind(ops.mid(lastClear), DrawOp::Kind::Line);
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.first().from, QPointF(0, 100));
        QCOMPARE(lines.last().to, QPointF(6000, 100));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QCOMPARE(lines[i].from, lines[i - 1].to);
    }
};

// Builds the application and runs each private slot as a test, with init before it and cleanup
// after it.
QTEST_MAIN(tst_routecommands)
#include "tst_routecommands.moc"
