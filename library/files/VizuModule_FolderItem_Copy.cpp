#include "framework/Exceptions.h"
#include "framework/VirtualVolume.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <QUuid>

using VizuModule_Log::e_Guard;

namespace VizuModule_FolderItem {
namespace {

using VizuConstUtil_ValidObj::CheckIsValid;

const QString kCopy = QStringLiteral("VizuModule_FolderItem.CopyVizu");

void Warn(const QString& text, const FolderItemPtr& item)
{
    VizuModule_Log::LogWarning(kCopy + QStringLiteral(" : ") + text + GetPath(item));
}

// A fresh item for the same path; items inside a virtual volume stay as they are.
FolderItemPtr Fresh(const FolderItemPtr& item)
{
    return VirtualVolume::Of(item) ? item : FolderItem::FromPath(item->Path());
}

// Replaces an existing file: the copy is made beside it first, so a failed copy
// leaves the old file in place.
bool ReplaceFile(const FolderItemPtr& origin, const FolderItemPtr& destination, bool forceDelete)
{
    const FolderItemPtr folder = destination->Parent();
    if (!folder || !folder->IsWriteable()) {
        // Nothing can be staged there, and the old file cannot be deleted either.
        DeleteVizu(destination, forceDelete);
        if (destination->Exists()) {
            Warn(QStringLiteral("Failed to delete file: "), destination);
            return false;
        }
        origin->CopyFileTo(destination);
        return true;
    }
    const FolderItemPtr staged =
        folder->Child(QStringLiteral(".") + destination->Name() + QStringLiteral(".copy-") +
                      QUuid::createUuid().toString(QUuid::Id128).left(8));
    origin->CopyFileTo(staged);
    DeleteVizu(destination, forceDelete);
    if (destination->Exists()) {
        Warn(QStringLiteral("Failed to delete file: "), destination);
        staged->Delete();
        return false;
    }
    staged->RenameAs(*destination);
    return destination->Exists();
}

// A link inside a copied folder is copied as a link, never followed.
bool CopyLink(const FolderItemPtr& link, const FolderItemPtr& destination, bool overwrite)
{
    const auto copied = VizuModule_Log::Guard(kCopy, e_Guard::Handler, [&] {
        if (destination->Exists()) {
            if (!overwrite) {
                Warn(QStringLiteral("Cannot copy file since it already exists: "), destination);
                return false;
            }
            DeleteVizu(destination, true);
            if (destination->Exists()) {
                Warn(QStringLiteral("Failed to delete file: "), destination);
                return false;
            }
        }
        link->CopyLinkTo(destination);
        return true;
    });
    return copied.value_or(false);
}

// Every entry is tried; false when any was not copied.
bool CopyEntries(const FolderItemPtr& origin, const FolderItemPtr& destination, bool overwrite,
                 bool checkValid)
{
    const QString originPath = GetPath(origin);
    bool copied = true;
    for (const FolderItemPtr& entry : origin->Children()) {
        if (checkValid && !CheckIsValid(kCopy, entry, originPath + QStringLiteral(" child"), true)) {
            copied = false;
            continue;
        }
        const FolderItemPtr target = destination->ChildNamedAs(*entry);
        if (entry->IsSymbolicLink()) {
            copied = CopyLink(entry, target, overwrite) && copied;
            continue;
        }
        const QString label = checkValid ? GetPath(entry) : originPath + QStringLiteral(" child");
        copied = CheckFolderItem(kCopy, entry, label, e_FolderItem_State::Readable, e_FolderItem_Type::Any) &&
                 CopyVizu(entry, target, false, overwrite, true) && copied;
    }
    return copied;
}

bool CopyFolderIntoFolder(const FolderItemPtr& origin, const FolderItemPtr& destination, bool overwrite)
{
    Warn(QStringLiteral("Copying folder into destination folder since it already exists: "), destination);
    const FolderItemPtr target = destination->ChildNamedAs(*origin);
    if (!CheckFolder(kCopy, target, GetPath(target), e_FolderItem_State::Writable)) return false;
    if (target->Exists() && overwrite) {
        // Deleting the obstruction would delete the origin itself.
        if (origin->IsSameOrInside(*target)) {
            VizuModule_Log::LogError(kCopy +
                                     QStringLiteral(" : Cannot replace a folder that holds the origin: ") +
                                     GetPath(target));
            return false;
        }
        Warn(QStringLiteral("Deleting obstructing destination folder: "), target);
        DeleteVizu(target, false);
        if (target->Exists()) {
            Warn(QStringLiteral("Failed to delete obstructing destination folder: "), target);
            return false;
        }
    }
    return CopyVizu(origin, target, false, overwrite, true);
}

bool Copy(const FolderItemPtr& origin, const FolderItemPtr& destination, bool copyFolderContents,
          bool overwrite, bool forceDelete)
{
    if (!CheckIsValid(kCopy, origin, QStringLiteral("Origin Folder"), true) ||
        !CheckIsValid(kCopy, destination, QStringLiteral("Destination Folder"), true))
        return false;
    const FolderItemPtr from = Fresh(origin);
    if (!CheckIsValid(kCopy, from, QStringLiteral("Cloned Origin Folder"), true) ||
        !CheckFolderItem(kCopy, from, QStringLiteral("Origin Folder"), e_FolderItem_State::Readable,
                         e_FolderItem_Type::Any))
        return false;
    const FolderItemPtr to = Fresh(destination);
    if (!CheckIsValid(kCopy, to, QStringLiteral("Cloned Destination Folder"), true)) return false;
    if (!to->Exists() && !CheckFolderItem(kCopy, to, QStringLiteral("Destination Folder"),
                                          e_FolderItem_State::Writable, e_FolderItem_Type::Any))
        return false;

    const bool originIsFolder = from->IsFolder();
    if (copyFolderContents && !originIsFolder) {
        VizuModule_Log::LogWarning(kCopy +
                                   QStringLiteral(" : Incorrect argument, origin is not a directory so "
                                                  "\"CopyFolderContents\" cannot be true."));
        copyFolderContents = false;
    }
    // A folder copied into itself would find its own copy among its entries.
    if (to->IsSameOrInside(*from)) {
        VizuModule_Log::LogError(kCopy +
                                 (originIsFolder ? QStringLiteral(" : Cannot copy a folder into itself: ")
                                                 : QStringLiteral(" : Cannot copy a file onto itself: ")) +
                                 GetPath(to));
        return false;
    }

    if (!to->Exists()) {
        if (!originIsFolder) {
            from->CopyFileTo(to);
            return true;
        }
        CreateAsFolderVizu(to);
        return CopyEntries(from, to, overwrite, false);
    }
    const bool destinationIsFolder = to->IsFolder();
    if (!originIsFolder && !destinationIsFolder) {
        if (!overwrite) {
            Warn(QStringLiteral("Cannot copy file since it already exists: "), to);
            return false;
        }
        return ReplaceFile(from, to, forceDelete);
    }
    if (!originIsFolder) return CopyVizu(from, to->ChildNamedAs(*from), false, overwrite, true);
    if (!destinationIsFolder) {
        Warn(QStringLiteral("Cannot copy folder since file already exists: "), to);
        return false;
    }
    if (copyFolderContents) return CopyEntries(from, to, overwrite, true);
    return CopyFolderIntoFolder(from, to, overwrite);
}

// The user may read and write the copy; group and others keep what the copy
// took from its source, so a private file's copy stays private.
void MakeUsable(const FolderItemPtr& item)
{
    if (item && !VirtualVolume::Of(item) && !item->IsSymbolicLink() && item->Exists()) {
        const int mode = item->Permissions();
        const int wanted = mode | (item->IsFolder() ? 0700 : 0600);
        if (mode >= 0 && wanted != mode) item->SetPermissions(wanted);
    }
    SetInvisible(item, false, false);
}

} // namespace

bool CopyVizu(const FolderItemPtr& origin, const FolderItemPtr& destination, bool CopyFolderContents,
              bool Overwrite, bool ForceDelete)
{
    const auto copied = VizuModule_Log::Guard(kCopy, e_Guard::Handler, [&] {
        return Copy(origin, destination, CopyFolderContents, Overwrite, ForceDelete);
    });
    return copied.value_or(false);
}

void CopyFolderItemVizu(const FolderItemPtr& origin, const FolderItemPtr& destination,
                        bool CopyFolderContents, bool Overwrite, bool ForceDelete)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.CopyFolderItemVizu");
    if (!CheckFolderItem(method, origin, QString(), e_FolderItem_State::Readable, e_FolderItem_Type::Any) ||
        !CheckIsValid(method, destination, QStringLiteral("Destination Folder"), true))
        return;
    if (!destination->Exists() && !CheckFolderItem(method, destination, QStringLiteral("Destination Folder"),
                                                   e_FolderItem_State::Writable, e_FolderItem_Type::Any))
        return;
    CopyVizu(origin, destination, CopyFolderContents, Overwrite, ForceDelete);
}

