// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// A freehand line at the speed of a fast hand: 10,000 mouse moves with the left button held,
// sent to the surface pic_main through Qt's event path, each recorded as a point of a new route
// inside its creation's transaction; against the floor of the same number of bare prepared
// inserts in one transaction. Prints points per second side by side and checks that no move was
// dropped (one row per move). Not a test: nothing fails on a time.
//
//   bench_freehand [runs]      (default 7 runs of each, interleaved)

#include <grivo/Database.h>
#include <grivo/Dialogs.h>
#include "DrawingSurface_p.h"
#include <grivo/GrivoError.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>
#include <grivo/ucGrivo.h>
#include "PopupMenu.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Moves = 10000;
using Clock = std::chrono::steady_clock;

// Says Yes to the creation's question and names each new route in turn.
class ScriptedDialogs : public grivo::Dialogs
{
public:
    int routes = 0;
    Answer messageBox(const Message &message, QWidget *) override
    {
        if (message.buttons == Buttons::Ok && message.icon == Icon::Critical)
            std::fprintf(stderr, "bench_freehand: %s\n", qUtf8Printable(message.text));
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString inputBox(const QString &, const QString &, const QString &, QWidget *) override
    {
        return QStringLiteral("Mano%1").arg(++routes);
    }
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &, const QList<QColor> &, QWidget *) override
    {
        return std::nullopt;
    }
};

// The pointer of a fast hand: one pixel right each move, wobbling a pixel up and down, back to
// the left edge at the end of a row; every move stays within the 30 twips that record a point.
QPoint handAt(int move)
{
    return QPoint(20 + move % 500, 20 + move % 2);
}

void send(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Chooses the named item of each popup menu the control shows, as the user's click would.
class MenuChoice : public grivo::PopupMenu::Presenter
{
public:
    MenuChoice() { grivo::PopupMenu::setPresenter(this); }
    ~MenuChoice() override { grivo::PopupMenu::setPresenter(nullptr); }
    MenuChoice(const MenuChoice &) = delete;
    MenuChoice &operator=(const MenuChoice &) = delete;

    QAction *exec(QMenu &menu, const QPoint &) override
    {
        const QList<QAction *> actions = menu.actions();
        const auto chosen = std::find_if(actions.begin(), actions.end(),
                                         [this](const QAction *action) { return action->data().toString() == item; });
        return chosen == actions.end() ? nullptr : *chosen;
    }

    QString item;
};

// A command of the control's popup menu, chosen with a right click on the surface.
void command(QWidget *surface, const char *item)
{
    MenuChoice menu;
    menu.item = QLatin1String(item);
    const QPoint at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(surface, &release);
}

// One freehand route: the creation command, a press, Moves moves and the close command.
double recordFreehand(ucGrivo &control, ScriptedDialogs &dialogs, const QString &databasePath)
{
    auto *surface = control.findChild<grivo::DrawingSurface *>(QStringLiteral("pic_main"));
    command(surface, "mnuLineDraw");
    const QString route = QStringLiteral("Mano%1").arg(dialogs.routes);

    const auto start = Clock::now();
    send(surface, QEvent::MouseButtonPress, handAt(0), Qt::LeftButton);
    for (int move = 1; move <= Moves; ++move) {
        send(surface, QEvent::MouseMove, handAt(move), Qt::LeftButton);
        if (move % 256 == 0)
            QCoreApplication::processEvents(); // the repaints a running program would let through
    }
    send(surface, QEvent::MouseButtonRelease, handAt(Moves), Qt::NoButton);
    command(surface, "mnuCommit");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const int rows = grivo::RouteStore(databasePath, grivo::Database::Mode::ReadOnly).branch(route, 1).recordCount();
    if (rows != Moves + 1 || !control.Errore().isEmpty())
        throw grivo::Error(0, QStringLiteral("%1 rows for %2 recorded points: moves were dropped (%3)")
                                  .arg(rows).arg(Moves + 1).arg(control.Errore()));
    return seconds;
}

// The floor: the same rows through one prepared insert inside one transaction, nothing else.
double bareInserts(const QString &connectionName, int round)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    const QString route = QStringLiteral("Nuda%1").arg(round);
    const auto start = Clock::now();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO GRIVO VALUES (?,?,?,?,?)"));
    for (int move = 0; move <= Moves; ++move) {
        const QPoint at = handAt(move);
        insert.bindValue(0, move + 1);
        insert.bindValue(1, route);
        insert.bindValue(2, 1);
        insert.bindValue(3, at.x() * 15.0);
        insert.bindValue(4, at.y() * 15.0);
        if (!insert.exec())
            throw grivo::Error(0, insert.lastError().text());
    }
    if (!db.commit())
        throw grivo::Error(0, db.lastError().text());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    try {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw grivo::Error(0, QStringLiteral("cannot make a temporary folder"));
        const QString controlFile = dir.filePath(QStringLiteral("grivo.mdb"));
        const QString floorFile = dir.filePath(QStringLiteral("floor.mdb"));
        grivo::createRouteDatabase(controlFile);
        grivo::createRouteDatabase(floorFile);
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(controlFile));

        ScriptedDialogs dialogs;
        grivo::Dialogs::setCurrent(&dialogs);
        ucGrivo control;
        control.show(); // at run time: the route database opens with the first show

        const QString floorConnection = QStringLiteral("bench-freehand-floor");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), floorConnection);
            db.setDatabaseName(floorFile);
            if (!db.open())
                throw grivo::Error(0, db.lastError().text());
        }

        // One warm-up each, then the runs interleaved so both see the same machine load.
        recordFreehand(control, dialogs, controlFile);
        bareInserts(floorConnection, 0);
        std::vector<double> recorded, floor;
        for (int i = 1; i <= runs; ++i) {
            recorded.push_back(recordFreehand(control, dialogs, controlFile));
            floor.push_back(bareInserts(floorConnection, i));
        }
        QSqlDatabase::database(floorConnection).close();
        QSqlDatabase::removeDatabase(floorConnection);
        grivo::Dialogs::setCurrent(nullptr);

        const double points = Moves + 1;
        const double measured = points / median(recorded);
        const double bare = points / median(floor);
        std::printf("Freehand line: 1 press and %d moves with the left button held, sent to pic_main; "
                    "every move a row (checked)\n\n", Moves);
        std::printf("%-44s %14s %12s %6s\n", "", "points / s", "us / point", "runs");
        std::printf("%-44s %14.0f %12.2f %6d\n", "recorded through the control (moves, commit)", measured, 1e6 / measured, runs);
        std::printf("%-44s %14.0f %12.2f %6d\n", "floor: bare prepared inserts, one transaction", bare, 1e6 / bare, runs);
        std::printf("%-44s %13.2fx\n", "ratio floor / recorded", bare / measured);
        std::printf("\nROW | %-58s | %10.0f pt/s     | %10.0f pt/s     | %6.2fx | >= 1000 pt/s, <= 2x\n",
                    "freehand line: recorded points per second", measured, bare, bare / measured);
    } catch (const grivo::Error &error) {
        std::fprintf(stderr, "bench_freehand: %s\n", qUtf8Printable(error.description()));
        return 1;
    }
    return 0;
}
