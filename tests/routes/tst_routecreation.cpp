// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Creating routes with the mouse, per punti and per tratto, driven by real mouse events on the
// drawing surface: the questions, the rows written inside the creation's transaction, the marks,
// the menus, the failures, and what survives another program and a killed process.

#include "DrawingSurface_p.h"
#include "GrivoLibrary_p.h"
#include "RecordingDialogs.h"
#include "RouteFixture.h"
#include "ServerFixture.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/ucGrivo.h>
#include "ucGrivo_p.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using grivo::Database;
using grivo::Dialogs;
using grivo::DrawOp;

Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

namespace {

const QString NamePrompt = QStringLiteral("Scegliere un nome per il nuovo tracciato; questo dato è obbligatorio.");
const QString TableMismatch = QStringLiteral("La tabella Grivo non possiede i campi appropriati.");
const QColor LightRed(255, 0, 0);
const QColor LightYellow(255, 255, 0);

QString startQuestion(bool freehand)
{
    return QStringLiteral("Con la seguente procedura è possibile creare un tracciato per ")
           + (freehand ? QStringLiteral("TRATTO. Servendosi del mouse disegnare una linea continua che rappresenta il tracciato, poi chiudere")
                       : QStringLiteral("PUNTI. Servendosi del mouse fare clic su tutti i punti del tracciato, poi chiudere"))
           + QStringLiteral(" il nuovo tracciato con la corrispondente funzione presente a menù.") + CR + CR
           + QStringLiteral("Continuare con la procedura ?");
}

QString savedMessage(const QString &name, int branch)
{
    return QStringLiteral("Il nuovo tracciato  ''%1''  (del  %2° Ramo) è stato salvato.").arg(name).arg(branch);
}

QString rowText(const QVariant &ordinale, const QVariant &tratto, const QVariant &ramo, const QVariant &x, const QVariant &y)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(ordinale.toString(), tratto.toString(), ramo.toString(), x.toString(), y.toString());
}

// Every row of the route table as "ordinale,tratto,ramo,X,Y", in table order.
QStringList tableRows(const QString &path)
{
    grivo::Database db;
    db.open(path, Database::Mode::ReadWrite); // a killed writer's journal is rolled back on open
    QStringList rows;
    for (grivo::StaticResult r = grivo::RouteStore(db).allRows(); !r.eof(); r.moveNext())
        rows.append(rowText(r.field(QStringLiteral("ordinale")), r.field(QStringLiteral("tratto")), r.field(QStringLiteral("ramo")),
                            r.field(QStringLiteral("X")), r.field(QStringLiteral("Y"))));
    return rows;
}

QStringList rowsOf(const RouteRows &points)
{
    QStringList rows;
    for (const grivo::RoutePoint &p : points)
        rows.append(rowText(p.ordinale, p.tratto, p.ramo, p.x, p.y));
    return rows;
}

// An existing route whose highest branch is 2, ending with ordinale 57.
const RouteRows A14 = {{1, QStringLiteral("A14"), 1, 100, 100}, {2, QStringLiteral("A14"), 1, 200, 100},
                       {56, QStringLiteral("A14"), 2, 300, 300}, {57, QStringLiteral("A14"), 2, 400, 300}};

struct MenuState {
    bool exec, lineDraw, pointDraw, commit;
    bool operator==(const MenuState &) const = default;
};

} // namespace

class tst_routecreation : public QObject
{
    Q_OBJECT

public:
    /// The child of killedCreationLosesNothingCommitted: commits a route, leaves a freehand line
    /// pending, says so and waits to be killed.
    static int recordUntilKilled(const QString &databasePath);

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;
    int downs = 0; // MouseDown and MouseMove events raised
    int moves = 0;

