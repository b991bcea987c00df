/*
 * Supplies the JavaScript that puts pages, spreads, master spreads and sections on the document
 * prototype, and PDF and JPEG preferences, presets and exports on the application. The script
 * objects keep no page data: each holds a document id and its own id, and every getter or setter
 * passes these to the host objects "pages" and "exporter". Most host replies go through "call",
 * which returns the value or throws the reported error. The function must run after the document
 * prelude, whose prototype and "pathOf" it uses, and it returns the spread and master spread
 * prototypes for preludes installed later.
 */
#include "layouthost/PagePrelude.h"

#include "layouthost/PreludeHelpers.h"

namespace layouthost::PagePrelude {

namespace {

// clang-format off
const char* const kHead = R"JS(
(function (global, documentParts, pages, exporter) {
)JS";
// The body starts after the helpers because it uses "each", "call", "accessor", "heldIn" and the
// kept "Map" and "Proxy". "wrapper" keys its registry by constructor name, document and id, so
// page "u1" of document 3 is held under "Page|3|u1", and asking twice gives the same object; the
// constructor name keeps a page and a section with equal ids apart. Presets belong to no document
// and use 0 in that place. In a collection, pages[2] reaches "at(2)" through the Proxy, while
// item("2") is a lookup by name, since only a number counts as an index there.
const char* const kRest = R"JS(  function isNothing(value) {
    return value === undefined || value === null || value === global.NothingEnum.nothing;
  }

  // Enumerations another prelude has set up already keep their values.
  each(["ExportFormat", "JPEGOptionsFormat", "JPEGOptionsQuality", "ExportRangeOrAllPages",
        "LocationOptions"], function (name) {
    var values = exporter.enumeration(name);
    var held = global[name] || {};
    each(keys(values), function (key) { if (!(key in held)) held[key] = values[key]; });
    global[name] = held;
  });
  function checkAtEnd(location) {
    var options = global.LocationOptions;
    if (location === undefined || location === options.AT_END || location === options.atEnd) return;
    throw new Error("Invalid value for parameter 'at': only LocationOptions.AT_END is available here");
  }

  // A collection: "length", "count()", "item" by index or name, "itemByName"
  // (null for a name it does not hold), [index], "everyItem().getElements()".
  function collection(count, at, named, add) {
    var target = {};
    accessor(target, "length", count);
    target.count = function () { return count(); };
    target.item = function (key) { return typeof key === "number" ? at(key) : named(String(key)); };
    target.itemByName = function (name) {
      try { return named(String(name)); } catch (e) { return null; }
    };
    target.everyItem = function () {
      return {
        getElements: function () {
          var items = [];
          for (var i = 0, n = count(); i < n; i++) items.push(at(i));
          return items;
        }
      };
    };
    if (add) target.add = add;
    return new Proxy(target, {
      get: function (object, key) {
        if (typeof key === "string" && isIndex(key)) return at(Number(key));
        return object[key];
      }
    });
  }
  function noName(what) {
    return function (name) { throw new Error("Invalid object: " + what + " are not named; no item \"" + name + "\""); };
  }

  // One object per spread, page, section and preset in each engine, so
  // references compare equal.
  var wrappers = new Map();
  function wrapper(constructor, document, self) {
    return heldIn(wrappers, constructor.name + "|" + document + "|" + self, function () {
      var made = create(constructor.prototype);
      made._doc = document;
      made._self = self;
      return made;
    });
  }

  function Page() {}
  function Spread() {}
  function MasterSpread() {}
  function Section() {}

  function masterOf(document, self) { return self === undefined || self === null ? null : wrapper(MasterSpread, document, self); }
  function masterSelf(document, value) {
    if (isNothing(value)) return "";
    if (value instanceof MasterSpread && value._doc === document) return value._self;
    throw new Error("Invalid value for set property 'appliedMaster': " + value);
  }

