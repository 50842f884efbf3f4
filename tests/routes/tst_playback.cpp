// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "FakeScheduler.h"
#include "GrivoLibrary_p.h"
#include "basRouteDatabase.h"
#include "RecordingDialogs.h"
#include "RecordingMenuPresenter.h"
#include "SurfaceSupport.h"
#include "RouteFixture.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "frmList.h"
#include <grivo/WindowSystem.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using grivo::Database;
using grivo::Dialogs;
using grivo::DrawOp;
using grivo::WindowSystem;

namespace {

// Reads the whole file at path, or gives an empty array when it cannot be opened; the tests use it
// to cut a real database short and to check that a file was left byte for byte as written.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines drawn, as (from, to) pairs.
QList<QLineF> drawnLines(const QList<DrawOp> &ops)
{
    QList<QLineF> lines;
    // Only Line operations are kept, so the comparisons below ignore Clear operations and the
    // Rectangle marks of recorded points.
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Kind::Line)
            lines.append(QLineF(op.from, op.to));
    return lines;
}

// Expected Errore text when no row carries the name: the name sits between doubled single quotes,
// then two CR separators and the sentence.
QString notFoundText(const QString &name)
{
    return QStringLiteral("Nome tracciato:  ''") + name + QStringLiteral("''") + CR + CR
           + QStringLiteral("Il Tracciato è inesistente.");
}

// A route that has rows, but none in the branch that playback asked for.
QString branchMissingText(const QString &name, int branch, const QString &numbers)
{
    // numbers is the list of branch values as playback shows them, for example "1, 3", "''uno''"
    // for text or "(vuoto)" for an empty value.
    return QStringLiteral("Nome tracciato:  ''") + name + QStringLiteral("''") + CR + CR
           + QStringLiteral("Il ramo %1 del tracciato non esiste: i rami registrati sono %2.").arg(branch).arg(numbers);
}

// Takes the rows by value, so the shared A1 constant is never changed; every row gets the new
// tratto.
RouteRows renamed(RouteRows rows, const QString &name)
{
    for (grivo::RoutePoint &row : rows)
        row.tratto = name;
    return rows;
}

// Stored out of ordinale order, so that playback has to sort.
const RouteRows A1 = {{3, QStringLiteral("A1"), 1, 3000, 1000},
                      {1, QStringLiteral("A1"), 1, 1000, 1000},
                      {2, QStringLiteral("A1"), 1, 2000, 2000}};
// After sorting by ordinale the points are (1000,1000), (2000,2000), (3000,1000), which gives
// these two segments; the row stored first, ordinale 3, ends up last.
const QList<QLineF> A1Lines = {QLineF(1000, 1000, 2000, 2000), QLineF(2000, 2000, 3000, 1000)};
} // namespace

// Registering the type lets Dialogs::Answer be a QTest data column in
// terminationAsksAboutPendingRoute_data.
Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

class tst_playback : public QObject
{
    Q_OBJECT

private:
    // A new folder for each test, made in init; cleanup destroys it only after the control, so the
    // control's termination still finds its database file.
    std::unique_ptr<QTemporaryDir> folder;
    // Records every dialog request and gives the scripted answers and texts; recreated in init so
    // each test starts with no messages.
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    // starts and finishes count the StartDrawing and FinishDrawing signals of the current control,
    // and init sets them back to zero.
    int starts = 0;
    int finishes = 0;
    // Optional hook called on every StartDrawing; setting cancel to true stops that branch from
    // being drawn.
    std::function<void(bool &cancel)> onStart;

    // What the route list was given, and how the test answers it once it is on screen.
    int listShown = 0;
    // Window title of the last list shown.
    QString listCaption;
    // Entries of each list shown, in on-screen order, added up across lists until a test clears
    // them.
    QStringList listOffered;
    // Decides how the list is answered; init sets it to close the list without a choice.
    std::function<void(frmList &)> answerList;

