#pragma once

#include "FolderItem.h"
#include "Object.h"
#include "Picture.h"

#include <memory>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

// The icon data a file or folder shows: images of square sizes, the fixed
// elements of 128 and 32 pixels, or raw data as it was stored. What is stored
// with the item (Data) is the raw data, or else the largest image as PNG,
// which is what a desktop here shows.
class IconFamily : public Object
{
public:
    // The fixed-size elements: the 128-pixel thumbnail and its mask, and the
    // 32-pixel icon in 1, 4, 8 and 32 bits with its masks. Each keeps its
    // picture in 32-bit colour, scaled to the element's size.
    enum class e_Element {
        Thumbnail32BitData,
        Thumbnail8BitMask,
        Large1BitData,
        Large1BitMask,
        Large4BitData,
        Large8BitData,
        Large8BitMask,
        Large32BitData
    };

    static std::shared_ptr<IconFamily> New();
    static std::shared_ptr<IconFamily> FromData(const QByteArray& data);

    static int ElementSize(e_Element element);
    // The sizes an image may have: 16, 32, 48, 128, 256, 512 and 1024 pixels square.
    static bool IsIconImageSize(const QSize& size);

    bool Dither() const { return m_dither; }
    void SetDither(bool on) { m_dither = on; }
    void SetElement(e_Element element, const Picture& picture);
    // Nil when the element was not set.
    PicturePtr Element(e_Element element) const;
    // Keeps an image of the picture's own size, its alpha from the mask; False
    // (nothing kept) for a size no family holds.
    bool SetIconImage(const Picture& picture, const Picture& mask);
    // The image of that size; a null image when there is none.
    QImage IconImage(int size) const;
    QList<int> IconImageSizes() const;

    QByteArray Data() const;
    // The data replaces the whole family.
    void SetData(const QByteArray& data);

private:
    bool m_dither = false;
    QMap<e_Element, PicturePtr> m_elements;
    QMap<int, QImage> m_images;
    QByteArray m_data;
};

using IconFamilyPtr = std::shared_ptr<IconFamily>;

// Custom icons, file types and Finder flags. There is no Finder here: each is
// kept in an extended attribute of the item (the "user." name space), which
// travels with the item on the same file system. Every call answers 0 on
// success or a negative error code.
namespace CustomIcon {

// The flag of the Finder flags that marks a custom icon.
inline constexpr int kHasCustomIcon = 1024;
// Answer of RemoveCustomIcon for an item that has no custom icon.
inline constexpr int kNoCustomIcon = -20;

int RemoveCustomIcon(const FolderItem& item);
int AddCustomIcon(const FolderItem& item, const IconFamily& icon);
// The stored icon data; empty when there is none.
QByteArray CustomIconData(const FolderItem& item);
// The Finder flags (0 when none were set), or a negative error code.
int GetFolderFlags(const FolderItem& item);
int SetFolderFlags(const FolderItem& item, int flags);
int SetFileTypeAndCreator(const FolderItem& item, const QString& type, const QString& creator);
// Asks the desktop to redraw the item; nothing needs redrawing here.
int FinderUpdate(const FolderItem& item);

} // namespace CustomIcon
