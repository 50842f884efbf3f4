// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include <grivo/PropertyBag.h>
#include <grivo/PropertyFile.h>
#include "RecordingDialogs.h"
#include "RouteFixture.h"
#include "SpecialFiles.h"
#include "SurfaceSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include <grivo/ucGrivo.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using grivo::Dialogs;
using grivo::PropertyBag;
using grivo::PropertyFile;

Q_DECLARE_METATYPE(SpecialFile)

namespace {

// Builds a test picture filled with the given colour, with its top-left quarter painted black. For
// example, 467 x 480 gets a 233 x 240 black block because of integer division, so a picture
// flipped or shifted in a round trip no longer matches pixel for pixel.
QPixmap testPicture(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::black); // not one flat colour
    painter.end();
    return QPixmap::fromImage(image);
}

// A picture held as a pixmap (the control) or an image (the file form), as pixels.
QImage imageOf(const QVariant &picture)
{
    // The variant's type picks the conversion, and anything that is not a QImage is taken as a
    // QPixmap. So a null QVariant becomes a null pixmap and then a null image rather than failing.
    const QImage image = picture.typeId() == QMetaType::QImage ? picture.value<QImage>() : picture.value<QPixmap>().toImage();
    // Both sides are brought to one format, so a pixmap built in memory and an image decoded from
    // a file compare equal when their pixels agree, even if Qt chose different formats for them.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool isPicture(const QVariant &value)
{
    // Only these two types count as pictures here; a picture held in any other form is not
    // recognised.
    return value.typeId() == QMetaType::QPixmap || value.typeId() == QMetaType::QImage;
}

bool samePixels(const QVariant &a, const QVariant &b)
{
    const QImage left = imageOf(a), right = imageOf(b);
    // Sizes are compared first, so pictures of different dimensions are unequal before any pixel
    // is looked at.
    return left.size() == right.size() && left == right;
}

// A stored value as the bag compares it, pictures by their pixels (a file gives a new image).
bool sameStored(const QVariant &a, const QVariant &b)
{
    // Pixels decide only when both sides are pictures. A picture against a non-picture, or two
    // non-pictures, falls through to the bag's own rule, so these tests compare exactly as the bag
    // does apart from pictures.
    if (isPicture(a) && isPicture(b))
        return samePixels(a, b);
    return PropertyBag::sameValue(a, b);
}

// A property's value against what the test expects, whatever Qt type the getter returns.
bool sameProperty(const QVariant &actual, const QVariant &expected)
{
    // The expected value's type picks the rule. Strings and booleans also require the getter to
    // return that very type, so a getter that gave "0" for a number, or 1 for true, would fail.
    // Every other type is compared as a double, so a short 3 matches an int 3.
    switch (expected.typeId()) {
    case QMetaType::QPixmap:
        return samePixels(actual, expected);
    case QMetaType::QFont:
        return actual.value<QFont>() == expected.value<QFont>();
    case QMetaType::QString:
        return actual.typeId() == QMetaType::QString && actual.toString() == expected.toString();
    case QMetaType::Bool:
        return actual.typeId() == QMetaType::Bool && actual.toBool() == expected.toBool();
    case QMetaType::QDateTime:
        return actual.toDateTime() == expected.toDateTime();
    default:
        // Numbers of different Qt types meet as doubles. For example, an expected 0x808080u and a
        // getter's 8421504 are equal, and a float 12.5 matches 12.5.
        return actual.canConvert<double>() && actual.toDouble() == expected.toDouble();
    }
}

// Gives a date as a whole count of days from the fixed day in the code, as a double. Days before
// that fixed day come out negative.
double serialOf(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY in a void helper returns only from this helper, but the failure is still recorded
    // against the running test. WriteOnly truncates any earlier contents of the file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray storedFile(const QJsonArray &entries)
{
    // Hand-builds a property file in the form the tests expect the loader to accept: a format
    // marker, version 1 and an array of entries. Tests use it to write both valid and damaged
    // files.
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("grivo-properties")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("properties"), entries}})
        .toJson();
}

QString quoted(const QString &file)
{
    // Error messages are checked for the path in double quotes, so a test proves the file itself
    // is named and not just some text that contains the path.
    return QLatin1Char('"') + file + QLatin1Char('"');
}

QJsonObject entry(const QString &key, const QString &type, const QJsonValue &value)
{
    // Builds one plain key/type/value entry. Picture entries that carry "file" or "data" instead
    // of a value are built by hand in the tests that need them.
    return {{QStringLiteral("key"), key}, {QStringLiteral("type"), type}, {QStringLiteral("value"), value}};
}

// The entries of a stored file by key.
QMap<QString, QJsonObject> entriesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty map.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QJsonObject> entries;
    // Text that is not JSON parses to an empty document, whose missing "properties" array gives no
    // entries rather than an error.
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("properties")).toArray();
    for (const QJsonValue &item : array)
        entries.insert(item.toObject().value(QLatin1String("key")).toString(), item.toObject());
    return entries;
}

} // namespace

