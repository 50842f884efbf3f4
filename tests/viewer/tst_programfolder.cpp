// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/// Where the program looks for its data, in a build tree and in an installation.
class tst_programfolder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> root; // a fresh one for every test and row

    QString folder(const QString &relative)
    {
        const QString path = QDir(root->path()).filePath(relative);
        QDir().mkpath(path);
        return QDir(path).absolutePath();
    }
    void putDatabase(const QString &relative)
    {
        QFile file(QDir(folder(relative)).filePath(QStringLiteral("a1.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        // The system's data folders are the test's own: nothing installed on the machine counts.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(folder(QStringLiteral("system"))));
    }

    void dataIsFoundWhereItLies_data()
    {
        QTest::addColumn<QString>("databaseIn"); // empty: nowhere
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the executable (a build tree)") << "prefix/bin" << "prefix/bin";
        QTest::newRow("installed beside bin") << "prefix/share/corvena" << "prefix/share/corvena";
        QTest::newRow("in a system data folder") << "system/corvena" << "system/corvena";
        QTest::newRow("in the user's data folder") << "home/corvena" << "home/corvena";
        QTest::newRow("nowhere: the executable's folder") << QString() << "prefix/bin";
    }
    void dataIsFoundWhereItLies()
    {
        QFETCH(QString, databaseIn);
        QFETCH(QString, expected);
        if (!databaseIn.isEmpty())
            putDatabase(databaseIn);
        QCOMPARE(basMain::ProgramFolderFor(folder(QStringLiteral("prefix/bin"))), folder(expected));
    }

    void aBuildTreeWinsOverAnInstallation()
    {
        putDatabase(QStringLiteral("prefix/bin"));
        putDatabase(QStringLiteral("prefix/share/corvena"));
        putDatabase(QStringLiteral("system/corvena"));
        QCOMPARE(basMain::ProgramFolderFor(folder(QStringLiteral("prefix/bin"))), folder(QStringLiteral("prefix/bin")));
    }
};

QTEST_GUILESS_MAIN(tst_programfolder)
#include "tst_programfolder.moc"
