/*
 * Finds menu entries by name to set their state, and builds menus out of items, submenus and
 * separators. The Add functions hand the current count as index to their Insert counterparts,
 * which create the entry and put it in through Place. Lookups that must succeed go through
 * RequireChild, which raises NilObjectException; SetMenuItem does its own lookup and returns
 * quietly when the name is not there.
 */
#include "library/ui/VizuGUIConstUtil_Menu.h"

#include "framework/Exceptions.h"
#include "library/localization/VizuModule_Localization.h"

namespace VizuGUIConstUtil_Menu {
namespace {

const QString kSeparator = QStringLiteral("-");

// Hands the same reference back, so a menu can be checked and used in one expression, before
// Count() or Child() is called on it.
const MenuItemPtr& RequireMenu(const MenuItemPtr& menu)
{
    if (!menu) throw NilObjectException(QStringLiteral("The menu is nil."));
    return menu;
}

MenuItemPtr RequireChild(const MenuItemPtr& menu, const QString& name)
{
    MenuItemPtr child = RequireMenu(menu)->Child(name);
    if (!child) throw NilObjectException(QStringLiteral("The menu has no entry named ") + name);
    return child;
}

// Append takes over from Count() on, so Insert gets the index of an existing entry, or 0 when a
// negative index meets an empty menu.
void Place(const MenuItemPtr& menu, int32_t index, const MenuItemPtr& item)
{
    if (index >= menu->Count())
        menu->Append(item);
    else
        menu->Insert(index < 0 ? 0 : index, item);
}

// The full state is given here because separators get no later step that would set it.
MenuItemPtr NewEntry(const QString& name, bool visible, bool enabled)
{
    MenuItemPtr item = MenuItem::New(name);
    item->SetVisible(visible);
    item->SetEnabled(enabled);
    item->SetAutoEnable(true);
    return item;
}

} // namespace

void SetState(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool autoEnable)
{
    const MenuItemPtr child = RequireChild(menu, name);
    child->SetVisible(visible);
    child->SetEnabled(enabled && visible);
    child->SetAutoEnable(autoEnable);
}

void SetEnabled(const MenuItemPtr& menu, const QString& name, bool enabled, bool autoEnable)
{
    const MenuItemPtr child = RequireChild(menu, name);
    child->SetEnabled(enabled);
    child->SetAutoEnable(autoEnable);
    if (child->IsSeparator()) child->SetVisible(enabled);
}

bool IsEnabled(const MenuItemPtr& menu, const QString& name)
{
    const MenuItemPtr child = RequireChild(menu, name);
    // A hidden separator falls through to its own flag; after SetEnabled with false it is both
    // hidden and disabled, so the answer is false.
    if (child->IsSeparator() && child->Visible()) return true;
    return child->Enabled();
}

void SetCheckbox(const MenuItemPtr& menu, const QString& name, bool checked)
{
    RequireChild(menu, name)->SetChecked(checked);
}

void SetMenuItem(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, const Variant& tag,
                 bool localize)
{
    const MenuItemPtr child = RequireMenu(menu)->Child(name);
    if (!child) return;
    child->SetVisible(visible);
    child->SetEnabled(enabled);
    child->SetAutoEnable(true);
    child->SetTag(tag);
    if (localize) VizuModule_Localization::LocalizeMenuItem(name, Variant(child), QString());
}

void SetMenu(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool localize)
{
    RequireMenu(menu);
    menu->SetVisible(visible);
    menu->SetEnabled(enabled);
    menu->SetAutoEnable(true);
    if (localize) VizuModule_Localization::LocalizeMenu(name, Variant(menu), QString());
}

int32_t IndexOf(const MenuItemPtr& menu, const QString& name)
{
    RequireMenu(menu);
    for (int32_t i = 0; i < menu->Count(); ++i) {
        // Name and caption are tested together per entry: an earlier entry with a matching caption
        // wins over a later one with a matching name.
        const MenuItemPtr& child = menu->Item(i);
        if (child->Name().compare(name, Qt::CaseInsensitive) == 0 ||
            child->Text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void InsertMenuItem(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible, bool enabled,
                    const Variant& tag, bool localize)
{
    RequireMenu(menu);
    // Placed first, because SetMenuItem looks the entry up in the menu by its name.
    Place(menu, index, NewEntry(name, visible, enabled));
    if (name != kSeparator) SetMenuItem(menu, name, visible, enabled, tag, localize);
}

void InsertMenu(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible, bool enabled,
                bool localize)
{
    RequireMenu(menu);
    const MenuItemPtr submenu = MenuItem::New(name);
    Place(menu, index, submenu);
    // Gets the new submenu, not its parent, so the flags and the title go to the submenu.
    SetMenu(submenu, name, visible, enabled, localize);
}

void InsertMenuSeparator(const MenuItemPtr& menu, int32_t index, const QString& name, bool visible)
{
    RequireMenu(menu);
    // Created under "-" to become a separator, then renamed so that SetState and SetEnabled can
    // find it among several separators.
    MenuItemPtr separator = NewEntry(kSeparator, visible, true);
    separator->SetName(name);
    Place(menu, index, separator);
}

void AddMenuItem(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, const Variant& tag,
                 bool localize)
{
    InsertMenuItem(menu, RequireMenu(menu)->Count(), name, visible, enabled, tag, localize);
}

void AddMenu(const MenuItemPtr& menu, const QString& name, bool visible, bool enabled, bool localize)
{
    InsertMenu(menu, RequireMenu(menu)->Count(), name, visible, enabled, localize);
}

void AddMenuSeparator(const MenuItemPtr& menu, const QString& name, bool visible)
{
    InsertMenuSeparator(menu, RequireMenu(menu)->Count(), name, visible);
}

} // namespace VizuGUIConstUtil_Menu
