/*
 * Checks the binary reader on memory blocks and on temporary files. The tests move one shared read
 * position through known bytes and compare values, position and captured log lines, since a short
 * read shows itself by a default result, an unmoved position and an error line. Numbers take their
 * byte order from the caller. Text takes its encoding from a byte order mark at the start, from
 * the caller or from a guess, and malformed text makes the reader fall back to single bytes.
 */
#include "common/TestHome.h"
#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuStreamReader.h"

#include <gtest/gtest.h>
#include <optional>
#include <QFile>

namespace {

using Level = VizuModule_Log::e_Level;
using Encoding = VizuStreamReader::TextEncoding;
// Latin-1 stands for plain ASCII.
const Encoding kAscii = QStringConverter::Latin1;
const Encoding kUtf8 = QStringConverter::Utf8;
const Encoding kUtf16BE = QStringConverter::Utf16BE;
const Encoding kUtf16LE = QStringConverter::Utf16LE;
// An encoding the reader has no row for (standing in for Mac Roman).
const Encoding kOther = QStringConverter::System;

// The spaces in the test data are there for reading and are removed before the conversion.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Gives a null item when the file cannot be opened or is not written in full.
FolderItemPtr WriteFile(const QByteArray& bytes)
{
    const QString path = qmtest::MakeTempFolder(QStringLiteral("stream")) + QStringLiteral("/Document.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return nullptr;
    // The file is still open here. Its destructor flushes and closes it before the caller receives
    // the item, so a reader finds the complete content.
    return FolderItem::FromPath(path);
}

// Overwrites four bytes that must already exist from the given offset on. For the value 7,
// big-endian order gives 00 00 00 07 and little-endian order 07 00 00 00.
void PutInt32(QByteArray& bytes, int at, int32_t value, bool bigEndian)
{
    // Shifting an unsigned copy keeps the sign bit of a negative value out of the result.
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + i] = static_cast<char>((v >> shift) & 0xFF);
    }
}

// The first 40 bytes of a layout document: a class identifier, "DOCUMENT" at
// 16, the byte order at 24 (2: big-endian), then after four bytes the major and
// minor version at 29 and 33.
QByteArray DocumentHeader(bool bigEndian, int32_t major, int32_t minor)
{
    QByteArray bytes = Hex("0606ED F5D8 1D46 E5BD 31EF E7FE 74B7 1D");
    bytes += "DOCUMENT";
    bytes += static_cast<char>(bigEndian ? 2 : 1);
    bytes += Hex("00 00 00 00");
    // Reserves offsets 29 to 36, which the two PutInt32 calls then fill. The sum so far is 16 + 8
    // + 1 + 4 = 29, so changing an earlier piece would shift both versions.
    bytes += QByteArray(8, '\0');
    PutInt32(bytes, 29, major, bigEndian);
    PutInt32(bytes, 33, minor, bigEndian);
    // Three bytes bring the header from 37 to 40. They are not zero, so a version read at a wrong
    // offset near the end does not pass for a small number.
    bytes += QByteArray(40 - bytes.size(), '\x7F');
    return bytes;
}

class StreamReaderTest : public ::testing::Test
{
protected:
    // Collects the log lines written during the test. It is shared by the readers a test creates,
    // so counts add up unless Clear is called.
    VizuModule_Log::TestCapture m_log;
};

// ---- The document header ------------------------------------------------------

struct HeaderCase
{
    // Selects both the value of the byte order field and the layout of the two version numbers.
    bool bigEndian;
    // The same bytes are read through a file or straight from memory, and the results must not
    // differ.
    bool fromFile;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << (c.bigEndian ? "big-endian" : "little-endian") << (c.fromFile ? " file" : " memory");
}

// Parameterised tests need a fixture derived from TestWithParam, hence this second one with the
// same log capture.
class StreamReaderHeader : public ::testing::TestWithParam<HeaderCase>
{
protected:
    VizuModule_Log::TestCapture m_log;
};

