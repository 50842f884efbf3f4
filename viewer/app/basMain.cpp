// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basMain.h"

#include <grivo/Database.h>
#include <grivo/Dialogs.h>
#include <grivo/EventLoop.h>
#include <grivo/GrivoError.h>
#include <grivo/GrivoVariant.h>
#include <grivo/PropertyFile.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>
#include <grivo/basConvert.h>
#include "bas_App.h"
#include "bas_MenuAbout.h"
#include "bas_Registration.h"
#include "fmap.h"
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

namespace basMain {

namespace {
QString pointKey(const QString &tratto, const QVariant &ordinale, const QVariant &x, const QVariant &y)
{
    using grivo::Variant;
    using grivo::convert::text;
    return tratto + QLatin1Char(',') + text(Variant::fromQVariant(ordinale)) + QLatin1Char(',')
           + text(Variant::fromQVariant(x)) + QLatin1Char(':') + text(Variant::fromQVariant(y));
}

StoredMap loadStoredMap(const QString &file)
{
    StoredMap stored;
    stored.properties = grivo::PropertyFile::load(file, &stored.error);
    return stored;
}

ucGrivo *map()
{
    return state().mainWindow ? state().mainWindow->ucMap() : nullptr;
}

grivo::Database &database()
{
    if (!state().MotorwayDatabase)
        throw grivo::Error(grivo::Database::NotOpen, QStringLiteral("Il database non è aperto."));
    return *state().MotorwayDatabase;
}

// A coordinate of the current row. An empty field, a blob or a text that is no number, and a
// number beyond what the importer lets into a route table (an infinity, 1e308), are data
// errors here: the control would take them and fail or walk for ages when tracing, without
// a word.
QVariant coordinate(const grivo::StaticResult &rows, const QString &name)
{
    const QVariant value = rows.field(name);
    if (value.isNull() || value.typeId() == QMetaType::QByteArray
        || !grivo::convert::isNumeric(grivo::Variant::fromQVariant(value)))
        throw grivo::Error::typeMismatch();
    const double number = grivo::convert::toDouble(grivo::Variant::fromQVariant(value));
    if (!(std::abs(number) <= grivo::MaxCoordinateTwips))
        throw grivo::Error::overflow();
    return value;
}

// Hands the current row to the control as one point, keyed by motorway, ordinale and position.
void addPoint(const grivo::StaticResult &rows, const QString &tratto)
{
    const QVariant x = coordinate(rows, QStringLiteral("X")), y = coordinate(rows, QStringLiteral("Y"));
    map()->Point_Add(x, y, pointKey(tratto, rows.field(QStringLiteral("ordinale")), x, y));
}
} // namespace

ProgramState &state()
{
    static ProgramState program;
    return program;
}

void DescribeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvena"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvena"));
}

QTranslator *InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>(qApp);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release(); // owned by the application
}

