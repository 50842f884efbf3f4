// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DesignTimeHost.h"
#include "RecordingDialogs.h"
#include "TestSupport.h"
#include <grivo/ucGrivo.h>

#include <QAction>
#include <QDesignerFormEditorInterface>
#include <QDesignerTaskMenuExtension>
#include <QExtensionManager>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {
// Designer's core as far as a plugin sees it: its extension manager.
class FormEditor : public QDesignerFormEditorInterface
{
public:
    FormEditor() { setExtensionManager(new QExtensionManager(this)); }
};

const QString PluginFile = QStringLiteral(GRIVO_DESIGNER_PLUGIN_FILE);
} // namespace

class tst_designerplugin : public QObject
{
    Q_OBJECT

private:
    QPluginLoader loader{PluginFile};
    QDesignerCustomWidgetInterface *plugin = nullptr; // owned by the loader
    std::unique_ptr<grivo::RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY(plugin);
        // A control at run time opens this when it is shown, and says that it cannot.
        qputenv("GRIVO_ROUTE_DATABASE", QByteArrayLiteral("/nonexistent/grivo.mdb"));
    }
    void init() { dialogs = std::make_unique<grivo::RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void widgetBoxOffersTheControlAtItsNewSize()
    {
        QCOMPARE(plugin->name(), QStringLiteral("ucGrivo"));
        QCOMPARE(plugin->group(), QStringLiteral("Grivo"));
        QCOMPARE(plugin->includeFile(), QStringLiteral("grivo/ucGrivo.h"));
        QVERIFY(!plugin->isContainer());

        QXmlStreamReader xml(plugin->domXml());
        QString widgetClass, widgetName;
        QSize geometry;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("widget")) {
                widgetClass = xml.attributes().value(QLatin1String("class")).toString();
                widgetName = xml.attributes().value(QLatin1String("name")).toString();
            } else if (xml.name() == QLatin1String("width")) {
                geometry.setWidth(xml.readElementText().toInt());
            } else if (xml.name() == QLatin1String("height")) {
                geometry.setHeight(xml.readElementText().toInt());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(widgetClass, QStringLiteral("ucGrivo"));
        QCOMPARE(widgetName, QStringLiteral("grivo")); // tst_pluginform compiles a form with it
        QCOMPARE(geometry, ucGrivo().sizeHint());
    }

    void widgetBoxShowsTheControlsOwnIcon()
    {
        const QIcon icon = plugin->icon();
        // Designer's widget box shows Qt's generic icon for one that lists no size.
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(!sizes.isEmpty());
        QVERIFY(!sizes.first().isEmpty());
        // The control's own drawing, rendered the same way.
        const QIcon drawing(QStringLiteral(GRIVO_CONTROL_ICON_FILE));
        for (const int size : {16, 32}) {
            const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown, drawing.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }

    void pluginCreatesTheControlAtDesignTime_data()
    {
        QTest::addColumn<bool>("byPlugin");
        QTest::newRow("created by the plugin") << true;
        QTest::newRow("created in code, at run time") << false;
    }
    void pluginCreatesTheControlAtDesignTime()
    {
        QFETCH(bool, byPlugin);
        QWidget form;
        QWidget *widget = byPlugin ? plugin->createWidget(&form) : new ucGrivo(&form);
        auto *control = qobject_cast<ucGrivo *>(widget);
        QVERIFY(control);
        int presses = 0;
        connect(control, &ucGrivo::MouseDown, this, [&presses](short &, short &, float &, float &) { ++presses; });

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(dialogs->messages().isEmpty(), byPlugin); // the route database was not even tried
        if (byPlugin)
            QVERIFY(QSqlDatabase::connectionNames().isEmpty());

        auto *surface = control->findChild<QWidget *>(QStringLiteral("pic_main"));
        QVERIFY(surface);
        // The middle button: a left press in map mode records a route point, and without a
        // route database (none here) it raises no event at all.
        QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(20, 20));
        QCOMPARE(presses, byPlugin ? 0 : 1);

        QCOMPARE(control->Point_Add(1500, 2310), !byPlugin);
        QCOMPARE(raisedError([&] { control->setFlagExit(true); }), byPlugin ? grivo::errors::FlagExitAtDesignTime : 0);
        QCOMPARE(control->FlagExit(), !byPlugin);
    }

    void hostLendsTheFormsFont()
    {
        QWidget form;
        QFont font(QStringLiteral("DejaVu Serif"), 17);
        QVERIFY(font != QGuiApplication::font());
        form.setFont(font);
        auto *frame = new QWidget(&form);
        auto *host = DesignTimeHost::createControl(frame)->findChild<DesignTimeHost *>();
        QVERIFY(host);
        QVERIFY(!host->userMode());
        QCOMPARE(host->ambientFont(), form.font());

        const std::unique_ptr<ucGrivo> alone(DesignTimeHost::createControl(nullptr));
        QCOMPARE(alone->findChild<DesignTimeHost *>()->ambientFont(), QGuiApplication::font());
    }

    void contextMenuOffersTheAboutBox()
    {
        FormEditor core;
        plugin->initialize(&core);
        QVERIFY(plugin->isInitialized());
        QWidget form;
        QWidget *control = plugin->createWidget(&form);
        auto *menu = qt_extension<QDesignerTaskMenuExtension *>(core.extensionManager(), control);
        QVERIFY(menu);
        QStringList texts;
        for (const QAction *action : menu->taskActions())
            texts << action->text();
        QCOMPARE(texts, QStringList{QStringLiteral("Informazioni su Grivo…")});
        QVERIFY(!qt_extension<QDesignerTaskMenuExtension *>(core.extensionManager(), &form));
    }

    void propertyEditorShowsWhatADesignerSets()
    {
        const QSet<QByteArray> outOfTheEditor{
            // run time only
            "CurrentX", "CurrentY", "FlagExit", "Errore", "hDC", "hwnd", "Tracciato", "MouseValueX", "MouseValueY",
            // edited as their QColor views
            "BackColor", "ForeColor", "TitleColor", "TextColor", "GridColor",
            // a number or a date, which Designer has no editor for
            "MinX", "MaxX", "MinY", "MaxY"};
        const QMetaObject &meta = ucGrivo::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            QVERIFY2(property.isDesignable() != outOfTheEditor.contains(property.name()), property.name());
        }
        QVERIFY(meta.property(meta.indexOfProperty("MapStyle")).isEnumType());
        QVERIFY(meta.property(meta.indexOfProperty("BorderStyle")).isEnumType());
    }

    // Designer says "The property ... is not supported yet" for any other.
    void everyDesignablePropertyHasATypeDesignerEdits()
    {
        const QSet<int> edited{
            QMetaType::Bool, QMetaType::Int, QMetaType::UInt, QMetaType::LongLong, QMetaType::ULongLong,
            QMetaType::Double, QMetaType::QString, QMetaType::QByteArray, QMetaType::QStringList,
            QMetaType::QChar, QMetaType::QDate, QMetaType::QTime, QMetaType::QDateTime, QMetaType::QUrl,
            QMetaType::QColor, QMetaType::QFont, QMetaType::QPixmap, QMetaType::QIcon, QMetaType::QPalette,
            QMetaType::QCursor, QMetaType::QKeySequence, QMetaType::QLocale, QMetaType::QSizePolicy,
            QMetaType::QSize, QMetaType::QSizeF, QMetaType::QRect, QMetaType::QRectF, QMetaType::QPoint,
            QMetaType::QPointF};
        const QMetaObject &meta = ucGrivo::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (property.isDesignable()) {
                QVERIFY2(property.isEnumType() || property.isFlagType() || edited.contains(property.metaType().id()),
                         property.name());
            }
        }
    }

    void coloursAreEditedAsQColors_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QColor>("set");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QColor>("shown");
        const QColor plain(0x12, 0x34, 0x56);
        QTest::newRow("BackQColor") << QByteArray("BackQColor") << plain << 0x563412u << plain;
        QTest::newRow("ForeQColor") << QByteArray("ForeQColor") << plain << 0x563412u << plain;
        QTest::newRow("TitleQColor") << QByteArray("TitleQColor") << plain << 0x563412u << plain;
        QTest::newRow("TextQColor") << QByteArray("TextQColor") << plain << 0x563412u << plain;
        QTest::newRow("GridQColor, white") << QByteArray("GridQColor") << QColor(Qt::white) << 0xFFFFFFu << QColor(Qt::white);
        QTest::newRow("alpha is dropped") << QByteArray("GridQColor") << QColor(0x12, 0x34, 0x56, 0x80) << 0x563412u << plain;
        QTest::newRow("HSV is taken as RGB") << QByteArray("GridQColor") << plain.toHsv() << 0x563412u << plain;
    }
    void coloursAreEditedAsQColors()
    {
        QFETCH(QByteArray, view);
        QFETCH(QColor, set);
        QFETCH(uint, value);
        QFETCH(QColor, shown);
        ucGrivo control;
        const QByteArray number = view.chopped(6) + "Color"; // BackQColor: BackColor
        const QMetaProperty numeric = control.metaObject()->property(control.metaObject()->indexOfProperty(number));
        QSignalSpy notified(&control, numeric.notifySignal());
        QSignalSpy reported(&control, &ucGrivo::propertyChanged);

        QVERIFY(control.setProperty(view, set));
        QCOMPARE(control.property(number), QVariant(value));
        QCOMPARE(control.property(view).value<QColor>(), shown);
        QCOMPARE(notified.size(), 1); // once, though two properties changed
        QCOMPARE(reported.count(QVariantList{QString::fromLatin1(number)}), 1); // the host stores the number

        QVERIFY(control.setProperty(view, QColor())); // invalid: nothing changes
        QCOMPARE(control.property(number), QVariant(value));
        QCOMPARE(notified.size(), 1);
    }

    void aSystemColourShowsWhatItStandsFor()
    {
        ucGrivo control;
        control.setBackColor(0x80000005u); // window background
        QCOMPARE(control.BackQColor(), QGuiApplication::palette().color(QPalette::Base));
        QCOMPARE(control.BackColor(), 0x80000005u);
    }

    // The design-time control shows the static picture that its values give at run time,
    // having run nothing of the run time (pluginCreatesTheControlAtDesignTime).
    void designTimeShowsWhatRunTimeDraws_data()
    {
        QTest::addColumn<QVariantList>("properties"); // name, value, name, value...
        QTest::addColumn<QString>("title");
        QPixmap picture(200, 120);
        picture.fill(QColor(0x20, 0x80, 0x40));
        QPainter(&picture).fillRect(40, 30, 60, 50, Qt::yellow);
        QTest::newRow("map with a picture")
            << QVariantList{"Picture", picture, "BackColor", 0xE0E0E0u} << QStringLiteral("Italia");
        QTest::newRow("numbers with a grid")
            << QVariantList{"MapStyle", ucGrivo::ScaleSystem, "ViewGrid", true, "GridColor", 0x008000u, "MaxY", 250}
            << QStringLiteral("Traffico");
        QTest::newRow("dates with ticks")
            << QVariantList{"MapStyle", ucGrivo::ScaleSystem, "XAsDate", true, "MinX", QDate(2026, 1, 1),
                            "MaxX", QDate(2026, 12, 31), "UnitY", 25}
            << QString();
    }
    void designTimeShowsWhatRunTimeDraws()
    {
        QFETCH(QVariantList, properties);
        QFETCH(QString, title);
        const std::unique_ptr<QWidget> designed(plugin->createWidget(nullptr));
        const std::unique_ptr<QWidget> blank(plugin->createWidget(nullptr));
        ucGrivo running;
        running.setEnableMenu(false); // no window menu for the host window that there is not
        designed->setProperty("Title", title);
        for (qsizetype i = 0; i < properties.size(); i += 2) {
            const QByteArray name = properties.at(i).toByteArray();
            QVERIFY(designed->setProperty(name, properties.at(i + 1)));
            QVERIFY(running.setProperty(name, properties.at(i + 1)));
        }
        const auto drawAtRunTime = [&] {
            if (running.MapStyle() == ucGrivo::ScaleSystem && !running.SetScaleUnit())
                return false;
            running.setTitle(title); // printed at once at run time, over what is there
            return true;
        };
        QVERIFY(drawAtRunTime());

        const QImage atDesignTime = designed->grab().toImage();
        QCOMPARE(atDesignTime, running.grab().toImage());
        QVERIFY(atDesignTime != blank->grab().toImage());

        // A change is drawn again: a new background alone would wipe the axes and the title.
        QVERIFY(designed->setProperty("BackColor", 0x00FFFFu));
        running.setBackColor(0x00FFFFu);
        QVERIFY(drawAtRunTime());
        QCOMPARE(designed->grab().toImage(), running.grab().toImage());
        QVERIFY(dialogs->requests().isEmpty());
    }

    void uiLoaderBuildsTheFormWithDesignTimeControls()
    {
        QUiLoader uiLoader;
        uiLoader.clearPluginPaths(); // this build's plugin, not one installed in the system
        uiLoader.addPluginPath(QFileInfo(PluginFile).absolutePath());
        QVERIFY(uiLoader.availableWidgets().contains(QStringLiteral("ucGrivo")));
        QFile file(QStringLiteral(GRIVO_FORM_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::unique_ptr<QWidget> form(uiLoader.load(&file));
        QVERIFY2(form, qPrintable(uiLoader.errorString()));
        auto *chart = form->findChild<ucGrivo *>(QStringLiteral("chart"));
        QVERIFY(chart);
        QCOMPARE(chart->MapStyle(), ucGrivo::ScaleSystem);
        QCOMPARE(chart->BorderStyle(), ucGrivo::FixedSingle);
        QCOMPARE(chart->Delay(), 50.0f);
        QCOMPARE(chart->Title(), QStringLiteral("Traffico giornaliero"));
        QCOMPARE(chart->ForeColor(), 0xFF0000u);
        QCOMPARE(chart->MaxY().toFloat(), 250.0f);
        QCOMPARE(raisedError([&] { chart->setFlagExit(true); }), grivo::errors::FlagExitAtDesignTime);
    }
};

QTEST_MAIN(tst_designerplugin)
#include "tst_designerplugin.moc"
