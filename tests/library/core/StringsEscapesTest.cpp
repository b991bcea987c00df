#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace S = VizuModule_Strings;
using VizuModule_Log::e_Level;

TEST(StringsEscapes, UnicodeToXmlEscapesOutsideTheSafeSet)
{
    const struct
    {
        const char16_t* text;
        const char16_t* escaped;
    } cases[] = {
        {u"", u""},
        {u"AZaz09_ /:!?.,*+[]-", u"AZaz09_ /:!?.,*+[]-"},
        {u"\"", u"\\u0022"},
        {u"&", u"\\u0026"},
        {u"\\", u"\\u005C"},
        {u"\u00E9", u"\\u00E9"},
        {u"a\nb", u"a\\u000Ab"},
        {u"\t\r", u"\\u0009\\u000D"},
        {u"a=b", u"a\\u003Db"},
        {u"<>'%;#@()", u"\\u003C\\u003E\\u0027\\u0025\\u003B\\u0023\\u0040\\u0028\\u0029"},
        {u"\u20AC\uFFFF", u"\\u20AC\\uFFFF"},
        {u"\U0001D11E", u"\\uD834\\uDD1E"}, // above U+FFFF: two halves
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(S::Convert_UnicodeToXML(text), QString::fromUtf16(c.escaped)) << qPrintable(text);
        EXPECT_EQ(S::Convert_XMLToUnicode(S::Convert_UnicodeToXML(text)), text) << qPrintable(text);
    }
}

TEST(StringsEscapes, XmlToUnicodeKeepsMalformedEscapes)
{
    const struct
    {
        const char16_t* text;
        const char16_t* plain;
    } cases[] = {
        {u"", u""},
        {u"\\u00e9", u"\u00E9"},
        {u"\\U00E9", u"\u00E9"},
        {u"caf\\u00E9s", u"caf\u00E9s"},
        {u"\\x41", u"\\x41"},
        {u"ab\\u12", u"ab\\u12"},
        {u"\\u12G4", u"\\u12G4"},
        {u"\\\\u0041", u"\\\\u0041"}, // the breaking backslash starts nothing
        {u"\\", u"\\"},
        {u"\\u0041\\u0042", u"AB"},
        {u"\\u00410", u"A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::Convert_XMLToUnicode(QString::fromUtf16(c.text)), QString::fromUtf16(c.plain))
            << qPrintable(QString::fromUtf16(c.text));
}

// Every code unit class: control, ASCII signs, Latin, BMP, surrogate halves.
TEST(StringsEscapes, EveryCharacterReadsBackAsWritten)
{
    QString all;
    // Takes each code below 0x800 and then every 97th, which reaches the end of Unicode without
    // trying over a million characters. The range 0xD800 to 0xDFFF is left out because a lone
    // surrogate half is no character.
    for (char32_t code = 0; code <= 0x10FFFF; code += (code < 0x800 ? 1 : 97)) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        all += QString::fromUcs4(&code, 1);
    }
    const QString escaped = S::Convert_UnicodeToXML(all);
    // The escaped form must be pure ASCII, whatever went in.
    for (const QChar c : escaped)
        ASSERT_LT(c.unicode(), 0x80);
    EXPECT_EQ(S::Convert_XMLToUnicode(escaped), all);
}

TEST(StringsEscapes, EnquoteAndUnEscape)
{
    const struct
    {
        QString text;
        // Characters to put a backslash before, besides the quote and the backslash, which get one
        // anyway.
        QString extra;
        QString quoted;
    } cases[] = {
        {"", "", "\"\""},
        {"plain", "", "\"plain\""},
        {"a\\b\"c", "", "\"a\\\\b\\\"c\""},
        {"$HOME `x`", "$`", "\"\\$HOME \\`x\\`\""},
        {"a\\\"", "\\\"", "\"a\\\\\\\"\""}, // quote and backslash among the extras escape nothing twice
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::Enquote(c.text, c.extra), c.quoted) << qPrintable(c.text);
        EXPECT_EQ(S::Enquote(c.text, c.extra), c.quoted) << "cached " << qPrintable(c.text);
    }
    // These two texts differ only in letter case, so a cache that ignored case would answer the
    // second with the first one's result.
    EXPECT_EQ(S::Enquote(QStringLiteral("A\"")), QStringLiteral("\"A\\\"\""));
    EXPECT_EQ(S::Enquote(QStringLiteral("a\"")), QStringLiteral("\"a\\\"\""));

    // A backslash is dropped and the next character is taken literally, so \n gives the letter n
    // and not a line feed. A backslash at the very end has nothing to protect and disappears: of
    // three backslashes, the second survives.
    const struct
    {
        QString text;
        QString plain;
    } unescapes[] = {
        {"no escapes", "no escapes"},
        {"/My\\ Folder/file", "/My Folder/file"},
        {"end\\", "end"},
        {"\\\\\\", "\\"},
        {"\\n", "n"},
        {"A\\B", "AB"},
        {"a\\b", "ab"},
    };
    for (const auto& c : unescapes) {
        EXPECT_EQ(S::UnEscape(c.text), c.plain) << qPrintable(c.text);
        EXPECT_EQ(S::String_UnEscape(c.text), c.plain) << "cached " << qPrintable(c.text);
    }
}

