// Dialog requests of tasks: filed on the task's thread, shown by its timer on
// the main thread, remembered answers, giving up, and never-show keys.
#include "common/PrivatePreferences.h"
#include "framework/Exceptions.h"
#include "library/data/VizuModule_Preferences.h"
#include "TaskTestSupport.h"

#include <optional>

using namespace tasktest;

namespace {

// This text key is asked by AskQuestion and is also the tail of the preference key below.
const QString kAddAssignment = QStringLiteral("CreateFrettleSetAddAssignment");
// The key is spelled out instead of being built with GetDialogKey, so the last test has an
// independent text to compare that method's result with.
const QString kNeverShowAddAssignment =
    QStringLiteral("VizuTaskThread_NeverShowWarning_CreateFrettleSetAddAssignment");

// Each test plays two sides: a task body files a request on its own thread, and the test calls
// Tick to act as the timer that picks it up. The fixture's answer callback stands in for the user,
// and answerOfTask brings the result back from the task's thread. A tick made before the request
// is filed would find nothing to show, so tests wait for Filed first.
class TaskDialogTest : public TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        preferences.emplace(QStringList{kNeverShowAddAssignment});
    }
    void TearDown() override
    {
        // The base fixture is torn down while the private preferences still exist; they are
        // dropped last.
        TaskFixture::TearDown();
        preferences.reset();
    }

    // Starts a task whose body asks the add-assignment question under the
    // never-show key and keeps the answer.
    TestTaskPtr AskQuestion(int32_t key, const QString& neverShowKey)
    {
        // The key is captured by value because the body runs on the task's thread, possibly after
        // this method has returned. The fixture is captured by pointer, so it must outlive the
        // body.
        return Start(key, [this, neverShowKey](TestTask& task) {
            answerOfTask = static_cast<int>(
                task.ShowTaskOptionalDialog(550, nullptr, kAddAssignment, true, QStringLiteral("Yes"),
                                            QStringLiteral("No"), QStringLiteral("Cancel"), neverShowKey));
            return true;
        });
    }

    // True in the span between filing and showing: a request exists, asks to be shown and is not
    // visible yet. With no request it is false, so it can be polled right after Start.
    static bool Filed(const TestTaskPtr& task)
    {
        const auto request = task->GetMessageDialogProperties();
        return request && request->Show() && !request->Visible();
    }

    // Held as an optional so that SetUp and TearDown decide when it begins and ends, not the
    // fixture's constructor and destructor.
    std::optional<qmtest::PrivatePreferences> preferences;
    // Written by the task's thread and polled by the test. -1 means no answer yet, which works
    // because the answers seen here run from 0 to 3: 0 none, 1 OK, 2 cancel, 3 alternate.
    std::atomic<int> answerOfTask{-1};
};

