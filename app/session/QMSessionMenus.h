#pragma once

#include "framework/MenuItem.h"

#include <initializer_list>

// The states the session sets on the menu bar's entries, shared by both
// editions' sessions.
namespace QMSessionMenus {

// Each named child of the menu made visible and enabled as asked.
void SetStates(const MenuItemPtr& menu, std::initializer_list<const char*> names, bool visible, bool enabled);
// The Edit menu as no window has it: every item hidden but Preferences,
// which is enabled as asked.
void SetEditStates(const MenuItemPtr& edit, bool preferencesEnabled);

} // namespace QMSessionMenus
