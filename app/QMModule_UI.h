#pragma once

#include "framework/MenuItem.h"

#include <QString>

// Menu groups the program's windows share.
namespace QMModule_UI {

// Puts the insert-character group (a separator and the special-character,
// white-space and break submenus) in place of the named separator's
// position, above it. Nothing when the menu or the separator is missing.
void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& separatorName);

} // namespace QMModule_UI
