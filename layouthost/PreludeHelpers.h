#pragma once

#include <QString>

// The helpers every prelude opens its function with: its own copies of what
// scripts do not get in their ECMAScript 3 environment ("Proxy", "Map",
// "Symbol", "defineProperty", "create", "keys" and the list walks "each",
// "mapped", "filtered", "any", "contains"), "heldIn" (the one object a
// registry holds under a key), "call" (a host object's reply as its value, or
// its error thrown), "accessor" (an enumerable property of a getter and a
// setter) and "isIndex" (a property key that is an index). They go into each
// prelude's own text rather than into an object the preludes share, so that
// an error "call" throws names the same prelude line as ever. The prelude's
// function takes the global object as its first parameter, "global".
namespace layouthost::PreludeHelpers {

// The prelude: its function's first line, a blank line and the helpers, then
// the rest of the function.
QString Around(const char* head, const char* rest);

} // namespace layouthost::PreludeHelpers
