// Runs, tabs and styles written through the RTF writer, and styles and runs
// made from the RTF side's descriptions.

#include "RunTestSupport.h"
#include "textkit/rtf/RTFStyleAttributes.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A writer that also keeps the styles it is given.
class KeepingWriter : public RTFWriter
{
public:
    // Keeps the same shared object that the base class receives. The call to the base is still
    // needed, since the tests also read the style sheet and style numbers from the finished RTF.
    void addCharacterStyle(const RTFCharacterStylePtr& style) override
    {
        characterStyles.push_back(style);
        RTFWriter::addCharacterStyle(style);
    }
    void addParagraphStyle(const RTFParagraphStylePtr& style) override
    {
        paragraphStyles.push_back(style);
        RTFWriter::addParagraphStyle(style);
    }
    std::vector<RTFCharacterStylePtr> characterStyles;
    std::vector<RTFParagraphStylePtr> paragraphStyles;
};

// The writer's style sheet group.
QString Stylesheet(RTFWriter& writer)
{
    // Walks from the group's opening brace and counts depth until it returns to 0. A backslash
    // skips the character after it, so escaped braces in a style name don't count. For
    // {\stylesheet {\s0 Body;}} the depth goes 1, 2, 1, 0, and the last brace is included in the
    // result.
    const QString rtf = writer.getRTF();
    const qsizetype start = rtf.indexOf(QStringLiteral("{\\stylesheet"));
    int depth = 0;
    for (qsizetype i = start; start >= 0 && i < rtf.size(); ++i) {
        if (rtf[i] == QLatin1Char('\\'))
            ++i;
        else if (rtf[i] == QLatin1Char('{'))
            ++depth;
        else if (rtf[i] == QLatin1Char('}') && --depth == 0)
            return rtf.mid(start, i - start + 1);
    }
    // Reached when there is no style sheet, as start is then -1 and the loop never runs, or when
    // the group is never closed.
    return {};
}

// The writer's paragraphs: what follows the page settings, without the
// document's closing brace.
QString Paragraphs(RTFWriter& writer)
{
    const QString rtf = writer.getRTF();
    // Cuts at the first space after \paperh, so that must be the last page setting before the
    // body. The final character dropped below is the document's closing brace.
    const qsizetype start = rtf.indexOf(QLatin1Char(' '), rtf.indexOf(QStringLiteral("\\paperh"))) + 1;
    return rtf.mid(start, rtf.size() - start - 1);
}

class ItemRtfTest : public kittest::RunFixture
{
};

TEST_F(ItemRtfTest, RunsAndTabsWriteOneGroupEach)
{
    auto emphasis = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Emphasis"));
    emphasis->setId(4);
    emphasis->setItalic(true);
    // The run refers to its style by the number 4, so the document has to know the style before
    // changeCharacterStyle(4) can find it. No style 9 is added, which makes that one the unknown
    // case.
    document->addCharacterStyle(emphasis);

    auto decorated = Run(QStringLiteral("Bold {x}"));
    decorated->setFont(QStringLiteral("Serif"));
    decorated->bold = true;
    decorated->underline = true;
    decorated->strikeThrough = true;
    decorated->textColor = 0x0000FF;
    decorated->changeBackgroundColor(0xFFFF00);
    auto subscript = Run(QStringLiteral("2"));
    // The size is set before the subscript is switched on, so the run shows smaller while the RTF
    // still gets the full 12, written in half-points as \fs24.
    subscript->setFontSize(12);
    subscript->changeStyle(6, true);
    auto styled = Run(QStringLiteral("é"));
    styled->changeCharacterStyle(4);
    auto unknownStyle = Run(QStringLiteral("u"));
    unknownStyle->changeCharacterStyle(9);
    auto tab = Tab();
    tab->changeBackgroundColor(0x00FF00);

    KeepingWriter writer;
    // The style goes to the writer ahead of the runs so that it already has a number there when
    // the styled run is written.
    emphasis->getRTF(writer, nullptr);
    writer.newParagraph();
    // The list type is spelled out because runs and the tab have different pointer types. The
    // order matters too: fonts and colours are numbered as they are first used, so Serif becomes
    // \f0 and the tab's green comes last in the colour table.
    for (FTObject* item : std::initializer_list<FTObject*>{decorated.get(), tab.get(), subscript.get(),
                                                           styled.get(), unknownStyle.get()})
        item->getRTF(writer);
    const QString sans = FTUtilities::getDefaultFontName();
    // The style appears as \cs0, the writer's own number, not as the document's id 4. The last two
    // braces close the final run and the paragraph.
    EXPECT_EQ(
        Paragraphs(writer),
        QStringLiteral("{\\pard {\\f0 \\fs24 \\b \\ul \\strike \\cf3 \\chshdng0\\chcbpat2 \\cb2 Bold \\{x\\}}"
                       "{\\chshdng0\\chcbpat4 \\cb4 \t}"
                       "{\\f1 \\fs24 \\sub 2}"
                       "{\\cs0 \\i \\f1 \\fs24 \\i \\'E9}"
                       "{\\f1 \\fs24 u}}"))
        << "the subscript is written at its unreduced size, the style by name, an unknown style not at all";
    // The empty entry before the first semicolon is colour 0, so black is 1, yellow 2, blue 3 and
    // green 4. These are the numbers used by \cf3, \cb2 and \cb4 above.
    EXPECT_TRUE(
        writer.getRTF().contains(QStringLiteral("{\\colortbl "
                                                ";\\red0\\green0\\blue0;\\red255\\green255\\blue0;"
                                                "\\red0\\green0\\blue255;\\red0\\green255\\blue0;}")));
    // The default font's name is asked for at run time, so the check holds whatever that font is
    // called.
    EXPECT_TRUE(writer.getRTF().contains(QStringLiteral("{\\f1\\fnil ") + sans + QStringLiteral(";}")));
}

