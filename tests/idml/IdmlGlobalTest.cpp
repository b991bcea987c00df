/*
 * Checks the conversions between the IDML enums and their texts, the special-character test, the
 * reading of identifiers and the lifetime of the character constants. Case tables hold the inputs
 * beside the expected results; nothing loops over an enum itself, so a new member is covered only
 * once a row is added for it. A TestCapture collects the log beside the results, because a
 * fallback can return the same value as a proper match. The last test runs Setup and Takedown
 * itself and expects empty constants at both ends, so nothing earlier in the process may leave
 * them set up.
 */
#include "idml/IDML_Global.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>

namespace G = IDML_Global;
using CT = G::e_IDML_ContentType;
using LE = G::e_IDML_LineEndingType;
using VizuModule_Log::e_Level;

TEST(IDML_Global, EveryMemberConvertsToItsTextAndBack)
{
    const struct
    {
        CT type;
        const char* text;
    } contentTypes[] = {
        {CT::Text, "TEXT"},
        {CT::ParagraphBreak, "PARAGRAPH-BREAK"},
        {CT::PageItem, "PAGEITEM"},
        {CT::PageItemGenerated, "PAGEITEM-GENERATED"},
        {CT::Footnote, "FOOTNOTE"},
        {CT::FootnoteText, "FOOTNOTE-TEXT"},
        {CT::Table, "TABLE"},
        {CT::NextColumnBreak, "NEXT-COLUMN-BREAK"},
        {CT::NextFrameBreak, "NEXT-FRAME-BREAK"},
        {CT::NextPageBreak, "NEXT-PAGE-BREAK"},
        {CT::NextOddPageBreak, "NEXT-ODD-PAGE-BREAK"},
        {CT::NextEvenPageBreak, "NEXT-EVEN-PAGE-BREAK"},
        {CT::AutoPageNumber, "AUTO-PAGE-NUMBER"},
        {CT::NextPageNumber, "NEXT-PAGE-NUMBER"},
        {CT::PrevPageNumber, "PREV-PAGE-NUMBER"},
        {CT::TextVariableNumber, "TEXT-VARIABLE-NUMBER"},
        {CT::SectionMarker, "SECTION-MARKER"},
        {CT::RightIndentTab, "RIGHT-INDENT-TAB"},
        {CT::IndentHereTab, "INDENT-HERE-TAB"},
        {CT::EndNestedStyle, "END-NESTED-STYLE"},
        {CT::TextVariable, "TEXT-VARIABLE"},
        {CT::Hyperlink, "HYPERLINK"},
        {CT::CData, "CDATA"},
        {CT::Comment, "COMMENT"},
    };
    // Opened before both tables are walked, so the check at the end covers the conversions of
    // content types and of line endings alike.
    VizuModule_Log::TestCapture capture;
    for (const auto& [type, text] : contentTypes) {
        EXPECT_EQ(G::ContentTypeToString(type), QLatin1String(text));
        EXPECT_EQ(G::StringToContentType(QLatin1String(text)), type) << text;
    }
    // Line endings are spelled with underscores where content types use hyphens, and neither
    // converter accepts the other's spelling of a paragraph break.
    const struct
    {
        LE type;
        const char* text;
    } lineEndings[] = {
        {LE::LineBreak, "LINE_BREAK"},          {LE::ParagraphBreak, "PARAGRAPH_BREAK"},
        {LE::ColumnBreak, "COLUMN_BREAK"},      {LE::FrameBreak, "FRAME_BREAK"},
        {LE::PageBreak, "PAGE_BREAK"},          {LE::OddPageBreak, "ODD_PAGE_BREAK"},
        {LE::EvenPageBreak, "EVEN_PAGE_BREAK"},
    };
    for (const auto& [type, text] : lineEndings) {
        EXPECT_EQ(G::LineEndingToString(type), QLatin1String(text));
        EXPECT_EQ(G::StringToLineEnding(QLatin1String(text)), type) << text;
    }
    // Text and ParagraphBreak are also the fallback results, so their rows would pass even if
    // their texts were not recognised. Only the empty log proves that no conversion fell back.
    EXPECT_TRUE(capture.Messages().isEmpty());
}

