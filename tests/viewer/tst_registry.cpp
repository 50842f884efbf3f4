// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "StoreFixture.h"
#include "bas_App.h"
#include "bas_CommonReg.h"
#include "bas_LogError.h"
#include "bas_RegistryKey.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using grivo::SettingsStore;
using bas_RegistryKey::ReadRegistryValue;
using bas_RegistryKey::WriteRegistryValue;

class tst_registry : public QObject
{
    Q_OBJECT

private:
    // Fixture shared by every test: made once in initTestCase, emptied before each test by init,
    // and its machine root restored after each test by cleanup, so a test that breaks or freezes
    // the root leaves the next one unaffected.
    std::unique_ptr<StoreFixture> store;
    // Application name passed to every bas_CommonReg call in these tests.
    const QString application = QStringLiteral("Prova");
    // Key path under which the bas_CommonReg calls keep this application's sections; the tests
    // that call the bas_RegistryKey functions directly use it so that both layers reach the same
    // data.
    const QString area = bas_CommonReg::SettingsArea() + QStringLiteral("\\Prova");

private Q_SLOTS:
    void initTestCase() { store = std::make_unique<StoreFixture>(); }
    void init() { store->clear(); }
    // Runs even after a failed check, so a broken root cannot leak into later tests.
    void cleanup() { store->restoreMachineRoot(); }
    void cleanupTestCase() { store.reset(); }

