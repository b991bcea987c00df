/*
 * Supplies script source through which scripts build menus, bind handlers to menu actions and ask
 * for files or folders. Menus, items, actions and listeners are thin objects around a number,
 * which they pass to the menus object for each property or change. Handler functions stay in the
 * script engine, in a map keyed by listener number; when an event fires, the host calls back with
 * that number and the map leads to the function. A menu item needs an action, so a script adds the
 * action first. Dialogs use none of this and give a path or a cancellation.
 */
#include "layouthost/MenuPrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::MenuPrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, menus, dialogs, engine) {
)JS";
// Number 0 stands for a missing object: wrapper() makes a fresh one each time, so two missing
// menus are not equal, while any other number shares one object. The shared map is keyed by number
// alone, not by type, so menus, items, actions and listeners must draw on one numbering; with a
// menu 7 and an action 7, the later lookup would get the earlier one's object. addListener()
// checks the handler before registering, so a non-function leaves no listener behind. Removing a
// listener tells the host first and drops the handler after. Setting enabled converts to a
// boolean, so the text "false" enables.
const char* const kRest = R"JS(
  global.LocationOptions = { AFTER: menus.locationAfter, after: menus.locationAfter };

  // A collection: "length", "item" by index or name, "itemByName", "firstItem"
  // and [index]. A missing item is a reference that raises when it is used.
  function collection(count, at, named, extra) {
    var target = extra || {};
    accessor(target, "length", count);
    target.item = function (key) { return typeof key === "number" ? at(key) : named(String(key)); };
    target.itemByName = function (name) { return named(String(name)); };
    target.firstItem = function () { return at(0); };
    return new Proxy(target, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return at(Number(key));
        return object[key];
      }
    });
  }

  // One object per id in each engine, so references compare equal.
  var wrappers = new Map();
  function wrapper(constructor, id) {
    if (id === 0) return new constructor(0);
    return heldIn(wrappers, String(id), function () { return new constructor(id); });
  }

  // ---- Menus and menu items ------------------------------------------------------

  function Menu(id) { this._id = id; }
  function MenuItem(id) { this._id = id; }

  function children(menu, kind, constructor) {
    return function () {
      var id = menu._id;
      var list = collection(
        function () { return call(menus.childCount(id, kind)); },
        function (index) { return wrapper(constructor, menus.childAt(id, kind, index)); },
        function (name) { return wrapper(constructor, menus.childByName(id, kind, name)); });
      return list;
    };
  }

  each([Menu, MenuItem], function (constructor) {
    var proto = constructor.prototype;
    accessor(proto, "name", function () { return call(menus.property(this._id, "name")); });
    accessor(proto, "title", function () { return call(menus.property(this._id, "title")); });
    proto.remove = function () { call(menus.remove(this._id)); };
  });
  Menu.prototype.toString = function () { return "[object Menu]"; };
  MenuItem.prototype.toString = function () { return "[object MenuItem]"; };

  accessor(Menu.prototype, "submenus", function () {
    var menu = this;
    call(menus.childCount(menu._id, "menu"));
    var list = children(menu, "menu", Menu)();
    list.add = function (title) {
      if (title === undefined || title === null) throw new Error("Bad argument: a menu needs a title");
      return wrapper(Menu, call(menus.addSubmenu(menu._id, String(title))));
    };
    return list;
  });
  accessor(Menu.prototype, "menuItems", function () {
    var menu = this;
    call(menus.childCount(menu._id, "item"));
    var list = children(menu, "item", MenuItem)();
    list.add = function (action, at, reference) {
      if (!(action instanceof ScriptMenuAction)) throw new Error("Bad argument: a menu item needs a script menu action");
      var referenceId = 0;
      if (reference !== undefined && reference !== null) {
        if (!(reference instanceof MenuItem) && !(reference instanceof Menu))
          throw new Error("Invalid value for parameter 'reference'");
        referenceId = reference._id;
      }
      return wrapper(MenuItem, call(menus.addItem(menu._id, action._id, at, referenceId)));
    };
    return list;
  });

  var applicationMenus = collection(
    function () { return menus.topCount(); },
    function (index) { return wrapper(Menu, menus.topAt(index)); },
    function (name) { return wrapper(Menu, menus.topByName(name)); });
  accessor(global.app, "menus", function () { return applicationMenus; });

  // ---- Script menu actions and their event listeners ------------------------------

  var handlers = new Map();

  function ScriptMenuAction(id) { this._id = id; }
  function EventListener(id) { this._id = id; }

  var actionProto = ScriptMenuAction.prototype;
  accessor(actionProto, "name", function () { return call(menus.actionProperty(this._id, "name")); });
  accessor(actionProto, "title", function () { return call(menus.actionProperty(this._id, "title")); });
  accessor(actionProto, "enabled",
    function () { return call(menus.actionProperty(this._id, "enabled")); },
    function (value) { call(menus.setActionEnabled(this._id, !!value)); });
  accessor(actionProto, "eventListeners", function () {
    var id = this._id;
    call(menus.listenerCount(id));
    var list = collection(
      function () { return call(menus.listenerCount(id)); },
      function (index) { return wrapper(EventListener, menus.listenerAt(id, index)); },
      function () { return new EventListener(0); });
    list.add = function (eventType, handler) { return addListener(id, eventType, handler); };
    return list;
  });
  actionProto.addEventListener = function (eventType, handler) {
    return addListener(this._id, eventType, handler);
  };
  actionProto.remove = function () { call(menus.removeAction(this._id)); };
  actionProto.toString = function () { return "[object ScriptMenuAction]"; };

  function addListener(actionId, eventType, handler) {
    if (typeof handler !== "function") throw new Error("Invalid value for parameter 'handler': not a function");
    var id = call(menus.addListener(actionId, String(eventType), engine));
    handlers.set(String(id), handler);
    return wrapper(EventListener, id);
  }

  accessor(EventListener.prototype, "eventType", function () {
    return call(menus.listenerProperty(this._id, "eventType"));
  });
  EventListener.prototype.remove = function () {
    call(menus.removeListener(this._id));
    forget(handlers, String(this._id));
  };
  EventListener.prototype.toString = function () { return "[object EventListener]"; };

  var scriptMenuActions = collection(
    function () { return menus.actionCount(); },
    function (index) { return wrapper(ScriptMenuAction, menus.actionAt(index)); },
    function (name) { return wrapper(ScriptMenuAction, menus.actionByName(name)); },
    {
      add: function (title) {
        if (title === undefined || title === null) throw new Error("Bad argument: an action needs a title");
        return wrapper(ScriptMenuAction, call(menus.addAction(String(title))));
      }
    });
  accessor(global.app, "scriptMenuActions", function () { return scriptMenuActions; });

  // The host calls a listener's handler through this, after the script that
  // bound it has ended. Scripts cannot replace it.
  defineProperty(global, "__layouthostDispatch", {
    value: function (listenerId, actionId, eventType) {
      var handler = handlers.get(String(listenerId));
      if (typeof handler !== "function") throw new Error("The listener's handler is gone.");
      var action = wrapper(ScriptMenuAction, actionId);
      handler({ target: action, currentTarget: action, eventType: eventType });
    },
    enumerable: false, writable: false, configurable: false
  });

  // ---- Dialogs and the desktop --------------------------------------------------------

  function ask(kind, prompt, proposed) {
    return dialogs.answer(kind, prompt === undefined || prompt === null ? "" : String(prompt), proposed || "");
  }
  global.File.openDialog = function (prompt) {
    var answer = ask("openDialog", prompt);
    return answer.cancelled ? null : new global.File(undefined, answer.path);
  };
  global.File.prototype.saveDlg = function (prompt) {
    var answer = ask("saveDlg", prompt, this.fsName);
    return answer.cancelled ? null : new global.File(undefined, answer.path);
  };
  global.Folder.selectDialog = function (prompt) {
    var answer = ask("selectDialog", prompt);
    return answer.cancelled ? null : new global.Folder(undefined, answer.path);
  };
  accessor(global.Folder, "desktop", function () { return new global.Folder(undefined, dialogs.desktopPath()); });
})
)JS";
// clang-format on

} // namespace

// The function in this text expects app, File and Folder on the global object already, because it
// adds members to them. It can run once per global object: the dispatch property is neither
// writable nor configurable, so a second run could not install its own. If listener 12 is bound to
// action 5, its handler is stored under the text "12"; a dispatch with 12 and 5 finds it there and
// passes an event whose target is the same object the script holds for action 5. Once listener 12
// is removed, such a dispatch throws.
QString Text()
{
    // kHead opens the function with its four parameters, and kRest holds the body and the closing
    // brace. kRest relies on accessor, call, each, heldIn, forget, isIndex and defineProperty,
    // which neither string defines. Function declarations such as ScriptMenuAction are hoisted, so
    // menuItems may name it before it appears, but the wrappers and handlers maps exist only once
    // the body has reached them. Each literal ends at the first )JS" so that sequence cannot occur
    // inside the script.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::MenuPrelude
