/*
 * Translates between RTF's notation and Qt strings, raw bytes and inches. Character lookups pass
 * from characterSetToEncoding to a table of 256-entry arrays, which is built on the first lookup
 * and only read afterwards; convertEncoding picks one entry, and convertEscapedCharacters does so
 * for each escape in a text. Escapes and hexadecimal picture data share one lenient digit reader,
 * so malformed digits yield a smaller value or 0 instead of an error.
 */
#include "textkit/rtf/RTFUtilities.h"

#include "framework/Exceptions.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/pictures/FTCPluginMethods.h"
#include "textkit/rtf/RTFCharacterSetTables.h"

#include <cmath>
#include <limits>
#include <map>
#include <QStringDecoder>

namespace RTFUtilities {

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

// The name is only a label, as no UTF-8 decoding takes place: byte 0xE9 simply gives U+00E9.
TextEncoding unicodeEncoding()
{
    TextEncoding encoding{QStringLiteral("UTF-8"), {}};
    for (size_t code = 0; code < encoding.characters.size(); ++code)
        encoding.characters[code] = static_cast<char16_t>(code);
    return encoding;
}

// Each byte decoded on its own by the platform's converter; a byte that makes
// no character alone gives U+FFFD. Without a converter every byte above
// ASCII gives U+FFFD.
TextEncoding platformEncoding(const QString& name, const char* converter)
{
    TextEncoding encoding{name, {}};
    QStringDecoder decoder(converter, QStringConverter::Flag::Stateless);
    for (size_t code = 0; code < encoding.characters.size(); ++code) {
        // This value stands only when there is no converter; otherwise the decoded result below
        // replaces it, for ASCII bytes too.
        encoding.characters[code] = code < 0x80 ? static_cast<char16_t>(code) : replacementCharacter;
        if (!decoder.isValid()) continue;
        // A lead byte held back from one round would pair with the byte of the next, so the
        // decoder starts clean for each code.
        decoder.resetState();
        const QString decoded = decoder.decode(QByteArray(1, static_cast<char>(code)));
        // Some converters answer an unmapped byte with the substitute control.
        const bool none = decoded.isEmpty() || (decoded.at(0) == QChar(0x1A) && code != 0x1A);
        encoding.characters[code] = none ? replacementCharacter : decoded.at(0).unicode();
    }
    return encoding;
}

// ASCII below 0x80, the built-in table above.
TextEncoding builtInEncoding(const QString& name, const std::array<char16_t, 128>& upperHalf)
{
    // Entry 0 of upperHalf belongs to byte 0x80, so byte 0xA5 reads upperHalf[0x25].
    TextEncoding encoding{name, {}};
    for (size_t code = 0; code < 0x80; ++code)
        encoding.characters[code] = static_cast<char16_t>(code);
    std::copy(upperHalf.begin(), upperHalf.end(), encoding.characters.begin() + 0x80);
    return encoding;
}

// The Symbol table spans all 256 bytes, so the lower half comes from it too instead of being
// filled with ASCII.
TextEncoding symbolEncoding()
{
    return TextEncoding{QStringLiteral("x-mac-symbol"), RTFCharacterSetTables::macSymbol};
}

TextEncoding johabEncoding()
{
    // Every byte above ASCII leads a two-byte character.
    std::array<char16_t, 128> upperHalf;
    upperHalf.fill(replacementCharacter);
    return builtInEncoding(QStringLiteral("Johab"), upperHalf);
}

using CharacterSetTable = std::map<int32_t, TextEncoding>;

// Encodings that serve several character set numbers are made once and copied into each entry,
// which saves running 256 decodes again for every alias.
CharacterSetTable buildTable()
{
    namespace T = RTFCharacterSetTables;
    // One string serves as both the label and the converter's name: 1252 gives "windows-1252".
    const auto windows = [](int codePage) {
        const QByteArray name = "windows-" + QByteArray::number(codePage);
        return platformEncoding(QString::fromLatin1(name), name.constData());
    };
    const TextEncoding shiftJis = platformEncoding(QStringLiteral("Shift_JIS"), "Shift_JIS");
    const TextEncoding macKorean = builtInEncoding(QStringLiteral("x-mac-korean"), T::macKorean);
    const TextEncoding big5 = platformEncoding(QStringLiteral("Big5"), "Big5");
    const TextEncoding johab = johabEncoding();
    const TextEncoding macThai = builtInEncoding(QStringLiteral("x-mac-thai"), T::macThai);
    const TextEncoding arabic = windows(1256);
    const TextEncoding hebrew = windows(1255);

    CharacterSetTable table;
    table[0] = windows(1252);
    table[1] = windows(1252);
    table[2] = symbolEncoding();
    table[77] = platformEncoding(QStringLiteral("macintosh"), "macintosh");
    table[78] = shiftJis;
    table[79] = macKorean;
    table[80] = builtInEncoding(QStringLiteral("x-mac-chinesesimp"), T::macChineseSimplified);
    table[81] = big5;
    table[82] = johab;
    table[83] = builtInEncoding(QStringLiteral("X-MAC-HEBREW"), T::macHebrew);
    table[84] = builtInEncoding(QStringLiteral("X-MAC-ARABIC"), T::macArabic);
    table[85] = platformEncoding(QStringLiteral("X-MAC-GREEK"), "x-mac-greek");
    table[86] = platformEncoding(QStringLiteral("X-MAC-TURKISH"), "x-mac-turkish");
    table[87] = macThai;
    // Mac OS Roman laid out as ISO 8859-1: every byte is the Latin-1 character.
    table[88] = platformEncoding(QStringLiteral("x-mac-roman-latin1"), "ISO-8859-1");
    table[89] = platformEncoding(QStringLiteral("x-mac-cyrillic"), "x-mac-cyrillic");
    table[128] = shiftJis;
    table[129] = macKorean;
    table[130] = johab;
    table[134] = platformEncoding(QStringLiteral("GB2312"), "GB2312");
    table[136] = big5;
    table[161] = windows(1253);
    table[162] = windows(1254);
    table[163] = windows(1258);
    table[177] = hebrew;
    table[178] = arabic;
    table[179] = arabic;
    table[180] = arabic;
    table[181] = hebrew;
    table[186] = windows(1257);
    table[204] = windows(1251);
    table[222] = macThai;
    table[238] = windows(1250);
    table[254] = platformEncoding(QStringLiteral("cp437"), "cp437");
    table[255] = platformEncoding(QStringLiteral("cp850"), "cp850");
    return table;
}

// The local static is filled on the first call and stays const, so references to its entries
// remain valid for the rest of the run.
const CharacterSetTable& cs()
{
    static const CharacterSetTable table = buildTable();
    return table;
}

// Gives 0 to 15, or -1 for anything else, which callers must test before using the value.
int hexDigitValue(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// These overloads give leadingHexValue one way to read a unit from each view type that
// QAnyStringView::visit can hand over.
char16_t codeUnit(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
char16_t codeUnit(QLatin1StringView text, qsizetype i)
{
    return text[i].unicode();
}
char16_t codeUnit(QUtf8StringView text, qsizetype i)
{
    // Where char is signed, byte 0xE9 would widen to 0xFFE9; the cast keeps it at 0xE9.
    return static_cast<unsigned char>(text[i]);
}

// The value of up to two hexadecimal digits from the start; reading stops at
// the first character that is not one.
template <typename View> int leadingHexValue(View text, qsizetype from)
{
    // "3B" gives 3 * 16 + 11 = 59, "4G" stops after the 4 and gives 4, and "G4" gives 0.
    int value = 0;
    for (qsizetype i = from; i < text.size() && i < from + 2; ++i) {
        const int digit = hexDigitValue(QChar(codeUnit(text, i)));
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// Returns a reference to static data, so callers need not copy the array. A number outside the
// table, such as 5, gets the fallback.
const TextEncoding& characterSetToEncoding(int32_t characterSet)
{
    static const TextEncoding unicode = unicodeEncoding();
    const auto& table = cs();
    const auto found = table.find(characterSet);
    return found == table.end() ? unicode : found->second;
}

QString convertEncoding(int32_t code, int32_t characterSet)
{
    // The check must come before the cast to size_t, which would turn a negative code into a huge
    // index.
    if (code < 0 || code > 0xFF) return QString(QChar(replacementCharacter));
    return QString(QChar(characterSetToEncoding(characterSet).characters[static_cast<size_t>(code)]));
}

// With character set 0, "a\'e9b" has its escape at 1; the digits give 233, which is U+00E9 in code
// page 1252, and copying resumes at 5 with "b". Four characters are consumed even when the last
// two are not digits.
QString convertEscapedCharacters(const QString& text, int32_t characterSet)
{
    static const QString escape = QStringLiteral("\\'");
    qsizetype found = text.indexOf(escape);
    if (found < 0) return text;

    QString converted;
    converted.reserve(text.size());
    qsizetype start = 0;
    while (found >= 0) {
        converted += QStringView(text).sliced(start, found - start);
        converted += convertEncoding(leadingHexValue(QStringView(text), found + 2), characterSet);
        // An escape cut off by the end of the text would put start past it: for "\'e", found + 4
        // is 4 but the size is 3. Holding it to the size keeps the final sliced call in range.
        start = std::min(found + 4, text.size());
        found = text.indexOf(escape, start);
    }
    converted += QStringView(text).sliced(start);
    return converted;
}

int32_t convertSymbolToUTFPointCode(int32_t code)
{
    if (code < 0 || code > 0xFF) return replacementCharacter;
    return RTFCharacterSetTables::macSymbol[static_cast<size_t>(code)];
}

QString binaryToHex(const QByteArray& bytes)
{
    return FTCPluginMethods::binaryToHex(bytes);
}

QByteArray hexToBinary(QAnyStringView text)
{
    return text.visit([](auto view) {
        // Integer division drops an odd last character: "7F0" makes one pair and the single byte
        // 0x7F.
        const qsizetype pairs = view.size() / 2;
        QByteArray bytes(pairs, Qt::Uninitialized);
        // The array starts uninitialized, which is sound because each index is assigned here. A
        // pair without valid digits becomes 0 rather than ending the loop, so the length is half
        // the input's whatever it holds.
        for (qsizetype k = 0; k < pairs; ++k)
            bytes[k] = static_cast<char>(leadingHexValue(view.first(2 * k + 2), 2 * k));
        return bytes;
    });
}

QString convertPNG(const PicturePtr& picture)
{
    if (!picture) throw NilObjectException(QStringLiteral("RTFUtilities.convertPNG: no picture"));
    // Width and height go out just as the picture reports them, with no conversion to twips.
    return QStringLiteral("{\\pict \\pngblip \\picw") + QString::number(picture->Width()) +
           QStringLiteral(" \\pich") + QString::number(picture->Height()) + QLatin1Char(' ') +
           FTCPluginMethods::binaryToHex(FTCPluginMethods::pictureToPNGString(picture)) + QLatin1Char('}');
}

QString colorToString(FTColor colour)
{
    return FTUtilities::colorToString(colour);
}

int32_t inchesToTWIPS(double inches)
{
    // A length that came from whole twips may land a hair below them.
    constexpr double allowance = 1e-6;
    const double twips = inches * 1440.0;
    // NaN fails both range comparisons below and would reach the integer cast, whose result is
    // then undefined.
    if (std::isnan(twips)) return 0;
    // The allowance takes the sign of the value, so it pushes away from zero on both sides:
    // 1007.9999999 becomes 1008 and -1007.9999999 becomes -1008, while 1007.5 still drops to 1007.
    const double truncated = std::trunc(twips + std::copysign(allowance, twips));
    // Limits are applied while the value is still a double, since casting one outside the 32-bit
    // range is undefined. Infinities end up here as well.
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

double TWIPSToInches(int32_t twips)
{
    // The divisor is a double, so 720 gives 0.5 and not 0.
    return twips / 1440.0;
}

} // namespace RTFUtilities
