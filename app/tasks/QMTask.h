#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "library/tasks/VizuTask.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

class QMAssignment;
class QMSession;
class VizuProgressDialogProperties;

// The program's task: the job each task key runs (on the task's thread), the
// clean-up after a stopped task (on the main thread), and the never-show keys
// of the dialogs that tasks ask for. Made only by the session's task factory
// (and, for the script sub-task, by the layout-application jobs).
//
// Keys: those of model/base/QMTaskKeys.h; VizuModule_Tasks::kTaskSendLog and
// kTaskRunExtendscript are the base's own.
class QMTask : public VizuTask
{
public:
    QMTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
           bool subTask);

    // Appends the eleven never-show keys of task dialogs, each
    // "VizuTaskThread_NeverShowWarning_" and the dialog's key.
    static void GenDialogKeys(QStringList& keys);

    // Report line codes: -10000 and lower warn, -9999 to -1 are errors, the
    // rest information.
    static constexpr int32_t kSignalNoStories = -11006;
    static constexpr int32_t kSignalNoStoriesWithContent = -11007;
    static bool IsWarningSignal(int32_t code) { return code <= -10000; }
    static bool IsErrorSignal(int32_t code) { return code < 0 && code > -10000; }

    // The warning and error lines of a run, oldest first, with their prefixes.
    struct ScriptReport
    {
        QStringList lines;
        bool hadErrors = false;
        bool hadWarnings = false;
    };
    static ScriptReport SummarizeReport(const std::vector<int32_t>& signalCodes, const QStringList& messages);

    // After a script ran (on the task's thread, also after a failure or a
    // stop): records "ScriptHadErrors" and "ScriptHadWarnings" from every
    // report line and shows the no-stories dialog of a document-saving run
    // and the errors (else warnings) of the run.
    void RunTaskReport();

    // On the task's thread: starts the installation of "InDesignExecutable"
    // when it is not running, runs "InDesignScript" in the script sub-task and
    // takes in each line of "ReportFile" exactly once, into "ScriptSignals"
    // and "ScriptMessages". True when the script ran to its end and succeeded.
    bool RunTaskInDesignScript();

    // What the script step has taken in of the report file so far.
    struct ReportReading
    {
        std::shared_ptr<const Dictionary> messageTable;
        // Lines of the file already taken in, counted from its oldest.
        qsizetype taken = 0;
        std::vector<Variant> signalCodes;
        std::vector<Variant> messages;
        struct Newest
        {
            double progress = 0;
            QString text;
            bool operator==(const Newest&) const = default;
        };
        std::optional<Newest> newest;
    };
    // Takes in the lines at the head of the content beyond those taken.
    static void TakeReportLines(const QString& content, bool last, ReportReading& reading);