    // Any file name will do: the control opens the one its setting names.
    QString databasePath() const { return folder->filePath(QStringLiteral("percorsi.mdb")); }
    // The control's drawing surface; its operations are recorded only once createControl has
    // turned recording on.
    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }

    // Chooses the item from the control's popup menu, as the user does with the right button.
    void choose(const QString &item)
    {
        // The presenter answers the next popup with item; the right click opens that popup, and
        // the check makes sure exactly one menu came up.
        RecordingMenuPresenter presenter;
        presenter.scriptChoice(item);
        // A failed QCOMPARE here returns only from choose; the failure is recorded, but the
        // calling test goes on.
        QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(40, 30));
        QCOMPARE(presenter.shown.size(), 1);
    }

    // A control over a fresh route database holding rows.
    void start(const RouteRows &rows)
    {
        // The path is the one init put in GRIVO_ROUTE_DATABASE, so the control opens exactly this
        // file.
        makeRouteDatabase(databasePath(), rows);
        createControl();
    }

    void createControl(bool shown = true)
    {
        control = std::make_unique<ucGrivo>(nullptr, &host);
        if (shown)
            control->show(); // the route database opens with the first show
        // The control is the context of both connections, so they go away with it; cancel is
        // passed by reference so onStart can stop the drawing.
        QObject::connect(control.get(), &ucGrivo::StartDrawing, control.get(), [this](bool &cancel) {
            ++starts;
            if (onStart)
                onStart(cancel);
        });
        QObject::connect(control.get(), &ucGrivo::FinishDrawing, control.get(), [this] { ++finishes; });
        // Turned on right after creation, so every operation of the test is captured, including
        // those of a first play.
        surface()->setRecording(true);
    }

    // Both helpers find the form's children by object name, "lstTratto" for the entries and
    // "btnOK" for the button.
    static QListWidget *entriesOf(frmList &list) { return list.findChild<QListWidget *>(QStringLiteral("lstTratto")); }
    static QPushButton *okOf(frmList &list) { return list.findChild<QPushButton *>(QStringLiteral("btnOK")); }

    void pick(frmList &list, const QString &text)
    {
        // Exact match only; when nothing matches, the QVERIFY returns from pick before OK is
        // clicked, and answerWhenShown then closes the list.
        const auto found = entriesOf(list)->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        found.first()->setSelected(true);
        okOf(list)->click();
    }

    // The route list runs its own modal loop: answer it from that loop once it is shown,
    // as a user would, whenever it appears.
    void answerWhenShown(frmList *list)
    {
        // A zero-delay timer runs on the next turn of the event loop, by which time the list's
        // modal loop is running; with list as the context, the call is dropped if the list is
        // destroyed first.
        QTimer::singleShot(0, list, [this, list] {
            // A Show event can come for a list that is not, or not yet, the active modal widget;
            // such a show is left unanswered.
            if (!list->isVisible() || QApplication::activeModalWidget() != list)
                return;
            ++listShown;
            listCaption = list->windowTitle();
            // The entries are copied before answerList runs, so listOffered holds the order the
            // list was filled in, whatever the answer does.
            for (int i = 0; i < entriesOf(*list)->count(); ++i)
                listOffered.append(entriesOf(*list)->item(i)->text());
            answerList(*list);
            if (list->isVisible())
                list->close(); // a failed check above must not leave the modal loop running
        });
    }

protected:
    // Installed on the whole application, so it sees the Show of every object; only frmList
    // instances are answered.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *list = qobject_cast<frmList *>(watched))
                answerWhenShown(list);
        // Returns what the base class returns, so the Show event still reaches the list.
        return QObject::eventFilter(watched, event);
    }

