// The preferences window on a display: every page and the busy row in English
// and German, each text fitting its control; and the busy row's behaviour.

#include "app/application/QMMenuBar.h"
#include "common/RunningTask.h"
#include "library/tasks/VizuTask.h"
#include "PreferencesTestSupport.h"
#include "ui/QMModule_UI.h"

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <string>
#include <vector>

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

// The window as a user works it by keys alone, each press going through the
// window system, in both languages: Return presses OK, which hides the
// window, from whichever control that does not take Return; Alt and a
// caption's marked letter presses its control; Tab reaches the icon
// buttons, the busy row's Cancel among them, and Space presses the one with
// the focus, which shows it. Escape finds no cancel button and leaves the
// window open.
TEST_F(PreferencesBusy, OnScreenTheWindowAnswersTheKeysAUserPresses)
{
    SKIP_WITHOUT_X_SERVER();
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    struct Case
    {
        const char* name;
        // Tab goes to the busy row's Cancel first, while a task runs; else the keys start at the first focus.
        bool tabToBusyCancel;
        Keys english;
        Keys german;
        const char* outcome;
    };
    const Keys space = {{Qt::Key_Space, {}}};
    const Keys ret = {{Qt::Key_Return, {}}};
    const Keys tabThenReturn = {{Qt::Key_Tab, {}}, {Qt::Key_Return, {}}};
    const Case cases[] = {
        {"Tab off OK, Return", false, tabThenReturn, tabThenReturn, "hidden"},
        {"Return on the busy row's Cancel", true, ret, ret, "hidden"},
        // The letter as the caption shows it (Qt::Key_unknown stands for it).
        {"Alt and the letter of Wrap Text",
         false,
         {{Qt::Key_unknown, Qt::AltModifier}},
         {{Qt::Key_unknown, Qt::AltModifier}},
         "wrap toggled"},
        {"Tab to the busy row's Cancel, Space", true, space, space, "task stopped"},
        {"Escape", false, {{Qt::Key_Escape, {}}}, {{Qt::Key_Escape, {}}}, ""},
    };
    for (const char* code : {"en_US", "de_DE"}) {
        UseLanguage(QString::fromLatin1(code));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + ": " + c.name);
            ASSERT_TRUE(Shown());
            ASSERT_TRUE(windowtest::WaitFor([this] { return window->isVisible(); }));
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            auto task = std::make_shared<StoppableTask>();
            if (c.tabToBusyCancel) {
                VizuModule_Tasks::SetCurrentTask(task);
                session->NotifyAllListeners(QStringLiteral("Running Task"));
                VizuButton* target = window->bbnCancel();
                for (int presses = 0; presses < 80 && !target->hasFocus(); ++presses)
                    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
                EXPECT_TRUE(target->hasFocus());
                const QImage focused = target->grab().toImage();
                windowtest::SaveWindowScreenshot(
                    *window, ShotName(QStringLiteral("preferences_focus_on_busy_cancel")));
                target->clearFocus();
                EXPECT_NE(target->grab().toImage(), focused) << "the focus does not show";
                target->setFocus(Qt::TabFocusReason);
            }
            const bool wrapped = window->cbxAppearance_WrapText()->isChecked();
            const bool german = QString::fromLatin1(code).startsWith(QLatin1String("de"));
            const QKeySequence wrapLetter = QKeySequence::mnemonic(window->cbxAppearance_WrapText()->text());
            ASSERT_FALSE(wrapLetter.isEmpty());
            for (const auto& [key, modifiers] : german ? c.german : c.english)
                QTest::keyClick(window->windowHandle(), key == Qt::Key_unknown ? wrapLetter[0].key() : key,
                                modifiers);
            // A mnemonic presses its control after a short animation; the other keys act as they arrive.
            const auto toggled = [&] { return window->cbxAppearance_WrapText()->isChecked() != wrapped; };
            static_cast<void>(QTest::qWaitFor(toggled, std::string(c.outcome) == "wrap toggled" ? 5000 : 0));
            const char* outcome = !window->isVisible() ? "hidden"
                                  : task->stops > 0    ? "task stopped"
                                  : toggled()          ? "wrap toggled"
                                                       : "";
            EXPECT_STREQ(outcome, c.outcome);
            EndTask();
            session->Destructor();
            sessions.clear();
            windowtest::FlushEvents();
        }
    }
}

// The story editor leaves the shared bar's insert commands enabled, among
// them Shift+Tab for a right indent tab; the window's hidden bar has them
// too, and Shift+Tab still goes back the way Tab came.
TEST_F(PreferencesBusy, OnScreenShiftTabGoesBackWhileTheStoryEditorsInsertCommandsAreOn)
{
    SKIP_WITHOUT_X_SERVER();
    const MenuItemPtr edit = QMMenuBar::Instance()->Child(QStringLiteral("EditMenu"));
    ASSERT_TRUE(edit);
    QMModule_UI::AddMenuGroup_InsertChars(edit);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        edit->Child(QString::fromLatin1(name))->SetEnabled(true);
    ASSERT_TRUE(Shown());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    ASSERT_NE(visited.front(), visited.back());
    for (auto back = visited.rbegin() + 1; back != visited.rend(); ++back) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *back) << std::distance(visited.rbegin(), back);
    }
}

