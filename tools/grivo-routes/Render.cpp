// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Render.h"

#include "ErrorText.h"
#include <grivo/GrivoError.h>
#include "Passwords.h"
#include <grivo/RouteStore.h>
#include <grivo/basRouteRender.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cstdio>
#include <variant>

const char RenderUsage[] =
    "  grivo-routes render [--route <name>]... [--scale <factor>] [--color <colour>]\n"
    "                      [--width <pixels>] <database-file> <picture> <output.png|output.svg>\n"
    "      Draws the routes named (default: all) over the picture into a PNG or SVG file,\n"
    "      at full speed and without a window (Qt's offscreen platform unless QT_QPA_PLATFORM\n"
    "      names another). --scale 2 gives twice the picture's pixels each way (default 1);\n"
    "      --color takes a name or #rrggbb (default red); --width is the pen in picture\n"
    "      pixels (default 2).\n";

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "grivo-routes render: %s\n", qUtf8Printable(hidePasswords(message, QCoreApplication::arguments())));
    return 1;
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "grivo-routes render: %s\n\nUsage:\n%s", qUtf8Printable(hidePasswords(message, QCoreApplication::arguments())),
                 RenderUsage);
    return 2;
}

struct Request {
    QString database, picture, output;
    QStringList routes;
    grivo::basRouteRender::Style style;
    bool svg = false;
};

// The request, or the exit code of a usage error already reported.
std::variant<Request, int> parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption route(QStringLiteral("route"), QString(), QStringLiteral("name"));
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption color(QStringLiteral("color"), QString(), QStringLiteral("colour"), QStringLiteral("red"));
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("pixels"), QStringLiteral("2"));
    parser.addOptions({route, scale, color, width});
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList files = parser.positionalArguments().mid(1); // after "render"
    if (files.size() != 3)
        return usageError(QStringLiteral("takes a database file, a picture and an output file"));

    Request request;
    request.database = files.at(0);
    request.picture = files.at(1);
    request.output = files.at(2);
    request.routes = parser.values(route);
    const QString suffix = QFileInfo(request.output).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return usageError(QStringLiteral("the output file must end in .png or .svg"));
    request.svg = suffix == QLatin1String("svg");

    bool ok = false;
    request.style.scale = parser.value(scale).toDouble(&ok);
    if (!ok || !(request.style.scale > 0) || request.style.scale > 64)
        return usageError(QStringLiteral("--scale takes a number above 0, at most 64"));
    request.style.penWidth = parser.value(width).toInt(&ok);
    if (!ok || request.style.penWidth < 1)
        return usageError(QStringLiteral("--width takes a whole number of pixels, at least 1"));
    request.style.color = QColor::fromString(parser.value(color));
    if (!request.style.color.isValid())
        return usageError(QStringLiteral("--color takes a colour name or #rrggbb"));
    return request;
}

int render(const Request &request)
{
    QImageReader reader(request.picture);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(QStringLiteral("cannot read the picture '%1': %2").arg(request.picture, reader.errorString()));

    // Opened before anything is drawn, so an unwritable target costs no work; written whole or not at all.
    QSaveFile output(request.output);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write '%1': %2").arg(request.output, output.errorString()));

    grivo::RouteStore routes(request.database, grivo::Database::Mode::ReadOnly);
    const QSize size = grivo::basRouteRender::outputSize(picture.size(), request.style.scale);
    if (request.svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&output);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QFileInfo(request.output).completeBaseName());
        grivo::basRouteRender::render(svg, picture, routes, request.routes, request.style);
    } else {
        QImage image(size, QImage::Format_RGB32);
        grivo::basRouteRender::render(image, picture, routes, request.routes, request.style);
        if (!image.save(&output, "PNG"))
            return fail(QStringLiteral("cannot write '%1'").arg(request.output));
    }
    if (!output.commit())
        return fail(QStringLiteral("cannot write '%1': %2").arg(request.output, output.errorString()));
    std::printf("Drew %s\n", qUtf8Printable(request.output));
    return 0;
}

} // namespace

int runRender(int argc, char *argv[])
{
    // Nothing is shown, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::printf("Usage:\n%s", RenderUsage);
        return 0;
    }
    const auto parsed = parse(arguments);
    if (const int *code = std::get_if<int>(&parsed))
        return *code;
    try {
        return render(std::get<Request>(parsed));
    } catch (const grivo::Error &error) {
        // The control's texts break lines with CR; one line reads better on a terminal.
        return fail(QStringLiteral("%1 (error %2)").arg(error.description().simplified(), errorNumberText(error.number())));
    }
}
