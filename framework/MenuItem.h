#pragma once

#include "framework/Object.h"
#include "framework/Variant.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <vector>

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;
// A menu bar is the entry whose children are the menus.
using MenuBar = MenuItem;

// One entry of the program's menu model: a menu bar, a menu (an entry with
// children), an item, or a separator (the text "-"). The model holds no widget:
// every window that carries a menu bar draws its own from it. Children are
// found by name, letter case ignored. The model belongs to the main thread.
//
// Each setter changes the entry only when the value differs; a change counts
// up the entry's revision and the tree revision of the entry and of every
// entry above it, so a view can pass over what did not change since it last
// drew it.
class MenuItem : public virtual Object
{
public:
    // The commands the platform places where it expects them.
    enum class e_Role { None, Quit, Preferences, About };

    explicit MenuItem(const QString& text = {}, e_Role role = e_Role::None);
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // An entry whose name and text are both the given text.
    static MenuItemPtr New(const QString& text, e_Role role = e_Role::None);

    const QString& Name() const { return p_Name; }
    void SetName(const QString& name);
    // The caption; "-" makes the entry a separator.
    const QString& Text() const { return p_Text; }
    void SetText(const QString& text);
    // In the form of the text stores: "Cmd+O", "Shift+Cmd+W", "Opt+Cmd+I", "Del".
    const QString& KeyboardShortcut() const { return p_KeyboardShortcut; }
    void SetKeyboardShortcut(const QString& shortcut);
    // Stored when it does not compare equal (Variant::Equals) to the present tag.
    const Variant& Tag() const { return p_Tag; }
    void SetTag(const Variant& tag);
    bool Visible() const { return p_Visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return p_Enabled; }
    void SetEnabled(bool enabled);
    bool Checked() const { return p_Checked; }
    void SetChecked(bool checked);
    // Stored for the menu code; the view does not act on it.
    bool AutoEnable() const { return p_AutoEnable; }
    void SetAutoEnable(bool autoEnable);
    e_Role Role() const { return p_Role; }
    bool IsSeparator() const;

    // The Action event: the entry's own answer when it is chosen, before the
    // window's handler of its name. True marks the choice handled, so no
    // handler runs; a plain entry answers False.
    virtual bool Action() { return false; }

    int32_t Count() const { return static_cast<int32_t>(p_Children.size()); }
    // OutOfBoundsException outside 0 to Count - 1.
    const MenuItemPtr& Item(int32_t index) const;
    // The first child of that name; nil when there is none.
    MenuItemPtr Child(const QString& name) const;
    // An entry that sits in another menu is taken out of it first.
    void Append(const MenuItemPtr& item);
    // index 0 to Count; OutOfBoundsException otherwise.
    void Insert(int32_t index, const MenuItemPtr& item);
    // OutOfBoundsException outside 0 to Count - 1.
    void Remove(int32_t index);
    MenuItem* Parent() const { return p_Parent; }

    // Changes of this entry's own properties.
    uint64_t Revision() const { return p_Revision; }
    // Changes of this entry, its children and everything below them.
    uint64_t TreeRevision() const { return p_TreeRevision; }

private:
    void Touch();
    uint64_t TouchTree();
    void Detach(const MenuItemPtr& item);

    QString p_Name;
    QString p_Text;
    QString p_KeyboardShortcut;
    Variant p_Tag;
    bool p_Visible = true;
    bool p_Enabled = true;
    bool p_Checked = false;
    bool p_AutoEnable = true;
    e_Role p_Role = e_Role::None;
    std::vector<MenuItemPtr> p_Children;
    MenuItem* p_Parent = nullptr;
    uint64_t p_Revision = 0;
    uint64_t p_TreeRevision = 0;
};
