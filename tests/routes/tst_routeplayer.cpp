// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ControlDestroyed.h"
#include "GrivoError.h"
#include "RouteFixture.h"
#include "RoutePlayer.h"
#include "TracePath.h"

#include <grivo/Database.h>

#include <QTemporaryDir>
#include <QTest>

using grivo::Dialogs;
using grivo::RoutePlayer;
using grivo::TracePath;

namespace {

using Polyline = QList<QPointF>;

/// What the control behind a player holds, and what the player asked of it.
struct ControlState {
    // Set by the test.
    bool databaseFailed = false;
    // A route name the player must keep out of the list it offers, as routeChosenFromTheListPlays
    // expects when C1 is being created.
    std::optional<QString> pendingRoute;
    QString listAnswer;           ///< the name the list window gives back
    bool tracingRuns = false;     ///< a tracing runs below the call
    // startDrawing() returns false on the call whose running count equals this; since the count is
    // at least 1 there, 0 never matches.
    int cancelAtStart = 0;        ///< a StartDrawing handler cancels the nth drawing (0: never)
    int destroyAtStart = 0;       ///< a StartDrawing handler destroys the control (0: never)
    // Compared with the number of polylines recorded so far, so 1 destroys the control inside the
    // first trace() call.
    int destroyAtTrace = 0;       ///< a handler destroys the control during the nth tracing

    // Recorded.
    int starts = 0;
    // One per clearStop() call, which the tests expect once per play or list request.
    int stopsCleared = 0;
    // Counts only calls made while tracingRuns is set.
    int pauses = 0;
    QStringList offered;          ///< the names of the last list shown
    QStringList messages;
    // The last text from either host: both write here, so a loading failure and a player error
    // overwrite each other.
    QString errore;
    QList<Polyline> traced;
    QList<bool> replays;          ///< replaysSameRoute() as each tracing began

    // Opened by openDatabase(); a test closes it to make connection() throw.
    grivo::Database database;
    std::unique_ptr<TracePath> path;
    std::unique_ptr<RoutePlayer> player; // the control's parts, destroyed with it
};

// A path host that never stops, does nothing between events and sends every error to the shared
// errore.
class FakePathHost : public TracePath::Host
{
public:
    explicit FakePathHost(ControlState &state) : m_state(state) {}
    void letEventsRun() override {}
    bool stopRequested() const override { return false; }
    bool scaleSystem() const override { return false; }
    // Has no scale to give back, so it throws instead; scaleSystem() reports false.
    const grivo::ScaleMap &computeScale() override { throw grivo::Error::invalidArgument(); }
    void markDateAxis(Qt::Orientation) override {}
    void loadingFailed(const QString &errore) override { m_state.errore = errore; }
    void setErrore(const QString &text) override { m_state.errore = text; }

private:
    ControlState &m_state;
};

// Answers the player from ControlState and records each request there, so tests check the player
// only through that state.
class FakePlayerHost : public RoutePlayer::Host
{
public:
    explicit FakePlayerHost(ControlState &state) : m_state(state) {}

    // Throws objectNotSet while the database is closed; listWithoutDatabaseLeavesErrore expects
    // that error's description in errore.
    grivo::Database &connection() override
    {
        if (!m_state.database.isOpen())
            throw grivo::Error::objectNotSet();
        return m_state.database;
    }
    bool databaseFailed() const override { return m_state.databaseFailed; }
    // Fixed so doubleClickWithoutDatabaseSaysWhere can expect it at the head of its message.
    QString databaseAddress() const override { return QStringLiteral("/percorsi/grivo.mdb"); }
    std::optional<QString> pendingRoute() const override { return m_state.pendingRoute; }
    void setErrore(const QString &text) override { m_state.errore = text; }
    // Every message is answered Ok, whatever buttons were asked for.
    Dialogs::Answer message(const QString &text, Dialogs::Buttons, Dialogs::Icon) override
    {
        m_state.messages.append(text);
        return Dialogs::Answer::Ok;
    }
    // Ignores the names and gives back listAnswer, empty unless a test sets it.
    QString chooseFromList(const QStringList &names, const QString &) override
    {
        m_state.offered = names;
        return m_state.listAnswer;
    }
    void clearStop() override { ++m_state.stopsCleared; }
    bool pauseRunningTracing() override
    {
        if (m_state.tracingRuns)
            ++m_state.pauses;
        return m_state.tracingRuns;
    }
    // With destroyAtStart 2, the first call counts 1 and returns true; the second counts 2,
    // destroys the control and throws, so nothing after it runs.
    bool startDrawing() override
    {
        // The player owns this host, so after destroyControl() only this reference to the state,
        // not m_state, may be used.
        ControlState &state = m_state; // this host goes with the player
        if (++state.starts == state.destroyAtStart)
            destroyControl(state);
        // With cancelAtStart 2, only the second drawing is refused.
        return state.starts != state.cancelAtStart;
    }
    TracePath &path() override { return *m_state.path; }
    bool trace() override
    {
        ControlState &state = m_state;
        Polyline line;
        // Pairs x[i] with y[i] to rebuild the polyline the path holds for this branch.
        for (std::size_t i = 0; i < state.path->x().size(); ++i)
            line.append(QPointF(state.path->x()[i], state.path->y()[i]));
        state.traced.append(line);
        // Read before a possible destroyControl(), while the player still exists.
        state.replays.append(state.player->replaysSameRoute());
        if (state.traced.size() == state.destroyAtTrace)
            destroyControl(state);
        return true;
    }

private:
    // Resetting the player first also destroys this host; the path goes next, then the exception
    // unwinds through the player's call.
    [[noreturn]] static void destroyControl(ControlState &state)
    {
        state.player.reset();
        state.path.reset();
        throw grivo::ControlDestroyed{};
    }

