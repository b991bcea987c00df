#pragma once

// A session that makes scripted tasks and records its notifications, a task
// whose body the test gives, and a fixture that sets the task module up with
// fast task sleeps, a silent event pump and scripted dialog answers.

#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/QuietGUISession.h"
#include "common/RecordingScript.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/tasks/VizuTaskTimer.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuMessageDialogProperties.h"
#include "library/ui/VizuProgressDialog.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <thread>
#include <vector>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace tasktest {

class TestTask;
using Body = std::function<bool(TestTask& task)>;

// A task whose job is the test's body; it opens the protected parts to tests.
class TestTask : public VizuTask
{
public:
    TestTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
             bool subTask, Body body)
        : VizuTask(key, name, data, message, subTask), m_Body(std::move(body))
    {
    }

    using VizuTask::GenDialogKeys;
    using VizuTask::GetDialogKey;
    using VizuTask::GetSubTaskLock;
    using VizuTask::GetTaskLock;
    using VizuTask::p_Data;
    using VizuTask::p_MessageDialogProperties;
    using VizuTask::p_ProgressDialogProperties;

    // The timer StartTask gave the task; a task without one fails the test here.
    std::shared_ptr<VizuTaskTimer> Timer() const
    {
        auto timer = p_TaskTimer.load();
        if (!timer) throw std::logic_error("the task has no timer");
        return timer;
    }

    std::vector<Variant> EndTaskKeys() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_EndTaskKeys;
    }
    bool EndTaskRanOnMainThread() const { return m_EndTaskOnMain; }
    // True once the body has been entered.
    bool Entered() const { return m_Entered; }
    // Lets a body that waits at Gate go on.
    void Open() { m_Open = true; }
    // Sleeps in the task's own way until the test opens the gate.
    void Gate()
    {
        while (!m_Open)
            Sleep(1);
    }

protected:
    bool HandleEvent_RunTask(const Variant&) override
    {
        m_Entered = true;
        return m_Body ? m_Body(*this) : false;
    }
    void HandleEvent_EndTask(const Variant& key) override
    {
        const std::lock_guard lock(m_Mutex);
        m_EndTaskKeys.push_back(key);
        m_EndTaskOnMain = VizuModule_Tasks::IsMainThread();
    }

private:
    Body m_Body;
    mutable std::mutex m_Mutex;
    std::vector<Variant> m_EndTaskKeys;
    std::atomic<bool> m_EndTaskOnMain{false};
    std::atomic<bool> m_Entered{false};
    std::atomic<bool> m_Open{false};
};

using TestTaskPtr = std::shared_ptr<TestTask>;

// The session: task factory (bodies by key) and subject.
class FakeSession : public QuietGUISession, public virtual VizuTaskFactoryObj, public virtual VizuSubjectObj
{
public:
    std::shared_ptr<VizuTask> NewTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                                      const QString& message) override
    {
        if (!setUp) return nullptr;
        const std::lock_guard lock(m_Mutex);
        const auto found = bodies.find(key.ToInt32());
        auto task = std::make_shared<TestTask>(key, name, data, message, false,
                                               found != bodies.end() ? found->second : Body());
        task->SetPriority(5);
        if (keepTasks) m_Tasks.push_back(task);
        return task;
    }

    void AttachListener(VizuListenerObj*) override {}
    void DetachListener(VizuListenerObj*) override {}
    bool HasChangedFor(const Variant&) override { return false; }
    void NotifyAllListeners(const QString& message) override
    {
        const std::lock_guard lock(m_Mutex);
        if (!VizuModule_Tasks::IsMainThread()) ++m_OffThreadNotifications;
        m_Notifications << message;
    }
    void SetChanged(const Variant&, bool) override {}

    QStringList Notifications() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Notifications;
    }
    int Count(const QString& message) const { return static_cast<int>(Notifications().count(message)); }
    int OffThreadNotifications() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_OffThreadNotifications;
    }
    void ClearNotifications()
    {
        const std::lock_guard lock(m_Mutex);
        m_Notifications.clear();
    }
    TestTaskPtr Task(size_t index) const
    {
        const std::lock_guard lock(m_Mutex);
        return index < m_Tasks.size() ? m_Tasks[index] : nullptr;
    }
    size_t TaskCount() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Tasks.size();
    }

    bool setUp = true;
    // False: the session keeps no reference to the tasks it makes.
    bool keepTasks = true;
    std::map<int32_t, Body> bodies;

