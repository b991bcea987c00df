/*
 * Copies a tree of menu entries into Qt actions once, at construction, and turns the action the
 * user picks back into its entry. Fill walks the tree recursively and records the action of each
 * plain item in p_Entries, where EntryFor looks up what Exec's menu loop returned.
 */
#include "library/ui/VizuContextualMenu.h"

#include "framework/NestedLoop.h"
#include "library/localization/VizuKeyboardShortcut.h"

#include <QAction>

VizuContextualMenu::VizuContextualMenu(const MenuItemPtr& base, QWidget* parent) : QMenu(parent)
{
    if (base) Fill(*this, *base);
}

MenuItemPtr VizuContextualMenu::Exec(const QPoint& globalPosition)
{
    // Named so that it lives until exec's nested event loop has returned; a temporary would end at
    // once.
    const NestedLoopGuard guard;
    return EntryFor(exec(globalPosition));
}

MenuItemPtr VizuContextualMenu::EntryFor(const QAction* action) const
{
    return action ? p_Entries.value(action) : nullptr;
}

void VizuContextualMenu::Fill(QMenu& menu, const MenuItem& entry)
{
    for (int32_t i = 0; i < entry.Count(); ++i) {
        const MenuItemPtr& child = entry.Item(i);
        QAction* action = nullptr;
        if (child->Count() > 0) {
            QMenu* submenu = menu.addMenu(child->Text());
            Fill(*submenu, *child);
            action = submenu->menuAction();
        } else if (child->IsSeparator()) {
            action = menu.addSeparator();
        } else {
            action = menu.addAction(child->Text());
            action->setShortcut(VizuKeyboardShortcut::ToKeySequence(child->KeyboardShortcut()));
            // Checkable follows the mark itself, so an unmarked entry becomes a plain item.
            action->setCheckable(child->Checked());
            action->setChecked(child->Checked());
            p_Entries.insert(action, child);
        }
        action->setVisible(child->Visible());
        action->setEnabled(child->Enabled());
    }
}
