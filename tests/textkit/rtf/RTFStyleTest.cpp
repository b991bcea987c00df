/*
 * Pins down the RTF words that character and paragraph styles produce, which of their attributes
 * count as defined, and how reader attributes turn into a style. The word tests go through
 * WordsOf, which puts the style into a new writer, lets it build its tables and only then asks for
 * the words, since font and colour numbers come from those tables. Each case starts from a new
 * style, applies its setup function and compares the complete string, trailing blank included.
 * ColourKeys looks at the colours a style hands over without needing a writer.
 */
#include "../base/KitTestSupport.h"
#include "framework/Dictionary.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFStyleAttributes.h"
#include "textkit/rtf/RTFWriter.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr FTColor red = 0xFF0000;
constexpr FTColor blue = 0x0000FF;

// The words of a style as the writer sees them once its tables are built:
// the style is added to a writer whose only font is the style's, so fonts are
// "\f0"; colours count from black (1), then the style's background and text.
QString WordsOf(const RTFCharacterStylePtr& style)
{
    RTFWriter writer;
    // A paragraph style arrives here as a pointer to its base type, so the cast decides which of
    // the writer's two style lists it joins.
    if (auto paragraph = std::dynamic_pointer_cast<RTFParagraphStyle>(style))
        writer.addParagraphStyle(paragraph);
    else
        writer.addCharacterStyle(style);
    // Called for its side effect: it fills the font and colour tables in which getAttributes looks
    // up its numbers. The returned text is not needed.
    writer.getRTF();
    return style->getAttributes(writer);
}

QStringList ColourKeys(const RTFCharacterStyle& style)
{
    Dictionary colours;
    // The colours become dictionary keys, so a style whose text and background are equal yields
    // one key, not two.
    style.findColors(colours);
    QStringList keys;
    for (const Variant& key : colours.Keys())
        keys << key.ToText();
    return keys;
}

using StyleSetup = std::function<void(RTFCharacterStyle&)>;

TEST(RTFCharacterStyleTest, WordsFollowValuesAndDefinedColours)
{
    const struct
    {
        const char* what;
        StyleSetup setup;
        const char* words;
    } cases[] = {
        {"name only", [](RTFCharacterStyle&) {}, ""},
        {"everything, in its fixed order",
         [](RTFCharacterStyle& s) {
             // The setters run in nearly the reverse of the written order, which shows that the
             // style fixes the order and not the caller. Size 12 is written in half-points as 24.
             // Black holds number 1, the blue background 2 and the red text 3, hence \cf3 and \cb2
             // in the result.
             s.setTextColor(red);
             s.setBackgroundColor(blue);
             s.setStrikeThrough(true);
             s.setUnderline(true);
             s.setItalic(true);
             s.setBold(true);
             s.setFontSize(12);
             s.setFontName(QStringLiteral("Arial"));
         },
         "\\f0 \\fs24 \\b \\i \\ul \\strike \\cf3 \\cb2 "},
        {"switches defined as off write nothing",
         [](RTFCharacterStyle& s) {
             // Off is written as nothing rather than as \b0 and the like, so the words alone
             // cannot tell a switch defined as off from one left undefined.
             s.setBold(false);
             s.setItalic(false);
             s.setUnderline(false);
             s.setStrikeThrough(false);
         },
         ""},
        {"size 11", [](RTFCharacterStyle& s) { s.setFontSize(11); }, "\\fs22 "},
        {"size 0", [](RTFCharacterStyle& s) { s.setFontSize(0); }, ""},
        {"negative size", [](RTFCharacterStyle& s) { s.setFontSize(-4); }, ""},
        {"script level never written", [](RTFCharacterStyle& s) { s.setScriptLevel(1); }, ""},
        {"black is a colour like any other", [](RTFCharacterStyle& s) { s.setTextColor(0); }, "\\cf1 "},
        {"equal text and background colours share a number",
         [](RTFCharacterStyle& s) {
             // Black is 1 and red is entered once as 2, so both words carry the same number.
             s.setTextColor(red);
             s.setBackgroundColor(red);
         },
         "\\cf2 \\cb2 "},
    };
    for (const auto& c : cases) {
        // A setter leaves its attribute defined, so each case needs a style of its own.
        auto style = std::make_shared<RTFCharacterStyle>(QStringLiteral("Style"));
        c.setup(*style);
        EXPECT_EQ(WordsOf(style), QString::fromLatin1(c.words)) << c.what;
    }
}

