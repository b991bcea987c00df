#pragma once

// Helpers the script function texts share.

#include <initializer_list>
#include <QString>
#include <QStringList>

namespace VizuModule_Extendscript::detail {

// Two slashes, a blank and thirty asterisks: the separator of script sections.
QString Separator();

// Lines of a script text as written in the source.
QStringList Lines(std::initializer_list<const char*> lines);

// The common form of a registered text: every line preceded by the line end;
// "function " + the global name of name + "(" + parameters + ")", "{", the body
// lines as given (already indented), "}".
QString FunctionText(const QString& name, const QString& parameters, std::initializer_list<const char*> body);
QString FunctionTextFromLines(const QString& name, const QString& parameters, const QStringList& body);

// The text as a double-quoted script string (complete JavaScript escaping).
QString QuotedScriptString(const QString& text);

} // namespace VizuModule_Extendscript::detail
