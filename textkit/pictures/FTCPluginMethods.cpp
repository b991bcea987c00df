/*
 * Turns bytes into hexadecimal text and pictures into PNG bytes, and decodes PNG and JPEG bytes
 * back into pictures. Both decoders go through one helper, which asks for the declared size ahead
 * of the pixels; PNG data must first pass a chunk-by-chunk check, while JPEG data goes straight to
 * the helper. Failures to encode or decode are logged and come back as an empty array or a null
 * pointer. The two lookup tables are each filled once.
 */
#include "FTCPluginMethods.h"

#include "library/files/VizuModule_Log.h"

#include <array>
#include <mutex>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace FTCPluginMethods {

namespace {

std::once_flag g_hexOnce;
std::array<QString, 256> g_hexConvert;

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t ReadBigEndian32(const QByteArray& data, qsizetype at)
{
    const auto byte = [&](qsizetype i) {
        // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended and setting
        // the bits above it where char is signed.
        return static_cast<uint32_t>(static_cast<uint8_t>(data.at(at + i)));
    };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

uint32_t Crc32(const char* bytes, qsizetype length)
{
    // Each entry is the CRC-32 remainder of one byte value in the reflected bit order PNG uses; a
    // function-local static is built once, even with several threads calling.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Walks the chunks of a PNG file: the signature, IHDR first, every chunk
// whole with a matching checksum, up to IEND. Empty text when sound, else
// what is wrong.
QString PngDamage(const QByteArray& data)
{
    if (!data.startsWith(kPngSignature)) return QStringLiteral("no PNG signature");
    qsizetype at = kPngSignature.size();
    bool first = true;
    while (true) {
        // A chunk takes at least 12 bytes: four each for the length, the type and the checksum.
        if (data.size() - at < 12) return QStringLiteral("the data ends inside a chunk");
        const uint32_t length = ReadBigEndian32(data, at);
        const QByteArray type = data.mid(at + 4, 4);
        // Comparing the length with what remains, before it is added to the offset, keeps the
        // checksum read inside the data.
        if (length > 0x7FFFFFFFu || data.size() - at - 12 < static_cast<qsizetype>(length))
            return QStringLiteral("chunk ") + QString::fromLatin1(type) + QStringLiteral(" is cut short");
        if (first && type != "IHDR") return QStringLiteral("the first chunk is not IHDR");
        const uint32_t stored = ReadBigEndian32(data, at + 8 + length);
        // The checksum covers the type and the data but not the length field, hence the start at 4
        // and the 4 extra bytes.
        if (Crc32(data.constData() + at + 4, 4 + length) != stored)
            return QStringLiteral("chunk ") + QString::fromLatin1(type) +
                   QStringLiteral(" fails its checksum");
        // Bytes after IEND are not looked at.
        if (type == "IEND") return {};
        first = false;
        at += 12 + length;
    }
}

bool IsOversized(const QSize& size)
{
    // Widening one factor first makes the product 64-bit: 65536 by 65536 would overflow a 32-bit
    // int.
    return static_cast<int64_t>(size.width()) * size.height() > maxPicturePixels;
}

PicturePtr Decode(const QByteArray& data, const char* format, const QString& method)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && IsOversized(size)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The picture is too large (") +
                                 QString::number(size.width()) + QStringLiteral(" x ") +
                                 QString::number(size.height()) + QStringLiteral(" pixels)."));
        return nullptr;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The picture cannot be decoded: ") +
                                 reader.errorString());
        return nullptr;
    }
    return std::make_shared<Picture>(std::move(image));
}

} // namespace

void initialize()
{
    std::call_once(g_hexOnce, [] {
        // Width 2 with a zero fill gives 10 the text 0A, so each byte takes exactly two
        // characters.
        for (int i = 0; i < 256; ++i)
            g_hexConvert[i] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    });
}

QString binaryToHex(const QByteArray& data)
{
    initialize();
    QString hex;
    hex.reserve(data.size() * 2);
    for (const char byte : data)
        hex += g_hexConvert[static_cast<uint8_t>(byte)];
    return hex;
}

QByteArray pictureToPNGString(const PicturePtr& picture)
{
    if (!picture || picture->Image().isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture->Image())) {
        VizuModule_Log::LogError(QStringLiteral("FTCPluginMethods.pictureToPNGString : ") +
                                 writer.errorString());
        return {};
    }
    return bytes;
}

PicturePtr PNGStringToPicture(const QByteArray& data)
{
    const QString method = QStringLiteral("FTCPluginMethods.PNGStringToPicture");
    const QString damage = PngDamage(data);
    if (!damage.isEmpty()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Damaged PNG data: ") + damage +
                                 QLatin1Char('.'));
        return nullptr;
    }
    return Decode(data, "png", method);
}

PicturePtr JPEGStringToPicture(const QByteArray& data)
{
    return Decode(data, "jpeg", QStringLiteral("FTCPluginMethods.JPEGStringToPicture"));
}

} // namespace FTCPluginMethods
