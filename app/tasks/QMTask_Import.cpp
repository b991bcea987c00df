#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "scripting/QMModule_Extendscript.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kMethod = QStringLiteral("QMTask.RunTaskImportDocumentAssignment");

// A name the returned preferences give, when it is one plain file name; else
// the default (a name such as "../x" must not lead outside the folders).
QString PlainName(const Dictionary& prefs, const QString& key, const QString& fallback)
{
    const QString name = prefs.Value(key).ToText();
    if (QMSession::IsPlainName(name)) return name;
    VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : \"") + key +
                               QStringLiteral("\" is not a plain file name, using \"") + fallback +
                               QStringLiteral("\": ") + name);
    return fallback;
}

} // namespace

bool QMTask::RunTaskImportDocumentAssignment()
{
    return RunScriptJob(kMethod, &QMTask::ImportDocumentAssignmentSteps);
}

bool QMTask::ImportDocumentAssignmentSteps()
{
    const FolderItemPtr reportFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("LoadAssignment.rep"), VizuModule_FolderItem::g_TempFolder, true);
    p_Data->SetValue(QStringLiteral("ReportFile"), Variant(reportFile));
    const bool noteShadows = p_Data->Value(QStringLiteral("NoteShadows")).ToBool();
    const int32_t noteOpacity = p_Data->Value(QStringLiteral("NoteOpacity")).ToInt32();
    const auto package = p_Data->Value(QStringLiteral("AssignmentPackage")).ToObjectAs<FolderItem>();

    MadeItem working(QMSession::UnpackAssignment(kMethod, package));
    if (!working.Item()) return false;
    const FolderItemPtr assignment = QMSession::UnpackedAssignmentFolder(working.Item());
    if (!VizuModule_FolderItem::CheckFolder(kMethod, assignment, QStringLiteral("Assignment Folder"),
                                            e_FolderItem_State::Readable))
        return false;
    Dictionary prefs{{"Name", ""},
                     {"FrettledFile", "Frettled.idml"},
                     {"OriginalFile", "Original.idml"},
                     {"NotesFile", "Notes.xml"}};
    if (!VizuModule_Preferences::LoadPrefs(prefs, kMethod, QStringLiteral("assignment"),
                                           assignment->Child(QStringLiteral("Preferences.qmp")), QString()))
        return false;
    const QString rawName = prefs.Value(QStringLiteral("Name")).ToText();
    const QString name = rawName.isEmpty() ? rawName : PlainName(prefs, QStringLiteral("Name"), QString());
    const QString frettledName =
        PlainName(prefs, QStringLiteral("FrettledFile"), QStringLiteral("Frettled.idml"));
    const QString originalName =
        PlainName(prefs, QStringLiteral("OriginalFile"), QStringLiteral("Original.idml"));
    const QString notesName = PlainName(prefs, QStringLiteral("NotesFile"), QStringLiteral("Notes.xml"));

    const FolderItemPtr temp = VizuModule_FolderItem::GetTempFolder(name);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, temp, QStringLiteral("Temp Assignment Folder"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    const FolderItemPtr frettled = temp->Child(frettledName);
    if (assignment->Child(frettledName)->Exists()) {
        VizuModule_FolderItem::CopyFolderItemVizu(assignment->Child(frettledName), frettled, false, true,
                                                  true);
        if (!VizuModule_FolderItem::CheckFile(kMethod, frettled, QStringLiteral("Imported File"),
                                              e_FolderItem_State::Readable))
            return false;
    }
    const FolderItemPtr original = temp->Child(originalName);
    VizuModule_FolderItem::CopyFolderItemVizu(assignment->Child(originalName), original, false, true, true);
    if (!VizuModule_FolderItem::CheckFile(kMethod, original, QStringLiteral("Exported File"),
                                          e_FolderItem_State::Readable))
        return false;
    const FolderItemPtr notes = temp->Child(notesName);
    if (assignment->Child(notesName)->Exists()) {
        if (!CopyNotesForScript(assignment->Child(notesName), notes, kMethod) ||
            !VizuModule_FolderItem::CheckFile(kMethod, notes, QStringLiteral("Notes File"),
                                              e_FolderItem_State::Readable))
            return false;
    }
    if (!frettled->Exists()) {
        VizuModule_Log::LogWarning(
            kMethod + QStringLiteral(" : Frettled IDML file doesn't exist, using original IDML file."));
        VizuModule_FolderItem::CopyVizu(original, frettled, false, true, true);
    }

    p_Data->SetValue(QStringLiteral("DialogTitle"), VizuConstUtil_Language::GetTextMessage(
                                                        QStringLiteral("Script_LoadingAssignment"), false));
    p_Data->SetValue(QStringLiteral("InDesignScript"),
                     QMModule_Extendscript::GetExtendscript_LoadAssignment(name, frettled, notes, reportFile,
                                                                           noteShadows, noteOpacity));
    const bool succeeded = RunTaskInDesignScript() && !Stopping();
    VizuModule_FolderItem::DeleteFolderItemVizu(working.Item(), true);
    p_ProgressDialogProperties.store(nullptr);
    p_Data->SetValue(QStringLiteral("ScriptType"), Variant(QStringLiteral("LoadAssignment")));
    RunTaskReport();
    if (!succeeded || Stopping()) return false;
    if (!p_Data->Value(QStringLiteral("ScriptHadErrors")).ToBool() &&
        !p_Data->Value(QStringLiteral("ScriptHadWarnings")).ToBool())
        ShowTaskOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Info,
                               QStringLiteral("AssignmentImportComplete"), false, QStringLiteral("OK"),
                               QString(), QString(),
                               GetDialogKey(QStringLiteral("AssignmentImportComplete")));
    return true;
}
