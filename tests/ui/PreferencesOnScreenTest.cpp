// The preferences window on a display: every page and the busy row in English
// and German, each text fitting its control; and the busy row's behaviour.

#include "common/RunningTask.h"
#include "library/tasks/VizuTask.h"
#include "PreferencesTestSupport.h"

#include <QProgressBar>

using namespace prefstest;

namespace {

using PreferencesBusy = PreferencesFixture;

// A task the task module reports as running, with its message.
void RunTask(const QString& message)
{
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    VizuTask::SetTaskMessage(message);
}

void EndTask()
{
    VizuModule_Tasks::SetCurrentTask(nullptr);
}

// The controls a running task disables: the installations and what acts on the open assignment.
std::vector<QWidget*> BusyDisabled(const QMPreferencesWindow& w)
{
    return {w.lsbInDesign_InDesignExecutables(),
            w.bbnInDesign_AddInDesignExecutable(),
            w.bbnInDesign_RemoveInDesignExecutable(),
            w.bbnInDesign_RescanInDesignExecutables(),
            w.cbxAppearance_ShowMasterStories(),
            w.cbxAppearance_ShowPasteboardStories(),
            w.cbxAppearance_IgnoreEmptyStories(),
            w.cbxAppearance_IgnoreLockedStories(),
            w.cbxAppearance_ShowStoryOverlays(),
            w.pomAppearance_SortStories(),
            w.cbxAppearance_ShowTags(),
            w.cbxAppearance_ShowInvisibles(),
            w.cbxAppearance_ShowStyle(),
            w.cbxAppearance_DisplayLightColoredFontsDarker(),
            w.cbxAppearance_MinFontSize(),
            w.pomAppearance_MinFontSize(),
            w.cbxAppearance_WrapText(),
            w.cbxAppearance_ShowNotes(),
            w.cbxAppearance_NoteShadows(),
            w.cbxAppearance_NoteOpacity(),
            w.sldAppearance_NoteOpacityPercent()};
}

TEST_F(PreferencesBusy, ARunningTaskShowsTheRowAndDisablesWhatActsOnTheAssignmentUntilTheFirstRefreshAfterIt)
{
    ASSERT_TRUE(StartWindow());
    SetPref(QStringLiteral("QM1.9.0_NoteOpacity"), true);
    SetPref(QStringLiteral("QM1.2.2_UseMinFontSize"), true);
    ShowWindow();
    RunTask(QStringLiteral("Sending Log..."));
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    EXPECT_TRUE(window->prbBusy()->isVisibleTo(window));
    EXPECT_TRUE(window->bbnCancel()->isVisibleTo(window));
    EXPECT_TRUE(window->labStatus()->isVisibleTo(window));
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("Sending Log..."));
    for (QWidget* control : BusyDisabled(*window))
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The original text only notifies; the Advanced page and OK stay usable.
    EXPECT_TRUE(window->cbxAppearance_ShowOriginalText()->isEnabled());
    EXPECT_TRUE(window->bbnAdvanced_EnableLogging()->isEnabled());
    EXPECT_TRUE(window->psbOk()->isEnabled());

    // A message that changes only in letter case is shown as it now reads.
    VizuTask::SetTaskMessage(QStringLiteral("SENDING LOG..."));
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("SENDING LOG..."));

    EndTask();
    session->NotifyAllListeners(QStringLiteral("Finished Task"));
    EXPECT_FALSE(window->prbBusy()->isVisibleTo(window));
    EXPECT_FALSE(window->bbnCancel()->isVisibleTo(window));
    EXPECT_TRUE(window->labStatus()->text().isEmpty());
    for (QWidget* control : BusyDisabled(*window)) {
        if (control == window->bbnInDesign_RemoveInDesignExecutable()) continue;
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
}

// A task whose stop is counted.
class StoppableTask : public qmtest::RunningTask
{
public:
    void Stop() override { ++stops; }
    int stops = 0;
};

TEST_F(PreferencesBusy, TheCancelButtonStopsTheCurrentTask)
{
    ASSERT_TRUE(Shown());
    auto task = std::make_shared<StoppableTask>();
    VizuModule_Tasks::SetCurrentTask(task);
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    sessiontest::RecordingListener listener(QStringLiteral("listener"));
    session->AttachListener(&listener);
    QTest::mouseClick(window->bbnCancel(), Qt::LeftButton);
    EXPECT_EQ(task->stops, 1);
    EXPECT_TRUE(listener.messages.contains(QStringLiteral("Stopped Task")));
    session->DetachListener(&listener);
    EndTask();
}

TEST_F(PreferencesBusy, OnScreenEveryPageAndTheBusyRowFitInEnglishAndGerman)
{
    SKIP_WITHOUT_X_SERVER();
    const char* pages[] = {"appearance", "installations", "assignments", "advanced"};
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        ASSERT_TRUE(Shown());
        ASSERT_TRUE(windowtest::WaitFor([this] { return window->isVisible(); }));
        for (int page = 0; page < 4; ++page) {
            window->tbpPreferences()->setCurrentIndex(page);
            windowtest::FlushEvents();
            QTest::qWait(50);
            EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList()) << pages[page];
            windowtest::SaveWindowScreenshot(
                *window, ShotName(QStringLiteral("preferences_") + QString::fromLatin1(pages[page])));
        }
        window->tbpPreferences()->setCurrentIndex(0);
        RunTask(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SendingLog"), false));
        session->NotifyAllListeners(QStringLiteral("Running Task"));
        windowtest::FlushEvents();
        QTest::qWait(50);
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
        windowtest::SaveWindowScreenshot(*window, ShotName(QStringLiteral("preferences_busy")));
        EndTask();
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
    }
}

} // namespace
