#pragma once

#include <QString>

// The JavaScript that gives documents their layers, object and paragraph
// style groups and styles after the document prelude: "layers" and
// "activeLayer", "objectStyleGroups" with their "objectStyles",
// "paragraphStyleGroups" with their "paragraphStyles", and the enumeration
// "ShadowMode". It is a function expression called with the global object,
// the layout objects and what the document and contents preludes returned
// (the document prototype, the colour objects).
namespace layouthost::LayoutObjectsPrelude {

QString Text();

} // namespace layouthost::LayoutObjectsPrelude