void DeleteVizu(const FolderItemPtr& item, bool ForceDelete)
{
    DebugCheckFolderItem(QStringLiteral("VizuModule_FolderItem.DeleteVizu"), item, QString(),
                         e_FolderItem_State::Exists);
    if (!item) throw NilObjectException(QStringLiteral("VizuModule_FolderItem.DeleteVizu : no item"));
    const bool isLink = item->IsSymbolicLink();
    // Forced: the user gets read and write access first, so a read-only folder
    // can be emptied. A link is removed as it is, its target untouched.
    if (ForceDelete && !isLink) {
        GiveUserReadWrite(item);
        item->SetVisible(true);
    }
    if (!isLink && item->IsFolder()) {
        const auto entries = item->Children();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (*it) DeleteFolderItemVizu(*it, ForceDelete);
        }
    }
    item->Delete();
    if (item->Exists()) item->Delete();
    if (item->Exists() && ForceDelete) {
        VizuConstUtil_System::SleepApp(1000);
        item->Delete();
    }
    if (item->Exists())
        VizuModule_Log::LogError(QStringLiteral("VizuModule_FolderItem.DeleteVizu : Could not delete: ") +
                                 GetPath(item));
}

void DeleteFolderItemVizu(const FolderItemPtr& item, bool ForceDelete)
{
    if (CheckFolderItem(QStringLiteral("VizuModule_FolderItem.DeleteFolderItemVizu"), item,
                        QStringLiteral("FolderItem to delete"), e_FolderItem_State::Exists,
                        e_FolderItem_Type::Any))
        DeleteVizu(item, ForceDelete);
}

