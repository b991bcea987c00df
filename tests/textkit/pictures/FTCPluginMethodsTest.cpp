/*
 * Checks the conversions between picture objects and PNG, JPEG and hex text. Each test encodes a
 * small image, then feeds back the bytes as they are, damaged or with a false size in the header.
 * A refusal has two signs that are checked together: a null picture and an Error message, caught
 * by a log capture made before the call.
 */
#include "textkit/pictures/FTCPluginMethods.h"

#include "../base/KitTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <array>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

using namespace FTCPluginMethods;

namespace {

// A small picture with distinct pixels, so a round trip shows any change.
PicturePtr SamplePicture()
{
    // The factors keep each channel within a byte: at most 6 * 36 = 216, 4 * 60 = 240 and 10 * 20
    // = 200. Column 0 is half transparent, so a loss of alpha shows too.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 36, y * 60, (x + y) * 20, x == 0 ? 128 : 255));
    return std::make_shared<Picture>(image);
}

QByteArray JpegBytes(const QImage& image)
{
    // The buffer writes straight into this array, so it holds the whole file once save returns.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Bitwise CRC-32 as PNG chunks use it: the register starts as all ones, takes the low bit first
// and is inverted at the end.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a signed char from 0x80 up would be sign-extended and flip the upper 24
        // bits as well.
        crc ^= static_cast<uint8_t>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Overwrites width bytes from at on, the most significant first, so these bytes must exist
// already. 5001 in 4 bytes becomes 00 00 13 89.
void PutBigEndian(QByteArray& bytes, qsizetype at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

// The PNG with the size its header claims replaced; the checksum stays right,
// so only the size can refuse it.
QByteArray PngClaimingSize(QByteArray png, uint32_t width, uint32_t height)
{
    // 8 bytes of signature and 4 of chunk length come before the type. The width then lies at 16,
    // the height at 20 and the checksum at 29.
    constexpr qsizetype ihdrType = 12;
    PutBigEndian(png, ihdrType + 4, width, 4);
    PutBigEndian(png, ihdrType + 8, height, 4);
    // Must follow both size writes, as the checksum covers the type and the 13 data bytes.
    PutBigEndian(png, ihdrType + 4 + 13, Crc32(png.mid(ihdrType, 4 + 13)), 4);
    return png;
}

// The JPEG with the size in its frame header replaced.
QByteArray JpegClaimingSize(QByteArray jpeg, uint16_t width, uint16_t height)
{
    // The explicit length makes this a search for exactly the two marker bytes of a baseline
    // frame.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    // After the marker come 2 bytes of length and 1 of precision, then the height before the
    // width.
    PutBigEndian(jpeg, frame + 5, height, 2);
    PutBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

TEST(FTCPluginMethodsTest, BinaryToHex)
{
    EXPECT_EQ(binaryToHex(QByteArray()), QString());
    // The length of 3 is needed because the data starts with a zero byte, which would end a plain
    // C string.
    EXPECT_EQ(binaryToHex(QByteArray("\x00\x0F\xFF", 3)), QStringLiteral("000FFF"));
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(static_cast<char>(i));
    const QString hex = binaryToHex(everyByte);
    EXPECT_EQ(hex.size(), 512);
    EXPECT_EQ(QByteArray::fromHex(hex.toLatin1()), everyByte);
    // Byte 0xA5 is number 165, so its two digits start at 330.
    EXPECT_EQ(hex.mid(2 * 0xA5, 2), QStringLiteral("A5"));
}

TEST(FTCPluginMethodsTest, PngRoundTrip)
{
    EXPECT_TRUE(pictureToPNGString(nullptr).isEmpty());
    EXPECT_TRUE(pictureToPNGString(std::make_shared<Picture>(QImage())).isEmpty());

    const PicturePtr picture = SamplePicture();
    const QByteArray png = pictureToPNGString(picture);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const PicturePtr back = PNGStringToPicture(png);
    ASSERT_NE(back, nullptr);
    // Images of different formats do not compare equal, so the decoded one is first brought to the
    // sample's format.
    EXPECT_EQ(back->Image().convertToFormat(QImage::Format_ARGB32), picture->Image());
}

TEST(FTCPluginMethodsTest, DamagedPngIsRefused)
{
    const QByteArray png = pictureToPNGString(SamplePicture());
    QByteArray flipped = png;
    // XOR with a value other than 0 changes the byte whatever it was.
    flipped[png.size() / 2] = static_cast<char>(flipped.at(png.size() / 2) ^ 0x55);
    QByteArray badSignature = png;
    badSignature[1] = 'X';
    QByteArray ancillary = png; // a damaged text chunk the decoder alone would skip
    const QByteArray text("tEXtComment\0hello", 17);
    QByteArray chunk(4, 0);
    // The length field counts the data without the type: 17 - 4 = 13.
    PutBigEndian(chunk, 0, static_cast<uint32_t>(text.size() - 4), 4);
    chunk += text + QByteArray(4, 0); // wrong checksum
    // Right behind the signature (8) and the header chunk (4 + 4 + 13 + 4 = 25), where a text
    // chunk may stand.
    ancillary.insert(8 + 25, chunk);

    // The end chunk has no data and takes 12 bytes. Cutting 12 removes just that chunk, while
    // cutting 20 also takes 8 bytes of what stands before it.
    const struct
    {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"flipped byte", flipped},
        {"cut short", png.left(png.size() - 20)},
        {"no end chunk", png.left(png.size() - 12)},
        {"bad signature", badSignature},
        {"damaged ancillary chunk", ancillary},
        {"empty", QByteArray()},
        {"JPEG given as PNG", JpegBytes(SamplePicture()->Image())},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so an earlier case's message cannot satisfy this one.
        VizuModule_Log::TestCapture log;
        EXPECT_EQ(PNGStringToPicture(c.data), nullptr) << c.what;
        EXPECT_FALSE(log.Messages(VizuModule_Log::e_Level::Error).isEmpty()) << c.what;
    }
}

TEST(FTCPluginMethodsTest, TruncatedJpegDecodesAsFarAsItGoes)
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    const QByteArray jpeg = JpegBytes(image);

    const PicturePtr whole = JPEGStringToPicture(jpeg);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Image().size(), image.size());

    const PicturePtr truncated = JPEGStringToPicture(jpeg.left(jpeg.size() * 2 / 3));
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->Image().size(), image.size());
    const QColor topLeft = truncated->Image().pixelColor(2, 2);
    // Pixel (2, 2) was set to red 2 * 4 = 8; the tolerance allows for JPEG's losses.
    EXPECT_NEAR(topLeft.red(), 8, 12) << "the part that arrived is decoded";
    EXPECT_NEAR(topLeft.blue(), 90, 12);

