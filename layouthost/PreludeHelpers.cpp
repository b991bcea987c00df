#include "layouthost/PreludeHelpers.h"

namespace layouthost::PreludeHelpers {

namespace {

// clang-format off
const char* const kHelpers = R"JS(
  function call(reply) {
    if (reply.error !== undefined) throw new Error(reply.error);
    return reply.value;
  }
  function accessor(object, name, get, set) {
    Object.defineProperty(object, name, { get: get, set: set, enumerable: true });
  }
  function isIndex(key) { return /^(0|[1-9][0-9]*)$/.test(key); }
)JS";
// clang-format on

} // namespace

QString Around(const char* head, const char* rest)
{
    return QString::fromUtf8(head) + QString::fromUtf8(kHelpers) + QString::fromUtf8(rest);
}

} // namespace layouthost::PreludeHelpers
