// The picture item's kit XML, RTF and the prepared texts behind them.
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "FTPicture.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTCPluginMethods.h"
#include "textkit/rtf/RTFUtilities.h"
#include "textkit/rtf/RTFWriter.h"

#include <cmath>
#include <QByteArray>

namespace {

// Reads and writes the picture as kit XML and RTF. Reading checks the pixel size, then decodes the
// samples into a new original, then applies the shown size; a refusal in the first two steps
// yields no item, while a refused shown size only falls back to the pixel size. Writing goes
// through two cached texts, built on first use from the original picture and kept until
// markForUpdate clears them. SampleBytes and SampleOffset define the sample layout for both
// directions, so encoder and decoder must change together.
const QString kReaderMethod = QStringLiteral("FTPicture.Constructor");
constexpr int kBytesPerSample = 3;

// The bytes of the pixel data of a picture of the size: (w + 1) × (h + 1)
// samples. The size is at most maxPicturePixels, so this fits in 32 bits.
int64_t SampleBytes(int32_t width, int32_t height)
{
    return (static_cast<int64_t>(width) + 1) * (static_cast<int64_t>(height) + 1) * kBytesPerSample;
}

// The product is taken in 64 bits because two large 32-bit sides could overflow and slip under the
// limit. Both sides must be positive before any buffer is sized from them.
bool SizeAccepted(int32_t width, int32_t height)
{
    return width > 0 && height > 0 &&
           static_cast<int64_t>(width) * static_cast<int64_t>(height) <= FTCPluginMethods::maxPicturePixels;
}

// A shown size within what a page may hold on either side (FTKitXml's
// lengths) and of no more pixels than pixel data may hold.
bool ShownSizeAccepted(double width, double height)
{
    constexpr double maxSide = FTKitXml::maxLength * 72.0;
    // Written as a negated conjunction so that a NaN side fails too, since every comparison with
    // NaN is false. It also bounds both values before they are rounded to integers below.
    if (!(width > 0.0 && width <= maxSide && height > 0.0 && height <= maxSide)) return false;
    return std::lround(width) * std::lround(height) <= FTCPluginMethods::maxPicturePixels;
}

// Samples run down each column first, and a column holds height + 1 of them. For height 3, the
// sample at x = 1, y = 2 starts at byte 3 × (1 × 4 + 2) = 18.
int64_t SampleOffset(int32_t x, int32_t y, int32_t height)
{
    return kBytesPerSample * (static_cast<int64_t>(x) * (static_cast<int64_t>(height) + 1) + y);
}

int32_t Rounded(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

std::shared_ptr<FTPicture> FTPicture::fromXML(FormattedText* control, const XmlNode& element, bool newID)
{
    // Uses new because std::make_shared cannot reach the protected constructor. When the picture
    // data is refused, the partly built item is released here and the caller gets a null pointer.
    std::shared_ptr<FTPicture> picture(new FTPicture(control, element, newID));
    if (!picture->readPictureXML(element)) return nullptr;
    return picture;
}

bool FTPicture::readPictureXML(const XmlNode& element)
{
    const int32_t width =
        Variant::DoubleToInt32(Variant::TextToDouble(element.GetAttribute(QStringLiteral("w"))));
    const int32_t height =
        Variant::DoubleToInt32(Variant::TextToDouble(element.GetAttribute(QStringLiteral("h"))));
    if (!SizeAccepted(width, height)) {
        VizuModule_Log::LogError(
            kReaderMethod +
            QStringLiteral(" : The picture's size %1 x %2 is refused.").arg(width).arg(height));
        return false;
    }
    if (!setPictureHexData(width, height, element.GetAttribute(QStringLiteral("d")))) return false;

    double shownWidth = Variant::TextToDouble(element.GetAttribute(QStringLiteral("sw")));
    double shownHeight = Variant::TextToDouble(element.GetAttribute(QStringLiteral("sh")));
    // A side that is absent, zero or negative is checked as its pixel size, so a picture without
    // "sw" and "sh" can still pass.
    if (!ShownSizeAccepted(shownWidth > 0 ? shownWidth : width, shownHeight > 0 ? shownHeight : height)) {
        // The shown picture is made at that size: a claim beyond what pixel
        // data may hold would be an allocation without end.
        VizuModule_Log::LogError(kReaderMethod +
                                 QStringLiteral(" : The shown size %1 x %2 is refused.")
                                     .arg(element.GetAttribute(QStringLiteral("sw")).left(40),
                                          element.GetAttribute(QStringLiteral("sh")).left(40)));
        // Both sides are dropped even if only one was out of range, which makes both factors below
        // 1.
        shownWidth = 0.0;
        shownHeight = 0.0;
    }
    // The factors relate the shown size to the original's pixels. A 100 pixel wide picture with
    // "sw" 150 gets the factor 1.5 and is then shown 150 wide.
    scaledWidthFactor = shownWidth > 0 ? shownWidth / originalPicture.width() : 1.0;
    scaledHeightFactor = shownHeight > 0 ? shownHeight / originalPicture.height() : 1.0;
    // Rounded: the stored size comes back whole even where the factor's
    // product falls a hair below it.
    setPictureSize(Rounded(width * scaledWidthFactor), Rounded(height * scaledHeightFactor));
    callScaleChanged();
    return true;
}

void FTPicture::getXML(XmlDocument& document, const XmlNode& parent)
{
    XmlNode element = callSaveXML(document);
    // A subclass that supplies its own element gets no "d" from here and has to store its content
    // itself; the size and base attributes are added in either case.
    if (element.IsNull()) {
        element = document.CreateElement(QStringLiteral("FTPicture"));
        element.SetAttribute(QStringLiteral("d"), getPictureHexData());
    }
    // The original's size, not the shown one: the reader works out the expected length of "d" from
    // these two values.
    element.SetAttribute(QStringLiteral("w"), QString::number(originalPicture.width()));
    element.SetAttribute(QStringLiteral("h"), QString::number(originalPicture.height()));
    element.SetAttribute(QStringLiteral("sw"), Variant::NumberToText(currentWidth * scaledWidthFactor));
    element.SetAttribute(QStringLiteral("sh"), Variant::NumberToText(currentHeight * scaledHeightFactor));
    getBaseXML(document, element);
    XmlNode(parent).AppendChild(element);
}

void FTPicture::getRTF(RTFWriter& writer)
{
    if (callSaveRTF(writer)) return;
    writer.startGroup();
    writer.setPicture(getPictureRTFData());
    writer.endGroup();
}

// ---- Prepared data ------------------------------------------------------------------

void FTPicture::markForUpdate()
{
    // While inhibited, neither the cached texts nor the flag are touched, so a change made then
    // needs another call afterwards.
    if (inhibitUpdates) return;
    hexPictureCache.clear();
    rtfPictData.clear();
    needsUpdate = true;
    if (const FTDocumentPtr document = doc()) document->restartUpdateData();
}

void FTPicture::updateData(bool force)
{
    // Forcing skips only the flag. Each getter returns a text it already holds, so a forced call
    // rebuilds nothing that is still cached.
    if (!force && !needsUpdate) return;
    getPictureRTFData();
    getPictureHexData();
    needsUpdate = false;
}

QString FTPicture::getPictureRTFData()
{
    // An empty text means not prepared. The PNG is made from the original, so display scale and
    // resizing do not affect it.
    if (rtfPictData.isEmpty())
        rtfPictData = RTFUtilities::convertPNG(std::make_shared<Picture>(originalPicture));
    return rtfPictData;
}

QString FTPicture::getPictureHexData()
{
    if (!hexPictureCache.isEmpty()) return hexPictureCache;
    const int32_t width = originalPicture.width();
    const int32_t height = originalPicture.height();
    // Zero-filled at full size, because the loops below write only the picture's own pixels and
    // leave the extra last column and row as they are.
    QByteArray samples(static_cast<qsizetype>(SampleBytes(width, height)), '\0');
    char* bytes = samples.data();
    for (int32_t y = 0; y < height; ++y) {
        // Reading a row as QRgb relies on the 32-bit format that setPicture gives the original.
        // The walk goes row by row, while SampleOffset places each pixel in column order.
        const auto* row = reinterpret_cast<const QRgb*>(originalPicture.constScanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            char* sample = bytes + SampleOffset(x, y, height);
            sample[0] = static_cast<char>(qRed(row[x]));
            sample[1] = static_cast<char>(qGreen(row[x]));
            sample[2] = static_cast<char>(qBlue(row[x]));
        }
    }
    hexPictureCache = QString::fromLatin1(samples.toBase64());
    return hexPictureCache;
}

bool FTPicture::setPictureHexData(int32_t width, int32_t height, const QString& data)
{
    // A 2 x 3 picture needs 3 × 4 × 3 = 36 bytes, which is 48 Base64 characters. Longer text is
    // refused undecoded, and shorter text fails the exact size test after decoding.
    const int64_t expected = SampleBytes(width, height);
    // Base64 of the expected bytes, before decoding anything larger.
    const int64_t encodedLength = (expected + 2) / 3 * 4;
    const QByteArray::FromBase64Result decoded =
        data.size() > encodedLength
            ? QByteArray::FromBase64Result{{}, QByteArray::Base64DecodingStatus::IllegalInputLength}
            : QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expected) {
        VizuModule_Log::LogError(
            kReaderMethod +
            QStringLiteral(" : The pixel data of a %1 x %2 picture is not %3 bytes of Base64.")
                .arg(width)
                .arg(height)
                .arg(expected));
        return false;
    }
    QImage picture(width, height, QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image, and writing to its scan lines would then
    // be invalid.
    if (picture.isNull()) {
        VizuModule_Log::LogError(
            kReaderMethod + QStringLiteral(" : No memory for a %1 x %2 picture.").arg(width).arg(height));
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char* sample = bytes + SampleOffset(x, y, height);
            // qRgb sets full opacity. Transparency is not part of the samples, so a picture read
            // back from XML is opaque.
            row[x] = qRgb(sample[0], sample[1], sample[2]);
        }
    }
    // Reached only once all samples are in place, so refused data leaves the item's pictures
    // unchanged.
    setPicture(picture);
    return true;
}
