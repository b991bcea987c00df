// Returned assignments coming back: a ".qmas" (or its ".assignment" folder)
// opened in the layout host by task kImportAssignmentIntoDocument, and a single-file Frettle Set opened
// through the File menu.
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"

#include <QRegularExpression>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuModule_FolderItem::e_FolderItem_State;

const QString kImport = QStringLiteral("QMSession.ImportAssignmentPackage");

// The leading number of a version, read up to its second dot: 7.5.3 gives 7.5.
double VersionNumber(const QString& version)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(version);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// Deletes the unpacking folder when the import leaves it.
struct Unpacked
{
    FolderItemPtr folder;
    ~Unpacked()
    {
        if (folder && folder->Exists()) VizuModule_FolderItem::DeleteFolderItemVizu(folder, true);
    }
};

} // namespace

FolderItemPtr QMSession::UnpackAssignment(const QString& method, const FolderItemPtr& file)
{
    if (!VizuModule_FolderItem::CheckFolderItem(method, file, QString(), e_FolderItem_State::Readable,
                                                VizuModule_FolderItem::e_FolderItem_Type::Any))
        return nullptr;
    // Always a new folder of the program's own: nothing of the user's is
    // reused or deleted.
    const FolderItemPtr folder =
        VizuModule_FolderItem::GetTempFolder(file->Name() + QStringLiteral(".contents"));
    if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Assignment Package Folder"),
                                            e_FolderItem_State::ReadWrite))
        return nullptr;
    if (VizuModule_FolderItem::Unzip(file, folder)) return folder;
    if (VizuModule_FolderItem::ExtractVirtualVolume(file, folder)) {
        VizuModule_Log::LogWarning(method +
                                   QStringLiteral(" : Assignment is using old virtual volume file format."));
        return folder;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't unpack ") + file->NativePath());
    VizuModule_FolderItem::DeleteFolderItemVizu(folder, true);
    return nullptr;
}

FolderItemPtr QMSession::UnpackedAssignmentFolder(const FolderItemPtr& unpacked)
{
    const FolderItemPtr child = unpacked->Child(QStringLiteral("Assignment"));
    return child->IsFolder() ? child : unpacked;
}

bool QMSession::ImportAssignmentPackage(const FolderItemPtr& file, const QString& inDesignVersion)
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    const bool handled = VizuModule_Log::Guard(kImport, VizuModule_Log::e_Guard::Handler, [&] {
                             return StartImportAssignmentPackage(file, inDesignVersion);
                         }).value_or(false);
    if (!handled) VizuModule_Log::LogError(kImport + QStringLiteral(" : Didn't import Assignment."));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return handled;
}