// A plain message needs no answer, so the body may continue as soon as the dialog is up. The test
// proves this from inside the open dialog.
TEST_F(TaskDialogTest, MessageRequestIsShownByTheNextTickAndTheTaskGoesOnBeforeTheAnswer)
{
    std::atomic<bool> wentOn{false};
    const auto task = Start(1, [&](TestTask& self) {
        self.ShowTaskDialog(560, nullptr, QStringLiteral("CreateFrettleSetNotCompleted"), true);
        wentOn = true;
        // Keeps the body from returning, so the checks after the tick look at a task that is still
        // under way.
        self.Gate();
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return Filed(task); }));
    // Taken before the tick, so these are the values as the task filed them: a plain message gets
    // an OK caption, and its other two captions stay empty.
    const VizuMessageDialogProperties::Fields filed = task->GetMessageDialogProperties()->Snapshot();
    EXPECT_EQ(filed.Width, 560);
    EXPECT_EQ(filed.TextKey, QStringLiteral("CreateFrettleSetNotCompleted"));
    EXPECT_EQ(filed.OKKey, QStringLiteral("OK"));
    EXPECT_TRUE(filed.AltKey.isEmpty());
    EXPECT_TRUE(filed.CancelKey.isEmpty());
    EXPECT_TRUE(filed.ShowExplanation);
    EXPECT_FALSE(filed.IsOptional);
    EXPECT_FALSE(filed.ResultSet);

    bool wentOnWhileOpen = false;
    bool timerDisabledWhileOpen = false;
    // Runs inside Tick, while the dialog counts as open. If ShowTaskDialog waited for the user,
    // wentOn could not become true in here and the wait would run out with false.
    answer = [&](const VizuGUIConstUtil_UI::DialogRequest&) {
        timerDisabledWhileOpen = !task->Timer()->IsEnabled();
        wentOnWhileOpen = WaitFor([&] { return wentOn.load(); });
        // The three values are the button pressed, whether the box was ticked, and whether the
        // dialog could be shown at all.
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
    };
    Tick(task);
    ASSERT_EQ(shownDialogs.size(), 1u);
    EXPECT_EQ(shownDialogs[0].textKey, QStringLiteral("CreateFrettleSetNotCompleted"));
    EXPECT_EQ(shownDialogs[0].width, 560);
    EXPECT_EQ(shownDialogs[0].okCaption, QStringLiteral("OK"));
    EXPECT_TRUE(shownDialogs[0].alternateCaption.isEmpty());
    EXPECT_TRUE(shownDialogs[0].cancelCaption.isEmpty());
    EXPECT_FALSE(shownDialogs[0].showCheckBox);
    EXPECT_FALSE(shownDialogs[0].title.isEmpty()) << "texts come from the text tables";
    EXPECT_TRUE(wentOnWhileOpen);
    EXPECT_TRUE(timerDisabledWhileOpen);
    // The timer is off just for the time the dialog is open; the tick switches it on again before
    // it returns.
    EXPECT_TRUE(task->Timer()->IsEnabled());
    EXPECT_EQ(task->GetMessageDialogProperties(), nullptr) << "the task let go of its request";
    EXPECT_EQ(session->Count(QStringLiteral("Running Task")), 1);
}

// One round of the optional question. For example, the alternate button with the box ticked starts
// from a stored 0, returns 3 to the task and leaves 3 in the preference.
struct OptionalCase
{
    const char* name;
    bool withNeverShowKey;
    // The preference's value before the round; 0 means that no answer is remembered, so the dialog
    // has to be shown.
    int remembered;
    e_DialogResult answered;
    bool ticked;
    int expected;
    // The preference's value after the round.
    int stored;
    bool dialogShown;
};

