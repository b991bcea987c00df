/*
 * Keeps a model of the application's menus and of the script menu actions their items run. Menus
 * and items share one map by id and form a tree through parent and items; actions sit in a vector
 * of their own and carry their listeners. An item holds just the id of its action, looked up on
 * use, so an action can go while its items stay. The constructor builds the built-in tree, the add
 * and remove calls change it, and ActionOfItem, ActionEnabled and ListenersOf tell what an item
 * runs. An id of 0 means none.
 */
#include "layouthost/HostMenus.h"

#include "layouthost/HostEnumerations.h"

#include <algorithm>
#include <cmath>
#include <QJsonArray>

namespace layouthost {

namespace {

const QString kInvalid = QStringLiteral("Object is invalid.");

QVariantMap Value(const QVariant& value)
{
    return {{QStringLiteral("value"), value}};
}

QVariantMap Error(const QString& text)
{
    return {{QStringLiteral("error"), text}};
}

// "$ID/Save &As..." is shown as "Save As...".
QString TitleOfKey(const QString& key)
{
    // A key without the prefix is used as it is, apart from its ampersands, which are all removed.
    QString title = key.startsWith(QStringLiteral("$ID/")) ? key.mid(4) : key;
    return title.remove(QLatin1Char('&'));
}

bool IsIndexIn(double index, size_t size)
{
    // For size 3 this takes 0, 1 and 2 and refuses -1, 1.5, 3, NaN and infinity, so callers can
    // cast an accepted index to size_t.
    return std::isfinite(index) && index >= 0 && index < static_cast<double>(size) &&
           index == std::floor(index);
}

// One menu of the main menu bar with its entries in display order; the constructor turns it into
// elements.
struct BuiltInMenu
{
    const char* key;
    std::vector<const char*> items; // a key ending in ">" is a submenu (the ">" is no part of it)
};

// The application's own menus, as far as scripts meet them.
const std::vector<BuiltInMenu>& BuiltInMenus()
{
    static const std::vector<BuiltInMenu> menus{
        {"$ID/&File",
         {"$ID/&New", "$ID/&Open...", "$ID/Open &Recent>", "$ID/&Close", "$ID/&Save", "$ID/Save &As...",
          "$ID/&Export..."}},
        {"$ID/&Edit", {"$ID/&Undo", "$ID/&Redo", "$ID/Cu&t", "$ID/&Copy", "$ID/&Paste"}},
        {"$ID/&Help", {"$ID/&About"}},
    };
    return menus;
}

} // namespace

HostMenus::HostMenus(bool withFileMenu, QObject* parent) : QObject(parent)
{
    // Parent 0 marks the root of the tree. It has to be made first, since the menus below are
    // added to its items.
    m_mainMenu = AddBuiltIn(0, QStringLiteral("$ID/Main"), true);
    for (const BuiltInMenu& menu : BuiltInMenus()) {
        // Leaving out this menu leaves out its entries too, as they are added only in the loop
        // below.
        if (!withFileMenu && qstrcmp(menu.key, "$ID/&File") == 0) continue;
        const int menuId = AddBuiltIn(m_mainMenu, QString::fromUtf8(menu.key), true);
        for (const char* item : menu.items) {
            QString key = QString::fromUtf8(item);
            // "$ID/Open &Recent>" becomes a submenu with the key "$ID/Open &Recent" and the title
            // "Open Recent". It starts without entries.
            const bool isMenu = key.endsWith(QLatin1Char('>'));
            if (isMenu) key.chop(1);
            AddBuiltIn(menuId, key, isMenu);
        }
    }
}

double HostMenus::LocationAfter()
{
    return HostEnumerations::FourCharCode("laft");
}

int HostMenus::AddBuiltIn(int parent, const QString& key, bool isMenu)
{
    const int id = NewId();
    Element element;
    element.isMenu = isMenu;
    element.key = key;
    element.title = TitleOfKey(key);
    element.parent = parent;
    m_elements.emplace(id, std::move(element));
    // A nonzero parent has to be in the map already, since at() throws for an unknown id.
    if (parent) m_elements.at(parent).items.push_back(id);
    return id;
}

const HostMenus::Element* HostMenus::FindElement(int id) const
{
    const auto found = m_elements.find(id);
    return found == m_elements.end() ? nullptr : &found->second;
}

// The pointer leads into the m_actions vector, so adding or removing an action can make it stale;
// finish with it before such a call.
const HostMenus::Action* HostMenus::FindAction(int id) const
{
    const auto found = std::find_if(m_actions.begin(), m_actions.end(),
                                    [id](const Action& action) { return action.id == id; });
    return found == m_actions.end() ? nullptr : &*found;
}

HostMenus::Action* HostMenus::FindAction(int id)
{
    // Casting const away is allowed because this overload runs on a non-const object. It reuses
    // the const search instead of repeating it.
    return const_cast<Action*>(std::as_const(*this).FindAction(id));
}

bool HostMenus::Matches(int id, const QString& name) const
{
    const Element* element = FindElement(id);
    // A built-in entry can be found by its title or its key: "Copy" and "$ID/&Copy" both match.
    // Entries added by addSubmenu and addItem get no key, so without the isEmpty test an empty
    // name would match them.
    return element && !name.isEmpty() && (element->title == name || element->key == name);
}

std::vector<int> HostMenus::Children(int menuId, bool menus) const
{
    std::vector<int> children;
    const Element* menu = FindElement(menuId);
    if (!menu) return children;
    // Because at() throws for an unknown id, an id listed in items must be present in m_elements.
    // The add calls store an element before listing it, and remove unlists it before erasing it.
    for (const int id : menu->items)
        if (m_elements.at(id).isMenu == menus) children.push_back(id);
    return children;
}

// ---- Test request ------------------------------------------------------------------------

QJsonObject HostMenus::DescribeMenu(int id) const
{
    // The id has to exist, or at() throws. Submenus are described by recursion in their place
    // among the items, so the entries keep the order of the menu.
    const Element& menu = m_elements.at(id);
    QJsonArray entries;
    for (const int child : menu.items) {
        const Element& element = m_elements.at(child);
        if (element.isMenu) {
            entries.append(DescribeMenu(child));
            continue;
        }
        QJsonObject item{{QStringLiteral("kind"), QStringLiteral("item")},
                         {QStringLiteral("title"), element.title}};
        if (!element.key.isEmpty()) item.insert(QStringLiteral("key"), element.key);
        // An item gets these two fields only while its action exists; after removeAction it is
        // still described, without them.
        if (const Action* action = FindAction(element.action)) {
            item.insert(QStringLiteral("action"), action->title);
            item.insert(QStringLiteral("enabled"), action->enabled);
        }
        entries.append(item);
    }
    QJsonObject described{{QStringLiteral("kind"), QStringLiteral("menu")},
                          {QStringLiteral("title"), menu.title},
                          {QStringLiteral("entries"), entries}};
    if (!menu.key.isEmpty()) described.insert(QStringLiteral("key"), menu.key);
    return described;
}

QJsonObject HostMenus::Describe() const
{
    QJsonArray actions;
    for (const Action& action : m_actions) {
        QJsonArray listeners;
        for (const Listener& listener : action.listeners)
            listeners.append(listener.eventType);
        actions.append(QJsonObject{{QStringLiteral("name"), action.title},
                                   {QStringLiteral("enabled"), action.enabled},
                                   {QStringLiteral("listeners"), listeners}});
    }
    return {{QStringLiteral("menus"), QJsonArray{DescribeMenu(m_mainMenu)}},
            {QStringLiteral("actions"), actions}};
}

int HostMenus::ActionOfItem(const QStringList& menuPath, const QString& itemName, QString* error) const
{
    int menu = m_mainMenu;
    // Goes down one menu per name, starting at the main menu, so the path "Edit" ends in that
    // menu. An empty path leaves the search for the item in the main menu itself.
    for (const QString& name : menuPath) {
        const int next = childByName(menu, QStringLiteral("menu"), name);
        if (!next) {
            if (error)
                *error = QStringLiteral("There is no menu \"%1\".").arg(menuPath.join(QStringLiteral(" > ")));
            return 0;
        }
        menu = next;
    }
    const int item = childByName(menu, QStringLiteral("item"), itemName);
    if (!item) {
        if (error)
            *error = QStringLiteral("The menu \"%1\" has no item \"%2\".")
                         .arg(menuPath.join(QStringLiteral(" > ")), itemName);
        return 0;
    }
    // The stored id alone is not enough, because the action may have been removed since the item
    // was added.
    const int action = FindAction(m_elements.at(item).action) ? m_elements.at(item).action : 0;
    if (!action && error)
        *error = QStringLiteral("The item \"%1\" runs no script menu action.").arg(itemName);
    return action;
}

std::vector<HostMenus::Listener> HostMenus::ListenersOf(int actionId, const QString& eventType) const
{
    // The result holds copies in the order of adding, so it stays valid when listeners or actions
    // change afterwards. An unknown action gives an empty list.
    std::vector<Listener> listeners;
    if (const Action* action = FindAction(actionId)) {
        for (const Listener& listener : action->listeners)
            if (listener.eventType == eventType) listeners.push_back(listener);
    }
    return listeners;
}

bool HostMenus::ActionEnabled(int actionId) const
{
    const Action* action = FindAction(actionId);
    // An unknown action counts as disabled.
    return action && action->enabled;
}

QString HostMenus::ActionName(int actionId) const
{
    const Action* action = FindAction(actionId);
    return action ? action->title : QString();
}

// ---- Menus and menu items --------------------------------------------------------------------

int HostMenus::topAt(double index) const
{
    // There is a single top menu, so only index 0 finds it.
    return IsIndexIn(index, 1) ? m_mainMenu : 0;
}

int HostMenus::topByName(const QString& name) const
{
    return Matches(m_mainMenu, name) ? m_mainMenu : 0;
}

QString HostMenus::kind(int id) const
{
    const Element* element = FindElement(id);
    if (!element) return {};
    return element->isMenu ? QStringLiteral("menu") : QStringLiteral("item");
}

QVariantMap HostMenus::property(int id, const QString& name) const
{
    const Element* element = FindElement(id);
    if (!element) return Error(kInvalid);
    if (name == QLatin1String("name") || name == QLatin1String("title")) return Value(element->title);
    return Error(QStringLiteral("No such property: ") + name);
}

QVariantMap HostMenus::childCount(int menuId, const QString& childKind) const
{
    const Element* menu = FindElement(menuId);
    // An item is refused with an error here, whereas childAt and childByName answer 0 for it, as
    // it has no entries.
    if (!menu || !menu->isMenu) return Error(kInvalid);
    // A childKind other than "menu" counts the items.
    return Value(static_cast<int>(Children(menuId, childKind == QLatin1String("menu")).size()));
}

int HostMenus::childAt(int menuId, const QString& childKind, double index) const
{
    const std::vector<int> children = Children(menuId, childKind == QLatin1String("menu"));
    // The index counts within one kind: if a menu lists a submenu, an item and another submenu,
    // index 1 of the kind "menu" is the third entry.
    return IsIndexIn(index, children.size()) ? children[static_cast<size_t>(index)] : 0;
}

int HostMenus::childByName(int menuId, const QString& childKind, const QString& name) const
{
    // Titles may repeat within a menu; the first match in menu order wins, and later ones can be
    // reached only by index.
    for (const int id : Children(menuId, childKind == QLatin1String("menu")))
        if (Matches(id, name)) return id;
    return 0;
}

QVariantMap HostMenus::addSubmenu(int menuId, const QString& title)
{
    const Element* menu = FindElement(menuId);
    if (!menu || !menu->isMenu) return Error(kInvalid);
    if (title.isEmpty())
        return Error(QStringLiteral("Invalid value for parameter 'title': a menu needs a title."));
    const int id = NewId();
    Element element;
    element.isMenu = true;
    element.title = title;
    element.parent = menuId;
    // The element goes into the map before its id is listed in the parent, so no list names an id
    // that is not there.
    m_elements.emplace(id, std::move(element));
    m_elements.at(menuId).items.push_back(id);
    return Value(id);
}

QVariantMap HostMenus::addItem(int menuId, int actionId, const QJSValue& location, int referenceId)
{
    const Element* menu = FindElement(menuId);
    if (!menu || !menu->isMenu) return Error(kInvalid);
    const Action* action = FindAction(actionId);
    if (!action) return Error(QStringLiteral("Invalid value for parameter 'associatedMenuAction'."));
    // The position is worked out on a copy, so the iterator stays valid while m_elements grows,
    // and a refused parameter leaves the menu as it was.
    std::vector<int> items = menu->items;
    auto at = items.end();
    // Without a location the item goes to the end and referenceId is ignored.
    if (!location.isUndefined() && !location.isNull()) {
        if (!location.isNumber() || location.toNumber() != LocationAfter())
            return Error(
                QStringLiteral("Invalid value for parameter 'at': only LocationOptions.after is known."));
        const auto reference = std::find(items.begin(), items.end(), referenceId);
        if (reference == items.end())
            return Error(
                QStringLiteral("Invalid value for parameter 'reference': not an entry of this menu."));
        // With entries 5, 6, 7 and the reference 6, the new item 9 gives 5, 6, 9, 7. After the
        // last entry this is the end of the list.
        at = reference + 1;
    }
    const int id = NewId();
    Element element;
    // The title is copied, so the item keeps it even after its action is removed.
    element.title = action->title;
    element.parent = menuId;
    element.action = actionId;
    m_elements.emplace(id, std::move(element));
    items.insert(at, id);
    m_elements.at(menuId).items = std::move(items);
    return Value(id);
}

// Erases a whole subtree from the bottom up. The list of the parent is left alone, so the caller
// takes the id out of it first.
void HostMenus::RemoveTree(int id)
{
    const auto found = m_elements.find(id);
    if (found == m_elements.end()) return;
    const std::vector<int> children = found->second.items;
    for (const int child : children)
        RemoveTree(child);
    m_elements.erase(id);
}

QVariantMap HostMenus::remove(int id)
{
    const Element* element = FindElement(id);
    if (!element) return Error(kInvalid);
    // The main menu has the parent 0, which stands for no element, so the lookup of its siblings
    // below could not work.
    if (id == m_mainMenu) return Error(QStringLiteral("The main menu bar cannot be removed."));
    auto& siblings = m_elements.at(element->parent).items;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    RemoveTree(id);
    return Value(true);
}

// ---- Script menu actions and their listeners -----------------------------------------------------

int HostMenus::actionAt(double index) const
{
    // The order is that of adding; removing an action moves the later ones down by one.
    return IsIndexIn(index, m_actions.size()) ? m_actions[static_cast<size_t>(index)].id : 0;
}

int HostMenus::actionByName(const QString& name) const
{
    // Titles need not be unique; the action added first wins.
    for (const Action& action : m_actions)
        if (action.title == name) return action.id;
    return 0;
}

QVariantMap HostMenus::addAction(const QString& title)
{
    if (title.isEmpty())
        return Error(QStringLiteral("Invalid value for parameter 'title': an action needs a title."));
    Action action;
    action.id = NewId();
    action.title = title;
    m_actions.push_back(action);
    return Value(action.id);
}

QVariantMap HostMenus::actionProperty(int actionId, const QString& name) const
{
    const Action* action = FindAction(actionId);
    if (!action) return Error(kInvalid);
    if (name == QLatin1String("name") || name == QLatin1String("title")) return Value(action->title);
    if (name == QLatin1String("enabled")) return Value(action->enabled);
    return Error(QStringLiteral("No such property: ") + name);
}

QVariantMap HostMenus::setActionEnabled(int actionId, bool enabled)
{
    Action* action = FindAction(actionId);
    if (!action) return Error(kInvalid);
    // The flag belongs to the action, so items that share the action change together.
    action->enabled = enabled;
    return Value(enabled);
}

QVariantMap HostMenus::removeAction(int actionId)
{
    if (!FindAction(actionId)) return Error(kInvalid);
    // The listeners are stored inside the action and go with it. Menu items keep the old id, which
    // FindAction no longer resolves.
    m_actions.erase(std::remove_if(m_actions.begin(), m_actions.end(),
                                   [actionId](const Action& action) { return action.id == actionId; }),
                    m_actions.end());
    return Value(true);
}

QVariantMap HostMenus::listenerCount(int actionId) const
{
    const Action* action = FindAction(actionId);
    if (!action) return Error(kInvalid);
    return Value(static_cast<int>(action->listeners.size()));
}

int HostMenus::listenerAt(int actionId, double index) const
{
    const Action* action = FindAction(actionId);
    if (!action || !IsIndexIn(index, action->listeners.size())) return 0;
    // An unknown action and an index out of range both end in 0 above; only listenerCount tells
    // them apart by its error.
    return action->listeners[static_cast<size_t>(index)].id;
}

QVariantMap HostMenus::addListener(int actionId, const QString& eventType, double engine)
{
    Action* action = FindAction(actionId);
    if (!action) return Error(kInvalid);
    // The event type is compared exactly, so "oninvoke" is refused.
    if (eventType != QLatin1String("onInvoke") && eventType != QLatin1String("beforeDisplay"))
        return Error(QStringLiteral("Invalid value for parameter 'eventType': ") + eventType);
    Listener listener;
    listener.id = NewId();
    listener.eventType = eventType;
    // The engine number arrives as a double, which is exact for whole numbers up to 2^53.
    listener.engine = static_cast<uint64_t>(engine);
    action->listeners.push_back(listener);
    return Value(listener.id);
}

QVariantMap HostMenus::listenerProperty(int listenerId, const QString& name) const
{
    // The caller names no action, so the listeners of one action after another are searched. The
    // "actionId" property leads back from a listener to its action.
    for (const Action& action : m_actions) {
        for (const Listener& listener : action.listeners) {
            if (listener.id != listenerId) continue;
            if (name == QLatin1String("eventType")) return Value(listener.eventType);
            if (name == QLatin1String("actionId")) return Value(action.id);
            return Error(QStringLiteral("No such property: ") + name);
        }
    }
    return Error(kInvalid);
}

QVariantMap HostMenus::removeListener(int listenerId)
{
    for (Action& action : m_actions) {
        auto& listeners = action.listeners;
        const auto found =
            std::find_if(listeners.begin(), listeners.end(),
                         [listenerId](const Listener& listener) { return listener.id == listenerId; });
        if (found == listeners.end()) continue;
        listeners.erase(found);
        return Value(true);
    }
    // Removing the same listener twice ends here the second time, as does the id of a listener
    // that went with its action.
    return Error(kInvalid);
}

} // namespace layouthost
