// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace grivo {

namespace {

constexpr int defaultTimeLimitMs = 5000;
// A damaged metafile may declare any size; a background larger than this is not a picture.
constexpr int largestSide = 16384;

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

std::optional<QImage> loadRaster(const QString &path, QString *error)
{
    QImageReader reader(path);
    // A file whose name lies about its kind is still read by what it holds.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return fail(error, unreadable(path));
    return image;
}

std::optional<QImage> loadMetafile(const QString &path, QString *error)
{
    const QString program = converterProgram();
    if (program.isEmpty())
        return fail(error, QStringLiteral("Per leggere i metafile (.wmf) serve il programma wmf2svg "
                                          "del pacchetto Debian libwmf-bin, che non è installato."));

    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(error, unreadable(path) + QStringLiteral(" Non è possibile creare una cartella temporanea."));
    const QString svgPath = folder.filePath(QStringLiteral("picture.svg"));

    QProcess converter;
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.setStandardErrorFile(QProcess::nullDevice());
    // The absolute path never starts with '-', so the converter cannot take it for an option.
    converter.start(program, {QStringLiteral("-o"), svgPath, QFileInfo(path).absoluteFilePath()});
    if (!converter.waitForStarted())
        return fail(error, unreadable(path) + QStringLiteral(" Il convertitore %1 non si avvia.").arg(program));

    const int limit = timeLimitMs();
    if (!converter.waitForFinished(limit)) {
        converter.kill();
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

std::optional<QImage> PictureFile::load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, QStringLiteral("Il file %1 non esiste.").arg(QDir::toNativeSeparators(path)));

    auto image = info.suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0
        ? loadMetafile(path, error)
        : loadRaster(path, error);
    if (image && error)
        error->clear();
    return image;
}

} // namespace grivo
