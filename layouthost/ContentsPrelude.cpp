/*
 * Adds stories, colours, labels and the markup export to the prototype that the document prelude
 * returned. The script objects hold no contents themselves: a Story carries a document id and an
 * index, a Color a document id and its self text, and their accessors pass these to the contents
 * object and the result through call. The document prelude has to run first, since its collection,
 * documentPrototype and pathOf are used here. The exportFile found on the prototype is kept and
 * gets the formats not handled here, so the order in which preludes are installed decides the
 * chain.
 */
#include "layouthost/ContentsPrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::ContentsPrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, contents, documents) {
)JS";
// In enumeration, INDESIGN_MARKUP is also offered as indesignMarkup, with the same value. The
// colours map is keyed by document id, line break and self text, so equal self texts in two
// documents stay apart; an empty self, which a failed name lookup gives, is never held. The remove
// method forgets the held object only after the call for it has returned. Stories have no names:
// itemByName gives null, and item with a text gives a Story whose index is NaN. The storyCount and
// colorCount calls whose results are dropped let an error about the document surface when the
// collection is fetched, not at its first use.
const char* const kRest = R"JS(
  var collection = documents.collection;
  var proto = documents.documentPrototype;
  // Enumerators in upper case and in camel case, as the application offers them.
  function enumeration(values) {
    var all = {};
    each(keys(values), function (name) {
      all[name] = values[name];
      all[name.toLowerCase().replace(/_([a-z0-9])/g, function (m, c) { return c.toUpperCase(); })] = values[name];
    });
    return all;
  }
  global.ColorSpace = enumeration(contents.enumeration("ColorSpace"));
  // Other exports may add their formats beside this one.
  var formats = global.ExportFormat || {};
  var markup = enumeration(contents.enumeration("ExportFormat"));
  each(keys(markup), function (name) { formats[name] = markup[name]; });
  global.ExportFormat = formats;

  function labelKey(key) {
    if (key === undefined) throw new Error("Bad argument: the label's key is missing");
    return String(key);
  }
  function labelValue(value) {
    if (value === undefined) throw new Error("Bad argument: the label's value is missing");
    return String(value);
  }

  // ---- Stories -------------------------------------------------------------------

  function Story(document, index) { this._document = document; this._index = index; }
  accessor(Story.prototype, "contents", function () {
    return call(contents.storyContents(this._document, this._index));
  });
  Story.prototype.toString = function () { return "[object Story]"; };

  accessor(proto, "stories", function () {
    var id = this._id;
    call(contents.storyCount(id));
    return collection(function () { return call(contents.storyCount(id)); },
                      function (index) { return new Story(id, index); },
                      function () { return new Story(id, NaN); },
                      function () { return false; });
  });

  // ---- Colours -------------------------------------------------------------------

  // One object per colour in each engine, so references compare equal.
  var colors = new Map();
  function Color(document, self) { this._document = document; this._self = self; }
  function colorFor(document, self) {
    if (self === "") return new Color(document, self);
    return heldIn(colors, document + "\n" + self, function () { return new Color(document, self); });
  }

  var colorProto = Color.prototype;
  accessor(colorProto, "name",
    function () { return call(contents.colorProperty(this._document, this._self, "name")); },
    function (value) { call(contents.setColorName(this._document, this._self, value)); });
  accessor(colorProto, "space",
    function () { return call(contents.colorProperty(this._document, this._self, "space")); },
    function (value) { call(contents.setColorSpace(this._document, this._self, value)); });
  accessor(colorProto, "colorValue",
    function () { return call(contents.colorProperty(this._document, this._self, "colorValue")); },
    function (values) { call(contents.setColorValue(this._document, this._self, values)); });
  colorProto.duplicate = function () {
    return colorFor(this._document, call(contents.duplicateColor(this._document, this._self)));
  };
  colorProto.remove = function () {
    call(contents.removeColor(this._document, this._self));
    forget(colors, this._document + "\n" + this._self);
  };
  colorProto.extractLabel = function (key) {
    return call(contents.colorLabel(this._document, this._self, labelKey(key)));
  };
  colorProto.insertLabel = function (key, value) {
    call(contents.setColorLabel(this._document, this._self, labelKey(key), labelValue(value)));
  };
  colorProto.toString = function () { return "[object Color]"; };

  accessor(proto, "colors", function () {
    var id = this._id;
    call(contents.colorCount(id));
    var all = collection(function () { return call(contents.colorCount(id)); },
                         function (index) { return colorFor(id, call(contents.colorIdAt(id, index))); },
                         function (name) { return colorFor(id, call(contents.colorIdByName(id, name))); },
                         function (name) { return call(contents.colorIdByName(id, name)) !== ""; });
    all.add = function () { return colorFor(id, call(contents.addColor(id))); };
    return all;
  });

  // ---- Document labels and the IDML export ---------------------------------------

  proto.extractLabel = function (key) { return call(contents.documentLabel(this._id, labelKey(key))); };
  proto.insertLabel = function (key, value) {
    call(contents.setDocumentLabel(this._id, labelKey(key), labelValue(value)));
  };

  var earlierExport = proto.exportFile;
  proto.exportFile = function (format, to) {
    if (format !== undefined && format == global.ExportFormat.INDESIGN_MARKUP) {
      call(contents.exportMarkup(this._id, documents.pathOf(to)));
      return;
    }
    if (earlierExport) return earlierExport.apply(this, arguments);
    throw new Error("Invalid value for parameter 'format': " + format);
  };

  // What the preludes installed after this one build on.
  return { colorFor: colorFor };
})
)JS";
// clang-format on

} // namespace

// The text ends at the closing bracket of the function expression and does not call it. Evaluating
// it therefore changes nothing; the prototype and the global enumerations are filled in when the
// resulting function is called with its three arguments. Each such call starts a colours map of
// its own.
QString Text()
{
    // Neither half parses alone: kHead opens the function and kRest closes it. What Around puts
    // between them lands inside that function's scope, where kRest expects each, keys, accessor,
    // call, heldIn and forget.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::ContentsPrelude
