// The assignment's old single-file form: a virtual volume that holds what
// the assignment folder holds, opened in place with a backup copy kept
// beside the file until the assignment closes.
#include "framework/VirtualVolume.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"

using State = VizuModule_FolderItem::e_FolderItem_State;

namespace {

FolderItemPtr Sibling(const FolderItemPtr& file, const QString& suffix)
{
    const FolderItemPtr parent = file ? file->Parent() : nullptr;
    return parent ? parent->Child(file->Name() + suffix) : nullptr;
}

} // namespace

void QMAssignment::ClearVirtualVolume()
{
    p_VirtualVolume.reset();
    p_BinaryFile.reset();
    if (const FolderItemPtr backup = std::exchange(p_BinaryBackupFile, nullptr)) {
        VizuModule_Log::LogInfo(
            QStringLiteral("QMAssignment.ClearOpen : Removing backup Assignment binary file."));
        VizuModule_FolderItem::DeleteFolderItemVizu(backup, true);
    }
}

bool QMAssignment::OpenVirtualVolume(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("QMAssignment.OpenVirtualVolume");
    p_BinaryFile = file;
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment Binary File"),
                                          State::ReadWrite))
        return false;
    p_BinaryBackupFile = Sibling(file, QStringLiteral(".bak"));
    if (!VizuModule_FolderItem::CheckFile(method, p_BinaryBackupFile,
                                          QStringLiteral("Assignment Binary Backup File"), State::Writable))
        return false;
    if (p_BinaryBackupFile->Exists()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Restoring backup Frettle Set binary file."));
        VizuModule_FolderItem::DeleteFolderItemVizu(file, true);
        VizuModule_FolderItem::SyncBackup(p_BinaryBackupFile, file);
    } else {
        VizuModule_FolderItem::SyncBackup(file, p_BinaryBackupFile);
        VizuModule_FolderItem::SetInvisible(p_BinaryBackupFile, true, false);
    }
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment Binary File"),
                                          State::ReadWrite) ||
        !VizuModule_FolderItem::CheckFile(method, p_BinaryBackupFile,
                                          QStringLiteral("Assignment Binary Backup File"), State::ReadWrite))
        return false;
    p_VirtualVolume = VirtualVolume::Open(file);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_VirtualVolume),
                                              QStringLiteral("Assignment Virtual Volume"), false))
        return false;
    // OpenRootFolder forgets nothing of the volume: it was set up just now.
    const auto volume = p_VirtualVolume;
    const FolderItemPtr binary = p_BinaryFile;
    const FolderItemPtr backup = p_BinaryBackupFile;
    const bool opened = OpenRootFolder(volume->Root());
    p_VirtualVolume = volume;
    p_BinaryFile = binary;
    p_BinaryBackupFile = backup;
    if (opened) p_Open = true;
    return opened;
}

bool QMAssignment::SaveAsVirtualVolume(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("QMAssignment.SaveAsVirtualVolume");
    const FolderItemPtr backup = Sibling(file, QStringLiteral(".bak"));
    bool saved = VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment Binary File"),
                                                  State::Writable) &&
                 VizuModule_FolderItem::CheckFile(method, backup, QStringLiteral("Assignment Backup File"),
                                                  State::Writable);
    FolderItemPtr contents;
    if (saved && file->Exists()) {
        VizuModule_FolderItem::SyncBackup(file, backup);
        VizuModule_FolderItem::DeleteFolderItemVizu(file, true);
        VizuModule_FolderItem::SetInvisible(backup, true, false);
    }
    if (saved) {
        contents = Sibling(file, QStringLiteral(".contents"));
        if (!VizuModule_FolderItem::CheckFolder(
                method, contents, QStringLiteral("Assignment Contents Folder"), State::Writable))
            contents =
                VizuModule_FolderItem::g_TempFolder
                    ? VizuModule_FolderItem::g_TempFolder->Child(file->Name() + QStringLiteral(".contents"))
                    : nullptr;
        saved = VizuModule_FolderItem::CheckFolder(
            method, contents, QStringLiteral("Assignment Contents Folder"), State::Writable);
    }
    if (saved) {
        if (contents->Exists() || contents->IsSymbolicLink())
            VizuModule_FolderItem::DeleteFolderItemVizu(contents, true);
        saved = contents->CreateAsFolder();
        if (saved) VizuModule_FolderItem::SetInvisible(contents, true, false);
    }
    const auto copy = [&](const FolderItemPtr& item) {
        if (!item || !item->Exists()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Missing item: ") +
                                     (item ? item->NativePath() : QStringLiteral("nil")));
            return false;
        }
        return VizuModule_FolderItem::CopyVizu(item, contents->Child(item->Name()), item->IsFolder(), true,
                                               true);
    };
    if (saved) {
        saved = copy(GetFolderItem(QStringLiteral("FrettledFile"))) &&
                copy(GetFolderItem(QStringLiteral("OriginalFile"))) &&
                copy(GetFolderItem(QStringLiteral("PreviewsFolder"))) && copy(p_PrefsFile);
        const FolderItemPtr notes = GetFolderItem(QStringLiteral("NotesFile"));
        if (saved && notes && notes->Exists()) saved = copy(notes);
    }
    saved = saved && VizuModule_FolderItem::SaveVirtualVolume(file, contents);
    if (saved) {
        VizuModule_FolderItem::DeleteIfExists(backup, true);
        VizuModule_FolderItem::DeleteFolderItemVizu(contents, true);
        return true;
    }
    if (backup && backup->Exists()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Restoring backup assignment file."));
        VizuModule_FolderItem::DeleteIfExists(file, true);
        VizuModule_FolderItem::CopyVizu(backup, file, false, true, true);
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to save assignment virtual volume."));
    return false;
}