    ControlState &m_state;
};

// Rows are ordinal, route, branch, X, Y. A1 has two branches of two points, B1 one branch, and C1
// jumps from branch 1 to 3.
const RouteRows Routes = {{1, QStringLiteral("A1"), 1, 100, 200},
                          {2, QStringLiteral("A1"), 1, 300, 400},
                          {3, QStringLiteral("A1"), 2, 500, 600},
                          {4, QStringLiteral("A1"), 2, 700, 800},
                          {1, QStringLiteral("B1"), 1, 10, 20},
                          {2, QStringLiteral("B1"), 1, 30, 40},
                          // Branch 2 of C1 is missing.
                          {1, QStringLiteral("C1"), 1, 1, 1},
                          {2, QStringLiteral("C1"), 3, 3, 3}};
// X and Y of A1's branch 1 in row order.
const Polyline A1First = {{100, 200}, {300, 400}};
const Polyline A1Second = {{500, 600}, {700, 800}};
const Polyline B1Line = {{10, 20}, {30, 40}};

} // namespace

// Needed before std::optional<QString> can be a QTest data column and be fetched.
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_routeplayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    // Numbers a new file for each openDatabase() call, so no call reuses a file made earlier in
    // the run.
    int databases = 0;
    // Rebuilt by init() for every test function.
    std::unique_ptr<ControlState> state;

    // Not usable once a handler has destroyed the control; that test reads state->player directly.
    RoutePlayer &player() { return *state->player; }
    void openDatabase(const RouteRows &rows)
    {
        const QString path = folder.filePath(QStringLiteral("grivo-%1.mdb").arg(++databases));
        makeRouteDatabase(path, rows);
        state->database.open(path, grivo::Database::Mode::ReadWrite);
    }