TEST_F(TaskDialogTest, OptionalRequestsAnswerAndRememberAsTheUserChose)
{
    // An answer is stored when the box is ticked, a key was given and the button was not Cancel.
    // So a ticked Cancel leaves 0 and the question will come again, and the last case has no key
    // to store its tick under.
    const std::vector<OptionalCase> cases{
        {"remembered answer", true, 3, e_DialogResult::OK, false, 3, 3, false},
        {"cancel with the box ticked", true, 0, e_DialogResult::Cancel, true, 2, 0, true},
        {"alternate with the box ticked", true, 0, e_DialogResult::Alternate, true, 3, 3, true},
        {"yes without the box", true, 0, e_DialogResult::OK, false, 1, 0, true},
        {"no never-show key", false, 0, e_DialogResult::OK, true, 1, 0, true},
    };
    int32_t key = 20;
    for (const OptionalCase& c : cases) {
        SCOPED_TRACE(c.name);
        shownDialogs.clear();
        // Without this reset the wait further down would be satisfied at once by the previous
        // round's answer.
        answerOfTask = -1;
        VizuModule_Preferences::SetUserPref(kNeverShowAddAssignment, false, false, c.remembered);
        answer = [&c](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{c.answered, c.ticked, true};
        };
        // An empty key turns remembering off: the dialog then has no check box, as checked below.
        const QString neverShowKey = c.withNeverShowKey ? TestTask::GetDialogKey(kAddAssignment) : QString();
        const auto task = AskQuestion(++key, neverShowKey);
        // The request is filed even when an answer is remembered. It is the tick that finds the
        // stored 3 and answers without opening a dialog.
        ASSERT_TRUE(WaitFor([&] { return Filed(task); }));
        EXPECT_TRUE(task->GetMessageDialogProperties()->IsOptional());
        EXPECT_EQ(task->GetMessageDialogProperties()->PreferenceKey(), neverShowKey);
        Tick(task);
        ASSERT_TRUE(WaitFor([&] { return answerOfTask >= 0; }));
        EXPECT_EQ(answerOfTask, c.expected);
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kNeverShowAddAssignment, false).ToInt32(), c.stored);
        // Must stop the test on a mismatch, because the checks below read the first element.
        ASSERT_EQ(shownDialogs.size(), c.dialogShown ? 1u : 0u);
        if (c.dialogShown) {
            EXPECT_EQ(shownDialogs[0].showCheckBox, c.withNeverShowKey);
            EXPECT_EQ(shownDialogs[0].okCaption, QStringLiteral("Yes"));
            EXPECT_EQ(shownDialogs[0].alternateCaption, QStringLiteral("No"));
            EXPECT_EQ(shownDialogs[0].cancelCaption, QStringLiteral("Cancel"));
            EXPECT_EQ(shownDialogs[0].width, 550);
        }
        // The next round starts another main task, so this one has to be over first.
        ASSERT_TRUE(WaitFor([&] { return !task->IsRunning(); }));
    }
}

// Nobody would ever pick up a request when no timer runs, so both kinds of request give up without
// a single sleep. The first half uses a task with no timer, the second a task whose timer has been
// switched off.
TEST_F(TaskDialogTest, RequestsWithoutARunningTimerGiveUpAtOnce)
{
    std::atomic<int> withoutTimer{-1};
    // Built directly instead of through the fixture's Start.
    const auto lone =
        std::make_shared<TestTask>(1, QStringLiteral("Lone"), nullptr, QString(), false, [&](TestTask& self) {
            self.ShowTaskDialog(500, nullptr, QStringLiteral("Note"), false);
            withoutTimer = static_cast<int>(self.ShowTaskOptionalDialog(
                500, nullptr, kAddAssignment, false, QStringLiteral("Yes"), QString(), QString(), QString()));
            return true;
        });
    lone->Start();
    ASSERT_TRUE(WaitFor([&] { return withoutTimer >= 0; }));
    EXPECT_EQ(withoutTimer, 2);
    EXPECT_EQ(sleeps, 0);
    // The whole list is compared, so order counts: two lines for the message, then two for the
    // question. The question has to return something and says that it assumes cancel, which is the
    // 2 checked above.
    EXPECT_EQ(
        Lines(Level::Warning),
        (QStringList{QStringLiteral("VizuTask.ShowTaskDialog : Task timer was turned off."),
                     QStringLiteral("VizuTask.ShowTaskDialog : Dialog failed to become visible."),
                     QStringLiteral("VizuTask.ShowTaskOptionalDialog : Task timer was turned off."),
                     QStringLiteral("VizuTask.ShowTaskOptionalDialog : Dialog failed to become visible, "
                                    "assuming cancel for result.")}));
    ASSERT_TRUE(WaitFor([&] { return !lone->IsRunning(); }));

    // A timer switched off counts as none.
    std::atomic<int> sleepsOfRequest{-1};
    const auto gated = Start(2, [&](TestTask& self) {
        self.Gate();
        // The counter belongs to the whole fixture, so the request's own share is taken as a
        // difference.
        const int before = sleeps;
        answerOfTask = static_cast<int>(self.ShowTaskOptionalDialog(
            500, nullptr, kAddAssignment, false, QStringLiteral("Yes"), QString(), QString(), QString()));
        // Set after answerOfTask, so once the test sees this value the answer is there too.
        sleepsOfRequest = sleeps - before;
        return true;
    });
    // The body is still held at its gate here, so the timer is certain to be off before the
    // request is made.
    gated->Timer()->TurnOff();
    gated->Open();
    ASSERT_TRUE(WaitFor([&] { return sleepsOfRequest >= 0; }));
    EXPECT_EQ(answerOfTask, 2);
    EXPECT_EQ(sleepsOfRequest, 0);
}