private:
    mutable std::mutex m_Mutex;
    QStringList m_Notifications;
    int m_OffThreadNotifications = 0;
    std::vector<TestTaskPtr> m_Tasks;
};

using Level = VizuModule_Log::e_Level;
using VizuConstUtil_Dialog::e_DialogResult;
using VizuModule_Tasks::e_TaskResult;

using windowtest::WaitFor;

// Task module set up with a fake session. Task sleeps are counted and take a
// fraction of a millisecond; the event pump of ticks and waits is silent, so
// the timer ticks only when a test calls Event_Action; dialogs are answered by
// the script the test gives.
class TaskFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuConstUtil_Busy::Setup();
        qmtest::UseEnglishTextsQuietly();
        VizuTask::SetTestSleep([this](int32_t milliseconds) {
            sleeps += 1;
            sleptMilliseconds += milliseconds;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
        VizuModule_Tasks::Testing::SetEventPump([this](int32_t milliseconds) {
            pumps.push_back(milliseconds);
            if (pumpAction) pumpAction(milliseconds);
        });
        VizuGUIConstUtil_UI::Testing::SetDialogScript(qmtest::RecordingScript(
            shownDialogs, m_dialogsLock, [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                return answer ? answer(request)
                              : VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
            }));
        VizuModule_Tasks::Setup(session);
        VizuGUIConstUtil_UI::Setup(session);
    }

    void TearDown() override
    {
        // Every task this test made ends before the next test.
        for (size_t i = 0; i < session->TaskCount(); ++i) {
            const auto task = session->Task(i);
            task->Open();
            if (task->IsRunning()) task->Stop();
        }
        // Their threads call this fixture's sleep function until their last step.
        for (size_t i = 0; i < session->TaskCount(); ++i)
            EXPECT_TRUE(
                WaitFor([&] { return !session->Task(i)->IsRunning() && session->Task(i)->HasEnded(); }));
        VizuModule_Tasks::Takedown();
        VizuGUIConstUtil_UI::Takedown();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuModule_Tasks::Testing::SetEventPump({});
        VizuTask::SetTestSleep({});
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
        // Let deferred clean-ups and deletions on the main thread run.
        QCoreApplication::processEvents();
    }

    TestTaskPtr Start(int32_t key, Body body, bool noWait = true, const QString& message = QString(),
                      const DictionaryPtr& data = {})
    {
        session->bodies[key] = std::move(body);
        const size_t before = session->TaskCount();
        VizuModule_Tasks::StartTask(key, QStringLiteral("Task") + QString::number(key), data, message,
                                    noWait);
        return session->TaskCount() > before ? session->Task(before) : nullptr;
    }

    // A body that waits until the test opens its gate, then answers the outcome.
    static Body Gated(bool outcome = true)
    {
        return [outcome](TestTask& task) {
            task.Gate();
            return outcome;
        };
    }

    static void Tick(const TestTaskPtr& task)
    {
        const auto timer = task->Timer();
        ASSERT_TRUE(timer);
        timer->Event_Action();
    }

    QStringList Lines(Level level) const { return log.Messages(level); }

    std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
    VizuModule_Log::TestCapture log;
    std::atomic<int> sleeps{0};
    std::atomic<int64_t> sleptMilliseconds{0};
    std::vector<int32_t> pumps;
    std::function<void(int32_t)> pumpAction;
    std::mutex m_dialogsLock;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> shownDialogs;
    std::function<VizuGUIConstUtil_UI::DialogAnswer(const VizuGUIConstUtil_UI::DialogRequest&)> answer;
};

} // namespace tasktest