void DeleteIfExists(const FolderItemPtr& item, bool ForceDelete)
{
    if (!item) throw NilObjectException(QStringLiteral("VizuModule_FolderItem.DeleteIfExists : no item"));
    if (item->Exists()) DeleteVizu(item, ForceDelete);
}

void DeleteFolderItemIfExists(const FolderItemPtr& item, bool ForceDelete)
{
    if (CheckIsValid(QStringLiteral("VizuModule_FolderItem.DeleteFolderItemIfExists"), item,
                     QStringLiteral("FolderItem to delete"), true))
        DeleteIfExists(item, ForceDelete);
}

void SyncBackup(const FolderItemPtr& item, const FolderItemPtr& backup)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.SyncBackup");
    if (!item || !backup) return;
    if (!item->Exists() && !backup->Exists()) return;
    const auto usable = [&method](const FolderItemPtr& it) {
        return it->Exists() &&
               CheckFolderItem(method, it, QString(), e_FolderItem_State::Readable, e_FolderItem_Type::Any);
    };
    const bool itemUsable = usable(item);
    const bool backupUsable = usable(backup);
    if (!itemUsable && !backupUsable) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Neither folderitem is valid, nothing to do."));
        return;
    }
    bool itemWins = itemUsable;
    if (itemUsable && backupUsable) {
        const double seconds = backup->ModificationDate().msecsTo(item->ModificationDate()) / 1000.0;
        itemWins = static_cast<int32_t>(seconds) >= 0;
    }
    const FolderItemPtr& from = itemWins ? item : backup;
    const FolderItemPtr& to = itemWins ? backup : item;
    if (CheckFolderItem(method, to, QString(), e_FolderItem_State::Writable, e_FolderItem_Type::Any)) {
        CopyVizu(from, to, false, true, true);
        VizuModule_Log::LogInfo(method +
                                (itemWins ? QStringLiteral(" : Backed up file: ")
                                          : QStringLiteral(" : Restored file from backup: ")) +
                                GetPath(item));
    } else {
        VizuModule_Log::LogWarning(
            method + (itemWins ? QStringLiteral(" : Don't have permissions to copy to the backup file.")
                               : QStringLiteral(" : Don't have permissions to copy to the local file.")));
    }
    MakeUsable(to);
}

} // namespace VizuModule_FolderItem
