#pragma once

// Which commands of a window's menus would do nothing when chosen: the window
// finds each handler by the item's name, so a name that matches no method
// fails only silently, at the user's click.

#include "framework/MenuItem.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindow.h"

#include <QObject>
#include <QStringList>
#include <typeinfo>
#include <vector>

namespace qmtest {

// The names of the items below the menu that a person can choose (shown,
// enabled, and plain entries: an entry of its own kind answers its choice
// itself) and that none of the targets has a handler for, in menu order.
inline QStringList UnhandledCommands(const MenuItemPtr& menu, const std::vector<const QObject*>& targets)
{
    QStringList unhandled;
    if (!menu) return unhandled;
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& item = menu->Item(i);
        if (!item->Visible() || !item->Enabled() || item->IsSeparator()) continue;
        if (item->Count() > 0) {
            unhandled << UnhandledCommands(item, targets);
            continue;
        }
        const MenuItem& entry = *item;
        if (typeid(entry) != typeid(MenuItem)) continue;
        bool handled = false;
        for (const QObject* target : targets)
            handled = handled || VizuWindow::HasMenuHandler(target, item->Name());
        if (!handled) unhandled << item->Name();
    }
    return unhandled;
}

inline void EnableAll(const MenuItemPtr& menu)
{
    for (int32_t i = 0; menu && i < menu->Count(); ++i) {
        menu->Item(i)->SetEnabled(true);
        EnableAll(menu->Item(i));
    }
}

// Each of the windows that shows a menu bar, by its class, sorted:
// "QMPreviewWindow", or "QMPreviewWindow: ViewZoomIn" when it offers commands
// that reach no handler on it or on its focused child. The shared bar's items
// start enabled, so each window is judged by the states it gives them itself.
inline QStringList WindowsAndUnhandledCommands(const std::vector<VizuWindow*>& windows)
{
    QStringList lines;
    for (VizuWindow* window : windows) {
        // A palette's hidden bar lends it shortcuts only, and those of the other
        // windows' commands do nothing there by design.
        if (!window || !window->MenuBarView() || !window->menuWidget() || window->menuWidget()->isHidden())
            continue;
        EnableAll(window->MenuBar());
        window->MenuBarView()->Update();
        const QStringList unhandled = UnhandledCommands(window->MenuBar(), {window, window->focusWidget()});
        QString line = QString::fromLatin1(window->metaObject()->className());
        if (!unhandled.isEmpty()) line += QStringLiteral(": ") + unhandled.join(QLatin1Char(' '));
        lines << line;
    }
    lines.sort();
    return lines;
}

} // namespace qmtest
