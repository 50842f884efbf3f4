// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PictureFile.h"

#include "RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace grivo {

namespace {

constexpr int defaultTimeLimitMs = 5000;
// A damaged metafile may declare any size; a background larger than this is not a picture.
constexpr int largestSide = 16384;
// Qt decodes no image larger than 256 MiB, and a picture file is not larger than its image.
constexpr qint64 MaxPictureBytes = 256 * 1024 * 1024;

std::optional<QImage> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

QString unreadable(const QString &path)
{
    return QStringLiteral("Il file %1 non è un'immagine leggibile.").arg(QDir::toNativeSeparators(path));
}

QString converterProgram()
{
    const QString chosen = qEnvironmentVariable("GRIVO_WMF2SVG");
    if (!chosen.isEmpty())
        return QFileInfo(chosen).isExecutable() ? chosen : QString();
    return QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
}

int timeLimitMs()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("GRIVO_WMF2SVG_TIME_LIMIT", &ok);
    return ok && value > 0 ? value : defaultTimeLimitMs;
}

// A JPEG is whole when its end-of-image marker follows its last scan. The walk goes from
// segment to segment; inside a scan's coded data a 0xFF is followed by a stuffed 0 or a restart
// marker, so the first other marker ends the scan.
bool jpegIsWhole(const QByteArray &data)
{
    const auto at = [&data](qsizetype i) { return quint8(data.at(i)); };
    const auto isRestart = [](quint8 marker) { return marker >= 0xD0 && marker <= 0xD7; };
    qsizetype pos = 2; // after the start-of-image marker
    while (pos + 1 < data.size()) {
        if (at(pos) != 0xFF)
            return false;
        const quint8 marker = at(pos + 1);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || isRestart(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= data.size())
            return false;
        pos += 2 + ((at(pos + 2) << 8) | at(pos + 3));
        if (marker != 0xDA)
            continue;
        while (pos + 1 < data.size() && !(at(pos) == 0xFF && at(pos + 1) != 0 && !isRestart(at(pos + 1))))
            ++pos;
    }
    return false;
}

// An uncompressed bitmap is whole when its rows, as its header counts them, are all there;
// other compressions are left to the reader.
bool bitmapIsWhole(const QByteArray &data)
{
    const auto le = [&data](qsizetype i, int bytes) {
        quint32 value = 0;
        for (int b = bytes - 1; b >= 0; --b)
            value = (value << 8) | quint8(data.at(i + b));
        return value;
    };
    if (data.size() < 18 || le(14, 4) < 40)
        return data.size() >= 18; // an old header: the reader judges
    if (data.size() < 54)
        return false;
    const quint32 compression = le(30, 4);
    if (compression != 0 && compression != 3 && compression != 6)
        return true;
    const qint64 width = qint32(le(18, 4)), height = qint32(le(22, 4)), bits = le(28, 2);
    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
    return data.size() >= qint64(le(10, 4)) + stride * std::abs(height);
}

// False for a JPEG or BMP cut short, which Qt's readers decode in part without an error; Qt's
// other readers fail on a file cut short.
bool isWhole(const QByteArray &data)
{
    if (data.startsWith("\xFF\xD8"))
        return jpegIsWhole(data);
    if (data.startsWith("BM"))
        return bitmapIsWhole(data);
    return true;
}

// The raster picture the bytes hold, decoded by what they hold; nothing when it does not decode
// whole.
std::optional<QImage> decodeWhole(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // A file whose name lies about its kind is still read by what it holds.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // A picture that decodes only in part is damaged, as one that does not decode at all.
    if (image.isNull() || !isWhole(data))
        return std::nullopt;
    return image;
}

std::optional<QImage> loadMetafile(const QString &path, const QByteArray &data, QString *error)
{
    const QString program = converterProgram();
    if (program.isEmpty())
        return fail(error, QStringLiteral("Per leggere i metafile (.wmf) serve il programma wmf2svg "
                                          "del pacchetto Debian libwmf-bin, che non è installato."));

    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(error, unreadable(path) + QStringLiteral(" Non è possibile creare una cartella temporanea."));
    const QString svgPath = folder.filePath(QStringLiteral("picture.svg"));
    // The converter reads a copy of the bytes already checked, never the path, which might name
    // something else by the time it opens it.
    const QString wmfPath = folder.filePath(QStringLiteral("picture.wmf"));
    QFile copy(wmfPath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(data) != data.size() || !copy.flush())
        return fail(error, unreadable(path) + QStringLiteral(" Non è possibile scriverne una copia temporanea."));
    copy.close();

    QProcess converter;
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.setStandardErrorFile(QProcess::nullDevice());
    // The converter leads a session of its own, so what it starts can be ended with it.
    converter.setChildProcessModifier([] { ::setsid(); });
    // The temporary folder's path is absolute and never starts with '-', so the converter cannot
    // take it for an option.
    converter.start(program, {QStringLiteral("-o"), svgPath, wmfPath});
    if (!converter.waitForStarted())
        return fail(error, unreadable(path) + QStringLiteral(" Il convertitore %1 non si avvia.").arg(program));

    const int limit = timeLimitMs();
    if (!converter.waitForFinished(limit)) {
        // The whole group: a program the converter started would otherwise live on without it.
        // The converter is not reaped yet, so its number still names its group.
        ::kill(-pid_t(converter.processId()), SIGKILL);
        converter.waitForFinished();
        return fail(error, unreadable(path)
                               + QStringLiteral(" Il convertitore non ha finito entro %1 secondi.")
                                     .arg(QLocale(QLocale::Italian).toString(limit / 1000.0)));
    }
    if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0)
        return fail(error, unreadable(path) + QStringLiteral(" Il convertitore non è riuscito a leggerlo."));

    if (!QFileInfo::exists(svgPath))
        return fail(error, unreadable(path));
    QSvgRenderer renderer(svgPath);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty() || size.width() > largestSide || size.height() > largestSide)
        return fail(error, unreadable(path));

    // A picture box shows a metafile on white, not on the transparency the SVG has.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

std::optional<QImage> PictureFile::readWhole(const QString &path, QString *problem)
{
    const RegularFile file = RegularFile::read(path, MaxPictureBytes);
    std::optional<QImage> image;
    if (file.outcome == RegularFile::Read)
        image = decodeWhole(file.data);
    if (problem)
        *problem = file.outcome != RegularFile::Read ? file.reason
                   : image                           ? QString()
                                                     : QStringLiteral("non è un'immagine leggibile");
    return image;
}

std::optional<QImage> PictureFile::load(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const RegularFile file = RegularFile::read(path, MaxPictureBytes);
    if (file.outcome == RegularFile::Missing)
        return fail(error, QStringLiteral("Il file %1 non esiste.").arg(shown));
    if (file.outcome != RegularFile::Read)
        return fail(error, QStringLiteral("Il file %1 non si può leggere: %2.").arg(shown, file.reason));

    std::optional<QImage> image;
    if (QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        image = loadMetafile(path, file.data, error);
    else if (!(image = decodeWhole(file.data)))
        return fail(error, unreadable(path));
    if (image && error)
        error->clear();
    return image;
}

} // namespace grivo
