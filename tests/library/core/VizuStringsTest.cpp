/*
 * Checks the text helpers of VizuModule_Strings, mainly by running tables of input and expected
 * result. Several helpers exist under a second name that starts with String_, and a number of
 * tests call both with the same arguments so that the two keep the same behaviour. Tests whose
 * result depends on outside state set it up first: a log capture for the empty-text check and a
 * scoped edition for the symbol replacement. Frame texts are written and read back to show that
 * the two directions fit together.
 */
#include "framework/Edition.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>
#include <set>

namespace S = VizuModule_Strings;
using VizuModule_Log::e_Level;

TEST(VizuModuleStrings, Append)
{
    struct Case
    {
        QString base, part, separator;
        bool condition;
        QString expected;
    };
    // A false condition returns the base untouched. The separator is added just between two texts
    // that both hold something, so a list can grow from an empty base without a leading separator,
    // and an empty part leaves no trailing one.
    const Case cases[] = {
        {"", "part", ", ", false, ""},
        {"base", "part", ", ", false, "base"},
        {"", "part", ", ", true, "part"},
        {"base", "", ", ", true, "base"},
        {"base", "part", ", ", true, "base, part"},
        {"05", "03", ";", true, "05;03"},
        {"", "", ";", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::Append(c.base, c.part, c.separator, c.condition), c.expected) << c.base.toStdString();
        EXPECT_EQ(S::String_Append(c.base, c.part, c.separator, c.condition), c.expected);
    }
}

TEST(VizuModuleStrings, SearchesIgnoreLetterCase)
{
    const QString name = QStringLiteral("Report.txt");
    EXPECT_TRUE(S::EndsWith(name, QStringLiteral(".TXT")));
    EXPECT_TRUE(S::StartsWith(name, QStringLiteral("rep")));
    EXPECT_TRUE(S::Contains(name, QStringLiteral("PORT")));
    EXPECT_TRUE(S::Matches(name, QStringLiteral("REPORT.TXT")));
    EXPECT_FALSE(S::Contains(name, QStringLiteral("xls")));
    // Matches compares the whole text, so a mere beginning of the name is not enough.
    EXPECT_FALSE(S::Matches(name, QStringLiteral("Report")));
    // The ß stands in both texts, so this covers case folding of the letters around it and not a
    // match of ß with SS.
    EXPECT_TRUE(S::String_Contains(QStringLiteral("Straße"), QStringLiteral("STRAßE")));
}