// The story, the editor and plain text all take these, and only these, as one marker each.
TEST(IDML_Global, SpecialCharactersAreTheMarkedItems)
{
    const CT special[] = {CT::AutoPageNumber,     CT::NextPageNumber, CT::PrevPageNumber,
                          CT::TextVariableNumber, CT::SectionMarker,  CT::RightIndentTab,
                          CT::IndentHereTab,      CT::EndNestedStyle, CT::TextVariable};
    // Together with the list above this holds the 24 types of the conversion table, so a type
    // added there belongs in one of the two. The last entry is a number that ContentTypeToString
    // reports as unknown, and it must not count as special either.
    const CT other[] = {CT::Text,
                        CT::ParagraphBreak,
                        CT::PageItem,
                        CT::PageItemGenerated,
                        CT::Footnote,
                        CT::FootnoteText,
                        CT::Table,
                        CT::NextColumnBreak,
                        CT::NextFrameBreak,
                        CT::NextPageBreak,
                        CT::NextOddPageBreak,
                        CT::NextEvenPageBreak,
                        CT::Hyperlink,
                        CT::CData,
                        CT::Comment,
                        static_cast<CT>(1650)};
    for (const CT type : special)
        EXPECT_TRUE(G::IsSpecialCharacter(type)) << static_cast<int>(type);
    for (const CT type : other)
        EXPECT_FALSE(G::IsSpecialCharacter(type)) << static_cast<int>(type);
}

TEST(IDML_Global, UnknownValuesAndTextsFallBackWithAWarning)
{
    VizuModule_Log::TestCapture capture;
    EXPECT_EQ(G::ContentTypeToString(static_cast<CT>(999)), QStringLiteral("TEXT"));
    EXPECT_EQ(G::ContentTypeToString(static_cast<CT>(1650)), QStringLiteral("TEXT"));
    // An unknown line ending becomes a paragraph break, not a line break; 0 is therefore not the
    // value of a valid member.
    EXPECT_EQ(G::LineEndingToString(static_cast<LE>(0)), QStringLiteral("PARAGRAPH_BREAK"));
    // The whole list is compared, which fixes the order as well as the count: one warning for each
    // call, ending in the number that was passed.
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              (QStringList{QStringLiteral("IDML_Global.ContentTypeToString : Unknown content type: 999"),
                           QStringLiteral("IDML_Global.ContentTypeToString : Unknown content type: 1650"),
                           QStringLiteral("IDML_Global.LineEndingToString : Unknown line ending type: 0")}));
}

// Content type texts are trimmed and matched in any letter case. Line ending texts are matched in
// any letter case too, but a leading space makes them unknown.
TEST(IDML_Global, TextFormsAreMatchedAsEachConversionSays)
{
    const struct
    {
        const char* text;
        CT expected;
        bool warned;
    } contentTexts[] = {
        {"  paragraph-break ", CT::ParagraphBreak, false},
        {"PARAGRAPH_BREAK", CT::Text, true}, // the line-ending form
        {"", CT::Text, true},
    };
    for (const auto& [text, expected, warned] : contentTexts) {
        // A fresh capture for each row keeps the warning of one text from being counted for the
        // next.
        VizuModule_Log::TestCapture capture;
        EXPECT_EQ(G::StringToContentType(QString::fromLatin1(text)), expected) << text;
        // The warning quotes the text it was given, so for the empty text the line ends right
        // after the colon and space.
        const QStringList expectedLines =
            warned ? QStringList{QStringLiteral("IDML_Global.StringToContentType : Unknown content type: ") +
                                 QString::fromLatin1(text)}
                   : QStringList{};
        EXPECT_EQ(capture.Messages(e_Level::Warning), expectedLines) << text;
    }
    const struct
    {
        const char* text;
        LE expected;
        bool warned;
    } endingTexts[] = {
        {"line_break", LE::LineBreak, false},
        {" LINE_BREAK", LE::ParagraphBreak, true}, // not trimmed
        {"PARAGRAPH-BREAK", LE::ParagraphBreak, true},
    };
    for (const auto& [text, expected, warned] : endingTexts) {
        VizuModule_Log::TestCapture capture;
        EXPECT_EQ(G::StringToLineEnding(QString::fromLatin1(text)), expected) << text;
        // The row with the hyphenated text returns ParagraphBreak only as the fallback, the same
        // value a match would give; the one warning tells the two apart.
        EXPECT_EQ(capture.Messages(e_Level::Warning).size(), warned ? 1 : 0) << text;
    }
}

