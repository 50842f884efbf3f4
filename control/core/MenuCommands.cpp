// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "MenuCommands.h"

#include "GrivoError.h"
#include "PopupMenu.h"
#include "RouteCommands.h"
#include "ViewCommands.h"
#include "ucGrivo_p.h"

namespace grivo {

MenuCommands::MenuCommands(ucGrivoPrivate &control)
    : d(control)
    , m_routes(control.makeRouteCommands())
    , m_view(control.makeViewCommands())
{
}

MenuCommands::~MenuCommands() = default;

bool MenuCommands::showPopup(const QPoint &globalPos)
{
    const bool map = d.mapStyle == ucGrivo::Grivo;
    QString chosen;
    try {
        chosen = d.surviving([&] {
            return PopupMenu::choose(d.menus.items(map ? MenuModel::Popup::Map : MenuModel::Popup::ScaleSystem),
                                     map ? QStringLiteral("mnuExec") : QString(), globalPos, d.pic_main);
        });
    } catch (const ControlDestroyed &) {
        return false; // nothing of the control may be touched now
    }
    return chosen.isEmpty() || runFromMenu(chosen);
}

bool MenuCommands::runFromMenu(const QString &itemName)
{
    try {
        run(itemName);
    } catch (const ControlDestroyed &) {
        return false; // nothing of the control may be touched now
    } catch (const Error &error) {
        d.Errore = error.description(); // a menu has no caller to raise the failure to
    }
    d.publishChanges();
    return true;
}

void MenuCommands::run(const QString &itemName)
{
    using RouteCommand = void (RouteCommands::*)();
    using ViewCommand = void (ViewCommands::*)();
    struct Command {
        const char *item;
        RouteCommand route;
        ViewCommand view;
    };
    static constexpr Command commands[] = {
        {"mnuView", &RouteCommands::listRoutes, nullptr},
        {"mnuExec", &RouteCommands::playRoute, nullptr},
        {"mnuCancel", &RouteCommands::cancelTracing, nullptr},
        {"mnuClear1", nullptr, &ViewCommands::clear},
        {"mnuRemove", &RouteCommands::removeRoute, nullptr},
        {"mnuPicture", nullptr, &ViewCommands::changePicture},
        {"mnuLineDraw", &RouteCommands::startLineDraw, nullptr},
        {"mnuPointDraw", &RouteCommands::startPointDraw, nullptr},
        {"mnuCommit", &RouteCommands::commitNewRoute, nullptr},
        {"mnuTopmost1", nullptr, &ViewCommands::toggleKeepOnTop},
        {"mnuXYStyle", nullptr, &ViewCommands::switchToScaleSystem},
        {"mnuEditScale", nullptr, &ViewCommands::editScale},
        {"mnuClear2", nullptr, &ViewCommands::clear},
        {"mnuTopmost2", nullptr, &ViewCommands::toggleKeepOnTop},
        {"mnuMapStyle", nullptr, &ViewCommands::switchToMap},
    };
    for (const Command &command : commands) {
        if (itemName != QLatin1String(command.item))
            continue;
        if (command.route)
            (m_routes.get()->*command.route)();
        else
            (m_view.get()->*command.view)();
        return;
    }
    throw Error::invalidArgument(); // a separator or a misspelt name: a programming error
}

bool MenuCommands::escapePressed()
{
    try {
        return m_routes->escapePressed();
    } catch (const ControlDestroyed &) {
        return true; // the key was for the control, which is gone
    }
}

} // namespace grivo
