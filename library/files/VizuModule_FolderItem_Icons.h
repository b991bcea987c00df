#pragma once

#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/Variant.h"

// Custom icons of files and folders, and pictures read from files.
namespace VizuModule_FolderItem {

// Gives the item a custom icon (an IconFamily, a Picture or raw icon data as
// text); a folder keeps it in the file "icon" + CR inside it and is flagged as
// having a custom icon. With keepModDate the item's modification date stays.
void SetIcon(const FolderItemPtr& item, const Variant& icon, bool keepModDate);
// The picture in the file; nil when it is no picture. A file inside a virtual
// volume is first copied to "TempPictures" in the temporary folder.
PicturePtr OpenAsPictureVizu(const FolderItemPtr& item);

} // namespace VizuModule_FolderItem
