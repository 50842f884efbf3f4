// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/GrivoError.h>
#include <grivo/basConvert.h>

#include <QLocale>
#include <QTest>
#include <cmath>

using grivo::Variant;
namespace convert = grivo::convert;

// Data-driven checks of the grivo conversion helpers. Each _data function builds a table of rows,
// and the matching test function fetches one row at a time, sets the process-wide default locale
// when the row names one, and compares the helper's result with the expected column.
class tst_convert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tests change QLocale's default, which the conversions read. Resetting it to C after each
    // test keeps one row's locale from leaking into tests that set none, such as the rounding and
    // date serial checks.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Decimal and grouping marks come from the locale: in it_IT "1.234,5" reads as 1234.5 because
    // the point groups thousands and the comma marks the fraction. Surrounding blanks are ignored,
    // and empty text is not numeric.
    void numericTextsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "en_US" << "12.5" << true << 12.5;
        QTest::newRow("comma in Italian") << "it_IT" << "7,4" << true << 7.4;
        QTest::newRow("blanks around") << "it_IT" << "  -3 " << true << -3.0;
        QTest::newRow("grouping in Italian") << "it_IT" << "1.234,5" << true << 1234.5;
        QTest::newRow("word") << "en_US" << "abc" << false << 0.0;
        QTest::newRow("empty text") << "en_US" << "" << false << 0.0;
    }
    void numericTextsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(convert::isNumeric(Variant::string(text)), numeric);
        if (numeric)
            QCOMPARE(convert::toDouble(Variant::string(text)), value);
        else
            QVERIFY_THROWS_EXCEPTION(grivo::Error, convert::toDouble(Variant::string(text)));
    }

    // Serials count days from 30 Dec 1899, with the time of day as the fraction. So 1 Jan 1900 is
    // two days on (serial 2), and noon on 1 Jan 2000 is 36526 plus 0.5.
    void dateSerialsBothWays_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<double>("serial");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("1 Jan 1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
        QTest::newRow("31 Mar 1999") << QDateTime(QDate(1999, 3, 31), QTime(0, 0)) << 36250.0;
        QTest::newRow("noon") << QDateTime(QDate(2000, 1, 1), QTime(12, 0)) << 36526.5;
        // Before the epoch the whole part still names the day and the fraction is added away from
        // zero: 29 Dec 1899 is day -1 and 06:00 is 0.25, giving -1 - 0.25 = -1.25, not -0.75.
        QTest::newRow("before the epoch, 6 am") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    }
    // Each row is checked in both directions, so dateTimeFromSerial must invert dateSerial
    // exactly, including the fraction and the negative case.
    void dateSerialsBothWays()
    {
        QFETCH(QDateTime, when);
        QFETCH(double, serial);
        QCOMPARE(convert::dateSerial(when), serial);
        QCOMPARE(convert::dateTimeFromSerial(serial), when);
    }

    // Valid serials run from 1 Jan 100 up to, but not including, the day after 31 Dec 9999. A time
    // of day on the last date still counts, while one day before the first date or one day after
    // the last does not.
    void dateRangeIsYears100To9999()
    {
        QVERIFY(convert::isValidDateSerial(convert::dateSerial(QDate(100, 1, 1))));
        QVERIFY(convert::isValidDateSerial(convert::dateSerial(QDate(9999, 12, 31)) + 0.5));
        QVERIFY(!convert::isValidDateSerial(convert::dateSerial(QDate(100, 1, 1)) - 1));
        QVERIFY(!convert::isValidDateSerial(-700000));
        QVERIFY(!convert::isValidDateSerial(convert::dateSerial(QDate(9999, 12, 31)) + 1));
    }

    // NaN, infinities, huge magnitudes and serials before year 100 must all yield an invalid
    // QDateTime and QDate rather than a clamped or wrapped date.
    void serialsOutsideTheRangeHaveNoDate()
    {
        for (const double serial : {std::nan(""), 1e30, -1e30, HUGE_VAL, -HUGE_VAL, -700000.0}) {
            QVERIFY(!convert::dateTimeFromSerial(serial).isValid());
            QVERIFY(!convert::dateFromSerial(serial).isValid());
        }
    }

    // Numeric dates are read in the locale's field order and separator. ISO year-month-day is read
    // in any locale, and an optional time of day may follow the date.
    void dateTextsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Italian day first") << "it_IT" << "31/03/1999" << QDate(1999, 3, 31);
        QTest::newRow("US month first") << "en_US" << "3/31/1999" << QDate(1999, 3, 31);
        // When the first field exceeds 12 it can only be a day, so even in en_US "31/03/1999" is
        // read day first.
        QTest::newRow("US, day only fits first") << "en_US" << "31/03/1999" << QDate(1999, 3, 31);
        QTest::newRow("Italian ambiguous") << "it_IT" << "01/02/2003" << QDate(2003, 2, 1);
        QTest::newRow("US ambiguous") << "en_US" << "01/02/2003" << QDate(2003, 1, 2);
        QTest::newRow("German dots") << "de_DE" << "31.03.1999" << QDate(1999, 3, 31);
        QTest::newRow("ISO") << "it_IT" << "1999-03-31" << QDate(1999, 3, 31);
        // Two-digit years pivot at 30: 00 to 29 map into the 2000s and 30 to 99 into the 1900s, so
        // "1/1/29" is 2029 and "1/1/30" is 1930.
        QTest::newRow("two-digit year 29") << "it_IT" << "1/1/29" << QDate(2029, 1, 1);
        QTest::newRow("two-digit year 30") << "it_IT" << "1/1/30" << QDate(1930, 1, 1);
        QTest::newRow("US short form, year 24") << "en_US" << "3/1/24" << QDate(2024, 3, 1);
        QTest::newRow("Italian short form, year 24") << "it_IT" << "01/03/24" << QDate(2024, 3, 1);
        QTest::newRow("Italian short form, year 99") << "it_IT" << "31/03/99" << QDate(1999, 3, 31);
        QTest::newRow("Italian with a time of day") << "it_IT" << "01/01/2024 12:00:00" << QDate(2024, 1, 1);
        QTest::newRow("US with an afternoon time") << "en_US" << "3/1/24 6:00 PM" << QDate(2024, 3, 1);
        // A time part that is not a valid time of day makes the whole text fail rather than
        // leaving the date alone; a lone number and a 31st month fail too.
        QTest::newRow("no time of day 25:00") << "it_IT" << "01/01/2024 25:00" << QDate();
        QTest::newRow("no date") << "it_IT" << "12" << QDate();
        QTest::newRow("impossible") << "it_IT" << "31/31/1999" << QDate();
    }
    void dateTextsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        const auto parsed = convert::parseDate(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
        // isDate on a string Variant must agree with parseDate for every row.
        QCOMPARE(convert::isDate(Variant::string(text)), date.isValid());
    }

    // The time of day is the serial's fraction, counted forward from midnight.
    void timeOfDayIsTheFraction_data()
    {
        // The 12-hour clock counts too: "3/1/24 6:00 PM" is 45352 plus 18/24 = 0.75, and 12 AM
        // adds no fraction at all.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("serial");
        QTest::newRow("noon") << "it_IT" << "01/01/2024 12:00:00" << 45292.5;
        QTest::newRow("six, no seconds") << "it_IT" << "01/01/2024 06:00" << 45292.25;
        QTest::newRow("6 PM") << "en_US" << "3/1/24 6:00 PM" << 45352.75;
        QTest::newRow("12 AM is midnight") << "en_US" << "3/1/24 12:00 AM" << 45352.0;
        QTest::newRow("before the epoch") << "it_IT" << "29/12/1899 06:00" << -1.25;
    }
    void timeOfDayIsTheFraction()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, serial);
        QLocale::setDefault(QLocale(locale));
        // dateSerialOf keeps the time of day that parseDate drops, and every row here must yield a
        // value.
        const auto read = convert::dateSerialOf(Variant::string(text));
        QVERIFY(read);
        QCOMPARE(*read, serial);
    }

    // generalNumber writes up to 15 significant digits with a point even under it_IT, so it does
    // not follow the locale's decimal comma.
    void generalNumberKeepsThePoint_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
        // A float widened to double keeps its binary error, so 0.1f shows as 0.100000001490116
        // here, unlike the single form that text gives.
        QTest::newRow("single widened") << double(0.1f) << "0.100000001490116";
        // Negative zero prints without a sign.
        QTest::newRow("zero") << -0.0 << "0";
    }
    void generalNumberKeepsThePoint()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
        QCOMPARE(convert::generalNumber(value), text);
    }

    // leadingNumber ignores the locale. It reads a pointed number at the start of the text, after
    // leading blanks, and stops at the first character that cannot continue it.
    void leadingNumberReadsThePointedStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("fraction then letters") << "12.5abc" << 12.5;
        // The comma is not a decimal mark here even under it_IT, so "1,250" stops after 1.
        QTest::newRow("comma ends it") << "1,250" << 1.0;
        QTest::newRow("second point ends it") << "1.234,5" << 1.234;
        QTest::newRow("blanks, sign, exponent") << "  -3e2x" << -300.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Texts with no leading number yield 0, and so does an exponent whose value is beyond
        // double range, instead of infinity.
        QTest::newRow("exponent too large") << "1e999" << 0.0;
    }
    void leadingNumberReadsThePointedStart()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
        QCOMPARE(convert::leadingNumber(text), value);
    }

    // formatNumber takes a pattern written with point and comma and renders it with the locale's
    // marks, so "#,##0" becomes "1.234.567" under it_IT.
    void numberPatterns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Patterns round half away from zero, unlike roundHalfEven, so 12.5 gives 13 and -12.5
        // gives -13.
        QTest::newRow("0 rounds half away") << "en_US" << 12.5 << "0" << "13";
        QTest::newRow("0 negative half") << "en_US" << -12.5 << "0" << "-13";
        QTest::newRow("0 below half") << "en_US" << 7.4 << "0" << "7";
        // A value that rounds to zero drops its sign: -0.4 prints as "0".
        QTest::newRow("0 no minus zero") << "en_US" << -0.4 << "0" << "0";
        QTest::newRow("0.## trims") << "en_US" << 0.1 << "0.##" << "0.1";
        // '#' digits are optional and trailing zeros are trimmed: 0.125 rounds to 0.13, while 2.0
        // under "0.##" prints with no decimal mark at all.
        QTest::newRow("0.## rounds") << "en_US" << 0.125 << "0.##" << "0.13";
        QTest::newRow("0.## comma") << "it_IT" << 0.25 << "0.##" << "0,25";
        QTest::newRow("0.## whole") << "it_IT" << 2.0 << "0.##" << "2";
        QTest::newRow("#,##0 grouping") << "en_US" << 100000.0 << "#,##0" << "100,000";
        QTest::newRow("#,##0 Italian") << "it_IT" << 1234567.0 << "#,##0" << "1.234.567";
        QTest::newRow("#,##0 small") << "it_IT" << 90.0 << "#,##0" << "90";
        QTest::newRow("0.00 point") << "en_US" << 12.34 << "0.00" << "12.34";
        QTest::newRow("0.00 comma") << "it_IT" << 12.34 << "0.00" << "12,34";
    }
    void numberPatterns()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(convert::formatNumber(value, pattern), text);
    }

    // In date patterns "mm" is the month, and each '/' becomes the locale's date separator, so
    // de_DE writes points.
    void datePatternsUseTheLocaleSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("dd/mm/yy Italian") << "it_IT" << "dd/mm/yy" << "31/03/99";
        QTest::newRow("mm/dd/yy US") << "en_US" << "mm/dd/yy" << "03/31/99";
        QTest::newRow("yy/mm/dd") << "it_IT" << "yy/mm/dd" << "99/03/31";
        QTest::newRow("dd/mm/yyyy German") << "de_DE" << "dd/mm/yyyy" << "31.03.1999";
    }
    void datePatternsUseTheLocaleSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        // Every row formats 31 Mar 1999 through its serial, so only the pattern and the locale
        // vary.
        QCOMPARE(convert::formatDate(convert::dateSerial(QDate(1999, 3, 31)), pattern), text);
    }

    // Three rules are compared per row: half to even, half away from zero, and truncation toward
    // zero. For example, -1.7 truncates to -1 while both rounding rules give -2.
    void roundingRules_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("halfEven");
        QTest::addColumn<double>("halfAway");
        QTest::addColumn<double>("fixed");
        QTest::newRow("0.5") << 0.5 << 0.0 << 1.0 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0 << 2.0 << 1.0;
        QTest::newRow("2.5") << 2.5 << 2.0 << 3.0 << 2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0 << -3.0 << -2.0;
        QTest::newRow("-1.7") << -1.7 << -2.0 << -2.0 << -1.0;
        QTest::newRow("9570") << 9570.0 << 9570.0 << 9570.0 << 9570.0;
    }
    void roundingRules()
    {
        QFETCH(double, value);
        QFETCH(double, halfEven);
        QFETCH(double, halfAway);
        QFETCH(double, fixed);
        QCOMPARE(convert::roundHalfEven(value), halfEven);
        QCOMPARE(convert::roundHalfAway(value), halfAway);
        QCOMPARE(convert::fix(value), fixed);
    }

    // toInteger rounds half to even into a 16-bit integer: 32767.4 and 0.5 give 32767 and 0. But
    // 32767.5 rounds to the even 32768, which does not fit, so it throws.
    void integerConversionsOverflowLoudly()
    {
        QCOMPARE(convert::toInteger(32767.4), std::int16_t(32767));
        QCOMPARE(convert::toInteger(0.5), std::int16_t(0));
        try {
            convert::toInteger(32767.5);
            QFAIL("no overflow");
        } catch (const grivo::Error &error) {
            // The thrown error must carry number 6; throwing any other error number fails this
            // test.
            QCOMPARE(error.number(), 6);
        }
    }

    // text gives each Variant kind its default form under the locale. Singles print short enough
    // that 0.1f is "0.1" and use a decimal comma in it_IT, booleans print as "True", and dates use
    // the short day/month/two-digit-year form.
    void defaultTextForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "it_IT" << QVariant::fromValue<short>(150) << "150";
        QTest::newRow("single comma") << "it_IT" << QVariant::fromValue<float>(12.5f) << "12,5";
        QTest::newRow("single seven digits") << "en_US" << QVariant::fromValue<float>(0.1f) << "0.1";
        QTest::newRow("double") << "en_US" << QVariant(2.25) << "2.25";
        QTest::newRow("boolean") << "it_IT" << QVariant(true) << "True";
        QTest::newRow("date") << "it_IT" << QVariant(QDateTime(QDate(1999, 3, 31), QTime(0, 0))) << "31/03/99";
        QTest::newRow("text") << "it_IT" << QVariant(QStringLiteral("abc")) << "abc";
    }
    void defaultTextForms()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(convert::text(Variant::fromQVariant(value)), text);
    }

    // Each Variant kind, including an empty Variant, must survive a trip through QVariant and
    // compare equal afterwards.
    void variantTagsSurviveQt()
    {
        const QList<Variant> values = {Variant(), Variant::integer(-3), Variant::longValue(70000), Variant::single(1.5f),
                                       Variant::doubleValue(2.25), Variant::date(36250.5), Variant::string(QStringLiteral("x")),
                                       Variant::boolean(true)};
        for (const Variant &value : values)
            QCOMPARE(Variant::fromQVariant(value.toQVariant()), value);
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(tst_convert)
#include "tst_convert.moc"
