#pragma once

// A small picture and its bytes as RTF picture groups carry them.

#include "textkit/rtf/RTFUtilities.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace rtftest {

// Black, white, dark and light grey: grey levels come through JPEG's colour
// subsampling, so every kind is compared with the same pixels.
inline QImage Fixture()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    image.setPixel(0, 1, qRgb(64, 64, 64));
    image.setPixel(1, 1, qRgb(192, 192, 192));
    return image;
}

inline QByteArray Encoded(const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Fixture().save(&buffer, format, quality);
    return bytes;
}

inline QByteArray Hex(const QByteArray& bytes)
{
    return RTFUtilities::binaryToHex(bytes).toLatin1();
}

// The hexadecimal text in lines of `width` digits, as writers wrap it: each
// line begins with the line end and `indent`.
inline QByteArray Wrapped(const QByteArray& hex, qsizetype width, const char* lineEnd,
                          const char* indent = "")
{
    QByteArray out;
    for (qsizetype at = 0; at < hex.size(); at += width)
        out += lineEnd + QByteArray(indent) + hex.mid(at, width);
    return out;
}

} // namespace rtftest
