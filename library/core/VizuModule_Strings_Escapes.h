#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a text is written rather than what it says: the "\u" escapes of XML
// values, backslash escaping and quoting, byte-order marks and line ends.
namespace VizuModule_Strings {

// Every character outside the safe set (ASCII letters, digits, "_", blank and
// / : ! ? . , * + [ ] -) as "\u" and four upper-case hexadecimal digits; a
// character above U+FFFF as its two UTF-16 halves, each escaped alone.
QString Convert_UnicodeToXML(const QString& text);
// Every "\u" (either case) with exactly four hexadecimal digits back to its
// character; anything else, a malformed escape included, is kept as it stands.
QString Convert_XMLToUnicode(const QString& text);

// The text between double quotes, with a backslash before every backslash,
// double quote and extra character.
QString Enquote(const QString& text, const QString& extraCharacters = {});
QString String_Enquote(const QString& text, const QString& extraCharacters);
// Backslashes first, then double quotes, then the extra characters. Cached.
QString String_Escape(const QString& text, const QString& extraCharacters);
// Drops each unescaped backslash and keeps the character after it. Cached.
QString UnEscape(const QString& text);
QString String_UnEscape(const QString& text);

// Bytes read from a file, decoded by their byte-order mark (mark removed):
// UTF-8, UTF-16 and UTF-32 in both orders. Bytes without a mark are read as
// UTF-8; an unsupported mark is logged and the bytes are read as UTF-8, mark
// included.
QString ApplyBOM(const QByteArray& bytes);

// The line end the text's first line end uses (CR LF, CR or LF); the
// platform's line end when it has none.
QString GetEOL(const QString& text);
// The text cut into lines at the given line end (one or two characters), else
// at the detected one (detect True), else at every CR LF, CR and LF. With
// keepLineEnds, each line end follows its line as an element of its own.
QStringList SplitByEOL(const QString& text, const QString& lineEnding = {}, bool detect = false,
                       bool keepLineEnds = false);

} // namespace VizuModule_Strings
