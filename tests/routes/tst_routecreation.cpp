// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Creating routes with the mouse, per punti and per tratto, driven by real mouse events on the
// drawing surface: the questions, the rows written inside the creation's transaction, the marks,
// the menus, the failures, and what survives another program and a killed process.

#include "DrawingSurface_p.h"
#include "GrivoLibrary_p.h"
#include "RecordingDialogs.h"
#include "RecordingMenuPresenter.h"
#include "RouteFixture.h"
#include "ServerFixture.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/WindowSystem.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

using grivo::Database;
using grivo::Dialogs;
using grivo::DrawOp;

Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

namespace {

const QString NamePrompt = QStringLiteral("Scegliere un nome per il nuovo tracciato; questo dato è obbligatorio.");
const QString TableMismatch = QStringLiteral("La tabella Grivo non possiede i campi appropriati.");
const QColor LightRed(255, 0, 0);
const QColor LightYellow(255, 255, 0);
// Where the right button opens the popup menu: a right press records no point.
const QPoint MenuAt(40, 30);

QString startQuestion(bool freehand)
{
    return QStringLiteral("Con la seguente procedura è possibile creare un tracciato per ")
           + (freehand ? QStringLiteral("TRATTO. Servendosi del mouse disegnare una linea continua che rappresenta il tracciato, poi chiudere")
                       : QStringLiteral("PUNTI. Servendosi del mouse fare clic su tutti i punti del tracciato, poi chiudere"))
           + QStringLiteral(" il nuovo tracciato con la corrispondente funzione presente a menù.") + CR + CR
           + QStringLiteral("Continuare con la procedura ?");
}

const QString EndQuestion = QStringLiteral("Un nuovo tracciato si trova ancora in memoria") + CR
                           + QStringLiteral("ma non è stato salvato nel database.") + CR + CR
                           + QStringLiteral("Vuoi salvare il tracciato ?");
const QString BeforeProceedingQuestion = QStringLiteral("Un nuovo tracciato si trova ancora in memoria ma non è stato salvato nel database.")
                                         + CR + CR + QStringLiteral("Prima di procedere, vuoi salvare quel tracciato ?");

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

// Whether another program can write to the route database at once: no transaction holds it.
bool anotherCanWrite(const QString &path)
{
    grivo::Database other;
    other.open(path, Database::Mode::ReadWrite);
    other.execute(QStringLiteral("PRAGMA busy_timeout = 10")); // a held lock need not keep the test long
    other.beginTransaction();
    const int failure = raisedError([&] { grivo::RouteStore(other).insertPoint({1, QStringLiteral("Altro"), 1, 0, 0}); });
    other.rollback();
    return failure == 0;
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

// Marks a route database as written by a newer engine (file format write version 3): the engine
// still reads it but refuses every write, as on a medium that refuses writes. A read-only file
// mode would not do: root writes whatever the mode says.
bool refuseWrites(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(18) && file.write("\x03", 1) == 1;
}

// The sessions on the server's database that are inside a transaction, healthy or failed.
int openTransactions(grivo::Database &db)
{
    return db.query(QStringLiteral("SELECT count(*) AS n FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND state LIKE 'idle in transaction%'"))
        .field(QStringLiteral("n"))
        .toInt();
}

/// A host program's window around the control; its close handler may refuse.
class HostWindow : public QWidget
{
public:
    HostWindow()
    {
        new QVBoxLayout(this);
        resize(400, 300);
    }
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuseClose); }
};