TEST(VizuModuleStrings, PrefixAndSuffixBounds)
{
    // A prefix or suffix longer than the text is simply not found. An empty one is found in any
    // text, even an empty one.
    EXPECT_FALSE(S::StartsWith(QStringLiteral("ab"), QStringLiteral("abc")));
    EXPECT_FALSE(S::EndsWith(QStringLiteral("bc"), QStringLiteral("abc")));
    EXPECT_TRUE(S::StartsWith(QStringLiteral("ab"), QString()));
    EXPECT_TRUE(S::EndsWith(QString(), QString()));
    EXPECT_TRUE(S::String_StartsWith(QString(), QString()));
    EXPECT_TRUE(S::String_EndsWith(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_TRUE(S::String_Match(QString(), QString()));
}

TEST(VizuModuleStrings, TextsOfDifferentEncodingsCompareByCharacters)
{
    // The two bytes are é in UTF-8, while the text below holds the capital É, so the match needs
    // case folding beyond ASCII.
    const QString fromUtf8 = QString::fromUtf8("caf\xc3\xa9");
    const QString fromUtf16 = QString::fromUtf16(u"CAF\u00C9");
    EXPECT_TRUE(S::Matches(fromUtf8, fromUtf16));
    // The single byte 0xE9 is é in Latin-1; once decoded it is the same character as the two UTF-8
    // bytes above.
    EXPECT_TRUE(S::Contains(QString::fromLatin1("le caf\xe9 noir"), fromUtf8));
}

TEST(VizuModuleStrings, SetEncodingReencodesCharacters)
{
    const QString text = QString::fromUtf16(u"caf\u00E9 \u20AC");
    EXPECT_EQ(S::SetEncoding(text, QStringConverter::Utf8), text);
    EXPECT_EQ(S::SetEncoding(text, QStringConverter::Utf16), text);
    // Latin-1 holds the e with accent but not the euro sign.
    const QString latin = S::SetEncoding(text, QStringConverter::Latin1);
    // The first five characters, up to the space, survive the trip through Latin-1. What takes the
    // place of the euro sign is left open; the next check asks only that the text differs.
    EXPECT_EQ(latin.left(5), text.left(5));
    EXPECT_NE(latin, text);
}

TEST(VizuModuleStrings, Crop)
{
    struct Case
    {
        QString text, start, end;
        // Zero sets no limit: the first start marker is used, and the first end marker after it.
        int startPosition, firstEnd;
        QString expected;
    };
    const QString q = QStringLiteral("\"");
    // If either marker is missing, the whole text comes back, as with the single quote in the
    // third row. With a firstEnd of 5 the end is the fifth character counted from one, the quote
    // before b, so the result runs from a over the closing quote and the space. With a
    // startPosition of 2 the first quote is passed over, and the closing quote of a becomes the
    // start, which leaves the space. Markers may be longer than one character and ignore letter
    // case.
    const Case cases[] = {
        {"say \"hello\" now", q, q, 0, 0, "hello"},
        {"\"/Applications/App\" -x", q, q, 0, 0, "/Applications/App"},
        {"one \"quote only", q, q, 0, 0, "one \"quote only"},
        {"no quotes", q, q, 0, 0, "no quotes"},
        {"\"\"", q, q, 0, 0, ""},
        {"\"a\" \"b\" \"c\"", q, q, 0, 5, "a\" "},
        {"\"a\" \"b\" \"c\"", q, q, 2, 0, " "},
        {"<<x>>y>>", "<<", ">>", 1, 0, "x"},
        {"[A]", "[", "]", 0, 0, "A"},
        {"xSTARTmidENDy", "start", "end", 0, 0, "mid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::Crop(c.text, c.start, c.end, c.startPosition, c.firstEnd), c.expected)
            << c.text.toStdString();
        EXPECT_EQ(S::String_Crop(c.text, c.start, c.end, c.startPosition, c.firstEnd), c.expected);
    }
}

TEST(VizuModuleStrings, PadNeverCuts)
{
    struct Case
    {
        QString text, pad;
        int width;
        QString expected;
    };
    // Padding goes on the left, and a width at or below the text's length, zero and negative ones
    // included, changes nothing. The pad is used when it is one character long; both the empty pad
    // and "ab" give zeros instead.
    const Case cases[] = {
        {"7", "0", 2, "07"},  {"123", "0", 2, "123"},     {"7", "ab", 3, "007"},
        {"7", " ", 3, "  7"}, {"12345", "0", 4, "12345"}, {"7", "0", 0, "7"},
        {"7", "0", -3, "7"},  {"", "x", 2, "xx"},         {"7", "", 2, "07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::Pad(c.text, c.pad, c.width), c.expected) << c.text.toStdString() << " " << c.width;
        EXPECT_EQ(S::String_Pad(c.text, c.pad, c.width), c.expected);
    }
}

TEST(VizuModuleStrings, WithoutExtension)
{
    // The text is cut at its last dot, wherever that is. Path separators play no part: the last
    // dot of dir.d/file lies in the folder name, so dir remains. A leading dot counts too, which
    // leaves nothing of .hidden.
    const std::pair<QString, QString> cases[] = {
        {"name", "name"}, {"a.tar.gz", "a.tar"}, {"a.b.c", "a.b"}, {"name.", "name"}, {".hidden", ""},
        {".", ""},        {"dir.d/file", "dir"}, {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(S::WithoutExtension(name), expected) << name.toStdString();
        EXPECT_EQ(S::String_WithoutExtension(name), expected);
    }
}

TEST(VizuModuleStrings, CheckStringLogsOnlyTheEmptyText)
{
    VizuModule_Log::TestCapture capture;
    // A single space counts as text, so the check passes and logs nothing.
    EXPECT_TRUE(S::CheckString(QStringLiteral("IDML_Story.IsValid"), QStringLiteral(" "),
                               QStringLiteral("Story ID")));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(S::CheckString(QStringLiteral("IDML_Story.IsValid"), QString(), QStringLiteral("Story ID")));
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Story.IsValid : Story ID is empty.")});
    // Without this the warning from above would still be in the capture when the last check asks
    // for no lines.
    capture.Clear();
    // This variant answers true and logs nothing here, even for the empty text.
    EXPECT_TRUE(S::DebugCheckString(QStringLiteral("A.B"), QString(), QStringLiteral("X")));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(VizuModuleStrings, ReplaceAllSymbols)
{
    const std::pair<Edition::e_Program, QString> cases[] = {
        {Edition::e_Program::Quillmate, QStringLiteral("Quillmate")},
        {Edition::e_Program::Parcelmate, QStringLiteral("Parcelmate")},
    };
    for (const auto& [edition, program] : cases) {
        // Lives for one pass, so the title symbol has to give the name that belongs to this row's
        // edition.
        const Edition::Scoped scoped(edition);
        // Neighbouring symbols are replaced one by one, so two of them give two line breaks.
        EXPECT_EQ(S::ReplaceAllSymbols(QStringLiteral("One.%EOL%%EOL%Two.")), QStringLiteral("One.\n\nTwo."));
        EXPECT_EQ(S::ReplaceAllSymbols(QStringLiteral("%program_title%")), program);
        EXPECT_EQ(S::ReplaceAllSymbols(QStringLiteral("%PROGRAM_TITLE% by %Company%")),
                  program + QStringLiteral(" by Kelderan"));
        EXPECT_TRUE(S::ReplaceAllSymbols(QStringLiteral("%SUPPORT_EMAIL%")).contains(QLatin1Char('@')));
        // A percent sign that does not enclose a known symbol stays in the text.
        EXPECT_EQ(S::ReplaceAllSymbols(QStringLiteral("100% plain")), QStringLiteral("100% plain"));
    }
}

TEST(VizuModuleStrings, GetRandomString)
{
    // A length of zero or less gives an empty text, not an error.
    EXPECT_EQ(S::GetRandomString(0), QString());
    EXPECT_EQ(S::GetRandomString(-4), QString());
    // Collects 0 for lower case, 1 for upper case and 2 for digits. If each of the 62 characters
    // is equally likely, 200 draws miss all digits with a chance of (52/62)^200, less than one in
    // 10^15, so the size check at the end does not fail by bad luck in practice.
    std::set<int> kinds;
    for (int round = 0; round < 20; ++round) {
        const QString text = S::GetRandomString(10);
        ASSERT_EQ(text.size(), 10);
        for (const QChar c : text) {
            // Plain ranges are compared because isLetter and isDigit would also accept characters
            // outside ASCII.
            ASSERT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
                << text.toStdString();
            kinds.insert(c.isLower() ? 0 : c.isUpper() ? 1 : 2);
        }
    }
    // 200 characters drawn: every kind shows up.
    EXPECT_EQ(kinds.size(), 3u);
}

TEST(VizuModuleStrings, FrameTexts)
{
    using XYWH = std::array<int32_t, 4>;
    EXPECT_EQ(S::ToString(0, 0, 0, 0), QStringLiteral("0;0;0;0"));
    EXPECT_EQ(S::ToString(-1, -1, -1, -1), QStringLiteral("-1;-1;-1;-1"));
    EXPECT_EQ(S::ToString(-5, 44, 640, 480), QStringLiteral("-5;44;640;480"));

    // Exactly four fields are needed, otherwise all four values are -1. A trailing semicolon adds
    // an empty fifth field and so fails too. Each field is read as far as it is a number and cut
    // toward zero: 12px gives 12, -3.7 gives -3, and a letter gives 0. The second row shows that a
    // valid text of four -1 values cannot be told from a malformed one.
    const std::pair<QString, XYWH> cases[] = {
        {"10;20;300;400", {10, 20, 300, 400}},
        {"-1;-1;-1;-1", {-1, -1, -1, -1}},
        {"1;2;3", {-1, -1, -1, -1}},
        {"1;2;3;4;5", {-1, -1, -1, -1}},
        {"1;2;3;4;", {-1, -1, -1, -1}},
        {"", {-1, -1, -1, -1}},
        {"a;b;c;d", {0, 0, 0, 0}},
        {"1.9;2;3;4", {1, 2, 3, 4}},
        {"12px;-3.7;0;9", {12, -3, 0, 9}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(S::ToXYWH(text), expected) << text.toStdString();

    for (const XYWH& frame : {XYWH{10, 20, 300, 400}, XYWH{-5, 44, 640, 480}, XYWH{0, 0, 1, 1}})
        EXPECT_EQ(S::ToXYWH(S::ToString(frame[0], frame[1], frame[2], frame[3])), frame);
}
