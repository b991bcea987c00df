#pragma once

#include <array>
#include <cstdint>
#include <QDateTime>
#include <QString>
#include <QStringConverter>

// Plain functions on texts. Positions are one-based characters; comparisons
// and searches ignore letter case. The extension forms (Append, Contains, ...)
// only call their work function (String_Append, String_Contains, ...).
namespace VizuModule_Strings {

// base + separator + part; the separator only stands between two non-empty
// texts, and nothing is joined when the condition is false.
QString Append(const QString& base, const QString& part, const QString& separator, bool condition = true);
QString String_Append(const QString& base, const QString& part, const QString& separator, bool condition);

bool Contains(const QString& text, const QString& sought);
bool String_Contains(const QString& text, const QString& sought);
bool StartsWith(const QString& text, const QString& prefix);
bool String_StartsWith(const QString& text, const QString& prefix);
bool EndsWith(const QString& text, const QString& suffix);
bool String_EndsWith(const QString& text, const QString& suffix);
bool Matches(const QString& text, const QString& other);
bool String_Match(const QString& text, const QString& other);

// The text strictly between the first start marker (searched from
// startPosition) and the next end marker (searched from the larger of
// firstEndPosition and one after the start marker); the whole text when
// either is missing.
QString Crop(const QString& text, const QString& startMarker, const QString& endMarker, int32_t startPosition,
             int32_t firstEndPosition);
QString String_Crop(const QString& text, const QString& startMarker, const QString& endMarker,
                    int32_t startPosition, int32_t firstEndPosition);

// Fills on the left up to width; a pad text that is not one character fills
// with "0". Never shortens.
QString Pad(const QString& text, const QString& padCharacter, int32_t width);
QString String_Pad(const QString& text, const QString& padCharacter, int32_t width);

// The text before its last ".", or the text when it has none.
QString WithoutExtension(const QString& name);
QString String_WithoutExtension(const QString& name);

// The text re-encoded into the wanted encoding (characters it cannot hold are
// replaced). A text is held as Unicode, so the Unicode encodings keep it as it is.
QString SetEncoding(const QString& text, QStringConverter::Encoding wanted);

// False, with a warning line, for the empty text.
bool CheckString(const QString& method, const QString& value, const QString& label);
bool DebugCheckString(const QString& method, const QString& value, const QString& label);

// The day text of VizuModule_Date::ToString read back ("dd;mm;yyyy" or
// "dd;mm;yyyy;hh;mm;ss"); today at midnight for any other shape. Never null.
QDateTime ToDate(const QString& dayText);

// "%PROGRAM_TITLE%", "%COMPANY%", "%SUPPORT_EMAIL%" and "%EOL%" replaced in
// this order, ignoring letter case.
QString ReplaceAllSymbols(const QString& text);
// count random letters and digits (the kind drawn first, then the character).
QString GetRandomString(int32_t count);
// A frame text: "x;y;w;h".
QString ToString(int32_t x, int32_t y, int32_t w, int32_t h);
// The four numbers of a frame text; four times -1 unless it has exactly four fields.
std::array<int32_t, 4> ToXYWH(const QString& text);

} // namespace VizuModule_Strings