// No tick comes while the task waits, so the request runs into its limit: 121 sleeps that add up
// to 121000 ms, or 1000 ms each on average.
TEST_F(TaskDialogTest, RequestNotTakenInTimeIsGivenUpAfterTheLastSleepAndNeverShown)
{
    const auto task = AskQuestion(3, TestTask::GetDialogKey(kAddAssignment));
    ASSERT_TRUE(WaitFor([&] { return answerOfTask >= 0; }, 20000));
    EXPECT_EQ(answerOfTask, 2);
    EXPECT_EQ(sleeps, 121);
    EXPECT_EQ(sleptMilliseconds, 121000);
    EXPECT_TRUE(
        Lines(Level::Warning)
            .contains(QStringLiteral("VizuTask.ShowTaskOptionalDialog : Dialog failed to become visible, "
                                     "assuming cancel for result.")));
    // Giving up also withdraws the request, so the late tick below finds nothing to show.
    EXPECT_EQ(task->GetMessageDialogProperties(), nullptr);
    Tick(task);
    EXPECT_TRUE(shownDialogs.empty());
}

// The timer is off while the first dialog is open, so a second message meets the same condition as
// a task without a timer and logs the same two warnings.
TEST_F(TaskDialogTest, SecondMessageWhileTheFirstDialogIsOpenIsGivenUp)
{
    std::atomic<bool> secondDone{false};
    const auto task = Start(4, [&](TestTask& self) {
        self.ShowTaskDialog(500, nullptr, QStringLiteral("AssignmentExportComplete"), false);
        self.ShowTaskDialog(500, nullptr, QStringLiteral("ScriptReport_ScriptWarnings"), false);
        secondDone = true;
        self.Gate();
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return Filed(task); }));
    answer = [&](const VizuGUIConstUtil_UI::DialogRequest&) {
        // Keeps the first dialog open until the body is past its second request. The result is not
        // looked at here; the assertion after the tick catches a wait that ran out.
        WaitFor([&] { return secondDone.load(); });
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
    };
    Tick(task);
    ASSERT_TRUE(secondDone);
    // One more tick shows that the second message was dropped and not merely postponed.
    Tick(task);
    ASSERT_EQ(shownDialogs.size(), 1u);
    EXPECT_EQ(shownDialogs[0].textKey, QStringLiteral("AssignmentExportComplete"));
    EXPECT_EQ(Lines(Level::Warning),
              (QStringList{QStringLiteral("VizuTask.ShowTaskDialog : Task timer was turned off."),
                           QStringLiteral("VizuTask.ShowTaskDialog : Dialog failed to become visible.")}));
}

// Two ways for a dialog to fail: the call reports that nothing was shown, or it throws. Both must
// reach the task as cancel (2), and neither may leave the timer switched off.
TEST_F(TaskDialogTest, DialogThatCannotBeShownAnswersCancelAndTheTimerRunsOn)
{
    const std::vector<std::pair<const char*, std::function<VizuGUIConstUtil_UI::DialogAnswer()>>> failures{
        {"not shown",
         [] {
             // OK and a ticked box are given on purpose: with the last value false neither may
             // count, so the preference stays 0.
             return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, true, false};
         }},
        {"raises",
         []() -> VizuGUIConstUtil_UI::DialogAnswer { throw IOException(QStringLiteral("no display")); }},
    };
    int32_t key = 30;
    for (const auto& [name, failure] : failures) {
        SCOPED_TRACE(name);
        answerOfTask = -1;
        // The init-capture is there because a plain capture of a structured binding is not allowed
        // before C++20.
        answer = [&fail = failure](const VizuGUIConstUtil_UI::DialogRequest&) { return fail(); };
        const auto task = AskQuestion(++key, TestTask::GetDialogKey(kAddAssignment));
        ASSERT_TRUE(WaitFor([&] { return Filed(task); }));
        Tick(task);
        ASSERT_TRUE(WaitFor([&] { return answerOfTask >= 0; }));
        EXPECT_EQ(answerOfTask, 2);
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kNeverShowAddAssignment, false).ToInt32(), 0);
        EXPECT_EQ(task->Timer()->GetMode(), VizuTaskTimer::e_Mode::Multiple);
        EXPECT_TRUE(task->Timer()->IsEnabled());
        ASSERT_TRUE(WaitFor([&] { return !task->IsRunning(); }));
    }
}

