#pragma once

#include <QString>

// The helpers the document, menu, layout object and page preludes open their
// function with: "call" (a host object's reply as its value, or its error
// thrown), "accessor" (an enumerable property of a getter and a setter) and
// "isIndex" (a property key that is an index). They go into each prelude's
// own text rather than into an object the preludes share, so that an error
// "call" throws names the same prelude line as ever.
namespace layouthost::PreludeHelpers {

// The prelude: its function's first line, a blank line and the helpers, then
// the rest of the function.
QString Around(const char* head, const char* rest);

} // namespace layouthost::PreludeHelpers
