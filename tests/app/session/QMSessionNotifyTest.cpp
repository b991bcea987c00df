// The session as a subject: its change codes, the delivery of notifications
// to its listeners and to those of the current assignment, its windows'
// showing and the tasks it makes.

#include "app/SessionTestSupport.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuModule_App.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace sessiontest;

namespace {

using SessionChanges = SessionFixture;

// One row of the table: the steps are applied in order as pairs of code and flag, and then the
// session and its one member are asked what they answer.
struct ChangeCase
{
    const char* name;
    std::vector<std::pair<int, bool>> steps;
    // Codes that answer true afterwards, of 0, 1, 2, 3 and 1000.
    std::vector<int> marked;
    // The expected answer of the member for code 5. No step uses 5, so it can be true just through
    // the member's 1000, which answers for every code.
    bool memberMarkedAll;
};

TEST_F(SessionChanges, MarkingAndClearingFollowTheSessionsRules)
{
    // Traced for "clearing 0 clears 0 only": the first step marks 0, 1 and the member's 1000. The
    // second takes back 0 alone, so 1 still answers true and the member still answers for 5.
    // Setting 1000 on the session, by contrast, does not reach the member.
    const std::vector<ChangeCase> cases = {
        {"0 marks 1 and the member's 1000", {{0, true}}, {0, 1}, true},
        {"1 marks the member's 1000", {{1, true}}, {1}, true},
        {"2 marks only 2", {{2, true}}, {2}, false},
        {"1000 answers for every code", {{1000, true}}, {0, 1, 2, 3, 1000}, false},
        {"clearing 1000 leaves the codes set alone", {{2, true}, {1000, true}, {1000, false}}, {2}, false},
        {"clearing 0 clears 0 only", {{0, true}, {0, false}}, {1}, true},
        {"clearing an unmarked code marks nothing", {{1, false}}, {}, false},
    };
    for (const ChangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new session for each case, because codes left over from the case before would answer
        // here too.
        const auto session = NewSession();
        const auto member = AddMember(session);
        for (const auto& [code, flag] : test.steps)
            session->SetChanged(code, flag);
        for (const int code : {0, 1, 2, 3, 1000}) {
            const bool expected =
                std::find(test.marked.begin(), test.marked.end(), code) != test.marked.end();
            EXPECT_EQ(session->HasChangedFor(code), expected) << code;
        }
        EXPECT_EQ(member->HasChangedFor(5), test.memberMarkedAll);
        session->Destructor();
    }
}

TEST_F(SessionChanges, NothingIsStoredOrMadeOnASessionNotSetUp)
{
    // Made directly and not through NewSession, so it has not been set up. It must ignore the code
    // and hand back no task, and do both without failing.
    const auto session = std::make_shared<QMSession>();
    session->SetChanged(QMSessionObj::kChangedInDesign, true);
    EXPECT_FALSE(session->HasChangedFor(2));
    EXPECT_EQ(
        session->NewTask(QMTaskKey::kSaveFrettleSet, QStringLiteral("SavingFrettleSet"), nullptr, QString()),
        nullptr);
    const auto destroyed = NewSession();
    // After Destructor a session refuses codes in the same way as one that was not set up.
    destroyed->Destructor();
    destroyed->SetChanged(QMSessionObj::kChangedInDesign, true);
    EXPECT_FALSE(destroyed->HasChangedFor(QMSessionObj::kChangedInDesign));
}

TEST_F(SessionChanges, TasksSetChangeCodesFromTheirThreads)
{
    const auto session = NewSession();
    std::vector<std::thread> threads;
    // Four threads write to one session, each to its own code from 10 to 13, so the result does
    // not depend on how they interleave. The last pass has i = 499, which is odd and clears the
    // code, so each must end as false. The number t is captured by value because the loop changes
    // it while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&session, t] {
            for (int i = 0; i < 500; ++i)
                session->SetChanged(10 + t, i % 2 == 0);
        });
    // All threads have to be joined before the codes are read, and a std::thread destroyed while
    // still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_FALSE(session->HasChangedFor(10 + t));
}

