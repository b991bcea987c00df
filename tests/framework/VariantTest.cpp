#include "framework/Variant.h"

#include "framework/Dictionary.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Variant, NilDiffersFromEmptyText)
{
    EXPECT_TRUE(Variant().IsNil());
    EXPECT_FALSE(Variant(QString()).IsNil());
    EXPECT_FALSE(Variant().Equals(Variant(QString())));
}

TEST(Variant, TextToNumberReadsLeadingNumber)
{
    const struct
    {
        const char* text;
        double number;
    } cases[] = {{"12", 12}, {"12.5px", 12.5}, {"  -3.25", -3.25}, {"abc", 0},
                 {"", 0},    {".5", 0.5},      {"1e3x", 1000},     {"+7", 7},
                 {"inf", 0}, {"0x10", 0},      {"--1", 0},         {"7.0.4.553", 7.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Variant(c.text).ToDouble(), c.number) << c.text;
    EXPECT_EQ(Variant("42.9").ToInt32(), 42);
    EXPECT_EQ(Variant("-42.9").ToInt32(), -42);
}

TEST(Variant, ConversionsToText)
{
    EXPECT_EQ(Variant(true).ToText(), "True");
    EXPECT_EQ(Variant(false).ToText(), "False");
    EXPECT_EQ(Variant(12).ToText(), "12");
    EXPECT_EQ(Variant(2.5).ToText(), "2.5");
    EXPECT_EQ(Variant(-0.0).ToText(), "0");
    EXPECT_EQ(Variant(2.9).ToInt32(), 2);
    EXPECT_EQ(Variant(-2.9).ToInt32(), -2);
    EXPECT_EQ(Variant(1e300).ToInt32(), INT32_MAX);
}

TEST(Variant, DoublesRoundTripThroughText)
{
    const double infinity = std::numeric_limits<double>::infinity();
    for (double d :
         {0.1, 1.0 / 3.0, 123456789.123456789, 1e-12, -7.25e20, 595.2755905511812, infinity, -infinity,
          std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(Variant(Variant(d).ToText()).ToDouble(), d) << Variant(d).ToText().toStdString();
    EXPECT_TRUE(std::isnan(Variant(Variant(std::nan("")).ToText()).ToDouble()));
    // Only the writer's own forms: other texts are read by their leading number.
    EXPECT_EQ(Variant(" INF ").ToDouble(), infinity);
    EXPECT_EQ(Variant("INFO").ToDouble(), 0.0);
    EXPECT_EQ(Variant("NANO").ToDouble(), 0.0);
}

TEST(Variant, TextComparesWithoutCase)
{
    EXPECT_TRUE(Variant("Abc").Equals(Variant("aBC")));
    EXPECT_TRUE(Variant(3).Equals(Variant(3.0)));
    EXPECT_TRUE(Variant("True").ToBool());
    EXPECT_FALSE(Variant("false").ToBool());
}

TEST(Dictionary, CaseInsensitiveKeysInInsertionOrder)
{
    Dictionary d;
    d.SetValue("Beta", 2);
    d.SetValue("alpha", 1);
    d.SetValue("BETA", 3);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0).ToText(), "Beta");
    EXPECT_EQ(d.Value("beta").ToInt32(), 3);
    EXPECT_TRUE(d.HasKey("ALPHA"));
    EXPECT_TRUE(d.Lookup("gamma", "none").ToText() == "none");
    EXPECT_TRUE(d.Remove("Beta"));
    EXPECT_EQ(d.Key(0).ToText(), "alpha");
    EXPECT_EQ(d.Value("alpha").ToInt32(), 1);
    EXPECT_TRUE(d.Value("beta").IsNil());
}

// Small dictionaries are searched key by key and larger ones through an
// index: both must answer alike while keys come and go across the size where
// one form turns into the other.
TEST(Dictionary, KeysFoundAlikeWhileTheDictionaryGrowsAndShrinks)
{
    for (const int size : {1, 8, 9, 10, 40}) {
        SCOPED_TRACE(size);
        Dictionary d;
        for (int i = 0; i < size; ++i)
            d.SetValue(QStringLiteral("Key%1").arg(i), i);
        // Set again under another spelling: the place and the first spelling stay.
        d.SetValue(QStringLiteral("KEY0"), -1);
        ASSERT_EQ(d.Count(), size);
        EXPECT_EQ(d.Key(0).ToText(), "Key0");
        EXPECT_EQ(d.Value("key0").ToInt32(), -1);
        for (int i = 1; i < size; ++i)
            EXPECT_EQ(d.Lookup(QStringLiteral("kEy%1").arg(i), "none").ToInt32(), i);
        EXPECT_FALSE(d.HasKey(QStringLiteral("Key%1").arg(size)));

        // Removing from the front moves every later key down one place.
        ASSERT_TRUE(d.Remove("key0"));
        EXPECT_FALSE(d.HasKey("Key0"));
        for (int i = 1; i < size; ++i) {
            EXPECT_EQ(d.Key(i - 1).ToText(), QStringLiteral("Key%1").arg(i));
            EXPECT_EQ(d.Value(QStringLiteral("KEY%1").arg(i)).ToInt32(), i);
        }
        // A key added after the removal is found, and the prepared form finds
        // what the plain form set.
        d.SetValue("Late", 100);
        const Dictionary::PreparedKey late(Variant("LATE"));
        ASSERT_NE(d.Find(late), nullptr);
        EXPECT_EQ(d.Find(late)->ToInt32(), 100);
        EXPECT_EQ(d.Key(d.Count() - 1).ToText(), "Late");

        d.Clear();
        EXPECT_EQ(d.Count(), 0);
        EXPECT_FALSE(d.HasKey("Late"));
        d.SetValue("again", 1);
        EXPECT_EQ(d.Value("AGAIN").ToInt32(), 1);
    }
}
