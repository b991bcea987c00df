// The picture side of the RTF reader: the data of a picture group and its
// decoding when the group closes. Everything happens in memory.

#include "RTFReader.h"
#include "textkit/pictures/FTCPluginMethods.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFUtilities.h"

#include <QBuffer>
#include <QImageReader>

using namespace RTFBytes;

namespace {

// The bytes in front of the data of a PICT file.
constexpr qsizetype kPictFileHeader = 512;

// The platform reader's own ceiling, in MB, for formats that tell their size
// only while decoding: the same pixels as the kit's limit, at 32 bits each.
constexpr int kAllocationLimitMB =
    static_cast<int>((FTCPluginMethods::maxPicturePixels * 4 + (1 << 20) - 1) >> 20);

} // namespace

void RTFReader::addPictureText(QByteArrayView text)
{
    // Only the runs of the picture group itself: a nested group's text is no data.
    if (!pictureFlag || stackLevel != pictureStackLevel) return;
    for (const char c : text) {
        if (!isSpace(c)) pictureText.append(c);
    }
}

void RTFReader::finishPicture()
{
    const QByteArray data = RTFUtilities::hexToBinary(QLatin1StringView(pictureText));
    pictureText.clear();
    PicturePtr picture;
    switch (pictureType) {
    case 1:
        picture = FTCPluginMethods::PNGStringToPicture(data);
        break;
    case 2:
        picture = FTCPluginMethods::JPEGStringToPicture(data);
        break;
    case 3:
        picture = openMacPicture(data);
        break;
    case -1:
        picture = openPicture(data);
        break;
    default:
        report(Problem::PictureWithoutKind,
               QStringLiteral(
                   "RTFReader.finishPicture : A picture group names no kind of data; it is left out."));
        break;
    }
    if (picture) Event_AddPicture(picture);
    pictureFlag = false;
    pictureType = 0;
}

PicturePtr RTFReader::openMacPicture(const QByteArray& data)
{
    return openPicture(QByteArray(kPictFileHeader, '\0') + data);
}

PicturePtr RTFReader::openPicture(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // No format given: the reader recognises it from the content.
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    if (size.isValid() &&
        static_cast<int64_t>(size.width()) * size.height() > FTCPluginMethods::maxPicturePixels) {
        report(Problem::PictureTooLarge,
               QStringLiteral(
                   "RTFReader.openPicture : A picture of %1 x %2 pixels is too large; it is left out.")
                   .arg(size.width())
                   .arg(size.height()));
        return nullptr;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        report(
            Problem::PictureUnread,
            QStringLiteral("RTFReader.openPicture : A picture whose format cannot be read here (a metafile, "
                           "PICT or damaged data) is left out."),
            true);
        return nullptr;
    }
    return std::make_shared<Picture>(std::move(image));
}
