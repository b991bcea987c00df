/*
 * Pins down the paragraph part of a style: its defaults, its setters, its XML form and the copy
 * taken from a paragraph's attributes. A value and its Defined flag are separate facts here, so
 * the tests read values through the getters and the seven flags through ParagraphFlags as one
 * string. The XML test writes a style, reads the golden text into a second style and writes that
 * again, so an attribute lost in either direction shows up.
 */
#include "textkit/runs/FTParagraphStyle.h"

#include "RunTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTParagraphStyleTest : public kittest::RunFixture
{
};

// The seven paragraph Defined flags: after, alignment, before, first
// indent, left, line spacing, right.
QString ParagraphFlags(const FTParagraphStyle& style)
{
    QString flags;
    for (const bool flag :
         {style.isAfterSpaceDefined(), style.isAlignmentDefined(), style.isBeforeSpaceDefined(),
          style.isFirstIndentDefined(), style.isLeftMarginDefined(), style.isLineSpacingDefined(),
          style.isRightMarginDefined()})
        flags += flag ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

TEST_F(FTParagraphStyleTest, NewStyleDefinesNothing)
{
    const FTParagraphStyle style(&control, QStringLiteral("Body"));
    EXPECT_EQ(style.getAlignment(), -1);
    EXPECT_EQ(style.getLineSpacing(), 1.0);
    // Summing the five distances lets one comparison cover them: a single one that does not start
    // at zero moves the sum off 0.0.
    EXPECT_EQ(style.getAfterSpace() + style.getBeforeSpace() + style.getFirstIndent() +
                  style.getLeftMargin() + style.getRightMargin(),
              0.0);
    EXPECT_EQ(ParagraphFlags(style), QStringLiteral("0000000"));
}

TEST_F(FTParagraphStyleTest, SettersStoreAsGivenAndDefine)
{
    FTParagraphStyle style(&control, QString());
    style.setAlignment(2);
    // -1 is also what a new style holds, yet setting it counts as a definition. The flags below
    // therefore show alignment and line spacing as defined, 0100010, though the values are -1 and
    // 0.0.
    style.setAlignment(-1);
    style.setLineSpacing(0.0);
    EXPECT_EQ(style.getAlignment(), -1);
    EXPECT_EQ(style.getLineSpacing(), 0.0);
    EXPECT_EQ(ParagraphFlags(style), QStringLiteral("0100010"));
}

TEST_F(FTParagraphStyleTest, XmlGoldenAndReadBackKeepEveryFlag)
{
    FTParagraphStyle style(&control, QStringLiteral("Body"));
    style.setId(7);
    style.setAlignment(2);
    style.setAfterSpace(0.15);
    style.setFirstIndent(0.25);
    style.setLineSpacing(1.5);
    const QString golden = QStringLiteral(
        "<FTParagraphStyle n=\"Body\" sid=\"7\" bc=\"0 0 0\" bcd=\"false\" b=\"false\" f=\"\" s=\"0\" "
        "i=\"false\" mc=\"0 0 0\" mo=\"false\" md=\"false\" sl=\"0\" sld=\"false\" st=\"false\" tc=\"0 0 0\" "
        "tcd=\"false\" u=\"false\" bd=\"false\" fd=\"false\" sd=\"false\" id=\"false\" std=\"false\" "
        "ud=\"false\" as=\"0.15\" a=\"2\" bs=\"0\" fi=\"0.25\" fid=\"true\" lm=\"0\" lmd=\"false\" rm=\"0\" "
        "rmd=\"false\" ls=\"1.5\" asd=\"true\" ad=\"true\" bsd=\"false\" lsd=\"true\" />");
    ASSERT_EQ(StyleXml(style, QStringLiteral("FTParagraphStyle")), golden);

    const FTParagraphStyle read(&control, Element(golden));
    EXPECT_EQ(StyleXml(read, QStringLiteral("FTParagraphStyle")), golden) << "read back into an equal style";
    // After space, alignment, first indent and line spacing are the four that were set. The golden
    // also carries bs, lm and rm, but their own flags say false, so their presence does not define
    // them.
    EXPECT_EQ(ParagraphFlags(read), QStringLiteral("1101010"));
    EXPECT_EQ(read.getAfterSpace(), 0.15);
    EXPECT_EQ(read.getAlignment(), 2);
}

TEST_F(FTParagraphStyleTest, MissingAttributesReadAsUndefinedZero)
{
    // Reading does not fall back on the defaults of a new style: a missing alignment gives 0
    // rather than -1, and a missing line spacing 0.0 rather than 1.0.
    const FTParagraphStyle read(&control, Element(QStringLiteral("<FTParagraphStyle n=\"P\"/>")));
    EXPECT_EQ(read.getLineSpacing(), 0.0);
    EXPECT_EQ(read.getAlignment(), 0);
    EXPECT_EQ(ParagraphFlags(read), QStringLiteral("0000000"));

    // as and a come without asd and ad, so their presence alone defines them, while lm brings its
    // own lmd. That makes after, alignment and left: 1100100.
    const FTParagraphStyle older(
        &control,
        Element(QStringLiteral("<FTParagraphStyle n=\"P\" as=\"0.1\" a=\"3\" lm=\"0.5\" lmd=\"true\"/>")));
    EXPECT_EQ(ParagraphFlags(older), QStringLiteral("1100100")) << "without flags, what the element carries";
    EXPECT_EQ(older.getLeftMargin(), 0.5);
}

TEST_F(FTParagraphStyleTest, FromAParagraphsAttributes)
{
    FTUtilities::ParagraphAttributes attributes;
    attributes.alignment = 3;
    attributes.lineSpacing = 2.0;
    attributes.afterSpace = 0.2;
    attributes.leftMargin = 0.75;
    attributes.backgroundColor = 0xFFFFFF;
    // The paragraph values are taken over while their flags stay down; the background colour is
    // the exception and arrives defined.
    const FTParagraphStyle style(attributes);
    EXPECT_EQ(style.parentControl(), nullptr);
    EXPECT_EQ(style.getId(), 0);
    EXPECT_EQ(style.getAlignment(), 3);
    EXPECT_EQ(style.getLineSpacing(), 2.0);
    EXPECT_EQ(style.getLeftMargin(), 0.75);
    EXPECT_EQ(ParagraphFlags(style), QStringLiteral("0000000"));
    EXPECT_TRUE(style.isBackgroundColorDefined()) << "even a white background";
    EXPECT_EQ(style.getBackgroundColor(), 0xFFFFFFu);
}

} // namespace