// Follows the header in the order a document reader needs, since the byte order must be known
// before the versions can be read. The position goes from 16 to 24 after the name, to 25 after the
// order byte, to 29 after the skip and to 37 after two integers.
TEST_P(StreamReaderHeader, ReadsNameByteOrderAndVersions)
{
    const QByteArray bytes = DocumentHeader(GetParam().bigEndian, 7, 5);
    ASSERT_EQ(bytes.size(), 40);
    std::unique_ptr<VizuStreamReader> reader = GetParam().fromFile
                                                   ? std::make_unique<VizuStreamReader>(WriteFile(bytes))
                                                   : std::make_unique<VizuStreamReader>(bytes);
    ASSERT_TRUE(reader->IsValid());
    EXPECT_EQ(reader->GetLength(), 40);
    reader->JumpTo(16);
    EXPECT_EQ(reader->NextString(8, kAscii), QStringLiteral("DOCUMENT"));
    EXPECT_EQ(reader->GetPosition(), 24);
    const bool littleEndian = reader->NextByte() != 2;
    EXPECT_EQ(littleEndian, !GetParam().bigEndian);
    reader->JumpBy(4);
    EXPECT_EQ(reader->GetPosition(), 29);
    EXPECT_EQ(reader->NextInt32(littleEndian), 7);
    EXPECT_EQ(reader->NextInt32(littleEndian), 5);
    EXPECT_EQ(reader->GetPosition(), 37);
    EXPECT_FALSE(reader->HasError());
    // A complete header must not cause log output at any level.
    EXPECT_TRUE(m_log.Messages().isEmpty()) << m_log.Messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(StreamReader, StreamReaderHeader,
                         ::testing::Values(HeaderCase{true, true}, HeaderCase{false, true},
                                           HeaderCase{true, false}, HeaderCase{false, false}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                             return std::string(info.param.bigEndian ? "BigEndian" : "LittleEndian") +
                                    (info.param.fromFile ? "File" : "Memory");
                         });

// With 31 bytes, two are left at offset 29, too few for an integer, so the result is 0 and the
// position stays. The same two bytes then satisfy a 16-bit read, whose 0 is real data: the upper
// half of the big-endian 7.
TEST_F(StreamReaderTest, TruncatedHeaderGivesZeroWithoutMoving)
{
    VizuStreamReader reader(DocumentHeader(true, 7, 5).left(31));
    reader.JumpTo(16);
    EXPECT_EQ(reader.NextString(8, kAscii), QStringLiteral("DOCUMENT"));
    EXPECT_EQ(reader.NextByte(), 2);
    reader.JumpBy(4);
    EXPECT_EQ(reader.NextInt32(false), 0);
    EXPECT_EQ(reader.GetPosition(), 29);
    EXPECT_EQ(reader.NextUInt16(false), 0u);
    EXPECT_EQ(reader.GetPosition(), 31);
    EXPECT_EQ(
        m_log.Messages(Level::Error),
        QStringList{QStringLiteral("VizuStreamReader.NextInt32 : Only 2 of 4 bytes left at position 29.")});

    // With 20 bytes, the name is cut to four characters and no error is logged. The byte and the
    // block read log one each, which together with the line of the first reader makes three.
    VizuStreamReader shorter(DocumentHeader(true, 7, 5).left(20));
    shorter.JumpTo(16);
    EXPECT_EQ(shorter.NextString(8, kAscii), QStringLiteral("DOCU"));
    EXPECT_EQ(shorter.NextByte(), 0);
    EXPECT_FALSE(shorter.NextBytes(4));
    EXPECT_EQ(m_log.Messages(Level::Error).size(), 3);
}

// ---- Bytes and numbers ----------------------------------------------------------

TEST_F(StreamReaderTest, EmptyBlock)
{
    // Braces are needed, because with parentheses this line would declare a function.
    VizuStreamReader reader{QByteArray()};
    EXPECT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetLength(), 0);
    EXPECT_FALSE(reader.HasNext());
    // Zero bytes can be had from an open source even when it is empty. ClosedReaderIsEmpty shows
    // the opposite answer once the source is gone.
    EXPECT_TRUE(reader.HasNext(0));
    EXPECT_EQ(reader.NextByte(), 0);
    EXPECT_FALSE(reader.NextBytes(1));
    // A request for no bytes succeeds with an empty array, which differs from the unset optional
    // of a failed read.
    ASSERT_TRUE(reader.NextBytes(0));
    EXPECT_TRUE(reader.NextBytes(0)->isEmpty());
    EXPECT_TRUE(reader.NextString(3, std::nullopt).isEmpty());
    EXPECT_FALSE(reader.IsNotUnicodeFile());
}

