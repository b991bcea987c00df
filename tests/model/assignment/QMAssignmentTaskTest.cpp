// The load and save tasks on real threads: each acts on the assignment it
// was started for, a stopped load leaves nothing loaded and the next load
// pairs every story once, and the save question answers from its own save.
#include "model/assignment/QMAssignmentTask.h"

#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMWindowIDs.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <QCoreApplication>
#include <QThread>
#include <thread>

using namespace assignmenttest;

namespace {

// The task factory: every task is the assignment's task body.
class TaskSession : public virtual VizuGUISessionObj,
                    public virtual VizuTaskFactoryObj,
                    public virtual VizuSubjectObj
{
public:
    void ShowStartupScreen(bool) override {}
    void SetStartupScreenText(const QString&, bool) override {}
    void SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>&, bool) override {}
    void SetStartupScreenTitle(const QString&, bool) override {}
    std::shared_ptr<VizuTask> NewTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                                      const QString& message) override
    {
        auto task = std::make_shared<QMAssignmentTask>(key, name, data, message);
        const std::lock_guard lock(mutex);
        tasks.push_back(task);
        return task;
    }
    void AttachListener(VizuListenerObj*) override {}
    void DetachListener(VizuListenerObj*) override {}
    bool HasChangedFor(const Variant&) override { return false; }
    void NotifyAllListeners(const QString&) override {}
    void SetChanged(const Variant&, bool) override {}

    std::shared_ptr<VizuTask> Last()
    {
        const std::lock_guard lock(mutex);
        return tasks.empty() ? nullptr : tasks.back();
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<VizuTask>> tasks;
};

bool WaitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AssignmentTasks : public LoneAssignment
{
public:
    void SetUp() override
    {
        LoneAssignment::SetUp();
        VizuModule_Tasks::Setup(tasks);
    }
    void TearDown() override
    {
        QMAssignmentPackage::Testing::SetBetweenEntries({});
        for (const auto& task : tasks->tasks)
            EXPECT_TRUE(WaitFor([&] { return task->HasEnded(); }));
        VizuModule_Tasks::Takedown();
        LoneAssignment::TearDown();
    }

    std::shared_ptr<TaskSession> tasks = std::make_shared<TaskSession>();
};

} // namespace

TEST_F(AssignmentTasks, TheLoadTaskLoadsTheAssignmentItWasStartedForAndMakesWindowsOnTheMainThread)
{
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    // Another assignment, made later, does not take the task's place.
    AssignmentOfSession other;
    assignment->Load(false);
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    EXPECT_FALSE(other.assignment->IsLoaded());
    QWidget* preview = VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMWindowID::kPreview);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded);
}

TEST_F(AssignmentTasks, AStoppedLoadLeavesNothingAndTheNextPairsEachStoryOnce)
{
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    // The edited package is read after the original: stop while reading it.
    std::atomic<int> entries{0};
    QMAssignmentPackage::Testing::SetBetweenEntries([&] {
        if (++entries == static_cast<int>(PackageEntries().size()) + 3) tasks->Last()->Stop();
    });
    assignment->Load(true);
    ASSERT_TRUE(WaitFor([&] { return tasks->Last() && tasks->Last()->HasEnded(); }));
    QMAssignmentPackage::Testing::SetBetweenEntries({});
    ASSERT_TRUE(WaitFor([&] { return tasks->Last()->IsCanceled(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(assignment->IsLoaded());
    EXPECT_EQ(Stories()->GetDataBound(), -1);
    EXPECT_EQ(assignment->cp_Spreads()->GetDataBound(), -1);
    EXPECT_TRUE(VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMWindowID::kPreview) ==
                nullptr);

    assignment->Load(false);
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    EXPECT_EQ(Stories()->GetDataBound() + 1, StoryIDsOfPackage().size());
    EXPECT_TRUE(Stories()->GetPendingStoryIDs().isEmpty());
}

TEST_F(AssignmentTasks, TheSaveQuestionAnswersFromTheSaveItStarted)
{
    OpenAndLoad();
    Type(QStringLiteral("u1"), QStringLiteral("W"));
    VizuModule_Log::TestCapture quiet;
    // A save refused by a save under way answers false, although the last task succeeded.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveAssignment")));
    EXPECT_FALSE(assignment->SaveChanges(false));
    VizuConstUtil_Busy::SetFree(QStringLiteral("SaveAssignment"));
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(assignment->SaveChanges(false));
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_EQ(qmtest::PackageEntryBytes(Path("Frettled.idml"), "Stories/Story_u1.xml").count("WText of u1"),
              1);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().textKey, "SaveAssignment");
}

TEST_F(AssignmentTasks, AStoppedSaveLeavesBothFilesAsTheyWereAndTheAssignmentDirty)
{
    OpenAndLoad();
    ASSERT_TRUE(WriteFile(Path("Notes.xml"), "<Notes/>"));
    ASSERT_TRUE(assignment->cp_Notes()->Load(
        QStringLiteral("<Notes><Note id=\"1\" SpreadIdx=\"1\" left=\"10\" top=\"10\" right=\"80\" "
                       "bottom=\"60\" Red=\"1\" Green=\"2\" Blue=\"3\">Look</Note></Notes>")));
    Type(QStringLiteral("u2"), QStringLiteral("S"));
    const QByteArray package = Bytes("Frettled.idml");
    const QByteArray notes = Bytes("Notes.xml");
    VizuModule_Log::TestCapture quiet;
    std::atomic<int> entries{0};
    QMAssignmentPackage::Testing::SetBetweenEntries([&] {
        if (++entries == 4) tasks->Last()->Stop();
    });
    assignment->Save(true);
    ASSERT_TRUE(WaitFor([&] { return tasks->Last() && tasks->Last()->HasEnded(); }));
    QMAssignmentPackage::Testing::SetBetweenEntries({});
    EXPECT_TRUE(tasks->Last()->IsCanceled());
    EXPECT_FALSE(assignment->LastSaveSucceeded());
    EXPECT_EQ(Bytes("Frettled.idml"), package);
    EXPECT_EQ(Bytes("Notes.xml"), notes);
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SaveAssignment")));
    EXPECT_EQ(HiddenEntries(folder), QStringList());
}