TEST(RTFCharacterStyleTest, ColoursGatheredOnlyWhenDefined)
{
    RTFCharacterStyle none(QStringLiteral("None"));
    EXPECT_TRUE(ColourKeys(none).isEmpty());

    RTFCharacterStyle both(QStringLiteral("Both"));
    both.setTextColor(red);
    both.setBackgroundColor(blue);
    // A key is the decimal text of red, green and blue: 0x0000FF becomes "0 0 255". Blue, the
    // background, is listed first although the text colour was set first.
    EXPECT_EQ(ColourKeys(both), QStringList({QStringLiteral("0 0 255"), QStringLiteral("255 0 0")}));

    RTFCharacterStyle same(QStringLiteral("Same"));
    same.setTextColor(red);
    same.setBackgroundColor(red);
    EXPECT_EQ(ColourKeys(same), QStringList({QStringLiteral("255 0 0")}));
}

TEST(RTFCharacterStyleTest, FromReaderAttributes)
{
    RTFStyleAttributes off;
    const RTFCharacterStyle plain(off);
    EXPECT_EQ(plain.getStyleName(), QString());
    EXPECT_EQ(plain.getStyleNumber(), 0);
    // Reader attributes hold a plain value for these seven, with no mark for "not given", so the
    // style takes them as defined even when they are off. Only the two colours have a use flag,
    // and it decides whether they are defined.
    const bool definedWhenOff[] = {plain.isBoldDefined(),        plain.isFontNameDefined(),
                                   plain.isFontSizeDefined(),    plain.isItalicDefined(),
                                   plain.isScriptLevelDefined(), plain.isStrikeThroughDefined(),
                                   plain.isUnderlineDefined()};
    for (const bool defined : definedWhenOff)
        EXPECT_TRUE(defined);
    EXPECT_FALSE(plain.isTextColorDefined());
    EXPECT_FALSE(plain.isBackgroundColorDefined());
    EXPECT_EQ(WordsOf(std::make_shared<RTFCharacterStyle>(off)), QString()) << "all off writes nothing";

    RTFStyleAttributes on;
    on.bold = true;
    on.italic = true;
    on.font.font = QStringLiteral("Palatino");
    on.fontSize = 9;
    // Negative levels are kept as they are. The level can be read back from the style even though
    // it never appears among the words.
    on.scriptLevel = -1;
    on.textColor = red;
    on.useForegroundColor = true;
    on.backgroundColor = blue; // not used: stays undefined
    on.characterStyle = 7;
    const RTFCharacterStyle style(on);
    EXPECT_TRUE(style.getBold());
    EXPECT_TRUE(style.getItalic());
    EXPECT_EQ(style.getFontName(), QStringLiteral("Palatino"));
    EXPECT_EQ(style.getFontSize(), 9);
    EXPECT_EQ(style.getScriptLevel(), -1);
    EXPECT_TRUE(style.isTextColorDefined());
    EXPECT_EQ(style.getTextColor(), red);
    EXPECT_FALSE(style.isBackgroundColorDefined());
    EXPECT_EQ(style.getStyleNumber(), 0) << "the reader's style number is not taken";
}

