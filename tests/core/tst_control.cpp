// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "GrivoLibrary_p.h"
#include "LocaleForms.h"
#include "RecordingDialogs.h"
#include "RecordingMenuPresenter.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/basConvert.h>
#include <grivo/ucGrivo.h>

#include <QLabel>
#include <QMetaMethod>
#include <QSqlDatabase>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using grivo::Dialogs;

class tst_control : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<ucGrivo> control;

    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }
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
        const QLabel *icon = control->findChild<QLabel *>(QStringLiteral("pic_icon"));
        QVERIFY(icon);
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

    void newBackgroundWipesTheDrawing_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QColor>("background");
        QTest::newRow("back colour") << false << QColor(0x30, 0x20, 0x10);
        QTest::newRow("picture") << true << QColor(Qt::darkGreen);
    }
    void newBackgroundWipesTheDrawing()
    {
        QFETCH(bool, picture);
        QFETCH(QColor, background);
        control->DrawLine(0, 0, 3000, 3000);
        const QImage before = surface()->image();
        if (picture) {
            QPixmap map(before.deviceIndependentSize().toSize()); // the bitmap keeps its size
            map.fill(background);
            control->setPicture(map);
        } else {
            control->setBackColor(0x102030);
        }
        QCOMPARE(surface()->image().size(), before.size());
        QCOMPARE(colorAt(surface()->image(), 100, 100), background);
        QCOMPARE(colorAt(before, 100, 100), QColor(Qt::red)); // a bitmap handed out earlier stays as it was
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
        RecordingMenuPresenter popup; // the right press opens the popup menu, closed without a choice
        QTest::mousePress(control.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(0, 5));
        QTest::mousePress(surface(), Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(popup.shown.size(), 1);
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
        QCOMPARE(grivo::LocaleForms::detectShortDatePattern(shortDate), pattern);
    }

    void localeFormsFollowTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("separator");
        QTest::newRow("Italian") << "it_IT" << "dd/mm/yy" << ",";
        QTest::newRow("US") << "en_US" << "mm/dd/yy" << ".";
        QTest::newRow("Japanese") << "ja_JP" << "yy/mm/dd" << ".";
        QTest::newRow("German") << "de_DE" << "dd/mm/yy" << ",";
    }
    void localeFormsFollowTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, separator);
        QLocale::setDefault(QLocale(locale));
        const grivo::LocaleForms forms = grivo::LocaleForms::current();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(forms.shortDatePattern, pattern);
        QCOMPARE(forms.decimalSeparator, separator);
    }

    void libraryFolderEndsInASeparator()
    {
        QCOMPARE(GrivoLibrary::withTrailingSeparator(QStringLiteral("/opt/grivo")), QStringLiteral("/opt/grivo/"));
        QCOMPARE(GrivoLibrary::withTrailingSeparator(QStringLiteral("/opt/grivo/")), QStringLiteral("/opt/grivo/"));
        const QString folder = GrivoLibrary::libraryFolder();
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
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x68030023, {70000}); }), 6); // DrawWidth is an Integer
    }

    void lateBoundCallersPassAnyValueKind_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("MinX put, a number") << 0x68030012 << QVariantList{12.5} << QByteArray("MinX") << QVariant(13.0f);
        QTest::newRow("MaxX put, a text") << 0x68030011 << QVariantList{QStringLiteral("250")} << QByteArray("MaxX") << QVariant(250.0f);
        QTest::newRow("MinY put, a date") << 0x68030010 << QVariantList{QDate(2000, 1, 1)} << QByteArray("MinY") << QVariant(36526.0f);
        QTest::newRow("MaxY put, a Long") << 0x6803000f << QVariantList{200} << QByteArray("MaxY") << QVariant(200.0f);
        QTest::newRow("Delay put, a text") << 0x68030024 << QVariantList{QStringLiteral("12")} << QByteArray("Delay") << QVariant(12.0f);
        QTest::newRow("DrawWidth put, a Double") << 0x68030023 << QVariantList{3.0} << QByteArray("DrawWidth") << QVariant::fromValue<short>(3);
        QTest::newRow("ViewPoints put, a text") << 0x68030013 << QVariantList{QStringLiteral("True")} << QByteArray("ViewPoints") << QVariant(true);
        QTest::newRow("BaseStep put, empty") << 0x68030026 << QVariantList{QVariant()} << QByteArray("BaseStep") << QVariant(0.0f);
        QTest::newRow("Title put, a number") << 0x68030016 << QVariantList{42} << QByteArray("Title") << QVariant(QStringLiteral("42"));
        QTest::newRow("ForeColor put, a system colour") << 0x6803001b << QVariantList{int(0x80000008)} << QByteArray("ForeColor")
                                                        << QVariant(0x80000008u);
        QTest::newRow("LeftScale put, a Long") << 0x6803000d << QVariantList{600} << QByteArray("LeftScale") << QVariant(600.0f);
        QTest::newRow("MapStyle put, a number") << 0x68030007 << QVariantList{1} << QByteArray("MapStyle")
                                                << QVariant::fromValue(ucGrivo::ScaleSystem);
    }
    void lateBoundCallersPassAnyValueKind()
    {
        QFETCH(int, id);
        QFETCH(QVariantList, arguments);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        control->invokeDispatch(id, arguments);
        QCOMPARE(control->property(property.constData()), expected);
        const QVariant lateBound = control->invokeDispatch(id);
        QCOMPARE(lateBound, expected);
        // Singles and Integers are declared wider for Qt's tools, never for a late-bound caller.
        QCOMPARE(lateBound.metaType(), expected.metaType());
    }

    void valuesNoRangeCanHoldAreRefused_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("BaseStep NaN") << QByteArray("BaseStep") << QVariant(std::nanf("")) << 13;
        QTest::newRow("Delay NaN") << QByteArray("Delay") << QVariant(std::nanf("")) << 13;
        QTest::newRow("LeftScale NaN") << QByteArray("LeftScale") << QVariant(std::nanf("")) << 13;
        QTest::newRow("BottomScale NaN") << QByteArray("BottomScale") << QVariant(std::nanf("")) << 13;
        QTest::newRow("MinX NaN") << QByteArray("MinX") << QVariant(std::nan("")) << 13;
        QTest::newRow("MaxY 1e300") << QByteArray("MaxY") << QVariant(1e300) << 6;
        QTest::newRow("MaxX infinite") << QByteArray("MaxX") << QVariant(HUGE_VAL) << 6;
        QTest::newRow("MinY as a text, -1e39") << QByteArray("MinY") << QVariant(QStringLiteral("-1e39")) << 6;
    }
    void valuesNoRangeCanHoldAreRefused()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, error);
        control->setMapStyle(ucGrivo::ScaleSystem);
        const QVariant before = control->property(property.constData());
        const QMetaProperty meta = control->metaObject()->property(control->metaObject()->indexOfProperty(property));
        QCOMPARE(raisedError([&] { meta.write(control.get(), value); }), error);
        QCOMPARE(control->property(property.constData()), before);
        // Infinity is a value beyond the clamp, not an error.
        if (meta.metaType() == QMetaType::fromType<float>()) {
            QVERIFY(control->setProperty(property.constData(), QVariant(HUGE_VALF)));
            QVERIFY(std::isfinite(control->property(property.constData()).toFloat()));
        }
    }

    void lateBoundMistakesGetTheirErrors()
    {
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x68030024, {QStringLiteral("presto")}); }), 13); // Delay
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x68030021, {QStringLiteral("x")}); }), 383);     // Errore is read-only
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x60030063, {1}); }), 450);                      // Point_Count takes none
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x68030023, {1e10}); }), 6);                     // DrawWidth overflows
        // The enumerations are Longs: other numbers are stored without error (MapStyle keeps
        // them; the surface takes any border style but 1 as none).
        control->invokeDispatch(0x68030007, {31097});
        QCOMPARE(int(control->MapStyle()), 31097);
        control->invokeDispatch(0x68030025, {-1});
        QCOMPARE(control->BorderStyle(), ucGrivo::None);
        control->invokeDispatch(0x68030025, {1});
        QCOMPARE(control->BorderStyle(), ucGrivo::FixedSingle);
    }

    void pointItemByIdReturnsThePoint()
    {
        control->invokeDispatch(0x60030060, {1500, QStringLiteral("2310"), QStringLiteral("casa")});
        for (const QVariant &index : {QVariant(1), QVariant(QStringLiteral("casa")), QVariant(1.0)}) {
            auto *point = control->invokeDispatch(0x60030061, {index}).value<tyPoint *>();
            QVERIFY(point);
            QCOMPARE(point->x().toInt(), 1500);
            QCOMPARE(point->Y().toString(), QStringLiteral("2310"));
        }
        QCOMPARE(raisedError([&] { control->invokeDispatch(0x60030061, {7}); }), 9);
    }

    // Every member answers a late-bound call with values of the kinds such a caller passes:
    // a result, or one of the control's own errors, never a crash or "not supported".
    void everyMemberWorksWhenCalledById()
    {
        const QHash<QByteArray, QVariantList> methodArguments = {
            {"DisegnaTracciato", {QStringLiteral("A1")}},
            {"TextHeight", {QStringLiteral("Ag")}},
            {"TextWidth", {42}},
            {"DrawLine", {0, QStringLiteral("15"), 300.5, QDate(1900, 1, 1)}},
            {"Point_Add", {1500, QStringLiteral("2310"), QVariant()}},
            {"Point_Item", {1}},
            {"Point_Index", {QStringLiteral("1500:2310")}},
            {"PrintText", {QDateTime(QDate(2006, 5, 4), QTime(0, 0))}},
        };
        const QMetaObject *meta = control->metaObject();
        for (const auto &entry : ucGrivo::dispatchTable()) {
            QList<QVariantList> calls;
            const int propertyIndex = meta->indexOfProperty(entry.member);
            if (propertyIndex >= 0) {
                const QVariant current = control->invokeDispatch(entry.id);
                calls.append(QVariantList{});
                if (meta->property(propertyIndex).isWritable())
                    calls.append(QVariantList{current}); // what was read goes back in
            } else {
                calls.append(methodArguments.value(entry.member));
            }
            for (const QVariantList &arguments : calls) {
                const int number = raisedError([&] { control->invokeDispatch(entry.id, arguments); });
                QVERIFY2(number != 438 && number != 450 && number != 13, entry.member);
            }
        }
    }

    // --- Life cycle --------------------------------------------------------------------------

    void chartNeedsNoRouteDatabase()
    {
        qputenv("GRIVO_ROUTE_DATABASE", QByteArrayLiteral("/nonexistent/grivo.mdb"));
        recreate(true);
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QVERIFY(control->SetScaleUnit());
        qunsetenv("GRIVO_ROUTE_DATABASE");
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QVERIFY(surface()->image().pixelColor(surface()->image().width() / 2, surface()->image().height() / 2) != QColor());
    }

    void constructionOpensNothingAndAsksNothing()
    {
        qputenv("GRIVO_ROUTE_DATABASE", QByteArrayLiteral("/nonexistent/grivo.mdb"));
        recreate(true); // map mode: the database would be opened at run time
        QVERIFY(dialogs->requests().isEmpty());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        control->show(); // now it is needed, and its failure is said
        qunsetenv("GRIVO_ROUTE_DATABASE");
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().icon, Dialogs::Icon::Critical);
        control.reset();
        QCOMPARE(dialogs->requests().size(), 1); // the destructor asks nothing
    }

    void sizeHintIsTheNewControlSize()
    {
        const auto *parent = new QWidget;
        std::unique_ptr<const QWidget> owner(parent);
        auto *layoutChild = new ucGrivo(const_cast<QWidget *>(parent), host.get());
        QCOMPARE(layoutChild->sizeHint(), QSize(640, 413)); // 9600 x 6200 twips at 15 twips a pixel
    }

    // --- Qt's conventions ----------------------------------------------------------------------

    void notificationsOnlyForRealChanges_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("BaseStep") << QByteArray("BaseStep") << QVariant(45.0f);
        QTest::newRow("Title") << QByteArray("Title") << QVariant(QStringLiteral("Titolo"));
        QTest::newRow("MinX") << QByteArray("MinX") << QVariant(5);
        QTest::newRow("ForeColor") << QByteArray("ForeColor") << QVariant(0x00FF00u);
        QTest::newRow("ViewGrid") << QByteArray("ViewGrid") << QVariant(true);
    }
    void notificationsOnlyForRealChanges()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        const QMetaProperty meta = control->metaObject()->property(control->metaObject()->indexOfProperty(property));
        QSignalSpy notified(control.get(), meta.notifySignal());
        QSignalSpy reported(control.get(), &ucGrivo::propertyChanged);
        QVERIFY(control->setProperty(property, value));
        QVERIFY(control->setProperty(property, value));
        QCOMPARE(notified.size(), 1);        // the value changed once
        QCOMPARE(reported.count(QVariantList{QString::fromLatin1(property)}), 2); // every put reaches the host
    }

    void enabledAndFontAgreeWhicheverWayTheyAreSet()
    {
        QWidget *widget = control.get();
        QSignalSpy enabled(control.get(), &ucGrivo::EnabledChanged);
        QSignalSpy reported(control.get(), &ucGrivo::propertyChanged);
        widget->setEnabled(false);
        QVERIFY(!control->Enabled());
        QCOMPARE(control->property("Enabled"), QVariant(false));
        QCOMPARE(enabled.size(), 1);
        QVERIFY(reported.contains(QVariantList{QStringLiteral("Enabled")}));
        QVERIFY(!control->Disegna()); // a disabled control does not trace

        const float before = control->TextWidth(QStringLiteral("Grivo")); // measured in the old font
        QFont big(QStringLiteral("Liberation Serif"));
        big.setPointSize(30);
        widget->setFont(big);
        QCOMPARE(control->Font(), big);
        QCOMPARE(control->property("Font").value<QFont>(), big);
        QCOMPARE(control->TextWidth(QStringLiteral("Grivo")), float(QFontMetricsF(big).horizontalAdvance(QStringLiteral("Grivo")) * 15));
        QVERIFY(control->TextWidth(QStringLiteral("Grivo")) > before);
        QVERIFY(reported.contains(QVariantList{QStringLiteral("Font")}));
    }

    void handlerFailuresNeverReachTheEventLoop()
    {
        connect(control.get(), &ucGrivo::MouseDown, this, [](short &, short &, float &, float &) {
            throw grivo::Error(1023, QStringLiteral("dal gestore"));
        });
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(control.get(), Qt::LeftButton, {}, QPoint(0, 0)); // on the frame
        QCOMPARE(control->Errore(), QStringLiteral("dal gestore"));
    }

    void pointOnADateAxisIsReportedAsADate()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMinX(QDate(2006, 1, 1));
        control->setMaxX(QDate(2006, 12, 31));
        QString description;
        const double dayNumber = 36526; // 1 January 2000
        QCOMPARE(raisedError([&] { control->Point_Add(dayNumber, 50); }, &description), 1024);
        const QString asDate = grivo::convert::text(grivo::Variant::date(dayNumber));
        QVERIFY2(description.startsWith(QStringLiteral("X: ''") + asDate + QStringLiteral("''")), qPrintable(description));
    }
};

QTEST_MAIN(tst_control)
#include "tst_control.moc"
