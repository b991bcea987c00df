// A document assignment leaving the program: the export the layout host's
// menu asks for through a command file (task kExportDocumentAssignment), and the preferences file
// the jobs write into an assignment folder.
#include "app/application/QMConstUtil_UI.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMPackageSystems.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kExport = QStringLiteral("QMSession.ExportAssignmentPackage");

} // namespace

bool QMSession::IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool QMSession::InstallPreferences(const FolderItemPtr& folder, const DictionaryPtr& prefs)
{
    const QString method = QStringLiteral("QMSession.InstallPreferences");
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Installing Assignment Preferences"));
    if (!IsSetup() || !prefs ||
        !VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Assignment Folder"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    const FolderItemPtr file =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("Preferences.qmp"), folder, true);
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Preferences File"),
                                          e_FolderItem_State::Writable))
        return false;
    return VizuModule_Preferences::SavePrefs(*prefs, method, QStringLiteral("assignment"), file, true,
                                             QStringLiteral("MD5"));
}

bool QMSession::ExportAssignmentPackage(const QString& inDesignVersion, const QString& documentTitle,
                                        const QString& packagePath)
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    const bool exported =
        VizuModule_Log::Guard(kExport, VizuModule_Log::e_Guard::Handler, [&] {
            return StartExportAssignmentPackage(inDesignVersion, documentTitle, packagePath);
        }).value_or(false);
    if (!exported) VizuModule_Log::LogError(kExport + QStringLiteral(" : Didn't export Assignment."));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return exported;
}

bool QMSession::StartExportAssignmentPackage(const QString& inDesignVersion, const QString& documentTitle,
                                             const QString& packagePath)
{
    if (!IsSetup()) return false;
    if (!p_Foreground) CheckForUpdate(true);
    VizuModule_Log::LogInfo(kExport + QStringLiteral(" : Exporting Assignment Package To: ") + packagePath);
    // The title names the files of the package.
    if (!IsPlainName(documentTitle)) {
        VizuModule_Log::LogError(
            kExport + QStringLiteral(" : The document title is not a plain file name: ") + documentTitle);
        return false;
    }
    const auto list = std::dynamic_pointer_cast<QMInDesignExecutables>(p_InDesignExecutables);
    if (!list) return false;
    const QMInDesignExecutablePtr executable = list->GetInDesignExecutableForAssignment(inDesignVersion);
    if (!executable) return false;
    if (QMConstUtil_UI::ShowOptionalExportDialog(QMPrefs::kNeverShowExportAssignmentForOS.Key(), false) ==
        VizuConstUtil_Dialog::e_DialogResult::Cancel)
        return false;

    const QMPackageSystems::Choice systems = QMPackageSystems::Chosen();
    const bool forMac = systems.forOwnSystem;
    const bool forWin = systems.forWin;
    const FolderItemPtr package = VizuModule_FolderItem::NewFolderItemVizu(
        packagePath + QMPackageSystems::PackageExtension(systems), false);
    if (!VizuModule_FolderItem::CheckFile(kExport, package, QStringLiteral("Assignment Package"),
                                          e_FolderItem_State::Writable))
        return false;
    VizuModule_Log::LogInfo(kExport + QStringLiteral(" : Using Assignment package: ") +
                            VizuModule_FolderItem::GetPath(package));
    // The old package stays until the task has written the new one over it.
    if (package->Exists() &&
        VizuGUIConstUtil_UI::ShowOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                                QStringLiteral("OverwriteAssignmentPackage"), true,
                                                QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"),
                                                QMPrefs::kNeverShowOverwriteAssignmentPackage.Key(),
                                                false) != VizuConstUtil_Dialog::e_DialogResult::OK)
        return false;

    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("AssignmentPackage"), Variant(package));
    data->SetValue(QStringLiteral("DocumentTitle"), Variant(documentTitle));
    data->SetValue(QStringLiteral("AssignmentFileName"), Variant(VizuConstUtil_Language::GetTextFileName(
                                                             QStringLiteral("AssignmentPackage"), false)));
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(executable));
    data->SetValue(QStringLiteral("ExportForMac"), Variant(forMac));
    data->SetValue(QStringLiteral("ExportForWin"), Variant(forWin));
    VizuModule_Tasks::StartTask(
        QMTaskKey::kExportDocumentAssignment, QStringLiteral("ExportDocumentAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_ExportDocumentAssignment"), false), true);
    return true;
}
