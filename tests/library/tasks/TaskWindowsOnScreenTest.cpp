// Real tasks on their own threads with their timers ticking on the main
// thread, on a display server (Xvfb, xcb): the dialogs a task asks for open
// in their windows and a click answers the task, and the progress window
// shows the task (saved as screenshots in English and German) until its
// Cancel stops it. Offscreen the suites skip themselves; the program's
// "_on_screen" test runs them under xvfb-run.

#include "../ui/DialogWindowTestSupport.h"
#include "common/PrivatePreferences.h"
#include "common/ProgramLanguages.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "library/ui/VizuProgressWheel.h"
#include "TaskTestSupport.h"
#include "tests/common/TestPaths.h"

#include <optional>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace tasktest;

namespace {

// Lets tasks and windows meet through shared records. A body on the task's thread fills a record
// and stores it in the task; a timer tick on the main thread picks it up and opens or updates a
// window; the click made by the test goes back through the record to the waiting body, which
// leaves it in an atomic for the test to check. A handler for a dialog has to be registered before
// the task that asks for it is started. The layout tests skip the task and give their records
// straight to a progress window.
const QString kAddAssignment = QStringLiteral("CreateFrettleSetAddAssignment");
// The preference under which the answer is remembered. The private preferences, the requests and
// the test of a remembered answer have to use the same key.
const QString kNeverShowAddAssignment =
    QStringLiteral("VizuTaskThread_NeverShowWarning_CreateFrettleSetAddAssignment");

// Frees the busy key when the task's thread leaves its body, stopped or not.
class BusyScope
{
public:
    // SetBusy takes the member, because the parameter has already been moved from.
    explicit BusyScope(QString key) : m_Key(std::move(key)) { VizuConstUtil_Busy::SetBusy(m_Key); }
    // A stop leaves the body as an exception thrown from a sleep, and unwinding runs this
    // destructor too.
    ~BusyScope() { VizuConstUtil_Busy::SetFree(m_Key); }
    // A copy would free the key a second time, possibly while the work is still going on.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QString m_Key;
};

// The timer ticks with the event loop, dialogs open in their windows, and
// the texts come from both text systems.
class TaskWindowsFixture : public TaskFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        // Has to come first: it installs the scripted answers, the silent pump and the counted
        // sleep that the next lines replace.
        TaskFixture::SetUp();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuModule_Tasks::Testing::SetEventPump({});
        // Task sleeps take a twentieth of their time: a task polls for its
        // dialog every 50 ms and gives up after 6 s, against ticks of 200 ms.
        VizuTask::SetTestSleep([this](int32_t milliseconds) {
            sleeps += 1;
            // The division drops the remainder: 50 becomes 2 and 20 becomes 1, while 5 becomes 0
            // and is raised to 1, so that a polling loop still gives up the processor.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, milliseconds / 20)));
        });
        // Created here and not with the fixture, so that a skipped test never touches the
        // preferences.
        preferences.emplace(QStringList{kNeverShowAddAssignment});
        qmtest::SetupProgramLocalization();
        // Each test starts in English; the layout tests switch the language themselves.
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        QDir().mkpath(qmtest::paths::Screenshots());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp has skipped the test, and then there is
        // nothing to take down.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        // Ends the tasks first, as their threads may still use the texts and preferences released
        // below.
        TaskFixture::TearDown();
        qmtest::TakedownProgramLocalization();
        preferences.reset();
    }

    std::optional<qmtest::PrivatePreferences> preferences;
};

