// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PictureFile.h"
#include "SpecialFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

using grivo::PictureFile;

Q_DECLARE_METATYPE(SpecialFile)

namespace {

const QColor fill(200, 40, 40);

QByteArray encoded(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt reads GIF but cannot write it: a 1x1 GIF89a whose one pixel is palette entry 0, red.
const QByteArray redGif = QByteArray::fromHex(
    "474946383961010001008000" "00ff0000000000" "21f90400000000" "00"
    "2c000000000100010000" "02024401" "00" "3b");

/// A placeable Windows metafile of 100x50 pixels at 96 dpi, with no pen: a red rectangle over
/// the left 40 units and a blue one over the right 40, the middle 20 left unpainted.
QByteArray twoRectangleMetafile()
{
    QByteArray records;
    QDataStream out(&records, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto record = [&out](quint16 function, std::initializer_list<qint16> params) {
        out << quint32(3 + params.size()) << function;
        for (const qint16 p : params)
            out << p;
    };
    const auto brush = [&out](quint32 colorRef) {   // solid brush, COLORREF 0x00BBGGRR
        out << quint32(7) << quint16(0x02FC) << quint16(0) << colorRef << quint16(0);
    };
    record(0x020B, {0, 0});                          // SETWINDOWORG y, x
    record(0x020C, {50, 100});                       // SETWINDOWEXT height, width
    out << quint32(8) << quint16(0x02FA) << quint16(5) << qint16(0) << qint16(0) << quint32(0); // null pen
    record(0x012D, {0});                             // SELECTOBJECT
    brush(0x000000FF);
    record(0x012D, {1});
    record(0x041B, {50, 40, 0, 0});                  // RECTANGLE bottom, right, top, left
    brush(0x00FF0000);
    record(0x012D, {2});
    record(0x041B, {50, 100, 0, 60});
    record(0x0000, {});                              // EOF

    QByteArray file;
    QDataStream header(&file, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    const quint16 placeable[] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 96, 0, 0};
    quint16 checksum = 0;
    for (const quint16 word : placeable) {
        header << word;
        checksum ^= word;
    }
    header << checksum;
    // Memory metafile, 9-word header, version 3, size in words, 3 objects, largest record 8 words.
    header << quint16(1) << quint16(9) << quint16(0x0300) << quint32((18 + records.size()) / 2)
           << quint16(3) << quint32(8) << quint16(0);
    return file + records;
}

bool haveConverter()
{
    return !QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty();
}

// A process that has not ended; one that ended but is not reaped yet (a zombie) has.
bool isRunning(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(") ") + 2;
    return state >= 2 && state < line.size() && line.at(state) != 'Z';
}

} // namespace

class tst_PictureFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readsImageFiles_data();
    void readsImageFiles();
    void drawsMetafileOnWhite();
    void refusesWhatIsNotAPicture_data();
    void refusesWhatIsNotAPicture();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void converterEndsWithWhatItStarted();

private:
    QString write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_PictureFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_PictureFile::cleanup()
{
    qunsetenv("GRIVO_WMF2SVG");
    qunsetenv("GRIVO_WMF2SVG_TIME_LIMIT");
}

QString tst_PictureFile::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void tst_PictureFile::readsImageFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");

    QTest::newRow("bitmap") << "map.bmp" << encoded("BMP") << QSize(8, 6) << fill << 0;
    QTest::newRow("jpeg") << "map.jpg" << encoded("JPEG") << QSize(8, 6) << fill << 8;
    QTest::newRow("gif") << "map.gif" << redGif << QSize(1, 1) << QColor(Qt::red) << 0;
    QTest::newRow("png") << "map.png" << encoded("PNG") << QSize(8, 6) << fill << 0;
    QTest::newRow("png named .jpg") << "map.jpg" << encoded("PNG") << QSize(8, 6) << fill << 0;
}

void tst_PictureFile::readsImageFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);

    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());
    QString error = QStringLiteral("left over");
    const auto image = PictureFile::load(path, &error);
    QVERIFY2(image, qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(image->size(), size);
    const QColor pixel = image->pixelColor(0, 0);
    QVERIFY2(qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                 && qAbs(pixel.blue() - colour.blue()) <= tolerance,
             qPrintable(pixel.name()));
}

void tst_PictureFile::drawsMetafileOnWhite()
{
    if (!haveConverter())
        QSKIP("wmf2svg (Debian package libwmf-bin) is not installed");
    const QString path = write(QStringLiteral("map.WMF"), twoRectangleMetafile());
    QString error;
    const auto image = PictureFile::load(path, &error);
    QVERIFY2(image, qPrintable(error));
    QCOMPARE(image->size(), QSize(100, 50));
    QCOMPARE(image->pixelColor(20, 25), QColor(Qt::red));
    QCOMPARE(image->pixelColor(50, 25), QColor(Qt::white));
    QCOMPARE(image->pixelColor(80, 25), QColor(Qt::blue));
}

