#include "app/installations/QMInDesignDocument.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "model/frettleset/QMFrettleSet.h"
#include "scripting/QMModule_Extendscript.h"

#include <filesystem>
#include <system_error>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kMethod = QStringLiteral("QMTask.RunTaskCreateFrettleSet");

// The version that writes a Frettle Set; members check it when they open.
const QString kWriterVersion = QStringLiteral("1.9.7b");

bool Rename(const FolderItemPtr& from, const FolderItemPtr& to, const QString& method)
{
    std::error_code error;
    std::filesystem::rename(from->Path(), to->Path(), error);
    if (!error) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't move ") + from->NativePath() +
                             QStringLiteral(" to ") + to->NativePath() + QStringLiteral(": ") +
                             QString::fromStdString(error.message()));
    return false;
}

} // namespace

QMTask::MadeItem::~MadeItem()
{
    if (m_Kept || !m_Item || !m_Item->Exists()) return;
    try {
        VizuModule_FolderItem::DeleteFolderItemVizu(m_Item, true);
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, QStringLiteral("QMTask.MadeItem"));
    }
}

FolderItemPtr QMTask::HiddenSibling(const FolderItemPtr& item)
{
    const FolderItemPtr parent = item->Parent();
    const QString name = item->Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (;;) {
        FolderItemPtr sibling = parent->Child(QLatin1Char('.') + base + QLatin1Char('_') +
                                              VizuModule_Strings::GetRandomString(10) + extension);
        if (!sibling->Exists()) return sibling;
    }
}

bool QMTask::MoveIntoPlace(MadeItem& made, const FolderItemPtr& place, const QString& method,
                           const std::function<bool()>& sound)
{
    std::optional<MadeItem> old;
    if (place->Exists() || std::filesystem::is_symlink(place->Path())) {
        old.emplace(HiddenSibling(place));
        // Kept until the new item stands in its place.
        old->Keep();
        if (!Rename(place, old->Item(), method)) return false;
    }
    if (!Rename(made.Item(), place, method)) {
        if (old) Rename(old->Item(), place, method);
        return false;
    }
    if (sound && !sound()) {
        // Moved back, the made item goes as unkept.
        if (Rename(place, made.Item(), method) && old) Rename(old->Item(), place, method);
        return false;
    }
    made.Keep();
    if (old) VizuModule_FolderItem::DeleteFolderItemVizu(old->Item(), true);
    return true;
}

bool QMTask::RunScriptJob(const QString& method, bool (QMTask::*steps)())
{
    struct ProgressCleared
    {
        QMTask& task;
        ~ProgressCleared() { task.p_ProgressDialogProperties.store(nullptr); }
    } cleared{*this};
    return VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::QuitOnEnd, [&] { return (this->*steps)(); })
        .value_or(false);
}

bool QMTask::RunTaskCreateFrettleSet()
{
    return RunScriptJob(kMethod, &QMTask::CreateFrettleSetSteps);
}