TEST(RTFCharacterStyleTest, NameAloneDefinesNothing)
{
    const RTFCharacterStyle style(QStringLiteral("Emphasis"));
    EXPECT_EQ(style.getStyleName(), QStringLiteral("Emphasis"));
    EXPECT_FALSE(style.isBoldDefined() || style.isFontNameDefined() || style.isFontSizeDefined() ||
                 style.isItalicDefined() || style.isScriptLevelDefined() || style.isStrikeThroughDefined() ||
                 style.isUnderlineDefined() || style.isTextColorDefined() ||
                 style.isBackgroundColorDefined());

    RTFCharacterStyle numbered(QStringLiteral("N"));
    // The number is bookkeeping for the style sheet; setting it must not make any formatting count
    // as defined.
    numbered.setStyleNumber(4);
    EXPECT_EQ(numbered.getStyleNumber(), 4);
    EXPECT_FALSE(numbered.isBoldDefined());
}

using ParagraphSetup = std::function<void(RTFParagraphStyle&)>;

TEST(RTFParagraphStyleTest, ParagraphWordsComeFirstInTheirOrder)
{
    // Lengths go in as inches and come out as twips, 1440 to the inch: 0.5 gives 720 and -0.25
    // gives -360. Line spacing is counted in 240ths of a line, so 1.5 gives 360 and 1.15 gives
    // 276. Alignments 0 and 4 are written as left, just like 1.
    const struct
    {
        const char* what;
        ParagraphSetup setup;
        const char* words;
    } cases[] = {
        {"name only", [](RTFParagraphStyle&) {}, ""},
        {"alignment 1", [](RTFParagraphStyle& s) { s.setAlignment(1); }, "\\ql "},
        {"alignment 2", [](RTFParagraphStyle& s) { s.setAlignment(2); }, "\\qc "},
        {"alignment 3", [](RTFParagraphStyle& s) { s.setAlignment(3); }, "\\qr "},
        {"alignment 0", [](RTFParagraphStyle& s) { s.setAlignment(0); }, "\\ql "},
        {"alignment 4", [](RTFParagraphStyle& s) { s.setAlignment(4); }, "\\ql "},
        {"left margin", [](RTFParagraphStyle& s) { s.setLeftMargin(0.5); }, "\\li720 "},
        {"hanging first indent", [](RTFParagraphStyle& s) { s.setFirstIndent(-0.25); }, "\\fi-360 "},
        {"defined zero margins and indent are written",
         [](RTFParagraphStyle& s) {
             // For indent and margins it is enough to be defined: zero still gets its word, which
             // can undo a value set elsewhere.
             s.setFirstIndent(0);
             s.setLeftMargin(0);
             s.setRightMargin(0);
         },
         "\\fi0 \\li0 \\ri0 "},
        {"defined zero spaces and spacing are not",
         [](RTFParagraphStyle& s) {
             // For spaces and line spacing a zero is left out although it is defined. The before
             // space is compared with zero and not required to be positive, as the next case
             // shows: -0.1 inch is written as -144.
             s.setBeforeSpace(0);
             s.setAfterSpace(0);
             s.setLineSpacing(0);
         },
         ""},
        {"negative before space", [](RTFParagraphStyle& s) { s.setBeforeSpace(-0.1); }, "\\sb-144 "},
        {"line spacing 1.5", [](RTFParagraphStyle& s) { s.setLineSpacing(1.5); }, "\\sl360 \\slmult1 "},
        {"line spacing rounded to whole 240ths", [](RTFParagraphStyle& s) { s.setLineSpacing(1.15); },
         "\\sl276 \\slmult1 "},
        {"paragraph background never written",
         [](RTFParagraphStyle& s) { s.setParagraphBackgroundColor(red); }, ""},
        {"centred, spaced, indented, then the character words",
         [](RTFParagraphStyle& s) {
             // The paragraph words come before \b although bold is set first. The after space of
             // 0.125 inch gives 180 twips, and the before space of 0 leaves no word.
             s.setBold(true);
             s.setLineSpacing(1);
             s.setLeftMargin(0.5);
             s.setAfterSpace(0.125);
             s.setBeforeSpace(0);
             s.setAlignment(2);
         },
         "\\qc \\sa180 \\li720 \\sl240 \\slmult1 \\b "},
        {"every paragraph word",
         [](RTFParagraphStyle& s) {
             // Set in mixed order, written as alignment, first indent, before and after space,
             // left and right margin, line spacing. The writer puts the words set directly on a
             // paragraph in a different order, so the two expected strings cannot be derived from
             // each other.
             s.setRightMargin(0.25);
             s.setLeftMargin(1);
             s.setAfterSpace(0.1);
             s.setBeforeSpace(0.2);
             s.setFirstIndent(0.3);
             s.setAlignment(3);
             s.setLineSpacing(2);
         },
         "\\qr \\fi432 \\sb288 \\sa144 \\li1440 \\ri360 \\sl480 \\slmult1 "},
    };
    for (const auto& c : cases) {
        auto style = std::make_shared<RTFParagraphStyle>(QStringLiteral("Body"));
        c.setup(*style);
        EXPECT_EQ(WordsOf(style), QString::fromLatin1(c.words)) << c.what;
    }
}