// The digits after a leading u, in either case, are read as hexadecimal: u1a3 is 1*256 + 10*16 + 3
// = 419, and in u1a3i4 the part from the i on does not count. With no digits after the u the
// result is 0 without an error, so 0 does not prove that a number was read. A missing u, or a
// value such as u100000000, gives -1 and an error.
TEST(IDML_Global, IdentifiersReadAsHexadecimalNumbers)
{
    const struct
    {
        const char* id;
        int32_t expected;
        bool logged;
    } cases[] = {
        {"u1a3", 419, false},     {"U1A3", 419, false}, {"u1a3i4", 419, false},
        {"u", 0, false},          {"uzz", 0, false},    {"u7fffffff", 2147483647, false},
        {"1a3", -1, true},        {"", -1, true},       {"abc", -1, true},
        {"u100000000", -1, true}, // beyond 32 bits names no object
    };
    for (const auto& [id, expected, logged] : cases) {
        VizuModule_Log::TestCapture capture;
        EXPECT_EQ(G::GetIDMLID(QString::fromLatin1(id)), expected) << id;
        const QStringList errors =
            logged ? QStringList{QStringLiteral("IDML_Global.GetIDMLID : Unknown ID format for IDML ID: ") +
                                 QString::fromLatin1(id)}
                   : QStringList{};
        EXPECT_EQ(capture.Messages(e_Level::Error), errors) << id;
    }
}

TEST(IDML_Global, SpecialCharactersExistBetweenSetupAndTakedown)
{
    const struct
    {
        // A pointer, because the table is built before Setup: a copy of the string would stay
        // empty and miss the later changes.
        const QString* constant;
        char16_t code;
    } constants[] = {
        {&G::g_Char_Tab, 0x0009},
        {&G::g_Char_NonBreakingSpace, 0x00A0},
        {&G::g_Char_DiscretionaryHypen, 0x00AD},
        {&G::g_Char_ForcedLineBreak, 0x2028},
        {&G::g_Char_FixedWidthNonBreakingSpace, 0x202F},
        {&G::g_Char_HairSpace, 0x200A},
        {&G::g_Char_ThinSpace, 0x2009},
        {&G::g_Char_SixthSpace, 0x2006},
        {&G::g_Char_QuarterSpace, 0x2005},
        {&G::g_Char_ThirdSpace, 0x2004},
        {&G::g_Char_EnSpace, 0x2002},
        {&G::g_Char_EmSpace, 0x2003},
        {&G::g_Char_PunctuationSpace, 0x2008},
        {&G::g_Char_FigureSpace, 0x2007},
        {&G::g_Char_FlushSpace, 0x2001},
        {&G::g_Char_ZeroWidthSpace, 0x200B},
        {&G::g_Char_ZeroWidthNonJoinerSpace, 0x200C},
    };
    for (const auto& [constant, code] : constants)
        EXPECT_TRUE(constant->isEmpty());
    G::Setup();
    for (const auto& [constant, code] : constants) {
        // Stops the test when a constant is not one character long, since at(0) on an empty string
        // would read out of range.
        ASSERT_EQ(constant->size(), 1);
        EXPECT_EQ(constant->at(0).unicode(), code);
    }
    EXPECT_EQ(G::g_Char_ForcedLineBreak.toUtf8(), QByteArray("\xE2\x80\xA8"));
    G::Takedown();
    for (const auto& [constant, code] : constants)
        EXPECT_TRUE(constant->isEmpty());
}
