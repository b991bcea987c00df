#pragma once

#include "framework/MenuItem.h"

#include <cstdint>
#include <memory>
#include <QString>

class QMCombStyles;

// The menus of the story edit field: the insert group (a separator and the
// special character, white space and break submenus, whose items are the
// field's insert commands of the same names) and the Set Style submenu, one
// item per combined style. Main thread only.
namespace QMModule_UI {

// Appended at the end of the menu.
void AddMenuGroup_InsertChars(const MenuItemPtr& menu);
// The separator at the index, the three submenus after it (visible, disabled:
// the caller enables them). An index at or past the end appends; a negative
// one puts the submenus first and the separator after them.
void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, int32_t index);
// Before the child whose name or caption is the text; the earlier group of
// that name goes first, so that a menu holds one insert group.
void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& name);

void AddMenuGroup_SetStyle(const MenuItemPtr& menu, const std::shared_ptr<QMCombStyles>& styles);
// "EditSetStyleMenu" (visible, disabled) with an "EditSetStyle" item per
// combined style, tagged with its ID, the IDs padded to the digits of the
// largest; empty without styles.
void InsertMenuGroup_SetStyle(const MenuItemPtr& menu, int32_t index,
                              const std::shared_ptr<QMCombStyles>& styles);

} // namespace QMModule_UI
