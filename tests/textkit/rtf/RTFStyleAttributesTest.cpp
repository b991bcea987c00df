/*
 * Checks how the formatting state for one nesting level starts out, is copied to another level and
 * is reset. Formatted gives each compared field an explicit value and ExpectSame compares two
 * states field by field, so a field that a copy or a reset misses shows up under its own name.
 */
#include "textkit/rtf/RTFStyleAttributes.h"

#include "../base/KitTestSupport.h"

#include <gtest/gtest.h>

namespace {

RTFStyleAttributes Formatted()
{
    RTFStyleAttributes a;
    a.backgroundColor = 0x112233;
    a.bold = true;
    a.characterStyle = 4;
    a.font.font = QStringLiteral("Times");
    // 0 names a real character set. A state without one holds -1, so a copy that missed this field
    // would be noticed.
    a.font.characterSet = 0;
    a.fontSize = 14;
    a.italic = true;
    a.scriptLevel = 1;
    a.strikeThrough = true;
    a.textColor = 0x445566;
    a.underline = true;
    a.unicodeSkipCount = 2;
    a.useBackgroundColor = true;
    a.useForegroundColor = true;
    return a;
}

void ExpectSame(const RTFStyleAttributes& a, const RTFStyleAttributes& b)
{
    EXPECT_EQ(a.backgroundColor, b.backgroundColor);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.characterStyle, b.characterStyle);
    EXPECT_EQ(a.font.font, b.font.font);
    EXPECT_EQ(a.font.characterSet, b.font.characterSet);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.scriptLevel, b.scriptLevel);
    EXPECT_EQ(a.strikeThrough, b.strikeThrough);
    EXPECT_EQ(a.textColor, b.textColor);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.unicodeSkipCount, b.unicodeSkipCount);
    EXPECT_EQ(a.useBackgroundColor, b.useBackgroundColor);
    EXPECT_EQ(a.useForegroundColor, b.useForegroundColor);
}

TEST(RTFStyleAttributesTest, AFirstLevelIsPlainWithNothingApplied)
{
    const RTFStyleAttributes first;
    EXPECT_EQ(first.backgroundColor, FTColor(0));
    EXPECT_FALSE(first.useBackgroundColor);
    EXPECT_EQ(first.textColor, FTColor(0));
    EXPECT_FALSE(first.useForegroundColor);
    EXPECT_EQ(first.unicodeSkipCount, 1);
    EXPECT_TRUE(first.font.font.isEmpty());
    EXPECT_EQ(first.font.characterSet, -1);
}

TEST(RTFStyleAttributesTest, ANestedLevelCopiesEverythingAndSharesNothing)
{
    RTFStyleAttributes outer = Formatted();
    RTFStyleAttributes inner(&outer);
    ExpectSame(inner, outer);

    inner.font.font = QStringLiteral("Courier");
    inner.fontSize = 9;
    inner.unicodeSkipCount = 0;
    EXPECT_EQ(outer.font.font, QStringLiteral("Times"));
    EXPECT_EQ(outer.fontSize, 14);
    EXPECT_EQ(outer.unicodeSkipCount, 2);

    RTFStyleAttributes taken;
    // The second way to copy, into a state that already exists; it has to carry the same fields as
    // the constructor.
    taken.setStyle(outer);
    ExpectSame(taken, outer);
}

TEST(RTFStyleAttributesTest, ResetGivesPlainTextWithAWhiteBackgroundNotApplied)
{
    RTFStyleAttributes a = Formatted();
    a.reset();
    RTFStyleAttributes plain;
    // A new state starts with background 0 while reset leaves white, so this one field is adjusted
    // before the comparison. The rest must match a new state, including skip count 1 and character
    // set -1.
    plain.backgroundColor = 0xFFFFFF;
    ExpectSame(a, plain);
}

} // namespace