// The argument true means little-endian: 01 02 reads as 0x0201, or 513, and in big-endian order as
// 0x0102, or 258. The bytes FF FF FF FE are read twice, as 4294967294 unsigned and as -2 signed.
TEST_F(StreamReaderTest, NumbersInBothByteOrders)
{
    VizuStreamReader reader(Hex("01 02 01 02 FF FF FF FE 80"));
    EXPECT_EQ(reader.NextInt16(true), 513);
    EXPECT_EQ(reader.NextInt16(false), 258);
    EXPECT_EQ(reader.GetPosition(), 4);
    EXPECT_EQ(reader.NextUInt32(false), 0xFFFFFFFEu);
    reader.JumpTo(4);
    EXPECT_EQ(reader.NextInt32(false), -2);
    EXPECT_EQ(reader.NextInt8(), -128);
    EXPECT_FALSE(reader.HasNext());

    VizuStreamReader single(Hex("FF"));
    EXPECT_EQ(single.NextInt8(), -1);
    single.JumpTo(0);
    EXPECT_EQ(single.NextUInt8(), 255);
    // Jumps relative to the current position, here from 1 back to 0.
    single.JumpBy(-1);
    EXPECT_EQ(single.NextByte(), 255);
}

// Three bytes cannot fill an integer, so nothing is consumed and a smaller read can still use
// them. Zero alone does not prove a failure; the unchanged position does.
TEST_F(StreamReaderTest, ShortReadsDoNotMove)
{
    VizuStreamReader reader(Hex("0A 0B 0C"));
    EXPECT_EQ(reader.NextInt32(true), 0);
    EXPECT_EQ(reader.GetPosition(), 0);
    EXPECT_FALSE(reader.NextBytes(4));
    EXPECT_EQ(reader.NextUInt16(false), 0x0A0Bu);
    EXPECT_EQ(reader.NextInt16(false), 0);
    EXPECT_EQ(reader.GetPosition(), 2);
    EXPECT_TRUE(reader.HasNext(1));
    EXPECT_FALSE(reader.HasNext(2));
}

