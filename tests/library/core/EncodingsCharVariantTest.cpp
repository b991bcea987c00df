/*
 * Checks three small helpers: the shared encodings that Setup chooses, the tests on one-character
 * strings, and the letter-case forms of Variant values. The encodings are globals, so they are
 * read only after Setup has run.
 */
#include "library/core/VizuConstUtil_Char.h"
#include "library/core/VizuConstUtil_Encodings.h"
#include "library/core/VizuConstUtil_Variant.h"

#include <gtest/gtest.h>

TEST(VizuConstUtil_Encodings, SetupChoosesTheSharedEncodings)
{
    namespace E = VizuConstUtil_Encodings;
    E::Setup();
    EXPECT_EQ(E::g_Encoding_CheckSum, QStringConverter::Latin1);
    // The globals are listed by address so that one loop can compare them; the checksum encoding
    // above is the one that is not UTF-8.
    for (const auto* e : {&E::g_Encoding_Language_Key, &E::g_Encoding_Language_Value, &E::g_Encoding_Pref,
                          &E::g_Encoding_UTF, &E::g_Encoding_XML, &E::g_Encoding_File})
        EXPECT_EQ(*e, QStringConverter::Utf8);
    EXPECT_TRUE(E::DebugCheckEncoding(QStringLiteral("T.M"), QStringLiteral("x"), QStringConverter::Latin1));
}

// The argument is a string, so its length matters: "\r\n" is no line end and "12" no number,
// though each of their characters passes alone. The digits count as both hex and number, the
// letters a to f as hex only, in either case.
TEST(VizuConstUtil_Char, OneCharacterTests)
{
    const struct
    {
        QString c;
        bool eol, hex, num;
    } cases[] = {
        {"\r", true, false, false},      {"\n", true, false, false}, {"\r\n", false, false, false},
        {"", false, false, false},       {"0", false, true, true},   {"9", false, true, true},
        {"a", false, true, false},       {"F", false, true, false},  {"f", false, true, false},
        {"g", false, false, false},      {"G", false, false, false}, {"12", false, false, false},
        {"\u0663", false, false, false}, // Arabic-Indic three: a digit, but not an ASCII one
        {"\uFF21", false, false, false}, // full-width A
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuConstUtil_Char::IsEOL(c.c), c.eol) << qPrintable(c.c);
        EXPECT_EQ(VizuConstUtil_Char::IsHex(c.c), c.hex) << qPrintable(c.c);
        EXPECT_EQ(VizuConstUtil_Char::IsNum(c.c), c.num) << qPrintable(c.c);
    }
}

TEST(VizuConstUtil_Variant, CaseForms)
{
    EXPECT_EQ(VizuConstUtil_Variant::ToLower(Variant(true)), QStringLiteral("true"));
    EXPECT_EQ(VizuConstUtil_Variant::ToLower(Variant(false)), QStringLiteral("false"));
    EXPECT_EQ(VizuConstUtil_Variant::ToTitle(Variant(true)), QStringLiteral("True"));
    EXPECT_EQ(VizuConstUtil_Variant::ToUpper(Variant(QStringLiteral("Quillmate"))),
              QStringLiteral("QUILLMATE"));
    EXPECT_EQ(VizuConstUtil_Variant::ToLower(Variant(QStringLiteral("already lower"))),
              QStringLiteral("already lower"));
    // ToTitle also lowers what follows a first letter, so WORLD becomes World.
    EXPECT_EQ(VizuConstUtil_Variant::ToTitle(Variant(QStringLiteral("hello wide WORLD"))),
              QStringLiteral("Hello Wide World"));
    // Digits have no case, so the number just comes back as text.
    EXPECT_EQ(VizuConstUtil_Variant::ToUpper(Variant(42)), QStringLiteral("42"));
}
