/*
 * Gives scripts the open documents through the application object, with one Document wrapper per
 * id. A wrapper stores just that id, and its accessors ask the documents object on each read, so
 * no state is cached on the script side. File arguments pass through pathOf to become disk paths
 * before open, save or saveACopy sees them, and fullName goes the other way through files.visible.
 * The global app object must exist before the function runs, because members are placed on it at
 * once. The returned object lets later preludes extend the same prototype and reuse the same
 * collections.
 */
#include "layouthost/DocumentPrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::DocumentPrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, documents, files) {
)JS";
// A script's documents[0] reaches the proxy as the text "0", which isIndex lets through to at(0);
// other keys read the target itself. With item the type decides: item(0) goes by position,
// item("0") by name. An id of 0 from idByName means that no document has the name. Reading "name"
// and dropping the result, in viewPreferences and styles, makes an error about the document
// surface there and not at a later property. Left-out arguments have defaults: save passes an
// empty path, close passes ASK and open shows the window.
const char* const kRest = R"JS(
  each(["MeasurementUnits", "RulerOrigin", "SaveOptions"], function (name) {
    global[name] = documents.enumeration(name);
  });

  // The disk path of the document file that a File or a path text names.
  function pathOf(file) {
    if (file === undefined || file === null) throw new Error("Bad argument: no file given");
    if (file instanceof global.Folder) throw new Error("Bad argument: a folder is no document file");
    if (file instanceof global.File) return files.real(file.fsName);
    return files.real(files.resolve(String(file)));
  }

  // A collection: "length", "item" by index or name, "itemByName" and [index].
  // An item that does not exist raises when one of its properties is read;
  // "itemByName" gives null for a name that does not exist.
  function collection(count, at, named, exists) {
    var target = {};
    accessor(target, "length", count);
    target.item = function (key) { return typeof key === "number" ? at(key) : named(String(key)); };
    target.itemByName = function (name) { return exists(String(name)) ? named(String(name)) : null; };
    return new Proxy(target, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return at(Number(key));
        return object[key];
      }
    });
  }

  // One object per document in each engine, so references compare equal.
  var wrappers = new Map();
  function Document(id) { this._id = id; }
  function documentFor(id) {
    return heldIn(wrappers, String(id), function () { return new Document(id); });
  }

  var proto = Document.prototype;
  each(["name", "saved", "modified", "visible"], function (name) {
    accessor(proto, name, function () { return call(documents.property(this._id, name)); });
  });
  accessor(proto, "fullName", function () {
    return new global.File(undefined, files.visible(call(documents.property(this._id, "fullName"))));
  });
  accessor(proto, "viewPreferences", function () {
    var id = this._id;
    call(documents.property(id, "name"));
    var preferences = {};
    each(["horizontalMeasurementUnits", "verticalMeasurementUnits", "rulerOrigin"], function (name) {
      accessor(preferences, name,
        function () { return call(documents.viewPreference(id, name)); },
        function (value) { call(documents.setViewPreference(id, name, value)); });
    });
    return preferences;
  });

  function styles(id, kind) {
    call(documents.property(id, "name"));
    function style(key) {
      var item = {};
      accessor(item, "name", function () { return call(documents.styleName(id, kind, key)); });
      return item;
    }
    return collection(function () { return call(documents.styleCount(id, kind)); }, style, style,
                      function (name) { return documents.hasStyle(id, kind, name); });
  }
  accessor(proto, "characterStyles", function () { return styles(this._id, "character"); });
  accessor(proto, "paragraphStyles", function () { return styles(this._id, "paragraph"); });

  proto.save = function (file) {
    call(documents.save(this._id, file === undefined ? "" : pathOf(file)));
    return this;
  };
  proto.saveACopy = function (file) { call(documents.saveACopy(this._id, pathOf(file))); };
  proto.close = function (saving) {
    call(documents.close(this._id, saving === undefined ? global.SaveOptions.ASK : Number(saving)));
  };
  proto.toString = function () { return "[object Document]"; };

  var openDocuments = collection(
    function () { return documents.count(); },
    function (index) { return documentFor(documents.idAt(index)); },
    function (name) { return documentFor(documents.idByName(name)); },
    function (name) { return documents.idByName(name) !== 0; });

  accessor(global.app, "documents", function () { return openDocuments; });
  accessor(global.app, "activeDocument", function () { return documentFor(call(documents.active())); });
  global.app.open = function (file, showingWindow) {
    var show = showingWindow === undefined ? true : !!showingWindow;
    return documentFor(call(documents.open(pathOf(file), show)));
  };

  // What the preludes installed after this one build on.
  return { documentPrototype: proto, collection: collection, call: call, pathOf: pathOf };
})
)JS";
// clang-format on

} // namespace

// Gives the source of a function expression and runs nothing. The wrappers map is created inside
// that function, so documents compare equal only among wrappers from the same call of it.
QString Text()
{
    // The order matters: kHead opens the function and names its parameters, kRest holds the body
    // and the closing bracket.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::DocumentPrelude