class TaskRequestsOnScreen : public TaskWindowsFixture
{
protected:
    // Files a request from the task's thread as the task's own record and
    // waits for the answer, as a task waits for an optional dialog.
    static e_DialogResult Ask(TestTask& task, const std::function<void(VizuMessageDialogProperties&)>& fill)
    {
        // Shared, because the timer's tick and this thread use the record at the same time.
        auto record = std::make_shared<VizuMessageDialogProperties>();
        fill(*record);
        record->SetResult(e_DialogResult::OK);
        // The OK set above is only a starting value; the answer counts once this flag turns true.
        record->SetResultSet(false);
        task.p_MessageDialogProperties.store(record);
        // Turned on last, when the record is complete and already in its place in the task.
        record->SetShow(true);
        // The loop has no limit of its own: it ends with the answer, or with a stop, which leaves
        // through Sleep.
        while (!record->ResultSet())
            task.Sleep(20);
        // Takes the answered request away from later ticks; the local pointer keeps the record
        // alive for its result.
        task.p_MessageDialogProperties.store(nullptr);
        return record->Result();
    }
    // The message windows that opened.
    int Opened(const QString& kind) const
    {
        // Counts log lines since the test began, so the windows of several requests in one test
        // add up.
        return static_cast<int>(
            log.Messages(Level::Info).filter(QStringLiteral(".HandleEvent_Open : Showing ") + kind).size());
    }

    // The result as a number, -1 while there is none: 1 is OK, 2 Cancel and 3 Alternate. It hides
    // the fixture's member of the same name, whose dialog script is not in use here.
    std::atomic<int> answer{-1};
};