TEST(RTFParagraphStyleTest, ParagraphBackgroundIsNoColourOfTheTable)
{
    RTFParagraphStyle style(QStringLiteral("Shaded"));
    // The colour is stored and defined, yet it gives no word and no key, so the colour table gets
    // no entry that nothing refers to.
    style.setParagraphBackgroundColor(red);
    EXPECT_TRUE(style.isParagraphBackgroundColorDefined());
    EXPECT_TRUE(ColourKeys(style).isEmpty());
}

TEST(RTFParagraphStyleTest, SettersDefineTheirAttributeOnly)
{
    RTFParagraphStyle style(QStringLiteral("P"));
    // Zero on purpose: being defined is a state of its own and cannot be read from the value.
    style.setBeforeSpace(0);
    style.setLineSpacing(1.5);
    EXPECT_TRUE(style.isBeforeSpaceDefined());
    EXPECT_TRUE(style.isLineSpacingDefined());
    EXPECT_DOUBLE_EQ(style.getLineSpacing(), 1.5);
    EXPECT_FALSE(style.isAfterSpaceDefined() || style.isAlignmentDefined() || style.isFirstIndentDefined() ||
                 style.isLeftMarginDefined() || style.isRightMarginDefined() ||
                 style.isParagraphBackgroundColorDefined() || style.isBoldDefined());
}

TEST(RTFStyleAttributesTest, NestedLevelCopiesAndStaysApart)
{
    RTFStyleAttributes outer;
    EXPECT_EQ(outer.unicodeSkipCount, 1);
    EXPECT_EQ(outer.font.characterSet, -1);
    outer.bold = true;
    outer.scriptLevel = 1;
    outer.font.font = QStringLiteral("Times");
    outer.font.characterSet = 0;

    // The constructor takes a pointer to the enclosing level but copies its values, so the two are
    // independent from here on.
    RTFStyleAttributes inner(&outer);
    EXPECT_TRUE(inner.bold);
    EXPECT_EQ(inner.scriptLevel, 1);
    EXPECT_EQ(inner.font.font, QStringLiteral("Times"));

    inner.font.font = QStringLiteral("Courier");
    // Reset follows a change on the inner level, so the checks on the outer one cover both
    // operations at once.
    inner.reset();
    EXPECT_EQ(outer.font.font, QStringLiteral("Times")) << "the enclosing level keeps its font";
    EXPECT_TRUE(outer.bold);
    EXPECT_FALSE(inner.bold);
    EXPECT_EQ(inner.scriptLevel, 0);
    EXPECT_EQ(inner.backgroundColor, 0xFFFFFFu);
    EXPECT_FALSE(inner.useBackgroundColor);
    // The inner level had copied character set 0, which counts as having one; reset must take it
    // away again.
    EXPECT_FALSE(inner.font.hasCharSet());
    EXPECT_TRUE(inner.font.font.isEmpty());
}

} // namespace
