#pragma once

#include <QString>

// The JavaScript that gives every engine, after the page and layout object
// preludes, the text frames of spreads and master spreads ("textFrames",
// with "add(layer)"), their bounds, fill, object style, layer, text and the
// styles at their first insertion point, and the documents' "zeroPoint". It
// is a function expression called with the global object, the frame objects
// and what the document, contents, layout object and page preludes returned.
namespace layouthost::FramePrelude {

QString Text();

} // namespace layouthost::FramePrelude