// The two answers to a question about a pending route, as the rows of a table.
void keepOrDropRows()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::newRow("Yes keeps the route") << Dialogs::Answer::Yes;
    QTest::newRow("No drops it") << Dialogs::Answer::No;
}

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
    /// The child of routeLeftWhenNobodyCanBeAskedIsKept: leaves a route pending, ends the
    /// program's main loop, then destroys the control and says how many questions it asked.
    static int endAfterTheMainLoop(const QString &databasePath);

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<RecordingMenuPresenter> presenter;
    TestHost host;
    std::unique_ptr<HostWindow> window; // when the control has one; outlives it
    std::unique_ptr<ucGrivo> control;
    int downs = 0; // MouseDown events of the left button, and MouseMove events, raised
    int moves = 0;

    QString databasePath() const { return folder->filePath(QStringLiteral("grivo.mdb")); }
    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }
    double tpp() const { return twipsPerPixel(*control); }

    void createControl(bool inHostWindow = false)
    {
        if (inHostWindow) {
            window = std::make_unique<HostWindow>();
            control = std::make_unique<ucGrivo>(window.get(), &host);
            window->layout()->addWidget(control.get());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        } else {
            control = std::make_unique<ucGrivo>(nullptr, &host);
            control->show(); // the route database opens with the first show
            QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        }
        surface()->setRecording(true);
        // The mouse events pass their values by reference, which QSignalSpy cannot hold. The
        // right presses that open the popup menu are not counted.
        downs = moves = 0;
        QObject::connect(control.get(), &ucGrivo::MouseDown, control.get(), [this](short &button, short &, float &, float &) {
            if (button == 1)
                ++downs;
        });
        QObject::connect(control.get(), &ucGrivo::MouseMove, control.get(), [this](short &, short &, float &, float &) { ++moves; });
    }

    // Chooses the item from the control's popup menu, as the user does with the right button.
    void choose(const QString &item, ucGrivo *target = nullptr)
    {
        presenter->scriptChoice(item);
        QTest::mouseClick(surfaceOf(target ? target : control.get()), Qt::RightButton, {}, MenuAt);
    }

    // Answers the start question with Yes and the name box with name, then chooses the command.
    void startCreation(bool freehand, const QString &name, ucGrivo *target = nullptr)
    {
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(name);
        choose(freehand ? QStringLiteral("mnuLineDraw") : QStringLiteral("mnuPointDraw"), target);
    }

    // "Chiudi e completa nuovo tracciato".
    void commit(ucGrivo *target = nullptr) { choose(QStringLiteral("mnuCommit"), target); }

    // The creation commands as the popup menu shows them now; it closes without a choice.
    MenuState menuState()
    {
        const qsizetype shown = presenter->shown.size();
        QTest::mouseClick(surface(), Qt::RightButton, {}, MenuAt);
        if (presenter->shown.size() != shown + 1) {
            QTest::qFail("the popup menu did not open", __FILE__, __LINE__);
            return {};
        }
        const RecordingMenuPresenter::Shown &menu = presenter->shown.last();
        const auto on = [&menu](const char *name) { return menu.entry(QString::fromLatin1(name)).enabled; };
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
        presenter = std::make_unique<RecordingMenuPresenter>();
    }
    void cleanup()
    {
        control.reset();
        window.reset();
        qunsetenv("GRIVO_ROUTE_DATABASE");
        presenter.reset();
        dialogs.reset();
        folder.reset();
    }

    // --- Recording and committing ------------------------------------------------------------

    // A start while a creation is still running (a playback enables the commands again)
    // begins from the idle state: with its name box cancelled, neither the clicks nor a
    // stroke are recorded, under no name at all.
    void secondStartWithItsNameCancelledRecordsNothing_data()
    {
        QTest::addColumn<bool>("firstFreehand");
        QTest::newRow("per punti, then per tratto") << false;
        QTest::newRow("per tratto, then per punti") << true;
    }
    void secondStartWithItsNameCancelledRecordsNothing()
    {
        QFETCH(bool, firstFreehand);
        makeRouteDatabase(databasePath(), A14);
        createControl();
        startCreation(firstFreehand, QStringLiteral("Nuovo"));
        gesture(firstFreehand, {{10, 10}, {20, 12}, {30, 16}});
        QVERIFY(control->DisegnaTracciato(QStringLiteral("A14")));

        dialogs->scriptAnswer(Dialogs::Answer::Yes); // the start's question
        dialogs->scriptAnswer(Dialogs::Answer::Yes); // keep the route still pending
        dialogs->scriptText(QString());               // the name box cancelled
        choose(firstFreehand ? QStringLiteral("mnuPointDraw") : QStringLiteral("mnuLineDraw"));
        const QStringList kept = tableRows(databasePath());
        QVERIFY(kept.size() > rowsOf(A14).size());
        for (const QString &row : kept)
            QVERIFY2(!row.contains(QStringLiteral(",,")), qPrintable(row));

        gesture(false, {{40, 40}, {50, 44}});
        gesture(true, {{60, 50}, {70, 54}, {80, 58}});
        QCOMPARE(tableRows(databasePath()), kept);
        QCOMPARE(menuState(), (MenuState{true, true, true, false}));
    }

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
        QCOMPARE(menuState(), (MenuState{false, false, false, true}));
        dialogs->clear();

        gesture(freehand, pixels);
        QCOMPARE(downs, freehand ? 1 : int(pixels.size()));
        QCOMPARE(moves, freehand ? int(pixels.size()) - 1 : 0);

        // One square around the first point (each click's), the freehand line joining the rest:
        // the mode the command chose.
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
        commit();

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
        QCOMPARE(menuState(), idle);

        // The mode has ended: a click now marks and records nothing.
        const qsizetype marks = opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).size();
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).size(), marks);
    }

    // A name no route file could carry is told, shown as it really is, and nothing starts.
    void startThatEndsEarlyChangesNothing_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("told");
        QTest::newRow("question answered No") << Dialogs::Answer::No << QStringLiteral("A99") << 1 << QString();
        QTest::newRow("name box cancelled") << Dialogs::Answer::Yes << QString() << 2 << QString();
        QTest::newRow("blank name") << Dialogs::Answer::Yes << QStringLiteral("   ") << 2 << QString();
        const QString rule = QStringLiteral(": un nome è una sola riga di testo, senza tabulazioni né altri caratteri di controllo.");
        QTest::newRow("line feed") << Dialogs::Answer::Yes << QStringLiteral("A99\nbis") << 3
                                   << QStringLiteral("Il nome del tracciato «A99\\nbis» contiene un a capo (\\n)") + rule;
        QTest::newRow("carriage return") << Dialogs::Answer::Yes << QStringLiteral(" A99\rbis") << 3
                                         << QStringLiteral("Il nome del tracciato « A99\\rbis» contiene un a capo (\\r)") + rule;
        QTest::newRow("tab") << Dialogs::Answer::Yes << QStringLiteral("A99\tbis") << 3
                             << QStringLiteral("Il nome del tracciato «A99\\tbis» contiene una tabulazione (\\t)") + rule;
        QTest::newRow("control character at the end") << Dialogs::Answer::Yes << QStringLiteral("C:\\A99\x1b") << 3
                                                       << QStringLiteral("Il nome del tracciato «C:\\\\A99\\u001B» contiene un carattere di controllo (\\u001B)") + rule;
    }
    void startThatEndsEarlyChangesNothing()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(QString, name);
        QFETCH(int, requests);
        QFETCH(QString, told);
        makeRouteDatabase(databasePath(), A14);
        createControl();
        const MenuState idle = menuState();

        dialogs->scriptAnswer(answer);
        dialogs->scriptText(name);
        choose(QStringLiteral("mnuPointDraw"));
        QCOMPARE(dialogs->requests().size(), requests);
        if (!told.isEmpty()) {
            const auto refusal = dialogs->requests().last();
            QCOMPARE(refusal.kind, grivo::RecordingDialogs::Request::Kind::MessageBox);
            QCOMPARE(refusal.message.text, told);
            QCOMPARE(refusal.message.icon, Dialogs::Icon::Exclamation);
            QCOMPARE(refusal.message.buttons, Dialogs::Buttons::Ok);
        }
        QCOMPARE(control->Tracciato(), QString());
        QCOMPARE(menuState(), idle);

        // No mode began: the click is only a click.
        downs = 0;
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs, 1);
        QVERIFY(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).isEmpty());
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
        commit();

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
        const MenuState idle = menuState();
        // The host switches the editing menu off while the name is asked (a host may set
        // EnableMenu at any time): the creation starts, and leaves the menus alone.
        dialogs->onRequest = [this](const grivo::RecordingDialogs::Request &request) {
            if (request.kind == grivo::RecordingDialogs::Request::Kind::InputBox)
                control->setEnableMenu(false);
        };
        startCreation(true, QStringLiteral("Libera"));
        dialogs->onRequest = nullptr;
        QVERIFY(!control->EnableMenu());

        stroke({{10, 10}, {11, 11}, {12, 10}});
        QCOMPARE(downs, 1);
        QCOMPARE(moves, 0); // the moves of a freehand line are swallowed whole
        QCOMPARE(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).first().color, LightYellow);
        control->setEnableMenu(true);
        QCOMPARE(menuState(), idle);

        // With no "Chiudi e completa" offered, the route is kept when the control ends.
        dialogs->clear();
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        QVERIFY(control->close());
        control.reset();
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(tableRows(databasePath()), rowsOf({{1, QStringLiteral("Libera"), 1, 150, 150}}));
    }

    void commitWithoutPointsOnlyEndsTheMode()
    {
        makeRouteDatabase(databasePath(), A14);
        createControl();
        const MenuState idle = menuState();
        startCreation(true, QStringLiteral("A99"));
        dialogs->clear();

        commit();
        QVERIFY(dialogs->requests().isEmpty());
        QCOMPARE(menuState(), idle);
        QVERIFY(control->Tracciato().isEmpty());
        // The freehand mode is over: a press marks nothing.
        stroke({{10, 10}, {12, 12}});
        QVERIFY(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).isEmpty());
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
        // A trip to the chart and back offers the creation commands again; the route stays pending.
        choose(QStringLiteral("mnuXYStyle"));
        choose(QStringLiteral("mnuMapStyle"));
        dialogs->clear();

        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptAnswer(answer);
        dialogs->scriptText(QStringLiteral("Secondo"));
        choose(QStringLiteral("mnuPointDraw"));

        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 2); // the start question and the pending question, nothing after
        QCOMPARE(messages[1].text, QStringLiteral("Un nuovo tracciato si trova ancora in memoria ma non è stato salvato nel database.")
                                       + CR + CR + QStringLiteral("Prima di procedere, vuoi salvare quel tracciato ?"));
        QCOMPARE(messages[1].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(messages[1].icon, Dialogs::Icon::Question);
        QCOMPARE(messages[1].title, GrivoLibrary::title());
        QVERIFY(anotherCanWrite(databasePath())); // the first route's transaction is over either way
        QVERIFY(control->Tracciato().isEmpty());
        const RouteRows first = {{1, QStringLiteral("Primo"), 1, 150, 150}};
        QCOMPARE(tableRows(databasePath()), rowsOf(kept ? A14 + first : A14));
    }

    // --- The control's end ----------------------------------------------------------------------

    // Whichever way the control really ends, the designer is asked once about a route still
    // pending, and the answer alone decides what becomes of it.
    void pendingRouteIsSettledOnceWhenTheControlEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<Dialogs::Answer>("answer");
        const QList<std::pair<const char *, const char *>> endings = {
            {"close", "its window closes"}, {"destroy", "destroyed, its window staying"}, {"replace", "replaced by another control"}};
        for (const auto &[ending, label] : endings) {
            QTest::addRow("%s, Yes keeps the route", label) << QString::fromLatin1(ending) << Dialogs::Answer::Yes;
            QTest::addRow("%s, No drops it", label) << QString::fromLatin1(ending) << Dialogs::Answer::No;
        }
    }
    void pendingRouteIsSettledOnceWhenTheControlEnds()
    {
        QFETCH(QString, ending);
        QFETCH(Dialogs::Answer, answer);
        makeRouteDatabase(databasePath(), A14);
        createControl(true);
        startCreation(false, QStringLiteral("Nuovo"));
        gesture(false, {{10, 10}, {20, 12}});
        dialogs->clear();

        dialogs->scriptAnswer(answer);
        if (ending == QLatin1String("close")) {
            QVERIFY(window->close());
        } else {
            if (ending == QLatin1String("replace"))
                delete window->layout()->replaceWidget(control.get(), new ucGrivo(window.get(), &host));
            control.reset();
            QVERIFY(window->isVisible());
        }
        const auto messages = dialogs->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, EndQuestion);
        QCOMPARE(messages[0].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(messages[0].icon, Dialogs::Icon::Question);
        QCOMPARE(messages[0].title, GrivoLibrary::title());
        const RouteRows created = {{1, QStringLiteral("Nuovo"), 1, 150, 150}, {2, QStringLiteral("Nuovo"), 1, 300, 180}};
        QCOMPARE(tableRows(databasePath()), rowsOf(answer == Dialogs::Answer::Yes ? A14 + created : A14));

        // Once ended, nothing is asked again.
        control.reset();
        window.reset();
        QCOMPARE(dialogs->messages().size(), 1);
    }

    // A close the host refuses ends nothing: the designer goes on with the same branch.
    void refusedCloseLeavesTheCreationUntouched()
    {
        makeRouteDatabase(databasePath());
        createControl(true);
        window->refuseClose = true;
        startCreation(false, QStringLiteral("Nuovo"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        dialogs->clear();

        QVERIFY(!window->close());
        QVERIFY(dialogs->requests().isEmpty());
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 10));
        commit();
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().text, savedMessage(QStringLiteral("Nuovo"), 1));
        QCOMPARE(tableRows(databasePath()), rowsOf({{1, QStringLiteral("Nuovo"), 1, 150, 150}, {2, QStringLiteral("Nuovo"), 1, 300, 150}}));
    }

    // The host destroys the control while it asks: the answer still decides, once.
    void controlDestroyedWhileAskingIsSettledByTheAnswer_data() { keepOrDropRows(); }
    void controlDestroyedWhileAskingIsSettledByTheAnswer()
    {
        QFETCH(Dialogs::Answer, answer);
        makeRouteDatabase(databasePath());
        createControl(true);
        startCreation(false, QStringLiteral("Nuovo"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        dialogs->clear();

        dialogs->scriptAnswer(answer);
        dialogs->onRequest = [this](const grivo::RecordingDialogs::Request &) { control.reset(); };
        QVERIFY(window->close());
        dialogs->onRequest = nullptr;
        QVERIFY(!control);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(anotherCanWrite(databasePath())); // the route's transaction is over
        QCOMPARE(tableRows(databasePath()),
                 answer == Dialogs::Answer::Yes ? rowsOf({{1, QStringLiteral("Nuovo"), 1, 150, 150}}) : QStringList());
    }

    // With nobody left to ask, the work is kept, and the log says so.
    void routeLeftWhenNobodyCanBeAskedIsKept()
    {
        makeRouteDatabase(databasePath(), A14);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-after-the-main-loop"), databasePath()});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        const QString logged = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(said, QStringLiteral("questions 0\n"));
        QVERIFY2(logged.contains(QStringLiteral("Il nuovo tracciato ''Nuovo'' (1° Ramo) è stato salvato senza chiedere")),
                 qPrintable(logged));
        QCOMPARE(tableRows(databasePath()), rowsOf(A14 + RouteRows{{1, QStringLiteral("Nuovo"), 1, 150, 150}}));
    }

    // A host that opens the route database again while a route is pending lets the designer
    // decide first, and the creation is over.
    void reopeningTheDatabaseAsksAboutThePendingRoute_data() { keepOrDropRows(); }
    void reopeningTheDatabaseAsksAboutThePendingRoute()
    {
        QFETCH(Dialogs::Answer, answer);
        makeRouteDatabase(databasePath());
        createControl();
        const MenuState idle = menuState();
        startCreation(false, QStringLiteral("Nuovo"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        dialogs->clear();

        dialogs->scriptAnswer(answer);
        control->setMapStyle(ucGrivo::Grivo);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().text, BeforeProceedingQuestion);
        const QStringList rows = answer == Dialogs::Answer::Yes ? rowsOf({{1, QStringLiteral("Nuovo"), 1, 150, 150}}) : QStringList();
        QCOMPARE(tableRows(databasePath()), rows);
        QCOMPARE(menuState(), idle);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 10));
        control.reset();
        QCOMPARE(tableRows(databasePath()), rows);
        QCOMPARE(dialogs->messages().size(), 1);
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
        if (obstacle == QLatin1String("read-only"))
            QVERIFY(refuseWrites(databasePath()));
        const int before = routeRowCount(databasePath());
        createControl();
        const MenuState idle = menuState();
        startCreation(true, QStringLiteral("A99"));
        grivo::Database other;
        if (obstacle == QLatin1String("locked")) {
            // Another program holds the write lock longer than the creation waits for it.
            other.open(databasePath(), Database::Mode::ReadWrite);
            other.beginTransaction();
            grivo::RouteStore(other).insertPoint({1, QStringLiteral("Altro"), 1, 0, 0});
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
        // A point whose creation could not even begin is not marked either.
        QCOMPARE(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).size(), obstacle == QLatin1String("locked") ? 0 : 1);

        if (obstacle == QLatin1String("locked")) {
            // Once the other program is done, the next press begins the route.
            other.rollback();
            QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
            commit();
            QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("A99"), 1));
            QCOMPARE(tableRows(databasePath()), rowsOf(A14 + RouteRows{{1, QStringLiteral("A99"), 1, 20 * tpp(), 20 * tpp()}}));
            return;
        }
        // No row went in: closing must not claim a saved route.
        dialogs->clear();
        commit();
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(control->Tracciato().isEmpty());
        QCOMPARE(menuState(), idle);
        control.reset();
        QCOMPARE(routeRowCount(databasePath()), before);
    }

    void withoutDatabaseNothingStartsNorRecords_data()
    {
        QTest::addColumn<QString>("setting"); // empty: the test's file, which is missing
        QTest::newRow("no file") << QString();
        QTest::newRow("a server that cannot be reached") << QStringLiteral("postgresql://designer:s3cret@127.0.0.1:1/percorsi");
    }
    // A server that takes the connection and never answers holds the window until the
    // connection's bound: the pointer says so meanwhile, and the failure is told after it.
    void silentServerIsWaitedForWithTheWaitCursor()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(listener, 1) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        std::atomic<int> cursorWhileReaching{-1};
        int accepted = -1;
        std::thread silent([&] {
            accepted = ::accept(listener, nullptr, nullptr); // the control is inside its open now
            const QCursor *cursor = QGuiApplication::overrideCursor();
            cursorWhileReaching = cursor ? int(cursor->shape()) : int(Qt::ArrowCursor);
        });
        qputenv("GRIVO_ROUTE_DATABASE", QStringLiteral("postgresql://designer@127.0.0.1:%1/percorsi?connect_timeout=2")
                                            .arg(ntohs(address.sin_port)).toUtf8());
        createControl();
        ::shutdown(listener, SHUT_RDWR); // ends a wait for a connection that never came
        silent.join();
        ::close(accepted);
        ::close(listener);

        QCOMPARE(cursorWhileReaching.load(), int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().text.startsWith(QStringLiteral("Impossibile raggiungere il database")),
                 qPrintable(dialogs->messages().first().text));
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

        // Neither the popup menu nor the window menu offers a creation, and the grayed entry's
        // command, sent by a host all the same, starts nothing.
        const MenuState off = {false, false, false, false};
        QCOMPARE(menuState(), off);
        dialogs->scriptAnswer(Dialogs::Answer::Yes);
        dialogs->scriptText(QStringLiteral("A99"));
        const int pointDrawCommand = 1108;
        grivo::WindowSystem::sendMessage(grivo::WindowSystem::handle(control->window()), grivo::WindowSystem::SystemCommand,
                                         pointDrawCommand, 0);
        QVERIFY(dialogs->requests().isEmpty());
        QCOMPARE(menuState(), off); // no creation began

        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs, 0);
        QVERIFY(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).isEmpty());
    }

    // A database without the route table opens, but the designer who typed a name is told why
    // nothing can be created, in Italian and naming the file, not left with the engine's English.
    void databaseWithoutTheRouteTableIsTold()
    {
        {
            grivo::Database db;
            db.create(databasePath());
        }
        createControl();
        dialogs->clear();
        startCreation(false, QStringLiteral("A99"));
        const auto messages = dialogs->messages();
        QVERIFY(!messages.isEmpty());
        const QString told = QStringLiteral("Il database '%1' non contiene la tabella dei tracciati.").arg(databasePath());
        QCOMPARE(messages.last().text, told);
        QCOMPARE(messages.last().icon, Dialogs::Icon::Critical);
        QCOMPARE(control->Errore(), told);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(opsOfKind(surface()->recordedOps(), DrawOp::Kind::Rectangle).isEmpty()); // nothing recorded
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
        commit();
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
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        QVERIFY(dialogs->messages().isEmpty()); // both reached the server
        // Both start before either has a point: nothing of the first creation is committed yet.
        startCreation(false, QStringLiteral("A14"));
        startCreation(false, QStringLiteral("a14"), second.get());

        // The second designer waits for the route as long as the control waits for a lock
        // (a couple of seconds: it sets that for its own session), then is told.
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));
        dialogs->clear();
        QTest::mouseClick(surfaceOf(second.get()), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().text.contains(QStringLiteral("occupato")), qPrintable(dialogs->messages().first().text));

        // A reader passes the open creation and sees only what is committed; only the first
        // designer holds a transaction, the second's refused one was ended.
        grivo::RouteStore reader(server.address(), Database::Mode::ReadOnly);
        QCOMPARE(reader.branchNumbers(QStringLiteral("A14")), (QVariantList{1, 2}));
        QCOMPARE(openTransactions(reader.connection()), 1);

        commit();
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("A14"), 3));
        // Now the second designer's route gets the branch after the first's, and its ordinals.
        QTest::mouseClick(surfaceOf(second.get()), Qt::LeftButton, {}, QPoint(40, 40));
        commit(second.get());
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("a14"), 4));

        QCOMPARE(reader.branchNumbers(QStringLiteral("A14")), (QVariantList{1, 2, 3, 4}));
        QCOMPARE(reader.branch(QStringLiteral("A14"), 3).field(QStringLiteral("ordinale")).toInt(), 58);
        QCOMPARE(reader.branch(QStringLiteral("A14"), 4).field(QStringLiteral("ordinale")).toInt(), 59);
        second.reset();
        control.reset();
    }

    // The server ends the designer's connection while a route is pending: the loss is told,
    // and the next click begins the route again in a transaction of its own, never writing
    // points one by one outside it.
    void routeLostWithTheServerBeginsAgain()
    {
        ScratchServerDatabase server;
        QVERIFY2(!server.address().isEmpty(), qPrintable(server.why()));
        makeRouteDatabase(server.address(), A14);
        qputenv("GRIVO_ROUTE_DATABASE", server.address().toUtf8());
        createControl();
        startCreation(false, QStringLiteral("B1"));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(10, 10));

        grivo::Database administrator;
        administrator.open(server.address(), Database::Mode::ReadWrite);
        administrator.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                           "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        dialogs->clear();
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().text.contains(QStringLiteral("non è raggiungibile")),
                 qPrintable(dialogs->messages().first().text));

        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(30, 30));
        grivo::RouteStore reader(server.address(), Database::Mode::ReadOnly);
        QVERIFY(reader.branchNumbers(QStringLiteral("B1")).isEmpty()); // nothing outside the creation's transaction
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(40, 40));
        commit();
        QCOMPARE(dialogs->messages().last().text, savedMessage(QStringLiteral("B1"), 1));
        QCOMPARE(reader.branch(QStringLiteral("B1"), 1).recordCount(), 2);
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
    RecordingMenuPresenter menu;
    TestHost host;
    ucGrivo control(nullptr, &host);
    control.show();
    auto *surface = surfaceOf(&control);
    surface->setRecording(true);
    const auto choose = [&](const char *item) {
        menu.scriptChoice(QString::fromLatin1(item));
        QTest::mouseClick(surface, Qt::RightButton, {}, MenuAt);
    };

    dialogs.scriptAnswer(Dialogs::Answer::Yes);
    dialogs.scriptText(QStringLiteral("A1"));
    choose("mnuPointDraw");
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 10));
    choose("mnuCommit");

    dialogs.scriptAnswer(Dialogs::Answer::Yes);
    dialogs.scriptText(QStringLiteral("B2"));
    choose("mnuLineDraw");
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 1; i <= 200; ++i)
        QTest::mouseMove(surface, QPoint(10 + i, 10 + (i % 2)));
    // Every move went in, uncommitted: a line each, and no failure.
    if (opsOfKind(surface->recordedOps(), DrawOp::Kind::Line).size() != 200 || !control.Errore().isEmpty())
        return 2;
    std::fputs("recording\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec(); // until killed
}

int tst_routecreation::endAfterTheMainLoop(const QString &databasePath)
{
    qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(databasePath));
    grivo::RecordingDialogs dialogs;
    RecordingMenuPresenter menu;
    TestHost host;
    auto control = std::make_unique<ucGrivo>(nullptr, &host);
    control->show();
    auto *surface = surfaceOf(control.get());
    dialogs.scriptAnswer(Dialogs::Answer::Yes);
    dialogs.scriptText(QStringLiteral("Nuovo"));
    menu.scriptChoice(QStringLiteral("mnuPointDraw"));
    QTest::mouseClick(surface, Qt::RightButton, {}, MenuAt);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    const qsizetype asked = dialogs.requests().size();
    if (asked != 2)
        return 2; // the creation did not start as it should

    // The main loop ends, the window still open (quit() would close it first).
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    control.reset();
    std::printf("questions %d\n", int(dialogs.requests().size() - asked));
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--record-until-killed") == 0)
        return tst_routecreation::recordUntilKilled(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--end-after-the-main-loop") == 0)
        return tst_routecreation::endAfterTheMainLoop(QString::fromLocal8Bit(argv[2]));
    tst_routecreation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_routecreation.moc"
