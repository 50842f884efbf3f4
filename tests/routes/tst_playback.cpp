#include "Database.h"
#include "GrivoLibrary_p.h"
#include "RecordingDialogs.h"
#include "RouteTable.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "frmList.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using grivo::Database;
using grivo::Dialogs;
using grivo::DrawOp;

namespace {
const QChar CR(13);

struct Row {
    int ordinale;
    QString tratto;
    int ramo;
    double x, y;
};
using Rows = QList<Row>;

QString insertStatement(const Row &row)
{
    return QStringLiteral("INSERT INTO GRIVO VALUES (%1,'%2',%3,%4,%5)")
        .arg(row.ordinale)
        .arg(grivo::SqlQuote(row.tratto))
        .arg(row.ramo)
        .arg(row.x)
        .arg(row.y);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines drawn, as (from, to) pairs; Clear ops appear as a null pair.
QList<QLineF> drawnLines(const QList<DrawOp> &ops)
{
    QList<QLineF> lines;
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Kind::Line)
            lines.append(QLineF(op.from, op.to));
    return lines;
}

// Stored out of ordinale order, so that playback has to sort.
const Rows A1 = {{3, QStringLiteral("A1"), 1, 3000, 1000},
                 {1, QStringLiteral("A1"), 1, 1000, 1000},
                 {2, QStringLiteral("A1"), 1, 2000, 2000}};
const QList<QLineF> A1Lines = {QLineF(1000, 1000, 2000, 2000), QLineF(2000, 2000, 3000, 1000)};
} // namespace

Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

