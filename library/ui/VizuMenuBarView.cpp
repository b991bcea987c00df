#include "library/ui/VizuMenuBarView.h"

#include "library/localization/VizuKeyboardShortcut.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <unordered_map>

namespace {

QAction::MenuRole RoleOf(MenuItem::e_Role role)
{
    switch (role) {
    case MenuItem::e_Role::Quit:
        return QAction::QuitRole;
    case MenuItem::e_Role::Preferences:
        return QAction::PreferencesRole;
    case MenuItem::e_Role::About:
        return QAction::AboutRole;
    case MenuItem::e_Role::None:
        break;
    }
    return QAction::NoRole;
}

bool IsMenu(const MenuItem& entry)
{
    return entry.Count() > 0;
}

} // namespace

VizuMenuBarView::VizuMenuBarView(QMenuBar* bar, MenuItemPtr model)
    : QObject(bar), p_Bar(bar), p_Model(std::move(model))
{
    p_Root.entry = p_Model;
    if (qApp) qApp->installEventFilter(this);
    Sync();
}

VizuMenuBarView::~VizuMenuBarView()
{
    if (qApp) qApp->removeEventFilter(this);
}

void VizuMenuBarView::Sync()
{
    if (!p_Bar || !p_Model || p_Syncing) return;
    p_Syncing = true;
    SyncNode(p_Root, p_Bar);
    if (p_ShortcutsChanged) {
        p_Shortcuts.clear();
        for (const Node* node : std::as_const(p_Nodes)) {
            if (node->action && !node->action->shortcut().isEmpty())
                p_Shortcuts.insert(node->action->shortcut()[0].toCombined());
            if (p_ShortcutHost && node->action && !node->menu &&
                !p_ShortcutHost->actions().contains(node->action))
                p_ShortcutHost->addAction(node->action);
        }
        p_ShortcutsChanged = false;
    }
    p_Syncing = false;
}

void VizuMenuBarView::SetShortcutHost(QWidget* host)
{
    p_ShortcutHost = host;
    p_ShortcutsChanged = true;
    Sync();
}

bool VizuMenuBarView::HasShortcut(const QKeySequence& keys) const
{
    return !keys.isEmpty() && p_Shortcuts.contains(keys[0].toCombined());
}

bool VizuMenuBarView::TriggerShortcut(const QKeySequence& keys)
{
    Update();
    for (const Node* node : std::as_const(p_Nodes)) {
        if (!node->action || node->menu || node->entry->IsSeparator() || !node->entry->Enabled()) continue;
        if (node->action->shortcut() != keys) continue;
        Triggered(node->entry);
        return true;
    }
    return false;
}

void VizuMenuBarView::Update()
{
    if (p_Update) p_Update();
    Sync();
}

QAction* VizuMenuBarView::ActionFor(const MenuItem* entry) const
{
    const Node* node = p_Nodes.value(entry);
    return node ? node->action.data() : nullptr;
}

QMenu* VizuMenuBarView::MenuFor(const MenuItem* entry) const
{
    const Node* node = p_Nodes.value(entry);
    return node ? node->menu.data() : nullptr;
}

void VizuMenuBarView::SyncNode(Node& node, QWidget* container)
{
    const MenuItem& entry = *node.entry;
    if (node.treeRevision == entry.TreeRevision()) return;
    if (node.revision != entry.Revision() && &node != &p_Root) Apply(node);
    QWidget* own = &node == &p_Root ? container : node.menu.data();
    if (own) {
        if (StructureDiffers(node)) Rebuild(node, own);
        for (const auto& child : node.children)
            SyncNode(*child, own);
    }
    node.treeRevision = entry.TreeRevision();
}

bool VizuMenuBarView::StructureDiffers(const Node& node) const
{
    const MenuItem& entry = *node.entry;
    if (static_cast<size_t>(entry.Count()) != node.children.size()) return true;
    for (int32_t i = 0; i < entry.Count(); ++i) {
        const Node& child = *node.children[static_cast<size_t>(i)];
        if (child.entry != entry.Item(i) || (child.menu != nullptr) != IsMenu(*child.entry)) return true;
    }
    return false;
}

void VizuMenuBarView::Rebuild(Node& node, QWidget* container)
{
    // Nodes of entries that stay keep their actions and menus, so a menu that
    // is open while its contents change stays the same widget.
    std::unordered_map<const MenuItem*, std::unique_ptr<Node>> kept;
    for (auto& child : node.children) {
        if (child->action) container->removeAction(child->action);
        const bool stillThere =
            child->entry->Parent() == node.entry.get() && (child->menu != nullptr) == IsMenu(*child->entry);
        if (stillThere)
            kept.emplace(child->entry.get(), std::move(child));
        else
            Forget(*child);
    }
    node.children.clear();
    const MenuItem& entry = *node.entry;
    for (int32_t i = 0; i < entry.Count(); ++i) {
        const MenuItemPtr& item = entry.Item(i);
        std::unique_ptr<Node> child;
        if (const auto found = kept.find(item.get()); found != kept.end()) child = std::move(found->second);
        if (!child) child = MakeNode(item, container);
        container->addAction(child->action);
        node.children.push_back(std::move(child));
    }
    p_ShortcutsChanged = true;
}