TEST_F(SessionChanges, ShowingWindowOneOrThePreferencesMarksTheirCodes)
{
    struct Case
    {
        int window;
        bool showing;
        std::vector<int> marked;
    };
    // Showing window 1 marks 0 and 1, the same pair that setting code 0 marks. Showing 2001 marks
    // 2. Hiding window 1, or showing a window such as 101, marks none of the three.
    for (const Case& test :
         std::vector<Case>{{1, true, {0, 1}}, {2001, true, {2}}, {1, false, {}}, {101, true, {}}}) {
        SCOPED_TRACE(test.window);
        const auto session = NewSession();
        session->SetWindowShowing(test.window, test.showing);
        for (const int code : {0, 1, 2})
            EXPECT_EQ(session->HasChangedFor(code),
                      std::find(test.marked.begin(), test.marked.end(), code) != test.marked.end())
                << code;
        session->Destructor();
    }
}

TEST_F(SessionChanges, NewTasksAreMainTasksOfPriorityFive)
{
    const auto session = NewSession();
    const auto task = std::dynamic_pointer_cast<QMTask>(session->NewTask(
        QMTaskKey::kLoadAssignment, QStringLiteral("LoadingAssignment"), nullptr, QStringLiteral("Loading")));
    // The cast gives null both when no task was made and when it is of another type, and the lines
    // below need the object.
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetPriority(), 5);
    EXPECT_FALSE(task->IsSubTask());
    // Pins the number behind the key, so renumbering the task keys would fail here.
    EXPECT_EQ(task->GetKey().ToInt32(), 9);
    EXPECT_EQ(task->GetTaskName(), QStringLiteral("LoadingAssignment"));
    // NewTask just makes the task. Starting it is left to the caller.
    EXPECT_FALSE(task->HasStarted());
}

// ---- Notification ---------------------------------------------------------------------------

class SessionNotification : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
    }
    std::shared_ptr<QMSession> session;
    // Shared by the listeners of a test, which add lines of the form "name: message", so it shows
    // the order across listeners as well as what each one heard.
    QStringList journal;
};

TEST_F(SessionNotification, ACallFromATaskThreadDeliversAndLogsNothing)
{
    RecordingListener window(QStringLiteral("window"), &journal);
    session->AttachListener(&window);
    // Cleared after the set-up, so that any message found below must come from the call on the
    // thread.
    log.Clear();
    std::thread task([this] { session->NotifyAllListeners(QStringLiteral("From a task")); });
    task.join();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(SessionNotification, ANestedCallIsRefusedOnceAndTheOuterDeliveryGoesOn)
{
    RecordingListener first(QStringLiteral("first"), &journal);
    RecordingListener second(QStringLiteral("second"), &journal);
    // The first listener calls back into the session while the outer delivery is still under way.
    first.onNotify = [this](const QString&) { session->NotifyAllListeners(QStringLiteral("Inner")); };
    session->AttachListener(&first);
    session->AttachListener(&second);
    session->NotifyAllListeners(QStringLiteral("Outer"));
    // "Inner" reaches nobody, and the second listener still hears "Outer" after the refusal.
    EXPECT_EQ(journal, (QStringList{"first: Outer", "second: Outer"}));
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMSession.NotifyAllListeners")),
              QStringList{"QMSession.NotifyAllListeners : NotifyAllListeners was called inside an already "
                          "active notify."});
    // The guard is free again.
    first.onNotify = nullptr;
    // The callback is removed before this call, or it would nest again. The first two journal
    // entries belong to "Outer", so the check starts at index 2.
    session->NotifyAllListeners(QStringLiteral("Next"));
    EXPECT_EQ(journal.mid(2), (QStringList{"first: Next", "second: Next"}));
}

// A listener's error, of any kind, ends that delivery and is logged under
// the method; the next delivery is let in.
TEST_F(SessionNotification, AListenersErrorIsLoggedAndTheNextDeliveryGoesOn)
{
    const struct
    {
        const char* kind;
        std::function<void()> fail;
        // The first error line expected. An IOException is logged under its own name, while a
        // std::runtime_error appears as RunTimeException with its text.
        QString logged;
    } cases[] = {
        {"run-time", [] { throw IOException(QStringLiteral("Disk gone")); },
         QStringLiteral("QMSession.NotifyAllListeners ~ IOException [#0, Disk gone].")},
        {"other", [] { throw std::runtime_error("boom"); },
         QStringLiteral("QMSession.NotifyAllListeners ~ RunTimeException [#0, boom].")},
    };
    for (const auto& c : cases) {
        // The session, the journal and the log are shared by both rounds, so each round starts by
        // emptying the last two.
        journal.clear();
        log.Clear();
        RecordingListener first(QStringLiteral("first"), &journal);
        RecordingListener second(QStringLiteral("second"), &journal);
        first.onNotify = [&](const QString&) { c.fail(); };
        session->AttachListener(&first);
        session->AttachListener(&second);
        session->NotifyAllListeners(QStringLiteral("Failing"));
        // The second listener hears nothing, because the error of the first ended the delivery.
        EXPECT_EQ(journal, QStringList{"first: Failing"}) << c.kind;
        const QStringList errors =
            LinesContaining(Level::Error, QStringLiteral("QMSession.NotifyAllListeners"));
        ASSERT_FALSE(errors.isEmpty()) << c.kind;
        EXPECT_EQ(errors.first(), c.logged) << c.kind;
        first.onNotify = nullptr;
        session->NotifyAllListeners(QStringLiteral("Next"));
        EXPECT_EQ(journal.mid(1), (QStringList{"first: Next", "second: Next"})) << c.kind;
        // The text is part of the warning for a nested call. Its absence shows that the guard was
        // released although the delivery ended with an exception.
        EXPECT_TRUE(LinesContaining(Level::Warning, QStringLiteral("already active")).isEmpty()) << c.kind;
        // The session holds the listeners by address and outlives this round, while both listeners
        // end with it, so they have to be detached here.
        session->DetachListener(&first);
        session->DetachListener(&second);
    }
}

