/*
 * Checks character styles: how they are written to XML and read back, what their setters and
 * setPlain define, what a clone carries over, and how the document looks them up. Beside each
 * value a style keeps whether that value is defined, so false, an empty name or white may be
 * either a chosen value or the reading of an undefined one. The tests therefore compare values and
 * flags separately, with the flags gathered into one text of ten digits. The control and the
 * document come from the fixture.
 */
#include "textkit/runs/FTCharacterStyle.h"

#include "framework/Dictionary.h"
#include "RunTestSupport.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

class FTCharacterStyleTest : public kittest::RunFixture
{
};

// Every Defined flag of a style, in a fixed order, as one text.
QString Flags(const FTCharacterStyle& style)
{
    // isMarkDefined answers whether a mark is defined and hands back through its argument whether
    // it is on. Only the first answer goes into the text, so a mark defined as off still counts as
    // 1.
    bool markOn = false;
    const bool mark = style.isMarkDefined(markOn);
    QString flags;
    for (const bool flag :
         {style.isBackgroundColorDefined(), style.isBoldDefined(), style.isFontNameDefined(),
          style.isFontSizeDefined(), style.isItalicDefined(), mark, style.isScriptLevelDefined(),
          style.isStrikeThroughDefined(), style.isTextColorDefined(), style.isUnderlineDefined()})
        flags += flag ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

TEST_F(FTCharacterStyleTest, XmlGoldenAndReadBack)
{
    FTCharacterStyle style(&control, QStringLiteral("Emphasis"));
    style.setId(42);
    style.setBold(true);
    style.setFontName(QStringLiteral("Serif"));
    style.setFontSize(14);
    style.setMarkColor(0xFF0000);
    style.setScriptLevel(-1);
    style.setTextColor(0x0000FF);
    // Colours are written as decimal red, green and blue from the high byte down, so 0xFF0000
    // becomes "255 0 0". Undefined values are written too: the background appears as "0 0 0" with
    // bcd false, and only the flag tells it from a chosen black.
    const QString golden = QStringLiteral("<FTCharacterStyle n=\"Emphasis\" sid=\"42\" bc=\"0 0 0\" "
                                          "bcd=\"false\" b=\"true\" f=\"Serif\" s=\"14\" "
                                          "i=\"false\" mc=\"255 0 0\" mo=\"true\" md=\"true\" sl=\"-1\" "
                                          "sld=\"true\" st=\"false\" tc=\"0 0 255\" "
                                          "tcd=\"true\" u=\"false\" bd=\"true\" fd=\"true\" sd=\"true\" "
                                          "id=\"false\" std=\"false\" ud=\"false\" />");
    ASSERT_EQ(StyleXml(style, QStringLiteral("FTCharacterStyle")), golden);

    const FTCharacterStyle read(&control, Element(golden));
    EXPECT_EQ(StyleXml(read, QStringLiteral("FTCharacterStyle")), golden) << "read back into an equal style";
    EXPECT_EQ(read.getId(), 42);
    // In the order of Flags the ones are bold, font name, font size, mark, script level and text
    // colour, the six values set above.
    EXPECT_EQ(Flags(read), QStringLiteral("0111011010"))
        << "italic, strikethrough and underline stay undefined";
}

TEST_F(FTCharacterStyleTest, MissingAttributesReadAsUndefined)
{
    const FTCharacterStyle named(&control,
                                 Element(QStringLiteral("<FTCharacterStyle n=\"Plain\" sid=\"5\"/>")));
    EXPECT_EQ(named.getStyleName(), QStringLiteral("Plain"));
    EXPECT_EQ(named.getId(), 5);
    // With neither values nor flags in the element, every digit is 0, and the getters below answer
    // neutral values: false, empty, 0, or white for the three colours.
    EXPECT_EQ(Flags(named), QStringLiteral("0000000000"));
    EXPECT_FALSE(named.getBold() || named.getItalic() || named.getStrikeThrough() || named.getUnderline());
    EXPECT_TRUE(named.getFontName().isEmpty());
    EXPECT_EQ(named.getFontSize(), 0);
    EXPECT_EQ(named.getBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(named.getTextColor(), 0xFFFFFFu);
    EXPECT_EQ(named.getMarkColor(), 0xFFFFFFu);
    EXPECT_EQ(named.getScriptLevel(), 0);

    // Elements written without the flags of the six plain attributes define
    // what they carry.
    const FTCharacterStyle older(
        &control,
        Element(QStringLiteral("<FTCharacterStyle n=\"Old\" sid=\"6\" b=\"false\" f=\"\" s=\"9\"/>")));
    // Presence decides here, not the value: b="false" and the empty f count as defined just as
    // s="9" does, which gives the second, third and fourth digits.
    EXPECT_EQ(Flags(older), QStringLiteral("0111000000"));
    EXPECT_EQ(older.getFontSize(), 9);
}

TEST_F(FTCharacterStyleTest, BackgroundAndMarkSetters)
{
    FTCharacterStyle style(&control, QString());
    style.setBackgroundColor(0x112233);
    EXPECT_TRUE(style.isBackgroundColorDefined());
    // Without an argument the background becomes undefined again and reads white.
    style.setBackgroundColor();
    EXPECT_FALSE(style.isBackgroundColorDefined());
    EXPECT_EQ(style.getBackgroundColor(), 0xFFFFFFu);

    // Starts as true so that the false expected below must come from the call.
    bool markOn = true;
    // Unlike the background, a mark set without a colour stays defined and is switched off. A
    // style can thus state that text has no mark, which differs from saying nothing about marks.
    style.setMarkColor();
    EXPECT_TRUE(style.isMarkDefined(markOn)) << "defined as off";
    EXPECT_FALSE(markOn);
    style.setMarkColor(0x00FF00);
    EXPECT_TRUE(style.isMarkDefined(markOn));
    EXPECT_TRUE(markOn);
    EXPECT_EQ(style.getMarkColor(), 0x00FF00u);
}

TEST_F(FTCharacterStyleTest, PlainDefinesPlainTextAndKeepsFontSizeAndMark)
{
    FTCharacterStyle style(&control, QStringLiteral("S"));
    style.setFontName(QStringLiteral("Serif"));
    style.setFontSize(18);
    style.setMarkColor(0x00FF00);
    style.setBold(true);
    style.setTextColor(0xFF0000);
    style.setPlain();
    EXPECT_EQ(style.getFontName(), QStringLiteral("Serif"));
    EXPECT_EQ(style.getFontSize(), 18);
    bool markOn = false;
    EXPECT_TRUE(style.isMarkDefined(markOn) && markOn);
    EXPECT_FALSE(style.getBold());
    EXPECT_EQ(style.getTextColor(), 0u);
    EXPECT_EQ(style.getBackgroundColor(), 0xFFFFFFu);
    // setPlain defines all ten attributes, including those never set here, such as italic and
    // underline; black text and a white background are defined values now, not missing ones.
    EXPECT_EQ(Flags(style), QStringLiteral("1111111111"));
}

TEST_F(FTCharacterStyleTest, CloneHasANewIdAndNoTag)
{
    FTCharacterStyle style(&control, QStringLiteral("Quote"));
    style.setItalic(true);
    style.setMarkColor(0x0000FF);
    style.setTag(std::make_shared<Dictionary>());
    const auto copy = style.cloneAs<FTCharacterStyle>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), style.getId());
    EXPECT_EQ(copy->getStyleName(), QStringLiteral("Quote"));
    EXPECT_EQ(copy->parentControl(), &control);
    EXPECT_TRUE(copy->tag().IsNil());
    QString copied = StyleXml(*copy, QStringLiteral("S"));
    QString original = StyleXml(style, QStringLiteral("S"));
    // The ids differ by design, so they are cut from both texts before the rest is compared.
    copied.remove(QRegularExpression(QStringLiteral(" sid=\"\\d+\"")));
    original.remove(QRegularExpression(QStringLiteral(" sid=\"\\d+\"")));
    EXPECT_EQ(copied, original) << "every value and flag";

    EXPECT_NE(FTCharacterStyle(&control, QStringLiteral("Same")).getId(),
              FTCharacterStyle(&control, QStringLiteral("Same")).getId());
}

TEST_F(FTCharacterStyleTest, DocumentFindsStylesByIdAndByName)
{
    auto first = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Strong"));
    // Differs from the first name only in case, so the lookup by "strong" matches both styles and
    // has to choose.
    auto second = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("STRONG"));
    document->addCharacterStyle(first);
    document->addCharacterStyle(second);
    EXPECT_EQ(document->getCharacterStyle(first->getId()), first);
    EXPECT_EQ(document->getCharacterStyle(QStringLiteral("strong")), first) << "the first added";
    EXPECT_EQ(document->getCharacterStyle(QStringLiteral("weak")), nullptr);

    const int32_t old = first->getId();
    // The first style takes over the second's id after both were stored. Adding it again then
    // replaces the second under that id, while the entry made under the old id remains, so one
    // style is found under two ids.
    first->setId(second->getId());
    document->addCharacterStyle(first);
    EXPECT_EQ(document->getCharacterStyle(second->getId()), first) << "the same id replaces";
    EXPECT_EQ(document->getCharacterStyle(old), first) << "a stored style does not move with its id";
}

} // namespace
