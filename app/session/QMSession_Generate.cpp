// Generating a layout document from the selected assignment, the session's
// half: the target asked for, the first-time notice, the installation chosen
// and task kGenerateDocument started. The task writes the document.
#include "app/application/QMFileType.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kBusyKey = QStringLiteral("InDesignTask");

} // namespace

bool QMSession::GenerateDocument()
{
    const QString method = QStringLiteral("QMSession.GenerateDocument");
    if (!VizuConstUtil_Busy::SetBusy(kBusyKey)) return false;
    const bool started = VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [this] {
                             return AskAndGenerateDocument();
                         }).value_or(false);
    if (!started) NotifyAllListeners(QStringLiteral("Didn't Generate Document"));
    VizuConstUtil_Busy::SetFree(kBusyKey);
    return started;
}

int32_t QMSession::NoteOpacityForGenerating()
{
    if (!QMPrefs::kNoteOpacity.Get()) return 100;
    return QMPrefs::kNoteOpacityPercent.Get();
}

bool QMSession::AskAndGenerateDocument()
{
    const QString method = QStringLiteral("QMSession.GenerateDocument");
    const auto list = std::dynamic_pointer_cast<QMInDesignExecutables>(p_InDesignExecutables);
    if (!IsSetup() || !list || !list->HasInDesignExecutables()) return false;
    const auto set = GetCurrentFrettleSet();
    if (!set || !set->IsOpen() || !set->HasSelected()) return false;

    const bool noteShadows = QMPrefs::kNoteShadows.Get();
    const int32_t noteOpacity = NoteOpacityForGenerating();

    SaveDialog::Request save;
    // "Save" titles the question whether to save changes ("Save Changes?"):
    // this dialog names the document it generates.
    save.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("GenerateDocumentForFirstTime"), false);
    save.prompt = VizuConstUtil_Language::GetTextMessage(QStringLiteral("SaveDocument"), false);
    save.saveCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Save"), false, QString());
    save.cancelCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Cancel"), false, QString());
    save.filter = DialogFilter(QMFileType::InDesignDocument());
    save.fileName =
        VizuModule_Strings::WithoutExtension(set->GetPref(QStringLiteral("DocumentFile")).ToText()) +
        QStringLiteral(".indd");
    FolderItemPtr file;
    while (!file) {
        save.initialFolder = GetDialogInitialDirectory(QMPrefs::kInitDirGenerateDocument.Key());
        const FolderItemPtr chosen = SaveDialog::ShowModal(save);
        if (!chosen) return false;
        if (!VizuModule_FolderItem::CheckFile(method, chosen, QStringLiteral("Document File"),
                                              e_FolderItem_State::Writable)) {
            VizuModule_Alert::AlertWarningKey(QStringLiteral("ParentFolderNotWritable"), true, QString(),
                                              QString());
            continue;
        }
        const FolderItemPtr parent = chosen->Parent();
        if (!VizuModule_FolderItem::CheckFolder(method, parent, QStringLiteral("Document File Parent Folder"),
                                                e_FolderItem_State::Readable))
            continue;
        SetDialogInitialDirectory(QMPrefs::kInitDirGenerateDocument.Key(), parent);
        file = chosen;
    }
    // A document already at the place stays until the task has written a
    // complete one beside it.

    std::shared_ptr<QMAssignment> assignment;
    for (const Variant& id : set->GetSelected()) {
        assignment = set->GetAssignmentByID(id);
        if (assignment) break;
    }

    if (!p_UserHasGeneratedDocument) {
        VizuGUIConstUtil_UI::ShowOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Info,
                                                QStringLiteral("GenerateDocumentForFirstTime"), true,
                                                QStringLiteral("OK"), QString(), QString(),
                                                QMPrefs::kNeverShowGenerateDocumentForFirstTime.Key(), false);
        p_UserHasGeneratedDocument = true;
    }

    const QMInDesignExecutablePtr executable = list->GetInDesignExecutableForGeneratingDocument(
        set->GetPref(QStringLiteral("InDesignVersion")).ToText());
    if (!executable) return false;

    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("DocumentFile"), Variant(file));
    data->SetValue(QStringLiteral("NoteOpacity"), Variant(noteOpacity));
    data->SetValue(QStringLiteral("NoteShadows"), Variant(noteShadows));
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(executable));
    data->SetValue(QStringLiteral("SelectedAssignment"), assignment ? Variant(assignment) : Variant());
    VizuModule_Tasks::StartTask(
        QMTaskKey::kGenerateDocument, QStringLiteral("GenerateDocument"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_GenerateDocument"), false), true);
    return true;
}
