// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "WindowSystem.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <utility>

namespace grivo {

namespace {

using Handle = WindowSystem::Handle;
using MenuEntry = WindowSystem::MenuEntry;

QList<MenuEntry> standardMenu()
{
    return {
        {WindowSystem::Restore, QStringLiteral("Ripristina"), {}, true, false},
        {WindowSystem::Move, QStringLiteral("Sposta"), {}, true, false},
        {WindowSystem::Size, QStringLiteral("Ridimensiona"), {}, true, false},
        {WindowSystem::Minimize, QStringLiteral("Riduci a icona"), {}, true, false},
        {WindowSystem::Maximize, QStringLiteral("Ingrandisci"), {}, true, false},
        {0, {}, {}, true, false},
        {WindowSystem::Close, QStringLiteral("Chiudi"), QStringLiteral("Alt+F4"), true, false},
    };
}

/// Whether the window can carry out a standard command at all: a window without a maximise or
/// minimise box, or of fixed size, declares to the window manager that it cannot, so the menu
/// must not offer it either.
bool allowedByWindow(const QWidget &window, int id)
{
    const Qt::WindowFlags flags = window.windowFlags();
    switch (id) {
    case WindowSystem::Size:
        return window.minimumSize() != window.maximumSize();
    case WindowSystem::Minimize:
        return flags.testFlag(Qt::WindowMinimizeButtonHint);
    case WindowSystem::Maximize:
        return flags.testFlag(Qt::WindowMaximizeButtonHint);
    default:
        return true;
    }
}

/// Whether the window's state leaves a standard command something to do, as a desktop grays
/// "Ripristina" on a normal window or "Sposta" on a maximized one.
bool allowedByState(const QWidget &window, int id)
{
    const Qt::WindowStates state = window.windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    switch (id) {
    case WindowSystem::Restore:
        return !normal;
    case WindowSystem::Move:
        return normal;
    case WindowSystem::Size:
        return normal;
    case WindowSystem::Minimize:
        return !(state & Qt::WindowMinimized);
    case WindowSystem::Maximize:
        return !(state & Qt::WindowMaximized);
    default:
        return true;
    }
}

struct Window {
    QPointer<QWidget> widget;
    QList<MenuEntry> menu = standardMenu();
    WindowSystem::Procedure procedure; // empty: the default handling
    qintptr userValue = 0;
};

/// The handles and what hangs on them; also the application-wide filter that opens the
/// window menus.
class Registry : public QObject
{
public:
    QHash<Handle, Window> windows;
    QHash<const QWidget *, Handle> handles;
    Handle lastHandle = 0;

    Window *find(Handle handle)
    {
        const auto it = windows.find(handle);
        return it == windows.end() || !it->widget ? nullptr : &*it;
    }

    MenuEntry *entry(Handle handle, int id)
    {
        Window *window = find(handle);
        if (!window || id == 0)
            return nullptr;
        for (MenuEntry &candidate : window->menu) {
            if (candidate.id == id)
                return &candidate;
        }
        return nullptr;
    }

    void watchInput()
    {
        // Once per application object (a test program may make a new one).
        if (qApp && m_watched != qApp) {
            qApp->installEventFilter(this);
            m_watched = qApp;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Space || key->modifiers() != Qt::AltModifier)
                return false;
            QWidget *top = widget->window();
            const Handle handle = handles.value(top);
            if (!handle || !carriesMenu(*top))
                return false;
            WindowSystem::showMenu(handle, top->mapToGlobal(QPoint(0, 0)));
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Only on the free client area: a press a child ignores reaches the window too,
            // but then a child lies under it.
            const Handle handle = handles.value(widget);
            if (mouse->button() != Qt::RightButton || !handle || !carriesMenu(*widget)
                || widget->childAt(mouse->position().toPoint()))
                return false;
            WindowSystem::showMenu(handle, mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }

private:
    static bool carriesMenu(const QWidget &widget)
    {
        const Qt::WindowType type = widget.windowType();
        return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog);
    }

