#pragma once

#include <QString>

// Texts that go between the quotes of a generated layout-application script.
namespace VizuScriptText {

// The text escaped for a JavaScript string literal in single or double quotes:
// backslash, both quotes, every control character, U+2028 and U+2029. "%" is
// written as "\u0025" so the script assembler never sees a raw one in data.
// The result is also a valid JSON string body.
QString EscapeForStringLiteral(const QString& text);

} // namespace VizuScriptText
