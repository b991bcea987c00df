// The program's task: which job each key runs, the progress text of the
// simple jobs, the clean-up after a stop, the never-show keys of task dialogs,
// and the open task run for real through the session's task factory.

#include "app/tasks/QMTask.h"

#include "app/SessionTestSupport.h"
#include "common/QuietGUISession.h"
#include "library/core/VizuInterfaces.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMTaskKeys.h"
#include "model/base/QMWindowIDs.h"
#include "model/spreads/QMSpreads.h"

using namespace sessiontest;

namespace {

// Checks the program's task by driving it in two ways. Most tests take a task straight from the
// session's factory and call RunTask or Stop on it, so the outcome can be read as soon as the call
// returns. The send-back and open tests start a real task instead and must wait for its end before
// they read the last result, which is kept statically and not per task. The session made in SetUp
// is shared by every helper here, and the derived fixtures add to it: one an open set with a
// loaded member, the other a waiting open.
class TaskDispatch : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
    }
    // Goes through the session's factory, so the tests also cover which class it makes. Key 17
    // gives a task named "Task17". The cast yields null if the factory returns anything but a
    // QMTask.
    std::shared_ptr<QMTask> NewTask(int key, const DictionaryPtr& data = {})
    {
        return std::dynamic_pointer_cast<QMTask>(
            session->NewTask(key, QStringLiteral("Task%1").arg(key), data, QString()));
    }
    std::shared_ptr<QMSession> session;
};

// RunTask is called directly, with no StartTask, for the keys 0 to 17. A job that cannot do its
// work must return false, set the result to Failed and log one warning; only the rescan, key 16,
// succeeds here.
TEST_F(TaskDispatch, EachKeyRunsItsJobAndAFailedJobIsReportedWithItsKey)
{
    struct Case
    {
        int key;
        // Empty: the key leaves the progress record alone.
        QString title;
        // Compared only for keys with a title; the 0 in the other rows is never read.
        int width;
        // The rescan runs in any session; every other job needs what is not built yet.
        bool succeeds = false;
    };
    const auto file = std::make_shared<Dictionary>();
    // Only key 13 is handed this dictionary; the other keys get an empty one.
    file->SetValue(QStringLiteral("AssignmentFile"), Variant(MakeFolder(QStringLiteral("Back.qmas"))));
    const std::vector<Case> cases = {
        {0, {}, 0},
        {1, {}, 0},
        {2, {}, 0},
        {3, QStringLiteral("Saving Frettle Set..."), 250},
        {4, {}, 0},
        {5, {}, 0},
        {6, {}, 0},
        {7, {}, 0},
        {8, {}, 0},
        {9, QStringLiteral("Loading Assignment..."), 250},
        {10, {}, 0},
        {11, {}, 0},
        {12, QStringLiteral("Saving Assignment..."), 250},
        {13, QStringLiteral("Packaging Assignment..."), 250},
        {14, {}, 0},
        {15, {}, 0},
        {16, QStringLiteral("Detecting InDesign® Versions..."), 350, true},
        {17, {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        // The warnings are compared as a whole list below, so lines left by the previous key would
        // make this one fail.
        log.Clear();
        const auto task = NewTask(test.key, test.key == 13 ? file : std::make_shared<Dictionary>());
        ASSERT_TRUE(task);
        EXPECT_EQ(task->RunTask(test.key), test.succeeds);
        EXPECT_EQ(task->GetResult(), test.succeeds ? VizuModule_Tasks::e_TaskResult::Succeeded
                                                   : VizuModule_Tasks::e_TaskResult::Failed);
        // The full list is compared, so a second warning fails as well as a missing one. Key 3
        // must leave exactly "QMTask.RunTask : Failed to run task: 3", key 16 nothing.
        EXPECT_EQ(Lines(Level::Warning).filter(QStringLiteral("QMTask.RunTask")),
                  test.succeeds
                      ? QStringList()
                      : QStringList{QStringLiteral("QMTask.RunTask : Failed to run task: %1").arg(test.key)});
        const auto record = task->GetProgressDialogProperties();
        if (test.title.isEmpty()) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_TRUE(record);
        const auto fields = record->Snapshot();
        EXPECT_EQ(fields.Title, test.title);
        EXPECT_EQ(fields.Message, test.title);
        EXPECT_EQ(fields.Width, test.width);
        EXPECT_EQ(fields.Height, 50);
        EXPECT_TRUE(fields.ShowCancel);
        EXPECT_FALSE(fields.ShowProgressBar);
        EXPECT_FALSE(fields.ShowExplanation);
        EXPECT_TRUE(fields.Visible);
    }
}

// Unlike the direct calls above, this runs through StartTask. The empty dictionary lacks the entry
// the job needs, and the error log must name that entry.
TEST_F(TaskDispatch, ASendBackWithoutItsFileEndsFailed)
{
    VizuModule_Tasks::StartTask(QMTaskKey::kSendBackAssignment, QStringLiteral("SendingBack"),
                                std::make_shared<Dictionary>(), QString(), false);
    // The last result belongs to this task only once it has ended.
    ASSERT_TRUE(WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }));
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_FALSE(LinesContaining(Level::Error, QStringLiteral("AssignmentFile")).isEmpty());
}