void AnswerCommandLine(int &argc, char **argv)
{
    if (argc <= 1)
        return; // nothing to answer, and no application to build and tear down for it
    QCoreApplication console(argc, argv);
    DescribeProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(bas_App::Title() + QStringLiteral(": la rete autostradale italiana"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(console);
}

void ReleaseProgram()
{
    ProgramState &program = state();
    delete program.mainWindow;
    program.mainWindow = nullptr;
    program.MotorwayDatabase.reset();
    program.StoredWindow = {};
}

bool Main(const QString &programFolder, const QString &executableFolder)
{
    ProgramState &program = state();
    try {
        program.AboutYears = QStringLiteral("2006, 2014");
        program.ProgramTitle = bas_App::Title();
        program.ProgramFolder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
        program.Exiting = false;

        // Without the manifest the library is registered once; a refusal has told the user why.
        // The manifest lies beside the executable, or with the data of an installation.
        const bool manifest = bas_Registration::ManifestExists(executableFolder)
                              || bas_Registration::ManifestExists(program.ProgramFolder);
        if (!manifest && !bas_Registration::RegisterControlLibrary(true))
            return false;

        // The stored window and its map load on another core while the database opens and
        // the window is built.
        try {
            program.StoredWindow = std::async(std::launch::async, loadStoredMap, StoredWindowFile());
        } catch (const std::system_error &) {
            // No thread to spare: the window reads the map itself.
        }
        auto motorways = std::make_unique<grivo::Database>(QStringLiteral("corvena-motorways"));
        motorways->open(program.ProgramFolder + QStringLiteral("a1.mdb"), grivo::Database::Mode::ReadOnly);
        program.MotorwayDatabase = std::move(motorways);

        program.mainWindow = new fmap; // owned by the caller of Main, deleted after the event loop
        program.mainWindow->show();
        bas_MenuAbout::AddAboutMenu(grivo::WindowSystem::handle(program.mainWindow));
        return true;
    } catch (const grivo::Error &error) {
        ShowDataError(error.description(), error.number());
        delete program.mainWindow;
        program.mainWindow = nullptr;
        program.MotorwayDatabase.reset();
        program.StoredWindow = {}; // waits for a loading nobody will show
        return false;
    }
}

QString StoredWindowFile()
{
    return state().ProgramFolder + QStringLiteral("fmap.grivo");
}

StoredMap TakeStoredMap()
{
    std::future<StoredMap> pending = std::move(state().StoredWindow);
    return pending.valid() ? pending.get() : loadStoredMap(StoredWindowFile());
}

void ShutDown()
{
    // Every error is ignored here: the program is closing.
    bas_MenuAbout::RemoveAboutHook(grivo::WindowSystem::handle(state().mainWindow));
    try {
        if (state().MotorwayDatabase)
            state().MotorwayDatabase->close();
    } catch (const grivo::Error &) {
    }
}

void ReportFirstDataErrorOnly(bool on)
{
    state().FirstDataErrorOnly = on;
    state().DataErrorShown = false;
}

void ShowDataError(const QString &description, int number)
{
    if (state().FirstDataErrorOnly && std::exchange(state().DataErrorShown, true))
        return; // intended: the press has told the user already
    grivo::Dialogs::show(description, grivo::Dialogs::Buttons::Ok, grivo::Dialogs::Icon::Critical,
                         QStringLiteral("error ") + QString::number(number), 0, state().mainWindow);
}

void FocusMap()
{
    if (!state().Exiting && map())
        map()->setFocus();
}

short CountBranches(const QString &tratto)
{
    try {
        // A motorway without rows still counts one branch, which then draws nothing.
        const QVariantList numbers = grivo::RouteStore(database()).branchNumbers(tratto);
        const short count = short(std::clamp<qsizetype>(numbers.size(), 1, std::numeric_limits<short>::max()));
        // Branches are read by counting from 1: say which rows that leaves out, once, rather
        // than let the press end on an empty branch without a word.
        if (!grivo::RouteStore::numberedFromOne(numbers))
            ShowDataError(QStringLiteral("I rami del tratto %1 non sono numerati da 1 a %2: nella tabella sono %3.")
                              .arg(tratto)
                              .arg(count)
                              .arg(grivo::RouteStore::numbersText(numbers)),
                          grivo::errors::RouteNotFound);
        return count;
    } catch (const grivo::Error &error) {
        ShowDataError(error.description(), error.number());
        return 0;
    }
}

void LoadBranch(const QString &tratto, short ramo)
{
    try {
        grivo::StaticResult points = grivo::RouteStore(database()).branch(tratto, ramo);
        map()->Point_Clear();
        while (!points.eof()) {
            addPoint(points, tratto);
            points.moveNext();
            grivo::platform::letEventsRun();
            if (state().Exiting)
                break;
        }
    } catch (const grivo::Error &error) {
        ShowDataError(error.description(), error.number());
    }
}

void DrawAllMotorways()
{
    try {
        grivo::StaticResult rows = grivo::RouteStore(database()).allRows();
        map()->Point_Clear();
        if (!rows.isEmpty()) {
            QString motorway = rows.field(QStringLiteral("tratto")).toString();
            short branch = grivo::convert::toInteger(rows.field(QStringLiteral("ramo")).toDouble());
            const auto traceAndStartOver = [] {
                map()->Disegna();
                grivo::platform::letEventsRun();
                if (state().Exiting)
                    return false;
                map()->Point_Clear();
                return true;
            };
            while (!rows.eof()) {
                const QString tratto = rows.field(QStringLiteral("tratto")).toString();
                const short ramo = grivo::convert::toInteger(rows.field(QStringLiteral("ramo")).toDouble());
                if (tratto == motorway && ramo > branch) {
                    branch = ramo;
                    if (!traceAndStartOver())
                        break;
                } else if (tratto != motorway) {
                    motorway = tratto;
                    branch = ramo;
                    if (!traceAndStartOver())
                        break;
                }
                addPoint(rows, tratto);
                rows.moveNext();
                grivo::platform::letEventsRun();
                if (state().Exiting)
                    break;
            }
            if (!state().Exiting && map()->Point_Count() > 0) {
                map()->Disegna();
                map()->Point_Clear();
            }
        }
    } catch (const grivo::Error &error) {
        ShowDataError(error.description(), error.number());
    }
}

QString ProgramFolderFor(const QString &executableFolder)
{
    const QString database = QStringLiteral("a1.mdb");
    const QDir beside(executableFolder);
    if (beside.exists(database))
        return beside.absolutePath();
    const QDir installed(beside.filePath(QStringLiteral(CORVENA_DATA_FROM_BINDIR)));
    if (installed.exists(database))
        return installed.absolutePath();
    const QString located = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   QStringLiteral("corvena/") + database);
    if (!located.isEmpty())
        return QFileInfo(located).absolutePath();
    return beside.absolutePath();
}

} // namespace basMain