    QPointer<QCoreApplication> m_watched; // not owned
};

Registry &registry()
{
    static Registry *instance = new Registry; // lives as long as the process, like the windows it names
    return *instance;
}

class MenuExec : public WindowSystem::Presenter
{
public:
    QAction *exec(QMenu &menu, const QPoint &globalPos) override { return menu.exec(globalPos); }
};

MenuExec qtPresenter;
WindowSystem::Presenter *installedPresenter = nullptr; // not owned

} // namespace

WindowSystem::Presenter::~Presenter() = default;

WindowSystem::Handle WindowSystem::handle(QWidget *widget)
{
    if (!widget)
        return 0;
    Registry &r = registry();
    if (const Handle known = r.handles.value(widget))
        return known;
    const Handle handle = ++r.lastHandle;
    Window record;
    record.widget = widget;
    r.windows.insert(handle, record);
    r.handles.insert(widget, handle);
    QObject::connect(widget, &QObject::destroyed, &r, [handle, widget] {
        registry().windows.remove(handle);
        registry().handles.remove(widget);
    });
    r.watchInput();
    return handle;
}

QWidget *WindowSystem::widget(Handle window)
{
    const Window *w = registry().find(window);
    return w ? w->widget.data() : nullptr;
}

WindowSystem::Handle WindowSystem::parent(Handle window)
{
    QWidget *w = widget(window);
    return w && !w->isWindow() ? handle(w->parentWidget()) : 0;
}

bool WindowSystem::isVisible(Handle window)
{
    const QWidget *w = widget(window);
    return w && w->isVisible();
}

qintptr WindowSystem::userValue(Handle window)
{
    const Window *w = registry().find(window);
    return w ? w->userValue : 0;
}

void WindowSystem::setUserValue(Handle window, qintptr value)
{
    if (Window *w = registry().find(window))
        w->userValue = value;
}

void WindowSystem::setTopmost(Handle window, bool topmost)
{
    QWidget *w = widget(window);
    if (!w || !w->isWindow())
        return;
    // QWidget::setWindowFlag would recreate the native window, hiding it and possibly moving
    // it; the widget keeps the flag for later, and the native window hears only of the hint.
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    w->overrideWindowFlags(flags);
    if (QWindow *native = w->windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

bool WindowSystem::isTopmost(Handle window)
{
    const QWidget *w = widget(window);
    return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WindowSystem::resetMenu(Handle window)
{
    if (Window *w = registry().find(window))
        w->menu = standardMenu();
}

void WindowSystem::appendSeparator(Handle window)
{
    if (Window *w = registry().find(window))
        w->menu.append(MenuEntry{});
}

void WindowSystem::appendItem(Handle window, int id, const QString &caption)
{
    if (Window *w = registry().find(window))
        w->menu.append(MenuEntry{id, caption, {}, true, false});
}

void WindowSystem::setItemEnabled(Handle window, int id, bool enabled)
{
    if (MenuEntry *entry = registry().entry(window, id))
        entry->enabled = enabled;
}

void WindowSystem::setItemChecked(Handle window, int id, bool checked)
{
    if (MenuEntry *entry = registry().entry(window, id))
        entry->checked = checked;
}

bool WindowSystem::isItemChecked(Handle window, int id)
{
    const MenuEntry *entry = registry().entry(window, id);
    return entry && entry->checked;
}

bool WindowSystem::isItemEnabled(Handle window, int id)
{
    const Window *w = registry().find(window);
    const MenuEntry *entry = registry().entry(window, id);
    return entry && entry->enabled && allowedByWindow(*w->widget, id) && allowedByState(*w->widget, id);
}

void WindowSystem::setItemCaption(Handle window, int id, const QString &caption)
{
    if (MenuEntry *entry = registry().entry(window, id))
        entry->caption = caption;
}

QList<WindowSystem::MenuEntry> WindowSystem::menu(Handle window)
{
    const Window *w = registry().find(window);
    if (!w)
        return {};
    QList<MenuEntry> shown = w->menu;
    for (MenuEntry &entry : shown)
        entry.enabled = entry.enabled && allowedByWindow(*w->widget, entry.id) && allowedByState(*w->widget, entry.id);
    return shown;
}

void WindowSystem::showMenu(Handle window, const QPoint &globalPos)
{
    QWidget *w = widget(window);
    if (!w)
        return;
    auto menu = std::make_unique<QMenu>(w);
    for (const MenuEntry &entry : WindowSystem::menu(window)) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        // After a tab, QMenu shows the text as the entry's key.
        QAction *action = menu->addAction(entry.shortcut.isEmpty() ? entry.caption
                                                                  : entry.caption + u'\t' + entry.shortcut);
        action->setData(entry.id);
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
    }
    const QPointer<QMenu> alive(menu.get());
    const QAction *chosen = presenter().exec(*menu, globalPos);
    if (!alive) {
        // The window went away while its menu was open and took the menu along.
        (void)menu.release();
        return;
    }
    if (chosen)
        sendMessage(window, SystemCommand, chosen->data().toInt(), 0);
}

WindowSystem::Procedure WindowSystem::replaceProcedure(Handle window, Procedure procedure)
{
    Window *w = registry().find(window);
    if (!w)
        return {};
    Procedure previous = std::exchange(w->procedure, std::move(procedure));
    return previous ? previous : Procedure(&WindowSystem::defaultProcedure);
}

WindowSystem::Procedure WindowSystem::procedure(Handle window)
{
    const Window *w = registry().find(window);
    if (!w)
        return {};
    return w->procedure ? w->procedure : Procedure(&WindowSystem::defaultProcedure);
}

qintptr WindowSystem::sendMessage(Handle window, int message, qintptr param1, qintptr param2)
{
    const Window *w = registry().find(window);
    if (!w)
        return 0;
    // A copy: the handler may replace itself while it runs.
    const Procedure procedure = w->procedure;
    return callProcedure(procedure, window, message, param1, param2);
}

qintptr WindowSystem::callProcedure(const Procedure &procedure, Handle window, int message, qintptr param1,
                                    qintptr param2)
{
    if (!procedure)
        return defaultProcedure(window, message, param1, param2);
    return procedure(window, message, param1, param2);
}

qintptr WindowSystem::defaultProcedure(Handle window, int message, qintptr param1, qintptr /*param2*/)
{
    QWidget *w = widget(window);
    // A command the window cannot carry out changes nothing: Qt would still record the state
    // the window manager refuses, and the menu would follow that state.
    if (!w || message != SystemCommand || !w->isWindow() || !allowedByWindow(*w, int(param1)))
        return 0;
    QWindow *native = w->windowHandle();
    switch (param1) {
    case Restore:
        w->showNormal();
        break;
    case Move:
        if (native)
            native->startSystemMove();
        break;
    case Size:
        if (native)
            native->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    case Minimize:
        w->showMinimized();
        break;
    case Maximize:
        w->showMaximized();
        break;
    case Close:
        w->close();
        break;
    default:
        break; // not a standard entry: nothing to carry out
    }
    return 0;
}

WindowSystem::Presenter &WindowSystem::presenter()
{
    return installedPresenter ? *installedPresenter : qtPresenter;
}

void WindowSystem::setPresenter(Presenter *presenter)
{
    installedPresenter = presenter;
}

} // namespace grivo
