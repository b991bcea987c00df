#include "library/files/VizuModule_FolderItem_Icons.h"

#include "framework/CustomIcon.h"
#include "framework/Exceptions.h"
#include "framework/VirtualVolume.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuModule_Graphics.h"

#include <QFile>

using VizuModule_Log::e_Guard;

namespace VizuModule_FolderItem {
namespace {

const QString kSetIcon = QStringLiteral("VizuModule_FolderItem.SetIcon : ");

void LogIfFailed(int code, const QString& message)
{
    if (code != 0) VizuModule_Log::LogError(kSetIcon + message + QString::number(code));
}

void AddFolderIcon(const FolderItemPtr& folder, const IconFamily& family)
{
    VizuModule_Log::LogInfo(kSetIcon + QStringLiteral("Adding folder icon."));
    const FolderItemPtr iconFile = folder->Child(QStringLiteral("icon") + QChar(13));
    if (!iconFile->Exists()) {
        QFile file(iconFile->NativePath());
        if (file.open(QIODevice::WriteOnly)) file.close();
    }
    iconFile->SetVisible(false);
    CustomIcon::SetFileTypeAndCreator(*iconFile, QStringLiteral("icon"), QStringLiteral("MACS"));
    LogIfFailed(CustomIcon::AddCustomIcon(*iconFile, family), QStringLiteral("Error adding folder icon: "));
    if (const int flags = CustomIcon::GetFolderFlags(*folder); flags >= 0)
        CustomIcon::SetFolderFlags(*folder, flags | CustomIcon::kHasCustomIcon);
    if (const int flags = CustomIcon::GetFolderFlags(*iconFile); flags >= 0)
        CustomIcon::SetFolderFlags(*iconFile, flags & ~CustomIcon::kHasCustomIcon);
    LogIfFailed(CustomIcon::FinderUpdate(*folder), QStringLiteral("Error updating folder icon: "));
}

} // namespace

void SetIcon(const FolderItemPtr& item, const Variant& icon, bool keepModDate)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.SetIcon");
    VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        if (!CheckFolderItem(method, item, QString(), e_FolderItem_State::Writable, e_FolderItem_Type::Any))
            return;
        IconFamilyPtr family = icon.ToObjectAs<IconFamily>();
        if (!family) family = VizuModule_Graphics::GetIconFamily(icon);
        if (!family) return;

        double seconds = 0;
        if (keepModDate) {
            seconds = static_cast<double>(item->ModificationDate().toSecsSinceEpoch());
            VizuModule_Log::LogInfo(kSetIcon + QStringLiteral("Saving folderitem mod date: ") +
                                    Variant::NumberToText(seconds));
        }
        VizuModule_Log::LogInfo(kSetIcon + QStringLiteral("Removing folderitem custom icon"));
        if (const int removed = CustomIcon::RemoveCustomIcon(*item);
            removed != 0 && removed != CustomIcon::kNoCustomIcon)
            LogIfFailed(removed, QStringLiteral("Error removing folderitem custom icon: "));

        if (item->IsFolder()) {
            AddFolderIcon(item, *family);
        } else {
            VizuModule_Log::LogInfo(kSetIcon + QStringLiteral("Adding file icon."));
            LogIfFailed(CustomIcon::AddCustomIcon(*item, *family),
                        QStringLiteral("Error adding file icon: "));
        }

        if (keepModDate) {
            item->SetModificationDate(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds)));
            VizuModule_Log::LogInfo(kSetIcon + QStringLiteral("Restoring folderitem mod date."));
        }
    });
}

PicturePtr OpenAsPictureVizu(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.OpenAsPictureVizu");
    DebugCheckFile(method, item, QString(), e_FolderItem_State::Readable);
    if (!VirtualVolume::Of(item)) return Picture::Open(item);

    const FolderItemPtr folder = NewFolderItemChildVizu(QStringLiteral("TempPictures"), g_TempFolder, true);
    if (!CheckFolder(method, folder, QStringLiteral("Temp Pictures Folder"), e_FolderItem_State::Writable))
        return {};
    if (!folder->Exists()) CreateAsFolderVizu(folder);
    const FolderItemPtr copy = folder->Child(item->Name());
    CopyVizu(item, copy, false, true, true);
    if (!CheckFile(method, copy, QStringLiteral("Temp Picture File"), e_FolderItem_State::Readable))
        return {};
    return Picture::Open(copy);
}

} // namespace VizuModule_FolderItem