TEST(StringsEscapes, CachesAreSafeAcrossThreads)
{
    std::vector<std::thread> threads;
    // One slot for each thread, sized before they start, so the counters need no lock.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 500; ++i) {
                // Only 50 different texts occur in 500 turns, so each thread meets a text ten
                // times and the threads both fill and read the same cache entries.
                const QString text = QStringLiteral("p\\ %1").arg(i % 50);
                if (S::UnEscape(text) != QStringLiteral("p %1").arg(i % 50)) ++wrong[t];
                if (S::Enquote(text, QStringLiteral("$")) != QStringLiteral("\"p\\\\ %1\"").arg(i % 50))
                    ++wrong[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (const int count : wrong)
        EXPECT_EQ(count, 0);
}

TEST(StringsEscapes, ByteOrderMarks)
{
    // The byte counts are given because several inputs contain zero bytes, at which a plain C
    // string would stop. FF FE 00 00 begins with the two bytes of the UTF-16 mark FF FE, so the
    // longer mark has to be recognised first.
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBFh\xC3\xA9", 6), QStringLiteral("h\u00E9")},
        {QByteArray("\xEF\xBB\xBF", 3), QString()},
        {QByteArray("\xFE\xFF\x00\x41", 4), QStringLiteral("A")},
        {QByteArray("\xFF\xFE\x41\x00", 4), QStringLiteral("A")},
        {QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), QStringLiteral("A")},
        {QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8), QStringLiteral("A")},
        {QByteArray("plain"), QStringLiteral("plain")},
        {QByteArray("\xEF\xBBX", 3), QString::fromUtf8(QByteArray("\xEF\xBBX", 3))}, // part of a mark only
    };
    VizuModule_Log::TestCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(S::ApplyBOM(c.bytes), c.text) << c.bytes.toHex().constData();
    EXPECT_TRUE(log.Messages().isEmpty());

    // These marks are recognised but not decoded: the bytes, mark included, are read as UTF-8 and
    // one error names the state number.
    const struct
    {
        QByteArray bytes;
        int state;
    } unsupported[] = {
        {QByteArray("\x2B\x2F\x76\x38x", 5), 18}, {QByteArray("\xF7\x64\x4Cx", 4), 21},
        {QByteArray("\xDD\x73\x66\x73", 4), 25},  {QByteArray("\x0E\xFE\xFF", 3), 28},
        {QByteArray("\xFB\xEE\x28", 3), 31},      {QByteArray("\x84\x31\x95\x33", 4), 35},
    };
    for (const auto& c : unsupported) {
        log.Clear();
        EXPECT_EQ(S::ApplyBOM(c.bytes), QString::fromUtf8(c.bytes));
        EXPECT_EQ(log.Messages(e_Level::Error),
                  QStringList{
                      QStringLiteral("VizuModule_Strings.ApplyBOM : Unsupported Encoding: %1").arg(c.state)});
    }
}

// Only the first line end counts, whatever follows it. In "\r\r\n" the first CR is not followed by
// LF, so the answer is CR alone; without a line end it is LF.
TEST(StringsEscapes, GetEOLJudgesTheFirstLineEnd)
{
    const struct
    {
        QString text;
        QString eol;
    } cases[] = {
        {"", "\n"},        {"no line end", "\n"}, {"a\r\nb\rc", "\r\n"}, {"a\nb\rc", "\n"},
        {"a\rb\nc", "\r"}, {"a\rb", "\r"},        {"\n\r", "\n"},        {"\r\r\n", "\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::GetEOL(c.text), c.eol) << qPrintable(c.text.toUtf8().toPercentEncoding());
}

TEST(StringsEscapes, SplitByEOL)
{
    const struct
    {
        QString text;
        QString lineEnding;
        // Splits only at the kind of line end that comes first in the text, instead of at CR LF,
        // CR and LF alike.
        bool detect;
        // Puts the line ends into the list too, between the lines they separate.
        bool keep;
        QStringList lines;
    } cases[] = {
        {"", "", false, false, {}},
        {"a\r\nb\rc\nd", "", false, false, {"a", "b", "c", "d"}},
        {"a\r\nb\rc\nd", "", false, true, {"a", "\r\n", "b", "\r", "c", "\n", "d"}},
        {"a\n", "", false, false, {"a", ""}},
        {"\n\na", "", false, true, {"", "\n", "", "\n", "a"}},
        {"a||b||", "||", false, false, {"a", "b", ""}},
        {"a||b", "||", false, true, {"a", "||", "b"}},
        {"a\r\nb\nc", "", true, false, {"a", "b\nc"}},           // detected CR LF
        {"a\r\nb\nc", "abc", false, false, {"a", "b", "c"}},     // three characters: ignored
        {"a\r\nb\nc", "abc", true, true, {"a", "\r\n", "b\nc"}}, // ignored, detection takes over
        {"one line", "", true, false, {"one line"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::SplitByEOL(c.text, c.lineEnding, c.detect, c.keep), c.lines)
            << qPrintable(c.text.toUtf8().toPercentEncoding()) << " keep " << c.keep;
}
