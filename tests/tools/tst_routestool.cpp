// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/Database.h>
#include "RouteFixture.h"
#include "ServerFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The route tool as its users run it: a separate process that may be killed at any moment.
class tst_routestool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    static QProcess *startImport(const QStringList &arguments)
    {
        auto *process = new QProcess;
        process->start(QStringLiteral(GRIVO_ROUTES_TOOL), QStringList{QStringLiteral("import")} + arguments);
        return process;
    }

    static int runImport(const QStringList &arguments)
    {
        std::unique_ptr<QProcess> process(startImport(arguments));
        if (!process->waitForFinished(120000))
            return -1;
        return process->exitCode();
    }

    static int rowCount(const QString &file)
    {
        grivo::Database db;
        db.open(file, grivo::Database::Mode::ReadOnly);
        return db.query(QStringLiteral("SELECT ordinale FROM GRIVO")).recordCount();
    }

    void writeRows(const QString &file, int rows)
    {
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("tratto,ramo,ordinale,X,Y\n");
        for (int i = 0; i < rows; ++i)
            csv.write(QStringLiteral("A%1,1,%2,%3,%4\n").arg(i % 44 + 1).arg(i).arg(i % 9000).arg(i % 7000).toUtf8());
    }

private Q_SLOTS:
    void killedImportLeavesTargetWholeAndNoLitter()
    {
        constexpr int BigRows = 60000;
        writeRows(path(QStringLiteral("big.csv")), BigRows);
        writeRows(path(QStringLiteral("small.csv")), 3);
        QCOMPARE(runImport({path(QStringLiteral("target.mdb")), path(QStringLiteral("small.csv"))}), 0);
        QFile original(path(QStringLiteral("target.mdb")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runImport({path(QStringLiteral("scratch.mdb")), path(QStringLiteral("big.csv"))}), 0);
        const int fullImportMs = int(std::max<qint64>(timer.elapsed(), 20));

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int whole = 0, unchanged = 0;
        for (int run = 0; run < 24; ++run) {
            std::unique_ptr<QProcess> process(
                startImport({QStringLiteral("--replace"), path(QStringLiteral("target.mdb")), path(QStringLiteral("big.csv"))}));
            QVERIFY(process->waitForStarted());
            // A moment anywhere in the import, a little past its usual end included.
            process->waitForFinished(int(random.bounded(fullImportMs + fullImportMs / 5)));
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                QVERIFY(process->waitForFinished());
            }

            QFile target(path(QStringLiteral("target.mdb")));
            QVERIFY2(target.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("seed %1, run %2").arg(seed).arg(run)));
            if (target.readAll() == before) {
                ++unchanged;
                continue;
            }
            QCOMPARE(rowCount(path(QStringLiteral("target.mdb"))), BigRows);
            ++whole;
            // Put the old database back so the next kill can be told apart again.
            QFile::remove(path(QStringLiteral("target.mdb")));
            QCOMPARE(runImport({path(QStringLiteral("target.mdb")), path(QStringLiteral("small.csv"))}), 0);
        }
        qInfo("seed %u: %d runs killed before the swap, %d after", seed, unchanged, whole);

        // The next run clears what the killed ones left.
        QCOMPARE(runImport({QStringLiteral("--replace"), path(QStringLiteral("scratch.mdb")), path(QStringLiteral("small.csv"))}), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("big.csv"), QStringLiteral("scratch.mdb"), QStringLiteral("small.csv"),
                              QStringLiteral("target.mdb")}));
    }

    // A team moves its file to a server and keeps a copy of it; no password is ever printed.
    void routesGoToAServerAndBack()
    {
        ScratchServerDatabase server;
        QVERIFY2(!server.address().isEmpty(), qPrintable(server.why()));
        const QString password = QUrl(server.address()).password();
        QVERIFY(!password.isEmpty());
        makeRouteDatabase(path(QStringLiteral("team.mdb")), {{1, QStringLiteral("A1"), 1, 10, 20}, {2, QStringLiteral("A1"), 1, 30, 40},
                                                              {1, QStringLiteral("Val d'Aosta"), 1, 50, 60}});
        const auto run = [](const QStringList &arguments, QByteArray *output) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QStringLiteral(GRIVO_ROUTES_TOOL), arguments);
            const bool finished = process.waitForFinished(120000);
            *output = process.readAll();
            return finished ? process.exitCode() : -1;
        };
        QByteArray output;
        QCOMPARE(run({QStringLiteral("create"), server.address()}, &output), 0);
        QVERIFY2(!output.contains(password.toUtf8()), output.constData());
        QCOMPARE(run({QStringLiteral("copy"), path(QStringLiteral("team.mdb")), server.address()}, &output), 0);
        QVERIFY2(output.startsWith("Copied 3 rows") && !output.contains(password.toUtf8()), output.constData());
        QCOMPARE(run({QStringLiteral("copy"), path(QStringLiteral("team.mdb")), server.address()}, &output), 1);
        QVERIFY2(output.contains("already holds routes") && !output.contains(password.toUtf8()), output.constData());
        QCOMPARE(run({QStringLiteral("copy"), server.address(), path(QStringLiteral("saved.mdb"))}, &output), 0);
        QCOMPARE(rowCount(path(QStringLiteral("saved.mdb"))), 3);
    }
};

QTEST_GUILESS_MAIN(tst_routestool)
#include "tst_routestool.moc"