// The four bytes from 4094 to 4097 cross offset 4096, so a reader that works in blocks of that
// size has to join two of them. The pattern repeats every 251 bytes, which does not divide 4096,
// so data taken from the wrong block would differ.
TEST_F(StreamReaderTest, ReadsAcrossTheBufferEdge)
{
    QByteArray bytes(5000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    VizuStreamReader reader(WriteFile(bytes));
    EXPECT_EQ(reader.NextByte(), 0);
    reader.JumpTo(4094);
    // Computes the expected big-endian value from the source bytes, independently of the reader.
    const auto be = [&bytes](int at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return static_cast<int32_t>(v);
    };
    EXPECT_EQ(reader.NextInt32(false), be(4094));
    EXPECT_EQ(reader.GetPosition(), 4098);
    // Goes back over the same edge, so that a block already left has to be available again.
    reader.JumpBy(-4);
    EXPECT_EQ(reader.NextInt32(false), be(4094));
    reader.JumpTo(10);
    // A failed read turns into an empty array here, so the comparison fails instead of using an
    // unset optional.
    EXPECT_EQ(reader.NextBytes(4990).value_or(QByteArray()), bytes.mid(10));
    EXPECT_FALSE(reader.HasNext());
    reader.JumpTo(0);
    EXPECT_EQ(reader.NextBytes(5000).value_or(QByteArray()), bytes);
}

// Targets outside the source end up at the nearest border: -5 becomes 0, and 99 becomes 3, the
// position after the last byte. Reading zero bytes is still possible there.
TEST_F(StreamReaderTest, JumpsAreClampedToTheSource)
{
    VizuStreamReader reader(Hex("01 02 03"));
    reader.JumpTo(-5);
    EXPECT_EQ(reader.GetPosition(), 0);
    reader.JumpTo(99);
    EXPECT_EQ(reader.GetPosition(), 3);
    EXPECT_FALSE(reader.HasNext());
    EXPECT_TRUE(reader.HasNext(0));
    reader.JumpTo(1);
    reader.JumpBy(0);
    EXPECT_EQ(reader.GetPosition(), 1);
    EXPECT_EQ(reader.NextByte(), 2);
}

// After Close the calls fall into two groups. Number and byte reads return their defaults and
// HasNext answers false, even for zero bytes, while position, length and jumps throw. IsValid
// answers false and logs the reason.
TEST_F(StreamReaderTest, ClosedReaderIsEmpty)
{
    VizuStreamReader reader(Hex("01 02 03 04"));
    reader.Close();
    EXPECT_FALSE(reader.HasNext());
    EXPECT_FALSE(reader.HasNext(0));
    EXPECT_EQ(reader.NextInt32(false), 0);
    EXPECT_FALSE(reader.NextBytes(1));
    // A length of zero returns before the source is needed. A length of one, further down, throws
    // on the same closed reader.
    EXPECT_TRUE(reader.NextString(0, std::nullopt).isEmpty());
    EXPECT_FALSE(reader.IsValid());
    EXPECT_TRUE(
        m_log.Contains(Level::Error, QStringLiteral("VizuStreamReader.IsValid : Binary Stream Is nil.")))
        << m_log.Messages().join('\n').toStdString();
    EXPECT_THROW(reader.GetPosition(), NilObjectException);
    EXPECT_THROW(reader.GetLength(), NilObjectException);
    EXPECT_THROW(reader.JumpTo(0), NilObjectException);
    EXPECT_THROW(reader.NextString(1, std::nullopt), NilObjectException);
    // It can be opened again on another source.
    reader.Open(Hex("41"));
    EXPECT_EQ(reader.NextChar(), QStringLiteral("A"));
}

// Tries a folder, a path with no file and a null item. The constructor does not throw for them; it
// logs from Open and leaves a reader that behaves as closed.
TEST_F(StreamReaderTest, MissingFileOrFolderLeavesTheReaderEmpty)
{
    const QString folder = qmtest::MakeTempFolder();
    for (const auto& item : {FolderItem::FromPath(folder),
                             FolderItem::FromPath(folder + QStringLiteral("/none.bin")), FolderItemPtr()}) {
        // Without this, the first message checked below could stem from the reader of the previous
        // round.
        m_log.Clear();
        VizuStreamReader reader(item);
        EXPECT_FALSE(reader.HasNext(0));
        EXPECT_EQ(reader.NextByte(), 0);
        EXPECT_FALSE(reader.IsNotUnicodeFile());
        ASSERT_FALSE(m_log.Messages().isEmpty());
        EXPECT_TRUE(m_log.Messages()[0].startsWith(QStringLiteral("VizuStreamReader.Open")))
            << m_log.Messages()[0].toStdString();
    }
}

// ---- Text -------------------------------------------------------------------------

struct TextCase
{
    const char* name;
    const char* hex;
    // Counts characters, not bytes, and leaves out the byte order mark. The value -1 reads to the
    // end of the source.
    int32_t length;
    // The encoding the caller names; an empty optional names none and leaves the choice to the
    // mark or the guess.
    Encoding encoding;
    QString expected;
    QStringList errors; // the error lines logged, in order
};

// Lets gtest show the case name in place of the raw bytes of the structure.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class StreamReaderText : public ::testing::TestWithParam<TextCase>
{
protected:
    VizuModule_Log::TestCapture m_log;
};

TEST_P(StreamReaderText, DecodesAsTheMarkTheGuessOrTheCallerSays)
{
    VizuStreamReader reader(Hex(GetParam().hex));
    EXPECT_EQ(reader.NextString(GetParam().length, GetParam().encoding), GetParam().expected);
    EXPECT_EQ(m_log.Messages(Level::Error), GetParam().errors);
    // Malformed text is reported in the log alone; the reader's own error state stays unset.
    EXPECT_FALSE(reader.HasError());
}

const QString kReadingError = QStringLiteral("VizuStreamReader.NextString : Reading error: ");

// Builds the expected text from a code point. Above 0xFFFF it consists of two QChar units,
// although NextString counts it as one character.
QString Ucs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// A mark wins over the named encoding. With neither, zeros in alternate places suggest UTF-16;
// otherwise bytes are read singly, and a tab, a zero or a byte such as C3 becomes a space while a
// line feed stays. On malformed text the characters decoded so far are dropped and reading starts
// over with single bytes. In InvalidTrailingOctet, 61 gives a, then E2 meets 41, which is no
// trailing byte; the result is BC from 42 43, without the a.
INSTANTIATE_TEST_SUITE_P(
    StreamReader, StreamReaderText,
    ::testing::Values(
        TextCase{"Utf8Mark", "EF BB BF 41 42", 2, std::nullopt, "AB", {}},
        TextCase{"Utf16BigEndianMark", "FE FF 00 41", 1, std::nullopt, "A", {}},
        TextCase{"Utf16LittleEndianMark", "FF FE 41 00", 1, std::nullopt, "A", {}},
        TextCase{"MarkAlone", "FF FE", 1, std::nullopt, "", {}},
        TextCase{"Utf32FallsBackToBytes",
                 "FF FE 00 00 41 00 00 00",
                 1,
                 std::nullopt,
                 "A",
                 {"VizuStreamReader.ReadCharUTF32 : !!! Unimplemented: UTF32 Reading"}},
        TextCase{"GuessUtf16BigEndian", "00 41 00 42", 2, std::nullopt, "AB", {}},
        TextCase{"GuessUtf16LittleEndian", "41 00 42 00", 2, std::nullopt, "AB", {}},
        TextCase{"GuessSingleBytes", "41 09 42 0A", 4, std::nullopt, "A B\n", {}},
        TextCase{"TooShortToGuess", "00 00", 2, std::nullopt, "  ", {}},
        TextCase{"Utf8Named", "47 72 C3 BC C3 9F 65", 5, kUtf8, QStringLiteral("Grüße"), {}},
        TextCase{"NothingNamedReadsBytes", "47 72 C3 BC C3 9F 65", 5, std::nullopt, "Gr   ", {}},
        TextCase{"OtherEncodingReadsUtf8", "47 72 C3 BC", 3, kOther, QStringLiteral("Grü"), {}},
        TextCase{"ToTheEnd", "41 42 43 44 45", -1, std::nullopt, "ABCDE", {}},
        TextCase{"InvalidTrailingOctet",
                 "61 E2 41 42 43",
                 2,
                 kUtf8,
                 "BC",
                 {kReadingError + "Invalid trailing UTF-8 octet"}},
        TextCase{"OverlongTwoBytes",
                 "C0 80",
                 1,
                 kUtf8,
                 "",
                 {kReadingError + "Invalid length of a UTF-8 sequence"}},
        TextCase{"OverlongThreeBytes",
                 "E0 80 80",
                 1,
                 kUtf8,
                 "",
                 {kReadingError + "Invalid length of a UTF-8 sequence"}},
        TextCase{"Surrogate", "ED A0 80", 1, kUtf8, "", {kReadingError + "Invalid UTF-8 character"}},
        TextCase{"BeyondUnicode", "F4 90 80 80", 1, kUtf8, "", {kReadingError + "Invalid UTF-8 character"}},
        TextCase{"LoneTrailingByte", "80", 1, kUtf8, "", {kReadingError + "Invalid Leading UTF8 cctet"}},
        TextCase{"FiveByteLead",
                 "F8 88 80 80 80",
                 4,
                 kUtf8,
                 "    ",
                 {kReadingError + "Invalid Leading UTF8 cctet"}},
        TextCase{
            "TruncatedUtf8", "E2 82", 1, kUtf8, " ", {kReadingError + "Incomplete UTF-8 octet sequence"}},
        TextCase{"Utf8Nul", "00", 1, kUtf8, QString(QChar(0)), {}},
        TextCase{"Utf8LastOfPlaneZero", "EF BF BF", 1, kUtf8, QString(QChar(0xFFFF)), {}},
        TextCase{"Utf8LastCodePoint", "F4 8F BF BF", 1, kUtf8, Ucs4(0x10FFFF), {}},
        TextCase{"Utf16Pair", "D8 3D DE 00", 1, kUtf16BE, Ucs4(0x1F600), {}},
        TextCase{"Utf16LoneLowSurrogate",
                 "DC 00",
                 1,
                 kUtf16BE,
                 "",
                 {kReadingError + "Unexpected low surrogate area"}},
        TextCase{"Utf16HighWithoutLow",
                 "D8 00 00 41",
                 1,
                 kUtf16BE,
                 "",
                 {kReadingError + "Expected low surrogate area"}},
        TextCase{"Utf16TruncatedPair",
                 "D8 00",
                 1,
                 kUtf16BE,
                 "",
                 {kReadingError + "Incomplete UTF-16 surrogate pair"}},
        TextCase{"Utf16OddLastByte",
                 "00 41 00",
                 -1,
                 kUtf16BE,
                 " ",
                 {kReadingError + "Incomplete UTF-16 character"}},
        TextCase{"MarkWinsOverCaller",
                 "EF BB BF C3 BC",
                 1,
                 kAscii,
                 QStringLiteral("ü"),
                 {"VizuStreamReader.Encoding_Set : Setting different encoding: US-ASCII"}},
        TextCase{"UnsupportedMark",
                 "2B 2F 76 38 41 42",
                 -1,
                 std::nullopt,
                 "+/v8AB",
                 {"VizuStreamReader.ReadBOM : Unsupported Encoding: 1"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Once the mark has been read it no longer belongs to the text, so a jump to 0 lands at 3, just
// behind it, and the next character is A.
TEST_F(StreamReaderTest, JumpsStayBehindTheMark)
{
    VizuStreamReader reader(Hex("EF BB BF 41 42"));
    EXPECT_EQ(reader.NextString(2, std::nullopt), QStringLiteral("AB"));
    reader.JumpTo(0);
    EXPECT_EQ(reader.GetPosition(), 3);
    EXPECT_EQ(reader.NextChar(), QStringLiteral("A"));
}

// The empty request returns before a mark is looked for. The following call still starts at 0,
// recognises the mark and leaves it out of the text.
TEST_F(StreamReaderTest, ZeroLengthLeavesTheMarkUnread)
{
    VizuStreamReader reader(Hex("EF BB BF 41"));
    EXPECT_TRUE(reader.NextString(0, std::nullopt).isEmpty());
    EXPECT_EQ(reader.NextString(1, std::nullopt), QStringLiteral("A"));
}

// Reading starts at 2, so FF FE is not taken as a mark. The remaining four bytes give three
// characters: although kAscii is named, C3 BC is decoded as one UTF-8 character.
TEST_F(StreamReaderTest, AwayFromTheStartNoMarkIsLookedFor)
{
    VizuStreamReader reader(Hex("FF FE 41 42 C3 BC"));
    reader.JumpTo(2);
    EXPECT_EQ(reader.NextString(3, kAscii), QStringLiteral("ABü"));
}

// The byte 80 cannot start a UTF-8 character, so C3 is read alone and becomes a space. Naming
// UTF-8 again does not end the fallback, and BC also becomes a space instead of completing a
// character.
TEST_F(StreamReaderTest, AfterAFallbackBytesStayCharacters)
{
    VizuStreamReader reader(Hex("80 C3 BC"));
    EXPECT_EQ(reader.NextString(1, kUtf8), QStringLiteral(" "));
    EXPECT_EQ(reader.NextString(1, kUtf8), QStringLiteral(" "));

    // Naming a different encoding does end the fallback: after A from the single byte 41, the next
    // four bytes are read as two UTF-16 characters.
    VizuStreamReader wide(Hex("80 41 42 00 43 00"));
    EXPECT_EQ(wide.NextString(1, kUtf8), QStringLiteral("A"));
    EXPECT_EQ(wide.NextString(2, kUtf16LE), QStringLiteral("BC"));
}

// Repeats the mark detection on a file, reading to its end. The two mark bytes are consumed, and
// the remaining ten give five characters.
TEST_F(StreamReaderTest, TextOfAFileSource)
{
    VizuStreamReader reader(WriteFile(Hex("FE FF 00 47 00 72 00 FC 00 DF 00 65")));
    EXPECT_EQ(reader.NextString(-1, std::nullopt), QStringLiteral("Grüße"));
    EXPECT_FALSE(reader.IsNotUnicodeFile());
}

} // namespace