  function pagesOf(document, kind, spread, add) {
    return collection(
      function () { return call(pages.pageCount(document, kind, spread)); },
      function (index) { return wrapper(Page, document, call(pages.pageAt(document, kind, spread, index))); },
      function (name) { return wrapper(Page, document, call(pages.pageByName(document, kind, spread, name))); },
      add);
  }

  var page = Page.prototype;
  each(["id", "name"], function (name) {
    accessor(page, name, function () { return call(pages.pageProperty(this._doc, this._self, name)); });
  });
  accessor(page, "appliedSection", function () {
    var self = call(pages.pageProperty(this._doc, this._self, "appliedSection"));
    return self === undefined || self === null ? null : wrapper(Section, this._doc, self);
  });
  accessor(page, "appliedMaster",
    function () { return masterOf(this._doc, call(pages.pageProperty(this._doc, this._self, "appliedMaster"))); },
    function (value) { call(pages.setPageAppliedMaster(this._doc, this._self, masterSelf(this._doc, value))); });
  page.toString = function () { return "[object Page]"; };

  var spread = Spread.prototype;
  accessor(spread, "id", function () { return call(pages.spreadProperty(this._doc, "spread", this._self, "id")); });
  accessor(spread, "allowPageShuffle",
    function () { return call(pages.spreadProperty(this._doc, "spread", this._self, "allowPageShuffle")); },
    function (value) { call(pages.setAllowPageShuffle(this._doc, this._self, !!value)); });
  accessor(spread, "appliedMaster",
    function () { return masterOf(this._doc, call(pages.spreadProperty(this._doc, "spread", this._self, "appliedMaster"))); },
    function (value) { call(pages.setAppliedMaster(this._doc, this._self, masterSelf(this._doc, value))); });
  accessor(spread, "pages", function () {
    var document = this._doc, self = this._self;
    call(pages.spreadProperty(document, "spread", self, "id"));
    return pagesOf(document, "spread", self, function (location) {
      checkAtEnd(location);
      return wrapper(Page, document, call(pages.addPage(document, self)));
    });
  });
  spread.toString = function () { return "[object Spread]"; };

  var master = MasterSpread.prototype;
  each(["id", "name"], function (name) {
    accessor(master, name, function () { return call(pages.spreadProperty(this._doc, "master", this._self, name)); });
  });
  accessor(master, "pages", function () {
    call(pages.spreadProperty(this._doc, "master", this._self, "id"));
    return pagesOf(this._doc, "master", this._self);
  });
  master.toString = function () { return "[object MasterSpread]"; };

  var section = Section.prototype;
  each(["name", "sectionPrefix", "includeSectionPrefix"], function (name) {
    accessor(section, name, function () { return call(pages.sectionProperty(this._doc, this._self, name)); });
  });
  section.toString = function () { return "[object Section]"; };

  // ---- Documents ------------------------------------------------------------------

  var proto = documentParts.documentPrototype;
  accessor(proto, "pages", function () {
    call(pages.spreadCount(this._id, "spread"));
    return pagesOf(this._id, "spread", "");
  });
  accessor(proto, "spreads", function () {
    var document = this._id;
    return collection(
      function () { return call(pages.spreadCount(document, "spread")); },
      function (index) { return wrapper(Spread, document, call(pages.spreadAt(document, "spread", index))); },
      noName("spreads"),
      function (location) {
        checkAtEnd(location);
        return wrapper(Spread, document, call(pages.addSpread(document)));
      });
  });
  accessor(proto, "masterSpreads", function () {
    var document = this._id;
    return collection(
      function () { return call(pages.spreadCount(document, "master")); },
      function (index) { return wrapper(MasterSpread, document, call(pages.spreadAt(document, "master", index))); },
      function (name) { return wrapper(MasterSpread, document, call(pages.spreadByName(document, "master", name))); });
  });

  // ---- Export preferences and presets ------------------------------------------------

  var pdfPreferences = {};
  accessor(pdfPreferences, "viewPDF",
    function () { return exporter.viewPdf(); },
    function (value) { exporter.setViewPdf(!!value); });
  accessor(global.app, "pdfExportPreferences", function () { return pdfPreferences; });

