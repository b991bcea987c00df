// The old single-file form of a Frettle Set: a virtual volume converted into
// a set folder at the file's own place when it is opened.
#include "framework/FileWrite.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"

namespace {

// Where the set is unpacked before it takes the single file's place.
FolderItemPtr StagingBeside(const FolderItem& file)
{
    const std::filesystem::path path = file.Path();
    return FolderItem::FromPath(path.parent_path() / ("." + path.filename().string() + ".converting"));
}

} // namespace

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
    // The set is unpacked beside the file under a hidden name and takes the
    // file's place whole: the file never leaves it while the set is not
    // complete, so a failure, or a kill at any moment, keeps what the user had.
    const FolderItemPtr place = FolderItem::FromPath(file->Path());
    const FolderItemPtr staging = StagingBeside(*place);
    VizuModule_FolderItem::DeleteFolderItemIfExists(staging, true);
    if (!staging->CreateAsFolder()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't make the folder to convert into: ") +
                                 staging->NativePath());
        return false;
    }
    if (!VizuModule_FolderItem::ExtractVirtualVolume(place, staging)) {
        VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
        VizuModule_Alert::AlertErrorKey(QStringLiteral("FrettleSet_Invalid"), true, QString(), QString());
        return false;
    }
    if (const int error = place->ExchangeWith(*staging); error != 0) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't put the converted set in place: ") +
                                 FileWrite::Reason(error));
        VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
        return false;
    }
    if (!OpenRootFolder(place)) {
        if (const int error = place->ExchangeWith(*staging); error != 0) {
            // The file stays whole under the hidden name; the set it held is in its place.
            VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't move the file back from ") +
                                     staging->NativePath() + QStringLiteral(": ") + FileWrite::Reason(error));
        } else {
            VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
        }
        if (showAlerts) AlertNotOpened();
        return false;
    }
    VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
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
