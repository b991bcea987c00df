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
    return errno > 0 ? -errno : -1;
}

int SetAttribute(const FolderItem& item, const char* name, const QByteArray& value)
{
    if (::lsetxattr(item.Path().c_str(), name, value.constData(), static_cast<size_t>(value.size()), 0) != 0)
        return ErrorCode();
    return 0;
}

// The attribute's value; an empty array with code kNoCustomIcon when absent.
QByteArray GetAttribute(const FolderItem& item, const char* name, int& code)
{
    code = 0;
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

std::shared_ptr<IconFamily> IconFamily::FromImage(const QImage& image)
{
    auto family = std::make_shared<IconFamily>();
    QBuffer buffer(&family->m_data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return family;
}

std::shared_ptr<IconFamily> IconFamily::FromData(const QByteArray& data)
{
    auto family = std::make_shared<IconFamily>();
    family->m_data = data;
    return family;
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
    return GetAttribute(item, kIconAttribute, code);
}

int GetFolderFlags(const FolderItem& item)
{
    int code = 0;
    const QByteArray value = GetAttribute(item, kFlagsAttribute, code);
    if (code == kNoCustomIcon) return item.Exists() ? 0 : -ENOENT;
    if (code != 0) return code;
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
