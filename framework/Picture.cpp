/*
 * Holds pixels with an optional mask and a white-as-transparent setting, and blends the three on
 * request. The mask is itself a picture, where black shows a pixel and white hides it. Methods
 * that change a picture in place call Touch, and the blend is reused while the generation numbers
 * of picture and mask stand still. Making or opening a picture gives a null pointer on failure.
 */
#include "Picture.h"

#include "framework/FileRead.h"

#include <QFile>

namespace {

// Gives four bytes per pixel with colours not multiplied by alpha, the layout the QRgb casts in
// this code rely on.
QImage Argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The image's colours with every pixel made opaque.
QImage Opaque(const QImage& image)
{
    QImage result = Argb(image);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return result;
}

// Each pixel's grey level (as r = g = b), opaque, at the given size.
QImage GreyLevels(const QImage& source, const QSize& size)
{
    QImage result = Argb(source);
    // Nearest-pixel scaling invents no in-between greys, so a hard mask edge stays hard.
    if (result.size() != size) result = result.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // qGray weights the channels, green most: pure red gives 255 * 11 / 32 = 87.
            const int grey = qGray(line[x]);
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return result;
}

} // namespace

PicturePtr Picture::New(int width, int height)
{
    if (width < 1 || height < 1) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    // Qt returns a null image for a size it cannot allocate.
    if (image.isNull()) return {};
    image.fill(0xFFFFFFFFu);
    return std::make_shared<Picture>(std::move(image));
}

QImage Picture::ReadImage(const QString& path)
{
    QFile file;
    QImage image;
    // A file that cannot be opened or decoded leaves the image null, which Open tests for.
    if (FileRead::OpenRegular(file, QFile::encodeName(path), FileRead::e_Links::Followed))
        image.load(&file, nullptr);
    return image;
}

PicturePtr Picture::Open(const FolderItemPtr& file)
{
    if (!file || file->IsFolder()) return {};
    QImage image = ReadImage(file->NativePath());
    if (image.isNull()) return {};
    return std::make_shared<Picture>(std::move(image));
}

// Moves the image's own transparency into a new mask without changing the look: alpha 200 becomes
// level 55, which Composed turns back into 200. The colours must become opaque, or the blend would
// apply the alpha twice and give 157.
PicturePtr Picture::Mask(bool create)
{
    if (m_mask || !create) return m_mask;
    QImage colours = Argb(m_image);
    QImage grey(colours.size(), QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y) {
        auto* colourLine = reinterpret_cast<QRgb*>(colours.scanLine(y));
        auto* greyLine = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            const int level = 255 - qAlpha(colourLine[x]);
            greyLine[x] = qRgb(level, level, level);
            colourLine[x] |= 0xFF000000u;
        }
    }
    m_image = std::move(colours);
    m_mask = std::make_shared<Picture>(std::move(grey));
    Touch();
    return m_mask;
}

void Picture::SetMask(PicturePtr mask)
{
    // The mask is shared, not copied, so later painting in it shows here too; null removes it.
    m_mask = std::move(mask);
    Touch();
}

void Picture::ApplyMask(const Picture& source)
{
    // Reads the source's pixels only, not its mask or transparent setting, and later changes to
    // the source have no effect here.
    m_mask = std::make_shared<Picture>(GreyLevels(source.m_image, m_image.size()));
    Touch();
}

void Picture::SetTransparent(int32_t value)
{
    m_transparent = value;
    Touch();
}

PicturePtr Picture::Clone() const
{
    auto copy = std::make_shared<Picture>(m_image.copy());
    // Cloned as well, so painting in the copy's mask leaves this picture alone.
    if (m_mask) copy->m_mask = m_mask->Clone();
    copy->m_transparent = m_transparent;
    return copy;
}

PicturePtr Picture::Inverted() const
{
    QImage image = m_image.copy();
    // Alpha stays as it is; the result carries neither mask nor transparent setting.
    image.invertPixels(QImage::InvertRgb);
    return std::make_shared<Picture>(std::move(image));
}

PicturePtr Picture::Bitmap() const
{
    return std::make_shared<Picture>(Opaque(m_image));
}

PicturePtr Picture::Scaled(int width, int height) const
{
    if (width < 1 || height < 1) return {};
    auto copy = std::make_shared<Picture>(
        m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    if (m_mask) copy->m_mask = m_mask->Scaled(width, height);
    copy->m_transparent = m_transparent;
    return copy;
}

QImage Picture::Composed() const
{
    const bool whiteOut = m_transparent == 1;
    // With nothing to blend, the image goes out in its stored format; a blend is premultiplied
    // ARGB32.
    if (!m_mask && !whiteOut) return m_image;
    // The mask can be painted through another pointer without this picture's generation moving, so
    // both numbers are compared.
    const uint64_t maskGeneration = m_mask ? m_mask->m_generation : 0;
    if (m_composedValid && m_composedGeneration == m_generation && m_composedMaskGeneration == maskGeneration)
        return m_composed;

    const QImage colours = Argb(m_image);
    const QImage mask = m_mask ? GreyLevels(m_mask->m_image, colours.size()) : QImage();
    QImage result(colours.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* colourLine = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        const auto* maskLine = m_mask ? reinterpret_cast<const QRgb*>(mask.constScanLine(y)) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            const QRgb colour = colourLine[x];
            int alpha = qAlpha(colour);
            // Exact white alone vanishes; 0xFFFFFE keeps its alpha.
            if (whiteOut && (colour & 0xFFFFFFu) == 0xFFFFFFu) alpha = 0;
            // Adding 127 rounds to nearest: alpha 100 under level 100 gives 15627 / 255 = 61,
            // where plain division gives 60.
            if (maskLine) alpha = (alpha * (255 - qRed(maskLine[x])) + 127) / 255;
            out[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
    m_composed = result;
    m_composedValid = true;
    m_composedGeneration = m_generation;
    m_composedMaskGeneration = maskGeneration;
    return m_composed;
}

QImage& Picture::PaintableImage()
{
    switch (m_image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        break;
    default:
        m_image = Argb(m_image);
    }
    // Runs before the caller paints, so fetch the reference anew for painting after a Composed
    // call; otherwise the cached blend stays in use.
    Touch();
    return m_image;
}