std::unique_ptr<VizuMenuBarView::Node> VizuMenuBarView::MakeNode(const MenuItemPtr& entry, QWidget* container)
{
    auto node = std::make_unique<Node>();
    node->entry = entry;
    if (IsMenu(*entry)) {
        node->menu = new QMenu(container);
        node->action = node->menu->menuAction();
        // The bar's own menus are updated before they open; their submenus
        // open from a menu that already was.
        if (container == p_Bar) {
            connect(node->menu, &QMenu::aboutToShow, this, &VizuMenuBarView::MenuShown);
            connect(node->menu, &QMenu::aboutToHide, this, &VizuMenuBarView::MenuHidden);
        }
    } else {
        node->action = new QAction(container);
        const std::weak_ptr<MenuItem> weak = entry;
        connect(node->action, &QAction::triggered, this, [this, weak] { Triggered(weak); });
    }
    p_Nodes.insert(entry.get(), node.get());
    return node;
}

void VizuMenuBarView::Apply(Node& node)
{
    const MenuItem& entry = *node.entry;
    QAction* action = node.action;
    if (!action) return;
    if (node.menu) {
        if (node.menu->title() != entry.Text()) node.menu->setTitle(entry.Text());
    } else {
        const bool separator = entry.IsSeparator();
        if (action->isSeparator() != separator) action->setSeparator(separator);
        if (!separator) {
            if (action->text() != entry.Text()) action->setText(entry.Text());
            const QKeySequence shortcut = VizuKeyboardShortcut::ToKeySequence(entry.KeyboardShortcut());
            if (action->shortcut() != shortcut) {
                action->setShortcut(shortcut);
                p_ShortcutsChanged = true;
            }
            // The mark shows only while checked, as the platform's menus show it.
            if (action->isCheckable() != entry.Checked()) action->setCheckable(entry.Checked());
            if (action->isChecked() != entry.Checked()) action->setChecked(entry.Checked());
        }
        const QAction::MenuRole role = RoleOf(entry.Role());
        if (action->menuRole() != role) action->setMenuRole(role);
    }
    if (action->isVisible() != entry.Visible()) action->setVisible(entry.Visible());
    if (action->isEnabled() != entry.Enabled()) action->setEnabled(entry.Enabled());
    node.revision = entry.Revision();
}

void VizuMenuBarView::Forget(Node& node)
{
    for (auto& child : node.children)
        Forget(*child);
    // An entry that moved to a menu drawn earlier in this sync has a new node already.
    if (p_Nodes.value(node.entry.get()) == &node) p_Nodes.remove(node.entry.get());
    if (node.menu)
        node.menu->deleteLater();
    else if (node.action)
        node.action->deleteLater();
}

void VizuMenuBarView::Triggered(const std::weak_ptr<MenuItem>& entry)
{
    const MenuItemPtr item = entry.lock();
    if (!item) return;
    // A checkable action flips itself when chosen; the model decides the mark.
    if (QAction* action = ActionFor(item.get()); action && action->isChecked() != item->Checked())
        action->setChecked(item->Checked());
    if (item->Action()) return;
    if (p_Trigger) p_Trigger(item->Name());
}

bool VizuMenuBarView::eventFilter(QObject* watched, QEvent* event)
{
    // A window whose bar is hidden has no control that types a tab: Tab and
    // Shift+Tab go from control to control there, though the story editor's
    // Shift+Tab is one of the bar's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && p_ShortcutHost && IsFocusStep(event) &&
        BelongsToWindow(watched)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && IsBarShortcut(event) && BelongsToWindow(watched))
        Update();
    if (event->type() != QEvent::KeyPress || !qobject_cast<QWidget*>(watched) || !BelongsToWindow(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (TriggerHiddenShortcut(key)) return true;
    // Alt and a letter that is no menu's mnemonic reaches no control either:
    // a text field would type the letter.
    if (!VizuKeyboardShortcut::IsMnemonicKey(*key)) return false;
    key->accept();
    return true;
}

bool VizuMenuBarView::TriggerHiddenShortcut(QKeyEvent* event)
{
    // As in the platform's menus, an item that is hidden but enabled still
    // answers its shortcut; the window system ignores hidden actions.
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event->key())));
    for (const Node* node : std::as_const(p_Nodes)) {
        if (!node->action || node->menu || node->entry->IsSeparator()) continue;
        if (node->entry->Visible() || !node->entry->Enabled() || node->action->shortcut() != pressed)
            continue;
        Triggered(node->entry);
        event->accept();
        return true;
    }
    return false;
}

void VizuMenuBarView::MenuShown()
{
    // Going from menu to menu, the bar itself has the focus.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != p_Bar && BelongsToWindow(focused)) p_FocusBeforeMenu = focused;
    Update();
}

void VizuMenuBarView::MenuHidden()
{
    // A choice is made, or the next menu opens, before the queued call runs;
    // Escape leaves the bar holding the focus for its arrow keys.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() || !p_Bar || !p_Bar->hasFocus() || !p_FocusBeforeMenu) return;
        p_FocusBeforeMenu->setFocus(Qt::OtherFocusReason);
    });
}

bool VizuMenuBarView::IsFocusStep(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

bool VizuMenuBarView::IsBarShortcut(const QEvent* event) const
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Shifted keys arrive under other key codes than the shortcut names, so
    // every key with a command modifier counts.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    return p_Shortcuts.contains(QKeyCombination(modifiers, static_cast<Qt::Key>(key->key())).toCombined());
}

bool VizuMenuBarView::BelongsToWindow(QObject* object) const
{
    if (!p_Bar) return false;
    QWidget* window = p_Bar->window();
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget->window() == window;
    if (auto* handle = qobject_cast<QWindow*>(object)) return handle == window->windowHandle();
    return false;
}
