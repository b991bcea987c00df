#pragma once

#include <QString>

// The JavaScript every engine runs before its first script: the "$" object,
// "app" with its script preferences, "alert", the enumerations scripts compare
// with, File and Folder, and the subset of ECMAScript-for-XML objects the
// generated scripts use, and the function through which the compatibility
// pass sends evaluated text (EvalCompat). It is a function expression called
// with the global object, the file primitives, the XML reader, the
// application object and the EvalCompat object.
namespace layouthost::ScriptPrelude {

QString Text();

} // namespace layouthost::ScriptPrelude
