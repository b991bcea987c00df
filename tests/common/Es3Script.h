#pragma once

// Helpers for test scripts, written in the ECMAScript 3 that the layout host
// gives scripts as the layout application does: t_map(list, convert), the
// converted items, and t_json(value), the JSON text of null, booleans,
// numbers, texts, arrays and plain objects (undefined for undefined and
// functions, which arrays hold as null and objects leave out).

#include <QString>

namespace qmtest {

inline QString Es3Helpers()
{
    return QStringLiteral(R"JS(
function t_map(list, convert) {
  var result = [];
  for (var i = 0; i < list.length; i++) result.push(convert(list[i], i));
  return result;
}
function t_json(value) {
  if (value === undefined || typeof value == "function") return undefined;
  if (value === null) return "null";
  if (typeof value == "number" || typeof value == "boolean") return String(value);
  if (typeof value == "string") {
    var text = "\"";
    for (var i = 0; i < value.length; i++) {
      var c = value.charAt(i), code = value.charCodeAt(i);
      if (c == "\"" || c == "\\") text += "\\" + c;
      else if (c == "\n") text += "\\n";
      else if (c == "\r") text += "\\r";
      else if (c == "\t") text += "\\t";
      else if (code < 0x20) text += "\\u" + ("000" + code.toString(16)).slice(-4);
      else text += c;
    }
    return text + "\"";
  }
  var parts = [];
  if (value instanceof Array) {
    for (var j = 0; j < value.length; j++) {
      var item = t_json(value[j]);
      parts.push(item === undefined ? "null" : item);
    }
    return "[" + parts.join(",") + "]";
  }
  for (var key in value) {
    var member = value.hasOwnProperty(key) ? t_json(value[key]) : undefined;
    if (member !== undefined) parts.push(t_json(key) + ":" + member);
  }
  return "{" + parts.join(",") + "}";
}
)JS");
}

} // namespace qmtest