// A stop ends the wait with 0, which is distinct from the 2 of a cancel, so a caller can tell the
// two apart.
TEST_F(TaskDialogTest, TaskStoppedWhileItsRequestWaitsGetsNoAnswerAndTheDialogIsNeverShown)
{
    const auto task = AskQuestion(5, TestTask::GetDialogKey(kAddAssignment));
    // A sleep shows that the body is already waiting for its answer and has not merely filed the
    // request.
    ASSERT_TRUE(WaitFor([&] { return Filed(task) && sleeps > 0; }));
    task->Stop();
    ASSERT_TRUE(WaitFor([&] { return answerOfTask >= 0; }));
    EXPECT_EQ(answerOfTask, 0);
    EXPECT_TRUE(
        Lines(Level::Warning).contains(QStringLiteral("VizuTask.ShowTaskOptionalDialog ~ Quitting thread.")));
    EXPECT_NE(task->GetMessageDialogProperties(), nullptr) << "the request is left behind";
    // The request still exists, so the empty list below means that the tick passed over a stopped
    // task's request.
    Tick(task);
    EXPECT_TRUE(shownDialogs.empty());
    EXPECT_EQ(session->Count(QStringLiteral("Finished Task")), 1);
}

TEST_F(TaskDialogTest, NeverShowKeysOfTaskDialogs)
{
    const QStringList dialogKeys{
        "AssignmentExportComplete",      "AssignmentImportComplete",      "CreateFrettleSetAddAssignment",
        "GenerateDocument_OpenDocument", "ScriptOutput_NoContentStories", "ScriptOutput_NoStories",
        "ScriptOutput_MissingFonts",     "ScriptInput_MissingFonts",      "ScriptInput_NotSelfContained",
        "ScriptReport_ScriptErrors",     "ScriptReport_ScriptWarnings"};
    // An entry that is already in the list must survive: the keys are appended, giving 1 + 11 = 12
    // in the order of dialogKeys.
    QStringList output{QStringLiteral("QM1.9.0_NeverShowWarning_Save")};
    TestTask::GenDialogKeys(output, dialogKeys);
    ASSERT_EQ(output.size(), 12);
    EXPECT_EQ(output[0], QStringLiteral("QM1.9.0_NeverShowWarning_Save"));
    for (int i = 0; i < dialogKeys.size(); ++i)
        EXPECT_EQ(output[i + 1], QStringLiteral("VizuTaskThread_NeverShowWarning_") + dialogKeys[i]);
    TestTask::GenDialogKeys(output, {});
    EXPECT_EQ(output.size(), 12);

    EXPECT_EQ(TestTask::GetDialogKey(kAddAssignment), kNeverShowAddAssignment);
    // Without a session the key comes back empty and an error is logged, instead of a key that
    // could be stored under.
    VizuModule_Tasks::Takedown();
    EXPECT_EQ(TestTask::GetDialogKey(kAddAssignment), QString());
    EXPECT_EQ(Lines(Level::Error), QStringList{QStringLiteral("VizuTask.GetDialogKey : Session Is nil.")});
    // Puts back the session that was taken down above.
    VizuModule_Tasks::Setup(session);
}

} // namespace