class tst_playback : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    int starts = 0;
    int finishes = 0;
    std::function<void(bool &cancel)> onStart;

    // What the route list was given, and how the test answers it.
    int listShown = 0;
    QString listCaption;
    QStringList listOffered;
    std::function<void(frmList &)> answerList;

    QString databasePath() const { return folder->filePath(QStringLiteral("grivo.mdb")); }
    ucGrivoPrivate *d() const { return ucGrivoPrivate::get(control.get()); }
    grivo::DrawingSurface *surface() const { return d()->pic_main; }

    void fill(const Rows &rows)
    {
        Database db;
        db.open(databasePath(), Database::Mode::ReadWrite);
        for (const Row &row : rows)
            db.execute(insertStatement(row));
    }

    int rowCount()
    {
        Database db;
        db.open(databasePath(), Database::Mode::ReadOnly);
        return db.query(QStringLiteral("SELECT count(*) AS n FROM GRIVO")).field(QStringLiteral("n")).toInt();
    }

    // A control over a fresh route database holding rows.
    void start(const Rows &rows)
    {
        grivo::createRouteDatabase(databasePath());
        fill(rows);
        createControl();
    }

    void createControl(bool shown = true)
    {
        control = std::make_unique<ucGrivo>(nullptr, &host);
        if (shown)
            control->show(); // the route database opens with the first show
        QObject::connect(control.get(), &ucGrivo::StartDrawing, control.get(), [this](bool &cancel) {
            ++starts;
            if (onStart)
                onStart(cancel);
        });
        QObject::connect(control.get(), &ucGrivo::FinishDrawing, control.get(), [this] { ++finishes; });
        surface()->setRecording(true);
    }

    QList<QListWidgetItem *> entries(frmList &list, const QString &text)
    {
        return list.findChild<QListWidget *>(QStringLiteral("lstTratto"))->findItems(text, Qt::MatchExactly);
    }

    void pick(frmList &list, const QString &text)
    {
        const auto found = entries(list, text);
        QVERIFY(!found.isEmpty());
        found.first()->setSelected(true);
        list.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    }

    static QString notFoundText(const QString &name)
    {
        return QStringLiteral("Nome tracciato:  ''") + name + QStringLiteral("''") + CR + CR
               + QStringLiteral("Il Tracciato è inesistente.");
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        GrivoLibrary::FolderOverride = folder->path();
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        starts = finishes = listShown = 0;
        onStart = nullptr;
        listCaption.clear();
        listOffered.clear();
        answerList = [](frmList &list) { list.close(); };
        frmList::TestDriver = [this](frmList &list) {
            ++listShown;
            listCaption = list.windowTitle();
            const auto *entries = list.findChild<QListWidget *>(QStringLiteral("lstTratto"));
            for (int i = 0; i < entries->count(); ++i)
                listOffered.append(entries->item(i)->text());
            answerList(list);
        };
    }
    void cleanup()
    {
        control.reset();
        frmList::TestDriver = nullptr;
        dialogs.reset();
        GrivoLibrary::FolderOverride.clear();
        folder.reset();
    }

    // --- Writing a point of a new route -----------------------------------------------------

    void newRoutePointsFitTheTableOrSayWhy_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("failure");
        QTest::newRow("the route table") << QString() << QString();
        QTest::newRow("columns in another order")
            << QStringLiteral("CREATE TABLE GRIVO (tratto TEXT, ordinale INTEGER, ramo INTEGER, X REAL, Y REAL) STRICT")
            << QStringLiteral("La tabella Grivo non possiede i campi appropriati.");
        QTest::newRow("a column missing")
            << QStringLiteral("CREATE TABLE GRIVO (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL)")
            << QStringLiteral("La tabella Grivo non possiede i campi appropriati.");
    }
    void newRoutePointsFitTheTableOrSayWhy()
    {
        QFETCH(QString, table);
        QFETCH(QString, failure);
        if (table.isEmpty()) {
            grivo::createRouteDatabase(databasePath());
        } else {
            Database db;
            db.create(databasePath());
            db.execute(table);
        }
        createControl();
        d()->NewRouteName = QStringLiteral("Val d'Aosta");
        d()->NewRouteBranch = 2;
        d()->NewRouteOrdinal = 7;
        QString description;
        const int number = raisedError([&] { d()->InsertRoutePoint(1500, 2310.5f); }, &description);
        QCOMPARE(description, failure);
        if (failure.isEmpty()) {
            Database db;
            db.open(databasePath(), Database::Mode::ReadOnly);
            auto row = db.query(QStringLiteral("select * from grivo where tratto='Val d''Aosta'"));
            QCOMPARE(row.recordCount(), 1);
            QCOMPARE(row.field(QStringLiteral("ordinale")).toInt(), 7);
            QCOMPARE(row.field(QStringLiteral("ramo")).toInt(), 2);
            QCOMPARE(row.field(QStringLiteral("Y")).toDouble(), 2310.5);
        } else {
            QCOMPARE(number, Database::GenericFailure);
        }
    }

    // --- Playing a route by name ---------------------------------------------------------

    void routeIsFoundByItsName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::newRow("blanks around") << QStringLiteral("A1") << QStringLiteral("  A1 ");
        QTest::newRow("other case") << QStringLiteral("A1") << QStringLiteral("a1");
        QTest::newRow("apostrophe") << QStringLiteral("Val d'Aosta") << QStringLiteral("Val d'Aosta");
    }
    void routeIsFoundByItsName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        Rows rows = A1;
        for (Row &row : rows)
            row.tratto = stored;
        rows.append({1, QStringLiteral("Other"), 1, 50, 50});
        rows.append({2, QStringLiteral("Other"), 1, 90, 70});
        start(rows);

        QVERIFY(control->DisegnaTracciato(asked));
        QCOMPARE(control->Tracciato(), asked.trimmed());
        QCOMPARE(starts, 1);
        QCOMPARE(finishes, 1);
        QCOMPARE(drawnLines(surface()->recordedOps()), A1Lines);
        QVERIFY(control->Errore().isEmpty());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void replayingSameRouteClearsFirstAndAnotherDrawsOver()
    {
        Rows rows = A1;
        rows.append({1, QStringLiteral("B2"), 1, 100, 100});
        rows.append({2, QStringLiteral("B2"), 1, 400, 300});
        start(rows);

        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
        QCOMPARE(surface()->recordedOps().first().kind, DrawOp::Kind::Line); // first play: nothing cleared
        surface()->clearRecordedOps();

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
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("Nessuno")));
        QCOMPARE(control->Errore(), notFoundText(QStringLiteral("Nessuno")));
        QCOMPARE(d()->RouteErrorText, notFoundText(QStringLiteral("Nessuno")));
        QCOMPARE(starts, 0);
        QVERIFY(surface()->recordedOps().isEmpty());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void disabledControlPlaysNothing()
    {
        start(A1);
        control->setEnabled(false);
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(control->Tracciato().isEmpty());
        QCOMPARE(starts, 0);
    }

    // --- Branches ------------------------------------------------------------------------

    void branchesArePlayedInTurn_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("expectedStarts");
        QTest::addColumn<int>("expectedFinishes");
        QTest::addColumn<int>("branchCount");
        QTest::addColumn<bool>("lastBranchMissing");

        const auto branch = [](int ramo, int firstOrdinale, double x) {
            return Rows{{firstOrdinale, QStringLiteral("R"), ramo, x, 100}, {firstOrdinale + 1, QStringLiteral("R"), ramo, x + 500, 600}};
        };
        // Values this large make the fitted line overflow, so that branch's tracing fails.
        const Rows overflowing = {{7, QStringLiteral("R"), 3, 0, 0}, {8, QStringLiteral("R"), 3, 1e200, 1e200}};
        QTest::newRow("three branches")
            << (branch(1, 1, 100) + branch(2, 3, 1000) + branch(3, 5, 2000)) << true << 3 << 3 << 3 << false;
        QTest::newRow("result is the third's")
            << (branch(1, 1, 100) + branch(2, 3, 1000) + overflowing) << false << 3 << 2 << 3 << false;
        QTest::newRow("ramo 1 and 3 count two, branch 2 empty")
            << (branch(1, 1, 100) + branch(3, 3, 1000)) << true << 1 << 1 << 2 << true;
    }
    void branchesArePlayedInTurn()
    {
        QFETCH(Rows, rows);
        QFETCH(bool, result);
        QFETCH(int, expectedStarts);
        QFETCH(int, expectedFinishes);
        QFETCH(int, branchCount);
        QFETCH(bool, lastBranchMissing);
        start(rows);

        QCOMPARE(control->DisegnaTracciato(QStringLiteral("R")), result);
        QCOMPARE(starts, expectedStarts);
        QCOMPARE(finishes, expectedFinishes);
        QCOMPARE(d()->BranchCount, short(branchCount));
        if (lastBranchMissing)
            QCOMPARE(control->Errore(), notFoundText(QStringLiteral("R")));
        else if (!result)
            QVERIFY(!control->Errore().isEmpty());
        else
            QVERIFY(control->Errore().isEmpty());
    }

    void cancellingSecondBranchStopsThePlayback()
    {
        start({{1, QStringLiteral("R"), 1, 100, 100},
               {2, QStringLiteral("R"), 1, 600, 400},
               {3, QStringLiteral("R"), 2, 1000, 1000},
               {4, QStringLiteral("R"), 2, 1500, 1200},
               {5, QStringLiteral("R"), 3, 2000, 2000},
               {6, QStringLiteral("R"), 3, 2500, 2100}});
        onStart = [this](bool &cancel) { cancel = starts == 2; };

        QVERIFY(control->DisegnaTracciato(QStringLiteral("R")));
        QCOMPARE(starts, 2);
        QCOMPARE(finishes, 1);
        QCOMPARE(drawnLines(surface()->recordedOps()), QList<QLineF>{QLineF(100, 100, 600, 400)});
    }

    // --- Pause and resume ----------------------------------------------------------------

    void playRouteDuringATracePausesAndResumes()
    {
        start({{1, QStringLiteral("Lunga"), 1, 0, 100}, {2, QStringLiteral("Lunga"), 1, 6000, 100}});
        control->setDelay(1);

        // A menu command arriving while the trace runs: pause, let the loop turn a few times, resume.
        QStringList captions, systemCaptions;
        QList<bool> paused;
        qsizetype opsAtPause = -1, opsAtResume = -1;
        int idleTurns = 0;
        QTimer menu;
        menu.setInterval(0);
        QObject::connect(&menu, &QTimer::timeout, &menu, [&] {
            if (!d()->DrawingInProgress)
                return;
            if (!d()->DrawingPaused && opsAtPause < 0) {
                QVERIFY(!d()->PlayRoute(true));
                opsAtPause = surface()->recordedOps().size();
            } else if (d()->DrawingPaused && ++idleTurns == 3) {
                QVERIFY(!d()->PlayRoute(true));
                opsAtResume = surface()->recordedOps().size();
                menu.stop();
            } else {
                return;
            }
            captions.append(d()->menus.item(QStringLiteral("mnuExec"))->caption);
            systemCaptions.append(d()->menus.item(QStringLiteral("mnuExec"))->windowMenuCaption);
            paused.append(d()->DrawingPaused);
        });
        menu.start();

        QVERIFY(control->DisegnaTracciato(QStringLiteral("Lunga")));
        const QStringList expected = {QStringLiteral("Riprendi disegno in corso"), QStringLiteral("Interrompi disegno in corso")};
        QCOMPARE(captions, expected);
        QCOMPARE(systemCaptions, expected);
        QCOMPARE(paused, (QList<bool>{true, false}));
        QCOMPARE(opsAtResume, opsAtPause); // nothing was drawn while paused
        QCOMPARE(starts, 1);
        QCOMPARE(finishes, 1);
        QCOMPARE(control->Tracciato(), QStringLiteral("Lunga")); // the toggle chose nothing
        QCOMPARE(listShown, 0);
    }

    // --- The route list ------------------------------------------------------------------

    void listOffersRoutesInTextOrder()
    {
        start({{1, QStringLiteral("a2"), 1, 0, 0},
               {1, QStringLiteral("Val d'Aosta"), 1, 0, 0},
               {1, QStringLiteral("A10"), 1, 0, 0},
               {2, QStringLiteral("A10"), 1, 5, 5},
               {1, QStringLiteral("B1"), 1, 0, 0}});
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listShown, 1);
        QCOMPARE(listCaption, QStringLiteral("Scegli il tracciato"));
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
        Rows rows = A1;
        for (Row &row : rows)
            row.tratto = QStringLiteral("Val d'Aosta");
        rows.append({1, QStringLiteral("B1"), 1, 0, 0});
        rows.append({2, QStringLiteral("B1"), 1, 9, 9});
        start(rows);

        answerList = [&](frmList &list) {
            QVERIFY(list.isModal());
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            auto *lstTratto = list.findChild<QListWidget *>(QStringLiteral("lstTratto"));
            auto *btnOK = list.findChild<QPushButton *>(QStringLiteral("btnOK"));
            if (answer == QLatin1String("ok")) {
                pick(list, chosen);
            } else if (answer == QLatin1String("double click")) {
                QListWidgetItem *item = entries(list, chosen).first();
                const QPoint at = lstTratto->visualItemRect(item).center();
                QTest::mouseClick(lstTratto->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(lstTratto->viewport(), Qt::LeftButton, {}, at);
            } else if (answer == QLatin1String("ok unselected")) {
                btnOK->setFocus();
                btnOK->click();
                QVERIFY(list.isVisible()); // still open, waiting for a choice
                QCOMPARE(list.focusWidget(), lstTratto);
                list.close();
            } else {
                list.close();
            }
            QVERIFY(!list.isVisible());
            QCOMPARE(list.Tracciato(), chosen);
        };

        QCOMPARE(control->DisegnaTracciato(QString()), !chosen.isEmpty());
        QCOMPARE(listShown, 1);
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
        d()->KeepOnTop = keepOnTop;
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

    void pendingRouteIsLeftOutOfTheList()
    {
        start(A1 + Rows{{1, QStringLiteral("B1"), 1, 0, 0}});
        d()->routeConnection().beginTransaction();
        d()->routeConnection().execute(insertStatement({1, QStringLiteral("Nuovo d'Arco"), 1, 10, 10}));
        d()->NewRoutePending = true;
        d()->NewRouteName = QStringLiteral("Nuovo d'Arco");

        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listOffered, (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));

        // Without the pending flag the same connection sees the new route.
        d()->NewRoutePending = false;
        listOffered.clear();
        QVERIFY(!control->DisegnaTracciato(QString()));
        QCOMPARE(listOffered, (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("Nuovo d'Arco")}));
        d()->NewRoutePending = true;
        dialogs->scriptAnswer(Dialogs::Answer::No);
    }

    void terminationAsksAboutPendingRoute_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("Yes keeps the route") << Dialogs::Answer::Yes << 4;
        QTest::newRow("No discards it") << Dialogs::Answer::No << 3;
    }
    void terminationAsksAboutPendingRoute()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(int, rowsAfter);
        start(A1);
        d()->routeConnection().beginTransaction();
        d()->routeConnection().execute(insertStatement({1, QStringLiteral("Nuovo"), 1, 10, 10}));
        d()->NewRoutePending = true;
        d()->NewRouteName = QStringLiteral("Nuovo");
        dialogs->clear();
        dialogs->scriptAnswer(answer);

        // Asked at the window's close request; the destructor asks nothing.
        QVERIFY(control->close());
        control.reset();
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Un nuovo tracciato si trova ancora in memoria") + CR
                                       + QStringLiteral("ma non è stato salvato nel database.") + CR + CR
                                       + QStringLiteral("Vuoi salvare il tracciato ?"));
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
        QCOMPARE(rowCount(), rowsAfter);
    }

    void terminationWithoutPendingRouteAsksNothing()
    {
        start(A1);
        control.reset();
        QVERIFY(dialogs->requests().isEmpty());
        QCOMPARE(rowCount(), 3);
    }

    // --- Double click on the map ---------------------------------------------------------

    void doubleClickOnMap_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("enableMenu");
        QTest::addColumn<int>("mapStyle");
        QTest::addColumn<int>("expectedLists");
        QTest::addColumn<int>("expectedStarts");

        const Rows two = A1 + Rows{{1, QStringLiteral("B1"), 1, 0, 0}, {2, QStringLiteral("B1"), 1, 7, 7}};
        QTest::newRow("one route, none current: list") << A1 << QString() << true << 0 << 1 << 0;
        QTest::newRow("one route, current: plays it") << A1 << QStringLiteral("A1") << true << 0 << 0 << 1;
        QTest::newRow("two routes, one current: list") << two << QStringLiteral("A1") << true << 0 << 1 << 0;
        QTest::newRow("menu disabled: nothing") << A1 << QStringLiteral("A1") << false << 0 << 0 << 0;
        QTest::newRow("scale system: nothing") << A1 << QStringLiteral("A1") << true << 1 << 0 << 0;
    }
    void doubleClickOnMap()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, current);
        QFETCH(bool, enableMenu);
        QFETCH(int, mapStyle);
        QFETCH(int, expectedLists);
        QFETCH(int, expectedStarts);
        start(rows);
        d()->CurrentRoute = current;
        d()->enableMenu = enableMenu;
        d()->mapStyle = mapStyle;
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));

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
        QTest::newRow("not a database") << QByteArrayLiteral("ordinale,tratto,ramo,X,Y\n1,A1,1,0,0\n") << true;
        QTest::newRow("damaged") << QByteArray() << true; // a real database cut short, made below
    }
    void unusableDatabaseFailsOnceWithItsMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        if (exists && bytes.isEmpty()) {
            grivo::createRouteDatabase(databasePath());
            fill(A1);
            bytes = contents(databasePath()).left(1000);
            QVERIFY(bytes.size() == 1000);
        }
        if (exists) {
            QFile file(databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        // The description the database module gives for this file.
        QString description;
        try {
            Database probe;
            probe.open(databasePath(), Database::Mode::ReadWrite);
        } catch (const grivo::Error &error) {
            description = error.description();
        }
        QVERIFY(!description.isEmpty());

        createControl(false);
        QVERIFY(!d()->DatabaseTried); // nothing is opened before the control is shown or needs it
        QVERIFY(dialogs->messages().isEmpty());
        control->show();
        QVERIFY(d()->DatabaseTried);
        QVERIFY(d()->DatabaseFailed);
        QVERIFY(!d()->menus.item(QStringLiteral("mnuExec"))->enabled);
        QVERIFY(!d()->menus.item(QStringLiteral("mnuView"))->enabled);
        auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, description);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(messages[0].title, GrivoLibrary::title());

        // Playback reports through Errore and shows nothing more.
        QVERIFY(!control->DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(!control->Errore().isEmpty());
        QCOMPARE(dialogs->messages().size(), 1);

        // The double click warns instead of playing.
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        messages = dialogs->messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1].text, d()->ControlFolder + QStringLiteral("Grivo.mdb") + CR + CR
                                       + QStringLiteral("Il database delle mappe non esiste nel percorso indicato."));
        QCOMPARE(messages[1].icon, Dialogs::Icon::Exclamation);
        QCOMPARE(messages[1].title, GrivoLibrary::title());
        QCOMPARE(starts, 0);
        QCOMPARE(listShown, 0);

        control.reset();
        QCOMPARE(QFile::exists(databasePath()), exists);
        if (exists)
            QCOMPARE(contents(databasePath()), bytes);
    }

    void eachControlHasItsOwnConnection()
    {
        start(A1);
        TestHost otherHost;
        ucGrivo other(nullptr, &otherHost);
        other.show();
        auto *otherState = ucGrivoPrivate::get(&other);
        QVERIFY(!otherState->DatabaseFailed);
        QVERIFY(otherState->routeConnection().connectionName() != d()->routeConnection().connectionName());
        QCOMPARE(d()->RouteDatabaseFile(), d()->ControlFolder + QStringLiteral("grivo.mdb"));
        QVERIFY(other.DisegnaTracciato(QStringLiteral("A1")));
        QVERIFY(control->DisegnaTracciato(QStringLiteral("A1")));
    }
};

QTEST_MAIN(tst_playback)
#include "tst_playback.moc"
