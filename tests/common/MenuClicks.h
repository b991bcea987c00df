#pragma once

// Chooses an item of a window's own menu bar as a person does: a click on the
// menu's title opens it, a click on the item chooses it. The item's command
// runs while the open menu is still on the stack, as it does for the user:
// the menu must outlive the command, whatever the command closes.

#include "common/GuiTestHelpers.h"
#include "framework/MenuItem.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace windowtest {

struct MenuChoice
{
    bool chosen = false;
    // Whether the open menu still lived when the command returned to it.
    bool menuOutlivedTheCommand = false;
};

inline MenuChoice ChooseFromMenuBar(VizuWindow* window, const MenuItemPtr& bar, const QString& menuName,
                                    const QString& itemName)
{
    VizuMenuBarView* view = window ? window->MenuBarView() : nullptr;
    const MenuItemPtr menuItem = bar ? bar->Child(menuName) : nullptr;
    const MenuItemPtr item = menuItem ? menuItem->Child(itemName) : nullptr;
    if (!view || !item) return {};
    QMenuBar* qbar = view->Bar();
    QAction* title = view->ActionFor(menuItem.get());
    QMenu* menu = view->MenuFor(menuItem.get());
    if (!title || !menu) return {};
    QTest::mouseClick(qbar, Qt::LeftButton, {}, qbar->actionGeometry(title).center());
    if (!WaitFor([&] { return menu->isVisible(); }) || !QTest::qWaitForWindowExposed(menu)) return {};
    QAction* action = view->ActionFor(item.get());
    if (!action || !action->isEnabled()) {
        menu->hide();
        return {};
    }
    const QPointer<QMenu> open(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return {true, !open.isNull()};
}

} // namespace windowtest