TEST_F(ItemRtfTest, CharacterStylesHandTheirAttributesOver)
{
    FTCharacterStyle style(&control, QStringLiteral("Note"));
    style.setFontName(QStringLiteral("Mono"));
    style.setFontSize(9);
    style.setBackgroundColor(0xEEEEEE);

    KeepingWriter writer;
    // With a null target the style makes a new RTF character style and adds it to the writer;
    // given a paragraph style, as further down, it fills that one instead.
    style.getRTF(writer, nullptr);
    ASSERT_EQ(writer.characterStyles.size(), 1u);
    const RTFCharacterStyle& rtf = *writer.characterStyles.front();
    EXPECT_EQ(rtf.getStyleName(), QStringLiteral("Note"));
    EXPECT_TRUE(rtf.isBoldDefined()) << "bold is handed over, defined or not";
    EXPECT_FALSE(rtf.getBold());
    EXPECT_TRUE(rtf.isBackgroundColorDefined());
    EXPECT_FALSE(rtf.isTextColorDefined()) << "an undefined text colour is not handed over";
    EXPECT_FALSE(rtf.isScriptLevelDefined());

    auto paragraph = std::make_shared<RTFParagraphStyle>(QStringLiteral("Target"));
    style.getRTF(writer, paragraph);
    EXPECT_EQ(writer.characterStyles.size(), 1u) << "filling a paragraph style adds nothing";
    EXPECT_TRUE(writer.paragraphStyles.empty());
    EXPECT_EQ(paragraph->getFontName(), QStringLiteral("Mono"));
}

TEST_F(ItemRtfTest, ParagraphStylesHandOverDefinedIndentsAndAlwaysTheRest)
{
    // The left margin has a value but its flag lmd is false, while the first indent's flag fid is
    // true. This shows that the flag, not the presence of a value, decides what is handed over.
    FTParagraphStyle style(
        &control,
        Element(QStringLiteral("<FTParagraphStyle n=\"Body\" b=\"true\" s=\"11\" f=\"Serif\" lm=\"0.5\" "
                               "lmd=\"false\" fi=\"0.25\" fid=\"true\" as=\"0.1\" a=\"2\" ls=\"1.5\"/>")));
    KeepingWriter writer;
    style.getRTF(writer);
    ASSERT_EQ(writer.paragraphStyles.size(), 1u);
    EXPECT_TRUE(writer.characterStyles.empty());
    const RTFParagraphStyle& rtf = *writer.paragraphStyles.front();
    EXPECT_FALSE(rtf.isLeftMarginDefined()) << "an undefined left margin is not handed over";
    EXPECT_TRUE(rtf.isFirstIndentDefined());
    EXPECT_TRUE(rtf.isAlignmentDefined() && rtf.isBeforeSpaceDefined() && rtf.isAfterSpaceDefined() &&
                rtf.isLineSpacingDefined());
    // Lengths are in twips, 1440 to the inch: 0.25 gives \fi360 and 0.1 gives \sa144. Line spacing
    // counts 240 to a line, so 1.5 gives \sl360, and size 11 is 22 half-points. Before space
    // counts as defined, yet no \sb is written for it.
    EXPECT_EQ(
        Stylesheet(writer),
        QStringLiteral("{\\stylesheet {\\s0 \\qc \\fi360 \\sa144 \\sl360 \\slmult1 \\f0 \\fs22 \\b Body;}}"));
}

