#pragma once

#include <QString>

// The values of the library's text variables ("%PROGRAM_TITLE%" ...) that the
// localization module enters, and the program's term placeholders (per edition
// and language).
namespace VizuLocalizationSymbols {

QString ProgramTitle();
QString Company();
QString SupportEmail();
QString EndOfLine();

// The twelve term placeholders ("%ASSIGNMENTS_LO%" ... "%SPREAD%") replaced in
// their fixed order with this edition's words for the language ("de_DE" gives
// German, any other code English).
QString ReplaceTermPlaceholders(const QString& text, const QString& languageCode);

} // namespace VizuLocalizationSymbols
