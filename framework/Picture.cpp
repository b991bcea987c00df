#include "Picture.h"

PicturePtr Picture::Open(const FolderItemPtr& file)
{
    if (!file || file->IsFolder()) return {};
    QImage image;
    if (!image.load(file->NativePath())) return {};
    return std::make_shared<Picture>(std::move(image));
}