TEST_F(ItemRtfTest, StylesFromRtfDescriptions)
{
    RTFCharacterStyle character(QStringLiteral("Strong"));
    character.setStyleNumber(12);
    character.setBold(true);
    character.setTextColor(0xFF0000);
    // The opposite direction: the RTF style number becomes the id, and apart from strikethrough
    // the attributes checked here are defined only if they were set on the description.
    const FTCharacterStyle fromCharacter(&control, character);
    EXPECT_EQ(fromCharacter.getId(), 12);
    EXPECT_EQ(fromCharacter.getStyleName(), QStringLiteral("Strong"));
    EXPECT_TRUE(fromCharacter.getBold() && fromCharacter.isBoldDefined());
    EXPECT_TRUE(fromCharacter.isTextColorDefined());
    EXPECT_FALSE(fromCharacter.isItalicDefined());
    EXPECT_TRUE(fromCharacter.isStrikeThroughDefined()) << "strikethrough is always defined";
    bool markOn = true;
    EXPECT_FALSE(fromCharacter.isMarkDefined(markOn));

    RTFParagraphStyle paragraph(QStringLiteral("Indented"));
    paragraph.setStyleNumber(3);
    paragraph.setLeftMargin(0.5);
    // Set only to show that a paragraph background isn't taken for the style's own background
    // colour, which stays undefined below.
    paragraph.setParagraphBackgroundColor(0x00FF00);
    const FTParagraphStyle fromParagraph(&control, paragraph);
    EXPECT_EQ(fromParagraph.getId(), 3);
    EXPECT_TRUE(fromParagraph.isLeftMarginDefined());
    EXPECT_EQ(fromParagraph.getLeftMargin(), 0.5);
    EXPECT_FALSE(fromParagraph.isAlignmentDefined() || fromParagraph.isAfterSpaceDefined() ||
                 fromParagraph.isBeforeSpaceDefined() || fromParagraph.isFirstIndentDefined() ||
                 fromParagraph.isLineSpacingDefined() || fromParagraph.isRightMarginDefined());
    EXPECT_EQ(fromParagraph.getLineSpacing(), 0.0) << "an RTF style without line spacing has 0";
    EXPECT_FALSE(fromParagraph.isBackgroundColorDefined()) << "no trace of the paragraph background";

    // A paragraph style can also be made from a character description. It takes the character
    // attributes, and the alignment, which the source lacks, becomes -1.
    const FTParagraphStyle fromCharacterOnly(&control, character);
    EXPECT_EQ(fromCharacterOnly.getAlignment(), -1);
    EXPECT_TRUE(fromCharacterOnly.getBold());
}

TEST_F(ItemRtfTest, RunsTakeTheReadersAttributes)
{
    RTFStyleAttributes attributes;
    attributes.bold = true;
    attributes.characterStyle = 6;
    // The name System, even with spaces around it, stands for the default font and is replaced by
    // that font's name.
    attributes.font.font = QStringLiteral(" System ");
    attributes.fontSize = 12;
    attributes.scriptLevel = 1;
    attributes.textColor = 0xFF0000;
    attributes.backgroundColor = 0x00FF00;
    attributes.useBackgroundColor = true;

    auto run = Run(QStringLiteral("x"));
    // A colour different from the one in the attributes, so that an overwritten text colour would
    // show.
    run->textColor = 0x0000FF;
    run->copyStyleData(attributes);
    EXPECT_TRUE(run->bold);
    EXPECT_EQ(run->getCharacterStyle(), 6);
    EXPECT_EQ(run->font(), FTUtilities::getDefaultFontName());
    EXPECT_EQ(run->getScriptLevel(), 1);
    EXPECT_EQ(run->fontSize(), 7) << "12 reduced for the superscript";
    EXPECT_EQ(run->textColor, 0x0000FFu) << "the foreground is not used";
    EXPECT_TRUE(run->useBackgroundColor());
    EXPECT_EQ(run->getBackgroundColor(), 0x00FF00u);
    // Switching the superscript off brings back 12, so the run must keep its unreduced size and
    // not work it out again from 7.
    run->changeStyle(5, false);
    EXPECT_EQ(run->fontSize(), 12);
}

} // namespace
