#include "app/installations/QMInDesignExecutable.h"
#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMPrefs.h"
#include "scripting/QMModule_Extendscript.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kMethod = QStringLiteral("QMTask.RunTaskExportDocumentAssignment");

QString Text(const DictionaryPtr& data, const char* key)
{
    return data->Value(QString::fromLatin1(key)).ToText();
}

QString PrefText(const VizuPref<bool>& pref)
{
    return pref.Get() ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

bool QMTask::RunTaskExportDocumentAssignment()
{
    return RunScriptJob(kMethod, &QMTask::ExportDocumentAssignmentSteps);
}

bool QMTask::ExportDocumentAssignmentSteps()
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!session) return false;
    const FolderItemPtr reportFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("SaveAssignment.rep"), VizuModule_FolderItem::g_TempFolder, true);
    p_Data->SetValue(QStringLiteral("ReportFile"), Variant(reportFile));
    const auto package = p_Data->Value(QStringLiteral("AssignmentPackage")).ToObjectAs<FolderItem>();
    if (!VizuModule_FolderItem::CheckFile(kMethod, package, QStringLiteral("Assignment Package"),
                                          e_FolderItem_State::Writable))
        return false;
    // Always a new folder of the program's own, never one that stands beside
    // the package already.
    MadeItem working(VizuModule_FolderItem::GetTempFolder(package->Name() + QStringLiteral(".contents")));
    if (!VizuModule_FolderItem::CheckFolder(kMethod, working.Item(),
                                            QStringLiteral("Assignment Package Folder"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    const QString assignmentName = Text(p_Data, "AssignmentFileName");
    const QString title = Text(p_Data, "DocumentTitle");
    const bool forMac = p_Data->Value(QStringLiteral("ExportForMac")).ToBool();
    const bool forWin = p_Data->Value(QStringLiteral("ExportForWin")).ToBool();
    const auto executable =
        p_Data->Value(QStringLiteral("InDesignExecutable")).ToObjectAs<QMInDesignExecutable>();
    if (!executable)
        throw TypeMismatchException(QStringLiteral("The task data holds no \"InDesignExecutable\"."));
    if (!QMSession::IsPlainName(assignmentName) || !QMSession::IsPlainName(title)) {
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : The assignment or document name is not a plain "
                                                          "file name."));
        return false;
    }

    const FolderItemPtr assignment =
        VizuModule_FolderItem::NewFolderItemChildVizu(assignmentName, working.Item(), true);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, assignment, QStringLiteral("Assignment Contents Folder"),
                                            e_FolderItem_State::Writable))
        return false;
    const auto prefs = std::make_shared<Dictionary>();
    prefs->SetValue(QStringLiteral("QuillmateVersion"), Variant(QStringLiteral("1.9.7b")));
    prefs->SetValue(QStringLiteral("InDesignVersion"), Variant(executable->GetVersion()));
    prefs->SetValue(QStringLiteral("Name"), Variant(title));
    prefs->SetValue(QStringLiteral("PDFFile"), Variant(title + QStringLiteral(".pdf")));
    prefs->SetValue(QStringLiteral("DocumentFile"), Variant(title + QStringLiteral(".indd")));
    prefs->SetValue(QStringLiteral("PreviewsFolder"), Variant(QStringLiteral("Previews")));
    prefs->SetValue(QStringLiteral("OriginalFile"), Variant(QStringLiteral("Original.idml")));
    prefs->SetValue(QStringLiteral("FrettledFile"), Variant(QStringLiteral("Frettled.idml")));
    prefs->SetValue(QStringLiteral("ShowPasteboardStories"),
                    Variant(PrefText(QMPrefs::kIncludePasteBoardStories)));
    prefs->SetValue(QStringLiteral("ShowMasterStories"),
                    Variant(PrefText(QMPrefs::kIncludeMasterSpreadStories)));
    p_Data->SetValue(QStringLiteral("DialogTitle"), VizuConstUtil_Language::GetTextMessage(
                                                        QStringLiteral("Script_SavingAssignment"), false));
    p_Data->SetValue(QStringLiteral("InDesignScript"),
                     QMModule_Extendscript::GetExtendscript_SaveAssignment(assignment, prefs, reportFile));

    const FolderItemPtr previews =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("Previews"), assignment, true);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, previews, QStringLiteral("Assignment Previews Folder"),
                                            e_FolderItem_State::Writable))
        return false;
    VizuModule_FolderItem::CreateAsFolderVizu(previews);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, previews,
                                            QStringLiteral("Assignment Previews Folder after create"),
                                            e_FolderItem_State::ReadWrite))
        return false;

    const bool succeeded = RunTaskInDesignScript() && !Stopping();
    p_ProgressDialogProperties.store(nullptr);
    p_Data->SetValue(QStringLiteral("ScriptType"), Variant(QStringLiteral("SaveAssignment")));
    RunTaskReport();
    if (!succeeded || Stopping()) return false;

    if (!session->InstallPreferences(assignment, prefs)) return false;
    const FolderItemPtr pdf = assignment->Child(title + QStringLiteral(".pdf"));
    if (!VizuModule_FolderItem::CheckFile(kMethod, pdf, QStringLiteral("InDesign PDF Export"),
                                          e_FolderItem_State::Readable))
        return false;
    const FolderItemPtr document = assignment->Child(title + QStringLiteral(".indd"));
    if (!VizuModule_FolderItem::CheckFile(kMethod, document, QStringLiteral("InDesign Original Document"),
                                          e_FolderItem_State::Readable))
        return false;
    session->InstallResourceFiles(working.Item(), forMac, forWin, document, pdf);
    VizuModule_FolderItem::DeleteFolderItemVizu(pdf, false);
    VizuModule_FolderItem::DeleteFolderItemVizu(document, false);

    p_ProgressDialogProperties.store(nullptr);
    // Written under a hidden name beside the package, then moved over it.
    MadeItem archive(HiddenSibling(package));
    if (!VizuModule_FolderItem::Zip(archive.Item(), working.Item())) return false;
    if (!MoveIntoPlace(archive, package, kMethod)) return false;
    if (!VizuModule_FolderItem::CheckFile(kMethod, package, QStringLiteral("Assignment Package"),
                                          e_FolderItem_State::ReadWrite))
        return false;
    if (!p_Data->Value(QStringLiteral("ScriptHadErrors")).ToBool() &&
        !p_Data->Value(QStringLiteral("ScriptHadWarnings")).ToBool())
        ShowTaskOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Info,
                               QStringLiteral("AssignmentExportComplete"), false, QStringLiteral("OK"),
                               QString(), QString(),
                               GetDialogKey(QStringLiteral("AssignmentExportComplete")));
    return true;
}
