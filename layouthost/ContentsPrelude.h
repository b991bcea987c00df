#pragma once

#include <QString>

// The JavaScript that gives document objects their contents after the
// document prelude: "stories", "colors" with their colour objects,
// "extractLabel" and "insertLabel" on documents and colours, the IDML export
// through "exportFile", and the enumerations "ColorSpace" and "ExportFormat".
// It is a function expression called with the global object, the document
// contents and what the document prelude returned; it returns the colour
// object of a document's id and a colour's "Self", as "colorFor", for the
// preludes installed after it.
namespace layouthost::ContentsPrelude {

QString Text();

} // namespace layouthost::ContentsPrelude