    // Three ways a read can find nothing usable: the section is missing, the section exists
    // without the value, or the value is stored as empty text.
    void missingOrEmptySettingReadsTheDefault_data()
    {
        QTest::addColumn<QString>("stored"); // the value "Key" of section "Sezione", null: not written
        QTest::addColumn<QString>("otherValue"); // another value of the section, null: not written
        QTest::newRow("missing key") << QString() << QString();
        QTest::newRow("missing value") << QString() << QStringLiteral("altro");
        QTest::newRow("empty text") << QStringLiteral("") << QString();
    }
    void missingOrEmptySettingReadsTheDefault()
    {
        QFETCH(QString, stored);
        QFETCH(QString, otherValue);
        // QStringLiteral("") is not null, so only the "empty text" row writes "Key"; the null rows
        // skip the write.
        if (!stored.isNull())
            QVERIFY(bas_CommonReg::SaveMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("Key"), stored));
        if (!otherValue.isNull())
            QVERIFY(bas_CommonReg::SaveMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("Other"), otherValue));
        // All three rows give the caller's default, so a stored empty text is treated like a
        // missing value.
        QCOMPARE(bas_CommonReg::GetMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("Key"), QStringLiteral("predefinito")),
                 QStringLiteral("predefinito"));
    }

    // A successful save reads back unchanged and writes nothing to the log.
    void savedSettingReadsBack()
    {
        QVERIFY(bas_CommonReg::SaveMachineSetting(application, QStringLiteral("Installed"), QStringLiteral("libx.so.1"), QStringLiteral("1")));
        QCOMPARE(bas_CommonReg::GetMachineSetting(application, QStringLiteral("Installed"), QStringLiteral("libx.so.1"), QString()),
                 QStringLiteral("1"));
        QVERIFY(store->logLines().isEmpty());
    }

    // The kind argument is read and written: the caller asks for Text, and the read replaces it
    // with the kind that was stored.
    void numberReadAsTextKeepsItsKind()
    {
        QVERIFY(WriteRegistryValue(SettingsStore::LocalMachine, area, QStringLiteral("Sezione"), QStringLiteral("N"), SettingsStore::Number, 42));
        // Starts as Text so the check below shows that the read overwrote it.
        qint32 kind = SettingsStore::Text;
        const QVariant value = ReadRegistryValue(SettingsStore::LocalMachine, area, QStringLiteral("Sezione"), QStringLiteral("N"), kind, QString());
        QCOMPARE(kind, qint32(SettingsStore::Number));
        QCOMPARE(value, QVariant(qint32(42)));
        // Through GetMachineSetting the stored number comes back as its decimal text, 42 giving
        // "42".
        QCOMPARE(bas_CommonReg::GetMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("N"), QString()), QStringLiteral("42"));
    }

    // Each row gives the kind written, the value written, and the value expected back when Text is
    // asked for with "predefinito" as the default.
    void valuesReadAsTheirStoredKind_data()
    {
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        const QVariant fallback = QStringLiteral("predefinito");
        // The variable set in the test expands to "/somewhere", while a variable that is set
        // nowhere stays in the text exactly as written.
        QTest::newRow("expandable text") << qint32(SettingsStore::ExpandableText) << QVariant(QStringLiteral("%CORVENA_TEST_PLACE%/a%NOT_SET_ANYWHERE%"))
                                         << QVariant(QStringLiteral("/somewhere/a%NOT_SET_ANYWHERE%"));
        QTest::newRow("raw bytes") << qint32(SettingsStore::RawBytes) << QVariant(QByteArray("ab")) << QVariant(QByteArray("ab"));
        // Two bytes read back as written, but a single byte gives the default instead.
        QTest::newRow("one raw byte") << qint32(SettingsStore::RawBytes) << QVariant(QByteArray("a")) << fallback;
        QTest::newRow("multi-text") << qint32(SettingsStore::MultiText) << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                    << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
        // An empty list reads as the default, while a list with items reads back unchanged.
        QTest::newRow("empty multi-text") << qint32(SettingsStore::MultiText) << QVariant(QStringList()) << fallback;
        // A None value written with no data reads as the integer 0, not as the default.
        QTest::newRow("none") << qint32(SettingsStore::None) << QVariant() << QVariant(0);
    }
    void valuesReadAsTheirStoredKind()
    {
        QFETCH(qint32, kind);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        // Set before the write, so that the read can expand the expandable-text row.
        qputenv("CORVENA_TEST_PLACE", "/somewhere");
        // A null section name puts the value directly under area, in the CurrentUser root.
        QVERIFY(WriteRegistryValue(SettingsStore::CurrentUser, area, QString(), QStringLiteral("V"), kind, written));
        qint32 asked = SettingsStore::Text;
        QCOMPARE(ReadRegistryValue(SettingsStore::CurrentUser, area, QString(), QStringLiteral("V"), asked, QStringLiteral("predefinito")), read);
        // The kind reported is the stored one in every row, even in rows where the value read is
        // the default.
        QCOMPARE(asked, kind);
        qunsetenv("CORVENA_TEST_PLACE");
    }

    // With no root, or with a null key path, a read gives an invalid QVariant rather than its
    // default of 1, and a write returns false.
    void withoutRootOrKeyNothingIsReadOrWritten()
    {
        qint32 kind = SettingsStore::Text;
        QVERIFY(!ReadRegistryValue(SettingsStore::NoRoot, area, QString(), QStringLiteral("V"), kind, 1).isValid());
        QVERIFY(!ReadRegistryValue(SettingsStore::LocalMachine, QString(), QString(), QStringLiteral("V"), kind, 1).isValid());
        QVERIFY(!WriteRegistryValue(SettingsStore::NoRoot, area, QString(), QStringLiteral("V"), SettingsStore::Text, QStringLiteral("x")));
        QVERIFY(!WriteRegistryValue(SettingsStore::LocalMachine, QString(), QString(), QStringLiteral("V"), SettingsStore::Text, QStringLiteral("x")));
        // The failed writes do not even create the machine store file.
        QVERIFY(!QFile::exists(store->file("machine.json")));
    }

    // The two ways a save can fail, each with the exact message that must end its single log line.
    void failedWritesAreLogged_data()
    {
        QTest::addColumn<bool>("damaged"); // else the store cannot be made at all
        QTest::addColumn<QString>("message");
        QTest::newRow("store cannot be made") << false << QStringLiteral("Trying to create the Registry key ''Software\\Prova\\Sezione'' failure.:: Err=5 ]");
        QTest::newRow("damaged store") << true << QStringLiteral("Trying to open the Registry key ''Software\\Prova\\Sezione'' failure.:: Err=1009 ]");
    }
    void failedWritesAreLogged()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, message);
        // The file exists but is not JSON, so the store can be found yet not parsed.
        if (damaged) {
            QFile file(store->file("machine.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not json");
        } else {
            store->breakMachineRoot();
        }
        QVERIFY(!bas_CommonReg::SaveMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("Key"), QStringLiteral("1")));
        // A store that exists but cannot be parsed gives empty text; a store that cannot be made
        // gives the default "d".
        QCOMPARE(bas_CommonReg::GetMachineSetting(application, QStringLiteral("Sezione"), QStringLiteral("Key"), QStringLiteral("d")),
                 damaged ? QString() : QStringLiteral("d")); // a store that cannot be read gives empty text
        const QByteArrayList lines = store->logLines();
        // Exactly one line: the failed save logs once and the read after it logs nothing.
        QCOMPARE(lines.size(), 1);
        // The line ends with the caller tag, the message and a CRLF line end.
        QVERIFY2(lines[0].endsWith((QStringLiteral(":: (Call SaveRegValue)::[ ") + message + QStringLiteral("\r\n")).toUtf8()), lines[0]);
    }

    void failedValueWriteIsReportedForEveryKind_data()
    {
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << qint32(SettingsStore::Text) << QVariant(QStringLiteral("1"));
        QTest::newRow("expandable text") << qint32(SettingsStore::ExpandableText) << QVariant(QStringLiteral("%HOME%"));
        QTest::newRow("raw bytes") << qint32(SettingsStore::RawBytes) << QVariant(QByteArray("ab"));
        QTest::newRow("number") << qint32(SettingsStore::Number) << QVariant(qint32(42));
        QTest::newRow("multi-text") << qint32(SettingsStore::MultiText) << QVariant(QStringList{QStringLiteral("a")});
        QTest::newRow("none") << qint32(SettingsStore::None) << QVariant();
    }
    // The key opens but the value cannot be stored; every kind, None included, must return false
    // and log the same single line naming the full value path.
    void failedValueWriteIsReportedForEveryKind()
    {
        QFETCH(qint32, kind);
        QFETCH(QVariant, value);
        const QString key = area + QStringLiteral("\\Sezione");
        // Freezes the exact key the write is about to open, that is area followed by the section.
        store->freezeMachineRoot(key); // the key opens, the value cannot be stored
        QVERIFY(!WriteRegistryValue(SettingsStore::LocalMachine, area, QStringLiteral("Sezione"), QStringLiteral("V"), kind, value));
        const QByteArrayList lines = store->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith("(Call SaveRegValue)::[ Trying to save the Registry value ''Software\\Prova\\Sezione\\V'' failure.:: Err=5 ]\r\n"),
                 lines[0]);
    }

    // Each row gives the status passed, the extra text, and the expected part of the line after
    // the time stamp.
    void logLineFollowsItsFormat_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("tail");
        // A status of 0 adds no ":: Err=" part, and the extra text comes before ";; " and the
        // source in parentheses.
        QTest::newRow("status 0 with extra text") << 0 << QStringLiteral("X") << QStringLiteral("X;; (S)::[ M ]");
        // A status other than zero adds ":: Err=" and the status inside the brackets.
        QTest::newRow("status 5 without extra text") << 5 << QString() << QStringLiteral("(S)::[ M:: Err=5 ]");
        // 0x80040201u as qint32 is 2147746305 − 4294967296 = −2147220991, and the log prints that
        // signed value.
        QTest::newRow("negative status") << qint32(0x80040201u) << QString() << QStringLiteral("(S)::[ M:: Err=-2147220991 ]");
    }
    void logLineFollowsItsFormat()
    {
        QFETCH(qint32, status);
        QFETCH(QString, extra);
        QFETCH(QString, tail);
        bas_LogError::LogError(QStringLiteral("S"), QStringLiteral("M"), status, extra);
        // LogFile() must name the fixture's log file, so that logLines reads what LogError wrote.
        QCOMPARE(bas_LogError::LogFile(), store->logFile());
        const QByteArrayList lines = store->logLines();
        QCOMPARE(lines.size(), 1);
        // Captures 1 to 3 are the day, month and year, 4 to 6 the hour, minute and second, and 7
        // the rest of the line after the program title and the stamp.
        const QRegularExpression format(QStringLiteral("^Corvena - Italia:: (\\d\\d)/(\\d\\d)/(\\d{4}) (\\d\\d):(\\d\\d):(\\d\\d):: (.*)\r\n$"));
        const QRegularExpressionMatch line = format.match(QString::fromUtf8(lines[0]));
        QVERIFY2(line.hasMatch(), lines[0]);
        QCOMPARE(line.captured(7), tail);
        // Built from capture 3 as the year, 2 as the month and 1 as the day, which checks the
        // day-month-year order.
        const QDateTime stamp(QDate(line.captured(3).toInt(), line.captured(2).toInt(), line.captured(1).toInt()),
                              QTime(line.captured(4).toInt(), line.captured(5).toInt(), line.captured(6).toInt()));
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 3600); // the local time of the call, day before month
    }

    // An installed program's folder (/usr/bin) takes no file from a user: the log goes to the
    // user's state folder then.
    void logGoesWhereTheProgramMayWrite_data()
    {
        // Each row gives whether the program folder can be written, the value for XDG_STATE_HOME,
        // and the expected folder relative to the test's temporary folder.
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<QString>("stateHome"); // XDG_STATE_HOME, null: not set
        QTest::addColumn<QString>("expected");  // under the test's folder
        QTest::newRow("writable program folder") << true << QStringLiteral("state") << QStringLiteral("bin/");
        // Program folder not writable and XDG_STATE_HOME absolute: the log goes to its corvena
        // subfolder.
        QTest::newRow("program folder not writable") << false << QStringLiteral("state") << QStringLiteral("state/corvena/");
        // When XDG_STATE_HOME is unset or relative, the log falls back to HOME's
        // .local/state/corvena; the XDG base directory rules ignore relative paths.
        QTest::newRow("not writable, no XDG_STATE_HOME") << false << QString() << QStringLiteral("home/.local/state/corvena/");
        QTest::newRow("not writable, relative XDG_STATE_HOME") << false << QStringLiteral("relative")
                                                               << QStringLiteral("home/.local/state/corvena/");
    }
    void logGoesWhereTheProgramMayWrite()
    {
        QFETCH(bool, programFolderWritable);
        QFETCH(QString, stateHome);
        QFETCH(QString, expected);
        // Every file and folder of this test lives here and goes when the test ends.
        QTemporaryDir root;
        const QString base = root.path() + QLatin1Char('/');
        // A folder no one can write in, whoever runs the test: its parent is a plain file.
        QFile plain(base + QStringLiteral("usr"));
        // Creates "usr" as an empty file, so "usr/bin/" can neither exist nor be made.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("bin")));
        const QString program = programFolderWritable ? base + QStringLiteral("bin/") : base + QStringLiteral("usr/bin/");
        // Saved so the real environment can be put back right after FolderFor, before any check
        // that could end the test early.
        const QByteArray home = qgetenv("HOME"), state = qgetenv("XDG_STATE_HOME");
        qputenv("HOME", QFile::encodeName(base + QStringLiteral("home")));
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome == QLatin1String("relative") ? stateHome : base + stateHome));
        // The environment is changed only around this call, so FolderFor has to read HOME and
        // XDG_STATE_HOME while it runs.
        const QString folder = bas_LogError::FolderFor(program);
        qputenv("HOME", home);
        if (state.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", state);
        // For example, the "program folder not writable" row expects base + "state/corvena/".
        QCOMPARE(folder, base + expected);
    }

    // LogError appends: two calls leave two lines, in the order they were made.
    void logCallsAppend()
    {
        bas_LogError::LogError(QStringLiteral("Uno"), QStringLiteral("primo"), 1);
        bas_LogError::LogError(QStringLiteral("Due"), QStringLiteral("secondo"), 2);
        const QByteArrayList lines = store->logLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("(Uno)::[ primo:: Err=1 ]\r\n"));
        QVERIFY(lines[1].endsWith("(Due)::[ secondo:: Err=2 ]\r\n"));
    }
};

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(tst_registry)
#include "tst_registry.moc"