TEST_F(TaskRequestsOnScreen, PlainOptionalAndDetailsRequestsOpenTheirWindowsAndAClickAnswers)
{
    // Plain: the task goes on once the dialog is on screen.
    std::atomic<bool> wentOn{false};
    QString shownTitle;
    qmtest::WhenOnScreen<VizuDialog_Message>([&](VizuDialog_Message& window) {
        shownTitle = window.windowTitle().remove(QStringLiteral("[*]"));
        // The window stays open until the body has moved on, which shows that a plain dialog does
        // not hold the task until the click.
        EXPECT_TRUE(WaitFor([&] { return wentOn.load(); }));
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    const auto plain = Start(1, [&](TestTask& task) {
        task.ShowTaskDialog(560, nullptr, QStringLiteral("CreateFrettleSetNotCompleted"), true);
        wentOn = true;
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return plain->HasEnded(); }, 10000));
    EXPECT_EQ(shownTitle,
              VizuConstUtil_Language::GetTextTitle(QStringLiteral("CreateFrettleSetNotCompleted"), false));

    // Optional: the click is the task's answer.
    qmtest::WhenOnScreen<VizuDialog_Message>(
        [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnAlternate(), Qt::LeftButton); });
    const auto optional = Start(2, [&](TestTask& task) {
        answer = static_cast<int>(task.ShowTaskOptionalDialog(
            550, nullptr, kAddAssignment, true, QStringLiteral("Yes"), QStringLiteral("No"),
            QStringLiteral("Cancel"), kNeverShowAddAssignment));
        return true;
    });
    // The body writes the answer only after the dialog call has returned, so any value from 0 up
    // means that the click has arrived.
    ASSERT_TRUE(WaitFor([&] { return answer >= 0; }, 10000));
    EXPECT_EQ(answer, 3);

    // Details: the list shows the record's lines.
    answer = -1;
    QStringList rows;
    qmtest::WhenOnScreen<VizuDialog_Details>([&](VizuDialog_Details& window) {
        for (int row = 0; row < window.lsbDetails()->topLevelItemCount(); ++row)
            rows << window.lsbDetails()->topLevelItem(row)->text(0);
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    Start(3, [&](TestTask& task) {
        // Ask files the record by hand, because it needs the detail lines set on it directly.
        answer = static_cast<int>(Ask(task, [](VizuMessageDialogProperties& record) {
            record.SetWidth(650);
            record.SetTextKey(QStringLiteral("ScriptWarnings"));
            record.SetOKKey(QStringLiteral("OK"));
            record.SetCancelKey(QStringLiteral("Cancel"));
            record.SetShowExplanation(true);
            record.SetShowDetails(true);
            record.SetDetails({QStringLiteral("Warning 1"), QStringLiteral("Warning 2")});
        }));
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return answer >= 0; }, 10000));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(rows, QStringList({"Warning 1", "Warning 2"}));
    // The plain and the optional request make two; the details request is logged under its own
    // kind.
    EXPECT_EQ(Opened(QStringLiteral("Message Dialog")), 2);
    EXPECT_EQ(Opened(QStringLiteral("Details Dialog")), 1);
}

TEST_F(TaskRequestsOnScreen, ARecordBothOptionalAndDetailsOpensTheOptionalDialog)
{
    bool boxShown = false;
    qmtest::WhenOnScreen<VizuDialog_Message>([&](VizuDialog_Message& window) {
        // The box for not showing the dialog again marks the optional form. isHidden asks for the
        // control's own state, not whether it is on screen at this moment.
        boxShown = !window.cbxNeverShowAgain()->isHidden();
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    Start(4, [&](TestTask& task) {
        answer = static_cast<int>(Ask(task, [](VizuMessageDialogProperties& record) {
            record.SetWidth(550);
            record.SetTextKey(kAddAssignment);
            record.SetOKKey(QStringLiteral("Yes"));
            record.SetIsOptional(true);
            record.SetPreferenceKey(kNeverShowAddAssignment);
            record.SetShowDetails(true);
            record.SetDetails({QStringLiteral("not shown")});
        }));
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return answer >= 0; }, 10000));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(Opened(QStringLiteral("Details Dialog")), 0);
}

TEST_F(TaskRequestsOnScreen, ARememberedAnswerIsGivenInTheSameTickWithoutAWindow)
{
    // Stores 3, the number of the Alternate answer, as if the user had chosen it earlier.
    VizuModule_Preferences::SetUserPref(kNeverShowAddAssignment, false, false, 3);
    const auto task = Start(5, [&](TestTask& self) {
        answer = static_cast<int>(self.ShowTaskOptionalDialog(
            550, nullptr, kAddAssignment, true, QStringLiteral("Yes"), QStringLiteral("No"),
            QStringLiteral("Cancel"), kNeverShowAddAssignment));
        return true;
    });
    // The test ticks the timer itself.
    task->Timer()->SetPeriod(600000);
    ASSERT_TRUE(WaitFor([&] {
        const auto request = task->GetMessageDialogProperties();
        return request && request->Show();
    }));
    // Holding the record keeps it readable for the checks, even if the task lets go of it once it
    // is answered.
    const auto request = task->GetMessageDialogProperties();
    Tick(task);
    // The request counts as shown although no window opened. These checks follow the tick without
    // a wait, since the answer has to come within it.
    EXPECT_TRUE(request->Visible());
    EXPECT_TRUE(request->ResultSet());
    EXPECT_EQ(request->Result(), e_DialogResult::Alternate);
    ASSERT_TRUE(WaitFor([&] { return answer >= 0; }));
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(Opened(QStringLiteral("Message Dialog")), 0);
}

TEST_F(TaskRequestsOnScreen, WithTheTimerOffTheTaskGetsCancelAtOnce)
{
    const auto task = Start(6, [&](TestTask& self) {
        // Keeps the body from asking until the test has turned the timer off.
        self.Gate();
        // Taken after the gate, whose own sleeps are counted too. An unchanged count shows that
        // the task did not poll for an answer even once.
        const int before = sleeps;
        answer = static_cast<int>(self.ShowTaskOptionalDialog(
            550, nullptr, kAddAssignment, true, QStringLiteral("Yes"), QStringLiteral("No"),
            QStringLiteral("Cancel"), kNeverShowAddAssignment));
        EXPECT_EQ(sleeps, before);
        return true;
    });
    task->Timer()->TurnOff();
    task->Open();
    ASSERT_TRUE(WaitFor([&] { return answer >= 0; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(Opened(QStringLiteral("Message Dialog")), 0);
}

// ---- The progress window --------------------------------------------------------------

class ProgressWindowOnScreen : public TaskWindowsFixture
{
protected:
    static void Save(QWidget& window, const QString& name, const QString& language)
    {
        // The first two letters name the language: "wheel" with "de_DE" gives
        // library_progress_wheel_de.
        windowtest::SaveWindowScreenshot(
            window, QStringLiteral("library_progress_%1_%2").arg(name, language.left(2)));
    }
    static void ExpectNothingCut(const VizuProgressDialog& window)
    {
        // Text that needs more height than its label has would be cut off at the bottom.
        EXPECT_LE(windowtest::DrawnHeight(window.labExplanation()), window.labExplanation()->height());
        EXPECT_LE(window.bbnCancel()->sizeHint().width(), window.bbnCancel()->width());
        for (const QWidget* control :
             {static_cast<const QWidget*>(window.labMessage()),
              static_cast<const QWidget*>(window.labExplanation()),
              static_cast<const QWidget*>(window.bbnCancel()), static_cast<const QWidget*>(window.prbBusy()),
              static_cast<const QWidget*>(window.prwBusy())})
            if (!control->isHidden()) {
                // geometry() is relative to the parent, so for the window's direct children it
                // compares with the window's own rect().
                EXPECT_TRUE(window.rect().contains(control->geometry()));
            }
    }
};

// As the tasks publish them: saving a Frettle Set at 250 × 50 with the
// wheel, and scanning for installations at 450 with the bar and a line below.
TEST_F(ProgressWindowOnScreen, WheelAndBarInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        qmtest::UseBothTextSystems(language);
        {
            // Made after the language was switched, and anew for each layout, so nothing carries
            // over from an earlier one.
            VizuProgressDialog window(session);
            VizuProgressDialogProperties record;
            const QString text =
                VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingFrettleSet"), false);
            record.SetTitle(text);
            record.SetMessage(text);
            record.SetWidth(250);
            record.SetHeight(50);
            window.SetProperties(record);
            window.Show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Exposure only means that the window has appeared; the short wait lets sizes and
            // painting settle before they are measured and saved.
            QTest::qWait(100);
            // The asked height of 50 is not that of the whole window, which comes out at 95, 45
            // more.
            EXPECT_EQ(window.size(), QSize(250, 95));
            ExpectNothingCut(window);
            // Checked apart from ExpectNothingCut, which looks at the height of the explanation's
            // text but not of the message's.
            EXPECT_LE(windowtest::DrawnHeight(window.labMessage()), window.labMessage()->height());
            Save(window, QStringLiteral("wheel"), language);
        }
        {
            VizuProgressDialog window(session);
            VizuProgressDialogProperties record;
            record.SetTitle(
                VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_RescanInDesignVersions"), false));
            record.SetShowProgressBar(true);
            record.SetShowExplanation(true);
            record.SetExplanation(QStringLiteral("InDesign® 7.5"));
            record.SetProgress(40);
            // Only a width is asked for; the height of 130 checked below is the window's own
            // choice for this layout.
            record.SetWidth(450);
            window.SetProperties(record);
            window.Show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(50);
            EXPECT_EQ(window.size(), QSize(450, 130));
            EXPECT_EQ(window.prbBusy()->value(), 40);
            ExpectNothingCut(window);
            EXPECT_LE(windowtest::DrawnHeight(window.labMessage()), window.labMessage()->height());
            Save(window, QStringLiteral("bar"), language);
            // No task stands behind this window, so the click only puts it into its canceling
            // state, whose text has to fit as well.
            QTest::mouseClick(window.bbnCancel(), Qt::LeftButton);
            QTest::qWait(50);
            EXPECT_LE(windowtest::DrawnHeight(window.labMessage()), window.labMessage()->height());
            Save(window, QStringLiteral("canceling"), language);
        }
    }
}

// Every busy message the tasks publish at 250 pixels shows whole on its one
// line: the window grows for a message wider than its label, and goes back to
// the asked width for a shorter one.
TEST_F(ProgressWindowOnScreen, ABusyMessageWiderThanItsWindowWidensItInBothLanguages)
{
    const QStringList keys{QStringLiteral("Busy_SavingFrettleSet"), QStringLiteral("Busy_LoadingAssignment"),
                           QStringLiteral("Busy_SavingAssignment"),
                           QStringLiteral("Busy_SendingBackAssignment")};
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        qmtest::UseBothTextSystems(language);
        // One window takes all the messages in turn, so each record has to resize it from whatever
        // width the last one left.
        VizuProgressDialog window(session);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QString& key : keys) {
            SCOPED_TRACE((language + QLatin1Char(' ') + key).toStdString());
            VizuProgressDialogProperties record;
            const QString text = VizuConstUtil_Language::GetTextMessage(key, false);
            record.SetTitle(text);
            record.SetMessage(text);
            record.SetWidth(250);
            record.SetHeight(50);
            window.SetProperties(record);
            // The display server may still report a size asked for before.
            const int advance = QFontMetrics(window.labMessage()->font()).horizontalAdvance(text);
            (void)QTest::qWaitFor([&] { return advance <= window.labMessage()->width(); }, 2000);
            EXPECT_GE(window.width(), 250);
            // Compares the text's width on a single line with the label's, so a message that would
            // have to wrap or be cut fails.
            EXPECT_LE(advance, window.labMessage()->width());
            ExpectNothingCut(window);
            // One picture for each language is enough; the other messages are only measured.
            if (key == QStringLiteral("Busy_SendingBackAssignment"))
                Save(window, QStringLiteral("sendback"), language);
        }
        VizuProgressDialogProperties shorter;
        shorter.SetMessage(QStringLiteral("OK"));
        shorter.SetWidth(250);
        shorter.SetHeight(50);
        window.SetProperties(shorter);
        (void)QTest::qWaitFor([&] { return window.width() == 250; }, 2000);
        // Exactly 250 here, where the longer messages were allowed more: the growth must not
        // remain.
        EXPECT_EQ(window.width(), 250);
    }
}

TEST_F(ProgressWindowOnScreen, CancelStopsARealTaskWithinTwoTicks)
{
    std::atomic<int> steps{0};
    const auto task = Start(7, [&](TestTask& self) {
        // Declared first, so the key stays busy until the body is left, by its end or by a stop.
        const BusyScope busy(QStringLiteral("SaveAssignment"));
        auto progress = std::make_shared<VizuProgressDialogProperties>();
        progress->SetTitle(QStringLiteral("Saving"));
        progress->SetShowProgressBar(true);
        // Stored once and then changed in place, so the ticks read the progress from the same
        // record the loop writes to.
        self.p_ProgressDialogProperties.store(progress);
        // Works until stopped; a stop ends the task at its next sleep.
        for (int step = 0; step < 1000000; ++step) {
            // The remainder keeps the bar between 0 and 99: step 250 shows 50.
            progress->SetProgress(step % 100);
            steps = step;
            VizuTask::SleepCurrentThread(5);
        }
        return true;
    });
    // A QPointer turns null when the window is deleted, so the checks after the cancel can still
    // ask about it.
    const QPointer<VizuProgressDialog> window = task->Timer()->GetProgressDialog().get();
    ASSERT_TRUE(WaitFor([&] { return window && window->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    EXPECT_TRUE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SaveAssignment")));

    // Taken right before the click, so that only ticks from then on are counted.
    const int ticksBefore = session->Count(QStringLiteral("Running Task"));
    QTest::mouseClick(window->bbnCancel(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !task->IsRunning(); }, 5000));
    // At most one tick may still report the task as running, because the one that stops it is
    // added below to reach the limit of two.
    const int ticksAfter = session->Count(QStringLiteral("Running Task")) - ticksBefore;
    // The stopping tick reports "Finished Task" instead of "Running Task".
    EXPECT_LE(ticksAfter + 1, 2);
    EXPECT_TRUE(task->IsCanceled());
    // IsRunning turns false before the thread has left its body. The busy key is freed on that
    // thread, so the end has to be awaited before the key is checked.
    ASSERT_TRUE(WaitFor([&] { return task->HasEnded(); }));
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SaveAssignment")));
    // Either outcome will do: the window may be deleted by now or just hidden.
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
    EXPECT_EQ(session->Count(QStringLiteral("Finished Task")), 1);
}

} // namespace
