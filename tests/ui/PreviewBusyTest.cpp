// The preview window while a real background task runs: the busy row shows
// the task's message, title and canvas stay, and the row's cancel button
// stops the task; the first update after it brings the normal form back.

#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMTaskKeys.h"
#include "PreviewWindowTestSupport.h"

#include <atomic>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

using previewtest::PreviewFixture;

// Works in short sleeps until it is stopped.
class WorkingTask : public VizuTask
{
public:
    using VizuTask::VizuTask;
    std::atomic<bool> entered{false};

protected:
    bool HandleEvent_RunTask(const Variant&) override
    {
        entered = true;
        for (int step = 0; step < 100000; ++step)
            Sleep(5);
        return true;
    }
};

// The task module's session: it makes the working task and records what it is told.
class TaskSession : public QuietGUISession, public virtual VizuTaskFactoryObj, public virtual VizuSubjectObj
{
public:
    std::shared_ptr<VizuTask> NewTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                                      const QString& message) override
    {
        task = std::make_shared<WorkingTask>(key, name, data, message, false);
        return task;
    }
    void AttachListener(VizuListenerObj*) override {}
    void DetachListener(VizuListenerObj*) override {}
    bool HasChangedFor(const Variant&) override { return false; }
    void NotifyAllListeners(const QString&) override {}
    void SetChanged(const Variant&, bool) override {}

    std::shared_ptr<WorkingTask> task;
};

class PreviewBusy : public PreviewFixture
{
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure()) return;
        VizuModule_Tasks::Testing::SetEventPump([](int32_t) {});
        VizuModule_Tasks::Setup(tasks);
    }
    void TearDown() override
    {
        if (tasks->task && tasks->task->IsRunning()) tasks->task->Stop();
        if (tasks->task) windowtest::WaitFor([&] { return tasks->task->HasEnded(); });
        VizuModule_Tasks::Takedown();
        VizuModule_Tasks::Testing::SetEventPump({});
        PreviewFixture::TearDown();
    }

    std::shared_ptr<TaskSession> tasks = std::make_shared<TaskSession>();
};

TEST_F(PreviewBusy, ARealTaskShowsItsMessageFreezesTheWindowAndCancelStopsIt)
{
    ShowWindow();
    const qint64 canvas = window->cnvPreview()->previewBuffer().cacheKey();
    const QString title = window->windowTitle();
    VizuModule_Tasks::StartTask(QMTaskKey::kImportAssignment, QStringLiteral("SavingFrettleSet"), nullptr,
                                QStringLiteral("Saving..."), true);
    ASSERT_TRUE(tasks->task);
    ASSERT_TRUE(windowtest::WaitFor([&] { return tasks->task->entered.load(); }));
    ASSERT_TRUE(VizuModule_Tasks::IsTaskRunning());
    assignment->SetChanged(QMAssignment::kChangedPreview, true);
    Notify(QStringLiteral("Running Task"));
    EXPECT_FALSE(window->bbnCancel()->isHidden());
    EXPECT_FALSE(window->prbBusy()->isHidden());
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("Saving..."));
    EXPECT_EQ(window->cnvPreview()->previewBuffer().cacheKey(), canvas);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_FALSE(window->bbnSaveAssignment()->isEnabled());

    QTest::mouseClick(window->bbnCancel(), Qt::LeftButton);
    ASSERT_TRUE(windowtest::WaitFor([&] { return !VizuModule_Tasks::IsTaskRunning(); }));
    Notify(QStringLiteral("Stopped Task"));
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->labStatus()->isHidden());
    EXPECT_TRUE(window->bbnSaveAssignment()->isEnabled());
    // kChangedPreview set while the task ran is rendered now.
    EXPECT_NE(window->cnvPreview()->previewBuffer().cacheKey(), canvas);
}

} // namespace
