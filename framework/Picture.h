#pragma once

#include "FolderItem.h"
#include "Object.h"

#include <cstdint>
#include <memory>
#include <QImage>

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

// An image that can travel in a Variant, with the framework's masks: a mask is
// a grey picture of the same size whose black pixels make the picture opaque,
// white ones transparent and greys partly transparent. Qt counts the other
// way (alpha 255 is opaque); Composed is the one place that turns a picture
// and its mask into Qt's form. A picture is used by one thread at a time.
class Picture : public Object
{
public:
    explicit Picture(QImage image) : m_image(std::move(image)) {}

    // A new picture, 32 bits deep and white all over; nil for a size below 1.
    static PicturePtr New(int width, int height);
    // The picture in the file; nil when the file is no picture that can be read.
    static PicturePtr Open(const FolderItemPtr& file);
    // The picture file at the path, read only when it is a regular file; null otherwise.
    static QImage ReadImage(const QString& path);

    // The colours, with the image's own alpha while the picture has no mask.
    const QImage& Image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    // The mask; nil when there is none and create is False. With create, a
    // picture without one gets it first, made from its own alpha (an opaque
    // picture gets a black mask), and its colours become opaque.
    PicturePtr Mask(bool create);
    // The picture becomes the mask (nil removes it); drawing on it changes the mask.
    void SetMask(PicturePtr mask);
    // The mask becomes the grey levels of the source's colours.
    void ApplyMask(const Picture& source);

    // 1 leaves pure white pixels out when the picture is drawn.
    int32_t Transparent() const { return m_transparent; }
    void SetTransparent(int32_t value);

    // Copies: with the mask (and Transparent); colours inverted, no mask;
    // colours only, opaque; scaled without smoothing, mask included.
    PicturePtr Clone() const;
    PicturePtr Inverted() const;
    PicturePtr Bitmap() const;
    PicturePtr Scaled(int width, int height) const;

    // The picture as it is drawn: its colours with the mask and Transparent
    // applied (premultiplied ARGB32 when either applies, else the image as it
    // is). Kept until the picture or its mask changes.
    QImage Composed() const;

private:
    friend class Graphics;

    // The colours in a form QPainter draws on; the caller is about to change them.
    QImage& PaintableImage();
    void Touch() { ++m_generation; }

    QImage m_image;
    PicturePtr m_mask;
    int32_t m_transparent = 0;
    uint64_t m_generation = 0;

    // Composed's last answer and the changes it was made for.
    mutable QImage m_composed;
    mutable bool m_composedValid = false;
    mutable uint64_t m_composedGeneration = 0;
    mutable uint64_t m_composedMaskGeneration = 0;
};
