#pragma once

// A window's menu opened from its bar as the user opens it, and shot with
// the window once it shows.

#include "common/GuiTestHelpers.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindow.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace windowtest {

// The open menu of the bar's entry of the name, window and menu saved as
// "<shot>.png"; nil (a test failure) when it did not open.
inline QMenu* OpenMenuAndShoot(VizuWindow& window, const QString& menuName, const QString& shot)
{
    const MenuItemPtr entry = window.MenuBar() ? window.MenuBar()->Child(menuName) : nullptr;
    QAction* action = entry && window.MenuBarView() ? window.MenuBarView()->ActionFor(entry.get()) : nullptr;
    auto* bar = qobject_cast<QMenuBar*>(window.menuWidget());
    if (!action || !action->menu() || !bar) {
        ADD_FAILURE() << "no menu " << menuName.toStdString() << " in the window's bar";
        return nullptr;
    }
    QMenu* menu = action->menu();
    bar->setActiveAction(action);
    if (!WaitFor([&] { return menu->isVisible(); }, 2000) ||
        !QTest::qWaitForWindowExposed(menu->windowHandle())) {
        ADD_FAILURE() << "the menu " << menuName.toStdString() << " did not open";
        return nullptr;
    }
    EXPECT_FALSE(SaveScreenshot(shot, window.frameGeometry().united(menu->geometry())).isEmpty());
    return menu;
}

} // namespace windowtest