// Edit > Preferences from a window the user types in: the keys go to the
// preferences next, though a window manager gives a utility window no focus
// of its own accord.
TEST_F(PreferencesBusy, OnScreenEditPreferencesTakesTheKeyboardFromTheWindowBefore)
{
    SKIP_WITHOUT_X_SERVER();
    ASSERT_TRUE(StartWindow());
    QWidget before;
    before.setWindowTitle(QStringLiteral("Frettling Window"));
    before.show();
    before.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    ShowWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::activeWindow(), window);
}

// Where Tab stops on a page, from the tab bar round to it again.
std::vector<QWidget*> TabStops(QMPreferencesWindow& window)
{
    QWidget* bar = window.tbpPreferences()->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> stops;
    for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused == bar) break;
        stops.push_back(focused);
    }
    return stops;
}

// The controls of the page a user reaches by Tab: every one shown and
// enabled that takes the keyboard (of a set of radio buttons the chosen one).
std::set<QWidget*> Reachable(QWidget* page)
{
    std::set<QWidget*> controls;
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (const auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked()) continue;
        controls.insert(control);
    }
    return controls;
}

// Tab goes as a reader reads each page in both languages: down row by row,
// along a row from left to right, then to OK; it reaches every control of
// the page. A control stands in the row of the one before when their heights
// on the screen overlap.
TEST_F(PreferencesBusy, OnScreenTabGoesDownThePageRowByRowAndLeftToRightWithinARow)
{
    SKIP_WITHOUT_X_SERVER();
    // The font size menu and the opacity slider share rows with their boxes.
    SetPref(QStringLiteral("QM1.9.0_NoteOpacity"), true);
    SetPref(QStringLiteral("QM1.2.2_UseMinFontSize"), true);
    for (const char* code : {"en_US", "de_DE"}) {
        UseLanguage(QString::fromLatin1(code));
        ASSERT_TRUE(Shown());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        for (int page = 0; page < window->tbpPreferences()->count(); ++page) {
            SCOPED_TRACE(std::string(code) + ", page " + std::to_string(page));
            window->tbpPreferences()->setCurrentIndex(page);
            const std::vector<QWidget*> stops = TabStops(*window);
            ASSERT_FALSE(stops.empty());
            EXPECT_EQ(stops.back(), window->psbOk());
            const std::set<QWidget*> reached(stops.begin(), stops.end() - 1);
            EXPECT_EQ(reached, Reachable(window->tbpPreferences()->currentWidget()));
            for (size_t i = 1; i < stops.size(); ++i) {
                const QRect before(stops[i - 1]->mapToGlobal(QPoint(0, 0)), stops[i - 1]->size());
                const QRect after(stops[i]->mapToGlobal(QPoint(0, 0)), stops[i]->size());
                const bool sameRow = after.top() <= before.bottom() && before.top() <= after.bottom();
                const bool inOrder = sameRow ? after.left() > before.left() : after.top() > before.bottom();
                EXPECT_TRUE(inOrder) << stops[i - 1]->objectName().toStdString() << " then "
                                     << stops[i]->objectName().toStdString();
            }
        }
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
    }
}

// Ctrl+Tab turns to the next page and Ctrl+Shift+Tab to the one before,
// round at either end, wherever the keyboard is: on the tab bar, on a page's
// control, on OK.
TEST_F(PreferencesBusy, OnScreenControlTabTurnsThePagesFromWhereverTheKeyboardIs)
{
    SKIP_WITHOUT_X_SERVER();
    struct Case
    {
        const char* from;
        int page;
        bool back;
        int turnedTo;
    };
    const Case cases[] = {
        {"tab bar", 0, false, 1}, {"tab bar", 0, true, 3}, {"control", 1, false, 2}, {"control", 3, false, 0},
        {"control", 2, true, 1},  {"OK", 0, false, 1},     {"OK", 3, false, 0},      {"OK", 1, true, 0},
    };
    ASSERT_TRUE(Shown());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " on page " + std::to_string(c.page) + (c.back ? ", back" : ""));
        window->tbpPreferences()->setCurrentIndex(c.page);
        QWidget* from = window->psbOk();
        if (std::string(c.from) == "tab bar") from = window->tbpPreferences()->tabBar();
        if (std::string(c.from) == "control") {
            const std::set<QWidget*> controls = Reachable(window->tbpPreferences()->currentWidget());
            ASSERT_FALSE(controls.empty());
            from = *controls.begin();
        }
        from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), from);
        if (c.back)
            QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(window->tbpPreferences()->currentIndex(), c.turnedTo);
    }
}

} // namespace
