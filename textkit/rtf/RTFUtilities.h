#pragma once

#include "framework/Picture.h"
#include "textkit/base/FTForward.h"

#include <array>
#include <cstdint>
#include <QAnyStringView>
#include <QByteArray>
#include <QString>

// Conversions the RTF reader, the RTF writer and the kit's picture item share:
// character sets, escaped bytes, Symbol-font codes, hexadecimal picture data,
// picture groups, colour keys and twips. None of them checks its arguments or
// writes to the log.
namespace RTFUtilities {

// Paragraph alignment of the RTF classes (not the editor's own 1-3 codes). A
// value outside 0-4 may be stored; whoever reads it says what it means.
enum class RTFAlignment : int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
    Full = 3, // written and read as "\qf"
    Undefined = 4,
};

// A text encoding of the character-set table, as far as RTF needs one: the
// character each single byte stands for. RTF escapes one byte at a time, so a
// lead byte of a double-byte set stands alone and gives U+FFFD.
struct TextEncoding
{
    QString name;
    std::array<char16_t, 256> characters{};
};

// The encoding of an RTF "\fcharset" number; UTF-8 (each byte the Unicode
// character of its value) for every number outside the table. Charset 1, the
// system's default, is Windows code page 1252 here: the ANSI default of RTF,
// and a set in which every byte decodes. The table is built once.
const TextEncoding& characterSetToEncoding(int32_t characterSet);
// The character the byte value stands for in the character set; U+FFFD for a
// value outside 0-255.
QString convertEncoding(int32_t code, int32_t characterSet);
// The text with every "\'" escape and the two characters after it replaced
// by the character of that byte (read as hexadecimal digits as far as they
// go; 0 when none). The text between escapes is unchanged.
QString convertEscapedCharacters(const QString& text, int32_t characterSet);
// The UTF-16 unit of the Mac OS Symbol character; U+FFFD for a code outside
// 0-255 or without a character.
int32_t convertSymbolToUTFPointCode(int32_t code);

// Two upper-case hexadecimal digits per byte.
QString binaryToHex(const QByteArray& bytes);
// One byte per pair of characters, read as hexadecimal digits as far as they
// go; a single character left at the end is ignored.
QByteArray hexToBinary(QAnyStringView text);
// The picture as an RTF PNG picture group; raises NilObjectException for nil.
QString convertPNG(const PicturePtr& picture);

// Red, green and blue in decimal joined by single blanks: the colour table key.
QString colorToString(FTColor colour);

// Inches to whole twips, the fraction dropped after a tiny allowance, so that
// a length that came from twips goes back to the same twips; held to the
// 32-bit range, NaN gives 0.
int32_t inchesToTWIPS(double inches);
double TWIPSToInches(int32_t twips);

} // namespace RTFUtilities
