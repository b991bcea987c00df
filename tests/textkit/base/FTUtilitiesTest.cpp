/*
 * Checks the free functions of FTUtilities, mostly through tables of inputs and expected results:
 * texts for colours and booleans, lengths, identifiers, word limits, text clean-up, font
 * measurements and file reading. Some of these functions share state across the program, namely
 * the identifier counter, the installed measurer and the default font name. Tests that depend on
 * it set it up themselves, and those that replace the measurer or the font name put it back.
 */
#include "textkit/base/FTUtilities.h"

#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "KitTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <QFile>
#include <set>
#include <thread>
#include <vector>

using namespace FTUtilities;

namespace {

// The last identifier before the counter starts again at 1.
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

TEST(FTUtilitiesTest, ColourTexts)
{
    EXPECT_EQ(colorToString(0xFFFFFF), QStringLiteral("255 255 255"));
    EXPECT_EQ(colorToString(0x000000), QStringLiteral("0 0 0"));
    EXPECT_EQ(colorToString(0x102030), QStringLiteral("16 32 48"));

    // Differs from every colour the table parses, so a returned default can't be mistaken for a
    // parsed result.
    constexpr FTColor fallback = 0xABCDEF;
    // Fields are split at single blanks and only the first three count. In "1  2 3" they are 1,
    // nothing and 2, which gives 0x010002, and the 3 falls outside. Only an empty first field
    // brings the default; an empty later one reads as 0.
    const struct
    {
        const char* text;
        FTColor expected;
    } cases[] = {
        {"16 32 48", 0x102030},   {"", fallback}, // empty first field: the caller's default
        {" 1 2 3", fallback},                     // begins with a blank
        {"255", 0xFF0000},                        // missing fields read as 0
        {"1  2 3", 0x010002},                     // two blanks enclose an empty field
        {"abc 5 6", 0x000506},                    // a field without a number reads as 0
        {"12px 7 x", 0x0C0700},                   // a field is read by its leading number
        {"300 -4 7.9", 0xFF0007},                 // components held to 0-255, fractions dropped
        {"1 2 3 4", 0x010203},                    // further fields are ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringToColor(QString::fromLatin1(c.text), fallback), c.expected) << c.text;

    // 0x00FF01 becomes "0 255 1": a zero in the first field is a value and must not bring the
    // default.
    for (const FTColor colour : {0x000000u, 0xFFFFFFu, 0x102030u, 0xA0ADCDu, 0x00FF01u})
        EXPECT_EQ(stringToColor(colorToString(colour), fallback), colour);
}

TEST(FTUtilitiesTest, BooleanTexts)
{
    EXPECT_EQ(booleanToString(true), QStringLiteral("true"));
    EXPECT_EQ(booleanToString(false), QStringLiteral("false"));
    // Case is ignored, but the whole text has to match: blanks aren't trimmed, and "1" or "yes"
    // don't count as true.
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true},   {"false", false}, {"1", false},
                 {"yes", false}, {"", false},    {" true", false}, {"truex", false}};
    for (const auto& c : cases)
        EXPECT_EQ(stringToBoolean(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(FTUtilitiesTest, ScaledLengths)
{
    const struct
    {
        double length, scale, resolution, expected;
    } cases[] = {{1.0, 2.0, 72.0, 144.0}, {0.5, 1.0, 72.0, 36.0},    {0.5, 1.5, 72.0, 54.0},
                 {8.5, 0.5, 72.0, 306.0}, {-0.25, 1.0, 72.0, -18.0}, {1.0 / 3.0, 1.0, 72.0, 24.0}};
    // The result is length × scale × resolution, as in 0.5 × 1.5 × 72 = 54. The comparison allows
    // for rounding because a third has no exact binary form.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(getScaledLength(c.length, c.scale, c.resolution), c.expected) << c.length;
}

TEST(FTUtilitiesTest, IdentifiersCountUpAndWrapToOne)
{
    // The value set counts as already used, so the next identifier is one higher.
    setNextIDForTesting(0);
    EXPECT_EQ(getNewID(), 1);
    EXPECT_EQ(getNewID(), 2);

    // After the largest value the counter goes on at 1, passing over zero and the negative
    // numbers.
    setNextIDForTesting(kLargest - 1);
    EXPECT_EQ(getNewID(), kLargest);
    EXPECT_EQ(getNewID(), 1);
    EXPECT_EQ(getNewID(), 2);
}

TEST(FTUtilitiesTest, IdentifiersStayUniqueAcrossThreadsAndTheWrap)
{
    // The story conversion makes kit objects on task threads.
    constexpr int threads = 6;
    constexpr int perThread = 5000;
    // The threads draw 30000 identifiers in all. Starting 15000 below the largest makes half of
    // them fall before the wrap and half after it, from 1 to 15000.
    setNextIDForTesting(kLargest - threads * perThread / 2);
    std::vector<std::vector<int32_t>> drawn(threads);
    std::vector<std::thread> workers;
    // The index is captured by value because the loop goes on changing it. Each worker appends to
    // its own vector in a list sized beforehand, so only getNewID() is contended.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i)
                drawn[t].push_back(getNewID());
        });
    for (auto& worker : workers)
        worker.join();

    std::set<int32_t> all;
    for (const auto& ids : drawn)
        all.insert(ids.begin(), ids.end());
    // A set drops duplicates, so any identifier drawn twice would make it smaller than the number
    // of draws.
    EXPECT_EQ(all.size(), static_cast<size_t>(threads * perThread));
    EXPECT_GE(*all.begin(), 1);
    EXPECT_TRUE(all.count(kLargest) && all.count(1)) << "the run passed the wrap";
}

// The first character alone decides, so ".x" divides and "ab" doesn't, and an empty text never
// divides. The apostrophe is part of a word, and so are the characters beyond ASCII tried here,
// while the other ASCII punctuation, blanks and control characters listed divide.
TEST(FTUtilitiesTest, WordDividers)
{
    const struct
    {
        QString character;
        bool divider;
    } cases[] = {
        {QString(), false},           {QStringLiteral("'"), false},  {QStringLiteral("7"), false},
        {QStringLiteral("a"), false}, {QStringLiteral("Z"), false},  {QStringLiteral("é"), false},
        {QStringLiteral("€"), false}, {QStringLiteral("😀"), false},  {QStringLiteral("_"), true},
        {QStringLiteral("-"), true},  {QStringLiteral(" "), true},   {QStringLiteral("\t"), true},
        {QStringLiteral("\r"), true}, {QStringLiteral("@"), true},   {QStringLiteral("["), true},
        {QStringLiteral("`"), true},  {QStringLiteral("~"), true},   {QString(QChar(127)), true},
        {QString(QChar(0)), true},    {QStringLiteral("ab"), false}, {QStringLiteral(".x"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWordDivider(c.character), c.divider) << c.character.toStdString();
}

// Positions count characters from 1. Forward gives the number of the word's last character,
// backward that of its first. Starting on a divider, forward answers the character before it and
// backward the one after it: from 3 in "ab cd" these are 2 and 4. Positions outside the text are
// brought within it, so 7 in "abc" gives 3 going forward, and an empty text gives 0.
TEST(FTUtilitiesTest, FindEndOfWord)
{
    const struct
    {
        const char* text;
        int32_t position;
        bool forward;
        int32_t expected;
    } cases[] = {
        {"ab cd", 1, true, 2},      {"ab cd", 5, false, 4}, {"ab cd", 3, true, 2}, {"ab cd", 3, false, 4},
        {"ab cd", 4, true, 5},      {"abc", 1, true, 3},    {"abc", 3, false, 1},  {"abc", 7, true, 3},
        {"abc", 0, false, 1},       {"abc", 9, false, 1},   {"", 1, true, 0},      {"a,b", 0, true, 1},
        {"don't stop", 1, true, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findEndOfWord(QString::fromUtf8(c.text), c.position, c.forward), c.expected)
            << c.text << " from " << c.position << (c.forward ? " forward" : " backward");
}

// The suffix is what follows the last dot, without the dot and with its case kept. A leading dot
// counts too, so ".rtf" is all suffix.
TEST(FTUtilitiesTest, Suffixes)
{
    const struct
    {
        const char* name;
        const char* suffix;
    } cases[] = {{"a.b.rtf", "rtf"}, {"notes.TXT", "TXT"}, {"name.", ""},
                 {"name", ""},       {".rtf", "rtf"},      {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(getSuffix(QString::fromLatin1(c.name)), QString::fromLatin1(c.suffix)) << c.name;
}

TEST(FTUtilitiesTest, PrepareTextRemovesEveryRunOfControlCharacters)
{
    // The three control characters below 32 that survive. In the table they stand on both sides of
    // a removed character, so cutting must neither take them nor join them wrongly.
    const QString keep = QStringLiteral("\t\n\r");
    // Some literals are split after a hex escape because such an escape takes in every hex digit
    // that follows: unsplit, the letters "abc" would become part of the number.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString::fromUtf8("\x01\x02\x03"
                           "abc"),
         QStringLiteral("abc")},
        {QString::fromUtf8("a\x01\x02\x03"
                           "b\x1F"
                           "c\x0B\x0C"),
         QStringLiteral("abc")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(8) + QChar(14) + QStringLiteral("c"),
         QStringLiteral("abc")},
        {QStringLiteral("x") + keep + QChar(2) + keep + QStringLiteral("y"),
         QStringLiteral("x") + keep + keep + QStringLiteral("y")},
        {QString(QChar(127)) + QChar(0x85) + QStringLiteral("é"),
         QString(QChar(127)) + QChar(0x85) + QStringLiteral("é")},
        {QString::fromUtf8("\x01\x02"), QString()},
        // What a story's XML cannot hold either: the two non-characters, surrogates without partner.
        {QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF) + QStringLiteral("c"),
         QStringLiteral("abc")},
        {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00) + QChar(0xDC00) +
             QChar(0xD800),
         QStringLiteral("xy")},
        {QString::fromUtf8("😀\U0010FFFF") + QChar(0xD83D), QString::fromUtf8("😀\U0010FFFF")},
    };
    // Surrogates are judged in pairs: the emoji and U+10FFFF stay whole, while the lone 0xD83D
    // after them goes. Characters 127 and 0x85 are kept.
    for (const auto& c : cases)
        EXPECT_EQ(prepareText(c.text), c.expected) << c.text.toStdString();
}

// The flag picks the side to switch. For subscript any negative level goes back to 0 and
// everything else becomes -1; for superscript any positive level goes to 0 and everything else
// becomes 1. The depth is not kept, so -3 gives 0, and a level on the opposite side crosses over
// directly.
TEST(FTUtilitiesTest, FlipScriptLevel)
{
    const struct
    {
        int32_t level;
        bool subscript;
        int32_t expected;
    } cases[] = {{0, true, -1}, {-1, true, 0}, {1, true, -1},  {-3, true, 0},
                 {0, false, 1}, {1, false, 0}, {-1, false, 1}, {2, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(flipScriptLevel(c.level, c.subscript), c.expected) << c.level << ' ' << c.subscript;
}

TEST(FTUtilitiesTest, FontNameMeasurementsScaleAsSpecified)
{
    kittest::FakeMeasurerScope scope; // ascent 0.8 × size, height 1.25 × size, both rounded
    // Ascent: measured at the size × scale rounded, not multiplied.
    EXPECT_EQ(getStringAscent(QStringLiteral("Serif"), 12, 1.0), 10);
    // 0.8 × 18 = 14.4, rounded to 14. Multiplying the unscaled ascent of 10 by 1.5 would give 15
    // instead.
    EXPECT_EQ(getStringAscent(QStringLiteral("Serif"), 12, 1.5), 14); // size 18
    EXPECT_EQ(scope.fake().lastFont().size, 18);
    // Height: measured at the unscaled size, multiplied, fraction dropped.
    EXPECT_EQ(getStringHeight(QStringLiteral("Serif"), 12, 1.0), 15);
    EXPECT_EQ(getStringHeight(QStringLiteral("Serif"), 12, 1.5), 22); // 15 × 1.5 = 22.5
    // The font last asked for still has size 12, so the scale was applied to the result and not to
    // the font.
    EXPECT_EQ(scope.fake().lastFont().size, 12);
}

TEST(FTUtilitiesTest, FontNameMeasurementsAreAlwaysPlain)
{
    // A tab's height must not depend on a bold or italic run measured before it.
    kittest::FakeMeasurerScope scope;
    // Leaves a bold italic font as the last one measured, the state that must not carry over into
    // the next call.
    getMeasurer()->stringWidth({QStringLiteral("Serif"), 12, true, true}, QStringLiteral("bold"));
    getStringHeight(QStringLiteral("Serif"), 12, 1.0);
    EXPECT_EQ(scope.fake().lastFont(), (FTFont{QStringLiteral("Serif"), 12, false, false}));
    // Repeated because the height call has just left a plain font behind, which would let the
    // ascent check pass without a new measurement.
    getMeasurer()->stringWidth({QStringLiteral("Serif"), 12, true, true}, QStringLiteral("bold"));
    getStringAscent(QStringLiteral("Serif"), 12, 1.0);
    EXPECT_EQ(scope.fake().lastFont(), (FTFont{QStringLiteral("Serif"), 12, false, false}));
}

TEST(FTUtilitiesTest, InitializeKeepsAMeasurerAlreadySet)
{
    kittest::FakeMeasurerScope scope;
    initialize();
    // Compares addresses: the installed measurer must be the fake itself, not another one of its
    // kind.
    EXPECT_EQ(getMeasurer().get(), &scope.fake());

    // Takes the fake out and keeps it for the end. With no measurer set, initialize() has to
    // install one, and a second call must leave that one in place.
    const auto previous = setMeasurer(nullptr);
    initialize();
    const auto installed = getMeasurer();
    ASSERT_NE(installed, nullptr);
    initialize();
    EXPECT_EQ(getMeasurer(), installed);
    // Puts the fake back before its scope ends.
    setMeasurer(previous);
}

TEST(FTUtilitiesTest, DefaultTypefaceIsConfigurable)
{
    EXPECT_EQ(getDefaultFontName(), QStringLiteral("Arial"));
    // Blanks around the name are trimmed, while the one inside it stays.
    setDefaultFontName(QStringLiteral("  DejaVu Serif "));
    EXPECT_EQ(getDefaultFontName(), QStringLiteral("DejaVu Serif"));
    // Setting no name brings the built-in default back, which also keeps this change from reaching
    // later tests.
    setDefaultFontName(QString());
    EXPECT_EQ(getDefaultFontName(), QStringLiteral("Arial"));
}

TEST(FTUtilitiesTest, ReadTextFile)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("readtext"));
    // The file object is local, so it is closed and its bytes are written out by the time the
    // caller reads the returned item.
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FolderItem::FromPath(file.fileName());
    };
    // Bytes that form valid UTF-8 are read as such, with a leading byte order mark dropped. In the
    // third case 0xE9 is followed by a blank, which UTF-8 does not allow, so the text is read as
    // Windows-1252, where 0xE9 is é and 0x80 is €.
    const struct
    {
        QString name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QStringLiteral("utf8.txt"),
         QByteArray("Gr\xC3\xBC\xC3\x9F"
                    "e\nzwei"),
         QStringLiteral("Grüße\nzwei")},
        {QStringLiteral("bom.txt"),
         QByteArray("\xEF\xBB\xBF"
                    "abc"),
         QStringLiteral("abc")},
        {QStringLiteral("cp1252.txt"), QByteArray("caf\xE9 \x80"), QStringLiteral("café €")},
        {QStringLiteral("empty.txt"), QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the empty file has to clear it: reading nothing is a success
        // with an empty text.
        QString text = QStringLiteral("old");
        EXPECT_TRUE(readTextFile(write(c.name, c.bytes), text)) << c.name.toStdString();
        EXPECT_EQ(text, c.expected) << c.name.toStdString();
    }

    // No item, a path without a file, and a folder: each must answer false and leave the caller's
    // text as it was.
    for (const FolderItemPtr& unreadable :
         {FolderItemPtr(), FolderItem::FromPath(folder + QStringLiteral("/missing.txt")),
          FolderItem::FromPath(folder)}) {
        QString text = QStringLiteral("untouched");
        EXPECT_FALSE(readTextFile(unreadable, text));
        EXPECT_EQ(text, QStringLiteral("untouched"));
    }
}

} // namespace
