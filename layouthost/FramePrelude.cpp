/*
 * Holds the script that puts text frames on spreads and master spreads and a zero point on
 * documents, as two raw strings that Text() joins through PreludeHelpers::Around. The script's
 * frame objects carry ids alone, _doc and _self, and pass them to the frames object at each
 * property read or write, so the frame's state stays with the host. framesOf lists ids and
 * frameFor turns an id into its object, while referenced does the same for replies that name a
 * swatch, style or layout item. Calling the function extends prototypes of documentModel and
 * pageModel, so both must exist by then.
 */
#include "layouthost/FramePrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::FramePrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, frames, documentModel, contentsModel, layoutModel, pageModel) {
)JS";
// The collection asks for the ids again at each access, so indexes shift: with frames a, b and c,
// removing [0] makes the next [0] give b. The range test is a negation so that item("x"), which
// becomes NaN, is refused too. remove must forget the wrapper under the key frameFor stored it
// with: document id, line break, frame id. Insertion points are made anew at each access, so
// unlike frames two of them do not compare equal. Functions such as call, accessor and heldIn are
// used here but declared in neither string.
const char* const kRest = R"JS(

  // A style of the document prelude's collections is known by its name only.
  function reference(value) {
    if (value !== null && typeof value === "object" && value._self === undefined && "name" in value)
      return String(value.name);
    return value;
  }
  function CharacterStyle(name) { this._name = name; }
  accessor(CharacterStyle.prototype, "name", function () { return this._name; });
  CharacterStyle.prototype.toString = function () { return "[object CharacterStyle]"; };

  function referenced(doc, reply) {
    var held = call(reply);
    if (reply.reference === undefined || held === null || held === undefined) return held;
    if (reply.reference === "swatch") return contentsModel.colorFor(doc, held);
    if (reply.reference === "characterStyle") return new CharacterStyle(held);
    return layoutModel.item(doc, reply.reference, held);
  }

  // ---- Text frames ------------------------------------------------------------------

  // One object per frame in each engine, so references compare equal.
  var wrappers = new Map();
  function TextFrame() {}
  function frameFor(doc, self) {
    return heldIn(wrappers, doc + "\n" + self, function () {
      var made = create(TextFrame.prototype);
      made._doc = doc;
      made._self = self;
      return made;
    });
  }

  function frameProperty(target, name, hostName, settable) {
    accessor(target, name,
      function () { return referenced(this._doc, frames.frameProperty(this._doc, this._self, hostName)); },
      settable ? function (value) {
        call(frames.setFrameProperty(this._doc, this._self, hostName, reference(value)));
      } : undefined);
  }
  var frame = TextFrame.prototype;
  frameProperty(frame, "geometricBounds", "geometricBounds", true);
  frameProperty(frame, "contents", "contents", true);
  frameProperty(frame, "fillColor", "fillColor", true);
  frameProperty(frame, "appliedObjectStyle", "appliedObjectStyle", true);
  frameProperty(frame, "itemLayer", "itemLayer", false);
  frame.remove = function () {
    call(frames.removeFrame(this._doc, this._self));
    forget(wrappers, this._doc + "\n" + this._self);
  };
  frame.toString = function () { return "[object TextFrame]"; };

  // Only the first insertion point, where a frame's text takes its styles.
  function InsertionPoint() {}
  frameProperty(InsertionPoint.prototype, "appliedParagraphStyle", "firstParagraphStyle", true);
  frameProperty(InsertionPoint.prototype, "appliedCharacterStyle", "firstCharacterStyle", true);
  InsertionPoint.prototype.toString = function () { return "[object InsertionPoint]"; };
  accessor(frame, "insertionPoints", function () {
    var owner = this;
    call(frames.frameProperty(owner._doc, owner._self, "contents"));
    function at(index) {
      if (Number(index) !== 0)
        throw new Error("Invalid object: only the first insertion point of a text frame is available here");
      var point = create(InsertionPoint.prototype);
      point._doc = owner._doc;
      point._self = owner._self;
      return point;
    }
    return new Proxy({ item: at }, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return at(Number(key));
        return object[key];
      }
    });
  });

  // "length", "count()", "item(index)", [index], "everyItem().getElements()"
  // and "add(layer)".
  function framesOf(doc, kind, spread) {
    function ids() { return call(frames.frameIds(doc, kind, spread)); }
    function at(index) {
      var all = ids();
      if (!(index >= 0 && index < all.length))
        throw new Error("Invalid object: there is no text frame at index " + index);
      return frameFor(doc, all[index]);
    }
    ids();
    var target = {
      count: function () { return ids().length; },
      item: function (index) { return at(Number(index)); },
      everyItem: function () {
        return { getElements: function () { return mapped(ids(), function (self) { return frameFor(doc, self); }); } };
      },
      add: function (layer) { return frameFor(doc, call(frames.addFrame(doc, kind, spread, layer))); }
    };
    accessor(target, "length", function () { return ids().length; });
    return new Proxy(target, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return at(Number(key));
        return object[key];
      }
    });
  }
  accessor(pageModel.spreadPrototype, "textFrames", function () {
    return framesOf(this._doc, "spread", this._self);
  });
  accessor(pageModel.masterSpreadPrototype, "textFrames", function () {
    return framesOf(this._doc, "master", this._self);
  });

  // ---- Documents ----------------------------------------------------------------------

  accessor(documentModel.documentPrototype, "zeroPoint",
    function () { return call(frames.zeroPoint(this._id)); },
    function (value) { call(frames.setZeroPoint(this._id, value)); });
})
)JS";
// clang-format on

} // namespace

// Evaluating the text yields a function and installs nothing yet; the caller must then call it
// with six arguments in the order that kHead lists them.
QString Text()
{
    // Neither string parses alone: kHead opens the parenthesis and the function body that the end
    // of kRest closes, so the two must keep this order.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::FramePrelude
