#pragma once

#include <cstdint>
#include <map>
#include <QJsonObject>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace layouthost {

// The application's menus and script menu actions, shared by every script
// engine. The main menu bar ("$ID/Main") holds menus; a menu holds menu items
// and submenus in one order. Built-in menus and items have a locale-independent
// key ("$ID/&File") and a title made from it ("File"); a name given to a
// look-up matches either. A menu item made by a script shows a script menu
// action and takes its name and title from it.
//
// An action's event listeners name their handler by id; the handler itself is
// a function that stays in the script engine that bound it, which the listener
// names by that engine's serial.
//
// Scripts reach all of it through the menu prelude by ids, which are never used
// twice, so a reference to a removed object stays invalid. Every call that can
// fail answers {"value": ...} or {"error": text}, and the prelude raises the
// error in the script.
class HostMenus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double locationAfter READ LocationAfter CONSTANT)

public:
    struct Listener
    {
        int id = 0;
        QString eventType;
        uint64_t engine = 0;
    };

    // Without a File menu when withFileMenu is false.
    explicit HostMenus(bool withFileMenu, QObject* parent = nullptr);

    static double LocationAfter();

    // The menus, their entries and the actions with their listeners, as the
    // test request lists them.
    QJsonObject Describe() const;
    // The action a menu item shows; 0 for an item of the application's own or
    // one whose action was removed. The path names menus from the main menu bar
    // down. An error names what was not found.
    int ActionOfItem(const QStringList& menuPath, const QString& itemName, QString* error) const;
    // The action's listeners of that event type, in the order they were added.
    std::vector<Listener> ListenersOf(int actionId, const QString& eventType) const;
    bool ActionEnabled(int actionId) const;
    QString ActionName(int actionId) const;

    // ---- Called by the menu prelude ----

    // Menus on their own: only the main menu bar. 0 when there is none.
    Q_INVOKABLE int topCount() const { return 1; }
    Q_INVOKABLE int topAt(double index) const;
    Q_INVOKABLE int topByName(const QString& name) const;
    // "menu" or "item"; empty for an id that is not (or no longer) valid.
    Q_INVOKABLE QString kind(int id) const;
    // "name" or "title" of a menu or menu item.
    Q_INVOKABLE QVariantMap property(int id, const QString& name) const;
    // A menu's submenus (kind "menu") or menu items (kind "item").
    Q_INVOKABLE QVariantMap childCount(int menuId, const QString& childKind) const;
    Q_INVOKABLE int childAt(int menuId, const QString& childKind, double index) const;
    Q_INVOKABLE int childByName(int menuId, const QString& childKind, const QString& name) const;
    // A new submenu at the end of the menu.
    Q_INVOKABLE QVariantMap addSubmenu(int menuId, const QString& title);
    // A new item for the action: at the end, or right after the reference
    // entry when the location is "after" (LocationAfter).
    Q_INVOKABLE QVariantMap addItem(int menuId, int actionId, const QJSValue& location, int referenceId);
    // A menu goes with everything it holds.
    Q_INVOKABLE QVariantMap remove(int id);

    Q_INVOKABLE int actionCount() const { return static_cast<int>(m_actions.size()); }
    Q_INVOKABLE int actionAt(double index) const;
    Q_INVOKABLE int actionByName(const QString& name) const;
    Q_INVOKABLE QVariantMap addAction(const QString& title);
    // "name", "title" or "enabled".
    Q_INVOKABLE QVariantMap actionProperty(int actionId, const QString& name) const;
    Q_INVOKABLE QVariantMap setActionEnabled(int actionId, bool enabled);
    // The action's listeners go with it; the items that show it stay.
    Q_INVOKABLE QVariantMap removeAction(int actionId);

    Q_INVOKABLE QVariantMap listenerCount(int actionId) const;
    Q_INVOKABLE int listenerAt(int actionId, double index) const;
    // Event types "onInvoke" and "beforeDisplay"; the handler stays in the engine.
    Q_INVOKABLE QVariantMap addListener(int actionId, const QString& eventType, double engine);
    // "eventType"; "actionId" (the action the listener belongs to).
    Q_INVOKABLE QVariantMap listenerProperty(int listenerId, const QString& name) const;
    Q_INVOKABLE QVariantMap removeListener(int listenerId);

private:
    struct Element
    {
        bool isMenu = false;
        QString key;   // built-in only
        QString title; // a script item's title is its action's
        int parent = 0;
        int action = 0;         // items made by scripts
        std::vector<int> items; // menus: submenus and items, in order
    };
    struct Action
    {
        int id = 0;
        QString title;
        bool enabled = true;
        std::vector<Listener> listeners;
    };

    int AddBuiltIn(int parent, const QString& key, bool isMenu);
    int NewId() { return m_nextId++; }
    const Element* FindElement(int id) const;
    const Action* FindAction(int id) const;
    Action* FindAction(int id);
    bool Matches(int id, const QString& name) const;
    std::vector<int> Children(int menuId, bool menus) const;
    void RemoveTree(int id);
    QJsonObject DescribeMenu(int id) const;

    std::map<int, Element> m_elements;
    std::vector<Action> m_actions; // in the order they were made
    int m_mainMenu = 0;
    int m_nextId = 1;
};

} // namespace layouthost