class tst_persistence : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole run. It holds the route database and every file the tests
    // write, and is removed when the test object is destroyed.
    QTemporaryDir folder;
    // Kept so that cleanup can point the environment back at the real database after a test aims
    // it at a missing file.
    QString routeDatabase;
    // Made in init before the control, and dropped in cleanup after it. Tests read back its
    // recorded messages() and requests().
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    std::unique_ptr<TestHost> host;
    // The control is given a raw pointer to host, so host must still exist whenever the control
    // does.
    std::unique_ptr<ucGrivo> control;

    void recreate(bool runTime)
    {
        // The old control goes first, while the host it was given is still alive. Only then is
        // that host replaced, so no control is ever left holding a pointer to a host that has been
        // destroyed.
        control.reset();
        host = std::make_unique<TestHost>(runTime);
        control = std::make_unique<ucGrivo>(nullptr, host.get());
    }
    QString path(const QString &name) const { return folder.filePath(name); }
    // Because the bag keeps only values that differ from their defaults, the keys of this bag list
    // exactly what the control has moved off its defaults.
    PropertyBag written() const
    {
        PropertyBag bag;
        control->WriteProperties(bag);
        return bag;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every later path relies on the folder, so a failure to create it stops the whole run.
        QVERIFY(folder.isValid());
        routeDatabase = path(QStringLiteral("grivo.mdb"));
        makeRouteDatabase(routeDatabase);
        // The variable is set once for the run, and every control made afterwards looks for its
        // route database through it. encodeName gives the path in the local file-name encoding.
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(routeDatabase));
    }
    void init()
    {
        // A fresh recorder for each test means message counts start at zero. Each test also begins
        // with a new run-time control.
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        recreate(true);
    }
    void cleanup()
    {
        control.reset();
        dialogs.reset();
        // Some tests aim the variable at a missing database, so it is restored here and the next
        // test's control finds the real one.
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(routeDatabase));
    }

    // --- The bag ---------------------------------------------------------------------------

    void bagStoresOnlyWhatDiffersFromTheDefault_data()
    {
        // Each row stores a value against a default. The value should be kept only when the bag
        // judges it different from that default.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<bool>("stored");
        // Numbers match across Qt types: a float 0 equals a short 0, and an int 9600 equals a
        // double 9600. Only 0.5 against 0 differs, so only that row is stored.
        QTest::newRow("Single 0, Integer 0") << QVariant(0.0f) << QVariant::fromValue<short>(0) << false;
        QTest::newRow("Single 100, Single 100") << QVariant(100.0f) << QVariant(100.0f) << false;
        QTest::newRow("Long 9600, Double 9600") << QVariant(9600) << QVariant(9600.0) << false;
        QTest::newRow("Single 0.5, Integer 0") << QVariant(0.5f) << QVariant::fromValue<short>(0) << true;
        // A boolean is not treated as a number, and number-like text is not treated as a number
        // either. So false against 0, and "0" against 0, both count as different and are kept.
        QTest::newRow("False is no number") << QVariant(false) << QVariant::fromValue<short>(0) << true;
        QTest::newRow("True, True") << QVariant(true) << QVariant(true) << false;
        QTest::newRow("text, empty text") << QVariant(QStringLiteral("Rete")) << QVariant(QString()) << true;
        QTest::newRow("number text is no number") << QVariant(QStringLiteral("0")) << QVariant(0) << true;
        QTest::newRow("empty picture") << QVariant::fromValue(QPixmap()) << QVariant::fromValue(QPixmap()) << false;
        QTest::newRow("a picture") << QVariant::fromValue(testPicture(4, 4, Qt::red)) << QVariant::fromValue(QPixmap()) << true;
        QTest::newRow("same font") << QVariant::fromValue(QFont(QStringLiteral("Arial"), 10))
                                   << QVariant::fromValue(QFont(QStringLiteral("Arial"), 10)) << false;
        QTest::newRow("other font") << QVariant::fromValue(QFont(QStringLiteral("Arial"), 12))
                                    << QVariant::fromValue(QFont(QStringLiteral("Arial"), 10)) << true;
    }
    void bagStoresOnlyWhatDiffersFromTheDefault()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, defaultValue);
        QFETCH(bool, stored);
        PropertyBag bag;
        // The bag is written with a default, so it decides for itself whether the key is kept.
        bag.write(QStringLiteral("Key"), value, defaultValue);
        QCOMPARE(bag.contains(QStringLiteral("Key")), stored);
        // Reading an absent key gives back the default passed in. That is why a row that stores
        // nothing expects the default rather than its value.
        QVERIFY(sameStored(bag.read(QStringLiteral("Key"), defaultValue), stored ? value : defaultValue));
    }

    void bagKeysDifferingInCaseAreOneKey()
    {
        PropertyBag bag;
        bag.write(QStringLiteral("autosize"), true, false);
        // Delay 5 differs from its default of 0, so it is kept.
        bag.write(QStringLiteral("Delay"), 5.0f, 0.0f);
        // The spelling differs only in case, so this replaces the value under "autosize". The text
        // "True" is not the boolean false, so it is kept, but it keeps the spelling of the first
        // write.
        bag.write(QStringLiteral("AutoSize"), QStringLiteral("True"), false);
        // Keys are listed in the order they were first written, with the spelling first used.
        QCOMPARE(bag.keys(), QStringList({QStringLiteral("autosize"), QStringLiteral("Delay")}));
        QCOMPARE(bag.read(QStringLiteral("AUTOSIZE"), false), QVariant(QStringLiteral("True")));

        // Writing a key at its default removes any stored value, whatever case the key is spelled
        // in.
        bag.write(QStringLiteral("AutoSize"), false, false); // back to its default: gone
        QVERIFY(!bag.contains(QStringLiteral("autosize")));
        // The removed key is still remembered as written at its default, and the lookup ignores
        // case.
        QVERIFY(bag.writtenAtDefault(QStringLiteral("AUTOSIZE")));
        QCOMPARE(bag.keys(), QStringList{QStringLiteral("Delay")});
    }

    // --- Reading ---------------------------------------------------------------------------

    void emptyStoreGivesTheDefaults_data()
    {
        QTest::addColumn<bool>("runTime");
        QTest::addColumn<bool>("databaseExists");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("openConnections");
        // With a database, the run-time control opens one connection and shows no message. Without
        // one, it shows one Critical message and opens nothing. A design-time control does
        // neither.
        QTest::newRow("run time") << true << true << 0 << 1;
        QTest::newRow("run time, no route database") << true << false << 1 << 0;
        QTest::newRow("design time") << false << false << 0 << 0;
    }
    void emptyStoreGivesTheDefaults()
    {
        QFETCH(bool, runTime);
        QFETCH(bool, databaseExists);
        QFETCH(int, messages);
        QFETCH(int, openConnections);
        // This must happen before recreate: the new control looks up the route database only when
        // it is built or read, not later.
        if (!databaseExists)
            qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(path(QStringLiteral("missing.mdb"))));
        recreate(runTime);
        // Values from an earlier load all go back to their defaults.
        control->setBaseStep(12);
        control->setWidth(5000);
        control->setBackColor(0);
        control->setDrawWidth(4);
        control->setEnableMenu(false);
        control->setEnabled(false);
        QVERIFY(!written().isEmpty());

        control->ReadProperties(PropertyBag());

        // No keys at all means every property the control writes is back at its default.
        QCOMPARE(written().keys(), QStringList());
        QCOMPARE(control->BaseStep(), 30.0f);
        QCOMPARE(control->Width(), 9600);
        // 6200 twips at 15 twips a pixel is 413.3, and the height below comes out as 413.
        QCOMPARE(control->Height(), 6200);
        QCOMPARE(control->size(), QSize(640, 413)); // 9600 x 6200 twips at 15 twips a pixel
        QCOMPARE(surfaceOf(control.get())->penWidth(), 1);
        // The pixel at (5, 5) shows what the surface was painted with after the empty read, so the
        // zero back colour set above must no longer show.
        QCOMPARE(colorAt(surfaceOf(control.get())->image(), 5, 5), QColor(0xC0, 0xC0, 0xFF));
        QVERIFY(control->Enabled());

        QCOMPARE(dialogs->messages().size(), messages);
        if (messages)
            QCOMPARE(dialogs->messages().first().icon, Dialogs::Icon::Critical);
        int open = 0;
        // database(name, false) only looks the connection up and never opens it, so the count
        // reflects what the control itself opened.
        for (const QString &name : QSqlDatabase::connectionNames())
            open += QSqlDatabase::database(name, false).isOpen() ? 1 : 0;
        QCOMPARE(open, openConnections);
        if (runTime)
            QCOMPARE(control->Point_Count(), 0);
        else
            QCOMPARE(raisedError([this] { control->Point_Count(); }), 91);
    }

    void runTimeSetupHappensOnce()
    {
        // With the database missing, run-time setup reports one message. Showing the control and
        // reading again must not repeat the setup, so the count stays at 1.
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(path(QStringLiteral("missing.mdb"))));
        recreate(true);
        control->ReadProperties(PropertyBag());
        control->show(); // the first show needs no second attempt
        control->ReadProperties(PropertyBag());
        QCOMPARE(dialogs->messages().size(), 1);
    }

    void dateAxisOnTheNumberDefaultsSpansTheCurrentYear_data()
    {
        // The expected bounds are the day counts of the current year's first and last days. They
        // are worked out in the same way the test expects the control to work them out.
        const int year = QDate::currentDate().year();
        const double first = serialOf(QDate(year, 1, 1));
        const double last = serialOf(QDate(year, 12, 31));
        QTest::addColumn<bool>("runTime");
        QTest::addColumn<int>("mapStyle");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QVariant>("storedMin");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // With MapStyle 1 and either date flag, both run time and design time expect the axis to
        // span the current year.
        QTest::newRow("x axis") << true << 1 << "XAsDate" << QVariant() << first << last;
        QTest::newRow("y axis") << true << 1 << "YAsDate" << QVariant() << first << last;
        QTest::newRow("x axis, design time") << false << 1 << "XAsDate" << QVariant() << first << last;
        QTest::newRow("y axis, design time") << false << 1 << "YAsDate" << QVariant() << first << last;
        // A stored minimum survives, and only the missing maximum is filled in with the year's
        // end.
        QTest::newRow("stored minimum kept") << true << 1 << "XAsDate" << QVariant(36526.0f) << 36526.0 << last;
        // MapStyle 0 leaves the number defaults in place even though the date flag is set.
        QTest::newRow("map mode keeps the numbers") << true << 0 << "XAsDate" << QVariant() << 0.0 << 100.0;
    }
    void dateAxisOnTheNumberDefaultsSpansTheCurrentYear()
    {
        QFETCH(bool, runTime);
        QFETCH(int, mapStyle);
        QFETCH(QString, flag);
        QFETCH(QVariant, storedMin);
        QFETCH(double, min);
        QFETCH(double, max);
        // The first letter of the flag names the axis: "XAsDate" gives "X", so the keys checked
        // are MinX and MaxX.
        const QString axis = flag.left(1);
        PropertyBag bag;
        bag.insert(QStringLiteral("MapStyle"), mapStyle);
        bag.insert(flag, true);
        if (storedMin.isValid())
            bag.insert(QStringLiteral("Min") + axis, storedMin);

        recreate(runTime);
        control->ReadProperties(bag);

        // What is written is what reading left in the fields, not what a getter makes of it.
        const PropertyBag out = written();
        // The read defaults 0 and 100 are what the control leaves unwritten. So in the map-mode
        // row an absent key still gives the expected number.
        QCOMPARE(out.read(QStringLiteral("Min") + axis, 0).toDouble(), min);
        QCOMPARE(out.read(QStringLiteral("Max") + axis, 100).toDouble(), max);
    }

    void storedValuesAreNotClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("DrawWidth 0") << "DrawWidth" << QVariant::fromValue<short>(0);
        // Each row holds a value outside any sensible range, such as a pen 5000 wide or a step of
        // -5. The control must keep it exactly as stored.
        QTest::newRow("DrawWidth beyond half the surface") << "DrawWidth" << QVariant::fromValue<short>(5000);
        QTest::newRow("BaseStep -5") << "BaseStep" << QVariant(-5.0f);
        QTest::newRow("Delay 70000") << "Delay" << QVariant(70000.0f);
        QTest::newRow("LeftScale beyond half the surface") << "LeftScale" << QVariant(9000.0f);
        QTest::newRow("UnitX 0") << "UnitX" << QVariant(0);
    }
    void storedValuesAreNotClamped()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        PropertyBag bag;
        bag.insert(key, value);
        control->ReadProperties(bag);
        // The property is fetched by name through Qt's property system and compared by the type of
        // the stored value.
        QVERIFY(sameProperty(control->property(key.toLatin1()), value));
        // The surface's pen always follows DrawWidth, even at 0 or 5000, so the unclamped value
        // reaches the drawing too.
        QCOMPARE(surfaceOf(control.get())->penWidth(), int(control->DrawWidth()));
    }

    void wrongTypedValueSkipsOnlyItsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("earlier");
        QTest::addColumn<QVariant>("stored");
        const QVariant text = QStringLiteral("abc");
        QTest::newRow("DrawWidth a text") << "DrawWidth" << QVariant::fromValue<short>(3) << text;
        // 70000 is beyond the range of a short, whose largest value is 32767, so it is as unusable
        // for DrawWidth as text is.
        QTest::newRow("DrawWidth beyond an Integer") << "DrawWidth" << QVariant::fromValue<short>(3) << QVariant(70000);
        QTest::newRow("BaseStep a text") << "BaseStep" << QVariant(12.0f) << text;
        QTest::newRow("AutoRedraw a text") << "AutoRedraw" << QVariant(false) << QVariant(QStringLiteral("forse"));
        QTest::newRow("Width a text") << "Width" << QVariant(5000) << text;
        QTest::newRow("BackColor a text") << "BackColor" << QVariant(0x123456u) << text;
        QTest::newRow("MinX a text") << "MinX" << QVariant(5.0f) << text;
        QTest::newRow("Title a picture") << "Title" << QVariant(QStringLiteral("Rete")) << QVariant::fromValue(testPicture(2, 2, Qt::red));
        QTest::newRow("Picture a text") << "Picture" << QVariant::fromValue(testPicture(8, 8, Qt::red)) << text;
        QTest::newRow("Font a number") << "Font" << QVariant::fromValue(QFont(QStringLiteral("Liberation Serif"), 14)) << QVariant(12);
        QTest::newRow("Enabled a text") << "Enabled" << QVariant(false) << text;
    }
    void wrongTypedValueSkipsOnlyItsKey()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, earlier);
        QFETCH(QVariant, stored);
        // setProperty returns true only when the key names a declared property and the value was
        // accepted. This also guards against a misspelled key in the rows.
        QVERIFY(control->setProperty(key.toLatin1(), earlier));
        PropertyBag bag;
        bag.insert(key, stored);
        // A good key stored beside the bad one. It must still be read, which shows a bad value
        // does not stop the rest of the read.
        bag.insert(QStringLiteral("Delay"), 5);

        control->ReadProperties(bag);

        // The key keeps the value set before the read: a wrongly typed entry neither applies nor
        // resets it to the default.
        QVERIFY2(sameProperty(control->property(key.toLatin1()), earlier), qPrintable(key));
        QCOMPARE(control->Delay(), 5.0f);
    }

    void corvenasStoredWindowFitsTheBodyToItsPicture()
    {
        // The keys below are spelled in lower case and include window extents. The read must match
        // them to the control's properties whatever their case.
        const QFont font(QStringLiteral("MS Sans Serif"), 8);
        QFont smallFont = font;
        // A fractional point size of 8.25 must come through the read without being rounded.
        smallFont.setPointSizeF(8.25);
        PropertyBag bag;
        bag.insert(QStringLiteral("_extentx"), 12409);
        bag.insert(QStringLiteral("_extenty"), 12753);
        bag.insert(QStringLiteral("picture"), testPicture(467, 480, Qt::blue));
        bag.insert(QStringLiteral("autosize"), true);
        bag.insert(QStringLiteral("font"), smallFont);

        control->ReadProperties(bag);

        QVERIFY(control->AutoSize());
        QCOMPARE(control->Picture().size(), QSize(467, 480));
        QCOMPARE(control->Font(), smallFont);
        // Width stays 9600, while AutoSize fits the body to the picture.
        QCOMPARE(control->Width(), 9600); // what was read, not what the picture made of it
        // A 467 x 480 picture gives a 469 x 482 body, two pixels larger each way: 469 x 15 is 7035
        // twips, and 482 x 15 is 7230.
        QCOMPARE(control->size(), QSize(469, 482)); // 7035 x 7230 twips
        // Keys come back in the control's own spelling and in its write order. The extent keys are
        // not written back.
        QCOMPARE(written().keys(), QStringList({QStringLiteral("Picture"), QStringLiteral("AutoSize"), QStringLiteral("Font")}));
        // Nothing during the read asked the user anything.
        QVERIFY(dialogs->requests().isEmpty());
    }

    // --- Writing, and the file form --------------------------------------------------------

    void everyStoredValueSurvivesTheFile_data()
    {
        // "property" is what the getter should return, and "value" is what the bag stores. They
        // differ only where the getter gives another type.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("property");
        // When no property is given, the getter is expected to return the stored value itself.
        const auto row = [](const char *key, const QVariant &value, const QVariant &property = QVariant()) {
            QTest::newRow(key) << QString::fromLatin1(key) << value << (property.isValid() ? property : value);
        };
        QFont font(QStringLiteral("Liberation Serif"), 14);
        font.setBold(true);
        font.setItalic(true);
        const QDateTime noon(QDate(2024, 5, 17), QTime(12, 0));

        row("AutoRedraw", false);
        row("BaseStep", 12.5f);
        row("ClipControls", false, true); // the property always reads the surface's flag
        row("FlagExit", true);
        row("Errore", QStringLiteral("Il Tracciato è inesistente."));
        row("Delay", 0.1f);
        row("BorderStyle", 1);
        row("Picture", QVariant::fromValue(testPicture(20, 10, Qt::green)));
        row("AutoSize", true);
        row("DrawWidth", QVariant::fromValue<short>(3));
        row("Width", 7000);
        row("Height", 5000);
        row("Enabled", false);
        row("CurrentX", 100.5f);
        row("CurrentY", -20.0f);
        row("Font", QVariant::fromValue(font));
        row("Title", QStringLiteral("Rete autostradale"));
        row("EnableMenu", false);
        row("ViewPoints", true);
        row("ViewGrid", true);
        row("LeftScale", 300.0f);
        row("TopScale", 120.0f);
        row("RightScale", 600.0f);
        row("BottomScale", 60.0f);
        row("XAsDate", true);
        row("YAsDate", true);
        row("MinX", -50.0f);
        row("MaxX", 250.0f);
        row("MinY", 1.0f);
        row("MaxY", 1000.0f);
        row("UnitX", 5);
        row("UnitY", 20);
        row("MapStyle", 1);
        // Colours are stored as int, but the getter returns them unsigned.
        row("BackColor", 0x00FF00, 0x00FF00u);
        // As an int this is -2147483640, while the unsigned getter gives 2147483656. Compared as
        // doubles these two differ, so the property must read as unsigned.
        row("ForeColor", int(0x80000008), 0x80000008u); // a system colour
        row("GridColor", 0x808080, 0x808080u);
        row("TitleColor", 0x0000FF, 0x0000FFu);
        row("TextColor", 0xFF0000, 0xFF0000u);
        row("MouseValueX", noon);
        row("MouseValueY", QStringLiteral("fuori scala"));
        row("MouseScan", true);
    }
    void everyStoredValueSurvivesTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, property);
        PropertyBag bag;
        bag.insert(key, value);
        control->ReadProperties(bag);
        const QString file = path(QStringLiteral("roundtrip.json"));
        // A save keeps keys it finds in an existing file, so the file from the previous row is
        // removed first. Otherwise that row's key would come back here.
        QFile::remove(file);
        QString error;
        QVERIFY2(PropertyFile::save(file, written(), &error), qPrintable(error));

        const PropertyBag loaded = PropertyFile::load(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A fresh control ensures that whatever the second read shows came from the file and not
        // from the first read.
        recreate(true);
        control->ReadProperties(loaded);

        // On failure, the actual property value is printed as text.
        QVERIFY2(sameProperty(control->property(key.toLatin1()), property), qPrintable(control->property(key.toLatin1()).toString()));
        const PropertyBag again = written();
        QCOMPARE(again.keys(), QStringList{key}); // nothing else moved off its default
        // The value must also be written back the same: pictures are compared by their pixels, and
        // everything else by the bag's rule.
        QVERIFY(sameStored(again.read(key, {}), value));
        QVERIFY(dialogs->requests().isEmpty());
    }

    void damagedFileGivesAMessageAndTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("keys");
        // A valid two-entry file, whose first half serves as the truncated case.
        const QByteArray valid = storedFile({entry(QStringLiteral("Delay"), QStringLiteral("Single"), 5),
                                             entry(QStringLiteral("DrawWidth"), QStringLiteral("Integer"), 3)});
        // A null byte array means no file is written at all. That is different from the empty but
        // non-null array used by the save test.
        QTest::newRow("no file") << QByteArray() << "non esiste" << QStringList();
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << "danneggiato" << QStringList();
        // The explicit length of 5 keeps the leading NUL byte inside the contents.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\"", 5) << "danneggiato" << QStringList();
        // Well-formed JSON, but "properties" is a number rather than an array, and the format
        // marker is missing.
        QTest::newRow("another document") << QByteArray("{\"properties\": 3}") << "Grivo" << QStringList();
        // Three entries have a value that does not fit their type, including 70000 given as an
        // Integer. Only Delay survives, and the message names "DrawWidth".
        QTest::newRow("wrong types") << storedFile({entry(QStringLiteral("Delay"), QStringLiteral("Single"), 5),
                                                   entry(QStringLiteral("DrawWidth"), QStringLiteral("Integer"), QStringLiteral("abc")),
                                                   entry(QStringLiteral("Title"), QStringLiteral("String"), 12),
                                                   entry(QStringLiteral("BaseStep"), QStringLiteral("Integer"), 70000)})
                                     << "\"DrawWidth\"" << QStringList{QStringLiteral("Delay")};
        // A picture entry refers to a file beside the property file instead of carrying a value.
        // The file named here does not exist.
        QJsonObject missingPicture{{QStringLiteral("key"), QStringLiteral("Picture")},
                                   {QStringLiteral("type"), QStringLiteral("Picture")},
                                   {QStringLiteral("file"), QStringLiteral("sparita.jpg")}};
        QTest::newRow("missing picture file") << storedFile({missingPicture, entry(QStringLiteral("Delay"), QStringLiteral("Single"), 5)})
                                              << "\"sparita.jpg\"" << QStringList{QStringLiteral("Delay")};
        QJsonObject brokenPicture = missingPicture;
        brokenPicture.remove(QStringLiteral("file"));
        brokenPicture.insert(QStringLiteral("data"), QStringLiteral("bm90IGFuIGltYWdl"));
        // A data field that the row expects not to decode as an image. The picture is dropped, and
        // the message names its key.
        QTest::newRow("picture data no image") << storedFile({brokenPicture}) << "\"Picture\"" << QStringList();
    }
    void damagedFileGivesAMessageAndTheDefaults()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, named);
        QFETCH(QStringList, keys);
        const QString file = path(QStringLiteral("damaged.json"));
        QFile::remove(file);
        // QByteArray() is null, so nothing is written. QByteArray("") is not null and would have
        // created an empty file.
        if (!contents.isNull())
            writeFile(file, contents);

        QString error;
        const PropertyBag bag = PropertyFile::load(file, &error);

        // Every error names the property file, plus the part that went wrong.
        QVERIFY2(error.contains(QStringLiteral("damaged.json")) && error.contains(named), qPrintable(error));
        QCOMPARE(bag.keys(), keys);
        control->ReadProperties(bag);
        // The control writes back exactly the keys that survived loading.
        QCOMPARE(written().keys(), keys);
        // None of the rows delivers the DrawWidth of 3, so the pen stays at its default of 1.
        QCOMPARE(control->DrawWidth(), short(1));
    }

    void rewriteKeepsKeysTheControlDoesNotOwn()
    {
        const QString file = path(QStringLiteral("window.json"));
        const QJsonObject extent = entry(QStringLiteral("_extentx"), QStringLiteral("Long"), 12409);
        // A type the loader does not know. Loading reports it, yet the other entries are still
        // read.
        const QJsonObject foreign = entry(QStringLiteral("Nota"), QStringLiteral("Colore"), QStringLiteral("blu"));
        writeFile(file, storedFile({extent, entry(QStringLiteral("Delay"), QStringLiteral("Single"), 5), foreign,
                                    entry(QStringLiteral("autosize"), QStringLiteral("Boolean"), true)}));
        QString error;
        control->ReadProperties(PropertyFile::load(file, &error));
        QVERIFY(error.contains(QStringLiteral("\"Nota\""))); // a type this version does not know
        QCOMPARE(control->Delay(), 5.0f);

        control->setDelay(0); // back to the default: the stored value must go
        control->setTitle(QStringLiteral("Italia"));
        QVERIFY2(PropertyFile::save(file, written(), &error), qPrintable(error));

        // The saved file is read back entry by entry, with case-sensitive keys.
        const auto entries = entriesOf(file);
        // The extent and the unknown entry, which the control does not own, are copied through
        // unchanged.
        QCOMPARE(entries.value(QStringLiteral("_extentx")), extent);
        QCOMPARE(entries.value(QStringLiteral("Nota")), foreign);
        QVERIFY(!entries.contains(QStringLiteral("Delay")));
        // The lower-case "autosize" from the file is replaced by the control's "AutoSize", and
        // both spellings never appear together.
        QVERIFY(!entries.contains(QStringLiteral("autosize")));
        QCOMPARE(entries.value(QStringLiteral("AutoSize")).value(QLatin1String("value")), QJsonValue(true));
        QCOMPARE(entries.value(QStringLiteral("Title")).value(QLatin1String("value")), QJsonValue(QStringLiteral("Italia")));
    }

    void unchangedPictureKeepsItsFile()
    {
        const QString file = path(QStringLiteral("map.json"));
        const QPixmap map = testPicture(30, 20, Qt::yellow);
        QVERIFY(map.save(path(QStringLiteral("mappa.png"))));
        QJsonObject reference{{QStringLiteral("key"), QStringLiteral("Picture")},
                              {QStringLiteral("type"), QStringLiteral("Picture")},
                              {QStringLiteral("file"), QStringLiteral("mappa.png")}};
        writeFile(file, storedFile({reference}));
        QString error;
        control->ReadProperties(PropertyFile::load(file, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The picture was read from the file named beside the property file.
        QVERIFY(samePixels(control->Picture(), map));

        QVERIFY(PropertyFile::save(file, written(), &error));
        // The picture was not changed, so the save writes the same entry, still naming its file,
        // instead of storing pixels.
        QCOMPARE(entriesOf(file).value(QStringLiteral("Picture")), reference);

        const QPixmap other = testPicture(12, 12, Qt::cyan);
        control->setPicture(other);
        QVERIFY(PropertyFile::save(file, written(), &error));
        // Once the picture changes, the entry no longer names a file. Loading it again still gives
        // back the new pixels.
        QVERIFY(!entriesOf(file).value(QStringLiteral("Picture")).contains(QLatin1String("file")));
        // Here load is called without an error argument.
        QVERIFY(samePixels(PropertyFile::load(file).read(QStringLiteral("Picture"), {}), QVariant::fromValue(other)));
    }

    // Only regular files are read: a device would be read until memory runs out, a FIFO would
    // wait for a writer for ever; a save leaves such a file alone.
    void specialPropertyFileIsRefused_data()
    {
        QTest::addColumn<SpecialFile>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to /dev/zero") << SpecialFile::LinkToDevZero << "è un dispositivo, non un file";
        QTest::newRow("FIFO") << SpecialFile::Fifo << "è una FIFO (pipe con nome), non un file";
        QTest::newRow("folder") << SpecialFile::Folder << "è una cartella, non un file";
        // The size limit is 64 MiB, which is 67,108,864 bytes.
        QTest::newRow("over 64 MiB") << SpecialFile::Sparse << "il file supera il limite di 67.108.864 byte";
    }
    void specialPropertyFileIsRefused()
    {
        QFETCH(SpecialFile, kind);
        QFETCH(QString, reason);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("window.json"));
        // One byte over the limit: 67,108,865 bytes. For the Sparse kind this is the size of the
        // file.
        QVERIFY(makeSpecialFile(kind, file, 64 * 1024 * 1024 + 1));
        PropertyBag changed;
        changed.insert(QStringLiteral("Delay"), 5.0f);

        PropertyBag bag;
        QString loadError, saveError;
        bool saved = true;
        // Load and save both run under a guard that watches the file. A FIFO that made either call
        // wait would fail the test instead of hanging it.
        QVERIFY(returnsWithoutBlocking(file, [&] {
            bag = PropertyFile::load(file, &loadError);
            saved = PropertyFile::save(file, changed, &saveError);
        }));
        QVERIFY(bag.isEmpty());
        // Both the load error and the save error must name the quoted path and the same reason.
        for (const QString &error : {loadError, saveError})
            QVERIFY2(error.contains(quoted(file)) && error.contains(reason), qPrintable(error));
        QVERIFY(!saved);
        // The save left the file alone: it either is not a regular file, or it still has its
        // original size.
        QVERIFY(!QFileInfo(file).isFile() || QFileInfo(file).size() == 64 * 1024 * 1024 + 1);
    }

    // A stored picture lies beside the property file or below it; a name that leads elsewhere,
    // or to something that is no regular file, is refused with the reason.
    void pictureNameIsReadOnlyInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // empty: the picture loads
        QTest::newRow("beside") << "mappa.png" << QString();
        QTest::newRow("below") << "mappe/mappa.png" << QString();
        QTest::newRow("climbs out") << "../fuori.png" << "è fuori dalla cartella del file delle proprietà";
        QTest::newRow("climbs out from below") << "mappe/../../fuori.png" << "è fuori dalla cartella del file delle proprietà";
        // This placeholder is replaced by an absolute path to fuori.png before the file is
        // written.
        QTest::newRow("absolute") << "<fuori.png assoluto>" << "è indicata con un percorso assoluto";
        QTest::newRow("FIFO") << "attesa.png" << "è una FIFO (pipe con nome), non un file";
        QTest::newRow("link to /dev/zero") << "zero.png" << "è un dispositivo, non un file";
        QTest::newRow("folder") << "mappe" << "è una cartella, non un file";
    }
    void pictureNameIsReadOnlyInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir here;
        const QPixmap map = testPicture(30, 20, Qt::yellow);
        // The layout is fuori.png outside finestra, mappa.png beside window.json, and
        // mappe/mappa.png one folder below it. All three hold the same picture.
        QVERIFY(QDir(here.path()).mkpath(QStringLiteral("finestra/mappe")));
        for (const char *picture : {"fuori.png", "finestra/mappa.png", "finestra/mappe/mappa.png"})
            QVERIFY(map.save(here.filePath(QLatin1String(picture))));
        QVERIFY(makeSpecialFile(SpecialFile::Fifo, here.filePath(QStringLiteral("finestra/attesa.png"))));
        QVERIFY(makeSpecialFile(SpecialFile::LinkToDevZero, here.filePath(QStringLiteral("finestra/zero.png"))));
        if (name.startsWith(QLatin1Char('<')))
            name = here.filePath(QStringLiteral("fuori.png"));
        // Names in the file are resolved against finestra. "../fuori.png" reaches a picture that
        // really exists, so its refusal comes from where it lies and not from its absence.
        const QString file = here.filePath(QStringLiteral("finestra/window.json"));
        writeFile(file, storedFile({QJsonObject{{QStringLiteral("key"), QStringLiteral("Picture")},
                                                {QStringLiteral("type"), QStringLiteral("Picture")},
                                                {QStringLiteral("file"), name}},
                                    entry(QStringLiteral("Delay"), QStringLiteral("Single"), 5)}));

        PropertyBag bag;
        QString error;
        // The guard watches the FIFO, so a loader that opened it would fail the test rather than
        // wait for ever.
        QVERIFY(returnsWithoutBlocking(here.filePath(QStringLiteral("finestra/attesa.png")),
                                       [&] { bag = PropertyFile::load(file, &error); }));
        if (reason.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(samePixels(bag.read(QStringLiteral("Picture"), {}), QVariant::fromValue(map)));
        } else {
            // A refused picture is named in quotes with its reason. It is dropped, while Delay is
            // still loaded.
            QVERIFY2(error.contains(quoted(name)) && error.contains(reason), qPrintable(error));
            QCOMPARE(bag.keys(), QStringList{QStringLiteral("Delay")});
        }
    }

    // A file that cannot be read may hold keys: a save leaves it as it is and says so. A file
    // of no bytes holds none.
    void saveLeavesAFileItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // empty: the save replaces the file
        const QByteArray valid = storedFile({entry(QStringLiteral("Nota"), QStringLiteral("String"), QStringLiteral("blu")),
                                             entry(QStringLiteral("Title"), QStringLiteral("String"), QStringLiteral("x"))});
        // Cutting the last 8 bytes leaves text that does not parse.
        QTest::newRow("truncated") << valid.left(valid.size() - 8) << "il testo è danneggiato";
        QTest::newRow("another document") << QByteArray("{\"properties\": 3}") << "non è un file delle proprietà";
        // An empty file holds no keys, so the save is free to replace it.
        QTest::newRow("no bytes") << QByteArray("") << QString();
    }
    void saveLeavesAFileItCannotRead()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("saved-over.json"));
        // Every row writes its file, including the empty one, so the save always finds something
        // at the path.
        writeFile(file, contents);
        PropertyBag bag;
        bag.insert(QStringLiteral("Delay"), 5.0f);

        QString error;
        const bool saved = PropertyFile::save(file, bag, &error);

        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        if (reason.isEmpty()) {
            QVERIFY2(saved, qPrintable(error));
            // After replacing the empty file, only the saved Delay key is there.
            QCOMPARE(PropertyFile::load(file).keys(), QStringList{QStringLiteral("Delay")});
        } else {
            QVERIFY(!saved);
            QVERIFY2(error.contains(quoted(file)) && error.contains(reason) && error.contains(QStringLiteral("resta com'è")),
                     qPrintable(error));
            // A refused save leaves the original bytes exactly as they were.
            QCOMPARE(stored.readAll(), contents);
        }
    }

    void unwritableFileIsReported()
    {
        QString error;
        PropertyBag bag;
        bag.insert(QStringLiteral("Delay"), 5.0f);
        // The folders in the path do not exist, so the file cannot be created.
        QVERIFY(!PropertyFile::save(path(QStringLiteral("no/such/folder/x.json")), bag, &error));
        QVERIFY2(error.contains(QStringLiteral("non si può scrivere")), qPrintable(error));
        // A QSize has no stored form, so the whole save is refused and the key is named, even
        // though Delay on its own would have been saved.
        bag.insert(QStringLiteral("Strano"), QVariant::fromValue(QSize(1, 2)));
        QVERIFY(!PropertyFile::save(path(QStringLiteral("x.json")), bag, &error));
        QVERIFY2(error.contains(QStringLiteral("\"Strano\"")), qPrintable(error));
        // The refused save did not leave a file behind.
        QVERIFY(!QFile::exists(path(QStringLiteral("x.json"))));
    }
};

// QTEST_MAIN supplies main and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_persistence)
#include "tst_persistence.moc"
