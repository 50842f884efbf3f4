// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDialogs.h"
#include "StoreFixture.h"
#include "bas_App.h"
#include "bas_CommonReg.h"
#include "bas_ExistFile.h"
#include "bas_Registration.h"
#include "bas_System.h"

#include <QDir>
#include <QSysInfo>
#include <QVersionNumber>
#include <QTest>

using grivo::Dialogs;

namespace {
uid_t root()
{
    return 0;
}
uid_t normalUser()
{
    return 1000;
}
const QString Fake = QStringLiteral("libfakecomponent.so");
const QString FakeTitle = QStringLiteral("Componente di prova"); // what the boxes call it
} // namespace

class tst_registration : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> store;
    std::unique_ptr<grivo::RecordingDialogs> dialogs;

    QString installedFlag(const QString &component = Fake) const
    {
        return bas_CommonReg::GetMachineSetting(bas_App::Title(), QStringLiteral("Installed"), component, QStringLiteral("<none>"));
    }
    int registrationCalls() const
    {
        QFile calls(store->file("calls"));
        return calls.open(QIODevice::ReadOnly) ? int(calls.readAll().count('\n')) : 0;
    }
    void expectOneBox(const QString &text, Dialogs::Icon icon) const
    {
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].icon, icon);
        QCOMPARE(boxes[0].title, QStringLiteral("Corvena - Italia"));
        QCOMPARE(boxes[0].buttons, Dialogs::Buttons::Ok);
    }

    void expectOneLogLineNaming(const QString &file) const
    {
        const QByteArrayList lines = store->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(("(RegisterComponent)::[ Cannot register the component file ''" + file + "''").toUtf8()), lines[0]);
    }

