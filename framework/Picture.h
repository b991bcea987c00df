#pragma once

#include "FolderItem.h"
#include "Object.h"

#include <memory>
#include <QImage>

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

// An image that can travel in a Variant.
class Picture : public Object
{
public:
    explicit Picture(QImage image) : m_image(std::move(image)) {}

    // The picture in the file; nil when the file is no picture that can be read.
    static PicturePtr Open(const FolderItemPtr& file);

    const QImage& Image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

private:
    QImage m_image;
};
