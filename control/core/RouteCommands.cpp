// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteCommands.h"

#include "Database.h"
#include "GrivoError.h"
#include "HostWindowHook.h"
#include "PictureFile.h"
#include "PopupMenu.h"
#include "RouteStore.h"
#include "ucGrivo_p.h"

#include <QFileInfo>

namespace grivo {

namespace {
const QString RemoveCaption = QStringLiteral("Elimina tracciato");
const QString PictureTitle = QStringLiteral("Scegli un'immagine  (inserire '' per eliminare l'immagine)");
const QString PictureFilters = QStringLiteral("Bitmap (*.bmp);;Immagini JPEG (*.jpg);;Immagini GIF (*.gif);;Metafile (*.wmf)");

// Two apostrophes typed as the file name ask to remove the picture; the dialog may have added
// the first filter's extension.
bool asksForRemoval(const QString &path)
{
    return path.endsWith(QStringLiteral("/''"), Qt::CaseInsensitive)
           || path.endsWith(QStringLiteral("/''.bmp"), Qt::CaseInsensitive);
}
} // namespace

RouteCommands::RouteCommands(ucGrivoPrivate &control)
    : d(control)
{
}

bool RouteCommands::showPopup(const QPoint &globalPos)
{
    const bool map = d.mapStyle == ucGrivo::Grivo;
    const QPointer<ucGrivo> alive(d.q);
    const QString chosen = PopupMenu::choose(d.menus.items(map ? MenuModel::Popup::Map : MenuModel::Popup::ScaleSystem),
                                             map ? QStringLiteral("mnuExec") : QString(), globalPos, d.pic_main);
    if (!alive)
        return false;
    return chosen.isEmpty() || runFromMenu(chosen);
}

bool RouteCommands::runFromMenu(const QString &itemName)
{
    const QPointer<ucGrivo> alive(d.q);
    try {
        run(itemName);
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // nothing of the control may be touched now
    } catch (const Error &error) {
        if (!alive)
            return false;
        d.Errore = error.description(); // a menu has no caller to raise the failure to
    }
    if (!alive)
        return false;
    d.publishChanges();
    return true;
}

void RouteCommands::run(const QString &itemName)
{
    struct Command {
        const char *item;
        void (RouteCommands::*run)();
    };
    static constexpr Command commands[] = {
        {"mnuView", &RouteCommands::listRoutes},
        {"mnuExec", &RouteCommands::playRoute},
        {"mnuCancel", &RouteCommands::cancelTracing},
        {"mnuClear1", &RouteCommands::clear},
        {"mnuRemove", &RouteCommands::removeRoute},
        {"mnuPicture", &RouteCommands::changePicture},
        {"mnuLineDraw", &RouteCommands::startLineDraw},
        {"mnuPointDraw", &RouteCommands::startPointDraw},
        {"mnuCommit", &RouteCommands::commitNewRoute},
        {"mnuTopmost1", &RouteCommands::toggleKeepOnTop},
        {"mnuXYStyle", &RouteCommands::switchToScaleSystem},
        {"mnuEditScale", &RouteCommands::editScale},
        {"mnuClear2", &RouteCommands::clear},
        {"mnuTopmost2", &RouteCommands::toggleKeepOnTop},
        {"mnuMapStyle", &RouteCommands::switchToMap},
    };
    for (const Command &command : commands) {
        if (itemName == QLatin1String(command.item)) {
            (this->*command.run)();
            return;
        }
    }
    throw Error::invalidArgument(); // a separator or a misspelt name: a programming error
}

bool RouteCommands::escapePressed()
{
    if (!d.enableMenu || d.mapStyle != ucGrivo::Grivo || d.DatabaseFailed)
        return false;
    cancelTracing();
    return true;
}

bool RouteCommands::FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void RouteCommands::listRoutes()
{
    d.player->chooseCurrent();
}

void RouteCommands::playRoute()
{
    // Chooses and plays a route, or pauses and resumes the one that runs.
    d.player->chooseAndPlay();
}

void RouteCommands::cancelTracing()
{
    const MenuItem &cancel = *d.menus.item(QStringLiteral("mnuCancel"));
    if (!cancel.enabled || !d.DrawingInProgress)
        return;
    const auto answer = d.message(QStringLiteral("Sei sicuro di annullare il disegno in corso ?"), Dialogs::Buttons::YesNo,
                                  Dialogs::Icon::Question, cancel.caption, 1);
    if (answer == Dialogs::Answer::Yes)
        d.StopDrawing();
}

void RouteCommands::clear()
{
    d.q->Clear();
}

void RouteCommands::removeRoute()
{
    const QString name = d.player->choose(RemoveCaption);
    d.player->setCurrentRoute(name);
    if (name.isEmpty())
        return;
    const auto answer = d.message(QStringLiteral("Sei sicuro di voler eliminare il tracciato  ''") + name + QStringLiteral("'' ?"),
                                  Dialogs::Buttons::YesNo, Dialogs::Icon::Question, RemoveCaption, 1);
    if (answer == Dialogs::Answer::Yes && DeleteRoute())
        d.player->setCurrentRoute(QString());
}

bool RouteCommands::DeleteRoute()
{
    Database *begun = nullptr;
    try {
        Database &connection = d.routeConnection();
        // Inside a new route's pending transaction this one nests: the deletion lasts only
        // if that route is kept too.
        connection.beginTransaction();
        begun = &connection;
        RouteStore(connection).deleteRoute(d.player->currentRoute());
        connection.commit();
        return true;
    } catch (const Error &error) {
        d.Errore = error.description();
        try {
            if (begun)
                begun->rollback(); // only what this routine began
        } catch (const Error &) {
            // intended: the failure that matters is already in Errore
        }
        return false;
    }
}

void RouteCommands::changePicture()
{
    // The dialog starts in its own default folder.
    const QString path = Dialogs::current().openFile(PictureTitle, PictureFilters, QString(), d.q->window());
    if (FileExists(path)) {
        QString error;
        if (const auto image = PictureFile::load(path, &error)) {
            d.pic_main->setPicture(QPixmap::fromImage(*image));
            if (d.autoSize)
                d.Layout();
        } else {
            // A file that is no readable picture leaves the current one in place.
            d.message(error, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        }
    } else if (d.pic_main->hasPicture() && asksForRemoval(path)) {
        if (d.message(QStringLiteral("Vuoi eliminare l'immagine presente ?"), Dialogs::Buttons::YesNo,
                      Dialogs::Icon::Question) == Dialogs::Answer::Yes)
            d.pic_main->setPicture(QPixmap());
    }

    if (!d.DrawingInProgress)
        return;
    // Trace the current route again over the new picture. The running tracing is below this
    // call on the stack: let it see the stop once, then replace it, since a playback started
    // while it still counts as running would only pause it.
    d.flagExit = true; // the field only: the property would also clear the drawing
    d.letEventsRun();
    d.flagExit = false;
    d.DrawingInProgress = false;
    d.DrawingPaused = false;
    ++d.TracingNumber; // the replaced tracing stops at its next check
    d.surviving([this] { d.q->DisegnaTracciato(d.player->currentRoute()); });
}

void RouteCommands::startLineDraw()
{
    d.StartRouteCreation(true);
}

void RouteCommands::startPointDraw()
{
    d.StartRouteCreation(false);
}

void RouteCommands::commitNewRoute()
{
    d.CommitNewRoute();
}

void RouteCommands::editScale()
{
    d.q->EditScaleSetting(1, QString());
}

void RouteCommands::switchToScaleSystem()
{
    d.SwitchMode(ucGrivo::ScaleSystem);
}

void RouteCommands::switchToMap()
{
    d.SwitchMode(ucGrivo::Grivo);
}

void RouteCommands::toggleKeepOnTop()
{
    d.windowHook->ToggleKeepOnTop(d.windowHook->hostWindow());
}

} // namespace grivo
