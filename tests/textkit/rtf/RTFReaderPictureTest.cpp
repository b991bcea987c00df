// Picture groups: PNG, JPEG and other kinds decoded in memory when the group
// closes, data on one line, over many lines or as binary, kinds that cannot
// be read, damaged data and size words that claim too much.

#include "../base/KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFPictureSupport.h"
#include "RTFRecordingReader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QDir>

using VizuModule_Log::e_Level;

namespace {

using rtftest::Encoded;
using rtftest::Fixture;
using rtftest::Hex;
using rtftest::Wrapped;

QByteArray Png()
{
    return Encoded("PNG");
}
QByteArray Jpeg()
{
    return Encoded("JPEG", 100);
}
QByteArray Bmp()
{
    return Encoded("BMP");
}

// A picture group with its kind words and data.
QByteArray Pict(const char* words, const QByteArray& data)
{
    return "{\\pict" + QByteArray(words) + ' ' + data + '}';
}

// The data as "\bin" bytes.
QByteArray Binary(const char* words, const QByteArray& bytes)
{
    return "{\\pict" + QByteArray(words) + "\\bin" + QByteArray::number(bytes.size()) + ' ' + bytes + '}';
}

// A text with "a", the groups and "b".
QByteArray Text(const QByteArray& groups)
{
    return "{\\rtf1\\ansi a" + groups + "b}";
}

// A 2 x 2 BMP whose header claims 10,000 x 10,000 pixels.
QByteArray GiantBmp()
{
    QByteArray bytes = Bmp();
    for (const qsizetype at : {18, 22}) {
        const int32_t side = 10000;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((side >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A Windows metafile that draws nothing: its header and the end record.
const QByteArray windowsMetafile = "010009000003"
                                   "0C0000000000"
                                   "030000000000"
                                   "030000000000";
// The start of an enhanced metafile header ("EMR_HEADER", " EMF").
const QByteArray enhancedMetafile = "010000006C000000" + QByteArray(64, '0') + "20454D4600000100";

// The host's way with picture data: text read inside a picture group is no
// text. Words without handler (the line breaks) are left out too.
class PictureReader : public rtftest::RecordingReader
{
protected:
    void Event_TextSegment(const QString& text) override
    {
        if (!getPictureFlag()) RecordingReader::Event_TextSegment(text);
    }
    void Event_CommandSegment(const QByteArray&, const QByteArray&) override {}
};

struct PictureCase
{
    const char* name;
    QByteArray (*rtf)();
    // Recorded events (see RTFRecordingReader.h), groups included.
    const char* events;
    // How far a picture's pixels may stray from the fixture (JPEG is lossy).
    int tolerance;
    // nullptr: nothing logged; otherwise the start of the one line logged.
    const char* logged;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const onePicture = "a | { | pic:2x2 | } | b";
const char* const noPicture = "a | { | } | b";
// A damaged picture, then a sound one.
const char* const secondPicture = "a | { | } | { | pic:2x2 | } | b";
const int jpegTolerance = 8;

// The damaged data, then a PNG picture on one line.
QByteArray ThenPng(const QByteArray& damaged)
{
    return Text(damaged + Pict("\\pngblip", Hex(Png())));
}

const PictureCase cases[] = {
    // Data on one line, over many lines and as binary.
    {"PngOnOneLine", [] { return Text(Pict("\\pngblip\\picw2\\pich2", Hex(Png()))); }, onePicture, 0,
     nullptr},
    {"PngInLinesOf64WithCrLf",
     [] { return Text(Pict("\\pngblip\\picw2\\pich2", Wrapped(Hex(Png()), 64, "\r\n"))); }, onePicture, 0,
     nullptr},
    {"PngInLinesOf16IndentedWithBlanksAndTabs",
     [] { return Text(Pict("\\pngblip", Wrapped(Hex(Png()), 16, "\n", " \t "))); }, onePicture, 0, nullptr},
    {"PngInSmallLettersWithCr",
     [] { return Text(Pict("\\pngblip", Wrapped(Hex(Png()).toLower(), 30, "\r"))); }, onePicture, 0, nullptr},
    {"JpegOnOneLine", [] { return Text(Pict("\\jpegblip\\picw2\\pich2", Hex(Jpeg()))); }, onePicture,
     jpegTolerance, nullptr},
    {"JpegInLinesOf128", [] { return Text(Pict("\\jpegblip", Wrapped(Hex(Jpeg()), 128, "\n"))); }, onePicture,
     jpegTolerance, nullptr},
    {"PngAsBinary", [] { return Text(Binary("\\pngblip\\picw2\\pich2", Png())); }, onePicture, 0, nullptr},
    {"JpegAsBinary", [] { return Text(Binary("\\jpegblip", Jpeg())); }, onePicture, jpegTolerance, nullptr},

    // Other kinds go to the platform's reader, which knows the format from the content.
    {"BitmapFileMarkedDib", [] { return Text(Pict("\\dibitmap", Hex(Bmp()))); }, onePicture, 0, nullptr},
    {"BitmapFileMarkedMetafile8", [] { return Text(Pict("\\wmetafile8", Wrapped(Hex(Bmp()), 64, "\r\n"))); },
     onePicture, 0, nullptr},

    // Size words that claim too much, or nothing sensible, size nothing.
    {"HugeSizeWordsWithPng",
     [] { return Text(Pict("\\pngblip\\picw2147483647\\pich2147483647", Hex(Png()))); }, onePicture, 0,
     nullptr},
    {"HugeSizeWordsWithJpeg",
     [] { return Text(Pict("\\jpegblip\\picw2147483647\\pich2147483647", Hex(Jpeg()))); }, onePicture,
     jpegTolerance, nullptr},
    {"HugeSizeWordsWithOtherKinds",
     [] { return Text(Pict("\\dibitmap\\picw2147483647\\pich2147483647", Hex(Bmp()))); }, onePicture, 0,
     nullptr},
    {"LargerSizeWordsWithOtherKinds", [] { return Text(Pict("\\dibitmap\\picw100\\pich50", Hex(Bmp()))); },
     onePicture, 0, nullptr},
    {"NegativeSizeWords", [] { return Text(Pict("\\dibitmap\\picw-100\\pich-1", Hex(Bmp()))); }, onePicture,
     0, nullptr},
    {"OtherKindClaimingTooManyPixels", [] { return ThenPng(Pict("\\dibitmap", Hex(GiantBmp()))); },
     secondPicture, 0,
     "RTFReader.openPicture : A picture of 10000 x 10000 pixels is too large; it is left out."},

    // Kinds not read here: no picture, one warning, the text goes on.
    {"WindowsMetafile", [] { return Text(Pict("\\wmetafile8\\picw2\\pich2", windowsMetafile)); }, noPicture,
     0, "RTFReader.openPicture : A picture whose format cannot be read here"},
    {"EnhancedMetafile", [] { return Text(Pict("\\emfblip", enhancedMetafile)); }, noPicture, 0,
     "RTFReader.openPicture : A picture whose format cannot be read here"},
    {"DibWithoutFileHeader", [] { return Text(Pict("\\dibitmap0", Hex(Bmp().mid(14)))); }, noPicture, 0,
     "RTFReader.openPicture : A picture whose format cannot be read here"},
    // The PICT file header in front makes even PNG bytes unreadable.
    {"PictGetsItsFileHeader", [] { return Text(Pict("\\macpict", Hex(Png()))); }, noPicture, 0,
     "RTFReader.openPicture : A picture whose format cannot be read here"},
    {"MetafilesAreReportedOncePerText",
     [] { return Text(Pict("\\wmetafile8", windowsMetafile) + Pict("\\emfblip", enhancedMetafile)); },
     "a | { | } | { | } | b", 0, "RTFReader.openPicture : A picture whose format cannot be read here"},

    // Damaged data gives no picture; the next picture is read.
    {"PngCutShort", [] { return ThenPng(Pict("\\pngblip", Hex(Png()).chopped(40))); }, secondPicture, 0,
     "FTCPluginMethods.PNGStringToPicture : Damaged PNG data"},
    {"PngWithOneDigitChanged",
     [] {
         QByteArray hex = Hex(Png());
         hex[hex.size() / 2] = hex[hex.size() / 2] == '0' ? '1' : '0';
         return ThenPng(Pict("\\pngblip", hex));
     },
     secondPicture, 0, "FTCPluginMethods.PNGStringToPicture : Damaged PNG data"},
    {"NotHexadecimal", [] { return ThenPng(Pict("\\pngblip", "zzzzqqqq")); }, secondPicture, 0,
     "FTCPluginMethods.PNGStringToPicture : Damaged PNG data"},
    {"NoData", [] { return ThenPng("{\\pict\\pngblip\\picw2\\pich2}"); }, secondPicture, 0,
     "FTCPluginMethods.PNGStringToPicture : Damaged PNG data"},
    {"JpegBytesMarkedPng", [] { return ThenPng(Pict("\\pngblip", Hex(Jpeg()))); }, secondPicture, 0,
     "FTCPluginMethods.PNGStringToPicture : Damaged PNG data"},
    {"JpegThatIsNone", [] { return ThenPng(Pict("\\jpegblip", "0102030405060708")); }, secondPicture, 0,
     "FTCPluginMethods.JPEGStringToPicture : The picture cannot be decoded"},
    {"NoKindWord", [] { return ThenPng(Pict("\\picw2\\pich2", Hex(Png()))); }, secondPicture, 0,
     "RTFReader.finishPicture : A picture group names no kind of data; it is left out."},
    // The closing brace is taken for the whole text's.
    {"UnterminatedPictureGroup", [] { return "{\\rtf1 a{\\pict\\pngblip\n" + Hex(Png()) + '}'; },
     "a | { | pic:2x2 | }", 0, "RTFReader.parseDocument : 1 unterminated groups"},

    // Groups inside and around the picture group.
    {"NestedGroupBeforeTheData", [] { return Text(Pict("{\\picprop 1234}\\pngblip", Hex(Png()))); },
     "a | { | { | } | pic:2x2 | } | b", 0, nullptr},
    {"DataAroundANestedGroup",
     [] {
         const QByteArray hex = Hex(Png());
         return Text(Pict("\\pngblip", hex.left(50) + "{\\foo 99}\n" + hex.mid(50)));
     },
     "a | { | { | } | pic:2x2 | } | b", 0, nullptr},
    {"NestedGroupAfterTheData", [] { return Text(Pict("\\pngblip", Hex(Png()) + "{\\foo}")); },
     "a | { | { | } | pic:2x2 | } | b", 0, nullptr},
    {"KindWordBeforeThePictureGroup", [] { return Text("\\pngblip" + Pict("", Hex(Png()))); }, onePicture, 0,
     nullptr},
    {"PictureInAnIgnorableDestination",
     [] { return Text("{\\*\\shppict" + Pict("\\pngblip", Hex(Png())) + "}"); }, "ab", 0, nullptr},
    {"TwoPictures",
     [] {
         return Text(Pict("\\pngblip", Hex(Png())) + "x" +
                     Pict("\\jpegblip", Wrapped(Hex(Jpeg()), 64, "\n")));
     },
     "a | { | pic:2x2 | } | x | { | pic:2x2 | } | b", jpegTolerance, nullptr},
};

class RTFReaderPictureTest : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(RTFReaderPictureTest, RaisesThePicturesThatCanBeRead)
{
    const PictureCase& c = GetParam();
    VizuModule_Log::TestCapture log;
    PictureReader reader;
    reader.recordGroups = true;
    EXPECT_TRUE(reader.parse(c.rtf()));
    EXPECT_EQ(reader.joined(), QString::fromUtf8(c.events));
    EXPECT_FALSE(reader.getPictureFlag());

    const QStringList logged = log.Messages(e_Level::Error) + log.Messages(e_Level::Warning);
    if (!c.logged) {
        EXPECT_EQ(logged, QStringList());
    } else {
        ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(logged.front().startsWith(QLatin1String(c.logged))) << logged.front().toStdString();
    }

    const QImage fixture = Fixture();
    for (const PicturePtr& picture : reader.pictures) {
        ASSERT_EQ(picture->Image().size(), fixture.size());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << ',' << y);
                const QRgb got = picture->Image().pixel(x, y);
                const QRgb want = fixture.pixel(x, y);
                EXPECT_LE(std::abs(qRed(got) - qRed(want)), c.tolerance);
                EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), c.tolerance);
                EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), c.tolerance);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, RTFReaderPictureTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RTFReaderPictureFilesTest, NoKindWritesATemporaryFile)
{
    const QDir temporary = QDir::temp();
    const QStringList before = temporary.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    VizuModule_Log::TestCapture log;
    PictureReader reader;
    reader.parse(Text(Pict("\\wmetafile8", windowsMetafile) + Pict("\\macpict", Hex(Png())) +
                      Pict("\\dibitmap", Hex(Bmp())) + Pict("\\emfblip", Hex(Png()))));
    EXPECT_EQ(reader.pictures.size(), 2u);
    EXPECT_EQ(temporary.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

} // namespace
