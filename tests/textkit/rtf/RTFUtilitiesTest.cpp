#include "textkit/rtf/RTFUtilities.h"

#include "../base/KitTestSupport.h"
#include "framework/Exceptions.h"
#include "textkit/pictures/FTCPluginMethods.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QImage>

using namespace RTFUtilities;

namespace {

QString Char(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

TEST(RTFUtilitiesTest, CharacterSetsMapToTheirEncodings)
{
    const struct
    {
        int32_t characterSet;
        const char* name;
    } cases[] = {
        {0, "windows-1252"},   {1, "windows-1252"},   {2, "x-mac-symbol"},
        {77, "macintosh"},     {78, "Shift_JIS"},     {128, "Shift_JIS"},
        {82, "Johab"},         {130, "Johab"},        {88, "x-mac-roman-latin1"},
        {134, "GB2312"},       {179, "windows-1256"}, {180, "windows-1256"},
        {181, "windows-1255"}, {222, "x-mac-thai"},   {255, "cp850"},
        {3, "UTF-8"},          {256, "UTF-8"},        {-1, "UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterSetToEncoding(c.characterSet).name, QString::fromLatin1(c.name))
            << "charset " << c.characterSet;
}

TEST(RTFUtilitiesTest, ByteDecodesInItsCharacterSet)
{
    const struct
    {
        int32_t code;
        int32_t characterSet;
        char32_t expected;
    } cases[] = {
        {0xE9, 0, U'\u00E9'},   // windows-1252
        {0x80, 0, U'\u20AC'},   // the euro sign of 1252, not a C1 control
        {0x80, 1, U'\u20AC'},   // the system default decodes every high byte
        {0x9F, 1, U'\u0178'},   // Y with diaeresis of 1252
        {0xE9, 77, U'\u00C8'},  // Mac Roman
        {0xE9, -1, U'\u00E9'},  // no character set: the Unicode character of the code
        {0x85, 300, U'\u0085'}, // outside the table likewise
        {0xE9, 204, U'\u0439'}, // windows-1251
        {0xE9, 85, U'\u03B9'},  // Mac Greek
        {0x82, 254, U'\u00E9'}, // cp437
        {0x82, 255, U'\u00E9'}, // cp850
        {0xE9, 88, U'\u00E9'},  // Mac Roman Latin-1 keeps the Latin-1 layout
        {0xB7, 2, U'\u2022'},   // Mac Symbol
        {0xE0, 83, U'\u05D0'},  // Mac Hebrew
        {0xC7, 84, U'\u0627'},  // Mac Arabic
        {0xA1, 87, U'\u0E01'},  // Mac Thai
        {0x81, 79, U'\u20A9'},  // a single byte of Mac Korean
        {0x41, 128, U'A'},      // ASCII inside a double-byte set
        {0xB1, 128, U'\uFF71'}, // half-width katakana stands alone in Shift_JIS
        {0x82, 128, U'\uFFFD'}, // a lone lead byte
        {0xB0, 82, U'\uFFFD'},  // Johab: every high byte leads
        {0xA4, 136, U'\uFFFD'}, // Big5 lead byte
        {0xA0, 128, U'\uFFFD'}, // unmapped in Shift_JIS
        {0x1E9, 0, U'\uFFFD'},  // not a byte
        {-1, 0, U'\uFFFD'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertEncoding(c.code, c.characterSet), Char(c.expected))
            << "code " << c.code << " charset " << c.characterSet;
}

// A converter missing from the platform would leave its set decoding nothing
// above ASCII. Johab has no single high byte to decode.
TEST(RTFUtilitiesTest, EveryTableSetDecodesHighBytes)
{
    for (const int32_t characterSet :
         {0,   1,   2,   77,  78,  79,  80,  81,  83,  84,  85,  86,  87,  88,  89,
          128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 254, 255}) {
        const TextEncoding& encoding = characterSetToEncoding(characterSet);
        const auto decoded = std::count_if(encoding.characters.begin() + 0x80, encoding.characters.end(),
                                           [](char16_t c) { return c != 0xFFFD; });
        EXPECT_GT(decoded, 0) << "charset " << characterSet << " (" << encoding.name.toStdString() << ")";
    }
}

TEST(RTFUtilitiesTest, EscapesInTextAreReplacedOneByteEach)
{
    const struct
    {
        const char16_t* text;
        int32_t characterSet;
        const char16_t* expected;
    } cases[] = {
        {u"Caf\\'e9", 0, u"Caf\u00E9"},
        {u"Caf\\'E9", 77, u"Caf\u00C8"},
        {u"Caf\\'e9", -1, u"Caf\u00E9"},
        {u"no escapes \\here", 0, u"no escapes \\here"},
        {u"\\'41\u00DC-\\'42\\'43", 0, u"A\u00DC-BC"}, // text between escapes unchanged
        {u"\\'82\\'a0", 128, u"\uFFFD\uFFFD"},         // never joined into one character
        {u"x\\'e", -1, u"x\u000E"},                    // one digit left at the end
        {u"x\\'4z!", -1, u"x\u0004!"},                 // digits read as far as they go
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertEscapedCharacters(QString::fromUtf16(c.text), c.characterSet),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();

    // No digit gives the character 0.
    const QString nul(QChar(0));
    EXPECT_EQ(convertEscapedCharacters(QStringLiteral("x\\'zz!"), -1),
              QStringLiteral("x") + nul + QStringLiteral("!"));
    EXPECT_EQ(convertEscapedCharacters(QStringLiteral("x\\'"), -1), QStringLiteral("x") + nul)
        << "at the very end";
}

TEST(RTFUtilitiesTest, SymbolCodesMapToUnicode)
{
    const struct
    {
        int32_t code;
        int32_t expected;
    } cases[] = {
        {183, 0x2022},  {97, 0x03B1},   {65, 0x0391},   {32, 0x20},
        {0x22, 0x2200}, {0xA0, 0x20AC}, {0xE2, 0x00AE}, // the first unit of a two-unit mapping
        {0xFF, 0xFFFD}, {0x80, 0xFFFD}, {256, 0xFFFD},  {-5, 0xFFFD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertSymbolToUTFPointCode(c.code), c.expected) << "code " << c.code;
}

TEST(RTFUtilitiesTest, HexTextBecomesBytes)
{
    const struct
    {
        const char* hex;
        QByteArray expected;
    } cases[] = {
        {"4a4B", QByteArray("\x4A\x4B")},
        {"", QByteArray()},
        {"000AFF", QByteArray("\x00\x0A\xFF", 3)},
        {"4a4", QByteArray("\x4A")}, // the lone last digit is ignored
        {"4Z", QByteArray("\x04")},  // digits as far as they go
        {"Z4zz", QByteArray("\x00\x00", 2)},
        {" 4a", QByteArray("\x00", 1)}, // a blank is a character of a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexToBinary(QString::fromLatin1(c.hex)), c.expected) << c.hex;
        EXPECT_EQ(hexToBinary(QByteArray(c.hex)), c.expected) << c.hex << " as bytes";
    }
}

TEST(RTFUtilitiesTest, BytesBecomeHexTextAndBack)
{
    EXPECT_EQ(binaryToHex(QByteArray("\x00\x0A\xFF", 3)), QStringLiteral("000AFF"));
    EXPECT_EQ(binaryToHex(QByteArray()), QString());

    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    EXPECT_EQ(hexToBinary(binaryToHex(every)), every);
}

TEST(RTFUtilitiesTest, PictureBecomesPngGroup)
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    const auto picture = std::make_shared<Picture>(image);

    const QString group = convertPNG(picture);
    const QString head = QStringLiteral("{\\pict \\pngblip \\picw16 \\pich8 ");
    ASSERT_TRUE(group.startsWith(head + QStringLiteral("89504E470D0A1A0A"))) << group.left(60).toStdString();
    ASSERT_TRUE(group.endsWith(QLatin1Char('}')));

    const QString data = group.mid(head.size(), group.size() - head.size() - 1);
    EXPECT_FALSE(data.contains(QLatin1Char(' '))) << "no blank or line break in the data";
    const PicturePtr back = FTCPluginMethods::PNGStringToPicture(hexToBinary(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Image().convertToFormat(QImage::Format_ARGB32), image);

    EXPECT_THROW(convertPNG(nullptr), NilObjectException);
}

TEST(RTFUtilitiesTest, ColourKeys)
{
    EXPECT_EQ(colorToString(0x000000), QStringLiteral("0 0 0"));
    EXPECT_EQ(colorToString(0xFF8000), QStringLiteral("255 128 0"));
    EXPECT_EQ(colorToString(0x0A0B0C), QStringLiteral("10 11 12"));
}

TEST(RTFUtilitiesTest, InchesToTwips)
{
    const struct
    {
        double inches;
        int32_t twips;
    } cases[] = {
        {8.5, 12240},
        {11.0, 15840},
        {0.5, 720},
        {-0.25, -360},
        {1.9999, 2879}, // the fraction is dropped, not rounded
        {-1.9999, -2879},
        {0.0, 0},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inchesToTWIPS(c.inches), c.twips) << c.inches;
    EXPECT_DOUBLE_EQ(TWIPSToInches(720), 0.5);
}

TEST(RTFUtilitiesTest, TwipsSurviveTheWayThroughInches)
{
    for (int32_t twips = -20000; twips <= 20000; ++twips)
        ASSERT_EQ(inchesToTWIPS(TWIPSToInches(twips)), twips);
    for (const int32_t twips : {1000000, 123456789, std::numeric_limits<int32_t>::max() - 1})
        EXPECT_EQ(inchesToTWIPS(TWIPSToInches(twips)), twips);
}

} // namespace