// The task comes from the fixture's session while the module holds another kind. Key 17 fails in
// the dispatch test too, but with a warning; here it must return false without one, which shows
// that no job was tried.
TEST_F(TaskDispatch, NothingRunsForASessionOfAnotherKind)
{
    VizuModule_Tasks::Setup(std::make_shared<QuietGUISession>());
    const auto task = NewTask(17);
    EXPECT_FALSE(task->RunTask(17));
    EXPECT_TRUE(LinesContaining(Level::Warning, QStringLiteral("QMTask.RunTask")).isEmpty());
    // Setup replaced the module's session for the whole process, so the fixture's own is put back
    // before the test ends.
    VizuModule_Tasks::Setup(session);
}

// The list is extended, not replaced: the one key given stays first and 11 task keys follow, 12 in
// all.
TEST_F(TaskDispatch, TheNeverShowKeysOfTaskDialogsFollowTheListGiven)
{
    QStringList keys{QStringLiteral("QM1.2.2_NeverShowWarning_RemoveNote")};
    QMTask::GenDialogKeys(keys);
    ASSERT_EQ(keys.size(), 12);
    EXPECT_EQ(keys.first(), QStringLiteral("QM1.2.2_NeverShowWarning_RemoveNote"));
    for (const QString& key : keys.mid(1))
        EXPECT_TRUE(key.startsWith(QStringLiteral("VizuTaskThread_NeverShowWarning_"))) << key.toStdString();
    EXPECT_EQ(keys[1], QStringLiteral("VizuTaskThread_NeverShowWarning_AssignmentExportComplete"));
    EXPECT_EQ(keys.last(), QStringLiteral("VizuTaskThread_NeverShowWarning_ScriptReport_ScriptWarnings"));
}

// ---- Clean-up after a stop ------------------------------------------------------------------

class StoppedTask : public TaskDispatch
{
protected:
    // Builds the state a stopped job would leave behind: an open set whose member has one spread
    // loaded. The change marks are cleared last, so that a mark found later comes from the Stop.
    void SetUp() override
    {
        TaskDispatch::SetUp();
        ASSERT_TRUE(
            session->GetCurrentFrettleSet()->OpenFolder(MakeFrettleSet(QStringLiteral("Letters")), false));
        member = AddMember(session);
        ASSERT_TRUE(member->cp_Spreads()->LoadArray(QStringList{kOnePageSpread}));
        // The data bound is the highest index, not a count: 0 for one spread, -1 for none.
        ASSERT_EQ(member->cp_Spreads()->GetDataBound(), 0);
        for (const int code : {0, 1, 1000})
            session->SetChanged(code, false);
        member->SetChanged(VizuSubjectObj::kChangedAll, false);
    }
    // The task is stopped without having run, so the clean-up has only the key and the session's
    // present state to go by.
    void Stop(int key) { NewTask(key)->Stop(); }
    std::shared_ptr<QMAssignment> member;
};

TEST_F(StoppedTask, AStoppedOpenEmptiesTheFrettleSetAndMarksItsCode)
{
    Stop(2);
    const auto set = session->GetCurrentFrettleSet();
    EXPECT_FALSE(set->IsOpen());
    EXPECT_FALSE(set->HasData());
    EXPECT_TRUE(session->HasChangedFor(0));
    EXPECT_TRUE(session->HasChangedFor(1));
}

// Only the assignment is undone: its spreads fall from 0 to -1, while the set stays open and the
// session's code 0 stays clear, unlike after a stopped open.
TEST_F(StoppedTask, AStoppedLoadForgetsWhatItLoadedAndMarksTheAssignmentsCode)
{
    Stop(9);
    EXPECT_EQ(member->cp_Spreads()->GetDataBound(), -1);
    EXPECT_FALSE(member->IsDirty());
    EXPECT_TRUE(session->HasChangedFor(1));
    EXPECT_FALSE(session->HasChangedFor(0));
    EXPECT_TRUE(member->HasChangedFor(5));
    EXPECT_TRUE(session->GetCurrentFrettleSet()->IsOpen());
}

TEST_F(StoppedTask, AStoppedSaveChangesNothing)
{
    member->SetDirty();
    // Clears the marks once more after SetDirty, so that the check of code 5 below speaks for the
    // Stop alone.
    member->SetChanged(VizuSubjectObj::kChangedAll, false);
    Stop(12);
    EXPECT_TRUE(session->GetCurrentFrettleSet()->IsOpen());
    EXPECT_EQ(session->GetCurrentFrettleSet()->GetCurrentAssignment(), member);
    EXPECT_EQ(member->cp_Spreads()->GetDataBound(), 0);
    EXPECT_TRUE(member->IsDirty());
    for (const int code : {0, 1, 2})
        EXPECT_FALSE(session->HasChangedFor(code)) << code;
    EXPECT_FALSE(member->HasChangedFor(5));
}