private Q_SLOTS:
    // The state comes first because both hosts keep references to it.
    void init()
    {
        state = std::make_unique<ControlState>();
        state->path = std::make_unique<TracePath>(std::make_unique<FakePathHost>(*state));
        state->player = std::make_unique<RoutePlayer>(std::make_unique<FakePlayerHost>(*state));
        openDatabase(Routes);
    }

    // The name is trimmed but keeps its case; each of A1's two branches starts one drawing, while
    // the stop is cleared once for the whole play.
    void playsEveryBranchInOrder()
    {
        QVERIFY(player().play(QStringLiteral("  a1 ")));
        QCOMPARE(player().currentRoute(), QStringLiteral("a1"));
        QCOMPARE(state->traced, (QList<Polyline>{A1First, A1Second}));
        QCOMPARE(state->starts, 2);
        QCOMPARE(state->stopsCleared, 1);
        QVERIFY(state->errore.isEmpty());
    }

    // Only the first branch of a repeated route reports a replay: A1 gives false, false; A1 again
    // true, false; B1 false; b1 true; A1 false, false.
    void replayingTheSameRouteStartsItAnew()
    {
        player().play(QStringLiteral("A1"));
        player().play(QStringLiteral("A1")); // from its first branch only
        player().play(QStringLiteral("B1"));
        player().play(QStringLiteral("b1")); // names compare without regard to case
        player().play(QStringLiteral("A1"));
        QCOMPARE(state->replays, (QList<bool>{false, false, true, false, false, true, false, false}));
    }

    void missingRowsAreReported_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QList<Polyline>>("traced");
        QTest::addColumn<QString>("errore");
        QTest::newRow("nonexistent route") << QStringLiteral("Z9") << false << QList<Polyline>{}
                                           << QStringLiteral("Nome tracciato:  ''Z9''\r\rIl Tracciato è inesistente.");
        // Branch 1 of C1 is traced, the gap before branch 3 is reported, and play still returns
        // true.
        QTest::newRow("missing branch, the others traced")
            << QStringLiteral("C1") << true << QList<Polyline>{Polyline{QPointF(1, 1)}}
            << QStringLiteral("Nome tracciato:  ''C1''\r\rIl ramo 2 del tracciato non esiste: i rami registrati sono 1, 3.");
    }
    void missingRowsAreReported()
    {
        QFETCH(QString, route);
        QFETCH(bool, played);
        QFETCH(QList<Polyline>, traced);
        QFETCH(QString, errore);
        QCOMPARE(player().play(route), played);
        QCOMPARE(state->traced, traced);
        QCOMPARE(state->errore, errore);
    }

    // The refused second drawing ends the playback without making play() fail.
    void cancelledStartTracesNothingMore()
    {
        state->cancelAtStart = 2;
        QVERIFY(player().play(QStringLiteral("A1"))); // the first branch was traced
        QCOMPARE(state->traced, QList<Polyline>{A1First});
    }

    // Each request pauses the running tracing and clears the stop once, then neither traces nor
    // shows a list.
    void runningTracingIsPausedInstead()
    {
        state->tracingRuns = true;
        QVERIFY(!player().play(QStringLiteral("B1")));
        QVERIFY(!player().chooseAndPlay());
        QCOMPARE(state->pauses, 2);
        QCOMPARE(state->stopsCleared, 2);
        QVERIFY(state->traced.isEmpty());
        QVERIFY(state->offered.isEmpty());
    }

    void routeChosenFromTheListPlays_data()
    {
        QTest::addColumn<std::optional<QString>>("pending");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("every route") << std::optional<QString>() << QStringList{"A1", "B1", "C1"};
        QTest::newRow("not the route being created") << std::optional<QString>(QStringLiteral("C1"))
                                                     << QStringList{"A1", "B1"};
    }
    void routeChosenFromTheListPlays()
    {
        QFETCH(std::optional<QString>, pending);
        QFETCH(QStringList, offered);
        state->pendingRoute = pending;
        state->listAnswer = QStringLiteral("B1");
        QVERIFY(player().chooseAndPlay());
        QCOMPARE(state->offered, offered);
        QCOMPARE(state->traced, QList<Polyline>{B1Line});
        QCOMPARE(player().currentRoute(), QStringLiteral("B1"));
    }

    // With no routes at all, one message is shown and no list or drawing follows.
    void listWithoutRoutesSaysSo()
    {
        openDatabase({});
        QVERIFY(!player().play(QString()));
        QCOMPARE(state->messages, QStringList{QStringLiteral("Nessun tracciato disponibile.")});
        QVERIFY(state->offered.isEmpty());
        QCOMPARE(state->starts, 0);
    }

    // The connection's error lands in errore and no current route is set.
    void listWithoutDatabaseLeavesErrore()
    {
        state->database.close();
        player().chooseCurrent();
        QCOMPARE(state->errore, grivo::Error::objectNotSet().description());
        QVERIFY(player().currentRoute().isEmpty());
    }

    void doubleClickPlaysTheOnlyRouteOrAsks_data()
    {
        QTest::addColumn<RouteRows>("rows");
        QTest::addColumn<QStringList>("offered");
        // Routes.mid(4, 2) is B1's two rows, so B1 is the only route.
        QTest::newRow("one route, the current one played at once") << RouteRows(Routes.mid(4, 2)) << QStringList{};
        QTest::newRow("more routes, the list first") << Routes << QStringList{"A1", "B1", "C1"};
    }
    void doubleClickPlaysTheOnlyRouteOrAsks()
    {
        QFETCH(RouteRows, rows);
        QFETCH(QStringList, offered);
        openDatabase(rows);
        player().setCurrentRoute(QStringLiteral("B1"));
        state->listAnswer = QStringLiteral("B1");
        player().doubleClick();
        QCOMPARE(state->offered, offered);
        QCOMPARE(state->traced, QList<Polyline>{B1Line});
    }

    void doubleClickWithoutDatabaseSaysWhere()
    {
        // The message then carries the database address ahead of its text, and nothing is drawn.
        state->databaseFailed = true;
        player().doubleClick();
        QCOMPARE(state->messages, QStringList{QStringLiteral("/percorsi/grivo.mdb\r\rIl database delle mappe non esiste nel percorso indicato.")});
        QCOMPARE(state->starts, 0);
    }

    void controlDestroyedMidwayEndsThePlayback_data()
    {
        QTest::addColumn<int>("atStart");
        QTest::addColumn<int>("atTrace");
        QTest::addColumn<int>("traced");
        // With atStart 2 the first branch is traced and the second start destroys; with atTrace 1
        // the first trace destroys after one start.
        QTest::newRow("by a StartDrawing handler") << 2 << 0 << 1;
        QTest::newRow("while the first branch is traced") << 0 << 1 << 1;
    }
    void controlDestroyedMidwayEndsThePlayback()
    {
        QFETCH(int, atStart);
        QFETCH(int, atTrace);
        QFETCH(int, traced);
        state->destroyAtStart = atStart;
        state->destroyAtTrace = atTrace;
        QVERIFY_THROWS_EXCEPTION(grivo::ControlDestroyed, state->player->play(QStringLiteral("A1")));
        // destroyControl() reset it, so the playback cannot touch the player afterwards.
        QVERIFY(!state->player);
        QCOMPARE(state->traced.size(), traced); // nothing ran after the handler
        QCOMPARE(state->starts, atStart ? atStart : 1);
    }
};

QTEST_MAIN(tst_routeplayer)
#include "tst_routeplayer.moc"
