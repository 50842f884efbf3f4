// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_MenuAbout.h"

#include <grivo/AboutText.h>
#include <grivo/DocumentOpener.h>
#include <grivo/EventLoop.h>
#include "basMain.h"
#include "fabout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>
#include <QVersionNumber>
#include <QWidget>
#include <cmath>
#include <optional>
#include <utility>

namespace bas_MenuAbout {

using grivo::WindowSystem;

namespace {
constexpr QChar CR(13);
// What the desktop's open request answers on success (any result above 32).
constexpr int OpenSucceeded = 33;

// The hooked window's handler from before the hook; none while no window is hooked.
std::optional<WindowSystem::Procedure> &previousProcedure()
{
    static std::optional<WindowSystem::Procedure> previous;
    return previous;
}

// Removed while a handler chained after it still calls it: the hook only passes messages on.
bool &passingOnly()
{
    static bool passing = false;
    return passing;
}

qintptr AboutHook(WindowSystem::Handle window, int message, qintptr param1, qintptr param2)
{
    if (!passingOnly() && message == WindowSystem::SystemCommand && param1 == AboutCommand) {
        if (QWidget *widget = WindowSystem::widget(window); widget && widget->isMinimized())
            widget->showNormal();
        ShowProgramAbout(window);
    }
    // Every system command goes on down the chain, which ends in the default handling: moving,
    // sizing and closing from the menu keep working, and so do the entries of a handler hooked
    // before this one (the map control's own).
    // A copy: closing the window removes the hook while the previous handler runs.
    const WindowSystem::Procedure previous = previousProcedure().value_or(WindowSystem::Procedure());
    return WindowSystem::callProcedure(previous, window, message, param1, param2);
}

// The reason a local document cannot be opened, as the desktop's result code names it.
int localOpenFailure(const QString &target)
{
    const QFileInfo file(target);
    if (!file.dir().exists())
        return 3;
    if (!file.exists())
        return 2;
    if (!file.isReadable())
        return 5;
    return 31; // there, readable, and no program takes it
}
} // namespace

QString AuthorName()
{
    return QStringLiteral("Progetto Corvena");
}

QString PostalLine()
{
    return QStringLiteral("Via dell'Esempio 1 - 00000 Città di Esempio (IT)");
}

QString MailAddress()
{
    return QStringLiteral("corvena@example.org");
}

QString WebAddress()
{
    return QStringLiteral("https://www.example.org/corvena");
}

void AddAboutMenu(WindowSystem::Handle window)
{
    if (window == 0)
        return;
    WindowSystem::appendSeparator(window);
    WindowSystem::appendItem(window, AboutCommand, QStringLiteral("Informazioni su"));
    if (previousProcedure() && passingOnly()) {
        passingOnly() = false; // the hook is still in the chain: it handles the entry again
        return;
    }
    previousProcedure() = WindowSystem::replaceProcedure(window, AboutHook);
}

void RemoveAboutHook(WindowSystem::Handle window)
{
    if (!previousProcedure())
        return;
    // Putting the previous handler back would drop one the host chained after this hook.
    const WindowSystem::Procedure current = WindowSystem::procedure(window);
    const auto *head = current.target<decltype(&AboutHook)>();
    if (!head || *head != &AboutHook) {
        passingOnly() = true;
        return;
    }
    passingOnly() = false;
    WindowSystem::replaceProcedure(window, *std::exchange(previousProcedure(), std::nullopt));
}

void ShowProgramAbout(WindowSystem::Handle window)
{
    const QWidget *widget = WindowSystem::widget(window);
    const QIcon icon = widget ? widget->windowIcon() : QIcon();
    ShowAbout(0, QString(), 0, false, icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

void ShowAbout(float seconds, const QString &comment, int bitmap, bool modeless, const QPixmap &picture)
{
    // Owned by the active window, so the box is no window of its own in the task bar; it
    // deletes itself when closed.
    auto *box = new corvena::fabout(QApplication::activeWindow());
    box->setModeless(modeless);
    box->setInterval(int(std::lround(seconds * 1000.0)));
    grivo::platform::letEventsRun();
    QPixmap chosen = picture;
    if (chosen.isNull() && bitmap >= 1)
        chosen = ProgramBitmap(bitmap);
    box->About(comment, chosen);
}

QPixmap ProgramBitmap(int number)
{
    if (number == 364)
        return QPixmap(QStringLiteral(":/corvena/icons/corvena-32.png"));
    return {};
}

QString AboutText(const QString &comment)
{
    using namespace grivo::about;
    const TextLayout layout = layoutFor(comment);
    const QString version = versionText(QVersionNumber::fromString(QCoreApplication::applicationVersion()));
    const basMain::ProgramState &program = basMain::state();
    // The blank runs of the last two lines lie under the link labels, so the text around them
    // leaves room for the addresses.
    return layout.lead + program.ProgramTitle + QStringLiteral(" ") + QStringLiteral(" -  versione ") + version + CR
        + layout.commentPart + QStringLiteral("Copyright (C) ") + program.AboutYears + u' ' + AuthorName() + CR
        + PostalLine() + CR + layout.gap + QStringLiteral("per commenti o segnalazioni invia un'email all'indirizzo:")
        + CR + QString(MailAddress().size() + 12, u' ') + QStringLiteral("o controlla il sito per aggiornamenti:") + CR
        + QString(WebAddress().size(), u' ');
}

QString OpenDocument(WindowSystem::Handle, const QString &target)
{
    // A text with a scheme ("mailto:", "https:") is an address; anything else a local document.
    const QUrl url(target);
    const bool address = url.scheme().size() > 1;
    const QUrl request = address ? url : QUrl::fromLocalFile(target);
    if (grivo::DocumentOpener::current().open(request))
        return OpenErrorText(OpenSucceeded);
    return OpenErrorText(address ? 31 : localOpenFailure(target));
}

QString OpenErrorText(int code)
{
    if (code > 32)
        return {};
    switch (code) {
    case 2:
        return QStringLiteral("File not found.");
    case 3:
        return QStringLiteral("Path not found.");
    case 5:
        return QStringLiteral("Access denied.");
    case 27:
        return QStringLiteral("Incomplete association type of file.");
    case 31:
        return QStringLiteral("Missing association type of file.");
    default:
        return QStringLiteral("Generic access file error.");
    }
}

} // namespace bas_MenuAbout
