// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/Database.h>
#include "RecordingDialogs.h"
#include "RouteFixture.h"
#include <grivo/SettingsStore.h>
#include "StoreFixture.h"
#include "TestSupport.h"
#include <grivo/WindowSystem.h>
#include "basMain.h"
#include "bas_CommonReg.h"
#include "bas_Registration.h"
#include "bas_System.h"
#include "fmap.h"
#include <grivo/tyPoint.h>
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <limits>
#include <utility>

namespace {
uid_t root()
{
    return 0;
}
uid_t normalUser()
{
    return 1000;
}
} // namespace

class tst_corvena : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> store; // the settings and the log, away from the machine's
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> folder;
    RouteRows motorways;  // the rows of a1.mdb
    QStringList traced;   // the key of the first point of every trace, at StartDrawing
    int finished = 0;

    QString path(const QString &name) const { return folder->filePath(name); }
    fmap *window() const { return basMain::state().mainWindow; }
    ucGrivo *map() const { return window()->ucMap(); }

    // The program's folder: the map with the stored window that names it, the manifest,
    // a1.mdb holding rows, and a route database of the control's own holding routes.
    void makeProgramFolder(const RouteRows &rows, const RouteRows &routes = {})
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("bin")));
        QPixmap picture(467, 480);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path(QStringLiteral("italia.jpg"))));
        QVERIFY(QFile::copy(QStringLiteral(GRIVO_STORED_WINDOW), path(QStringLiteral("fmap.grivo"))));
        QFile manifest(path(bas_Registration::ManifestFileName()));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.close();
        motorways = rows;
        makeRouteDatabase(path(QStringLiteral("a1.mdb")), rows);
        makeRouteDatabase(path(QStringLiteral("grivo.mdb")), routes);
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(path(QStringLiteral("grivo.mdb"))));
    }

    // An a1.mdb made by another tool, whose table takes empty fields and texts anywhere.
    void replaceMotorways(const LooseRows &rows)
    {
        QVERIFY(QFile::remove(path(QStringLiteral("a1.mdb"))));
        makeLooseRouteDatabase(path(QStringLiteral("a1.mdb")), rows);
        motorways.clear();
        for (const QVariantList &row : rows)
            motorways.append({row[0].toInt(), row[1].toString(), row[2].toInt(), row[3].toDouble(), row[4].toDouble()});
    }

    // Main for the program folder, with an executable folder of the test's own (the tests'
    // real one holds the build's manifest).
    bool startMain() const { return basMain::Main(folder->path(), path(QStringLiteral("bin"))); }

    void startProgram()
    {
        QVERIFY(startMain());
        QVERIFY(window());
        connect(map(), &ucGrivo::StartDrawing, this, [this](bool &) { traced.append(firstPointKey()); });
        connect(map(), &ucGrivo::FinishDrawing, this, [this] { ++finished; });
    }

    void start(const RouteRows &rows, const RouteRows &routes = {})
    {
        makeProgramFolder(rows, routes);
        startProgram();
    }

    // The key the window gave the control's first point, found among the keys the rows
    // make (motorway,ordinale,X:Y); empty when there is no point.
    QString firstPointKey() const
    {
        for (const grivo::RoutePoint &row : motorways) {
            const QString key = QStringLiteral("%1,%2,%3:%4").arg(row.tratto).arg(row.ordinale).arg(row.x).arg(row.y);
            int index = 0;
            if (raisedError([&] { index = map()->Point_Index(key); }) == 0 && index == 1)
                return key;
        }
        return QString();
    }

    QStringList tracedKeys() const { return traced; }

    // Removes a file of the program folder, or replaces it with content when there is some.
    void replaceFile(const QString &name, const QByteArray &content)
    {
        QFile::remove(path(name));
        if (content.isEmpty())
            return;
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Main refuses to start: one critical box with that title, and no window.
    void startIsRefusedWithOneBox(const QString &title)
    {
        QVERIFY(!startMain());
        QVERIFY(!window());
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, title);
        QCOMPARE(boxes[0].icon, grivo::Dialogs::Icon::Critical);
    }