bool QMSession::StartImportAssignmentPackage(const FolderItemPtr& file, const QString& inDesignVersion)
{
    if (!IsSetup() || !file) return false;
    if (!p_Foreground) {
        CheckInDesignExecutables();
        CheckForUpdate(true);
    }
    VizuModule_Log::LogInfo(kImport + QStringLiteral(" : Importing Assignment Package: ") +
                            VizuModule_FolderItem::GetPath(file));
    const bool noteShadows = QMPrefs::kNoteShadows.Get();
    const int32_t noteOpacity = NoteOpacityForGenerating();

    Unpacked unpacked{UnpackAssignment(kImport, file)};
    if (!unpacked.folder) {
        // A file that is no assignment package would otherwise fail with nothing shown.
        VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentLoad_ReadError"), true, QString(),
                                        QString());
        return false;
    }
    const auto assignment = QMAssignment::New(shared_from_this());
    if (!assignment->OpenAssignmentFolder(UnpackedAssignmentFolder(unpacked.folder), nullptr, true)) {
        assignment->Destructor();
        VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentLoad_OpenError"), true, QString(),
                                        QString());
        return false;
    }
    const QString assignmentVersion = assignment->GetPref(QStringLiteral("InDesignVersion")).ToText();
    assignment->Close(true);
    assignment->Destructor();

    const auto list = std::dynamic_pointer_cast<QMInDesignExecutables>(p_InDesignExecutables);
    QMInDesignExecutablePtr executable =
        list ? list->GetInDesignExecutableForAssignment(inDesignVersion.isEmpty() ? assignmentVersion
                                                                                  : inDesignVersion)
             : nullptr;
    if (!executable) return false;

    const double installed = VersionNumber(executable->GetVersion());
    const double made = VersionNumber(assignmentVersion);
    const QString installedGroup = executable->GetVersionGroup();
    const QString madeGroup = VizuInDesignExecutable::GetInDesignGroup(made);
    if (madeGroup.compare(installedGroup, Qt::CaseInsensitive) != 0) {
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(madeGroup));
        values->SetValue(QStringLiteral("%2%"), Variant(installedGroup));
        if (made < installed) {
            VizuModule_Log::LogWarning(kImport +
                                       QStringLiteral(" : Assignment InDesign version is lower than open "
                                                      "InDesign version,"));
            // Only Yes opens it: a closed dialog is no consent.
            if (VizuGUIConstUtil_UI::ShowOptionalDialog(
                    550, VizuGUIConstUtil_UI::g_Icon_Warning,
                    QStringLiteral("AssignmentCreatedInOlderInDesign"), true, QStringLiteral("Yes"),
                    QStringLiteral("No"), QString(),
                    QMPrefs::kNeverShowAssignmentHasOlderInDesignVersion.Key(), false,
                    values) != e_DialogResult::OK)
                executable.reset();
        } else if (made > installed) {
            VizuModule_Log::LogWarning(kImport +
                                       QStringLiteral(" : Assignment InDesign version is higher than open "
                                                      "InDesign version,"));
            VizuGUIConstUtil_UI::ShowOptionalDialog(
                550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("AssignmentCreatedInNewerInDesign"),
                true, QStringLiteral("OK"), QString(), QString(),
                QMPrefs::kNeverShowAssignmentHasNewerInDesignVersion.Key(), false, values);
            executable.reset();
        }
    }
    if (!executable) return true;

    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("AssignmentPackage"), Variant(file));
    data->SetValue(QStringLiteral("NoteOpacity"), Variant(noteOpacity));
    data->SetValue(QStringLiteral("NoteShadows"), Variant(noteShadows));
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(executable));
    VizuModule_Tasks::StartTask(
        QMTaskKey::kImportAssignmentIntoDocument, QStringLiteral("ImportAssignmentIntoDocument"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_ImportAssignmentIntoDocument"), false),
        true);
    return true;
}

bool QMSession::ImportAssignmentFolder(const FolderItemPtr& folder, const QString& inDesignVersion)
{
    const QString method = QStringLiteral("QMSession.ImportAssignmentFolder");
    bool imported = false;
    VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [&] {
        if (IsSetup() && folder) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Importing Assignment Folder: ") +
                                    VizuModule_FolderItem::GetPath(folder));
            const QString name = QStringLiteral("3. Send me back.qmas");
            const FolderItemPtr file = folder->Child(name);
            if (VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment Package: ") + name,
                                                 e_FolderItem_State::Readable))
                imported = ImportAssignmentPackage(file, inDesignVersion);
        }
    });
    if (!imported) VizuModule_Log::LogError(method + QStringLiteral(" : Didn't import Assignment folder."));
    return imported;
}

bool QMSession::ImportFrettleSet()
{
    const QString method = QStringLiteral("QMSession.ImportFrettleSet");
    const auto failed = [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to import Frettle Set"));
        return false;
    };
    const auto done = VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [&] {
        if (!IsSetup()) return failed();
        const FrettleSetChoice chosen = AskForFrettleSet(method, false);
        if (chosen.refused) return failed();
        if (!chosen.item) return false;
        return OpenFrettleSet(chosen.item) || failed();
    });
    return done ? *done : failed();
}