void tst_PictureFile::refusesWhatIsNotAPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");   // a null array: no file at all
    QTest::addColumn<QString>("converter");  // a script body, "missing", or empty for wmf2svg
    QTest::addColumn<QString>("message");

    QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("just some text\n") << QString()
                                     << "non è un'immagine leggibile.";
    QTest::newRow("missing file") << "gone.bmp" << QByteArray() << QString() << "non esiste.";
    QTest::newRow("damaged metafile") << "broken.wmf" << twoRectangleMetafile().left(40) << QString()
                                      << "non è un'immagine leggibile.";
    QTest::newRow("random bytes as metafile") << "noise.wmf" << QByteArray(300, '\x5a') << QString()
                                              << "non è un'immagine leggibile.";
    QTest::newRow("converter too slow") << "slow.wmf" << twoRectangleMetafile()
                                        << "#!/bin/sh\nexec sleep 30\n" << "non ha finito entro 0,2 secondi.";
    QTest::newRow("converter writes nothing") << "empty.wmf" << twoRectangleMetafile() << "#!/bin/sh\nexit 0\n"
                                              << "non è un'immagine leggibile.";
    QTest::newRow("converter missing") << "map.wmf" << twoRectangleMetafile() << "missing"
                                       << "pacchetto Debian libwmf-bin";
}

void tst_PictureFile::refusesWhatIsNotAPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, converter);
    QFETCH(QString, message);

    if (converter.isEmpty() && name.endsWith(QLatin1String(".wmf")) && !haveConverter())
        QSKIP("wmf2svg (Debian package libwmf-bin) is not installed");
    if (converter == QLatin1String("missing")) {
        qputenv("GRIVO_WMF2SVG", m_dir->filePath(QStringLiteral("no-such-converter")).toLocal8Bit());
    } else if (!converter.isEmpty()) {
        const QString script = write(QStringLiteral("converter.sh"), converter.toUtf8());
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("GRIVO_WMF2SVG", script.toLocal8Bit());
        qputenv("GRIVO_WMF2SVG_TIME_LIMIT", "200");
    }
    const QString path = bytes.isNull() ? m_dir->filePath(name) : write(name, bytes);
    QVERIFY(!path.isEmpty());

    QString error;
    QVERIFY(!PictureFile::load(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

// A device would be read until memory runs out, a FIFO would wait for a writer for ever, also
// in the converter of metafiles.
void tst_PictureFile::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to /dev/zero") << SpecialFile::LinkToDevZero << "zero.bmp" << "è un dispositivo, non un file";
    QTest::newRow("FIFO") << SpecialFile::Fifo << "attesa.jpg" << "è una FIFO (pipe con nome), non un file";
    QTest::newRow("FIFO as metafile") << SpecialFile::Fifo << "attesa.wmf" << "è una FIFO (pipe con nome), non un file";
    QTest::newRow("folder") << SpecialFile::Folder << "cartella.png" << "è una cartella, non un file";
    QTest::newRow("over 256 MiB") << SpecialFile::Sparse << "enorme.bmp" << "il file supera il limite di 268.435.456 byte";
}

void tst_PictureFile::refusesWhatIsNotARegularFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(name);
    QVERIFY(makeSpecialFile(kind, path, 256 * 1024 * 1024 + 1));
    qputenv("GRIVO_WMF2SVG", "/bin/cat"); // a converter that would read whatever it is given

    QString error;
    std::optional<QImage> image;
    QVERIFY(returnsWithoutBlocking(path, [&] { image = PictureFile::load(path, &error); }));
    QVERIFY(!image);
    QCOMPARE(error, QStringLiteral("Il file %1 non si può leggere: %2.").arg(path, reason));
}

// A converter that runs out of time is ended with every program it started, which would
// otherwise live on.
void tst_PictureFile::converterEndsWithWhatItStarted()
{
    const QString childFile = m_dir->filePath(QStringLiteral("child.pid"));
    const QString script = write(QStringLiteral("converter.sh"),
                                 QStringLiteral("#!/bin/sh\nsleep 1000 &\necho $! > '%1'\nexec sleep 30\n").arg(childFile).toUtf8());
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("GRIVO_WMF2SVG", script.toLocal8Bit());
    qputenv("GRIVO_WMF2SVG_TIME_LIMIT", "500");

    QString error;
    QVERIFY(!PictureFile::load(write(QStringLiteral("slow.wmf"), twoRectangleMetafile()), &error));
    QVERIFY2(error.contains(QStringLiteral("non ha finito entro")), qPrintable(error));
    QFile pidFile(childFile);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(pidFile.readAll().trimmed().toInt());
    QVERIFY(child > 0);
    const auto endChild = qScopeGuard([child] { ::kill(child, SIGKILL); }); // never left behind by a failure
    // SIGKILL ends a process soon after it is sent, not at once.
    QTRY_VERIFY(!isRunning(child));
}

QTEST_GUILESS_MAIN(tst_PictureFile)
#include "tst_picturefile.moc"