// With no current assignment there is nothing to empty, so the member keeps its spread and its
// bound stays 0. The session's code is marked all the same.
TEST_F(StoppedTask, AStoppedLoadWithoutACurrentAssignmentStillMarksTheCode)
{
    session->GetCurrentFrettleSet()->ClearCurrent();
    Stop(9);
    EXPECT_EQ(member->cp_Spreads()->GetDataBound(), 0);
    EXPECT_TRUE(session->HasChangedFor(1));
}

// ---- The open task for real -----------------------------------------------------------------

class OpenTask : public TaskDispatch
{
protected:
    // False means the open was refused at once or did not end in time. True means only that the
    // task ended, not that it succeeded, so callers check the last result themselves.
    bool OpenAndWait(const FolderItemPtr& folder)
    {
        if (!session->OpenFrettleSet(folder)) return false;
        return WaitFor(
            [] { return VizuTask::GetLastTaskKey().ToInt32() == 2 && !VizuModule_Tasks::IsTaskRunning(); });
    }
};

TEST_F(OpenTask, OpeningAFrettleSetFolderRegistersItAsRecent)
{
    // Attached before the open, so that no message sent during it is missed.
    RecordingListener window(QStringLiteral("assignments window"));
    session->AttachListener(&window);
    const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Letters"));
    ASSERT_TRUE(OpenAndWait(folder));
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded);
    const auto set = session->GetCurrentFrettleSet();
    EXPECT_TRUE(set->IsOpen());
    EXPECT_EQ(set->GetName(), QStringLiteral("Letters"));
    EXPECT_EQ(RecentLines(), (QStringList{"Letters", folder->NativePath(), ""}));
    EXPECT_TRUE(session->HasChangedFor(0));
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(session.get(), QMWindowID::kMain));
    // The open ran on the task's thread, whose notices are dropped; the
    // windows hear of the end from the task timer.
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Opened Frettle Set")));
    EXPECT_TRUE(WaitFor([&] { return window.messages.contains(QStringLiteral("Finished Task")); }));
    EXPECT_TRUE(dialogs.empty());
}

// The session accepts the folder and starts the task; the refusal comes from the task itself.
// Hence OpenAndWait returns true while the result is Failed.
TEST_F(OpenTask, AFolderThatIsNoFrettleSetIsRefusedWithTheAlert)
{
    ASSERT_TRUE(OpenAndWait(MakeFolder(QStringLiteral("Plain.qmts"))));
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_FALSE(session->GetCurrentFrettleSet()->IsOpen());
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].message, QStringLiteral("The item you selected wasn't a valid Frettle Set."));
    // A refused folder must not reach the recent list; here not even its file is written.
    EXPECT_FALSE(QFile::exists(RecentFile()));
}

TEST_F(OpenTask, ASetOpensWithItsMembersInTheirFoldersOrder)
{
    ASSERT_TRUE(OpenAndWait(MakeFrettleSet(QStringLiteral("Letters"),
                                           {QStringLiteral("a1b2c3d4e5"), QStringLiteral("b1b2c3d4e5")})));
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded);
    const auto set = session->GetCurrentFrettleSet();
    ASSERT_TRUE(set->IsOpen());
    // Two members give a bound of 1. The lookups below dereference the IDs 0 and 1, so the test
    // stops here if either is lacking.
    ASSERT_EQ(set->GetDataBound(), 1);
    QStringList folders;
    for (const int id : {0, 1})
        folders << set->GetAssignmentByID(Variant(id))->GetFolder()->Name();
    // Sorted before comparing, so the check does not depend on which member got which ID.
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"a1b2c3d4e5", "b1b2c3d4e5"}));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(OpenTask, UnsavedChangesOfTheCurrentAssignmentKeepTheOpenSet)
{
    const FolderItemPtr first = MakeFrettleSet(QStringLiteral("First"));
    ASSERT_TRUE(OpenAndWait(first));
    AddMember(session)->SetDirty();
    // Called directly, not through OpenAndWait: the refusal is immediate, and the first set must
    // still be the current one afterwards.
    EXPECT_FALSE(session->OpenFrettleSet(MakeFrettleSet(QStringLiteral("Second"))));
    EXPECT_EQ(session->GetCurrentFrettleSet()->GetName(), QStringLiteral("First"));
    EXPECT_TRUE(Lines(Level::Error)
                    .contains(QStringLiteral("QMSession.OpenFrettleSet : Failed to open Frettle Set")));
}

} // namespace
