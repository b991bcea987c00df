/*
 * Runs the job that belongs to a task's key and cleans up after a stopped task.
 * HandleEvent_RunTask gets the program's session and passes the key to RunJob, which calls the
 * Frettle Set, the assignment, the layout-application code or the session. An object that a job
 * needs but can't find raises an exception through Require, while a job that fails in the ordinary
 * way returns false. HandleEvent_EndTask undoes half-done creating, opening or loading and tells
 * the session what changed. Both paths find the assignment through TaskAssignment.
 */
#include "app/QMTask.h"

#include "app/QMInDesignExecutable.h"
#include "app/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "model/QMAssignment.h"
#include "model/QMFrettleSet.h"

namespace {

bool NotBuiltYet(const QString& method, const QString& what)
{
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + what + QStringLiteral(" is not built yet."));
    return false;
}

// Turns a null pointer into an exception, so that a job can use the result at once. The text ends
// the message, which is why callers put the full stop in: "Frettle Set." gives "There is no
// Frettle Set."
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

// An assignment that has been destroyed since the task was made counts as not named, and the
// current one is taken instead.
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

// The warning covers jobs that return false and unknown keys. An exception from a job is not
// caught here and passes to the caller.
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
    // The two lookups run only in the cases that call them, so a key that needs neither object,
    // such as 16, doesn't throw when there is no Frettle Set or assignment.
    const auto frettleSet = [&] { return Require(session->GetCurrentFrettleSet(), "Frettle Set."); };
    const auto assignment = [&] { return Require(TaskAssignment(session), "assignment."); };
    switch (key) {
    case 1:
        return RunTaskCreateFrettleSet();
    case 2:
        return frettleSet()->Open_TaskCallback(p_Data);
    case 3:
#ifndef QM_RECIPIENT_EDITION
        // The progress text is set before the saving starts, so it is there while the work runs.
        ShowBusyProgress(QStringLiteral("Busy_SavingFrettleSet"), 250, 50);
#endif
        return frettleSet()->Save_TaskCallback();
    case 4:
        return RunTaskGenerateDocument();
    case 5:
        return frettleSet()->ExportAssignmentPackage_TaskCallback(p_Data);
    case 6:
        return RunTaskExportDocumentAssignment();
    case 7:
        return frettleSet()->ImportAssignmentPackage_TaskCallback(p_Data);
    case 8:
        return RunTaskImportDocumentAssignment();
    case 9:
        // Parcelmate loads at start, under its start-up screen.
#ifndef QM_RECIPIENT_EDITION
        ShowBusyProgress(QStringLiteral("Busy_LoadingAssignment"), 250, 50);
#endif
        // Keys 9 and 12 go to the same function, which gets the key to tell loading from saving.
        return QMAssignment::RunTask(key, assignment());
    case 10:
        return frettleSet()->NewAssignment_TaskCallback(p_Data);
    case 11:
        return frettleSet()->RemoveAssignments_TaskCallback(p_Data);
    case 12:
        ShowBusyProgress(QStringLiteral("Busy_SavingAssignment"), 250, 50);
        return QMAssignment::RunTask(key, assignment());
    case 13: {
        ShowBusyProgress(QStringLiteral("Busy_SendingBackAssignment"), 250, 50);
        // The data is checked step by step before the assignment is looked up: the dictionary must
        // exist, hold the key, and hold a file under it. Each failure throws its own exception, so
        // the log can tell them apart.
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
    case 14:
        // Keys 14 and 15 differ only in this flag, true for installing and false for uninstalling.
        return QMInDesignExecutable::RunMenusTask(p_Data, true);
    case 15:
        return QMInDesignExecutable::RunMenusTask(p_Data, false);
    case 16:
        ShowBusyProgress(QStringLiteral("Busy_RescanInDesignVersions"), 350, 50);
        return session->RefreshInDesignVersions_TaskCallback();
    default:
        // An unknown key needs no message here, since HandleEvent_RunTask logs a warning for
        // false.
        return false;
    }
}

void QMTask::ShowBusyProgress(const QString& textKey, int32_t width, int32_t height)
{
    const auto record = std::make_shared<VizuProgressDialogProperties>();
    // The one text serves as both title and message.
    const QString text = VizuConstUtil_Language::GetTextMessage(textKey, false);
    record->SetTitle(text);
    record->SetMessage(text);
    record->SetWidth(width);
    record->SetHeight(height);
    // The record is filled completely before it is stored, so a reader never meets one with some
    // values missing.
    p_ProgressDialogProperties.store(record);
}

void QMTask::HandleEvent_EndTask(const Variant& key)
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!session) return;
    switch (key.ToInt32()) {
    case 1:
    case 2:
        // The change code is sent even when there was no set to clear.
        if (const auto set = session->GetCurrentFrettleSet()) set->Clear();
        session->SetChanged(0, true);
        break;
    case 9:
        // The data may already be empty at this point, so TaskAssignment works from the pointer
        // kept since construction.
        QMAssignment::EndTask(key, TaskAssignment(session));
        session->SetChanged(1, true);
        break;
    default:
        break;
    }
}

bool QMTask::RunTaskCreateFrettleSet()
{
    return NotBuiltYet(QStringLiteral("QMTask.RunTaskCreateFrettleSet"),
                       QStringLiteral("Creating a Frettle Set"));
}

bool QMTask::RunTaskExportDocumentAssignment()
{
    return NotBuiltYet(QStringLiteral("QMTask.RunTaskExportDocumentAssignment"),
                       QStringLiteral("Exporting a document assignment"));
}

bool QMTask::RunTaskGenerateDocument()
{
    return NotBuiltYet(QStringLiteral("QMTask.RunTaskGenerateDocument"),
                       QStringLiteral("Generating a document"));
}

bool QMTask::RunTaskImportDocumentAssignment()
{
    return NotBuiltYet(QStringLiteral("QMTask.RunTaskImportDocumentAssignment"),
                       QStringLiteral("Importing a document assignment"));
}
