/*
 * Keeps a tree of menu entries and stamps changes with rising numbers, so a view compares numbers
 * instead of contents. Setters store and stamp only a differing value; adding or removing a child
 * stamps tree revisions alone, from the parent up to the root. Parents own their children through
 * shared pointers, while the way up is a plain pointer that must be cleared when a child leaves or
 * its parent dies.
 */
#include "framework/MenuItem.h"

#include "framework/Exceptions.h"

#include <atomic>

namespace {

// One counter for every entry, so a revision never repeats across a tree.
uint64_t NextRevision()
{
    // Counting starts at 1, so 0 is no entry's revision.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void CheckIndex(int32_t index, int32_t last)
{
    // In an empty menu Count() - 1 is -1, so every index is refused.
    if (index < 0 || index > last)
        throw OutOfBoundsException(QStringLiteral("Menu index out of bounds: ") + QString::number(index));
}

template <typename T> bool Assign(T& member, const T& value)
{
    if (member == value) return false;
    member = value;
    return true;
}

} // namespace

MenuItem::MenuItem(const QString& text, e_Role role) : p_Text(text), p_Role(role)
{
    p_Revision = p_TreeRevision = NextRevision();
}

MenuItem::~MenuItem()
{
    // A child held elsewhere outlives this entry and would otherwise keep a dangling parent.
    for (const MenuItemPtr& child : p_Children)
        child->p_Parent = nullptr;
}

MenuItemPtr MenuItem::New(const QString& text, e_Role role)
{
    auto item = std::make_shared<MenuItem>(text, role);
    item->p_Name = text;
    return item;
}

void MenuItem::SetName(const QString& name)
{
    if (Assign(p_Name, name)) Touch();
}

void MenuItem::SetText(const QString& text)
{
    if (Assign(p_Text, text)) Touch();
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut)
{
    if (Assign(p_KeyboardShortcut, shortcut)) Touch();
}

void MenuItem::SetTag(const Variant& tag)
{
    if (p_Tag.Equals(tag)) return;
    p_Tag = tag;
    Touch();
}

void MenuItem::SetVisible(bool visible)
{
    if (Assign(p_Visible, visible)) Touch();
}

void MenuItem::SetEnabled(bool enabled)
{
    if (Assign(p_Enabled, enabled)) Touch();
}

void MenuItem::SetChecked(bool checked)
{
    if (Assign(p_Checked, checked)) Touch();
}

void MenuItem::SetAutoEnable(bool autoEnable)
{
    if (Assign(p_AutoEnable, autoEnable)) Touch();
}

bool MenuItem::IsSeparator() const
{
    return p_Text == QStringLiteral("-");
}

const MenuItemPtr& MenuItem::Item(int32_t index) const
{
    CheckIndex(index, Count() - 1);
    return p_Children[static_cast<size_t>(index)];
}

MenuItemPtr MenuItem::Child(const QString& name) const
{
    for (const MenuItemPtr& child : p_Children)
        if (child->p_Name.compare(name, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

void MenuItem::Append(const MenuItemPtr& item)
{
    Insert(Count(), item);
}

void MenuItem::Insert(int32_t index, const MenuItemPtr& item)
{
    if (!item) throw NilObjectException(QStringLiteral("MenuItem.Insert : Item Is nil."));
    // Climbs to the root, refusing this entry and its ancestors: a cycle of shared pointers would
    // never be freed, and TouchTree would climb it forever. Nothing has changed yet when this
    // throws.
    for (const MenuItem* entry = this; entry; entry = entry->p_Parent)
        if (entry == item.get())
            throw InvalidArgumentException(QStringLiteral("MenuItem.Insert : A menu cannot hold itself."));
    Detach(item);
    CheckIndex(index, Count());
    p_Children.insert(p_Children.begin() + index, item);
    item->p_Parent = this;
    TouchTree();
}

void MenuItem::Remove(int32_t index)
{
    CheckIndex(index, Count() - 1);
    // Cleared before the erase, which may drop the last reference and destroy the child.
    p_Children[static_cast<size_t>(index)]->p_Parent = nullptr;
    p_Children.erase(p_Children.begin() + index);
    TouchTree();
}

void MenuItem::Detach(const MenuItemPtr& item)
{
    MenuItem* parent = item->p_Parent;
    if (!parent) return;
    for (int32_t i = 0; i < parent->Count(); ++i) {
        if (parent->p_Children[static_cast<size_t>(i)] != item) continue;
        // Going through Remove also stamps the old menu's tree, so its view notices the loss.
        parent->Remove(i);
        return;
    }
}

void MenuItem::Touch()
{
    // The entry's two revisions become equal here; a later change below raises the tree revision
    // alone, say from 5 and 5 to 5 and 9.
    p_Revision = TouchTree();
}

uint64_t MenuItem::TouchTree()
{
    const uint64_t revision = NextRevision();
    for (MenuItem* entry = this; entry; entry = entry->p_Parent)
        entry->p_TreeRevision = revision;
    return revision;
}