private Q_SLOTS:
    void initTestCase() { store = std::make_unique<StoreFixture>(); }
    void cleanupTestCase() { store.reset(); }
    void init()
    {
        store->clear();
        bas_System::SetEffectiveUserQuery(normalUser);
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        traced.clear();
        finished = 0;
    }
    void cleanup()
    {
        bas_System::SetEffectiveUserQuery(nullptr);
        basMain::ReleaseProgram();
        basMain::state().Exiting = false;
        qunsetenv("GRIVO_ROUTE_DATABASE");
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
        const grivo::WindowSystem::MenuEntry last = grivo::WindowSystem::menu(grivo::WindowSystem::handle(window())).constLast();
        QCOMPARE(last.id, 2001); // the about entry, the only one code appends here
        QCOMPARE(map()->Delay(), 0.1f);
        QCOMPARE(map()->DrawWidth(), short(2));
        QCOMPARE(map()->ForeColor(), 0xFF0000u);
        QCOMPARE(map()->size(), QSize(469, 482)); // 7035 x 7230 twips around the picture
        // The rest comes from the stored window and the defaults it leaves in place.
        QVERIFY(map()->AutoSize());
        QCOMPARE(map()->Font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(map()->Font().pointSizeF(), 8.25);
        // The dark green map is on the surface, not the blue-grey background.
        QWidget *surface = map()->findChild<QWidget *>(QStringLiteral("pic_main"));
        QVERIFY(surface);
        const QImage bitmap = surface->grab().toImage();
        const QColor middle = colorAt(bitmap, 234, 240);
        QVERIFY2(middle.green() > 100 && middle.red() < 40 && middle.blue() < 40, qPrintable(middle.name()));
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

    // The window declares that it cannot be maximised: its menu does not offer it, and the
    // command, sent all the same, leaves the window and its menu as they were.
    void mainWindowMenuOffersNoMaximise()
    {
        start({});
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        const grivo::WindowSystem::Handle handle = grivo::WindowSystem::handle(window());
        const auto enabledStandardEntries = [handle] {
            QStringList enabled;
            for (const grivo::WindowSystem::MenuEntry &entry : grivo::WindowSystem::menu(handle))
                if (entry.enabled && entry.id >= grivo::WindowSystem::Size)
                    enabled.append(entry.caption);
            return enabled;
        };
        QCOMPARE(enabledStandardEntries(), (QStringList{QStringLiteral("Sposta"), QStringLiteral("Riduci a icona"), QStringLiteral("Chiudi")}));
        grivo::WindowSystem::sendMessage(handle, grivo::WindowSystem::SystemCommand, grivo::WindowSystem::Maximize, 0);
        QVERIFY(!window()->isMaximized());
        QCOMPARE(enabledStandardEntries(), (QStringList{QStringLiteral("Sposta"), QStringLiteral("Riduci a icona"), QStringLiteral("Chiudi")}));
    }

    void storedWindowIsReadAgainOnceTaken()
    {
        start({}); // the window took the stored window Main had started loading
        const basMain::StoredMap stored = basMain::TakeStoredMap();
        QVERIFY2(stored.error.isEmpty(), qPrintable(stored.error));
        QCOMPARE(stored.properties.read(QStringLiteral("Picture"), {}).value<QImage>().size(), QSize(467, 480));
    }

    // Without its stored window or its map the program would show a blank area over its
    // buttons: it says what is wrong and shows no window.
    void brokenStoredWindowEndsWithOneMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("no stored window") << QStringLiteral("fmap.grivo") << QByteArray() << QStringLiteral("error 53")
                                          << QStringLiteral("fmap.grivo");
        QTest::newRow("damaged stored window") << QStringLiteral("fmap.grivo") << QByteArray("{\"format\": \"grivo-prop")
                                               << QStringLiteral("error 75") << QStringLiteral("fmap.grivo");
        QTest::newRow("no map") << QStringLiteral("italia.jpg") << QByteArray() << QStringLiteral("error 75")
                                << QStringLiteral("italia.jpg");
        QTest::newRow("map is no picture") << QStringLiteral("italia.jpg") << QByteArray("not a JPEG")
                                           << QStringLiteral("error 75") << QStringLiteral("italia.jpg");
        // A map cut short decodes in part, the top of the map over a grey block, without a word
        // from Qt's JPEG and BMP readers.
        for (const char *format : {"JPG", "BMP"}) {
            QImage map(467, 480, QImage::Format_RGB32);
            map.fill(Qt::darkGreen);
            QByteArray picture;
            QBuffer buffer(&picture);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && map.save(&buffer, format));
            QTest::addRow("truncated map (%s)", format) << QStringLiteral("italia.jpg") << picture.left(picture.size() / 2)
                                                        << QStringLiteral("error 75") << QStringLiteral("italia.jpg");
        }
        QTest::newRow("stored window names no map")
            << QStringLiteral("fmap.grivo")
            << QByteArray("{\"format\": \"grivo-properties\", \"version\": 1, \"properties\": ["
                          "{\"key\": \"autosize\", \"type\": \"Boolean\", \"value\": true}]}")
            << QStringLiteral("error 481") << QStringLiteral("fmap.grivo");
    }
    void brokenStoredWindowEndsWithOneMessage()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, mentions);
        makeProgramFolder({});
        replaceFile(file, content);
        startIsRefusedWithOneBox(title);
        const QString text = dialogs->messages().constFirst().text;
        QVERIFY2(text.contains(mentions), qPrintable(text));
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
        replaceFile(QStringLiteral("a1.mdb"), content);
        startIsRefusedWithOneBox(title);
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("a1.mdb"))), !content.isEmpty()); // never created
    }

    void normalUserWithoutTheManifestIsRefused()
    {
        makeProgramFolder({});
        QVERIFY(QFile::remove(path(bas_Registration::ManifestFileName())));
        startIsRefusedWithOneBox(QStringLiteral("Corvena - Italia"));
        // The box names the control as its about box does; the library's file goes to the log.
        QCOMPARE(dialogs->messages()[0].text, QStringLiteral("Impossibile registrare il componente 'Controllo grafico Grivo'\r\r"
                                                             "Per l'operazione sono necessari i privilegi di 'Amministratore'"));
        const QByteArrayList log = store->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(bas_Registration::ComponentName().toUtf8()), log[0]);
        QVERIFY(!basMain::state().MotorwayDatabase); // the database is not even opened
    }

    void theManifestSkipsRegistration()
    {
        start({}); // a normal user, who could not register
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(!QFile::exists(store->file("classes.json")));
        QVERIFY(!QFile::exists(store->file("machine.json")));
    }

    // An installation keeps its data apart from the executable: a manifest put beside the
    // executable counts as well as one with the data.
    void manifestBesideTheExecutableSkipsRegistration()
    {
        makeProgramFolder({});
        QVERIFY(QFile::rename(path(bas_Registration::ManifestFileName()), path(QStringLiteral("bin/")) + bas_Registration::ManifestFileName()));
        startProgram(); // a normal user, who could not register
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(!QFile::exists(store->file("machine.json")));
    }

    void registrationRunsOnceAndIsRememberedForTheNextStart()
    {
        makeProgramFolder({});
        QVERIFY(QFile::remove(path(bas_Registration::ManifestFileName())));
        bas_System::SetEffectiveUserQuery(root);
        startProgram();
        QVERIFY(dialogs->requests().isEmpty());
        const auto library = grivo::SettingsStore::value(grivo::SettingsStore::ClassesRoot, QStringLiteral("Grivo.ucGrivo"),
                                                         QStringLiteral("Library"));
        QVERIFY(library);
        QCOMPARE(QFileInfo(library->data.toString()).fileName(), QFileInfo(bas_Registration::ComponentName()).fileName());
        QCOMPARE(bas_CommonReg::GetMachineSetting(QStringLiteral("Corvena - Italia"), QStringLiteral("Installed"),
                                                  bas_Registration::ComponentName(), QString()),
                 QStringLiteral("1"));

        // The next start, by a user who could not register, goes straight past it.
        basMain::ReleaseProgram();
        QVERIFY(QFile::remove(store->file("classes.json")));
        bas_System::SetEffectiveUserQuery(normalUser);
        QVERIFY(startMain());
        QVERIFY(window());
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(!QFile::exists(store->file("classes.json")));
    }

    void branchesAreTracedInOrder()
    {
        start({{5, QStringLiteral("A1"), 3, 300, 300}, {1, QStringLiteral("A1"), 1, 15, 15}, {2, QStringLiteral("A1"), 1, 150, 15},
               {3, QStringLiteral("A1"), 2, 30, 30}, {4, QStringLiteral("A1"), 2, 60, 60}, {6, QStringLiteral("A1"), 3, 600, 600}});
        window()->motorwayPressed(0);
        QCOMPARE(tracedKeys(), (QStringList{QStringLiteral("A1,1,15:15"), QStringLiteral("A1,3,30:30"), QStringLiteral("A1,5,300:300")}));
        QCOMPARE(finished, 3);
        QVERIFY(window()->btnA(0)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void motorwayWithoutRowsEndsQuietly()
    {
        start({{1, QStringLiteral("A1"), 1, 15, 15}, {2, QStringLiteral("A1"), 1, 150, 15}});
        window()->motorwayPressed(4); // A5 has no row
        QCOMPARE(finished, 0);
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(window()->btnA(4)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void missingFirstBranchStopsTheMotorway()
    {
        start({{1, QStringLiteral("A3"), 2, 15, 15}, {2, QStringLiteral("A3"), 2, 150, 15}, {3, QStringLiteral("A3"), 3, 30, 30},
               {4, QStringLiteral("A3"), 3, 300, 30}});
        window()->motorwayPressed(2);
        QCOMPARE(finished, 0); // branch 1 is empty: the control refuses it and the press ends
        QVERIFY(window()->btnA(2)->isEnabled());
    }

    void singleRowBranchIsTracedAsAPoint()
    {
        start({{1, QStringLiteral("A4"), 1, 15, 15}, {2, QStringLiteral("A4"), 2, 30, 30}, {3, QStringLiteral("A4"), 2, 300, 30}});
        window()->motorwayPressed(3);
        QCOMPARE(finished, 2);
        QCOMPARE(tracedKeys(), (QStringList{QStringLiteral("A4,1,15:15"), QStringLiteral("A4,2,30:30")}));
    }

    void drawAllFollowsTextOrder()
    {
        RouteRows rows;
        int ordinal = 1;
        for (const QString &name : {QStringLiteral("A2"), QStringLiteral("A20"), QStringLiteral("A10"), QStringLiteral("A1"), QStringLiteral("A19")}) {
            rows.append({ordinal, name, 1, double(15 * ordinal), 15});
            rows.append({ordinal + 1, name, 1, double(15 * ordinal), 300});
            ordinal += 2;
        }
        rows.append({50, QStringLiteral("A1"), 2, 600, 600});
        rows.append({51, QStringLiteral("A1"), 2, 900, 600});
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

    // A designer plays a stored route of the control's own; the window enables the button
    // whose caption is exactly the name played.
    void finishDrawingEnablesTheButtonOfTheRoute_data()
    {
        QTest::addColumn<QString>("played"); // empty: points of the window's own, no route
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no route") << QString() << false;
        QTest::newRow("A17") << QStringLiteral("A17") << true;
        QTest::newRow("a17") << QStringLiteral("a17") << false;
    }
    void finishDrawingEnablesTheButtonOfTheRoute()
    {
        QFETCH(QString, played);
        QFETCH(bool, enabled);
        start({}, {{1, QStringLiteral("A17"), 1, 15, 15}, {2, QStringLiteral("A17"), 1, 300, 300}});
        QVERIFY(!window()->btnA(16)->isEnabled());
        if (played.isEmpty()) {
            map()->Point_Add(15, 15);
            map()->Point_Add(300, 300);
            QVERIFY(map()->Disegna());
        } else {
            QVERIFY(map()->DisegnaTracciato(played));
        }
        QCOMPARE(finished, 1);
        QCOMPARE(window()->btnA(16)->isEnabled(), enabled);
    }

    void closingDuringDrawAllStopsThePass()
    {
        RouteRows rows;
        for (int m = 1; m <= 6; ++m) {
            for (int p = 0; p < 40; ++p)
                rows.append({p + 1, QStringLiteral("A%1").arg(m), 1, double(15 * (p + 1)), double(15 * m)});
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

    // A row whose coordinate is no number, or none a route table may hold, is a data error:
    // one box per press, however many rows or branches are bad, and what was read before it
    // is still traced.
    void rowThatIsNoPointIsADataError_data()
    {
        QTest::addColumn<LooseRows>("rows");
        QTest::addColumn<bool>("drawAll");
        QTest::addColumn<QStringList>("expectedTraces");
        QTest::addColumn<int>("number");

        const auto a1 = [](const QVariant &x, const QVariant &y, int ramo = 1, int first = 1) {
            return LooseRows{{first, QStringLiteral("A1"), ramo, 15.0 * ramo, 15.0},
                             {first + 1, QStringLiteral("A1"), ramo, 150.0, 15.0},
                             {first + 2, QStringLiteral("A1"), ramo, x, y},
                             {first + 3, QStringLiteral("A1"), ramo, 300.0, 300.0}};
        };
        const QStringList firstTwo = {QStringLiteral("A1,1,15:15")};
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("empty X") << a1(QVariant(), 30.0) << false << firstTwo << 13;
        QTest::newRow("empty Y") << a1(30.0, QVariant()) << false << firstTwo << 13;
        QTest::newRow("text in X") << a1(QStringLiteral("trenta"), 30.0) << false << firstTwo << 13;
        QTest::newRow("blob in Y") << a1(30.0, QByteArray("30")) << false << firstTwo << 13;
        QTest::newRow("infinite X") << a1(infinity, 30.0) << false << firstTwo << 6;
        QTest::newRow("minus infinite Y") << a1(30.0, -infinity) << false << firstTwo << 6;
        QTest::newRow("1e308 in X") << a1(1e308, 30.0) << false << firstTwo << 6;
        QTest::newRow("Y beyond the importer's limit") << a1(30.0, -2e7) << false << firstTwo << 6;
        QTest::newRow("two bad branches, one box")
            << (a1(QVariant(), 30.0) + a1(1e308, 30.0, 2, 5)) << false
            << QStringList{QStringLiteral("A1,1,15:15"), QStringLiteral("A1,5,30:15")} << 13;
        QTest::newRow("first row empty") << LooseRows{{1, QStringLiteral("A1"), 1, QVariant(), 15.0},
                                                      {2, QStringLiteral("A1"), 1, 150.0, 15.0}}
                                         << false << QStringList() << 13;
        QTest::newRow("Disegna tutto ends there")
            << (LooseRows{{1, QStringLiteral("A1"), 1, 15.0, 15.0}, {2, QStringLiteral("A1"), 1, 150.0, 15.0},
                          {1, QStringLiteral("A2"), 1, 45.0, 45.0}, {2, QStringLiteral("A2"), 1, QVariant(), 60.0},
                          {1, QStringLiteral("A3"), 1, 75.0, 75.0}, {2, QStringLiteral("A3"), 1, 90.0, 90.0}})
            << true << firstTwo << 13;
        QTest::newRow("Disegna tutto, infinite Y")
            << (LooseRows{{1, QStringLiteral("A1"), 1, 15.0, 15.0}, {2, QStringLiteral("A1"), 1, 150.0, 15.0},
                          {1, QStringLiteral("A2"), 1, 45.0, infinity}})
            << true << firstTwo << 6;
    }
    void rowThatIsNoPointIsADataError()
    {
        QFETCH(LooseRows, rows);
        QFETCH(bool, drawAll);
        QFETCH(QStringList, expectedTraces);
        QFETCH(int, number);
        makeProgramFolder({});
        replaceMotorways(rows);
        startProgram();

        if (drawAll)
            window()->drawAllPressed();
        else
            window()->motorwayPressed(0);

        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("error %1").arg(number));
        QCOMPARE(boxes[0].text, number == 13 ? QStringLiteral("Tipo non corrispondente") : QStringLiteral("Overflow"));
        QCOMPARE(boxes[0].icon, grivo::Dialogs::Icon::Critical);
        QCOMPARE(boxes[0].buttons, grivo::Dialogs::Buttons::Ok);
        QStringList drawn = tracedKeys();
        drawn.removeAll(QString()); // a branch without points is refused by the control
        QCOMPARE(drawn, expectedTraces);
        QCOMPARE(finished, int(expectedTraces.size()));
        QVERIFY(window()->btnA(0)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Branches are read by counting from 1: a motorway whose rows number them otherwise says
    // so once, and its press goes on as counting finds the branches.
    void branchesNotNumberedFromOneAreReported_data()
    {
        QTest::addColumn<QVariantList>("ramo"); // one branch of two rows per value
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<int>("traces");

        QTest::newRow("3 only") << QVariantList{3} << QStringLiteral("1: nella tabella sono 3") << 0;
        QTest::newRow("0 only") << QVariantList{0} << QStringLiteral("1: nella tabella sono 0") << 0;
        QTest::newRow("-1 and 1") << QVariantList{-1, 1} << QStringLiteral("2: nella tabella sono -1, 1") << 1;
        QTest::newRow("2 and 3") << QVariantList{2, 3} << QStringLiteral("2: nella tabella sono 2, 3") << 0;
        QTest::newRow("1 and 3") << QVariantList{1, 3} << QStringLiteral("2: nella tabella sono 1, 3") << 1;
        QTest::newRow("1 and 70000") << QVariantList{1, 70000} << QStringLiteral("2: nella tabella sono 1, 70000") << 1;
        QTest::newRow("text") << QVariantList{QStringLiteral("uno")} << QStringLiteral("1: nella tabella sono ''uno''") << 0;
        QTest::newRow("empty") << QVariantList{QVariant()} << QStringLiteral("1: nella tabella sono (vuoto)") << 0;
    }
    void branchesNotNumberedFromOneAreReported()
    {
        QFETCH(QVariantList, ramo);
        QFETCH(QString, numbers);
        QFETCH(int, traces);
        LooseRows rows;
        int ordinale = 1;
        for (const QVariant &branch : ramo) {
            rows.append({ordinale++, QStringLiteral("A1"), branch, 15.0 * ordinale, 15.0});
            rows.append({ordinale++, QStringLiteral("A1"), branch, 300.0, 300.0});
        }
        rows.append({1, QStringLiteral("A3"), 1, 15.0, 15.0}); // another motorway's branch 1
        makeProgramFolder({});
        replaceMotorways(rows);
        startProgram();

        window()->motorwayPressed(0);

        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("error 1031"));
        QCOMPARE(boxes[0].text, QStringLiteral("I rami del tratto A1 non sono numerati da 1 a ") + numbers + QLatin1Char('.'));
        QCOMPARE(boxes[0].icon, grivo::Dialogs::Icon::Critical);
        QCOMPARE(finished, traces);
        QVERIFY(window()->btnA(0)->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void pressesWhileTracingAreRefused()
    {
        start({{1, QStringLiteral("A1"), 1, 15, 15}, {2, QStringLiteral("A1"), 1, 3000, 15},
               {1, QStringLiteral("A3"), 1, 15, 15}, {2, QStringLiteral("A3"), 1, 3000, 15}});
        // Presses arriving while the first trace runs, as they would from its pending events.
        bool pressed = false;
        connect(map(), &ucGrivo::StartDrawing, this, [&](bool &) {
            if (std::exchange(pressed, true))
                return;
            QVERIFY(window()->isTracing());
            window()->motorwayPressed(2); // refused: one reading at a time
            window()->drawAllPressed();
        });
        window()->motorwayPressed(0);
        QVERIFY(pressed);
        QCOMPARE(tracedKeys(), QStringList{QStringLiteral("A1,1,15:15")});
        QVERIFY(!window()->isTracing());
    }

    void qtNamesItsOwnButtonsInItalian()
    {
        QTranslator *translator = basMain::InstallQtTranslations();
        QVERIFY2(translator, "Qt's Italian translations (qt6-translations-l10n) are not installed");
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        const QString yes = box.button(QMessageBox::Yes)->text(), cancel = box.button(QMessageBox::Cancel)->text();
        QCoreApplication::removeTranslator(translator);
        delete translator;
        QCOMPARE(yes, QStringLiteral("&Sì"));
        QCOMPARE(cancel, QStringLiteral("Annulla"));
    }
};

QTEST_MAIN(tst_corvena)
#include "tst_corvena.moc"
