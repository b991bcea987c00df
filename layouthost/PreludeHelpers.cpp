/*
 * Builds a prelude's full text by placing one shared block of JavaScript helpers between the
 * opening line of its function and its body. The helpers save references such as "Proxy" and "Map"
 * in local variables when the prelude runs, so the prelude's closures keep working after those
 * names are removed from the global object.
 */
#include "layouthost/PreludeHelpers.h"

namespace layouthost::PreludeHelpers {

namespace {

// clang-format off
const char* const kHelpers = R"JS(
  // Scripts see an ECMAScript 3 environment: what is newer is taken from them
  // once the preludes are installed. The preludes keep their own copies.
  var Proxy = global.Proxy, Map = global.Map, Symbol = global.Symbol;
  var defineProperty = Object.defineProperty, create = Object.create, keys = Object.keys;
  function each(list, visit) {
    for (var i = 0; i < list.length; i++) visit(list[i], i);
  }
  function mapped(list, convert) {
    var result = [];
    for (var i = 0; i < list.length; i++) result.push(convert(list[i], i));
    return result;
  }
  function filtered(list, keep) {
    var result = [];
    for (var i = 0; i < list.length; i++) if (keep(list[i], i)) result.push(list[i]);
    return result;
  }
  function any(list, test) {
    for (var i = 0; i < list.length; i++) if (test(list[i], i)) return true;
    return false;
  }
  function contains(list, value) {
    for (var i = 0; i < list.length; i++) if (list[i] === value) return true;
    return false;
  }
  // The object a registry (a Map) holds under the key, made on first use.
  function heldIn(registry, key, make) {
    var found = registry.get(key);
    if (found === undefined) {
      found = make();
      registry.set(key, found);
    }
    return found;
  }
  // Map.prototype.delete of the Qt 6.4 engine reads one entry past a full
  // table; a cleared entry reads as absent to heldIn and get alike.
  function forget(registry, key) { registry.set(key, undefined); }

  function call(reply) {
    if (reply.error !== undefined) throw new Error(reply.error);
    return reply.value;
  }
  function accessor(object, name, get, set) {
    defineProperty(object, name, { get: get, set: set, enumerable: true });
  }
  function isIndex(key) { return /^(0|[1-9][0-9]*)$/.test(key); }
)JS";
// clang-format on

} // namespace

// The head must open the function and name its first parameter "global", because the helpers read
// from it at once; the rest must close that function.
QString Around(const char* head, const char* rest)
{
    // The helpers begin with a line break, which makes the blank line after the head. Adding or
    // removing a helper line shifts the line numbers in errors from each prelude.
    return QString::fromUtf8(head) + QString::fromUtf8(kHelpers) + QString::fromUtf8(rest);
}

} // namespace layouthost::PreludeHelpers
