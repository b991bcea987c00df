#include "app/installations/QMInDesignDocument.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kMethod = QStringLiteral("QMTask.RunTaskGenerateDocument");

// A document the layout application wrote to the end: its header (or its
// package's designmap) reads whole.
bool IsCompleteDocument(const FolderItemPtr& file)
{
    try {
        return QMInDesignDocument::ReadHeader(file).complete;
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, kMethod);
        return false;
    }
}

} // namespace

bool QMTask::RunTaskGenerateDocument()
{
    return RunScriptJob(kMethod, &QMTask::GenerateDocumentSteps);
}

bool QMTask::GenerateDocumentSteps()
{
    const auto documentFile = p_Data->Value(QStringLiteral("DocumentFile")).ToObjectAs<FolderItem>();
    if (!documentFile)
        throw TypeMismatchException(QStringLiteral("The task data holds no \"DocumentFile\"."));
    const auto assignment = p_Data->Value(QStringLiteral("SelectedAssignment")).ToObjectAs<QMAssignment>();
    const bool noteShadows = p_Data->Value(QStringLiteral("NoteShadows")).ToBool();
    const int32_t noteOpacity = p_Data->Value(QStringLiteral("NoteOpacity")).ToInt32();
    const auto executable =
        p_Data->Value(QStringLiteral("InDesignExecutable")).ToObjectAs<QMInDesignExecutable>();
    if (!executable)
        throw TypeMismatchException(QStringLiteral("The task data holds no \"InDesignExecutable\"."));
    const FolderItemPtr reportFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("CreateFrettleSet.rep"), VizuModule_FolderItem::g_TempFolder, true);
    p_Data->SetValue(QStringLiteral("ReportFile"), Variant(reportFile));

    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(assignment), QStringLiteral("Assignment"),
                                              true))
        return false;
    const FolderItemPtr temp = VizuModule_FolderItem::GetTempFolder(assignment->GetName());
    if (!VizuModule_FolderItem::CheckFolder(kMethod, temp, QStringLiteral("Temp Assignment Folder"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    const auto copyOf = [&](const char* key) {
        return temp->Child(assignment->GetPref(QString::fromLatin1(key)).ToText());
    };

    const FolderItemPtr frettled = copyOf("FrettledFile");
    VizuModule_FolderItem::CopyFolderItemVizu(assignment->GetFolderItem(QStringLiteral("FrettledFile")),
                                              frettled, false, true, true);
    const FolderItemPtr original = copyOf("OriginalFile");
    VizuModule_FolderItem::CopyFolderItemVizu(assignment->GetFolderItem(QStringLiteral("OriginalFile")),
                                              original, false, true, true);
    if (!VizuModule_FolderItem::CheckFile(kMethod, original, QStringLiteral("Exported File"),
                                          e_FolderItem_State::Readable))
        return false;
    const FolderItemPtr notes = copyOf("NotesFile");
    if (assignment->HasNotes()) {
        if (!CopyNotesForScript(assignment->GetFolderItem(QStringLiteral("NotesFile")), notes, kMethod) ||
            !VizuModule_FolderItem::CheckFile(kMethod, notes, QStringLiteral("Notes File"),
                                              e_FolderItem_State::Readable))
            return false;
    }
    if (!frettled->Exists()) {
        VizuModule_Log::LogWarning(
            kMethod + QStringLiteral(" : Frettled IDML file doesn't exist, using original IDML file."));
        VizuModule_FolderItem::CopyVizu(original, frettled, false, true, true);
        if (!VizuModule_FolderItem::CheckFile(kMethod, frettled, QStringLiteral("Imported File"),
                                              e_FolderItem_State::Readable))
            return false;
    }

    p_Data->SetValue(QStringLiteral("DialogTitle"), VizuConstUtil_Language::GetTextMessage(
                                                        QStringLiteral("Script_GeneratingDocument"), false));
    // Saved beside the target, which only a complete document replaces.
    MadeItem written(HiddenSibling(documentFile));
    p_Data->SetValue(
        QStringLiteral("InDesignScript"),
        QMModule_Extendscript::GetExtendscript_GenerateDocument(
            assignment->GetName(), frettled, notes, written.Item(), reportFile, noteShadows, noteOpacity));

    const bool succeeded = RunTaskInDesignScript() && !Stopping();
    p_ProgressDialogProperties.store(nullptr);
    p_Data->SetValue(QStringLiteral("ScriptType"), Variant(QStringLiteral("GenerateDocument")));
    RunTaskReport();

    const bool done =
        succeeded && !Stopping() &&
        VizuModule_FolderItem::CheckFile(kMethod, written.Item(), QStringLiteral("Document File"),
                                         e_FolderItem_State::Readable) &&
        IsCompleteDocument(written.Item()) && MoveIntoPlace(written, documentFile, kMethod);
    if (!done) {
        if (!m_CauseTold)
            ShowTaskDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                           QStringLiteral("GenerateDocumentNotCompleted"), true);
        return false;
    }
    const auto answer = ShowTaskOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("GenerateDocument_OpenDocument"), false,
        QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"),
        GetDialogKey(QStringLiteral("GenerateDocument_OpenDocument")));
    if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return true;
    SetTaskMessage(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_OpenDocument"), false));
    return executable->RunScript(VizuModule_Extendscript::GetExtendscript_OpenDocument(
        VizuModule_FolderItem::GetScriptPath(documentFile)));
}
