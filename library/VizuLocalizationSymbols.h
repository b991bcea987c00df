#pragma once

#include <QString>

// The library's text variables shared by both text systems, and the program's
// term placeholders (per edition and language).
namespace VizuLocalizationSymbols {

QString ProgramTitle();
QString Company();
QString SupportEmail();
QString EndOfLine();

// "%PROGRAM_TITLE%", "%COMPANY%", "%SUPPORT_EMAIL%" and "%EOL%" replaced, in
// this order, at every occurrence, ignoring letter case.
QString ReplaceAllSymbols(const QString& text);

// The twelve term placeholders ("%ASSIGNMENTS_LO%" ... "%SPREAD%") replaced in
// their fixed order with this edition's words for the language ("de_DE" gives
// German, any other code English).
QString ReplaceTermPlaceholders(const QString& text, const QString& languageCode);

} // namespace VizuLocalizationSymbols
