/*
 * Checks a map that carries places between characters from a text to its edited form. An offset
 * counts the characters before the place, so it runs from 0 to the length of the text. Small edits
 * are checked for exact results, a large one just for range and order.
 */
#include "idml/IDML_OffsetMap.h"
#include "IdmlTestSupport.h"

// Places between characters followed through edits of the text.
TEST(IDML_OffsetMap, PlacesFollowTheCharactersAroundThem)
{
    // The offsets belong to the text before the edit. In "Alpha beta gamma" 10 is the end of beta;
    // with bravo! in its place, two characters longer, that end is 12.
    const struct
    {
        const char* name;
        const char* before;
        const char* after;
        QList<int32_t> offsets;
        QList<int32_t> expected;
    } cases[] = {
        {"unchanged", "abc", "abc", {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"text inserted at the place goes after it", "abcd", "abXYcd", {2}, {2}},
        {"the word before replaced by a longer one", "Alpha beta gamma", "Alpha bravo! gamma", {10}, {12}},
        {"the word after replaced", "Alpha beta gamma", "Alpha beta GAMMA", {10, 11}, {10, 11}},
        {"both words around replaced", "Alpha beta gamma", "Alpha BETA GAMMA", {10}, {10}},
        {"the text around deleted", "one two three four", "one four", {7, 9}, {4, 4}},
        {"edits far apart leave the places between",
         "aaaa bbbb cccc dddd",
         "AAAA bbbb cccc DDDD",
         {9, 10},
         {9, 10}},
        {"text before the place deleted", "xxxyyy", "yyy", {3, 4}, {0, 1}},
        {"places at the ends", "abc", "Xabc!", {0, 3}, {0, 4}},
        {"everything deleted", "abc", "", {0, 2, 3}, {0, 0, 0}},
        {"from nothing", "", "abc", {0}, {0}},
        {"places past the end are taken as the end", "abc", "abcd", {7}, {3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDML_OffsetMap::Map(QString::fromUtf8(c.before), QString::fromUtf8(c.after), c.offsets),
                  c.expected)
            << c.name;
}

// An edit too large to follow character by character still places every
// offset inside the text, in the same order.
TEST(IDML_OffsetMap, LargeEditsKeepPlacesInOrder)
{
    QString before;
    QString after;
    // No lower-case letter equals an upper-case one, so the two texts share no character and
    // nothing between their ends can be matched up.
    for (int i = 0; i < 3000; ++i) {
        before += QChar(u'a' + i % 26);
        after += QChar(u'A' + (i * 7) % 26);
    }
    const QList<int32_t> mapped = IDML_OffsetMap::Map(before, after, {0, 1000, 2000, 3000});
    ASSERT_EQ(mapped.size(), 4);
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        EXPECT_GE(mapped.at(i), 0);
        EXPECT_LE(mapped.at(i), after.size());
        if (i > 0) {
            EXPECT_LE(mapped.at(i - 1), mapped.at(i));
        }
    }
}