TEST_F(SessionNotification, AListenerAttachedDuringADeliveryIsToldTheSameMessage)
{
    RecordingListener first(QStringLiteral("first"), &journal);
    RecordingListener late(QStringLiteral("late"), &journal);
    // The list of listeners grows while it is being gone through. A delivery that worked from a
    // copy made at the start would leave out "late".
    first.onNotify = [&](const QString&) { session->AttachListener(&late); };
    session->AttachListener(&first);
    session->NotifyAllListeners(QStringLiteral("Opened Frettle Set"));
    EXPECT_EQ(journal, (QStringList{"first: Opened Frettle Set", "late: Opened Frettle Set"}));
}

TEST_F(SessionNotification, DirtyPreferencesAreSavedBeforeAnyListenerHears)
{
    const QString prefsFile = Path(QStringLiteral("prefs/Quillmate.Prefs"));
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_SortStories"), false, false,
                                        QStringLiteral("ALPHA"));
    QString seen;
    RecordingListener window(QStringLiteral("window"));
    // The file is read during the delivery, because reading it afterwards could not show that the
    // save came first. If the listener were not called, seen would stay empty and the check would
    // fail.
    window.onNotify = [&](const QString&) { seen = qmtest::ReadText(prefsFile); };
    session->AttachListener(&window);
    session->NotifyAllListeners(QStringLiteral("Preferences changed"));
    EXPECT_TRUE(seen.contains(QStringLiteral("QM1.9.0_SortStories=ALPHA"))) << seen.toStdString();
}

TEST_F(SessionNotification, TheCurrentAssignmentsListenersFollowTheSessions)
{
    RecordingListener main(QStringLiteral("assignments window"), &journal);
    RecordingListener preview(QStringLiteral("preview"), &journal);
    RecordingListener other(QStringLiteral("other member's preview"), &journal);
    session->AttachListener(&main);
    const auto otherMember = AddMember(session);
    // This member is current from being added until ClearCurrent below, so its listener must hear
    // neither message.
    otherMember->AttachListener(&other);
    // Without a current member only the session's own listeners hear.
    session->GetCurrentFrettleSet()->ClearCurrent();
    session->NotifyAllListeners(QStringLiteral("One"));
    const auto member = AddMember(session);
    member->AttachListener(&preview);
    session->NotifyAllListeners(QStringLiteral("Two"));
    // "One" finds no current member and stops at the session's listener. "Two" goes to the
    // session's listener first and then to that of the member added last.
    EXPECT_EQ(journal, (QStringList{"assignments window: One", "assignments window: Two", "preview: Two"}));
}

TEST_F(SessionNotification, NothingIsDeliveredWhileQuittingOrWhenNotSetUp)
{
    RecordingListener window(QStringLiteral("window"), &journal);
    session->AttachListener(&window);
    VizuModule_App::SetAppQuitting(true);
    session->NotifyAllListeners(QStringLiteral("Quitting"));
    // The flag belongs to the application, so it is put back before the second half. Otherwise
    // quitting, and not the missing set-up, could account for the silence there.
    VizuModule_App::SetAppQuitting(false);
    const auto notSetUp = std::make_shared<QMSession>();
    notSetUp->AttachListener(&window);
    notSetUp->NotifyAllListeners(QStringLiteral("Not set up"));
    EXPECT_TRUE(journal.isEmpty());
}

} // namespace
