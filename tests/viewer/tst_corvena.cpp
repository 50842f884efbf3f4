#include "Database.h"
#include "RecordingDialogs.h"
#include "RouteTable.h"
#include "basMain.h"
#include "fmap.h"
#include "tyPoint.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
struct Row {
    QString tratto;
    int ramo;
    int ordinale;
    double x, y;
};
} // namespace

class tst_corvena : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList traced; // the key of the first point of every trace, at StartDrawing
    int finished = 0;

    QString path(const QString &name) const { return folder->filePath(name); }
    fmap *window() const { return basMain::state().mainWindow; }
    ucGrivo *map() const { return window()->ucMap(); }

    void makeProgramFolder(const QList<Row> &rows)
    {
        folder = std::make_unique<QTemporaryDir>();
        QPixmap picture(467, 480);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path(QStringLiteral("italia.jpg"))));
        QFile manifest(path(basMain::ManifestFileName()));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.close();
        grivo::createRouteDatabase(path(QStringLiteral("a1.mdb")));
        grivo::Database db;
        db.open(path(QStringLiteral("a1.mdb")), grivo::Database::Mode::ReadWrite);
        for (const Row &row : rows)
            db.execute(QStringLiteral("INSERT INTO GRIVO VALUES (%1,'%2',%3,%4,%5)")
                           .arg(row.ordinale).arg(row.tratto).arg(row.ramo).arg(row.x).arg(row.y));
    }

    void start(const QList<Row> &rows)
    {
        makeProgramFolder(rows);
        QVERIFY(basMain::Main(folder->path()));
        QVERIFY(window());
        connect(map(), &ucGrivo::StartDrawing, this, [this](bool &) {
            traced.append(map()->Point_Count() ? map()->Point_Item(1)->property("x").toString() + QLatin1Char('@')
                                                     + key(1)
                                               : QString());
        });
        connect(map(), &ucGrivo::FinishDrawing, this, [this] { ++finished; });
    }

    QString key(int index) const
    {
        // The explicit key the window gave the point: motorway,ordinale,X:Y.
        const auto *d = ucGrivoPrivate::get(map());
        return d->Points->keyAt(index);
    }

    QStringList tracedKeys() const
    {
        QStringList keys;
        for (const QString &entry : traced)
            keys.append(entry.section(QLatin1Char('@'), 1));
        return keys;
    }

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        traced.clear();
        finished = 0;
    }
    void cleanup()
    {
        delete basMain::state().mainWindow;
        basMain::state().mainWindow = nullptr;
        basMain::state().MotorwayDatabase.reset();
        basMain::state().Exiting = false;
        dialogs.reset();
        folder.reset();
    }

    void startShowsTheWindowAsConfigured()
    {
        start({});
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia"));
        QVERIFY(!window()->windowIcon().pixmap(32).isNull());
        QVERIFY(!(window()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!map()->EnableMenu());
        QCOMPARE(map()->Delay(), 0.1f);
        QCOMPARE(map()->DrawWidth(), short(2));
        QCOMPARE(map()->ForeColor(), 0xFF0000u);
        QCOMPARE(map()->size(), QSize(469, 482)); // 7035 x 7230 twips around the picture
        QCOMPARE(window()->btnA(0)->text(), QStringLiteral("A1"));
        QCOMPARE(window()->btnA(43)->geometry(), QRect(514, 480 - 30, 33, 19));
        QStringList disabled;
        for (int i = 0; i < 44; ++i) {
            if (!window()->btnA(i)->isEnabled())
                disabled.append(window()->btnA(i)->text());
        }
        QCOMPARE(disabled.size(), 17);
        QVERIFY(disabled.contains(QStringLiteral("A2")) && disabled.contains(QStringLiteral("A17")));
    }

    void missingOrDamagedDatabaseEndsWithOneMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("error 3024");
        QTest::newRow("not a database") << QByteArray("hello, not a database") << QStringLiteral("error 3343");
    }
    void missingOrDamagedDatabaseEndsWithOneMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        makeProgramFolder({});
        QFile::remove(path(QStringLiteral("a1.mdb")));
        if (!content.isEmpty()) {
            QFile file(path(QStringLiteral("a1.mdb")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!basMain::Main(folder->path()));
        QVERIFY(!window());
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, title);
        QCOMPARE(boxes[0].icon, grivo::Dialogs::Icon::Critical);
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("a1.mdb"))), !content.isEmpty()); // never created
    }

    void withoutTheManifestNothingStarts()
    {
        makeProgramFolder({});
        QVERIFY(QFile::remove(path(basMain::ManifestFileName())));
        QVERIFY(!basMain::Main(folder->path()));
        QVERIFY(!window());
        QVERIFY(!basMain::state().MotorwayDatabase); // the database is not even opened
        QCOMPARE(dialogs->messages().size(), 1);
    }

    void branchesAreTracedInOrder()
    {
        start({{QStringLiteral("A1"), 3, 5, 300, 300}, {QStringLiteral("A1"), 1, 1, 15, 15}, {QStringLiteral("A1"), 1, 2, 150, 15},
               {QStringLiteral("A1"), 2, 3, 30, 30}, {QStringLiteral("A1"), 2, 4, 60, 60}, {QStringLiteral("A1"), 3, 6, 600, 600}});
        window()->motorwayPressed(0);
        QCOMPARE(tracedKeys(), (QStringList{QStringLiteral("A1,1,15:15"), QStringLiteral("A1,3,30:30"), QStringLiteral("A1,5,300:300")}));
        QCOMPARE(finished, 3);
        QVERIFY(window()->btnA(0)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void motorwayWithoutRowsEndsQuietly()
    {
        start({{QStringLiteral("A1"), 1, 1, 15, 15}, {QStringLiteral("A1"), 1, 2, 150, 15}});
        window()->motorwayPressed(4); // A5 has no row
        QCOMPARE(finished, 0);
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(window()->btnA(4)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void missingFirstBranchStopsTheMotorway()
    {
        start({{QStringLiteral("A3"), 2, 1, 15, 15}, {QStringLiteral("A3"), 2, 2, 150, 15}, {QStringLiteral("A3"), 3, 3, 30, 30},
               {QStringLiteral("A3"), 3, 4, 300, 30}});
        window()->motorwayPressed(2);
        QCOMPARE(finished, 0); // branch 1 is empty: the control refuses it and the press ends
        QVERIFY(window()->btnA(2)->isEnabled());
    }

    void singleRowBranchIsTracedAsAPoint()
    {
        start({{QStringLiteral("A4"), 1, 1, 15, 15}, {QStringLiteral("A4"), 2, 2, 30, 30}, {QStringLiteral("A4"), 2, 3, 300, 30}});
        window()->motorwayPressed(3);
        QCOMPARE(finished, 2);
        QCOMPARE(tracedKeys(), (QStringList{QStringLiteral("A4,1,15:15"), QStringLiteral("A4,2,30:30")}));
    }

    void drawAllFollowsTextOrder()
    {
        QList<Row> rows;
        int ordinal = 1;
        for (const QString &name : {QStringLiteral("A2"), QStringLiteral("A20"), QStringLiteral("A10"), QStringLiteral("A1"), QStringLiteral("A19")}) {
            rows.append({name, 1, ordinal, double(15 * ordinal), 15});
            rows.append({name, 1, ordinal + 1, double(15 * ordinal), 300});
            ordinal += 2;
        }
        rows.append({QStringLiteral("A1"), 2, 50, 600, 600});
        rows.append({QStringLiteral("A1"), 2, 51, 900, 600});
        start(rows);
        window()->drawAllPressed();
        QStringList order;
        for (const QString &k : tracedKeys())
            order.append(k.section(QLatin1Char(','), 0, 0) + QLatin1Char('/') + k.section(QLatin1Char(','), 1, 1));
        QCOMPARE(order, (QStringList{QStringLiteral("A1/7"), QStringLiteral("A1/50"), QStringLiteral("A10/5"),
                                     QStringLiteral("A19/9"), QStringLiteral("A2/1"), QStringLiteral("A20/3")}));
        QCOMPARE(map()->Point_Count(), 0);
        QCOMPARE(map()->Delay(), 0.1f);
    }

    void drawAllOnAnEmptyTable()
    {
        start({});
        map()->setDelay(7);
        window()->drawAllPressed();
        QCOMPARE(finished, 0);
        QCOMPARE(map()->Point_Count(), 0);
        QCOMPARE(map()->Delay(), 0.1f);
    }

    void clicksShowTheirPositionAndToggleDesign()
    {
        start({});
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QWidget *surface = map()->findChild<QWidget *>(QStringLiteral("pic_main"));
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(80, 230));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia - 1200:3450"));

        const auto allThree = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        QTest::mouseClick(surface, Qt::LeftButton, allThree, QPoint(10, 10));
        QVERIFY(map()->EnableMenu());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia [design]"));
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(80, 230));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia [design] - 1200:3450"));
        QTest::mouseClick(surface, Qt::LeftButton, allThree, QPoint(10, 10));
        QVERIFY(!map()->EnableMenu());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia"));
        QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, QPoint(80, 230));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Corvena - Italia"));
    }

    void finishDrawingEnablesTheButtonOfTheRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("A17") << QStringLiteral("A17") << true;
        QTest::newRow("a17") << QStringLiteral("a17") << false;
    }
    void finishDrawingEnablesTheButtonOfTheRoute()
    {
        QFETCH(QString, route);
        QFETCH(bool, enabled);
        start({});
        ucGrivoPrivate::get(map())->CurrentRoute = route;
        Q_EMIT map()->FinishDrawing();
        QCOMPARE(window()->btnA(16)->isEnabled(), enabled);
    }

    void closingDuringDrawAllStopsThePass()
    {
        QList<Row> rows;
        for (int m = 1; m <= 6; ++m) {
            for (int p = 0; p < 40; ++p)
                rows.append({QStringLiteral("A%1").arg(m), 1, p + 1, double(15 * (p + 1)), double(15 * m)});
        }
        start(rows);
        window()->show();
        connect(map(), &ucGrivo::FinishDrawing, this, [this] {
            if (finished == 2)
                QTimer::singleShot(0, window(), &QWidget::close);
        });
        window()->drawAllPressed();
        QVERIFY(basMain::state().Exiting);
        QVERIFY(finished < 6);
        QVERIFY(!basMain::state().MotorwayDatabase->isOpen());
        // Presses after the close read nothing.
        const int before = finished;
        window()->motorwayPressed(0);
        QCOMPARE(finished, before);
        QVERIFY(dialogs->requests().isEmpty());
    }

    void pressesWhileTracingAreRefused()
    {
        start({{QStringLiteral("A1"), 1, 1, 15, 15}, {QStringLiteral("A1"), 1, 2, 3000, 15},
               {QStringLiteral("A3"), 1, 1, 15, 15}, {QStringLiteral("A3"), 1, 2, 3000, 15}});
        map()->setDelay(2);
        QTimer::singleShot(20, window(), [this] {
            QVERIFY(window()->isTracing());
            window()->motorwayPressed(2); // refused: one reading at a time
            window()->drawAllPressed();
        });
        window()->motorwayPressed(0);
        QCOMPARE(tracedKeys(), QStringList{QStringLiteral("A1,1,15:15")});
        QVERIFY(!window()->isTracing());
    }
};

QTEST_MAIN(tst_corvena)
#include "tst_corvena.moc"
