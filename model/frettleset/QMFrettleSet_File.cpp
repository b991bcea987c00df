// The old single-file form of a Frettle Set: a virtual volume converted into
// a set folder at the file's own place when it is opened.
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"

#include <QFile>

using State = VizuModule_FolderItem::e_FolderItem_State;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

bool QMFrettleSet::OpenFile(const FolderItemPtr& file, bool showAlerts)
{
    const QString method = QStringLiteral("QMFrettleSet.OpenFile");
    if (IsOpen() && !Close(false)) return false;
    Clear();
    if (!file) return false;
    if (VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                        QStringLiteral("ConvertOldFrettleSet"), true, QStringLiteral("OK"),
                                        QString(), QStringLiteral("Cancel")) == e_DialogResult::Cancel)
        return false;
    if (!VizuModule_FolderItem::CheckFolder(method, file->Parent(),
                                            QStringLiteral("Frettle Set Parent Folder"), State::Writable))
        return false;
    const FolderItemPtr temp = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("FrettleSetFile/") + file->Name(), VizuModule_FolderItem::g_TempFolder, true);
    if (!VizuModule_FolderItem::CheckFile(method, temp, QStringLiteral("Frettle Set Temp File"),
                                          State::Writable))
        return false;
    if (!VizuModule_FolderItem::CopyVizu(file, temp, false, true, true) ||
        !VizuModule_FolderItem::CheckFile(method, temp, QStringLiteral("Frettle Set Temp File"),
                                          State::ReadWrite))
        return false;
    const FolderItemPtr place = FolderItem::FromPath(file->NativePath());
    VizuModule_FolderItem::DeleteFolderItemVizu(file, true);
    bool opened = false;
    if (!VizuModule_FolderItem::ExtractVirtualVolume(temp, place)) {
        VizuModule_Alert::AlertErrorKey(QStringLiteral("FrettleSet_Invalid"), true, QString(), QString());
    } else if (OpenRootFolder(place)) {
        opened = true;
        VizuModule_FolderItem::DeleteFolderItemVizu(temp, true);
    } else if (showAlerts) {
        AlertNotOpened();
    }
    if (!opened) {
        // The half-extracted folder goes first, so the file returns to its own place.
        if (place->Exists() || place->IsSymbolicLink())
            VizuModule_FolderItem::DeleteFolderItemVizu(place, true);
        if (!QFile::rename(temp->NativePath(), place->NativePath()))
            VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't move the file back: ") +
                                     temp->NativePath());
        return false;
    }
    const auto session = p_Session.lock();
    if (session) {
        session->AddRecentFrettleSet(GetName(), GetFolder());
        session->SetChanged(QMSessionObj::kChangedFrettleSet, true);
        if (const auto subject = std::dynamic_pointer_cast<VizuGUISubjectObj>(session))
            VizuModule_WindowManager::ShowWindowAndNotify(subject.get(), QMWindowID::kMain, true, false);
        session->NotifyAllListeners(QStringLiteral("Opened Frettle Set"));
    }
    return true;
}