private Q_SLOTS:
    void initTestCase() { qApp->installEventFilter(this); }

    // Runs before every test: a new folder and dialog recorder, the database setting pointed at
    // the folder, and all counters and captured list data cleared.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(databasePath()));
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        starts = finishes = listShown = 0;
        onStart = nullptr;
        listCaption.clear();
        listOffered.clear();
        // By default a list is closed without a choice, so playback from the list returns false.
        answerList = [](frmList &list) { list.close(); };
    }
    void cleanup()
    {
        // The control goes first, so whatever it asks or writes as it ends still reaches the
        // recorder and the folder.
        control.reset();
        qunsetenv("GRIVO_ROUTE_DATABASE");
        dialogs.reset();
        folder.reset();
    }

    // --- Where the route database is ---------------------------------------------------------

    void routeDatabaseSettingNamesTheFile_data()
    {
        // A null QByteArray means the variable is removed; QByteArrayLiteral("") is non-null but
        // empty, so the variable is set to nothing.
        QTest::addColumn<QByteArray>("setting"); // empty: not set at all
        QTest::addColumn<QString>("file");
        // The directory macro is a string literal joined to "/grivo.mdb" at compile time.
        const QString besideLibrary = QStringLiteral(GRIVO_LIBRARY_DIR "/grivo.mdb");
        QTest::newRow("not set: grivo.mdb beside the library") << QByteArray() << besideLibrary;
        QTest::newRow("set empty: the same") << QByteArrayLiteral("") << besideLibrary;
        QTest::newRow("another file") << QByteArrayLiteral("/srv/Mappe/Percorsi.db") << QStringLiteral("/srv/Mappe/Percorsi.db");
    }
    void routeDatabaseSettingNamesTheFile()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, file);
        // isNull, not isEmpty, tells "not set" apart from "set empty"; both rows expect the same
        // file beside the library.
        if (setting.isNull())
            qunsetenv("GRIVO_ROUTE_DATABASE");
        else
            qputenv("GRIVO_ROUTE_DATABASE", setting);
        // file() reads the variable at the moment of the call, so each row sees its own setting.
        QCOMPARE(grivo::routedatabase::file(), file);
    }

    void installedLibraryKeepsRoutesInTheUsersDataFolder()
    {
        QTemporaryDir library, userData;
        QVERIFY(library.isValid() && userData.isValid());
        const QString mine = userData.filePath(QStringLiteral("grivo/grivo.mdb"));
        // fileFor takes the setting, the library folder and the user data folder: with no setting
        // and no database beside the library, the answer is grivo/grivo.mdb under the user data
        // folder.
        QCOMPARE(grivo::routedatabase::fileFor(QString(), library.path(), userData.path()), mine);
        // A database beside the library is used while it is there.
        const QString beside = library.filePath(QStringLiteral("grivo.mdb"));
        // Once a database file exists beside the library, the same call returns that file instead.
        grivo::createRouteDatabase(beside);
        QCOMPARE(grivo::routedatabase::fileFor(QString(), library.path(), userData.path()), beside);
        // A setting that names a file wins over both folders.
        QCOMPARE(grivo::routedatabase::fileFor(QStringLiteral("/srv/p.db"), library.path(), userData.path()),
                 QStringLiteral("/srv/p.db"));
        // A server address is no path: it is neither made absolute nor looked for on disk.
        const QString server = QStringLiteral("postgresql://team@db.example:5433/percorsi?sslmode=require");
        QCOMPARE(grivo::routedatabase::fileFor(server, library.path(), userData.path()), server);
    }

    // --- Playing a route by name ---------------------------------------------------------

    void routeIsFoundByItsName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        // The asked name is trimmed and compared without case; quotes and SQL-looking text must be
        // matched literally as part of the name.
        QTest::newRow("blanks around") << QStringLiteral("A1") << QStringLiteral("  A1 ");
        QTest::newRow("other case") << QStringLiteral("A1") << QStringLiteral("a1");
        QTest::newRow("apostrophe") << QStringLiteral("Val d'Aosta") << QStringLiteral("Val d'Aosta");
        QTest::newRow("always-true condition") << QStringLiteral("' OR 1=1 --") << QStringLiteral("' OR 1=1 --");
    }
    void routeIsFoundByItsName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        // The "Other" route is present so that a lookup that ignored the name would draw extra
        // lines and fail the line comparison.
        start(renamed(A1, stored) + RouteRows{{1, QStringLiteral("Other"), 1, 50, 50}, {2, QStringLiteral("Other"), 1, 90, 70}});

        QVERIFY(control->DisegnaTracciato(asked));
        // Tracciato holds the asked name trimmed but with its case as asked, "a1" in the second
        // row.
        QCOMPARE(control->Tracciato(), asked.trimmed());
        QCOMPARE(starts, 1);
        QCOMPARE(finishes, 1);
        // Exactly the two A1 segments: nothing from "Other" and nothing out of ordinale order.
        QCOMPARE(drawnLines(surface()->recordedOps()), A1Lines);
        QVERIFY(control->Errore().isEmpty());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void replayingSameRouteClearsFirstAndAnotherDrawsOver()
    {
        start(A1 + RouteRows{{1, QStringLiteral("B2"), 1, 100, 100}, {2, QStringLiteral("B2"), 1, 400, 300}});

        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
        QCOMPARE(surface()->recordedOps().first().kind, DrawOp::Kind::Line); // first play: nothing cleared
        // Cleared between plays, so first() below is the first operation of the next play.
        surface()->clearRecordedOps();

        // Playing the current route again starts with a Clear; a different name, as with B2 below,
        // draws over what is there.
        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
        QCOMPARE(surface()->recordedOps().first().kind, DrawOp::Kind::Clear);
        QCOMPARE(drawnLines(surface()->recordedOps()), A1Lines);
        surface()->clearRecordedOps();

        QVERIFY(control->DisegnaTracciato(QStringLiteral("B2")));
        QCOMPARE(surface()->recordedOps().first().kind, DrawOp::Kind::Line);
        QCOMPARE(drawnLines(surface()->recordedOps()), QList<QLineF>{QLineF(100, 100, 400, 300)});
    }

    void routeWithoutRowsReportsItself()
    {
        start(A1);
        // A name with no rows returns false without StartDrawing, drawing or any dialog; only
        // Errore tells.
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("Nessuno")));
        QCOMPARE(control->Errore(), notFoundText(QStringLiteral("Nessuno")));
        QCOMPARE(starts, 0);
        QVERIFY(surface()->recordedOps().isEmpty());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void disabledControlPlaysNothing()
    {
        start(A1);
        control->setEnabled(false);
        // A disabled control does not even store the asked name: Tracciato stays empty.
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(control->Tracciato().isEmpty());
        QCOMPARE(starts, 0);
    }

    // --- Branches ------------------------------------------------------------------------

    void branchesArePlayedInTurn_data()
    {
        QTest::addColumn<RouteRows>("rows");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("expectedStarts");
        QTest::addColumn<int>("expectedFinishes");
        QTest::addColumn<QString>("missing"); // Errore after a branch that is not there

        // One branch of two rows with consecutive ordinali: from (x, 100) to (x + 500, 600).
        const auto branch = [](int ramo, int firstOrdinale, double x) {
            return RouteRows{{firstOrdinale, QStringLiteral("R"), ramo, x, 100},
                             {firstOrdinale + 1, QStringLiteral("R"), ramo, x + 500, 600}};
        };
        // Values this large make the fitted line overflow, so that branch's tracing fails.
        const RouteRows overflowing = {{7, QStringLiteral("R"), 3, 0, 0}, {8, QStringLiteral("R"), 3, 1e200, 1e200}};
        // Every branch starts and finishes, so 3 and 3 with an empty Errore.
        QTest::newRow("three branches") << (branch(1, 1, 100) + branch(2, 3, 1000) + branch(3, 5, 2000)) << true << 3 << 3
                                        << QString();
        // All three branches start, but the overflowing third does not finish; the result is false
        // because it is the last branch's result, not the result of all.
        QTest::newRow("result is the third's") << (branch(1, 1, 100) + branch(2, 3, 1000) + overflowing) << false << 3 << 2
                                               << QString();
        // Two distinct values count as two branches, played as numbers 1 and 2: branch 1 is drawn
        // and returns true, branch 2 is missing, so there is one start and Errore lists the values
        // 1 and 3.
        QTest::newRow("ramo 1 and 3 count two, branch 2 empty")
            << (branch(1, 1, 100) + branch(3, 3, 1000)) << true << 1 << 1
            << branchMissingText(QStringLiteral("R"), 2, QStringLiteral("1, 3"));
    }
    void branchesArePlayedInTurn()
    {
        QFETCH(RouteRows, rows);
        QFETCH(bool, result);
        QFETCH(int, expectedStarts);
        QFETCH(int, expectedFinishes);
        QFETCH(QString, missing);
        start(rows);

        QCOMPARE(control->DisegnaTracciato(QStringLiteral("R")), result);
        QCOMPARE(starts, expectedStarts);
        QCOMPARE(finishes, expectedFinishes);
        // An expected text is compared exactly; a failed play without one only needs some Errore;
        // a success needs none.
        if (!missing.isEmpty())
            QCOMPARE(control->Errore(), missing);
        else if (!result)
            QVERIFY(!control->Errore().isEmpty());
        else
            QVERIFY(control->Errore().isEmpty());
    }

    // Rows written by another tool: the route is there, its branch numbers are not what
    // playback counts, and Errore says which branch is missing instead of the route.
    void branchNumbersOfAnotherToolAreNamed_data()
    {
        // QVariantList lets a branch value be text or empty, which RouteRows cannot hold;
        // LooseRows carries the value unchanged.
        QTest::addColumn<QVariantList>("ramo"); // one branch of two rows per value
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("expectedStarts");
        QTest::addColumn<QString>("missing");
        // No value is a number, so branch 1 is already missing: false, no StartDrawing, and the
        // text value shown between doubled quotes.
        QTest::newRow("text") << QVariantList{QStringLiteral("uno")} << false << 0
                              << branchMissingText(QStringLiteral("R"), 1, QStringLiteral("''uno''"));
        QTest::newRow("empty") << QVariantList{QVariant()} << false << 0
                               << branchMissingText(QStringLiteral("R"), 1, QStringLiteral("(vuoto)"));
        // Branch 1 plays, giving true and one start; branch 2 is not found among 1 and 70000.
        QTest::newRow("1 and 70000") << QVariantList{1, 70000} << true << 1
                                     << branchMissingText(QStringLiteral("R"), 2, QStringLiteral("1, 70000"));
    }
    void branchNumbersOfAnotherToolAreNamed()
    {
        QFETCH(QVariantList, ramo);
        QFETCH(bool, result);
        QFETCH(int, expectedStarts);
        QFETCH(QString, missing);
        LooseRows rows;
        int ordinale = 1;
        for (const QVariant &branch : ramo) {
            // Each value gets two rows with consecutive ordinali, from (100,100) to (600,400).
            rows.append({ordinale++, QStringLiteral("R"), branch, 100.0, 100.0});
            rows.append({ordinale++, QStringLiteral("R"), branch, 600.0, 400.0});
        }
        makeLooseRouteDatabase(databasePath(), rows);
        createControl();

        QCOMPARE(control->DisegnaTracciato(QStringLiteral("R")), result);
        QCOMPARE(starts, expectedStarts);
        QCOMPARE(control->Errore(), missing);
        QVERIFY(dialogs->requests().isEmpty());
    }

    void cancellingSecondBranchStopsThePlayback()
    {
        start({{1, QStringLiteral("R"), 1, 100, 100},
               {2, QStringLiteral("R"), 1, 600, 400},
               {3, QStringLiteral("R"), 2, 1000, 1000},
               {4, QStringLiteral("R"), 2, 1500, 1200},
               {5, QStringLiteral("R"), 3, 2000, 2000},
               {6, QStringLiteral("R"), 3, 2500, 2100}});
        // Cancels only the second StartDrawing: branch 2 is neither finished nor drawn and branch
        // 3 never starts, yet the result is true, as branch 1 was drawn.
        onStart = [this](bool &cancel) { cancel = starts == 2; };

        QVERIFY(control->DisegnaTracciato(QStringLiteral("R")));
        QCOMPARE(starts, 2);
        QCOMPARE(finishes, 1);
        QCOMPARE(drawnLines(surface()->recordedOps()), QList<QLineF>{QLineF(100, 100, 600, 400)});
    }

    // --- Pause and resume ----------------------------------------------------------------

    void playCommandDuringATracePausesAndResumes()
    {
        // The fake scheduler becomes the current one for the trace's waits; the scope guard puts
        // back nullptr even when a QCOMPARE returns early.
        FakeScheduler scheduler;
        grivo::Scheduler::setCurrent(&scheduler);
        const auto restore = qScopeGuard([] { grivo::Scheduler::setCurrent(nullptr); });
        RecordingMenuPresenter presenter;
        start({{1, QStringLiteral("Lunga"), 1, 0, 100}, {2, QStringLiteral("Lunga"), 1, 6000, 100}});
        // A delay makes the trace run in steps, so the scheduler's event runs come while it is
        // still drawing.
        control->setDelay(1);

        // "Esegui tracciato" chosen while the trace runs pauses it; a few turns of the event
        // loop later the same command resumes it. The menu opened in between shows the caption.
        const auto rightClick = [this] { QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(20, 20)); };
        QStringList windowMenuCaptions;
        qsizetype opsAtPause = -1, opsAtResume = -1;
        // run counts the scheduler's event runs: at 20 and 24 "mnuExec" is chosen, first to pause
        // and then to resume; at 21 and 25 a menu is opened and closed without a choice, only to
        // read its caption.
        scheduler.onEventsRun = [&](int run) {
            if (run == 20 || run == 24) {
                presenter.scriptChoice(QStringLiteral("mnuExec"));
                rightClick();
                (run == 20 ? opsAtPause : opsAtResume) = surface()->recordedOps().size();
                // The window menu's entry follows the popup item's caption.
                const int execCommand = 1102;
                // Entries with that id are collected from the window's menu, read after the
                // choice: after the pause it reads resume, after the resume pause.
                for (const WindowSystem::MenuEntry &entry : WindowSystem::menu(WindowSystem::handle(control->window())))
                    if (entry.id == execCommand)
                        windowMenuCaptions.append(entry.caption);
            } else if (run == 21 || run == 25) {
                rightClick(); // closed without a choice
            }
        };

        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        // Four menus in all: pause at 20 before the choice, resume at 21 and at 24, pause again at
        // 25.
        QCOMPARE(presenter.shown.size(), 4);
        QStringList shownCaptions;
        for (const RecordingMenuPresenter::Shown &menu : std::as_const(presenter.shown))
            shownCaptions.append(menu.defaultText());
        const QString pause = QStringLiteral("Interrompi disegno in corso");
        const QString resume = QStringLiteral("Riprendi disegno in corso");
        QCOMPARE(shownCaptions, (QStringList{pause, resume, resume, pause}));
        QCOMPARE(windowMenuCaptions, (QStringList{resume, pause}));
        QCOMPARE(opsAtResume, opsAtPause); // nothing was drawn while paused
        // The last drawn segment ends at the route's last point, so the trace went on to the end
        // after resuming.
        QCOMPARE(drawnLines(surface()->recordedOps()).last().p2(), QPointF(6000, 100)); // and all of it after
        QCOMPARE(starts, 1);
        QCOMPARE(finishes, 1);
        QCOMPARE(control->Tracciato(), QStringLiteral("Lunga")); // the toggle chose nothing
        QCOMPARE(listShown, 0);
    }

    // --- The route list ------------------------------------------------------------------

    void listOffersRoutesInTextOrder()
    {
        // A10 has two rows and the other routes one; single-row routes are listed too.
        start({{1, QStringLiteral("a2"), 1, 0, 0},
               {1, QStringLiteral("Val d'Aosta"), 1, 0, 0},
               {1, QStringLiteral("A10"), 1, 0, 0},
               {2, QStringLiteral("A10"), 1, 5, 5},
               {1, QStringLiteral("B1"), 1, 0, 0}});
        // An empty name opens the list; the default answer closes it, so the call returns false.
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listShown, 1);
        QCOMPARE(listCaption, QStringLiteral("Scegli il tracciato"));
        // Text order without case: "A10" comes before "a2" because '1' sorts before '2', and "a2"
        // before "B1".
        QCOMPARE(listOffered, (QStringList{QStringLiteral("A10"), QStringLiteral("a2"), QStringLiteral("B1"),
                                           QStringLiteral("Val d'Aosta")}));
    }

    void listAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("OK on an entry") << QStringLiteral("ok") << QStringLiteral("Val d'Aosta");
        QTest::newRow("double click on an entry") << QStringLiteral("double click") << QStringLiteral("Val d'Aosta");
        QTest::newRow("close box") << QStringLiteral("close") << QString();
        QTest::newRow("OK without a selection, then close box") << QStringLiteral("ok unselected") << QString();
    }
    void listAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, chosen);
        start(renamed(A1, QStringLiteral("Val d'Aosta")) + RouteRows{{1, QStringLiteral("B1"), 1, 0, 0}, {2, QStringLiteral("B1"), 1, 9, 9}});

        bool closed = false;
        QString listChoice;
        // Runs inside the list's modal loop; the list stays open until one of the branches closes
        // it or chooses.
        answerList = [&](frmList &list) {
            QVERIFY(list.isModal());
            // Waits until the list is on screen, so the mouse events below reach its viewport.
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            QListWidget *lstTratto = entriesOf(list);
            if (answer == QLatin1String("ok")) {
                pick(list, chosen);
            } else if (answer == QLatin1String("double click")) {
                QListWidgetItem *item = lstTratto->findItems(chosen, Qt::MatchExactly).first();
                const QPoint at = lstTratto->visualItemRect(item).center();
                // A single click first selects the item; the double click then chooses it.
                QTest::mouseClick(lstTratto->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(lstTratto->viewport(), Qt::LeftButton, {}, at);
            } else if (answer == QLatin1String("ok unselected")) {
                // OK with no selection leaves the list open and moves the focus to the entries.
                okOf(list)->setFocus();
                okOf(list)->click();
                QVERIFY(list.isVisible()); // still open, waiting for a choice
                QCOMPARE(list.focusWidget(), lstTratto);
                list.close();
            } else {
                list.close();
            }
            // Both are read before the modal loop ends and the list goes away.
            closed = !list.isVisible();
            listChoice = list.Tracciato();
        };

        // True only when a route was chosen and played; closing without a choice returns false.
        QCOMPARE(control->DisegnaTracciato(QString()), !chosen.isEmpty());
        QCOMPARE(listShown, 1);
        QVERIFY(closed);
        QCOMPARE(listChoice, chosen);
        QCOMPARE(control->Tracciato(), chosen);
        if (chosen.isEmpty()) {
            QCOMPARE(starts, 0);
        } else {
            QCOMPARE(starts, 1);
            // A name picked from the list counts as a replay: the surface is cleared first.
            QCOMPARE(surface()->recordedOps().first().kind, DrawOp::Kind::Clear);
            QCOMPARE(drawnLines(surface()->recordedOps()), A1Lines);
        }
    }

    void listIsKeptOnTopWhileKeepOnTop_data()
    {
        QTest::addColumn<bool>("keepOnTop");
        QTest::newRow("kept on top") << true;
        QTest::newRow("normal") << false;
    }
    void listIsKeptOnTopWhileKeepOnTop()
    {
        QFETCH(bool, keepOnTop);
        start(A1);
        // "mnuTopmost1" turns on keep-on-top before the list is opened.
        if (keepOnTop)
            choose(QStringLiteral("mnuTopmost1"));
        // Set to the opposite of what is expected, so the check fails if answerList never ran.
        bool onTop = !keepOnTop;
        answerList = [&](frmList &list) {
            onTop = list.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            list.close();
        };
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listShown, 1);
        QCOMPARE(onTop, keepOnTop);
    }

    void emptyTableSaysNoRouteIsAvailable()
    {
        // An empty table opens no list and shows one information message, titled as the library.
        start({});
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listShown, 0);
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Nessun tracciato disponibile."));
        QCOMPARE(messages[0].icon, Dialogs::Icon::Information);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
    }

    // --- A route being created -----------------------------------------------------------

    // Starts a creation per punti of name and records one point with a click, so the route is
    // pending in the control's own transaction.
    void beginNewRoute(const QString &name)
    {
        // The Yes answers the creation's opening question and the text gives the new route's name.
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(name);
        choose(QStringLiteral("mnuPointDraw"));
        // The left click records the route's first point.
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).size(), 1); // the point's mark
        QCOMPARE(dialogs->messages().size(), 1); // only the start's question: no failure was told
        dialogs->clear();
    }

    void pendingRouteIsLeftOutOfTheList()
    {
        // A1 plus a one-row B1: two committed routes.
        start(A1 + RouteRows{{1, QStringLiteral("B1"), 1, 0, 0}});
        beginNewRoute(QStringLiteral("Nuovo d'Arco"));

        // The pending route is in the control's open transaction and not in the list.
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listOffered, (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));

        // Once committed, the same connection lists the new route.
        choose(QStringLiteral("mnuCommit"));
        listOffered.clear();
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listOffered, (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("Nuovo d'Arco")}));
    }

    void terminationAsksAboutPendingRoute_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<int>("rowsAfter");
        // Yes keeps the new point: A1's 3 rows plus 1 make 4; No leaves the 3 rows of A1.
        QTest::newRow("Yes keeps the route") << Dialogs::Answer::Yes << 4;
        QTest::newRow("No discards it") << Dialogs::Answer::No << 3;
    }
    void terminationAsksAboutPendingRoute()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(int, rowsAfter);
        start(A1);
        beginNewRoute(QStringLiteral("Nuovo"));
        dialogs->scriptAnswer(answer);

        // Asked at the window's close request; the destructor asks nothing.
        QVERIFY(control->close());
        // The destructor that follows adds no second question, as the single message below shows.
        control.reset();
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Un nuovo tracciato si trova ancora in memoria") + CR
                                       + QStringLiteral("ma non è stato salvato nel database.") + CR + CR
                                       + QStringLiteral("Vuoi salvare il tracciato ?"));
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
        QCOMPARE(routeRowCount(databasePath()), rowsAfter);
    }

    void terminationWithoutPendingRouteAsksNothing()
    {
        start(A1);
        // With nothing pending the destructor asks nothing and A1's 3 rows stay as they were.
        control.reset();
        QVERIFY(dialogs->requests().isEmpty());
        QCOMPARE(routeRowCount(databasePath()), 3);
    }

    // --- Double click on the map ---------------------------------------------------------

    void doubleClickOnMap_data()
    {
        QTest::addColumn<RouteRows>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("enableMenu");
        QTest::addColumn<ucGrivo::enMapStyle>("mapStyle");
        QTest::addColumn<int>("expectedLists");
        QTest::addColumn<int>("expectedStarts");

        // Two routes, A1 and B1, where the rows of one route only would be A1.
        const RouteRows two = A1 + RouteRows{{1, QStringLiteral("B1"), 1, 0, 0}, {2, QStringLiteral("B1"), 1, 7, 7}};
        const auto map = ucGrivo::Grivo;
        // With no current route the double click opens the list; with the only route current it
        // plays it; with two routes it opens the list even when one is current.
        QTest::newRow("one route, none current: list") << A1 << QString() << true << map << 1 << 0;
        QTest::newRow("one route, current: plays it") << A1 << QStringLiteral("A1") << true << map << 0 << 1;
        QTest::newRow("two routes, one current: list") << two << QStringLiteral("A1") << true << map << 1 << 0;
        // A disabled menu and the ScaleSystem style both make the double click do nothing.
        QTest::newRow("menu disabled: nothing") << A1 << QStringLiteral("A1") << false << map << 0 << 0;
        QTest::newRow("scale system: nothing") << A1 << QStringLiteral("A1") << true << ucGrivo::ScaleSystem << 0 << 0;
    }
    void doubleClickOnMap()
    {
        QFETCH(RouteRows, rows);
        QFETCH(QString, current);
        QFETCH(bool, enableMenu);
        QFETCH(ucGrivo::enMapStyle, mapStyle);
        QFETCH(int, expectedLists);
        QFETCH(int, expectedStarts);
        start(rows);
        // Playing a route here is what makes it the current one.
        if (!current.isEmpty())
            QVERIFY(control->DisegnaTracciato(current));
        control->setEnableMenu(enableMenu);
        control->setMapStyle(mapStyle);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        // Counters and dialogs are reset, so only the double click is measured.
        starts = 0;
        dialogs->clear();

        QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(listShown, expectedLists);
        QCOMPARE(starts, expectedStarts);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // --- Opening the database ------------------------------------------------------------

    void unusableDatabaseFailsOnceWithItsMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file") << QByteArray() << false;
        // Plain text rows in the file: it exists but is no database.
        QTest::newRow("not a database") << QByteArrayLiteral("ordinale,tratto,ramo,X,Y\n1,A1,1,0,0\n") << true;
        QTest::newRow("damaged") << QByteArray() << true; // a real database cut short, made below
    }
    void unusableDatabaseFailsOnceWithItsMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        // The damaged case writes a real database and keeps only its first 1000 bytes.
        if (exists && bytes.isEmpty()) {
            makeRouteDatabase(databasePath(), A1);
            bytes = contents(databasePath()).left(1000);
            // Makes sure the database was longer than 1000 bytes, so the cut really damages it.
            QVERIFY(bytes.size() == 1000);
        }
        if (exists) {
            QFile file(databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        // The description the database module gives for this file.
        QString description;
        // raisedError runs the open directly on the database module and hands back its
        // description; the control's message must be that same text.
        raisedError([&] { Database().open(databasePath(), Database::Mode::ReadWrite); }, &description);
        QVERIFY(!description.isEmpty());

        // Not shown, so the control has not yet tried to open the database.
        createControl(false);
        QVERIFY(dialogs->messages().isEmpty()); // nothing is opened before the control is shown or needs it
        control->show();
        // The popup menu offers no route command.
        {
            RecordingMenuPresenter presenter;
            QVERIFY(QTest::qWaitForWindowExposed(control.get()));
            QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(20, 20));
            QCOMPARE(presenter.shown.size(), 1);
            // Every route command in the popup is disabled while the database is not open.
            for (const char *name : {"mnuExec", "mnuView", "mnuCancel", "mnuRemove", "mnuLineDraw", "mnuPointDraw"})
                QVERIFY2(!presenter.shown[0].entry(QString::fromLatin1(name)).enabled, name);
        }
        auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, description);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(messages[0].title, GrivoLibrary::title());

        // Playback reports through Errore, in the user's words, and shows nothing more.
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("A1")));
        // Playback gives the path, two CR separators and the reason in Errore, and adds no dialog.
        QCOMPARE(control->Errore(), databasePath() + CR + CR
                                        + QStringLiteral("Il database dei tracciati non è aperto: "
                                                         "non è stato possibile aprirlo all'avvio."));
        QCOMPARE(dialogs->messages().size(), 1);

        // The double click warns instead of playing, naming the file as it is.
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        messages = dialogs->messages();
        QCOMPARE(messages.size(), 2);
        // The double click warns with the path as it is set, not a resolved one.
        QCOMPARE(messages[1].text, databasePath() + CR + CR + QStringLiteral("Il database delle mappe non esiste nel percorso indicato."));
        QCOMPARE(messages[1].icon, Dialogs::Icon::Exclamation);
        QCOMPARE(messages[1].title, GrivoLibrary::title());
        QCOMPARE(starts, 0);
        QCOMPARE(listShown, 0);

        control.reset();
        // The control neither creates a missing file nor changes the bytes of an existing one.
        QCOMPARE(QFile::exists(databasePath()), exists);
        if (exists)
            QCOMPARE(contents(databasePath()), bytes);
    }

    void controlsKeepTheirOwnConnections()
    {
        start(A1);
        // A second control, never shown, opens the database itself when it first needs it.
        auto other = std::make_unique<ucGrivo>(nullptr, &host);
        QVERIFY(other->DisegnaTracciato(QStringLiteral("A1")));
        other.reset(); // closes its connection, and only its own
        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(control->Errore().isEmpty());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void controlDestroyedByStartDrawingIsNeverTouched()
    {
        start(A1);
        // Ownership leaves the unique_ptr, so cleanup's reset has nothing to delete; the QPointer
        // turns null once the control is deleted.
        QPointer<ucGrivo> victim = control.release();
        // The control deletes itself from its own StartDrawing; the test then expects it to give
        // up and touch nothing more.
        connect(victim.data(), &ucGrivo::StartDrawing, this, [&victim] { delete victim.data(); });
        // Returns false after the deletion, and the null QPointer below shows the control is gone.
        QVERIFY(!victim->DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(!victim);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init and cleanup
// around each; the moc include is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_playback)
#include "tst_playback.moc"