  function PDFExportPreset() {}
  function presetFor(id) { return wrapper(PDFExportPreset, 0, id); }
  accessor(PDFExportPreset.prototype, "name", function () { return call(exporter.presetName(this._self)); });
  PDFExportPreset.prototype.remove = function () { call(exporter.removePreset(this._self)); };
  PDFExportPreset.prototype.toString = function () { return "[object PDFExportPreset]"; };

  var presets = collection(
    function () { return exporter.presetCount(); },
    function (index) {
      var id = exporter.presetAt(index);
      if (!id) throw new Error("Invalid object: there is no PDF export preset at index " + index);
      return presetFor(id);
    },
    function (name) {
      var id = exporter.presetByName(name);
      if (!id) throw new Error("Invalid object: there is no PDF export preset named \"" + name + "\"");
      return presetFor(id);
    },
    function (properties) {
      var name = properties && properties.name !== undefined ? String(properties.name) : "";
      if (properties && properties.name !== undefined && name === "")
        throw new Error("Invalid value for property 'name': a preset needs a name");
      return presetFor(call(exporter.addPreset(name)));
    });
  accessor(global.app, "pdfExportPresets", function () { return presets; });

  var jpegPreferences = {};
  each(["jpegRenderingStyle", "jpegQuality", "exportResolution", "resolution", "exportingSpread",
        "jpegExportRange", "pageString"], function (name) {
    accessor(jpegPreferences, name,
      function () { return call(exporter.jpegPreference(name)); },
      function (value) { call(exporter.setJpegPreference(name, value)); });
  });
  accessor(global.app, "jpegExportPreferences", function () { return jpegPreferences; });

  // ---- Export ------------------------------------------------------------------------

  function presetId(using) {
    if (isNothing(using)) return 0;
    if (using instanceof PDFExportPreset) return using._self;
    var id = exporter.presetByName(String(using));
    if (!id) throw new Error("Invalid value for parameter 'using': " + using);
    return id;
  }
  // Formats other than PDF and JPEG go on to the export set up before.
  var exportBefore = proto.exportFile;
  proto.exportFile = function (format, to, showingOptions, using) {
    var formats = global.ExportFormat;
    if (format === formats.PDF_TYPE) {
      call(exporter.exportPdf(this._id, documentParts.pathOf(to), presetId(using)));
      return;
    }
    if (format === formats.JPG) {
      call(exporter.exportJpeg(this._id, documentParts.pathOf(to)));
      return;
    }
    if (exportBefore) return exportBefore.apply(this, arguments);
    throw new Error("Invalid value for parameter 'format': " + format);
  };

  // What the preludes installed after this one build on.
  return { spreadPrototype: Spread.prototype, masterSpreadPrototype: MasterSpread.prototype };
})
)JS";
// clang-format on

} // namespace

// The order of installation matters to the script returned here. Enumerations are merged key by
// key, so a value that an earlier prelude gave stays and only missing keys are added. "exportFile"
// captures the function already on the prototype, and formats other than PDF and JPEG are passed
// to it with the original arguments; with no earlier function they end in an error. "global.app"
// must exist by then, because the preferences and presets are defined on it. "NothingEnum" is
// looked up on each use, so it is needed only once a script assigns a master or exports to PDF.
QString Text()
{
    // Evaluating the joined text gives a function and runs nothing; the caller still has to call
    // it with the four arguments. Inside, id 0 stands for no preset: "presetId" returns it when
    // "using" is left out, and a lookup that yields 0 becomes an error. An empty string plays that
    // part for masters, so assigning null, undefined or NothingEnum.nothing sends "". A master
    // spread of another document is refused, as its id has meaning only in its own. Reading
    // "pages" asks the host about its owner first, so an error shows at that read and not at a
    // later index.
    return PreludeHelpers::Around(kHead, kRest);
}

} // namespace layouthost::PagePrelude