bool QMTask::CreateFrettleSetSteps()
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!session) return false;
    const auto setFolder = p_Data->Value(QStringLiteral("FrettleSetFolder")).ToObjectAs<FolderItem>();
    if (!VizuModule_FolderItem::CheckFolder(kMethod, setFolder, QStringLiteral("Frettle Set"),
                                            e_FolderItem_State::Writable))
        return false;
    const FolderItemPtr parent = setFolder->Parent();
    if (!VizuModule_FolderItem::CheckFolder(kMethod, parent, QString(), e_FolderItem_State::Readable))
        return false;
    const auto document = p_Data->Value(QStringLiteral("Document")).ToObjectAs<QMInDesignDocument>();
    if (!document) throw TypeMismatchException(QStringLiteral("The task data holds no \"Document\"."));
    const auto executable =
        p_Data->Value(QStringLiteral("InDesignExecutable")).ToObjectAs<QMInDesignExecutable>();
    if (!executable)
        throw TypeMismatchException(QStringLiteral("The task data holds no \"InDesignExecutable\"."));
    const bool replace = !p_Data->HasKey(QStringLiteral("ReplaceExisting")) ||
                         p_Data->Value(QStringLiteral("ReplaceExisting")).ToBool();
    if (!replace && setFolder->Exists()) {
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : Something already exists at ") +
                                 setFolder->NativePath() + QStringLiteral(", not replacing it."));
        return false;
    }
    const FolderItemPtr documentFile = document->GetFile();
    const QString title = document->GetTitle();

    const FolderItemPtr reportFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("CreateFrettleSet.rep"), VizuModule_FolderItem::g_TempFolder, true);
    p_Data->SetValue(QStringLiteral("ReportFile"), Variant(reportFile));
    p_Data->SetValue(QStringLiteral("DialogTitle"), VizuConstUtil_Language::GetTextMessage(
                                                        QStringLiteral("Script_CreatingFrettleSet"), false));

    const auto prefs = std::make_shared<Dictionary>();
    prefs->SetValue(QStringLiteral("QuillmateVersion"), Variant(kWriterVersion));
    prefs->SetValue(QStringLiteral("InDesignVersion"), Variant(executable->GetVersion()));
    prefs->SetValue(QStringLiteral("Name"), Variant(title));
    prefs->SetValue(QStringLiteral("PDFFile"), Variant(title + QStringLiteral(".pdf")));
    prefs->SetValue(QStringLiteral("DocumentFile"), Variant(title + QStringLiteral(".indd")));
    prefs->SetValue(QStringLiteral("DocumentMD5"),
                    Variant(QString::fromLatin1(VizuModule_FolderItem::GetMD5(documentFile))));
    prefs->SetValue(QStringLiteral("PreviewsFolder"), Variant(QStringLiteral("Previews")));
    prefs->SetValue(QStringLiteral("OriginalFile"), Variant(QStringLiteral("Original.idml")));
    prefs->SetValue(QStringLiteral("FrettledFile"), Variant(QStringLiteral("Frettled.idml")));

    // Built beside its place, so that neither a failure nor a stop leaves a
    // half-built set there or takes away what stood there before.
    MadeItem built(HiddenSibling(setFolder));
    p_Data->SetValue(QStringLiteral("InDesignScript"),
                     QMModule_Extendscript::GetExtendscript_CreateFrettleSet(documentFile, built.Item(),
                                                                             prefs, reportFile));

    const FolderItemPtr base =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("Base"), built.Item(), true);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, base, QStringLiteral("Assignment Base Folder"),
                                            e_FolderItem_State::Writable))
        return false;
    const FolderItemPtr previews =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("Previews"), base, true);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, previews, QStringLiteral("Assignment Previews Folder"),
                                            e_FolderItem_State::Writable))
        return false;
    VizuModule_FolderItem::CreateAsFolderVizu(previews);
    if (!VizuModule_FolderItem::CheckFolder(kMethod, previews,
                                            QStringLiteral("Assignment Previews Folder after Create"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    if (!session->InstallPreferences(base, prefs)) return false;

    const bool succeeded = RunTaskInDesignScript() && !Stopping();
    p_ProgressDialogProperties.store(nullptr);
    p_Data->SetValue(QStringLiteral("ScriptType"), Variant(QStringLiteral("CreateFrettleSet")));
    RunTaskReport();

    const auto set = session->GetCurrentFrettleSet();
    // A script may end without a set to open (the host would not open the
    // document): what stood at the place is given up only for a set that opens.
    const auto opens = [&] {
        if (!VizuModule_FolderItem::CheckFolder(kMethod, setFolder,
                                                QStringLiteral("Frettle Set Contents Folder"),
                                                e_FolderItem_State::ReadWrite)) {
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Couldn't read Frettle Set"));
            return false;
        }
        if (!set || !set->OpenFolder(setFolder, false)) {
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Failed to open Frettle Set."));
            return false;
        }
        return true;
    };
    const bool opened = succeeded && !Stopping() && MoveIntoPlace(built, setFolder, kMethod, opens);
    if (!opened) {
        if (!m_CauseTold)
            ShowTaskDialog(560, VizuGUIConstUtil_UI::g_Icon_Error,
                           QStringLiteral("CreateFrettleSetNotCompleted"), true);
        return false;
    }
    session->SetChanged(QMSession::kChangedFrettleSet, true);
    const auto answer = ShowTaskOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("CreateFrettleSetAddAssignment"), true,
        QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"),
        GetDialogKey(QStringLiteral("CreateFrettleSetAddAssignment")));
    if (answer == VizuConstUtil_Dialog::e_DialogResult::OK) set->NewAssignment_TaskCallback(p_Data);
    return true;
}