    VizuModule_Log::TestCapture log;
    EXPECT_EQ(JPEGStringToPicture(QByteArray("not a picture")), nullptr);
    EXPECT_FALSE(log.Messages(VizuModule_Log::e_Level::Error).isEmpty());
}

TEST(FTCPluginMethodsTest, OversizedPicturesAreRefusedBeforeDecoding)
{
    const QByteArray png = pictureToPNGString(SamplePicture());
    const QByteArray jpeg = JpegBytes(SamplePicture()->Image());
    // The narrow cases lie just above 40 million pixels: 8000 * 5001 = 40008000 and 10000 * 4001 =
    // 40010000. The JPEG sides stay below 65536, as the frame header holds 16 bits for each.
    const struct
    {
        const char* what;
        QByteArray data;
        bool isPng;
    } cases[] = {
        {"PNG of 100000 × 100000", PngClaimingSize(png, 100000, 100000), true},
        {"PNG of 8000 × 5001", PngClaimingSize(png, 8000, 5001), true},
        {"JPEG of 60000 × 60000", JpegClaimingSize(jpeg, 60000, 60000), false},
        {"JPEG of 10000 × 4001", JpegClaimingSize(jpeg, 10000, 4001), false},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture log;
        EXPECT_EQ(c.isPng ? PNGStringToPicture(c.data) : JPEGStringToPicture(c.data), nullptr) << c.what;
        const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
        // Stopping here when the list is empty keeps front() below valid.
        ASSERT_EQ(errors.size(), 1) << c.what;
        EXPECT_TRUE(errors.front().contains(QLatin1String("too large"))) << errors.front().toStdString();
    }
}

} // namespace
