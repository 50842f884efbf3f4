// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the one window of a kind that every control shares.

#include <QPointer>

namespace grivo {

/// The library's one window of a kind (the route list, the scale dialog): made on first use,
/// top-level, and owned by the library until close() frees it.
template<typename Window>
class SingleWindow
{
public:
    Window &get()
    {
        if (!m_window)
            m_window = new Window; // top-level, owned by the library; freed by close()
        return *m_window;
    }
    Window *current() const { return m_window; }

    /// Closes the window as code does (closeWindow) and frees it: at once, or, while a modal
    /// loop or a wait of it is still on the stack (busy), once that has returned.
    template<typename Close, typename Busy>
    void close(Close closeWindow, Busy busy)
    {
        if (!m_window)
            return;
        closeWindow(*m_window);
        if (busy(*m_window))
            m_window->deleteLater();
        else
            delete m_window.data();
    }

private:
    QPointer<Window> m_window;
};

} // namespace grivo
