#pragma once

#include "framework/Picture.h"

#include <cstdint>
#include <QByteArray>
#include <QString>

// The kit's byte-level picture functions: bytes as hexadecimal text, and
// pictures to and from the bytes of PNG and JPEG files (RTF picture data).
//
// Decoding never allocates what the data merely claims: a picture larger than
// maxPicturePixels is refused before it is decoded. A damaged PNG (bad
// signature, chunk or checksum, missing end) is refused; JPEG data is decoded
// as far as it goes. A refusal is logged and answers nil.
namespace FTCPluginMethods {

// The most pixels (width × height) a decoded picture may have: forty
// megapixels, 160 MB as 32-bit pixels.
constexpr int64_t maxPicturePixels = 40'000'000;

// Builds the byte-to-hex table; later calls do nothing.
void initialize();
// Two upper-case hexadecimal digits per byte, in order, without separators.
QString binaryToHex(const QByteArray& data);
// The picture as the bytes of a PNG file; empty for nil or an empty picture.
QByteArray pictureToPNGString(const PicturePtr& picture);
// The picture in the PNG bytes; nil for damaged or oversized data.
PicturePtr PNGStringToPicture(const QByteArray& data);
// The picture in the JPEG bytes, damaged data decoded as far as it goes; nil
// when nothing can be decoded or the picture is oversized.
PicturePtr JPEGStringToPicture(const QByteArray& data);

} // namespace FTCPluginMethods
