// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/PropertyBag.h>
#include "bas_App.h"

#include <QString>

#include <future>
#include <memory>

namespace grivo {
class Database;
}
class fmap;
class QTranslator;

/// The program's entry, its shared state and the reading routines of the main window.
namespace basMain {

/// The map control's stored window as the file form loaded it, and what went wrong if anything.
struct StoredMap {
    grivo::PropertyBag properties;
    QString error;
};

struct ProgramState {
    QString AboutYears;
    QString ProgramTitle;
    QString ProgramFolder;                               ///< ends with "/"
    std::unique_ptr<grivo::Database> MotorwayDatabase;   // owned; open for the program's life
    bool Exiting = false;                                ///< every reading loop stops when set
    bool FirstDataErrorOnly = false;                     ///< see ReportFirstDataErrorOnly
    bool DataErrorShown = false;                         ///< a data error was shown since then
    fmap *mainWindow = nullptr;                          // not owned
    std::future<StoredMap> StoredWindow;                 ///< the map's stored window, loading while start-up goes on
};

ProgramState &state();

/// Names the program to Qt: application name, version and desktop file.
void DescribeProgram();
/// Loads Qt's own Italian texts (qtbase_it from Qt's translations folder) into the application,
/// so the standard buttons, file dialogs and context menus Qt names itself speak Italian.
/// Returns the translator, owned by the application, or nullptr when Qt's translations are not
/// installed (Qt's English stays then).
QTranslator *InstallQtTranslations();
/// Answers --help and --version, and ends the program then; needs no display, so it runs
/// before the QApplication exists.
void AnswerCommandLine(int &argc, char **argv);
/// After the event loop: deletes the main window and closes the motorway database.
void ReleaseProgram();

/// Program entry: returns false when the program must end at once (the user was told why).
/// programFolder is where "a1.mdb" and the map lie; the manifest is looked for in
/// executableFolder first (the running executable's by default), then in programFolder.
bool Main(const QString &programFolder, const QString &executableFolder = bas_App::Path());
void ShutDown();
/// The stored window "fmap.grivo" of the program folder (it names the map "italia.jpg"):
/// the one Main started loading on a worker thread, or else loaded now.
StoredMap TakeStoredMap();
QString StoredWindowFile();

short CountBranches(const QString &tratto);
void LoadBranch(const QString &tratto, short ramo);
void DrawAllMotorways();
void ShowDataError(const QString &description, int number);
/// While on, ShowDataError shows only the first failure and drops the rest: one press of a
/// motorway button reports once, not once per row or branch.
void ReportFirstDataErrorOnly(bool on);
void FocusMap();

/// Where the program's data lies ("a1.mdb", the map, the stored window, the manifest): beside
/// the executable in a build tree, else in the data folder of an installation relative to the
/// executable, else in the first of the system's data folders that holds "corvena/a1.mdb".
/// The executable's folder when none has it, so start-up reports the missing database there.
QString ProgramFolderFor(const QString &executableFolder);

} // namespace basMain
