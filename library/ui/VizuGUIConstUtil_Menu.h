#pragma once

#include "framework/MenuItem.h"
#include "framework/Variant.h"

#include <cstdint>
#include <QString>

// Building menus and setting the state of their entries by name, on the
// program's menu model. Each property is written only when it differs, so
// repeated menu updates change nothing that is already right. Main thread only.
//
// A nil menu, or a name that the menu does not hold, raises NilObjectException
// in every function but SetMenuItem, which then does nothing. Localizing takes
// the preferred language's texts under the entry's name.
namespace VizuGUIConstUtil_Menu {

// Hiding an entry also disables it.
void SetState(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool autoEnable);
// A separator is shown while enabled and hidden while disabled.
void SetEnabled(const MenuItemPtr& menu, const QString& name, bool enabled, bool autoEnable);
// A visible separator counts as enabled.
bool IsEnabled(const MenuItemPtr& menu, const QString& name);
void SetCheckbox(const MenuItemPtr& menu, const QString& name, bool checked);
// Makes the entry auto-enabled; with localize also gives it its caption and shortcut.
void SetMenuItem(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, const Variant& tag,
                 bool localize);
// Acts on the menu itself; with localize it is titled under the name.
void SetMenu(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool localize);
// The first child whose name or caption is the text (letter case ignored); -1 when none.
int32_t IndexOf(const MenuItemPtr& menu, const QString& name);

// An index at or beyond the end appends, a negative one inserts at the top.
// The name "-" makes a separator named "-", which gets no tag and no texts.
void InsertMenuItem(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible, bool enabled,
                    const Variant& tag, bool localize);
void InsertMenu(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible, bool enabled,
                bool localize);
void InsertMenuSeparator(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible);
void AddMenuItem(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, const Variant& tag,
                 bool localize);
void AddMenu(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool localize);
void AddMenuSeparator(const MenuItemPtr& menu, const QString& name, bool visible);

} // namespace VizuGUIConstUtil_Menu
