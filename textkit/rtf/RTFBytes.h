#pragma once

#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>

// Byte-level helpers of the RTF reader. RTF is read as single-byte text;
// letters compare without regard to ASCII case, and every scan here moves
// forward only, so a pass over a text stays linear in its length.
namespace RTFBytes {

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The white space that trimming removes: blank, tab, line feed, vertical tab,
// form feed and carriage return.
inline bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}
// White space that is no line break: a line break stands for a word.
inline bool isBlank(char c)
{
    return isSpace(c) && !isLineBreak(c);
}
// The bytes of the line break at i: a carriage return and a line feed are one.
inline qsizetype lineBreakLength(QByteArrayView text, qsizetype i)
{
    return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}
inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The text with ASCII capitals made small; shares the text when it has none.
QByteArray asciiLower(const QByteArray& text);
// Whether the bytes are equal, ASCII letters compared without case.
bool equalsCaseless(QByteArrayView a, QByteArrayView b);
// Whether the text begins with the prefix, ASCII letters compared without case.
bool startsWithCaseless(QByteArrayView text, QByteArrayView prefix);
// The index of the first occurrence of the needle at or after from, ASCII
// letters compared without case; -1 when there is none.
qsizetype indexOfCaseless(QByteArrayView text, QByteArrayView needle, qsizetype from = 0);
// The text without white space at either end, or without what else the
// predicate takes for it.
QByteArrayView trimmed(QByteArrayView text, bool (*space)(char) = isSpace);

// The length of the control word at position p: an optional "\*" prefix, a
// backslash, ASCII letters, an optional number (with an optional minus sign)
// and one optional blank; 0 when none starts there. *lettersEnd receives the
// position after the letters.
qsizetype controlWordAt(QByteArrayView text, qsizetype p, qsizetype* lettersEnd = nullptr);

// The number a text begins with (an optional minus sign and decimal digits),
// 0 when it begins with none. A number beyond the 32-bit range is held at the
// range's end and sets *clamped when given.
int32_t integerValue(QByteArrayView text, bool* clamped = nullptr);
// The value of up to two hexadecimal digits.
int32_t hexValue(char high, char low);

} // namespace RTFBytes