protected:
    // Event_RunTask: runs the job of the key; false (with a warning) when it
    // failed or the key has none. Nothing without the program's session.
    bool HandleEvent_RunTask(const Variant& key) override;
    // Event_EndTask: a stopped create or open task empties the Frettle Set
    // (kChangedFrettleSet), a stopped load empties the assignment its data
    // names, else the current one (kChangedAssignment); every other key needs nothing.
    void HandleEvent_EndTask(const Variant& key) override;

    // Key kCreateFrettleSet: the set is built in a hidden folder beside its place, by the
    // create script in the layout application, and moved into place (an old
    // item there removed) only when the script succeeded; then it opens and
    // a first member is offered. A failure or a stop leaves the place as it was.
    virtual bool RunTaskCreateFrettleSet();
    // Key kGenerateDocument: the selected assignment's packages and notes copied to a temp
    // folder, the generate script saving beside the target, and the target
    // replaced only by a complete document; then offers to open it.
    virtual bool RunTaskGenerateDocument();
    // Key kExportDocumentAssignment: the host saves the open document's assignment into a new
    // working folder in the temp folder, which gets its preferences and
    // resources and is zipped to a hidden name beside the package, then
    // moved over it: an old package stays until the new one is complete.
    virtual bool RunTaskExportDocumentAssignment();
    // Key kImportAssignmentIntoDocument: the returned file unpacked into a new temp folder, its packages
    // and notes (names from its preferences only when each is one plain
    // name) copied and opened in the host as a new document.
    virtual bool RunTaskImportDocumentAssignment();

    // An item the task is making: deleted when the task leaves it unkept,
    // by a stop too.
    class MadeItem
    {
    public:
        explicit MadeItem(FolderItemPtr item) : m_Item(std::move(item)) {}
        ~MadeItem();
        MadeItem(const MadeItem&) = delete;
        MadeItem& operator=(const MadeItem&) = delete;
        const FolderItemPtr& Item() const { return m_Item; }
        void Keep() { m_Kept = true; }

    private:
        FolderItemPtr m_Item;
        bool m_Kept = false;
    };
    // A hidden, unused name beside the item: "." + its base name + "_" + ten
    // random letters and digits + its extension.
    static FolderItemPtr HiddenSibling(const FolderItemPtr& item);
    // Moves the made item to the place, replacing what stands there; on
    // failure the place is as it was. Where given, sound is asked once the
    // made item stands in the place: when it answers false, the made item
    // goes and what stood there comes back.
    static bool MoveIntoPlace(MadeItem& made, const FolderItemPtr& place, const QString& method,
                              const std::function<bool()>& sound = {});
    // Copies the notes file for a script, which takes every file it reads as
    // UTF-8: notes written in another encoding are copied in UTF-8. False,
    // logged under the method, when they cannot be read or the copy written.
    static bool CopyNotesForScript(const FolderItemPtr& notes, const FolderItemPtr& copy,
                                   const QString& method);

private:
    bool CreateFrettleSetSteps();
    bool GenerateDocumentSteps();
    bool ExportDocumentAssignmentSteps();
    bool ImportDocumentAssignmentSteps();
    // Runs a job body: exceptions of the framework logged under the method,
    // the progress record left nil on every way out.
    bool RunScriptJob(const QString& method, bool (QMTask::*steps)());
    void ReadReport(const FolderItemPtr& reportFile, bool last, ReportReading& reading);
    bool RunScriptSteps();
    // RunTaskReport's steps, errors logged under the method.
    void ReportScriptRun(const QString& method);
    // Whether the bundle's host could answer this login at all: a socket
    // folder that is not private (or too long a socket path) keeps every
    // host from it, which is told at once, naming the folder, before anything
    // is launched or waited for.
    bool HostCanAnswer(const QString& bundlePath);
    bool WaitForLaunch(const QString& path, int32_t ownProcess, VizuProgressDialogProperties& record);
    static bool IsFrontProcess(int32_t processID);
    // Returns once the bundle's host has ended the scripts it was sent.
    static void AwaitHostIdle(const QString& bundlePath);
    bool Stopping();
    // Sleeps for at most the time, ending as soon as done holds (when given).
    void SleepUnlessStopped(int32_t milliseconds, const std::function<bool()>& done = {});

    bool RunJob(int32_t key, const std::shared_ptr<QMSession>& session);
    // The assignment the task data names, else the session's current one.
    std::shared_ptr<QMAssignment> TaskAssignment(const std::shared_ptr<QMSession>& session) const;
    // Keys kSaveFrettleSet, kLoadAssignment, kSaveAssignment, kSendBackAssignment and kRescanInDesignVersions
    // show their own progress text.
    void ShowBusyProgress(const QString& textKey, int32_t width, int32_t height);

    // Kept apart from the data, which a stop empties before the end handler runs.
    std::weak_ptr<QMAssignment> p_Assignment;
    // A stop seen during one of the script step's waits, which it turns into a cancel.
    bool m_StopSeen = false;
    // The true cause of a failure has been told: the job's own alert, which
    // blames something else, is not shown on top of it.
    bool m_CauseTold = false;
};
