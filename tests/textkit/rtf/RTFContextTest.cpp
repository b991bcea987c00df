/*
 * Pins the exact RTF text that a context writes, and how contexts nest, compare, copy and dump. A
 * context is filled field by field and turned into RTF with a writer, whose font and colour tables
 * supply the numbers behind words such as \f0 and \cf3. The tables must therefore be built before
 * a context that names a font or colour is written. Groups hang below a paragraph's context and
 * are written inside it. Comparing and copying work on character and style attributes and leave
 * layout measures and content alone.
 */
#include "textkit/rtf/RTFContext.h"

#include "../base/KitTestSupport.h"
#include "framework/Dictionary.h"
#include "textkit/rtf/RTFWriter.h"

#include <functional>
#include <gtest/gtest.h>

using RTFUtilities::RTFAlignment;

namespace {

// Colours are packed as 0xRRGGBB; the colour table test below reads blue back as "0 0 255".
constexpr FTColor red = 0xFF0000;
constexpr FTColor blue = 0x0000FF;

// A writer whose tables know the font "Arial" (\f0) and the colours black
// (1), red (2) and blue (3), for contexts written on their own.
class TablesWriter : public RTFWriter
{
public:
    TablesWriter()
    {
        setFont(QStringLiteral("Arial"));
        setBackgroundColor(red); // gathered before the text colour
        setForegroundColor(blue);
        // The returned text is dropped. The call is here for the tables, which the tests' contexts
        // look their numbers up in.
        getRTF();
    }
};

using ContextSetup = std::function<void(RTFContext&)>;

TEST(RTFContextTest, WordsInTheirOrder)
{
    // Each row fills a fresh context and gives its exact RTF. Font sizes are written in half
    // points (12 gives 24) and line spacing in 240ths of a line (1.5 gives 360). 1.0013 * 240 is
    // 240.312, which must come out as the whole number 240.
    const struct
    {
        const char* what;
        ContextSetup setup;
        const char* rtf;
    } cases[] = {
        {"fresh context", [](RTFContext&) {}, ""},
        {"text alone", [](RTFContext& c) { c.text = QStringLiteral("abc"); }, "abc"},
        {"font size 12", [](RTFContext& c) { c.fontSize = 12; }, "\\fs24 "},
        {"line spacing 1.5", [](RTFContext& c) { c.lineSpacing = 1.5; }, "\\sl360 \\slmult1 "},
        {"line spacing as a whole number of 240ths", [](RTFContext& c) { c.lineSpacing = 1.0013; },
         "\\sl240 \\slmult1 "},
        {"hanging indent", [](RTFContext& c) { c.firstIndent = -0.25; }, "\\fi-360 "},
        {"spaces of 0 or below write nothing",
         [](RTFContext& c) {
             c.beforeSpace = -0.5;
             c.afterSpace = 0;
             c.lineSpacing = -1;
         },
         ""},
        {"margins and indent whenever not 0",
         [](RTFContext& c) {
             // Lengths are inches written as twips, 1440 to the inch: -0.5 gives -720 and 0.25
             // gives 360. Unlike the spaces above, a negative margin is kept.
             c.leftMargin = -0.5;
             c.rightMargin = 0.25;
         },
         "\\li-720 \\ri360 "},
        {"character background twice",
         [](RTFContext& c) {
             // Red is entry 2 in the tables of TablesWriter, so both background words carry a 2.
             // Without the flag on the next line neither would be written.
             c.backgroundColor = red;
             c.useBackgroundColor = true;
         },
         "\\chshdng0\\chcbpat2 \\cb2 "},
        {"colour without its flag is not written", [](RTFContext& c) { c.foregroundColor = red; }, ""},
        {"picture before text",
         [](RTFContext& c) {
             // The text is set first and still comes out last: the order of the words is fixed by
             // the writing, not by the assignments.
             c.text = QStringLiteral("text");
             c.pictData = QStringLiteral("{\\pict}");
         },
         "{\\pict}"},
        {"page break runs into the alignment",
         [](RTFContext& c) {
             // \pagebb has no space of its own after it; the backslash of the alignment word is
             // what ends it.
             c.pageBreak = true;
             c.alignment = RTFAlignment::Left;
         },
         "\\pagebb\\ql "},
        {"plain writes nothing", [](RTFContext& c) { c.plain = true; }, ""},
        {"subscript with its size", [](RTFContext& c) { c.setSubscript(9); }, "\\fs18 \\sub "},
        {"superscript", [](RTFContext& c) { c.setSuperscript(9); }, "\\fs18 \\super "},
        {"tab stops in the order added",
         [](RTFContext& c) {
             // 2 inches goes in before 0.5 and stays in front, so the stops are not sorted by
             // position.
             c.addTabStop(2);
             c.addTabStop(0.5);
         },
         "\\tx2880 \\tx720 "},
        {"font and colours from the writer's tables",
         [](RTFContext& c) {
             // The table holds "Arial", so this finds \f0 only if letter case is ignored. The
             // expected text also shows the paragraph's background word coming before the
             // character words.
             c.font = QStringLiteral("ARIAL");
             c.foregroundColor = blue;
             c.useForegroundColor = true;
             c.paragraphBackgroundColor = red;
             c.useParagraphBackgroundColor = true;
         },
         "\\cbpat2 \\f0 \\cf3 "},
    };
    // One writer serves all rows, so the expected numbers rely on its tables staying as its
    // constructor left them.
    TablesWriter writer;
    for (const auto& c : cases) {
        RTFContext context;
        c.setup(context);
        EXPECT_EQ(context.getRTF(writer), QString::fromLatin1(c.rtf)) << c.what;
    }
}

TEST(RTFContextTest, AlignmentWords)
{
    // Values from 0 to 3 each have a word and the values around them write nothing. A fresh
    // context writes nothing either, so its alignment starts outside 0 to 3.
    const struct
    {
        int32_t value;
        const char* rtf;
    } cases[] = {{0, "\\ql "}, {1, "\\qc "}, {2, "\\qr "}, {3, "\\qf "}, {4, ""}, {5, ""}, {-1, ""}};
    TablesWriter writer;
    for (const auto& c : cases) {
        RTFContext context;
        context.alignment = static_cast<RTFAlignment>(c.value);
        EXPECT_EQ(context.getRTF(writer), QString::fromLatin1(c.rtf)) << "alignment " << c.value;
    }
}

TEST(RTFContextTest, GroupsStartPlainAndFollowTheContent)
{
    TablesWriter writer;
    RTFContext paragraph;
    paragraph.bold = true;
    paragraph.text = QStringLiteral("p");
    // Kept so that the same group can be written on its own at the end, where it has no braces:
    // the enclosing context adds them.
    const RTFContextPtr run = paragraph.newSubcontext();
    run->text = QStringLiteral("r");
    // This group has formatting but no text, and it is still written, as {\i }.
    paragraph.newSubcontext()->italic = true;
    EXPECT_EQ(paragraph.getRTF(writer), QStringLiteral("\\b p{r}{\\i }"));
    EXPECT_EQ(run->getRTF(writer), QStringLiteral("r")) << "a new group is not bold";
}

TEST(RTFContextTest, ColoursAndFontsIncludeTheGroups)
{
    RTFContext paragraph;
    paragraph.font = QStringLiteral("Arial");
    paragraph.paragraphBackgroundColor = 0xFFFFFF;
    paragraph.useParagraphBackgroundColor = true;
    paragraph.backgroundColor = red; // flag off: not a colour of the table
    const RTFContextPtr run = paragraph.newSubcontext();
    // The same font as the paragraph's apart from letter case, so it must not add an entry; the
    // first spelling met is the one kept.
    run->font = QStringLiteral("ARIAL");
    run->foregroundColor = blue;
    run->useForegroundColor = true;
    run->backgroundColor = blue;
    run->useBackgroundColor = true;
    paragraph.newSubcontext()->font = QStringLiteral("Courier");

    Dictionary fonts;
    paragraph.findFontNames(fonts);
    EXPECT_EQ(fonts.Count(), 2);
    EXPECT_EQ(fonts.Key(0).ToText(), QStringLiteral("Arial"));
    EXPECT_EQ(fonts.Key(1).ToText(), QStringLiteral("Courier"));

    Dictionary colours;
    // The paragraph's white comes before the group's blue, blue is entered once although the group
    // uses it for text and background, and red stays out. The keys are decimal red, green and blue
    // parts.
    paragraph.findColors(colours);
    EXPECT_EQ(colours.Count(), 2);
    EXPECT_EQ(colours.Key(0).ToText(), QStringLiteral("255 255 255"));
    EXPECT_EQ(colours.Key(1).ToText(), QStringLiteral("0 0 255"));
}

// The result tells equal (0) from different (-1) and is the same both ways round, so it gives no
// order to sort by.
TEST(RTFContextTest, CompareLooksAtTheCopiedAttributesOnly)
{
    const struct
    {
        const char* what;
        ContextSetup change;
        int32_t expected;
    } cases[] = {
        {"after space", [](RTFContext& c) { c.afterSpace = 1; }, -1},
        {"alignment", [](RTFContext& c) { c.alignment = RTFAlignment::Right; }, -1},
        {"background colour", [](RTFContext& c) { c.backgroundColor = red; }, -1},
        {"before space", [](RTFContext& c) { c.beforeSpace = 1; }, -1},
        {"bold", [](RTFContext& c) { c.bold = true; }, -1},
        {"character style", [](RTFContext& c) { c.characterStyleName = QStringLiteral("Other"); }, -1},
        {"font", [](RTFContext& c) { c.font = QStringLiteral("Courier"); }, -1},
        {"font size", [](RTFContext& c) { c.fontSize = 13; }, -1},
        {"paragraph background", [](RTFContext& c) { c.paragraphBackgroundColor = red; }, -1},
        {"text colour", [](RTFContext& c) { c.foregroundColor = red; }, -1},
        {"italic", [](RTFContext& c) { c.italic = true; }, -1},
        {"page break", [](RTFContext& c) { c.pageBreak = true; }, -1},
        {"paragraph style", [](RTFContext& c) { c.paragraphStyleName = QStringLiteral("Other"); }, -1},
        {"plain", [](RTFContext& c) { c.plain = true; }, -1},
        {"strike-through", [](RTFContext& c) { c.strikeThrough = true; }, -1},
        {"underline", [](RTFContext& c) { c.underline = true; }, -1},
        {"background flag", [](RTFContext& c) { c.useBackgroundColor = true; }, -1},
        {"text colour flag", [](RTFContext& c) { c.useForegroundColor = true; }, -1},
        {"paragraph background flag", [](RTFContext& c) { c.useParagraphBackgroundColor = true; }, -1},
        {"names in other letter case", [](RTFContext& c) { c.font = QStringLiteral("ARIAL"); }, 0},
        {"indents, margins and spacing",
         [](RTFContext& c) {
             c.firstIndent = 1;
             c.leftMargin = 1;
             c.rightMargin = 1;
             c.lineSpacing = 2;
         },
         0},
        {"script level and tab stops",
         [](RTFContext& c) {
             c.setSubscript(10); // the size is the same
             c.addTabStop(1);
         },
         0},
        {"text and picture",
         [](RTFContext& c) {
             c.text = QStringLiteral("other");
             c.pictData = QStringLiteral("{\\pict}");
         },
         0},
        {"a tab beside another single character, whatever the formatting",
         [](RTFContext& c) {
             // The base text is "x", also one character. Bold alone gives -1 in a row above, so
             // here the tab is what makes the two compare as equal.
             c.text = QStringLiteral("\t");
             c.bold = true;
         },
         0},
    };
    for (const auto& c : cases) {
        RTFContext base;
        base.font = QStringLiteral("Arial");
        base.fontSize = 10;
        base.text = QStringLiteral("x");
        RTFContext changed;
        changed.copyAttributes(base);
        // The text is not among the copied attributes. It is set by hand so that a row differs
        // from the base by nothing but its own change.
        changed.text = base.text;
        c.change(changed);
        EXPECT_EQ(changed.Operator_Compare(base), c.expected) << c.what;
        EXPECT_EQ(base.Operator_Compare(changed), c.expected) << c.what << ", the other way";
    }
}

TEST(RTFContextTest, CopyAttributesLeavesLayoutAndContent)
{
    RTFContext source;
    source.bold = true;
    source.alignment = RTFAlignment::Center;
    source.leftMargin = 1;
    source.text = QStringLiteral("source");
    // Sets the level and the font size together. Only the size is copied: the target writes \fs24
    // but no \super.
    source.setSuperscript(12);
    source.addTabStop(1);
    source.newSubcontext()->text = QStringLiteral("group");

    RTFContext target;
    target.text = QStringLiteral("target");
    target.copyAttributes(source);
    // A writer with nothing gathered will do, because the target uses no font or colour that needs
    // a number.
    RTFWriter writer;
    EXPECT_EQ(target.getRTF(writer), QStringLiteral("\\qc \\fs24 \\b target"));
}

TEST(RTFContextTest, DumpDescribesTheContext)
{
    RTFContext context;
    context.bold = true;
    context.underline = true;
    context.pictData = QStringLiteral("{\\pict}");
    context.font = QStringLiteral("Arial");
    context.fontSize = 11;
    context.beforeSpace = 0.25;
    context.alignment = RTFAlignment::Right;
    context.paragraphStyleName = QStringLiteral("Body");
    context.text = QStringLiteral("Hi");
    context.newSubcontext()->italic = true;
    // Flags are listed only when set, while the values below them appear even when 0 or empty. The
    // picture is named without its data, the alignment is given as its number, and the group's
    // italic does not show.
    EXPECT_EQ(context.dump(),
              QStringLiteral("  bold\n  underline\n  picture\n  font = Arial\n  font size = 11\n"
                             "  before space = 0.25\n  after space = 0\n  alignment = 2\n"
                             "  character style name = \n  paragraph style name = Body\n"
                             "  text = Hi\n"));
}

} // namespace
