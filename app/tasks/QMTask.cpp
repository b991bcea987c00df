#include "app/tasks/QMTask.h"

#include "app/installations/QMInDesignExecutable.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/FileWrite.h"
#include "framework/XmlEncoding.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

#include <QFile>

namespace {

template <typename T> std::shared_ptr<T> Require(std::shared_ptr<T> object, const char* what)
{
    if (!object)
        throw NilObjectException(QStringLiteral("QMTask.RunTask : There is no ") + QLatin1String(what));
    return object;
}

} // namespace

QMTask::QMTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
               bool subTask)
    : VizuTask(key, name, data, message, subTask),
      p_Assignment(data ? data->Value(QMAssignment::kTaskAssignmentKey).ToObjectAs<QMAssignment>() : nullptr)
{
}

std::shared_ptr<QMAssignment> QMTask::TaskAssignment(const std::shared_ptr<QMSession>& session) const
{
    if (auto named = p_Assignment.lock()) return named;
    return session->GetCurrentAssignment();
}

void QMTask::GenDialogKeys(QStringList& keys)
{
    VizuTask::GenDialogKeys(
        keys,
        {QStringLiteral("AssignmentExportComplete"), QStringLiteral("AssignmentImportComplete"),
         QStringLiteral("CreateFrettleSetAddAssignment"), QStringLiteral("GenerateDocument_OpenDocument"),
         QStringLiteral("ScriptOutput_NoContentStories"), QStringLiteral("ScriptOutput_NoStories"),
         QStringLiteral("ScriptOutput_MissingFonts"), QStringLiteral("ScriptInput_MissingFonts"),
         QStringLiteral("ScriptInput_NotSelfContained"), QStringLiteral("ScriptReport_ScriptErrors"),
         QStringLiteral("ScriptReport_ScriptWarnings")});
}

bool QMTask::HandleEvent_RunTask(const Variant& key)
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!session) return false;
    const int32_t number = key.ToInt32();
    if (RunJob(number, session)) return true;
    VizuModule_Log::LogWarning(QStringLiteral("QMTask.RunTask : Failed to run task: ") +
                               QString::number(number));
    return false;
}

bool QMTask::RunJob(int32_t key, const std::shared_ptr<QMSession>& session)
{
    const auto frettleSet = [&] { return Require(session->GetCurrentFrettleSet(), "Frettle Set."); };
    const auto assignment = [&] { return Require(TaskAssignment(session), "assignment."); };
    using namespace QMTaskKey;
    switch (key) {
    case kCreateFrettleSet:
        return RunTaskCreateFrettleSet();
    case kOpenFrettleSet:
        return frettleSet()->Open_TaskCallback(p_Data);
    case kSaveFrettleSet: {
        // A session without a Frettle Set refuses before any progress shows.
        const auto set = frettleSet();
        ShowBusyProgress(QStringLiteral("Busy_SavingFrettleSet"), 250, 50);
        return set->Save_TaskCallback();
    }
    case kGenerateDocument:
        return RunTaskGenerateDocument();
    case kExportAssignment:
        return frettleSet()->ExportAssignmentPackage_TaskCallback(p_Data);
    case kExportDocumentAssignment:
        return RunTaskExportDocumentAssignment();
    case kImportAssignment:
        return frettleSet()->ImportAssignmentPackage_TaskCallback(p_Data);
    case kImportAssignmentIntoDocument:
        return RunTaskImportDocumentAssignment();
    case kLoadAssignment:
        if (session->ShowsLoadingProgress())
            ShowBusyProgress(QStringLiteral("Busy_LoadingAssignment"), 250, 50);
        return QMAssignment::RunTask(key, assignment());
    case kAddAssignment:
        return frettleSet()->NewAssignment_TaskCallback(p_Data);
    case kRemoveAssignments:
        return frettleSet()->RemoveAssignments_TaskCallback(p_Data);
    case kSaveAssignment:
        ShowBusyProgress(QStringLiteral("Busy_SavingAssignment"), 250, 50);
        return QMAssignment::RunTask(key, assignment());
    case kSendBackAssignment: {
        ShowBusyProgress(QStringLiteral("Busy_SendingBackAssignment"), 250, 50);
        const auto data = Require(p_Data, "task data.");
        if (!data->HasKey(QStringLiteral("AssignmentFile")))
            throw KeyNotFoundException(
                QStringLiteral("QMTask.RunTask : The task data has no \"AssignmentFile\"."));
        const auto file = data->Value(QStringLiteral("AssignmentFile")).ToObjectAs<FolderItem>();
        if (!file)
            throw TypeMismatchException(
                QStringLiteral("QMTask.RunTask : The task data \"AssignmentFile\" holds no file."));
        return assignment()->SendBack_TaskCallback(file);
    }
    case kInstallMenus:
        return QMInDesignExecutable::RunMenusTask(p_Data, true);
    case kRemoveMenus:
        return QMInDesignExecutable::RunMenusTask(p_Data, false);
    case kRescanInDesignVersions:
        ShowBusyProgress(QStringLiteral("Busy_RescanInDesignVersions"), 350, 50);
        return session->RefreshInDesignVersions_TaskCallback();
    default:
        return false;
    }
}

void QMTask::ShowBusyProgress(const QString& textKey, int32_t width, int32_t height)
{
    const auto record = std::make_shared<VizuProgressDialogProperties>();
    const QString text = VizuConstUtil_Language::GetTextMessage(textKey, false);
    record->SetTitle(text);
    record->SetMessage(text);
    record->SetWidth(width);
    record->SetHeight(height);
    p_ProgressDialogProperties.store(record);
}

void QMTask::HandleEvent_EndTask(const Variant& key)
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!session) return;
    switch (key.ToInt32()) {
    case QMTaskKey::kCreateFrettleSet:
    case QMTaskKey::kOpenFrettleSet:
        if (const auto set = session->GetCurrentFrettleSet()) set->Clear();
        session->SetChanged(QMSession::kChangedFrettleSet, true);
        break;
    case QMTaskKey::kLoadAssignment:
        QMAssignment::EndTask(key, TaskAssignment(session));
        session->SetChanged(QMSession::kChangedAssignment, true);
        break;
    default:
        break;
    }
}

bool QMTask::CopyNotesForScript(const FolderItemPtr& notes, const FolderItemPtr& copy, const QString& method)
{
    QFile in;
    if (!notes || VizuModule_FolderItem::OpenToRead(notes, in) != FileRead::e_Opened::Opened) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The notes file cannot be read."));
        return false;
    }
    const QByteArray bytes = in.readAll();
    // Bytes of an encoding this system does not know go as they are: the script tells what it makes of them.
    const std::optional<QByteArray> utf8 = XmlEncoding::AsUtf8(bytes);
    if (!utf8)
        VizuModule_Log::LogWarning(method + QStringLiteral(" : The notes file \"") + notes->NativePath() +
                                   QStringLiteral("\" names an encoding that cannot be read."));
    QFile out(copy->NativePath());
    if (in.error() == QFileDevice::NoError && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        FileWrite::WriteAll(out, utf8.value_or(bytes)).isEmpty() && out.flush())
        return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : The notes could not be copied to \"") +
                             copy->NativePath() + QStringLiteral("\"."));
    return false;
}
