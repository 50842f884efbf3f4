// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using grivo::RegularFile;

// Checks RegularFile::read against a 4096-byte limit and against paths that lead to no regular
// file. The size-driven case writes a file of the given size into a temporary folder and reads it
// back. It then expects either every byte with an empty reason, or TooLarge with no data and a
// reason that names the limit. The second case expects Missing for an absent name and for a path
// that runs through a plain file, and NotAFile for a folder. The metatype declaration lets Outcome
// serve as a data column.
Q_DECLARE_METATYPE(RegularFile::Outcome)

class tst_regularfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit is the largest size read; the bytes come back whole, as many as the file holds.
    void readsUpToTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<RegularFile::Outcome>("outcome");
        QTest::newRow("no bytes") << 0 << RegularFile::Read;
        QTest::newRow("one byte short of the limit") << 4095 << RegularFile::Read;
        QTest::newRow("at the limit") << 4096 << RegularFile::Read;
        // 4097 is the smallest size past the 4096 limit, so this row alone must turn into
        // TooLarge.
        QTest::newRow("one byte over") << 4097 << RegularFile::TooLarge;
    }
    void readsUpToTheLimit()
    {
        QFETCH(int, size);
        QFETCH(RegularFile::Outcome, outcome);
        QTemporaryDir folder;
        // Each byte is written by the loop, so the uninitialized allocation never reaches the
        // file.
        QByteArray bytes(size, Qt::Uninitialized);
        // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each later block, so a read
        // that dropped or reordered a block would not match.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 256);
        QFile file(folder.filePath(QStringLiteral("dati")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
        file.close();

        // The same 4096 limit is used for every row, so only the size decides the outcome.
        const RegularFile read = RegularFile::read(file.fileName(), 4096);
        QCOMPARE(read.outcome, outcome);
        if (outcome == RegularFile::Read) {
            QCOMPARE(read.data, bytes);
            QVERIFY(read.reason.isEmpty());
        } else {
            QVERIFY(read.data.isEmpty());
            QCOMPARE(read.reason, QStringLiteral("il file supera il limite di 4.096 byte"));
        }
    }

    // No file, and a path through a plain file, are both a file that is not there.
    void missingFileIsToldFromARefusedOne()
    {
        QTemporaryDir folder;
        QFile plain(folder.filePath(QStringLiteral("semplice")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A name inside the folder that was never created, and a path that treats the plain file
        // as a folder: both must come back as Missing with the same reason.
        for (const QString &path : {folder.filePath(QStringLiteral("nessuno")), plain.fileName() + QStringLiteral("/dati")}) {
            const RegularFile read = RegularFile::read(path, 10);
            QCOMPARE(read.outcome, RegularFile::Missing);
            QCOMPARE(read.reason, QStringLiteral("il file non esiste"));
        }
        // The temporary folder itself exists but is a folder, which the reader must tell apart
        // from a missing file.
        QCOMPARE(RegularFile::read(folder.path(), 10).outcome, RegularFile::NotAFile);
    }
};

QTEST_GUILESS_MAIN(tst_regularfile)

#include "tst_regularfile.moc"
