// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the popup menus' commands about the control's view.

#include "Dialogs.h"
#include "HostWindowHook.h"

#include <QString>

#include <memory>

namespace grivo {

class DrawingSurface;

/// The commands of the popup menus that change what the control shows: clearing the drawing,
/// the background picture, the scale settings, the switch between map and scale-system mode,
/// and keeping the host window on top.
///
/// \code
/// grivo::ViewCommands commands(std::make_unique<MyHost>(control));
/// commands.changePicture(); // "Immagine...": a file, or '' to remove the picture
/// \endcode
///
/// A dialog lets handlers run, which may destroy the control: its Host then throws
/// grivo::ControlDestroyed, and the commands let it pass without touching themselves.
class ViewCommands
{
public:
    using Mode = HostWindowHook::Mode;

    /// What the commands take from their control.
    class Host
    {
    public:
        virtual ~Host();
        /// Clears the drawing (in scale-system mode the axes are drawn again).
        virtual void clear() = 0;
        /// The scale settings dialog. Throws grivo::ControlDestroyed.
        virtual void editScale() = 0;
        virtual void switchMode(Mode mode) = 0;
        virtual void toggleKeepOnTop() = 0;
        /// The open-file dialog; the path chosen, empty when cancelled. Throws
        /// grivo::ControlDestroyed.
        virtual QString choosePicture(const QString &title, const QString &filters) = 0;
        /// A message box with the library's title. Throws grivo::ControlDestroyed.
        virtual Dialogs::Answer message(const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon) = 0;
        virtual DrawingSurface &surface() = 0;
        /// The surface has a new picture, to which an AutoSize control fits itself.
        virtual void pictureChanged() = 0;
        /// When a tracing runs: lets it see a stop, then traces the current route again in its
        /// place. Throws grivo::ControlDestroyed.
        virtual void retraceRunningTracing() = 0;
    };

    /// Takes ownership of host.
    explicit ViewCommands(std::unique_ptr<Host> host);
    ~ViewCommands();
    ViewCommands(const ViewCommands &) = delete;
    ViewCommands &operator=(const ViewCommands &) = delete;

    /// "Cancella grafico" and the map's clearing.
    void clear() { m_host->clear(); }
    /// "Immagine...": a readable picture replaces the current one, and '' typed as the file
    /// name removes it after asking; a running tracing then starts again over it.
    void changePicture();
    /// The scale settings.
    void editScale() { m_host->editScale(); }
    void switchToScaleSystem() { m_host->switchMode(Mode::ScaleSystem); }
    void switchToMap() { m_host->switchMode(Mode::Map); }
    /// "Mantieni in primo piano".
    void toggleKeepOnTop() { m_host->toggleKeepOnTop(); }

    /// True when path is not empty and names an existing file.
    static bool FileExists(const QString &path);

private:
    std::unique_ptr<Host> const m_host;
};

} // namespace grivo
