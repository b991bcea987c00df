// Creating a Frettle Set from a layout document, the session's half: the
// document and the set's place asked for, the open set saved and emptied, the
// installation chosen and task kCreateFrettleSet started. The task builds the set.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/installations/QMInDesignDocument.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "framework/FileType.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kBusyKey = QStringLiteral("InDesignTask");

} // namespace

QString QMSession::DialogFilter(const FileTypePtr& type)
{
    if (!type) return {};
    QStringList patterns;
    for (const QString& extension : type->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + extension;
    // The type's name in the program's language ("FileType_" and the name without blanks).
    QString key = type->Name;
    key.remove(QLatin1Char(' '));
    const QString name = VizuConstUtil_Language::GetTextCaption(QStringLiteral("FileType_") + key, false);
    return (name.isEmpty() ? type->Name : name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

bool QMSession::CreateFrettleSet()
{
    const QString method = QStringLiteral("QMSession.CreateFrettleSet");
    if (!VizuConstUtil_Busy::SetBusy(kBusyKey)) return false;
    const bool started = VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [this] {
                             return AskAndCreateFrettleSet();
                         }).value_or(false);
    if (!started) NotifyAllListeners(QStringLiteral("Didn't Create Frettle Set"));
    VizuConstUtil_Busy::SetFree(kBusyKey);
    return started;
}

bool QMSession::AskAndCreateFrettleSet()
{
    const QString method = QStringLiteral("QMSession.CreateFrettleSet");
    if (!IsSetup() || !p_InDesignExecutables || !p_InDesignExecutables->HasInDesignExecutables())
        return false;

    OpenDialog::Request open;
    open.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("OpenFile"), false);
    open.initialFolder = GetDialogInitialDirectory(QMPrefs::kInitDirCreateFrettleSetDoc.Key());
    open.filter = DialogFilter(QMFileType::InDesignDocument());
    open.prompt =
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("CreateFrettleSetSelectDocument"), false);
    open.acceptCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("SelectFile"), false, QString());
    open.cancelCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Cancel"), false, QString());
    const FolderItemPtr file = OpenDialog::ShowModal(open);
    if (!file) return false;
    auto document = std::make_shared<QMInDesignDocument>(file);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(document), QStringLiteral("InDesign Document"),
                                              true))
        return false;
    const FolderItemPtr documentParent = file->Parent();
    if (!VizuModule_FolderItem::CheckFolder(method, documentParent,
                                            QStringLiteral("InDesign Document Parent Folder"),
                                            e_FolderItem_State::Readable))
        return false;
    SetDialogInitialDirectory(QMPrefs::kInitDirCreateFrettleSetDoc.Key(), documentParent);

    SaveDialog::Request save;
    save.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("CreateFrettleSet"), false);
    save.prompt = VizuConstUtil_Language::GetTextMessage(QStringLiteral("CreateFrettleSet"), false);
    save.saveCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Create"), false, QString());
    save.cancelCaption =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Cancel"), false, QString());
    save.filter = DialogFilter(QMFolderType::QuillmateFrettleSet());
    save.fileName = document->GetTitle() + QStringLiteral(".qmts");
    for (;;) {
        save.initialFolder = GetDialogInitialDirectory(QMPrefs::kInitDirCreateFrettleSetFolder.Key());
        const FolderItemPtr folder = SaveDialog::ShowModal(save);
        if (!folder) return false;
        if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Frettle Set Folder"),
                                                e_FolderItem_State::Writable)) {
            VizuModule_Alert::AlertWarningKey(QStringLiteral("ParentFolderNotWritable"), true, QString(),
                                              QString());
            continue;
        }
        const FolderItemPtr parent = folder->Parent();
        if (!VizuModule_FolderItem::CheckFolder(method, parent, QStringLiteral("Frettle Set Parent Folder"),
                                                e_FolderItem_State::Readable))
            continue;
        SetDialogInitialDirectory(QMPrefs::kInitDirCreateFrettleSetFolder.Key(), parent);
        if (!VizuModule_FolderItem::CheckFolder(method, parent, QStringLiteral("Frettle Set Parent Folder"),
                                                e_FolderItem_State::ReadWrite)) {
            VizuModule_Alert::AlertWarningKey(QStringLiteral("ParentFolderNotWritable"), true, QString(),
                                              QString());
            continue;
        }
        return CreateFrettleSetFromDocument(folder, file, QString(), true);
    }
}

bool QMSession::CreateFrettleSetFromDocument(const FolderItemPtr& frettleSetFolder,
                                             const FolderItemPtr& documentFile,
                                             const QString& inDesignVersion, bool returnAtOnce)
{
    const QString method = QStringLiteral("QMSession.CreateFrettleSetFromDocument");
    const bool started =
        VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [&] {
            return StartCreateFrettleSet(frettleSetFolder, documentFile, inDesignVersion, returnAtOnce);
        }).value_or(false);
    if (!started) VizuModule_Log::LogError(method + QStringLiteral(" : Didn't create Frettle Set."));
    return started;
}

bool QMSession::StartCreateFrettleSet(const FolderItemPtr& frettleSetFolder,
                                      const FolderItemPtr& documentFile, const QString& inDesignVersion,
                                      bool returnAtOnce)
{
    const QString method = QStringLiteral("QMSession.CreateFrettleSetFromDocument");
    const auto list = std::dynamic_pointer_cast<QMInDesignExecutables>(p_InDesignExecutables);
    if (!IsSetup() || !list || !list->HasInDesignExecutables()) return false;
    if (!frettleSetFolder || !documentFile) return false;
    // A place chosen in the dialog may hold a set the user means to replace;
    // a place named by a command file (the waiting path) must be free.
    const bool replace = returnAtOnce;
    if (!replace && frettleSetFolder->Exists()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Something already exists at ") +
                                 VizuModule_FolderItem::GetPath(frettleSetFolder) +
                                 QStringLiteral(", not replacing it."));
        return false;
    }
    const auto set = GetCurrentFrettleSet();
    if (!set || !set->SaveChanges(true)) return false;
    set->Clear();
    // The windows show no set from here on, whether the document is then
    // refused or the task builds its set.
    SetChanged(kChangedFrettleSet, true);
    NotifyAllListeners(QStringLiteral("Gave up current Frettle Set."));
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Creating Frettle Set: ") +
                            VizuModule_FolderItem::GetPath(frettleSetFolder));
    auto document = std::make_shared<QMInDesignDocument>(documentFile);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(document), QStringLiteral("InDesign Document"),
                                              true))
        return false;
    // Whatever stands at the place stays until the task has built its
    // replacement.
    const QMInDesignExecutablePtr executable =
        inDesignVersion.isEmpty() ? list->GetInDesignExecutableForCreatingFrettleSet(documentFile)
                                  : list->GetInDesignExecutableForAssignment(inDesignVersion);
    if (!executable) return false;

    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("Document"), Variant(document));
    data->SetValue(QStringLiteral("FrettleSetFolder"), Variant(frettleSetFolder));
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(executable));
    data->SetValue(QStringLiteral("ReplaceExisting"), Variant(replace));
    VizuModule_Tasks::StartTask(
        QMTaskKey::kCreateFrettleSet, QStringLiteral("CreateFrettleSet"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_CreateFrettleSet"), false), returnAtOnce);
    return true;
}
