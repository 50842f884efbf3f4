// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Route databases on a PostgreSQL server for tests: the throwaway cluster that the CTest
// fixture postgresql_cluster_start starts (pgcluster.sh), or the server GRIVO_TEST_SERVER names.

#include <grivo/Database.h>
#include <grivo/GrivoError.h>

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <atomic>

/// The address of the test server's maintenance database; empty, with the reason in why, when
/// there is none.
inline QString testServerAddress(QString *why)
{
    const QString own = qEnvironmentVariable("GRIVO_TEST_SERVER");
    if (!own.isEmpty())
        return own;
    QFile file(QStringLiteral(GRIVO_TEST_CLUSTER "/address"));
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("No PostgreSQL test cluster (%1 is missing): run the suite through ctest, whose fixture "
                              "postgresql_cluster_start starts one (and tells why it could not); PostgreSQL comes with "
                              "scripts/install-deps.sh")
                   .arg(file.fileName());
        return QString();
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

/// An empty database of its own on the test server, dropped with the object.
class ScratchServerDatabase
{
public:
    ScratchServerDatabase()
    {
        const QString server = testServerAddress(&m_why);
        if (server.isEmpty())
            return;
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("grivo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        try {
            grivo::Database admin;
            admin.open(server, grivo::Database::Mode::ReadWrite);
            admin.execute(QStringLiteral("CREATE DATABASE ") + name);
        } catch (const grivo::Error &error) {
            m_why = error.description();
            return;
        }
        m_server = server;
        m_name = name;
        QUrl url(server);
        url.setPath(QLatin1Char('/') + name);
        m_address = url.toString();
    }
    ~ScratchServerDatabase()
    {
        if (m_name.isEmpty())
            return;
        try {
            grivo::Database admin;
            admin.open(m_server, grivo::Database::Mode::ReadWrite);
            admin.execute(QStringLiteral("DROP DATABASE ") + m_name + QStringLiteral(" WITH (FORCE)"));
        } catch (const grivo::Error &error) {
            qWarning("Could not drop the test database %s: %s", qPrintable(m_name), qPrintable(error.description()));
        }
    }
    ScratchServerDatabase(const ScratchServerDatabase &) = delete;
    ScratchServerDatabase &operator=(const ScratchServerDatabase &) = delete;

    /// The database's connection URI, with the password; empty when it could not be made.
    QString address() const { return m_address; }
    /// Why there is no database.
    QString why() const { return m_why; }

private:
    QString m_server;
    QString m_name;
    QString m_address;
    QString m_why;
};
