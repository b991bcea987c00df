/*
 * Holds icon families in memory and stores icon data, flags and file types as extended attributes
 * of an item. AddCustomIcon takes the bytes from IconFamily::Data and writes them through
 * SetAttribute; the reading calls go through GetAttribute. Elements set with SetElement take no
 * part in what Data returns.
 */
#include "CustomIcon.h"

#include <cerrno>
#include <QBuffer>
#include <sys/xattr.h>

namespace {

constexpr const char* kIconAttribute = "user.quillmate.icon";
constexpr const char* kFlagsAttribute = "user.quillmate.finderflags";
constexpr const char* kTypeAttribute = "user.quillmate.filetype";

int ErrorCode()
{
    // Must run right after the failed call, before another one changes errno. ENOENT, which is 2,
    // becomes -2.
    return errno > 0 ? -errno : -1;
}

int SetAttribute(const FolderItem& item, const char* name, const QByteArray& value)
{
    // The l variant acts on a symbolic link itself and not on its target. Flags of 0 create the
    // attribute or replace an existing one.
    if (::lsetxattr(item.Path().c_str(), name, value.constData(), static_cast<size_t>(value.size()), 0) != 0)
        return ErrorCode();
    return 0;
}

// The attribute's value; an empty array with code kNoCustomIcon when absent.
QByteArray GetAttribute(const FolderItem& item, const char* name, int& code)
{
    code = 0;
    // Without a buffer the call only reports the size. An attribute of zero bytes skips the second
    // call and gives an empty array with code 0, so only the code tells it from an absent one.
    const ssize_t size = ::lgetxattr(item.Path().c_str(), name, nullptr, 0);
    if (size < 0) {
        code = errno == ENODATA ? CustomIcon::kNoCustomIcon : ErrorCode();
        return {};
    }
    QByteArray value(static_cast<qsizetype>(size), '\0');
    if (size > 0 && ::lgetxattr(item.Path().c_str(), name, value.data(), static_cast<size_t>(size)) != size) {
        code = ErrorCode();
        return {};
    }
    return value;
}

} // namespace

std::shared_ptr<IconFamily> IconFamily::New()
{
    return std::make_shared<IconFamily>();
}

std::shared_ptr<IconFamily> IconFamily::FromData(const QByteArray& data)
{
    auto family = New();
    family->SetData(data);
    return family;
}

int IconFamily::ElementSize(e_Element element)
{
    switch (element) {
    case e_Element::Thumbnail32BitData:
    case e_Element::Thumbnail8BitMask:
        return 128;
    default:
        return 32;
    }
}

bool IconFamily::IsIconImageSize(const QSize& size)
{
    static const QList<int> sides{16, 32, 48, 128, 256, 512, 1024};
    return size.width() == size.height() && sides.contains(size.width());
}

void IconFamily::SetElement(e_Element element, const Picture& picture)
{
    const int side = ElementSize(element);
    m_elements.insert(element, picture.Scaled(side, side));
}

PicturePtr IconFamily::Element(e_Element element) const
{
    return m_elements.value(element);
}

bool IconFamily::SetIconImage(const Picture& picture, const Picture& mask)
{
    if (!IsIconImageSize(picture.Image().size())) return false;
    // The mask is applied to a new Picture, as the caller's is const. An image stored earlier
    // under the same width is replaced.
    Picture masked(picture.Image());
    masked.ApplyMask(mask);
    m_images.insert(picture.Width(), masked.Composed().convertToFormat(QImage::Format_ARGB32));
    return true;
}

QImage IconFamily::IconImage(int size) const
{
    return m_images.value(size);
}

QList<int> IconFamily::IconImageSizes() const
{
    return m_images.keys();
}

QByteArray IconFamily::Data() const
{
    // Raw data wins over images while it is not empty. With neither, the result is empty.
    if (!m_data.isEmpty() || m_images.isEmpty()) return m_data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // QMap sorts by key, so last is the largest: of 32 and 256 pixels, the 256 one is saved.
    m_images.last().save(&buffer, "PNG");
    return png;
}

void IconFamily::SetData(const QByteArray& data)
{
    m_elements.clear();
    m_images.clear();
    m_data = data;
}

namespace CustomIcon {

int RemoveCustomIcon(const FolderItem& item)
{
    if (::lremovexattr(item.Path().c_str(), kIconAttribute) == 0) return 0;
    return errno == ENODATA ? kNoCustomIcon : ErrorCode();
}

int AddCustomIcon(const FolderItem& item, const IconFamily& icon)
{
    return SetAttribute(item, kIconAttribute, icon.Data());
}

QByteArray CustomIconData(const FolderItem& item)
{
    int code = 0;
    // The code is dropped, so a failed read looks like an absent icon.
    return GetAttribute(item, kIconAttribute, code);
}

int GetFolderFlags(const FolderItem& item)
{
    int code = 0;
    const QByteArray value = GetAttribute(item, kFlagsAttribute, code);
    // GetAttribute gives this code for whichever attribute is absent; here it means that no flags
    // were stored.
    if (code == kNoCustomIcon) return item.Exists() ? 0 : -ENOENT;
    if (code != 0) return code;
    // The flags are kept as decimal text. Text that is not a number gives 0, and only the low 16
    // bits remain.
    return value.toInt() & 0xFFFF;
}

int SetFolderFlags(const FolderItem& item, int flags)
{
    return SetAttribute(item, kFlagsAttribute, QByteArray::number(flags & 0xFFFF));
}

int SetFileTypeAndCreator(const FolderItem& item, const QString& type, const QString& creator)
{
    return SetAttribute(item, kTypeAttribute, (type + QLatin1Char('/') + creator).toUtf8());
}

int FinderUpdate(const FolderItem& item)
{
    return item.Exists() ? 0 : -ENOENT;
}

} // namespace CustomIcon
