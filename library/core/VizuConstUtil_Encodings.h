#pragma once

#include <optional>
#include <QString>
#include <QStringConverter>

// The text encodings the library agrees on for its kinds of text, chosen once
// by Setup at start-up (nil before) and never changed afterwards.
namespace VizuConstUtil_Encodings {

using Encoding = std::optional<QStringConverter::Encoding>;

// Plain ASCII has no converter of its own; its 8-bit superset stands in.
extern Encoding g_Encoding_CheckSum;
extern Encoding g_Encoding_Language_Key;
extern Encoding g_Encoding_Language_Value;
extern Encoding g_Encoding_Pref;
extern Encoding g_Encoding_UTF;
extern Encoding g_Encoding_XML;
extern Encoding g_Encoding_File;

void Setup();
// Debug-build check that a text carries the expected encoding; always True here.
bool DebugCheckEncoding(const QString& method, const QString& text, const Encoding& expected);

} // namespace VizuConstUtil_Encodings