private Q_SLOTS:
    void initTestCase()
    {
        store = std::make_unique<StoreFixture>();
        qputenv("FAKE_COMPONENT_CALLS", QFile::encodeName(store->file("calls")));
        QVERIFY2(QFile::exists(bas_App::Path() + Fake), "the stand-in library lies beside the test");
    }
    void init()
    {
        store->clear();
        QFile::remove(store->file("calls"));
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        bas_System::SetEffectiveUserQuery(root);
    }
    void cleanup()
    {
        dialogs.reset();
        bas_System::SetEffectiveUserQuery(nullptr);
        store->restoreMachineRoot();
        qunsetenv("FAKE_COMPONENT_STATUS");
    }
    void cleanupTestCase() { store.reset(); }

    void textToBoolean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        for (const char *word : {"on", "true", "vero", "1", "enabled", "si", "yes", "ON", "Vero"})
            QTest::newRow(word) << QString::fromLatin1(word) << true;
        QTest::newRow("sì") << QStringLiteral("SÌ") << true;
        for (const char *word : {"off", "false", "falso", "0", "disabled", "no", "NO"})
            QTest::newRow(word) << QString::fromLatin1(word) << false;
        QTest::newRow("leading number") << QStringLiteral(" 2 giorni") << true;
        QTest::newRow("leading fraction") << QStringLiteral(".5") << true;
        QTest::newRow("leading zero") << QStringLiteral("0.0e3x") << false;
        QTest::newRow("negative") << QStringLiteral("-1") << true;
        QTest::newRow("no number") << QStringLiteral("forse") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void textToBoolean()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(bas_Registration::TextToBoolean(text), value);
    }

    void installedFlagDecidesWhetherTheComponentIsRegistered_data()
    {
        QTest::addColumn<QString>("flag"); // null: never written
        QTest::addColumn<bool>("installed");
        for (const char *flag : {"1", "yes", "Vero", "2"})
            QTest::newRow(flag) << QString::fromLatin1(flag) << true;
        for (const char *flag : {"0", "no", "disabled", ""})
            QTest::newRow(*flag ? flag : "empty") << QString::fromLatin1(flag) << false;
        QTest::newRow("missing") << QString() << false;
    }
    void installedFlagDecidesWhetherTheComponentIsRegistered()
    {
        QFETCH(QString, flag);
        QFETCH(bool, installed);
        if (!flag.isNull())
            QVERIFY(bas_CommonReg::SaveMachineSetting(bas_App::Title(), QStringLiteral("Installed"), Fake, flag));
        QCOMPARE(bas_Registration::IsComponentInstalled(bas_App::Title(), Fake), installed);
        // Registered means no registration at all, even for a user who could not register.
        bas_System::SetEffectiveUserQuery(normalUser);
        QCOMPARE(bas_Registration::RegisterComponent(Fake, FakeTitle, true), installed);
        QCOMPARE(registrationCalls(), 0);
        QCOMPARE(dialogs->messages().size(), installed ? 0 : 1);
    }

    void existingFileRules_data()
    {
        QTest::addColumn<QString>("path"); // "<dir>" is the test's folder, holding "file" and "folder"
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << QStringLiteral("<dir>/file") << true << false;
        QTest::newRow("quoted file") << QStringLiteral("\"<dir>/file\"") << true << false;
        QTest::newRow("file, opening quote only") << QStringLiteral("\"<dir>/file") << true << false;
        QTest::newRow("file with trailing separator") << QStringLiteral("<dir>/file/") << true << false;
        QTest::newRow("quote inside") << QStringLiteral("<dir>/\"file\"") << false << false;
        QTest::newRow("folder") << QStringLiteral("<dir>/folder") << false << true;
        QTest::newRow("quoted folder") << QStringLiteral("\"<dir>/folder\"") << false << true;
        QTest::newRow("folder with trailing separator") << QStringLiteral("<dir>/folder/") << false << true;
        QTest::newRow("missing") << QStringLiteral("<dir>/nothing") << false << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void existingFileRules()
    {
        QFETCH(QString, path);
        QFETCH(bool, file);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile plain(dir.filePath(QStringLiteral("file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        path.replace(QStringLiteral("<dir>"), dir.path());
        QCOMPARE(bas_ExistFile::IsExistingFile(path), file);
        QCOMPARE(bas_ExistFile::FolderExists(path), folder);
    }

    void onlyAManifestFileCounts()
    {
        QTemporaryDir program;
        QVERIFY(!bas_Registration::ManifestExists(program.path()));
        QVERIFY(QDir(program.path()).mkdir(bas_Registration::ManifestFileName()));
        QVERIFY(!bas_Registration::ManifestExists(program.path()));
        QVERIFY(QDir(program.path()).rmdir(bas_Registration::ManifestFileName()));
        QFile manifest(program.filePath(bas_Registration::ManifestFileName()));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        QVERIFY(bas_Registration::ManifestExists(program.path()));
        QVERIFY(bas_Registration::ManifestExists(program.path() + QLatin1Char('/')));
    }

    void registrationStatusDecides_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("message"); // empty: no box
        const QString head = QStringLiteral("Cannot register server component \"Componente di prova\"\r\r");
        QTest::newRow("registered") << QByteArray("0") << true << QStringLiteral("1") << QString();
        QTest::newRow("type libraries not registered")
            << QByteArray("0x80040200") << false << QStringLiteral("<none>")
            << head + QStringLiteral("The server was unable to complete the registration of all the type libraries used by its classes.");
        QTest::newRow("classes not registered")
            << QByteArray("0x80040201") << false << QStringLiteral("<none>")
            << head + QStringLiteral("The server was unable to complete the registration of all the object classes.");
        QTest::newRow("other failure") << QByteArray("0x80004005") << true << QStringLiteral("<none>") << QString();
        QTest::newRow("other success") << QByteArray("1") << true << QStringLiteral("<none>") << QString();
    }
    void registrationStatusDecides()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, usable);
        QFETCH(QString, flag);
        QFETCH(QString, message);
        qputenv("FAKE_COMPONENT_STATUS", status);
        QCOMPARE(bas_Registration::RegisterComponent(Fake, FakeTitle, true), usable);
        QCOMPARE(registrationCalls(), 1);
        QCOMPARE(installedFlag(), flag);
        if (message.isEmpty()) {
            QVERIFY(dialogs->messages().isEmpty());
            QVERIFY(store->logLines().isEmpty());
        } else {
            expectOneBox(message, Dialogs::Icon::Critical);
            expectOneLogLineNaming(bas_App::Path() + Fake);
        }
    }

    void registrationOutOfSilentModeIsAnnounced()
    {
        QVERIFY(bas_Registration::RegisterComponent(Fake, FakeTitle, false));
        expectOneBox(QStringLiteral("Componente di prova  registrato nel sistema."), Dialogs::Icon::Information);
    }

    void normalUserIsRefusedBeforeTheLibraryIsCalled()
    {
        bas_System::SetEffectiveUserQuery(normalUser);
        QVERIFY(!bas_Registration::RegisterComponent(Fake, FakeTitle, true));
        QCOMPARE(registrationCalls(), 0);
        expectOneBox(QStringLiteral("Impossibile registrare il componente 'Componente di prova'\r\r"
                                    "Per l'operazione sono necessari i privilegi di 'Amministratore'"),
                     Dialogs::Icon::Critical);
        expectOneLogLineNaming(Fake);
    }

    void libraryThatCannotBeLoadedIsReported_data()
    {
        QTest::addColumn<QString>("component");
        QTest::newRow("missing library") << QStringLiteral("libnowhere-to-be-found.so.9");
        QTest::newRow("library without the entry") << QStringLiteral("libQt6Core.so.6");
    }
    void libraryThatCannotBeLoadedIsReported()
    {
        QFETCH(QString, component);
        QVERIFY(!bas_Registration::RegisterComponent(component, FakeTitle, true));
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        // The loader's reason without the file it names: that goes to the log.
        const QString head = QStringLiteral("Impossibile registrare il componente \"Componente di prova\"\r\r");
        QVERIFY2(boxes[0].text.startsWith(head) && boxes[0].text.size() > head.size(), qPrintable(boxes[0].text));
        QVERIFY2(!boxes[0].text.contains(component), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].icon, Dialogs::Icon::Critical);
        expectOneLogLineNaming(component);
        QCOMPARE(installedFlag(component), QStringLiteral("<none>"));
    }

    void flagThatCannotBeSavedIsLoggedAndTheLibraryStillUsable()
    {
        store->breakMachineRoot();
        QVERIFY(bas_Registration::RegisterComponent(Fake, FakeTitle, true));
        QVERIFY(dialogs->messages().isEmpty());
        const QByteArrayList lines = store->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith("(Call SaveRegValue)::[ Trying to create the Registry key ''Software\\Corvena - Italia\\Installed'' failure.:: Err=5 ]\r\n"),
                 lines[0]);
    }

    void everyoneIsAdministratorOnlyAsRoot()
    {
        int major = -1, minor = -1, detail = -1;
        QCOMPARE(bas_System::OsFamily(major, minor, detail, true), qint16(bas_System::OtherPlatform));
        QCOMPARE(detail, bas_System::OtherPlatformDetail);
        QVERIFY(major > 0 && minor >= 0);
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(bas_System::IsAdministrator());
        bas_System::SetEffectiveUserQuery(normalUser);
        QVERIFY(!bas_System::IsAdministrator());
    }

    void versionBoxNamesTheKernel()
    {
        int major = 0, minor = 0, detail = 0;
        bas_System::OsFamily(major, minor, detail, false);
        const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
        const auto boxes = dialogs->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Windows Version"));
        QCOMPARE(boxes[0].icon, Dialogs::Icon::Information);
        const QStringList lines = boxes[0].text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].toLower(), QStringLiteral("%1 %2.%3.%4")
                                         .arg(QSysInfo::kernelType())
                                         .arg(kernel.majorVersion())
                                         .arg(kernel.minorVersion(), 2, 10, QLatin1Char('0'))
                                         .arg(kernel.microVersion()));
        QCOMPARE(lines[1], QStringLiteral("BuildNumber: %1").arg(kernel.microVersion()));
        QVERIFY(lines[2].startsWith(QStringLiteral("PlatformId: ")));
        QVERIFY(lines[3].startsWith(QStringLiteral("CSDVersion: ")));
        QCOMPARE(major, kernel.majorVersion());
        QCOMPARE(minor, kernel.minorVersion());
    }
};

QTEST_MAIN(tst_registration)
#include "tst_registration.moc"
