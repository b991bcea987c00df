#pragma once

#include "FolderItem.h"
#include "Object.h"

#include <memory>
#include <QByteArray>
#include <QImage>
#include <QString>

// The data of a custom icon: an image (kept as PNG) or raw icon data.
class IconFamily : public Object
{
public:
    static std::shared_ptr<IconFamily> FromImage(const QImage& image);
    static std::shared_ptr<IconFamily> FromData(const QByteArray& data);

    const QByteArray& Data() const { return m_data; }

private:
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
