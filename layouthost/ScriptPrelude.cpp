/*
 * Holds the JavaScript that gives an engine its basic globals: the application object, "$", alert,
 * the enumerations, File, Folder, XML and XMLList. Text() joins the pieces into one function
 * expression, which the ScriptEngine constructor evaluates and then calls with the global object
 * and the host's C++ objects. The script side keeps small state, such as a file's path and open
 * handle or the tree of an XML value, and leaves disk access, path decoding and XML parsing to
 * those C++ objects. Failures they report come back to scripts as exceptions, false results or an
 * error text, depending on the call.
 */
#include "layouthost/ScriptPrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::ScriptPrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, files, xmlReader, host, evalCompat) {
)JS";
// This half closes the function that kHead opens. Its parameters are matched by position, so their
// order has to stay the same as in the call in the ScriptEngine constructor: global object, files,
// XML reader, application, eval pass. Functions used here but declared in neither half, such as
// accessor, each and isIndex, have to be in scope through what PreludeHelpers::Around adds.
const char* const kRest = R"JS(

  // ---- Application, "$", alert and enumerations --------------------------------

  global.$ = { os: host.os };
  global.NothingEnum = { nothing: host.nothing, NOTHING: host.nothing };
  global.UserInteractionLevels = {
    NEVER_INTERACT: host.neverInteract,
    INTERACT_WITH_ALERTS: host.interactWithAlerts,
    INTERACT_WITH_ALL: host.interactWithAll
  };
  global.ScriptLanguage = { APPLESCRIPT_LANGUAGE: host.appleScriptLanguage };
  global.alert = function (message) { host.alert(String(message)); };
  // Evaluated text goes through the compatibility pass as a sent script does.
  defineProperty(global, "__layouthostEvalSource", {
    value: function (source) { return typeof source === "string" ? evalCompat.prepare(source) : source; },
    enumerable: false, writable: false, configurable: false
  });

  var scriptPreferences = {};
  accessor(scriptPreferences, "userInteractionLevel",
    function () { return host.userInteractionLevel(); },
    function (value) {
      if (!host.setUserInteractionLevel(value))
        throw new Error("Invalid value for set property 'userInteractionLevel': " + value);
    });
  accessor(scriptPreferences, "version",
    function () { return host.scriptVersion(); },
    function (value) {
      if (!host.setScriptVersion(value))
        throw new Error("Invalid value for set property 'version': " + value);
    });
  accessor(scriptPreferences, "enableRedraw",
    function () { return host.enableRedraw(); },
    function (value) { host.setEnableRedraw(!!value); });

  var application = {};
  accessor(application, "name", function () { return host.appName; });
  accessor(application, "version", function () { return host.appVersion; });
  accessor(application, "scriptPreferences", function () { return scriptPreferences; });
  // Only the AppleScript program that opens a file with an application runs;
  // anything else raises, as a failing shell command does.
  application.doScript = function (script, language) {
    var problem = host.doScript(String(script), Number(language));
    if (problem) throw new Error(problem);
  };
  global.app = application;

  // ---- File and Folder ------------------------------------------------------------

  function pathOf(value) {
    if (value instanceof File || value instanceof Folder) return value._path;
    if (value === undefined || value === null) throw new Error("Bad argument: no path");
    return files.resolve(String(value));
  }
  function lastSegment(path) {
    return path === "/" ? "" : path.substring(path.lastIndexOf("/") + 1);
  }
  function parentPath(path) {
    if (path === "/") return files.rootParent() || null;
    var cut = path.lastIndexOf("/");
    return cut <= 0 ? "/" : path.substring(0, cut);
  }
  // An entry for a path that is already resolved (no second decoding).
  function entry(constructor, path) {
    var item = create(constructor.prototype);
    constructor.call(item, undefined, path);
    return item;
  }

  function File(path, resolved) {
    if (!(this instanceof File)) return new File(path);
    this._path = resolved === undefined ? pathOf(path) : resolved;
    this._handle = 0;
    // The program writes its notes and command files in UTF-8.
    this.encoding = "UTF-8";
    this.lineFeed = "Unix";
    this.error = "";
  }
  function Folder(path, resolved) {
    if (!(this instanceof Folder)) return new Folder(path);
    this._path = resolved === undefined ? pathOf(path) : resolved;
    this.error = "";
  }

  each([File, Folder], function (constructor) {
    var proto = constructor.prototype;
    accessor(proto, "fsName", function () { return this._path; });
    accessor(proto, "absoluteURI", function () { return files.encode(this._path); });
    accessor(proto, "fullName", function () { return files.encode(this._path); });
    accessor(proto, "name", function () { return files.encode(lastSegment(this._path)); });
    accessor(proto, "displayName", function () { return lastSegment(this._path); });
    accessor(proto, "path", function () {
      var parent = parentPath(this._path);
      return parent === null ? "" : files.encode(parent);
    });
    accessor(proto, "parent", function () {
      var parent = parentPath(this._path);
      return parent === null ? null : entry(Folder, parent);
    });
    accessor(proto, "exists", function () { return files.exists(this._path); });
    proto.toString = function () { return this.absoluteURI; };
  });

  File.fs = files.fileSystem();
  File.prototype.open = function (mode) {
    if (this._handle) files.close(this._handle);
    this._handle = 0;
    var opened = files.open(this._path, mode === undefined ? "r" : String(mode));
    this.error = opened.error || "";
    this._handle = call(opened);
    if (!this._handle) this.error = "Cannot open the file";
    return this._handle !== 0;
  };
  File.prototype.close = function () {
    if (!this._handle) return false;
    var closed = files.close(this._handle);
    this._handle = 0;
    return closed;
  };
  File.prototype.read = function () {
    return this._handle ? call(files.read(this._handle, String(this.encoding))) : "";
  };
  File.prototype.write = function () {
    if (!this._handle) return false;
    var text = "";
    for (var i = 0; i < arguments.length; i++) text += arguments[i];
    return files.write(this._handle, text, String(this.encoding), String(this.lineFeed));
  };
  File.prototype.writeln = function () {
    var text = "";
    for (var i = 0; i < arguments.length; i++) text += arguments[i];
    return this.write(text + "\n");
  };
  File.prototype.seek = function (position, mode) {
    return this._handle ? files.seek(this._handle, Number(position), mode === undefined ? 0 : Number(mode)) : false;
  };
  File.prototype.tell = function () { return this._handle ? files.tell(this._handle) : 0; };
  accessor(File.prototype, "eof", function () { return this._handle ? files.eof(this._handle) : true; });
  File.prototype.remove = function () {
    this.close();
    return files.remove(this._path);
  };

  Folder.prototype.create = function () { return files.createFolder(this._path); };
  Folder.prototype.remove = function () { return files.remove(this._path); };
  // A folder private to the user; a script gets an error rather than a folder
  // that others could read or plant files in.
  accessor(Folder, "temp", function () {
    var temp = files.temp();
    if (temp.error) throw new Error(temp.error);
    return entry(Folder, files.visible(temp.path));
  });

  global.File = File;
  global.Folder = Folder;

  // ---- XML --------------------------------------------------------------------------
  // Nodes are plain records; scripts see them through proxies, so children are
  // selected by name ("xml.Note"), attributes by "@" and a name, and items of a
  // list by index.

  // What a proxy stands for, under a key no script can name. (The engine's
  // WeakMap breaks once its collector has run: looking a key up then can
  // crash the engine, so none is used.)
  var HELD = Symbol("held");
  function heldBy(value) {
    return (value !== null && typeof value === "object") ? value[HELD] : undefined;
  }

  function XML(value) { return wrapNode(toNode(value)); }
  XML.prettyPrinting = true;
  XML.ignoreWhitespace = true;
  XML.ignoreComments = true;
  XML.ignoreProcessingInstructions = true;
  XML.prettyIndent = 2;

  function XMLList(value) {
    if (value === undefined || value === null || value === "") return wrapList([]);
    var held = heldBy(value);
    if (held && held.items) return wrapList(held.items.slice());
    return wrapList([toNode(value)]);
  }

  function record(kind, name, value, parent) {
    return { kind: kind, name: name, value: value, parent: parent, attributes: [], children: [], proxy: null };
  }
  function adopt(raw, parent) {
    var node = record(raw.kind, raw.name, raw.value, parent);
    // Plain loops: the nesting may go as deep as the reader allows.
    var attributes = raw.attributes || [], children = raw.children || [];
    for (var a = 0; a < attributes.length; a++)
      node.attributes.push(record("attribute", attributes[a].name, attributes[a].value, node));
    for (var c = 0; c < children.length; c++) node.children.push(adopt(children[c], node));
    return node;
  }
  function toNode(value) {
    var held = heldBy(value);
    if (held && held.node) return adopt(held.node, null);
    if (held && held.items) {
      if (held.items.length !== 1) throw new TypeError("XML: the list does not hold exactly one item");
      return adopt(held.items[0], null);
    }
    var text = (value === undefined || value === null) ? "" : String(value);
    var parsed = xmlReader.parse(text, !!XML.ignoreWhitespace, !!XML.ignoreComments,
                                 !!XML.ignoreProcessingInstructions);
    if (!parsed.ok) throw parsed.memory ? new Error(parsed.error) : new SyntaxError(parsed.error);
    return adopt(parsed.node, null);
  }

  function trim(text) { return text.replace(/^\s+|\s+$/g, ""); }
  function spaces(count) { var s = ""; while (s.length < count) s += " "; return s; }
  function escapeText(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }
  function escapeAttribute(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;")
               .replace(/\n/g, "&#xA;").replace(/\r/g, "&#xD;").replace(/\t/g, "&#x9;");
  }

  function qualifiedName(node) {
    if (node.kind !== "element" && node.kind !== "attribute" && node.kind !== "processing-instruction") return null;
    return { localName: node.name, uri: "", toString: function () { return this.localName; } };
  }
  function simpleContent(node) {
    if (node.kind === "comment" || node.kind === "processing-instruction") return false;
    return !any(node.children, function (c) { return c.kind === "element"; });
  }
  function nodeToString(node) {
    if (node.kind === "text" || node.kind === "attribute") return node.value;
    if (node.kind !== "element" || !simpleContent(node)) return nodeToXMLString(node, 0);
    return mapped(filtered(node.children, function (c) { return c.kind === "text"; }),
                  function (c) { return c.value; }).join("");
  }
  function nodeToXMLString(node, indent) {
    var pretty = !!XML.prettyPrinting;
    var pad = pretty ? spaces(indent) : "";
    switch (node.kind) {
    case "text": return pad + escapeText(pretty ? trim(node.value) : node.value);
    case "attribute": return escapeAttribute(node.value);
    case "comment": return pad + "<!--" + node.value + "-->";
    case "processing-instruction": return pad + "<?" + node.name + (node.value ? " " + node.value : "") + "?>";
    }
    var text = pad + "<" + node.name;
    each(node.attributes, function (a) { text += " " + a.name + "=\"" + escapeAttribute(a.value) + "\""; });
    var children = node.children;
    if (pretty) children = filtered(children, function (c) { return !(c.kind === "text" && trim(c.value) === ""); });
    if (children.length === 0) return text + "/>";
    text += ">";
    var indentChildren = pretty && (children.length > 1 || children[0].kind !== "text");
    var step = Number(XML.prettyIndent) || 0;
    for (var c = 0; c < children.length; c++)
      text += indentChildren ? "\n" + nodeToXMLString(children[c], indent + step) : nodeToXMLString(children[c], 0);
    if (indentChildren) text += "\n" + pad;
    return text + "</" + node.name + ">";
  }

  // Children (or attributes for "@name") of every node, in order; "*" takes all.
  function select(nodes, key) {
    var found = [];
    if (key.charAt(0) === "@") {
      var attribute = key.substring(1);
      each(nodes, function (n) {
        each(n.attributes, function (a) { if (attribute === "*" || a.name === attribute) found.push(a); });
      });
    } else {
      each(nodes, function (n) {
        each(n.children, function (c) {
          if (key === "*" || (c.kind === "element" && c.name === key)) found.push(c);
        });
      });
    }
    return wrapList(found);
  }
  // "child(name)": the children of that name (all for "*"); "child(index)":
  // the child at that place among all of a node's children.
  function childOf(nodes, key) {
    var text = String(key);
    if (typeof key !== "number" && !isIndex(text)) return select(nodes, text);
    var found = [];
    each(nodes, function (n) {
      var child = n.children[Number(key)];
      if (child) found.push(child);
    });
    return wrapList(found);
  }
  function elementsOf(nodes, name) {
    var found = [];
    each(nodes, function (n) {
      each(n.children, function (c) {
        if (c.kind === "element" && (name === undefined || name === "*" || c.name === String(name))) found.push(c);
      });
    });
    return wrapList(found);
  }

  var nodeMethods = {
    name: function (node) { return qualifiedName(node); },
    localName: function (node) { var q = qualifiedName(node); return q === null ? null : q.localName; },
    nodeKind: function (node) { return node.kind; },
    toString: function (node) { return nodeToString(node); },
    toXMLString: function (node) { return nodeToXMLString(node, 0); },
    valueOf: function (node, self) { return self; },
    length: function () { return 1; },
    children: function (node) { return wrapList(node.children.slice()); },
    child: function (node, self, key) { return childOf([node], key); },
    elements: function (node, self, name) { return elementsOf([node], name); },
    attributes: function (node) { return wrapList(node.attributes.slice()); },
    attribute: function (node, self, name) { return select([node], "@" + String(name)); },
    parent: function (node) { return node.parent ? wrapNode(node.parent) : undefined; },
    hasSimpleContent: function (node) { return simpleContent(node); },
    hasComplexContent: function (node) { return node.kind === "element" && !simpleContent(node); }
  };
  var listMethods = {
    length: function (items) { return items.length; },
    toString: function (items) {
      if (!listSimple(items)) return listToXMLString(items);
      return mapped(filtered(items, function (n) { return n.kind !== "comment" && n.kind !== "processing-instruction"; }),
                    nodeToString).join("");
    },
    toXMLString: function (items) { return listToXMLString(items); },
    valueOf: function (items, self) { return self; },
    children: function (items) {
      var found = [];
      each(items, function (n) { found = found.concat(n.children); });
      return wrapList(found);
    },
    child: function (items, self, key) { return childOf(items, key); },
    elements: function (items, self, name) { return elementsOf(items, name); },
    attributes: function (items) {
      var found = [];
      each(items, function (n) { found = found.concat(n.attributes); });
      return wrapList(found);
    },
    attribute: function (items, self, name) { return select(items, "@" + String(name)); },
    hasSimpleContent: function (items) { return listSimple(items); },
    hasComplexContent: function (items) { return !listSimple(items); }
  };
  var singleItemMethods = ["name", "localName", "nodeKind", "parent"];

  function listSimple(items) {
    if (items.length === 0) return true;
    if (items.length === 1) return simpleContent(items[0]);
    return !any(items, function (n) { return n.kind === "element"; });
  }
  function listToXMLString(items) {
    return mapped(items, function (n) { return nodeToXMLString(n, 0); }).join(XML.prettyPrinting ? "\n" : "");
  }
  function method(table, name, subject, self) {
    return function () {
      return table[name].apply(null, [subject, self].concat(Array.prototype.slice.call(arguments)));
    };
  }
  function refuse() { throw new TypeError("XML objects cannot be changed here"); }

  function wrapNode(node) {
    if (node.proxy) return node.proxy;
    var held = { node: node };
    var proxy = new Proxy(create(XML.prototype), {
      get: function (target, key) {
        if (key === HELD) return held;
        if (typeof key !== "string") return undefined;
        if (nodeMethods.hasOwnProperty(key)) return method(nodeMethods, key, node, proxy);
        if (isIndex(key)) return key === "0" ? proxy : undefined;
        return select([node], key);
      },
      has: function (target, key) {
        return typeof key === "string" && (nodeMethods.hasOwnProperty(key) || key === "0");
      },
      set: refuse,
      deleteProperty: refuse
    });
    node.proxy = proxy;
    return proxy;
  }
  function wrapList(items) {
    var held = { items: items };
    var proxy = new Proxy(create(XMLList.prototype), {
      get: function (target, key) {
        if (key === HELD) return held;
        if (typeof key !== "string") return undefined;
        if (listMethods.hasOwnProperty(key)) return method(listMethods, key, items, proxy);
        if (contains(singleItemMethods, key)) {
          if (items.length !== 1) throw new TypeError("XMLList." + key + " needs a list of exactly one item");
          return method(nodeMethods, key, items[0], wrapNode(items[0]));
        }
        if (isIndex(key)) return Number(key) < items.length ? wrapNode(items[Number(key)]) : undefined;
        return select(items, key);
      },
      has: function (target, key) {
        return typeof key === "string" && (listMethods.hasOwnProperty(key) ||
                                           (isIndex(key) && Number(key) < items.length));
      },
      set: refuse,
      deleteProperty: refuse
    });
    return proxy;
  }

  // The engine's instanceof does not look through proxies.
  defineProperty(XML, Symbol.hasInstance, {
    value: function (value) { var held = heldBy(value); return !!(held && held.node); }
  });
  defineProperty(XMLList, Symbol.hasInstance, {
    value: function (value) { var held = heldBy(value); return !!(held && held.items); }
  });

  global.XML = XML;
  global.XMLList = XMLList;
})
)JS";
// clang-format on

} // namespace

// Evaluating the returned text installs nothing yet: its value is a function, and the globals
// appear when the caller calls that function. The call belongs before scripts run and before
// Es3Environment::Apply, because the XML part creates its hidden key with Symbol while installing.
QString Text()
{
    // Neither half parses alone: kHead ends just after the opening brace and kRest holds the
    // closing one. Declarations placed between them are local to the function, so scripts do not
    // see them as globals.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::ScriptPrelude
