// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Writes the form Designer makes when the plugin's control is dropped on an empty QWidget:
// the control as the plugin's domXml gives it, the class declared as the plugin declares it,
// and one colour set as Designer's colour editor stores it (#123456 on BackQColor).
// tst_pluginform compiles the form with uic.
//
//     pluginform PLUGIN OUT.ui

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPluginLoader>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

void writeColorProperty(QXmlStreamWriter &out, const QString &name, const QColor &color)
{
    out.writeStartElement(QStringLiteral("property"));
    out.writeAttribute(QStringLiteral("name"), name);
    out.writeStartElement(QStringLiteral("color"));
    out.writeTextElement(QStringLiteral("red"), QString::number(color.red()));
    out.writeTextElement(QStringLiteral("green"), QString::number(color.green()));
    out.writeTextElement(QStringLiteral("blue"), QString::number(color.blue()));
    out.writeEndElement();
    out.writeEndElement();
}

// Copies the first <widget> element of domXml, with the colour added to its properties.
bool copyWidget(const QString &domXml, QXmlStreamWriter &out)
{
    QXmlStreamReader in(domXml);
    int depth = 0;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isWhitespace())
            continue;
        if (depth == 0 && !(in.isStartElement() && in.name() == QLatin1String("widget")))
            continue;
        if (in.isStartElement())
            ++depth;
        if (in.isEndElement() && --depth == 0) {
            writeColorProperty(out, QStringLiteral("BackQColor"), QColor(0x12, 0x34, 0x56));
            out.writeCurrentToken(in);
            return !in.hasError();
        }
        out.writeCurrentToken(in);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv); // domXml asks a control for the size of a new one
    if (argc != 3) {
        qCritical("usage: pluginform PLUGIN OUT.ui");
        return 2;
    }
    QPluginLoader loader(QFile::decodeName(argv[1]));
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    if (!plugin) {
        qCritical("%s", qPrintable(loader.errorString()));
        return 1;
    }

    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical("%s", qPrintable(file.errorString()));
        return 1;
    }
    QXmlStreamWriter out(&file);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(1);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("ui"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    out.writeTextElement(QStringLiteral("class"), QStringLiteral("PluginForm"));
    out.writeStartElement(QStringLiteral("widget"));
    out.writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
    out.writeAttribute(QStringLiteral("name"), QStringLiteral("PluginForm"));
    if (!copyWidget(plugin->domXml(), out)) {
        qCritical("the plugin's domXml holds no widget");
        return 1;
    }
    out.writeEndElement(); // widget
    out.writeStartElement(QStringLiteral("customwidgets"));
    out.writeStartElement(QStringLiteral("customwidget"));
    out.writeTextElement(QStringLiteral("class"), plugin->name());
    out.writeTextElement(QStringLiteral("extends"), QStringLiteral("QWidget"));
    out.writeTextElement(QStringLiteral("header"), plugin->includeFile());
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement(); // ui
    out.writeEndDocument();
    return file.commit() ? 0 : 1;
}
