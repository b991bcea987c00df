#pragma once

#include "framework/MenuItem.h"

#include <functional>
#include <memory>
#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <vector>

class QEvent;
class QKeyEvent;

// Draws the program's menu model into one window's own QMenuBar and keeps the
// two in step: a QMenu for each entry with children, a QAction for each item
// and each separator. Sync walks only the branches whose tree revision moved
// since it last drew them, and changes only the actions whose entry changed,
// so a sync without changes costs one comparison.
//
// Before a menu of the bar opens, and before a key press in the bar's window
// that may be one of the bar's shortcuts, the update handler runs and Sync
// follows: the entries are enabled for that moment, and no shortcut fires an
// entry that the update disabled. An item that is hidden but enabled keeps
// its shortcut. A menu of the bar that closes without a choice gives the
// keyboard focus back to the control that had it, where the window system
// would leave it in the bar. Alt and a letter that opens no menu types
// nothing in the bar's window. Main thread only.
class VizuMenuBarView : public QObject
{
    Q_OBJECT

public:
    using UpdateHandler = std::function<void()>;
    using TriggerHandler = std::function<void(const QString& name)>;

    // The bar belongs to its window; the view is the bar's child.
    VizuMenuBarView(QMenuBar* bar, MenuItemPtr model);
    ~VizuMenuBarView() override;

    const MenuItemPtr& Model() const { return p_Model; }
    QMenuBar* Bar() const { return p_Bar; }
    void SetUpdateHandler(UpdateHandler handler) { p_Update = std::move(handler); }
    // Receives the entry's name when an item is chosen or its shortcut pressed,
    // unless the entry's own Action event handled the choice.
    void SetTriggerHandler(TriggerHandler handler) { p_Trigger = std::move(handler); }
    // A window whose bar is hidden gets every item's action as well, so the
    // shortcuts keep working without a bar to show them.
    void SetShortcutHost(QWidget* host);
    // Whether an item drawn here has the keys as its shortcut.
    bool HasShortcut(const QKeySequence& keys) const;
    // Updates the entries, then chooses the enabled item whose shortcut the
    // keys are, as pressing them would; false when there is none.
    bool TriggerShortcut(const QKeySequence& keys);

    void Sync();
    // Runs the update handler, then Sync.
    void Update();
    // The action drawn for the entry (a menu's is its menu action); nil when
    // the entry is not drawn.
    QAction* ActionFor(const MenuItem* entry) const;
    QMenu* MenuFor(const MenuItem* entry) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Node
    {
        MenuItemPtr entry;
        QPointer<QAction> action;
        // Set for an entry with children.
        QPointer<QMenu> menu;
        uint64_t revision = 0;
        uint64_t treeRevision = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    void SyncNode(Node& node, QWidget* container);
    bool StructureDiffers(const Node& node) const;
    void Rebuild(Node& node, QWidget* container);
    std::unique_ptr<Node> MakeNode(const MenuItemPtr& entry, QWidget* container);
    void Apply(Node& node);
    void Forget(Node& node);
    void Triggered(const std::weak_ptr<MenuItem>& entry);
    static bool IsFocusStep(const QEvent* event);
    bool IsBarShortcut(const QEvent* event) const;
    bool TriggerHiddenShortcut(QKeyEvent* event);
    bool BelongsToWindow(QObject* object) const;
    void MenuShown();
    void MenuHidden();

    QPointer<QMenuBar> p_Bar;
    MenuItemPtr p_Model;
    Node p_Root;
    QHash<const MenuItem*, Node*> p_Nodes;
    // The first key of every drawn shortcut, modifiers included.
    QSet<int> p_Shortcuts;
    bool p_ShortcutsChanged = false;
    bool p_Syncing = false;
    UpdateHandler p_Update;
    TriggerHandler p_Trigger;
    QPointer<QWidget> p_ShortcutHost;
    // The control that had the focus when a menu of the bar opened.
    QPointer<QWidget> p_FocusBeforeMenu;
};
