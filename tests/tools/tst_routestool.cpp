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

#include <memory>

// The route tool as its users run it: a separate process that may be killed at any moment.
class tst_routestool : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir; // a fresh one for each test

    QString path(const QString &name) const { return m_dir->filePath(name); }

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

    struct Run
    {
        int exitCode = -1;
        QByteArray out, err;
    };

    // The tool with its own environment: nothing of the caller's libpq settings, and a home of
    // its own so that no real ~/.pgpass answers.
    Run runTool(const QStringList &arguments, const QStringList &environment = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PGPASSWORD", "PGPASSFILE", "PGSERVICE", "PGSERVICEFILE", "PGUSER", "PGHOST", "PGPORT", "PGDATABASE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("PGSYSCONFDIR"), path(QStringLiteral("home")));
        for (const QString &setting : environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(GRIVO_ROUTES_TOOL), arguments);
        Run run;
        if (process.waitForFinished(120000))
            run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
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
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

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
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("big.csv"), QStringLiteral("scratch.mdb"), QStringLiteral("small.csv"),
                              QStringLiteral("target.mdb")}));
    }

    // A team moves its file to a server and keeps a copy of it; no password is ever printed.
    void routesGoToAServerAndBack()
    {
        ScratchServerDatabase server;
        QVERIFY2(!server.address().isEmpty(), qPrintable(server.why()));
        const QByteArray password = QUrl(server.address()).password().toUtf8();
        QVERIFY(!password.isEmpty());
        makeRouteDatabase(path(QStringLiteral("team.mdb")), {{1, QStringLiteral("A1"), 1, 10, 20}, {2, QStringLiteral("A1"), 1, 30, 40},
                                                              {1, QStringLiteral("Val d'Aosta"), 1, 50, 60}});
        Run run = runTool({QStringLiteral("create"), server.address()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!(run.out + run.err).contains(password), run.out + run.err);
        run = runTool({QStringLiteral("copy"), path(QStringLiteral("team.mdb")), server.address()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Copied 3 rows") && !(run.out + run.err).contains(password), run.out + run.err);
        run = runTool({QStringLiteral("copy"), path(QStringLiteral("team.mdb")), server.address()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("already holds routes") && !(run.out + run.err).contains(password), run.err);
        QCOMPARE(runTool({QStringLiteral("copy"), server.address(), path(QStringLiteral("saved.mdb"))}).exitCode, 0);
        QCOMPARE(rowCount(path(QStringLiteral("saved.mdb"))), 3);
    }

    // Every command that takes a database, given an address with a password (no server answers
    // there): whatever it prints, the password is not in it, and it warns on stderr that the
    // password is on the command line.
    void addressesAreShownWithoutPasswords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const struct
        {
            const char *name, *address;
        } addresses[] = {
            {"user part", "postgresql://designer:Zq7sec@127.0.0.1:1/percorsi"},
            {"query", "postgres://127.0.0.1:1/percorsi?user=designer&password=Zq7sec"},
            {"upper-case scheme", "POSTGRESQL://designer:Zq7sec@127.0.0.1:1/percorsi"},
            {"escaped character", "postgresql://designer:Zq7sec%40x@127.0.0.1:1/percorsi"},
            {"bare '@' in it", "postgresql://designer:Zq7@sec@127.0.0.1:1/percorsi"},
            {"invalid port", "postgresql://designer:Zq7sec@127.0.0.1:porta/percorsi"},
        };
        const char *const commands[] = {"import @ new.geojson", "import @ rows.csv",     "import --replace @ rows.csv",
                                        "export @ out.csv",     "list @",                "create @",
                                        "create --replace @",   "copy @ team.mdb",       "copy team.mdb @",
                                        "copy @ @",             "render @ no.jpg out.png", "@"};
        for (const auto &address : addresses) {
            for (const char *command : commands) {
                QStringList arguments = QString::fromLatin1(command).split(QLatin1Char(' '));
                arguments.replaceInStrings(QStringLiteral("@"), QString::fromLatin1(address.address));
                QTest::addRow("%s: %s", address.name, command) << arguments;
            }
        }
    }

    void addressesAreShownWithoutPasswords()
    {
        QFETCH(QStringList, arguments);
        makeRouteDatabase(path(QStringLiteral("team.mdb")), {{1, QStringLiteral("A1"), 1, 10, 20}});
        QFile csv(path(QStringLiteral("rows.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("tratto,ramo,ordinale,X,Y\nA1,1,1,100,200\n");
        csv.close();
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const Run run = runTool(arguments);
        QVERIFY(run.exitCode > 0);
        QVERIFY2(!(run.out + run.err).contains("Zq7"), run.out + run.err);
        QVERIFY2(run.err.startsWith("grivo-routes: warning: the address ") && run.err.contains(" holds a password"), run.err);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // The ways PostgreSQL users keep a password off the command line all reach the server.
    void passwordsComeFromWhereLibpqKeepsThem_data()
    {
        QTest::addColumn<QString>("address");     // HOST, PORT, DB and PW are filled in
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("passwords");   // a file "pgpass" and the text "HOST:PORT:DB:grivo:PW"
        QTest::addColumn<QString>("services");    // a file "services"
        QTest::addColumn<int>("exitCode");
        const QString plain = QStringLiteral("postgresql://grivo@HOST:PORT/DB");
        const QString pgpass = QStringLiteral("HOST:PORT:DB:grivo:PW\n");
        const QString service = QStringLiteral("[percorsi]\nhost=HOST\nport=PORT\ndbname=DB\nuser=grivo\n");
        QTest::newRow("nowhere") << plain << QStringList() << QString() << QString() << 1;
        QTest::newRow("PGPASSWORD") << plain << QStringList{QStringLiteral("PGPASSWORD=PW")} << QString() << QString() << 0;
        QTest::newRow("PGPASSFILE") << plain << QStringList{QStringLiteral("PGPASSFILE=FOLDER/pgpass")} << pgpass << QString() << 0;
        QTest::newRow("~/.pgpass") << plain << QStringList{QStringLiteral("HOME=FOLDER")}
                                   << pgpass << QString() << 0;
        QTest::newRow("service in the address, password in the service file")
            << QStringLiteral("postgresql:///?service=percorsi") << QStringList{QStringLiteral("PGSERVICEFILE=FOLDER/services")}
            << QString() << service + QStringLiteral("password=PW\n") << 0;
        QTest::newRow("PGSERVICE, password in PGPASSFILE")
            << QStringLiteral("postgresql://")
            << QStringList{QStringLiteral("PGSERVICE=percorsi"), QStringLiteral("PGSERVICEFILE=FOLDER/services"),
                           QStringLiteral("PGPASSFILE=FOLDER/pgpass")}
            << pgpass << service << 0;
    }

    void passwordsComeFromWhereLibpqKeepsThem()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, environment);
        QFETCH(QString, passwords);
        QFETCH(QString, services);
        QFETCH(int, exitCode);
        ScratchServerDatabase server;
        QVERIFY2(!server.address().isEmpty(), qPrintable(server.why()));
        const QUrl url(server.address());
        QVERIFY(!url.password().isEmpty());
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("HOST"), url.host())
                .replace(QStringLiteral("PORT"), QString::number(url.port(5432)))
                .replace(QStringLiteral("DB"), url.path().mid(1))
                .replace(QStringLiteral("PW"), url.password())
                .replace(QStringLiteral("FOLDER"), path(QStringLiteral("secrets")));
        };
        QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("secrets"))));
        const auto writeSecret = [](const QString &file, const QString &text) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)); // libpq reads no other
            out.write(text.toUtf8());
        };
        if (!passwords.isEmpty()) {
            writeSecret(path(QStringLiteral("secrets/pgpass")), fill(passwords));
            writeSecret(path(QStringLiteral("secrets/.pgpass")), fill(passwords));
        }
        if (!services.isEmpty())
            writeSecret(path(QStringLiteral("secrets/services")), fill(services));
        for (QString &setting : environment)
            setting = fill(setting);
        makeRouteDatabase(path(QStringLiteral("team.mdb")), {{1, QStringLiteral("A1"), 1, 10, 20}});

        const Run run = runTool({QStringLiteral("copy"), path(QStringLiteral("team.mdb")), fill(address)}, environment);
        QVERIFY2(run.exitCode == exitCode, run.out + run.err);
        QVERIFY2(!run.err.contains("warning"), run.err);
        if (exitCode == 0)
            QVERIFY2(run.out.startsWith("Copied 1 rows"), run.out);
    }
};

QTEST_GUILESS_MAIN(tst_routestool)
#include "tst_routestool.moc"