    QString databasePath() const { return folder->filePath(QStringLiteral("grivo.mdb")); }
    ucGrivoPrivate *d() const { return ucGrivoPrivate::get(control.get()); }
    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }
    double tpp() const { return d()->TwipsPerPixelX; }

    void createControl()
    {
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->show(); // the route database opens with the first show
        surface()->setRecording(true);
        // The mouse events pass their values by reference, which QSignalSpy cannot hold.
        downs = moves = 0;
        QObject::connect(control.get(), &ucGrivo::MouseDown, control.get(), [this](short &, short &, float &, float &) { ++downs; });
        QObject::connect(control.get(), &ucGrivo::MouseMove, control.get(), [this](short &, short &, float &, float &) { ++moves; });
    }

    // Answers the start question with Yes and the name box with name, then runs the command.
    void startCreation(bool freehand, const QString &name)
    {
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(name);
        d()->StartRouteCreation(freehand);
    }

    MenuState menuState() const
    {
        const auto on = [this](const char *name) { return d()->menus.item(QString::fromLatin1(name))->enabled; };
        return {on("mnuExec"), on("mnuLineDraw"), on("mnuPointDraw"), on("mnuCommit")};
    }

    // A freehand stroke: press at the first point, moves through the others, release.
    void stroke(const QList<QPoint> &pixels)
    {
        QTest::mousePress(surface(), Qt::LeftButton, {}, pixels.first());
        for (qsizetype i = 1; i < pixels.size(); ++i)
            QTest::mouseMove(surface(), pixels.at(i));
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, pixels.last());
    }

    void gesture(bool freehand, const QList<QPoint> &pixels)
    {
        if (freehand) {
            stroke(pixels);
        } else {
            for (const QPoint &p : pixels)
                QTest::mouseClick(surface(), Qt::LeftButton, {}, p);
        }
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(databasePath()));
        dialogs = std::make_unique<grivo::RecordingDialogs>();
    }
    void cleanup()
    {
        control.reset();
        qunsetenv("GRIVO_ROUTE_DATABASE");
        dialogs.reset();
        folder.reset();
    }

    // --- Recording and committing ------------------------------------------------------------

    void createdRouteIsRecordedAndCommitted_data()
    {
        QTest::addColumn<bool>("freehand");
        QTest::addColumn<QString>("answer");          // typed in the name box
        QTest::addColumn<QList<QPoint>>("pixels");    // clicks, or a stroke's press and moves
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("branch");
        QTest::addColumn<int>("firstOrdinal");

        const QList<QPoint> three = {{10, 10}, {20, 30}, {40, 20}};
        QTest::newRow("per punti, a new name") << false << QStringLiteral("A99") << three << QStringLiteral("A99") << 1 << 1;
        QTest::newRow("per tratto, after branch 2 ending at 57")
            << true << QStringLiteral("A14") << QList<QPoint>{{10, 10}, {12, 11}, {8, 14}} << QStringLiteral("A14") << 3 << 58;
        QTest::newRow("per punti, apostrophe and blanks around")
            << false << QStringLiteral("  Val d'Aosta ") << three << QStringLiteral("Val d'Aosta") << 1 << 1;
    }
    void createdRouteIsRecordedAndCommitted()
    {
        QFETCH(bool, freehand);
        QFETCH(QString, answer);
        QFETCH(QList<QPoint>, pixels);
        QFETCH(QString, name);
        QFETCH(int, branch);
        QFETCH(int, firstOrdinal);
        makeRouteDatabase(databasePath(), A14);
        createControl();
        const MenuState idle = menuState();
        QCOMPARE(idle, (MenuState{true, true, true, false}));

        startCreation(freehand, answer);
        QCOMPARE(dialogs->requests().size(), 2);
        const auto question = dialogs->requests().at(0).message;
        QCOMPARE(question.text, startQuestion(freehand));
        QCOMPARE(question.title, freehand ? QStringLiteral("Crea tracciato per tratto") : QStringLiteral("Crea tracciato per punti"));
        QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        const auto nameBox = dialogs->requests().at(1);
        QCOMPARE(nameBox.kind, grivo::RecordingDialogs::Request::Kind::InputBox);
        QCOMPARE(nameBox.message.text, NamePrompt);
        QCOMPARE(nameBox.message.title, GrivoLibrary::title());
        QCOMPARE(nameBox.detail, QString());
        QCOMPARE(d()->recorder->lineDrawMode(), freehand);
        QCOMPARE(d()->recorder->pointDrawMode(), !freehand);
        QCOMPARE(menuState(), (MenuState{false, false, false, true}));
        dialogs->clear();

        gesture(freehand, pixels);
        QCOMPARE(downs, freehand ? 1 : int(pixels.size()));
        QCOMPARE(moves, freehand ? int(pixels.size()) - 1 : 0);
        QVERIFY(d()->recorder->pending());

        // One square around the first point (each click's), the freehand line joining the rest.
        const QPointF first = QPointF(pixels.first()) * tpp();
        const auto squares = opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle);
        QCOMPARE(squares.size(), freehand ? 1 : pixels.size());
        QCOMPARE(squares.first().from, first - QPointF(15, 15));
        QCOMPARE(squares.first().to, first + QPointF(15, 15));
        QCOMPARE(squares.first().color, freehand ? LightYellow : LightRed);
        const auto lines = opsOfKind(surface()->recordedOps(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), freehand ? pixels.size() - 1 : 0);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i).from, QPointF(pixels.at(i)) * tpp());
            QCOMPARE(lines.at(i).to, QPointF(pixels.at(i + 1)) * tpp());
            QCOMPARE(lines.at(i).color, LightYellow);
            QCOMPARE(lines.at(i).penWidth, 1);
        }

        // Nothing is visible to another connection before the commit.
        QCOMPARE(tableRows(databasePath()), rowsOf(A14));
        d()->CommitNewRoute();

        RouteRows expected = A14;
        for (qsizetype i = 0; i < pixels.size(); ++i)
            expected.append({firstOrdinal + int(i), name, branch, pixels.at(i).x() * tpp(), pixels.at(i).y() * tpp()});
        QStringList stored = tableRows(databasePath());
        QStringList wanted = rowsOf(expected);
        stored.sort();
        wanted.sort();
        QCOMPARE(stored, wanted);
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, savedMessage(name, branch));
        QCOMPARE(messages[0].icon, Dialogs::Icon::Information);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
        QCOMPARE(control->Tracciato(), name);
        QVERIFY(!d()->recorder->lineDrawMode() && !d()->recorder->pointDrawMode() && !d()->recorder->pending());
        QCOMPARE(menuState(), idle);
    }

    void startThatEndsEarlyChangesNothing_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("requests");
        QTest::newRow("question answered No") << Dialogs::Answer::No << QStringLiteral("A99") << 1;
        QTest::newRow("name box cancelled") << Dialogs::Answer::Yes << QString() << 2;
        QTest::newRow("blank name") << Dialogs::Answer::Yes << QStringLiteral("   ") << 2;
    }
    void startThatEndsEarlyChangesNothing()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(QString, name);
        QFETCH(int, requests);
        makeRouteDatabase(databasePath(), A14);
        createControl();
        const MenuState idle = menuState();

        dialogs->scriptAnswer(answer);
        dialogs->scriptText(name);
        d()->StartRouteCreation(false);
        QCOMPARE(dialogs->requests().size(), requests);
        QVERIFY(!d()->recorder->lineDrawMode() && !d()->recorder->pointDrawMode());
        QCOMPARE(menuState(), idle);

        downs = 0;
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs, 1);
        QVERIFY(!d()->recorder->pending());
        QCOMPARE(tableRows(databasePath()), rowsOf(A14));
    }

    void freehandRecordsOnlyMovesWithinReach_data()
    {
        QTest::addColumn<QList<QPoint>>("path");      // pixels, after a press at (100, 100)
        QTest::addColumn<QList<QPoint>>("recorded");  // the moves that became points
        // At 15 twips a pixel, 2 pixels are 30 twips: still within reach; 3 are beyond it.
        QTest::newRow("to the lower right within 30 twips") << QList<QPoint>{{102, 102}} << QList<QPoint>{{102, 102}};
        QTest::newRow("beyond on both axes") << QList<QPoint>{{103, 103}} << QList<QPoint>{};
        QTest::newRow("beyond to the right only") << QList<QPoint>{{110, 102}} << QList<QPoint>{{110, 102}};
        QTest::newRow("beyond downwards only") << QList<QPoint>{{102, 110}} << QList<QPoint>{{102, 110}};
        QTest::newRow("far to the left and down") << QList<QPoint>{{50, 160}} << QList<QPoint>{{50, 160}};
        QTest::newRow("far to the right and up") << QList<QPoint>{{160, 50}} << QList<QPoint>{{160, 50}};
        QTest::newRow("large steps, then back within reach horizontally")
            << QList<QPoint>{{105, 105}, {110, 110}, {102, 120}, {106, 124}, {104, 130}} << QList<QPoint>{{102, 120}, {104, 130}};
    }
    void freehandRecordsOnlyMovesWithinReach()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(QList<QPoint>, recorded);
        makeRouteDatabase(databasePath());
        createControl();
        QCOMPARE(tpp(), 15.0); // the rows above count pixels of 15 twips
        startCreation(true, QStringLiteral("Libera"));

        stroke(QList<QPoint>{{100, 100}} + path);
        QCOMPARE(moves, int(path.size())); // every move reaches the host, recorded or not
        d()->CommitNewRoute();

        RouteRows expected = {{1, QStringLiteral("Libera"), 1, 1500, 1500}};
        QList<QPoint> joined = {{100, 100}};
        for (const QPoint &p : recorded) {
            expected.append({int(expected.size()) + 1, QStringLiteral("Libera"), 1, p.x() * 15.0, p.y() * 15.0});
            joined.append(p);
        }
        QCOMPARE(tableRows(databasePath()), rowsOf(expected));
        const auto lines = opsOfKind(surface()->recordedOps(), DrawOp::Kind::Line);
        QCOMPARE(lines.size(), recorded.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(QLineF(lines.at(i).from, lines.at(i).to), QLineF(QPointF(joined.at(i)) * 15, QPointF(joined.at(i + 1)) * 15));
    }

    void withMenusOffTheMenusStayAndTheLineRecordsOnlyItsPress()
    {
        makeRouteDatabase(databasePath());
        createControl();
        control->setEnableMenu(false);
        const MenuState idle = menuState();
        startCreation(true, QStringLiteral("Libera"));
        QVERIFY(d()->recorder->lineDrawMode());
        QCOMPARE(menuState(), idle);

        stroke({{10, 10}, {11, 11}, {12, 10}});
        QCOMPARE(downs, 1);
        QCOMPARE(moves, 0); // the moves of a freehand line are swallowed whole
        d()->CommitNewRoute();
        QCOMPARE(menuState(), idle);
        QCOMPARE(tableRows(databasePath()), rowsOf({{1, QStringLiteral("Libera"), 1, 150, 150}}));
    }

    void commitWithoutPointsOnlyEndsTheMode()
    {
        makeRouteDatabase(databasePath(), A14);
        createControl();
        const MenuState idle = menuState();
        startCreation(true, QStringLiteral("A99"));
        dialogs->clear();

        d()->CommitNewRoute();
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(!d()->recorder->lineDrawMode());
        QCOMPARE(menuState(), idle);
        QVERIFY(control->Tracciato().isEmpty());
        QCOMPARE(tableRows(databasePath()), rowsOf(A14));
    }

    void pendingRouteIsSettledAtTheNextStart_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Yes keeps its rows") << Dialogs::Answer::Yes << true;
        QTest::newRow("No removes them") << Dialogs::Answer::No << false;
    }
    void pendingRouteIsSettledAtTheNextStart()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, kept);
        makeRouteDatabase(databasePath(), A14);
        createControl();
        startCreation(false, QStringLiteral("Primo"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        dialogs->clear();

        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptAnswer(answer);
        dialogs->scriptText(QStringLiteral("Secondo"));
        d()->StartRouteCreation(false);

        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 2); // the start question and the pending question, nothing after
        QCOMPARE(messages[1].text, QStringLiteral("Un nuovo tracciato si trova ancora in memoria ma non è stato salvato nel database.")
                                       + CR + CR + QStringLiteral("Prima di procedere, vuoi salvare quel tracciato ?"));
        QCOMPARE(messages[1].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(messages[1].icon, Dialogs::Icon::Question);
        QCOMPARE(messages[1].title, GrivoLibrary::title());
        QVERIFY(!d()->recorder->pending());
        QVERIFY(control->Tracciato().isEmpty());
        const RouteRows first = {{1, QStringLiteral("Primo"), 1, 150, 150}};
        QCOMPARE(tableRows(databasePath()), rowsOf(kept ? A14 + first : A14));
    }

    // --- Failures ------------------------------------------------------------------------------

    void failedRecordingIsToldAndNeverAnnounced_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("errore");
        QTest::newRow("columns that do not fit") << QStringLiteral("columns") << TableMismatch << TableMismatch;
        QTest::newRow("read-only database") << QStringLiteral("read-only") << QStringLiteral("sola lettura")
                                            << QStringLiteral("sola lettura");
        QTest::newRow("another program writing") << QStringLiteral("locked") << QStringLiteral("occupato")
                                                 << QStringLiteral("occupato");
    }
    void failedRecordingIsToldAndNeverAnnounced()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, told);
        QFETCH(QString, errore);
        if (obstacle == QLatin1String("columns")) {
            // Another tool's table, one column short: the five values of a point do not fit it.
            grivo::Database db;
            db.create(databasePath());
            db.execute(QStringLiteral("CREATE TABLE GRIVO (ordinale INTEGER, tratto TEXT, ramo INTEGER, X REAL)"));
        } else {
            makeRouteDatabase(databasePath(), A14);
        }
        const int before = routeRowCount(databasePath());
        createControl();
        startCreation(true, QStringLiteral("A99"));
        grivo::Database other;
        if (obstacle == QLatin1String("read-only")) {
            // As on a medium that refuses writes: the connection can only read.
            d()->routeConnection().open(databasePath(), Database::Mode::ReadOnly);
        } else if (obstacle == QLatin1String("locked")) {
            other.open(databasePath(), Database::Mode::ReadWrite);
            other.beginTransaction();
            grivo::RouteStore(other).insertPoint({1, QStringLiteral("Altro"), 1, 0, 0});
            d()->routeConnection().execute(QStringLiteral("PRAGMA busy_timeout = 10")); // this test need not wait long
        }
        dialogs->clear();

        stroke({{10, 10}, {1, 1}}); // the failed press left the last point at (0, 0): within reach
        auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1); // the press is told; the move only sets Errore
        QVERIFY2(messages[0].text.contains(told), qPrintable(messages[0].text));
        QCOMPARE(messages[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
        QCOMPARE(downs, 0);
        QCOMPARE(moves, 0);
        QVERIFY2(!control->Errore().isEmpty() && control->Errore().contains(errore), qPrintable(control->Errore()));
        QCOMPARE(d()->recorder->ordinal(), 2); // both points were numbered
        QCOMPARE(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).size(), 1);

        // No row went in: closing must not claim a saved route.
        if (other.inTransaction())
            other.rollback();
        dialogs->clear();
        d()->CommitNewRoute();
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(control->Tracciato().isEmpty());
        QVERIFY(!d()->recorder->lineDrawMode());
        control.reset();
        QCOMPARE(routeRowCount(databasePath()), before);
    }

    void withoutDatabaseNothingStartsNorRecords_data()
    {
        QTest::addColumn<QString>("setting"); // empty: the test's file, which is missing
        QTest::newRow("no file") << QString();
        QTest::newRow("a server that cannot be reached") << QStringLiteral("postgresql://designer:s3cret@127.0.0.1:1/percorsi");
    }
    void withoutDatabaseNothingStartsNorRecords()
    {
        QFETCH(QString, setting);
        if (!setting.isEmpty())
            qputenv("GRIVO_ROUTE_DATABASE", setting.toUtf8());
        createControl(); // the open fails and says so, never with the password
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(!dialogs->messages().first().text.contains(QStringLiteral("s3cret")));
        if (!setting.isEmpty())
            QVERIFY2(dialogs->messages().first().text.contains(QStringLiteral("127.0.0.1:1/percorsi")),
                     qPrintable(dialogs->messages().first().text));
        dialogs->clear();

        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(QStringLiteral("A99"));
        QString description;
        QCOMPARE(raisedError([&] { d()->StartRouteCreation(false); }, &description), int(Database::NotOpen));
        QCOMPARE(control->Errore(), description);
        QVERIFY(!description.contains(QStringLiteral("s3cret")));
        QVERIFY(!d()->recorder->pointDrawMode());

        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs, 0);
        QVERIFY(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).isEmpty());
    }

    void anotherProgramIsToldTheDatabaseIsBusy()
    {
        makeRouteDatabase(databasePath(), A14);
        createControl();
        startCreation(false, QStringLiteral("A99"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));

        // Another program reads what was committed, and waits a couple of seconds to write.
        grivo::Database other;
        other.open(databasePath(), Database::Mode::ReadWrite);
        QCOMPARE(other.query(QStringLiteral("PRAGMA busy_timeout")).field(QStringLiteral("timeout")).toInt(), 2000);
        QCOMPARE(grivo::RouteStore(other).routeNames(), QStringList{QStringLiteral("A14")});
        other.execute(QStringLiteral("PRAGMA busy_timeout = 10")); // this test need not wait as long
        QString description;
        QCOMPARE(raisedError([&] { grivo::RouteStore(other).insertPoint({1, QStringLiteral("B1"), 1, 0, 0}); }, &description),
                 Database::Locked);
        QVERIFY2(description.contains(QStringLiteral("occupato")) && description.contains(databasePath()), qPrintable(description));

        // The creating control keeps its rows and goes on.
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        d()->CommitNewRoute();
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("A99"), 1));
        QCOMPARE(grivo::RouteStore(other).branch(QStringLiteral("A99"), 1).recordCount(), 2);
    }

    // Two designers on one server create the same route (in another case) at once: the second
    // waits for the first's branch instead of taking it too, and readers never wait.
    void designersSharingAServerGetBranchesOfTheirOwn()
    {
        ScratchServerDatabase server;
        QVERIFY2(!server.address().isEmpty(), qPrintable(server.why()));
        makeRouteDatabase(server.address(), A14);
        qputenv("GRIVO_ROUTE_DATABASE", server.address().toUtf8());
        createControl();
        auto second = std::make_unique<ucGrivo>(nullptr, &host);
        second->show();
        ucGrivoPrivate *other = ucGrivoPrivate::get(second.get());
        QVERIFY(!other->DatabaseFailed);
        // The second designer's wait for the route, cut short so that the test need not wait.
        other->RouteConnection->execute(QStringLiteral("SET lock_timeout = 50"));

        startCreation(false, QStringLiteral("A14"));
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(QStringLiteral("a14"));
        other->StartRouteCreation(false);
        QCOMPARE(other->recorder->branch(), 3); // nothing of the first creation is committed yet

        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(d()->recorder->branch(), 3);
        dialogs->clear();
        QTest::mouseClick(surfaceOf(second.get()), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().text.contains(QStringLiteral("occupato")), qPrintable(dialogs->messages().first().text));
        QVERIFY(!other->recorder->pending());

        // A reader passes the open creation and sees only what is committed.
        grivo::RouteStore reader(server.address(), Database::Mode::ReadOnly);
        QCOMPARE(reader.branchNumbers(QStringLiteral("A14")), (QVariantList{1, 2}));

        d()->CommitNewRoute();
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("A14"), 3));
        QTest::mouseClick(surfaceOf(second.get()), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(other->recorder->branch(), 4);
        QCOMPARE(other->recorder->ordinal(), 59); // after the first designer's ordinale 58
        other->CommitNewRoute();
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("a14"), 4));

        QCOMPARE(reader.branchNumbers(QStringLiteral("A14")), (QVariantList{1, 2, 3, 4}));
        QCOMPARE(reader.branch(QStringLiteral("A14"), 3).field(QStringLiteral("ordinale")).toInt(), 58);
        QCOMPARE(reader.branch(QStringLiteral("A14"), 4).field(QStringLiteral("ordinale")).toInt(), 59);
        second.reset();
        control.reset();
    }

    void killedCreationLosesNothingCommitted()
    {
        makeRouteDatabase(databasePath(), A14);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-until-killed"), databasePath()});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("recording\n") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("recording\n"), said.constData());
        child.kill(); // SIGKILL: no handler, no rollback, no close
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        grivo::Database db;
        db.open(databasePath(), Database::Mode::ReadWrite);
        QCOMPARE(db.query(QStringLiteral("PRAGMA integrity_check")).field(QStringLiteral("integrity_check")).toString(),
                 QStringLiteral("ok"));
        db.close();
        const RouteRows committed = {{1, QStringLiteral("A1"), 1, 150, 150}, {2, QStringLiteral("A1"), 1, 300, 150}};
        QCOMPARE(tableRows(databasePath()), rowsOf(committed + A14));
    }
};

int tst_routecreation::recordUntilKilled(const QString &databasePath)
{
    qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(databasePath));
    grivo::RecordingDialogs dialogs;
    TestHost host;
    ucGrivo control(nullptr, &host);
    control.show();
    auto *d = ucGrivoPrivate::get(&control);
    auto *surface = surfaceOf(&control);

    dialogs.scriptAnswer(Dialogs::Answer::Yes);
    dialogs.scriptText(QStringLiteral("A1"));
    d->StartRouteCreation(false);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 10));
    d->CommitNewRoute();

    dialogs.scriptAnswer(Dialogs::Answer::Yes);
    dialogs.scriptText(QStringLiteral("B2"));
    d->StartRouteCreation(true);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 1; i <= 200; ++i)
        QTest::mouseMove(surface, QPoint(10 + i, 10 + (i % 2)));
    if (!d->recorder->pending() || d->recorder->ordinal() != 201 || !control.Errore().isEmpty())
        return 2;
    std::fputs("recording\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec(); // until killed
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--record-until-killed") == 0)
        return tst_routecreation::recordUntilKilled(QString::fromLocal8Bit(argv[2]));
    tst_routecreation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_routecreation.moc"
