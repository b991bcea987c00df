#include "library/localization/VizuLanguage.h"

#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VizuLanguageTest : public ::testing::Test
{
protected:
    qmtest::LocalizationLogCapture log;
    VizuLanguage table;
};

TEST_F(VizuLanguageTest, FallsBackToShorterKeysButNeverToOneSegment)
{
    table.SetText("#Text>>Message", "two segments");
    table.SetText("#Text", "one segment");
    table.SetText("Plain", "no separator");
    const struct
    {
        const char* key;
        const char* expected;
    } cases[] = {
        {"#Text>>Message>>Missing", "two segments"},
        {"#Text>>Message>>Missing>>Deeper", "two segments"},
        {"#text>>message", "two segments"},
        {"#Text>>Other>>Missing", ""},
        {"#Text", ""},
        {"Plain", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetText(c.key, true), c.expected) << c.key;
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(table.GetResolvedText(c.key), c.expected) << c.key;
    }
    EXPECT_EQ(table.GetTextAsStored("Plain"), "no separator");
    EXPECT_EQ(table.GetTextAsStored("#Text>>Message>>Missing"), "");
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(VizuLanguageTest, EmptyRowEndsTheSearch)
{
    table.SetText("#Text>>Message", "shorter");
    table.SetText("#Text>>Message>>Blank", "");
    EXPECT_EQ(table.GetText("#Text>>Message>>Blank", true), "");
    EXPECT_EQ(table.GetSize(), 2);
}

TEST_F(VizuLanguageTest, ResolvesLibraryPlaceholdersOnRequest)
{
    table.SetText("#Text>>Message>>About", "%program_title% by %COMPANY%:%EOL%%SUPPORT_EMAIL%");
    EXPECT_EQ(table.GetText("#Text>>Message>>About", false),
              "%program_title% by %COMPANY%:%EOL%%SUPPORT_EMAIL%");
    EXPECT_EQ(table.GetText("#Text>>Message>>About", true), "Quillmate by Kelderan:\nsupport@kelderan.com");
}

TEST_F(VizuLanguageTest, RedefinitionWarnsAndKeepsTheLaterText)
{
    table.SetText("#Text>>Caption>>OK", "OK");
    table.SetText("#Text>>Caption>>OK", "Okay");
    EXPECT_EQ(table.GetText("#Text>>Caption>>OK", true), "Okay");
    table.SetText("#Text>>Caption>>OK", "");
    EXPECT_EQ(table.GetTextAsStored("#Text>>Caption>>OK"), "");
    EXPECT_EQ(log.Count("VizuLanguage.SetText : Already defined #Text>>Caption>>OK"), 2);
    table.SetText("#Text>>Caption>>OK", "again");
    EXPECT_EQ(log.Lines().size(), 2);
}

TEST_F(VizuLanguageTest, ResolvedTextsFollowChangesToTheTable)
{
    table.SetText("#Text>>A", "first%EOL%");
    EXPECT_EQ(table.GetResolvedText("#Text>>A>>Deeper"), "first\n");
    table.SetText("#Text>>A>>Deeper", "deeper");
    EXPECT_EQ(table.GetResolvedText("#Text>>A>>Deeper"), "deeper");
    table.Clear();
    EXPECT_EQ(table.GetResolvedText("#Text>>A>>Deeper"), "");
    table.SetText("#Text>>A", "again");
    EXPECT_EQ(table.GetResolvedText("#Text>>A>>Deeper"), "again");
}

TEST_F(VizuLanguageTest, KeyListIsBuiltOnceUntilCleared)
{
    table.SetText("#Text>>A", "a");
    table.SetText("#Text>>B", "");
    EXPECT_EQ(table.GetKeys(), (QStringList{"#Text>>A", "#Text>>B"}));
    table.SetText("#Text>>C", "c");
    EXPECT_EQ(table.GetKeys().size(), 2);
    EXPECT_EQ(table.GetSize(), 3);
    table.Clear();
    EXPECT_TRUE(table.GetKeys().isEmpty());
    EXPECT_EQ(table.GetSize(), 0);
}

} // namespace
