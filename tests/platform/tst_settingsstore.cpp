// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoLibrary_p.h"
#include <grivo/GrivoRegistration.h>
#include <grivo/SettingsStore.h>
#include "SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using grivo::SettingsStore;

// Tests SettingsStore, which keeps named values of several kinds under backslash-separated keys,
// one JSON file for each root. Before each test, init points the four roots at files in a fresh
// temporary folder through environment variables, and cleanup unsets them and removes the folder.
// The tests cover round trips of every kind, key lookup that ignores case and finds parents, and
// where each root's file lives. They also cover file permissions, and refusal with a warning of
// damaged, special or oversized files, which are then left untouched. The rest check an empty
// file, concurrent writers, a store replaced under readers, and the registration entry of the
// loaded library. The metatype declarations let Kind and SpecialFile serve as data columns.
Q_DECLARE_METATYPE(SettingsStore::Kind)
Q_DECLARE_METATYPE(SpecialFile)

class tst_settingsstore : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before every test, so no test sees a store file left by another.
    std::unique_ptr<QTemporaryDir> folder;
    QString path(const QString &name) const { return folder->filePath(name); }

    // The warning that says a store's file is not used, and why.
    static void expectRefusal(const QString &file, const QString &reason)
    {
        // Each ignoreMessage call absorbs one matching warning. The file name and reason are
        // escaped so that dots, quotes and parentheses in them match literally. The anchors and
        // the escaped trailing period require the whole warning text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Il file delle impostazioni \"%1\" non si usa: %2\\.$")
                                                                  .arg(QRegularExpression::escape(file), QRegularExpression::escape(reason))));
    }

    static QString text(const SettingsStore::Root root, const QString &key, const QString &name)
    {
        const auto value = SettingsStore::value(root, key, name);
        // A missing value or one of another kind gives a placeholder that no test expects, so such
        // a failure shows as a clear mismatch rather than an empty string.
        return value && value->kind == SettingsStore::Text ? value->data.toString() : QStringLiteral("<no text>");
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // The machine store lies in a subfolder that does not exist yet, so the first write must
        // create it.
        qputenv("GRIVO_SETTINGS_LOCAL_MACHINE", QFile::encodeName(path(QStringLiteral("machine/store.json"))));
        qputenv("GRIVO_SETTINGS_CLASSES_ROOT", QFile::encodeName(path(QStringLiteral("classes.json"))));
        qputenv("GRIVO_SETTINGS_CURRENT_USER", QFile::encodeName(path(QStringLiteral("user.json"))));
        qputenv("GRIVO_SETTINGS_USERS", QFile::encodeName(path(QStringLiteral("users.json"))));
    }
    void cleanup()
    {
        // All four variables are removed so later tests, or code that reads them after this test,
        // fall back to their defaults.
        for (const char *name : {"GRIVO_SETTINGS_LOCAL_MACHINE", "GRIVO_SETTINGS_CLASSES_ROOT", "GRIVO_SETTINGS_CURRENT_USER",
                                 "GRIVO_SETTINGS_USERS"})
            qunsetenv(name);
        folder.reset();
    }

    void valuesKeepTheirKind_data()
    {
        QTest::addColumn<SettingsStore::Kind>("kind");
        QTest::addColumn<QVariant>("data");
        // None travels with an invalid QVariant, and the round trip must keep it invalid.
        QTest::newRow("none") << SettingsStore::None << QVariant();
        QTest::newRow("text") << SettingsStore::Text << QVariant(QStringLiteral("sì, è così"));
        QTest::newRow("expandable text") << SettingsStore::ExpandableText << QVariant(QStringLiteral("%HOME%/x"));
        // The length is given explicitly because the literal starts with a NUL; without it the
        // array would be empty.
        QTest::newRow("raw bytes") << SettingsStore::RawBytes << QVariant(QByteArray("\0\x01\xff", 3));
        // The lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648
        // does not fit in an int.
        QTest::newRow("negative number") << SettingsStore::Number << QVariant(qint32(-2147483647 - 1));
        // The empty middle entry checks that empty strings in a list survive the round trip and
        // are not dropped.
        QTest::newRow("multi-text") << SettingsStore::MultiText << QVariant(QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")});
    }
    void valuesKeepTheirKind()
    {
        QFETCH(SettingsStore::Kind, kind);
        QFETCH(QVariant, data);
        QCOMPARE(SettingsStore::setValue(SettingsStore::LocalMachine, QStringLiteral("Software\\Prova"), QStringLiteral("v"),
                                         {kind, data}),
                 SettingsStore::Ok);
        const auto read = SettingsStore::value(SettingsStore::LocalMachine, QStringLiteral("Software\\Prova"), QStringLiteral("v"));
        QVERIFY(read);
        QCOMPARE(read->kind, kind);
        QCOMPARE(read->data, data);
    }

    void keysAreFoundWithoutRegardToCaseAndThroughTheirParents()
    {
        const QString key = QStringLiteral("Software\\Corvena - Italia\\Installed");
        QCOMPARE(SettingsStore::setValue(SettingsStore::LocalMachine, key, QStringLiteral("Flag"), {SettingsStore::Text, QStringLiteral("1")}),
                 SettingsStore::Ok);
        // Other case and a trailing backslash on the key, other case on the name: the value
        // written above must still be found.
        QCOMPARE(text(SettingsStore::LocalMachine, QStringLiteral("software\\CORVENA - ITALIA\\installed\\"), QStringLiteral("flag")),
                 QStringLiteral("1"));
        // The parent key exists because setValue created every level of the path.
        QCOMPARE(SettingsStore::findKey(SettingsStore::LocalMachine, QStringLiteral("Software")), SettingsStore::Ok);
        // A prefix of a key part is not a key, so matching is by whole parts.
        QCOMPARE(SettingsStore::findKey(SettingsStore::LocalMachine, QStringLiteral("Soft")), SettingsStore::NotFound);
        // The status starts as Damaged, so reading Ok afterwards proves that value() wrote it.
        SettingsStore::Status status = SettingsStore::Damaged;
        QVERIFY(!SettingsStore::value(SettingsStore::LocalMachine, key, QStringLiteral("other"), &status));
        QCOMPARE(status, SettingsStore::Ok); // the key is there, the value is not
        // Another spelling replaces the value instead of adding one.
        QCOMPARE(SettingsStore::setValue(SettingsStore::LocalMachine, key.toUpper(), QStringLiteral("FLAG"), {SettingsStore::Text, QStringLiteral("0")}),
                 SettingsStore::Ok);
        QCOMPARE(text(SettingsStore::LocalMachine, key, QStringLiteral("Flag")), QStringLiteral("0"));
    }

    void eachRootLivesInTheFileItsVariableNames()
    {
        // fileOf gives back the path exactly as the environment variable names it.
        QCOMPARE(SettingsStore::fileOf(SettingsStore::LocalMachine), path(QStringLiteral("machine/store.json")));
        QCOMPARE(SettingsStore::createKey(SettingsStore::LocalMachine, QStringLiteral("Software")), SettingsStore::Ok);
        // Creating a key writes the file, including its missing parent folder.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("machine/store.json"))));
        // Each other root has its own file, so a key created under LocalMachine is not visible
        // there.
        for (const auto other : {SettingsStore::ClassesRoot, SettingsStore::CurrentUser, SettingsStore::Users})
            QCOMPARE(SettingsStore::findKey(other, QStringLiteral("Software")), SettingsStore::NotFound);
        // NoRoot has no backing file.
        QVERIFY(SettingsStore::fileOf(SettingsStore::NoRoot).isEmpty());
    }

    // A desktop session lists a folder of its own first in XDG_CONFIG_DIRS, sudo clears it: the
    // machine-wide roots must be where every user and the administrator find the same files.
    void machineWideRootsHaveOnePlaceForEveryone()
    {
        // With the machine-wide variables gone, fileOf falls back to the folder fixed at build
        // time; CURRENT_USER stays set and is not checked here.
        for (const char *name : {"GRIVO_SETTINGS_LOCAL_MACHINE", "GRIVO_SETTINGS_CLASSES_ROOT", "GRIVO_SETTINGS_USERS"})
            qunsetenv(name);
        // The session-specific first entry of XDG_CONFIG_DIRS must not be where the machine-wide
        // files are looked for.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path(QStringLiteral("desktop")) + QStringLiteral(":/etc/xdg")));
        const QString folder = QStringLiteral(GRIVO_MACHINE_SETTINGS_DIR "/");
        QCOMPARE(SettingsStore::fileOf(SettingsStore::LocalMachine), folder + QStringLiteral("machine.json"));
        QCOMPARE(SettingsStore::fileOf(SettingsStore::ClassesRoot), folder + QStringLiteral("classes.json"));
        QCOMPARE(SettingsStore::fileOf(SettingsStore::Users), folder + QStringLiteral("users.json"));
        qunsetenv("XDG_CONFIG_DIRS");
    }

    // Whatever the umask of the administrator who writes it, and whatever mode an older write
    // left, every user can read a machine-wide store and pass through its folders.
    void machineWideStoreIsReadableByEveryone_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("existsPrivate"); // the store exists already, readable by its owner only
        // Umask 027 takes read from others and 077 takes read from group and others. Both must be
        // overridden for the file and its folders.
        QTest::newRow("umask 027") << 027 << false;
        QTest::newRow("umask 077") << 077 << false;
        // With the usual 022 umask, only the file that already exists with mode 0600 can leave it
        // unreadable to others.
        QTest::newRow("store left private by an older write") << 022 << true;
    }
    void machineWideStoreIsReadableByEveryone()
    {
        QFETCH(int, mask);
        QFETCH(bool, existsPrivate);
        // None of the three folders above the file exists unless the existsPrivate row creates
        // them, so their modes come from the store's own mkdir.
        const QString file = path(QStringLiteral("etc/xdg/Grivo/machine.json"));
        qputenv("GRIVO_SETTINGS_LOCAL_MACHINE", QFile::encodeName(file));
        if (existsPrivate) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("{}");
            old.close();
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        // The umask is process-wide, so it is restored right after the one call that must create
        // files under it.
        const mode_t before = ::umask(mode_t(mask));
        const SettingsStore::Status status = SettingsStore::setValue(SettingsStore::LocalMachine, QStringLiteral("Software"),
                                                                     QStringLiteral("v"), {SettingsStore::Number, 1});
        ::umask(before);
        QCOMPARE(status, SettingsStore::Ok);
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // Only the read bits are compared; write and execute bits on the file may be anything.
        QCOMPARE(QFileInfo(file).permissions() & everyone, everyone);
        const auto passable = everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        // Reading the file also needs the execute bit on every folder on the way, for owner, group
        // and others alike.
        for (const char *folder : {"etc", "etc/xdg", "etc/xdg/Grivo"})
            QVERIFY2((QFileInfo(path(QLatin1String(folder))).permissions() & passable) == passable, folder);
    }

    void damagedOrUnwritableStoreIsLeftAlone()
    {
        QFile damaged(path(QStringLiteral("classes.json")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{ not a store");
        damaged.close();
        // Two warnings are expected, one from findKey and one from setValue, since each reads the
        // file again.
        for (int call = 0; call < 2; ++call)
            expectRefusal(damaged.fileName(), QStringLiteral("non contiene un archivio di impostazioni"));
        QCOMPARE(SettingsStore::findKey(SettingsStore::ClassesRoot, QStringLiteral("X")), SettingsStore::Damaged);
        // Writing to a damaged store is refused rather than replacing it with a fresh one, which
        // the unchanged content below confirms.
        QCOMPARE(SettingsStore::setValue(SettingsStore::ClassesRoot, QStringLiteral("X"), QStringLiteral("v"), {SettingsStore::Number, 1}),
                 SettingsStore::Damaged);
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray("{ not a store"));

        // A store whose folder would have to be made inside a file.
        qputenv("GRIVO_SETTINGS_USERS", QFile::encodeName(path(QStringLiteral("classes.json/users.json"))));
        // classes.json is a regular file, so a folder cannot be made inside it, and createKey
        // reports AccessDenied.
        QCOMPARE(SettingsStore::createKey(SettingsStore::Users, QStringLiteral("X")), SettingsStore::AccessDenied);
    }

    // Only a regular file of a store's size is read: a device would be read until memory runs
    // out, a FIFO would wait for a writer for ever.
    void specialFileIsNotAStore_data()
    {
        QTest::addColumn<SpecialFile>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to /dev/zero") << SpecialFile::LinkToDevZero << "è un dispositivo, non un file";
        QTest::newRow("FIFO") << SpecialFile::Fifo << "è una FIFO (pipe con nome), non un file";
        QTest::newRow("folder") << SpecialFile::Folder << "è una cartella, non un file";
        QTest::newRow("over 16 MiB") << SpecialFile::Sparse << "il file supera il limite di 16.777.216 byte";
    }
    void specialFileIsNotAStore()
    {
        QFETCH(SpecialFile, kind);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("classes.json"));
        // The size given is 16 * 1024 * 1024 + 1, one byte over the 16,777,216-byte limit named in
        // the Sparse row's reason.
        QVERIFY(makeSpecialFile(kind, file, 16 * 1024 * 1024 + 1));
        for (int call = 0; call < 2; ++call)
            expectRefusal(file, reason);
        // lstat rather than stat, so a link is compared as the link itself and not as the device
        // it points to.
        struct stat before {}, after {};
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &before), 0);

        // Both start as Ok, so Damaged can only come from the calls made inside the lambda.
        SettingsStore::Status found = SettingsStore::Ok, written = SettingsStore::Ok;
        // Both calls run inside returnsWithoutBlocking, and the QVERIFY fails unless it returns
        // true.
        QVERIFY(returnsWithoutBlocking(file, [&] {
            found = SettingsStore::findKey(SettingsStore::ClassesRoot, QStringLiteral("X"));
            written = SettingsStore::setValue(SettingsStore::ClassesRoot, QStringLiteral("X"), QStringLiteral("v"),
                                              {SettingsStore::Number, 1});
        }));
        QCOMPARE(found, SettingsStore::Damaged);
        QCOMPARE(written, SettingsStore::Damaged);
        // Left as it was, not replaced by a store.
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &after), 0);
        // The same inode, mode and size show the special file was not removed, renamed over or
        // truncated by the failed write.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
    }

    // A store file of no bytes (a disk that filled up, a tool that truncated it) holds no keys;
    // it must not block every later save as a damaged one does.
    void emptyStoreFileIsAnEmptyStore()
    {
        QFile empty(path(QStringLiteral("classes.json")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // NotFound rather than Damaged: the empty file is read as a store with no keys.
        QCOMPARE(SettingsStore::findKey(SettingsStore::ClassesRoot, QStringLiteral("X")), SettingsStore::NotFound);
        QCOMPARE(SettingsStore::setValue(SettingsStore::ClassesRoot, QStringLiteral("X"), QStringLiteral("v"), {SettingsStore::Number, 7}),
                 SettingsStore::Ok);
        const auto read = SettingsStore::value(SettingsStore::ClassesRoot, QStringLiteral("X"), QStringLiteral("v"));
        QVERIFY(read);
        // The Number written comes back as a qint32.
        QCOMPARE(read->data, QVariant(qint32(7)));
    }

    void concurrentWritersNeverLeaveAHalfWrittenStore()
    {
        // Four writers of 20 values each put 80 distinct names under one key in one file. A lost
        // update between two read-modify-write cycles would drop a name, and the final loop would
        // catch it.
        constexpr int writers = 4, valuesEach = 20;
        std::atomic<int> failedWrites = 0, damagedReads = 0;
        std::atomic<bool> writing = true;
        // The reader polls while the writers run; a Damaged result means it saw a partly written
        // file.
        std::thread reader([&] {
            while (writing)
                if (SettingsStore::findKey(SettingsStore::LocalMachine, QStringLiteral("K")) == SettingsStore::Damaged)
                    ++damagedReads;
        });
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w)
            threads.emplace_back([w, &failedWrites] {
                for (int i = 0; i < valuesEach; ++i)
                    if (SettingsStore::setValue(SettingsStore::LocalMachine, QStringLiteral("K"), QStringLiteral("%1-%2").arg(w).arg(i),
                                                {SettingsStore::Number, w * 1000 + i})
                        != SettingsStore::Ok)
                        ++failedWrites;
            });
        for (std::thread &thread : threads)
            thread.join();
        // Cleared only after every writer has joined, so the reader covers the whole writing
        // window.
        writing = false;
        reader.join();
        QCOMPARE(failedWrites.load(), 0);
        QCOMPARE(damagedReads.load(), 0);
        for (int w = 0; w < writers; ++w)
            for (int i = 0; i < valuesEach; ++i) {
                const auto value = SettingsStore::value(SettingsStore::LocalMachine, QStringLiteral("K"), QStringLiteral("%1-%2").arg(w).arg(i));
                // Writer w's value i is named "w-i" and holds w * 1000 + i; for example, writer
                // 2's fifth value is "2-4" holding 2004.
                QVERIFY2(value && value->data.toInt() == w * 1000 + i, qPrintable(QStringLiteral("%1-%2 lost").arg(w).arg(i)));
            }
    }

    // Another program replaces the store under its lock in two steps, the old file removed before
    // the new one is renamed into place (as on a file system without an atomic replace): a
    // reader meanwhile must see the old or the new store, never none.
    void readersNeverMissAValueWhileTheStoreIsReplaced()
    {
        const QString key = QStringLiteral("Software\\Corvena - Italia\\Installed");
        QCOMPARE(SettingsStore::setValue(SettingsStore::LocalMachine, key, QStringLiteral("libgrivo.so.1"), {SettingsStore::Text, QStringLiteral("1")}),
                 SettingsStore::Ok);
        const QString store = SettingsStore::fileOf(SettingsStore::LocalMachine);
        QFile current(store);
        QVERIFY(current.open(QIODevice::ReadOnly));
        // The bytes of a valid store are captured once, so every replacement writes the same
        // content and only the gap between the two steps can cause a miss.
        const QByteArray content = current.readAll();
        current.close();

        constexpr int replaces = 200;
        std::atomic<bool> writing = true;
        std::atomic<int> failedReplaces = 0;
        std::thread writer([&] {
            for (int i = 0; i < replaces; ++i) {
                // Each replace holds a QLockFile at the store's name with ".lock" appended. The
                // store is written in full to ".next", the old file is removed, and the new one is
                // renamed in after a short pause. Each lock is released when the iteration's
                // QLockFile is destroyed, including on the continue path.
                QLockFile lock(store + QStringLiteral(".lock"));
                QFile next(store + QStringLiteral(".next"));
                if (!lock.lock() || !next.open(QIODevice::WriteOnly) || next.write(content) != content.size()) {
                    ++failedReplaces;
                    continue;
                }
                next.close();
                QFile::remove(store);
                std::this_thread::sleep_for(std::chrono::microseconds(300)); // the moment without a store
                if (!QFile::rename(next.fileName(), store))
                    ++failedReplaces;
            }
            writing = false;
        });
        int reads = 0, misses = 0;
        // Reads run on the main thread for as long as the writer works; the placeholder from
        // text() counts as a miss.
        while (writing) {
            ++reads;
            if (text(SettingsStore::LocalMachine, key, QStringLiteral("libgrivo.so.1")) != QLatin1String("1"))
                ++misses;
        }
        writer.join();
        QCOMPARE(failedReplaces.load(), 0);
        // At least one read must have happened, or zero misses would prove nothing.
        QVERIFY(reads > 0);
        QCOMPARE(misses, 0);
    }

    void registrationEntryRecordsClassLibraryAndVersion()
    {
        // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's
        // text.
        void *library = dlopen(GRIVO_LIBRARY_PATH, RTLD_NOW);
        QVERIFY2(library, dlerror());
        // The entry point is looked up by name and called as a function that takes nothing and
        // returns a qint32 status.
        auto *entry = reinterpret_cast<qint32 (*)()>(dlsym(library, "DllRegisterServer"));
        QVERIFY(entry);
        // Registration writes into the classes root, which init pointed at classes.json in the
        // temporary folder.
        QCOMPARE(entry(), qint32(grivo::registration::Registered));
        const QString key = QString::fromLatin1(grivo::registration::ClassKey);
        QCOMPARE(text(SettingsStore::ClassesRoot, key, QStringLiteral("Class")), QStringLiteral("ucGrivo"));
        // Both sides are canonicalized, so a relative or symlinked library path still compares
        // equal.
        QCOMPARE(QFileInfo(text(SettingsStore::ClassesRoot, key, QStringLiteral("Library"))).canonicalFilePath(),
                 QFileInfo(QStringLiteral(GRIVO_LIBRARY_PATH)).canonicalFilePath());
        QCOMPARE(text(SettingsStore::ClassesRoot, key, QStringLiteral("Version")), GrivoLibrary::version().toString());
        // The value with the empty name holds the library's title.
        QCOMPARE(text(SettingsStore::ClassesRoot, key, QString(QLatin1String(""))), GrivoLibrary::title());

        // A classes root that cannot be written fails with the standard code.
        qputenv("GRIVO_SETTINGS_CLASSES_ROOT", QFile::encodeName(path(QStringLiteral("classes.json/inside.json"))));
        QCOMPARE(entry(), qint32(grivo::registration::ClassesNotRegistered));
        dlclose(library);
    }
};

QTEST_GUILESS_MAIN(tst_settingsstore)
#include "tst_settingsstore.moc"
