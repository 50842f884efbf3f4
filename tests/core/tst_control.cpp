#include "GrivoLibrary_p.h"
#include "RecordingDialogs.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

using grivo::Dialogs;

class tst_control : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<ucGrivo> control;

    grivo::DrawingSurface *surface() const { return ucGrivoPrivate::get(control.get())->pic_main; }
    void recreate(bool runTime)
    {
        control.reset();
        host = std::make_unique<TestHost>(runTime);
        control = std::make_unique<ucGrivo>(nullptr, host.get());
    }

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        recreate(true);
    }
    void cleanup()
    {
        control.reset();
        dialogs.reset();
    }

    void newControlHasTheDocumentedValues()
    {
        QCOMPARE(control->BaseStep(), 30.0f);
        QCOMPARE(control->Delay(), 0.0f);
        QCOMPARE(control->DrawWidth(), short(1));
        QCOMPARE(control->BackColor(), 0xFFC0C0u);
        QCOMPARE(control->ForeColor(), 255u);
        QCOMPARE(control->Width(), 9600);
        QCOMPARE(control->Height(), 6200);
        QCOMPARE(control->MapStyle(), ucGrivo::Grivo);
        QCOMPARE(control->MinX().toFloat(), 0.0f);
        QCOMPARE(control->MaxY().toFloat(), 100.0f);
        QCOMPARE(control->UnitX(), 10);
        QCOMPARE(control->LeftScale(), 480.0f);
        QCOMPARE(control->TopScale(), 240.0f);
        QVERIFY(control->EnableMenu());
        QVERIFY(control->AutoRedraw());
        QVERIFY(!control->FlagExit());
        QVERIFY(control->Errore().isEmpty());
        QCOMPARE(control->MouseValueX(), QVariant::fromValue<short>(0));
        QCOMPARE(colorAt(surface()->image(), 5, 5), QColor(0xC0, 0xC0, 0xFF)); // 0xFFC0C0 is BGR
        const QLabel *icon = ucGrivoPrivate::get(control.get())->pic_icon;
        QVERIFY(icon->isHidden());
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        QVERIFY(!icon->pixmap().toImage().allGray()); // the icon was really drawn
    }

    void numericPropertiesAreClamped_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("stored");
        QTest::newRow("BaseStep below 0") << QByteArray("BaseStep") << -5.0f << 0.0f;
        QTest::newRow("BaseStep above 64000") << QByteArray("BaseStep") << 70000.0f << 64000.0f;
        QTest::newRow("BaseStep at 64000") << QByteArray("BaseStep") << 64000.0f << 64000.0f;
        QTest::newRow("Delay above 60000") << QByteArray("Delay") << 60001.0f << 60000.0f;
        QTest::newRow("Delay at 60000") << QByteArray("Delay") << 60000.0f << 60000.0f;
        QTest::newRow("Delay below 0") << QByteArray("Delay") << -1.0f << 0.0f;
        QTest::newRow("Delay fraction") << QByteArray("Delay") << 0.1f << 0.1f;
    }
    void numericPropertiesAreClamped()
    {
        QFETCH(QByteArray, property);
        QFETCH(float, value);
        QFETCH(float, stored);
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        QVERIFY(control->setProperty(property, value));
        QCOMPARE(control->property(property).toFloat(), stored);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString::fromLatin1(property));
    }

    void drawWidthStaysWithinHalfTheSurface_data()
    {
        QTest::addColumn<int>("bodyWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stored");
        QTest::newRow("zero") << 9600 << 0 << 1;
        QTest::newRow("negative") << 9600 << -4 << 1;
        QTest::newRow("exactly half") << 9600 << 4785 << 4785;
        QTest::newRow("above half") << 9600 << 5000 << 4785;
        QTest::newRow("ordinary") << 9600 << 3 << 3;
        QTest::newRow("half does not fit an Integer") << 80000 << 3 << 1;
    }
    void drawWidthStaysWithinHalfTheSurface()
    {
        QFETCH(int, bodyWidth);
        QFETCH(int, width);
        QFETCH(int, stored);
        control->setWidth(bodyWidth);
        control->setDrawWidth(short(width));
        QCOMPARE(int(control->DrawWidth()), stored);
        QCOMPARE(surface()->penWidth(), stored);
    }

    void clipControlsIsAlwaysTrue()
    {
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        control->setClipControls(false);
        QVERIFY(control->ClipControls());
        QCOMPARE(changed.count(), 0);
        QVERIFY(dialogs->requests().isEmpty()); // no message at run time

        recreate(false);
        control->setClipControls(false);
        QVERIFY(control->ClipControls());
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Impossibile assegnare a una proprietà di sola lettura.") + CR + CR
                                    + QStringLiteral("La proprietà 'ClipControls' deve essere impostata a 'True'"));
        QCOMPARE(boxes[0].icon, Dialogs::Icon::Exclamation);
        QCOMPARE(boxes[0].title, QStringLiteral("Controllo grafico Grivo"));
    }

    void flagExitIsRefusedAtDesignTime()
    {
        recreate(false);
        QCOMPARE(raisedError([&] { control->setFlagExit(true); }), 382);
        QVERIFY(!control->FlagExit());
    }

    void flagExitAtRunTimeClearsTheSurface()
    {
        control->DrawLine(0, 0, 3000, 3000);
        const QColor drawn = colorAt(surface()->image(), 100, 100);
        QCOMPARE(drawn, QColor(Qt::red));
        control->setFlagExit(true);
        QVERIFY(control->FlagExit());
        QCOMPARE(colorAt(surface()->image(), 100, 100), QColor(0xC0, 0xC0, 0xFF));
        control->DrawLine(0, 0, 3000, 3000); // nothing is drawn while FlagExit is set
        QCOMPARE(colorAt(surface()->image(), 100, 100), QColor(0xC0, 0xC0, 0xFF));
    }

    void sizeKeepsTheLastValueSet()
    {
        control->setWidth(7500);
        control->setHeight(4500);
        control->show();
        control->resize(300, 200); // the host resizes
        QCOMPARE(control->Width(), 7500);
        QCOMPARE(control->Height(), 4500);
        QCOMPARE(surface()->scaleWidth(), 300 * 15.0 - 30);
    }

    void surfaceLiesFifteenTwipsInside()
    {
        QCOMPARE(surface()->pos(), QPoint(1, 1));
        QCOMPARE(surface()->scaleWidth(), 9570.0);
        QCOMPARE(surface()->scaleHeight(), 6170.0);
    }

    void autoSizeFitsTheBodyToThePicture()
    {
        QPixmap map(467, 480);
        map.fill(Qt::darkGreen);
        control->setAutoSize(true);
        control->setPicture(map);
        QCOMPARE(control->width() * 15, 7035);
        QCOMPARE(control->height() * 15, 7230);
        control->show();
        control->resize(800, 800); // the host asks for another size and gets the picture back
        QCOMPARE(control->size(), QSize(469, 482));
        QCOMPARE(control->Width(), 9600); // the stored size is what was set, not the fitted one
    }

    void autoSizeWithoutPictureFollowsTheBody()
    {
        control->setAutoSize(true);
        control->setWidth(6000);
        QCOMPARE(surface()->scaleWidth(), 5970.0);
    }

    void surfaceStaysPutWhileFlagExitIsSet()
    {
        control->setFlagExit(true);
        control->setWidth(6000);
        QCOMPARE(surface()->scaleWidth(), 9570.0);
    }

    void titleIsTrimmedAndPrintedAtRunTime_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around") << "  Rete  " << "Rete";
        QTest::newRow("blanks only") << "    " << "";
        QTest::newRow("tab kept") << "\tA " << "\tA";
    }
    void titleIsTrimmedAndPrintedAtRunTime()
    {
        QFETCH(QString, title);
        QFETCH(QString, stored);
        surface()->setRecording(true);
        control->setTitle(title);
        QCOMPARE(control->Title(), stored);
        const auto ops = surface()->recordedOps();
        if (stored.isEmpty()) {
            QVERIFY(ops.isEmpty());
        } else {
            QCOMPARE(ops.size(), 1);
            QCOMPARE(ops[0].text, stored);
            QCOMPARE(ops[0].from, QPointF(control->TextWidth(QStringLiteral("x")), 0));
        }
    }

    void currentPositionReturnsTheValueSet()
    {
        control->setCurrentX(300);
        control->setCurrentY(450);
        QCOMPARE(surface()->currentX(), 300.0);
        control->DrawLine(0, 0, 1500, 1500);
        QCOMPARE(control->CurrentX(), 300.0f);
        QCOMPARE(control->CurrentY(), 450.0f);
        QCOMPARE(surface()->currentX(), 1500.0);
    }

    void framePressIsASurfacePress()
    {
        QList<QList<float>> presses; // button, shift, x, y
        connect(control.get(), &ucGrivo::MouseDown, this,
                [&](short &button, short &shift, float &x, float &y) { presses.append({float(button), float(shift), x, y}); });
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTest::mousePress(control.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(0, 5));
        QTest::mousePress(surface(), Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(presses.size(), 2);
        QCOMPARE(presses[0], (QList<float>{1, 1, 0, 75})); // not shifted by the frame
        QCOMPARE(presses[1], (QList<float>{2, 0, 150, 300}));
    }

    void noMouseEventsAtDesignTime()
    {
        recreate(false);
        int presses = 0;
        connect(control.get(), &ucGrivo::MouseDown, this, [&](short &, short &, float &, float &) { ++presses; });
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(presses, 0);
    }

    void shortDatePatternFromTheLocale_data()
    {
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("31/03/99") << "31/03/99" << "dd/mm/yy";
        QTest::newRow("03/31/1999") << "03/31/1999" << "mm/dd/yy";
        QTest::newRow("3/31/99") << "3/31/99" << "mm/dd/yy";
        QTest::newRow("99/03/31") << "99/03/31" << "yy/mm/dd";
        QTest::newRow("1999/03/31") << "1999/03/31" << "yy/mm/dd";
        QTest::newRow("1999-03-31") << "1999-03-31" << "dd/mm/yy";
        QTest::newRow("31.03.1999") << "31.03.1999" << "dd/mm/yy";
        QTest::newRow("one slash") << "31/03" << "dd/mm/yy";
    }
    void shortDatePatternFromTheLocale()
    {
        QFETCH(QString, shortDate);
        QFETCH(QString, pattern);
        QCOMPARE(GrivoLibrary::detectShortDatePattern(shortDate), pattern);
    }

    void creationDetectsTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("separator");
        QTest::newRow("Italian") << "it_IT" << "dd/mm/yy" << ",";
        QTest::newRow("US") << "en_US" << "mm/dd/yy" << ".";
        QTest::newRow("Japanese") << "ja_JP" << "yy/mm/dd" << ".";
        QTest::newRow("German") << "de_DE" << "dd/mm/yy" << ",";
    }
    void creationDetectsTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, separator);
        QLocale::setDefault(QLocale(locale));
        recreate(true);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(GrivoLibrary::ShortDatePattern, pattern);
        QCOMPARE(GrivoLibrary::DecimalSeparator, separator);
    }

    void libraryFolderEndsInASeparator()
    {
        QCOMPARE(GrivoLibrary::withTrailingSeparator(QStringLiteral("/opt/grivo")), QStringLiteral("/opt/grivo/"));
        QCOMPARE(GrivoLibrary::withTrailingSeparator(QStringLiteral("/opt/grivo/")), QStringLiteral("/opt/grivo/"));
        const QString folder = ucGrivoPrivate::get(control.get())->ControlFolder;
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("libgrivo.so")));
    }

    void everyDispatchIdReachesItsMember()
    {
        const QMetaObject *meta = control->metaObject();
        QSet<int> ids;
        for (const auto &entry : ucGrivo::dispatchTable()) {
            QVERIFY2(!ids.contains(entry.id), entry.member);
            ids.insert(entry.id);
            bool found = meta->indexOfProperty(entry.member) >= 0;
            for (int i = meta->methodOffset(); !found && i < meta->methodCount(); ++i)
                found = meta->method(i).methodType() == QMetaMethod::Method && meta->method(i).name() == entry.member;
            QVERIFY2(found, entry.member);
        }
        QCOMPARE(ids.size(), 59);
    }

    void lateBoundCallsGoThroughTheTable()
    {
        control->invokeDispatch(0x68030026, {QVariant(70000)});          // BaseStep put
        QCOMPARE(control->invokeDispatch(0x68030026).toFloat(), 64000.0f); // BaseStep get
        QVERIFY(control->invokeDispatch(0x60030060, {1500, 2310, QString()}).toBool()); // Point_Add
        QCOMPARE(control->invokeDispatch(0x60030063).toInt(), 1);          // Point_Count
        QCOMPARE(control->invokeDispatch(0x60030062, {QStringLiteral("1500:2310")}).toInt(), 1);
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x12345); }), 438);
    }

    void membersNotInThisBuildFailLoudly()
    {
        QCOMPARE(raisedError([&] { control->About(); }), 445);
        QCOMPARE(raisedError([&] { control->EditScaleSetting(); }), 445);
    }
};

QTEST_MAIN(tst_control)
#include "tst_control.moc"
