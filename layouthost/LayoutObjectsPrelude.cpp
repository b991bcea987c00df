/*
 * Supplies script source whose objects stand for layers, styles and style groups without holding
 * any of their data. An object carries its document, kind and identifier, and reading or setting a
 * property passes these three, with the property's name or path, to the layout objects.
 * Collections ask for the current identifiers at each length or index, so they follow changes made
 * after they were taken. Layers, styles and groups all come from one map through item(), whichever
 * collection, property or active layer led to them, and item() is also what later preludes get
 * back.
 */
#include "layouthost/LayoutObjectsPrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::LayoutObjectsPrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, objects, documentModel, contentsModel) {
)JS";
// To add a kind, register its prototype with kind(), and name it in the collection list too if it
// has a collection; item() and collection() look prototypes up by that name. Settings nest by
// path: reading style.transparencySettings.dropShadowSettings.mode builds two short-lived objects
// and then asks the style itself for the full path, which is why the style is handed down as
// owner. Settings and collections are new at each access, so doc.layers === doc.layers is false.
// With two layers, item(2), item(-1) and item() with an unknown name give an object with an empty
// identifier, while itemByName() gives null.
const char* const kRest = R"JS(
  global.ShadowMode = objects.enumeration("ShadowMode");

  // ---- Objects ---------------------------------------------------------------------

  // One object per layer, group and style in each engine, so references compare equal.
  var prototypes = new Map();
  var wrappers = new Map();
  function item(doc, kind, self) {
    return heldIn(wrappers, doc + "\n" + kind + "\n" + self, function () {
      var object = create(prototypes.get(kind));
      object._doc = doc;
      object._kind = kind;
      object._self = self;
      return object;
    });
  }
  function value(object, reply) {
    var held = call(reply);
    if (reply.reference === undefined || held === null) return held;
    if (reply.reference === "swatch") return contentsModel.colorFor(object._doc, held);
    return item(object._doc, reply.reference, held);
  }
  // A property of the object, reached through the path of its settings.
  function property(target, owner, name, path) {
    accessor(target, name,
      function () { return value(owner, objects.get(owner._doc, owner._kind, owner._self, path)); },
      function (given) { call(objects.set(owner._doc, owner._kind, owner._self, path, given)); });
  }
  // A settings object whose properties belong to the object.
  function settings(prototype, name, build) {
    accessor(prototype, name, function () {
      var target = {};
      build(target, this);
      return target;
    });
  }
  function kind(name, label, properties) {
    var prototype = {};
    each(properties, function (propertyName) {
      accessor(prototype, propertyName,
        function () { return value(this, objects.get(this._doc, this._kind, this._self, propertyName)); },
        function (given) { call(objects.set(this._doc, this._kind, this._self, propertyName, given)); });
    });
    prototype.toString = function () { return "[object " + label + "]"; };
    prototypes.set(name, prototype);
    return prototype;
  }

  kind("layer", "Layer", ["name", "visible", "locked", "printable"]);
  var paragraphStyle = kind("paragraphStyle", "ParagraphStyle", ["name", "appliedFont", "pointSize", "fillColor"]);
  var objectStyle = kind("objectStyle", "ObjectStyle",
                         ["name", "appliedParagraphStyle", "enableTextFrameGeneralOptions"]);
  settings(objectStyle, "textFramePreferences", function (target, style) {
    property(target, style, "insetSpacing", "textFramePreferences.insetSpacing");
  });
  settings(objectStyle, "transparencySettings", function (target, style) {
    settings(target, "dropShadowSettings", function (shadow) {
      property(shadow, style, "mode", "transparencySettings.dropShadowSettings.mode");
    });
  });
  settings(objectStyle, "fillTransparencySettings", function (target, style) {
    settings(target, "blendingSettings", function (blending) {
      property(blending, style, "opacity", "fillTransparencySettings.blendingSettings.opacity");
    });
  });
  var objectStyleGroup = kind("objectStyleGroup", "ObjectStyleGroup", ["name"]);
  accessor(objectStyleGroup, "objectStyles", function () {
    return collection(this._doc, "objectStyle", this._self);
  });
  var paragraphStyleGroup = kind("paragraphStyleGroup", "ParagraphStyleGroup", ["name"]);
  accessor(paragraphStyleGroup, "paragraphStyles", function () {
    return collection(this._doc, "paragraphStyle", this._self);
  });

  // ---- Collections -----------------------------------------------------------------

  // "length", "item" by index or name, [index], "itemByName" (null for a name
  // the collection does not hold) and "add". Each kind has a prototype of
  // its own.
  var collectionBase = {};
  accessor(collectionBase, "length", function () {
    return call(objects.ids(this._doc, this._kind, this._parent)).length;
  });
  collectionBase.item = function (key) {
    if (typeof key !== "number") {
      var found = call(objects.find(this._doc, this._kind, this._parent, String(key)));
      return item(this._doc, this._kind, found);
    }
    var ids = call(objects.ids(this._doc, this._kind, this._parent));
    return item(this._doc, this._kind, key >= 0 && key < ids.length ? ids[key] : "");
  };
  collectionBase.itemByName = function (name) {
    var found = call(objects.find(this._doc, this._kind, this._parent, String(name)));
    return found === "" ? null : item(this._doc, this._kind, found);
  };
  collectionBase.add = function () {
    return item(this._doc, this._kind, call(objects.add(this._doc, this._kind, this._parent)));
  };
  var collectionPrototypes = new Map();
  each(["layer", "objectStyleGroup", "objectStyle", "paragraphStyleGroup", "paragraphStyle"], function (name) {
    collectionPrototypes.set(name, create(collectionBase));
  });
  function collection(doc, kindName, parent) {
    call(objects.ids(doc, kindName, parent));
    var target = create(collectionPrototypes.get(kindName));
    target._doc = doc;
    target._kind = kindName;
    target._parent = parent;
    return new Proxy(target, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return object.item(Number(key));
        return object[key];
      }
    });
  }

  // ---- Documents -------------------------------------------------------------------

  var proto = documentModel.documentPrototype;
  accessor(proto, "layers", function () { return collection(this._id, "layer", ""); });
  accessor(proto, "objectStyleGroups", function () { return collection(this._id, "objectStyleGroup", ""); });
  accessor(proto, "paragraphStyleGroups", function () {
    return collection(this._id, "paragraphStyleGroup", "");
  });
  accessor(proto, "activeLayer",
    function () { return item(this._id, "layer", call(objects.activeLayer(this._id))); },
    function (layer) { call(objects.setActiveLayer(this._id, layer)); });

  // What the preludes installed after this one build on.
  return { item: item };
})
)JS";
// clang-format on

} // namespace

// Evaluating this text yields a function and changes nothing until it is called with the four
// arguments named in kHead, in that order. The maps of prototypes and objects live inside that
// call, so objects from two calls never compare equal, even for the same layer. The document
// prototype must exist by then, since the new properties are added to it.
QString Text()
{
    // Neither string is a script alone: kHead opens the function and kRest closes it. kRest also
    // uses accessor, call, create, each, heldIn and isIndex without defining them, so they have to
    // be in scope by the time it runs.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::LayoutObjectsPrelude
