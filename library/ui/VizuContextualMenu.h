#pragma once

#include "framework/MenuItem.h"

#include <QHash>
#include <QMenu>
#include <QPoint>

class QAction;

// A contextual menu drawn from an entry of the program's menu model: the
// entry's children become the menu's items (a submenu for a child with
// children of its own, a separator for "-"), with the captions, shortcuts,
// marks, visibility and enabling the model holds when the menu is made. Exec
// shows the menu until an item is chosen or the menu closes and answers the
// chosen entry; the menu never acts on a choice itself. Main thread only.
class VizuContextualMenu : public QMenu
{
    Q_OBJECT

public:
    // A nil entry makes an empty menu.
    explicit VizuContextualMenu(const MenuItemPtr& base, QWidget* parent = nullptr);

    // Shows the menu at the screen point; the chosen entry, nil when the menu
    // closed without a choice.
    MenuItemPtr Exec(const QPoint& globalPosition);
    // The entry an action of this menu (or of one of its submenus) was drawn
    // for; nil for any other action.
    MenuItemPtr EntryFor(const QAction* action) const;

private:
    void Fill(QMenu& menu, const MenuItem& entry);

    QHash<const QAction*, MenuItemPtr> p_Entries;
};
