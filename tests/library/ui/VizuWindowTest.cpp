// The base window: construction, its bond to the subject, and, under a real X
// server, closing, showing, frames, the busy form and the modal loop.

#include "framework/Exceptions.h"
#include "library/core/VizuModule_App.h"
#include "WindowTestSupport.h"

#include <atomic>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <thread>

namespace {

using namespace windowtest;
namespace WM = VizuModule_WindowManager;

const QRect kFirst(0, 0, 1280, 1024);
const QRect kSecond(1280, 0, 1024, 768);
const QString kDocumentKey = QStringLiteral("Test_WindowPosition_Document");

class BaseWindow : public WindowManagerFixture
{
protected:
    void TearDown() override
    {
        VizuModule_Tasks::SetCurrentTask(nullptr);
        WindowManagerFixture::TearDown();
    }

    // Made and registered as the session or an assignment makes its windows.
    TestWindow* Make(int32_t id, bool isMain = false, int32_t left = 100, int32_t top = 100)
    {
        auto* window = VizuWindow::New<TestWindow>(left, top, id, subject, isMain, events);
        WM::RegisterWindow(subject.get(), id, window);
        return window;
    }
    bool Listens(VizuListenerObj* window) const
    {
        return std::find(subject->listeners.begin(), subject->listeners.end(), window) !=
               subject->listeners.end();
    }

    std::shared_ptr<QStringList> events = std::make_shared<QStringList>();
};

TEST_F(BaseWindow, ConstructionPlacesListensAndRaisesSetupOnce)
{
    TestWindow* window = Make(10, false, 120, 50);
    EXPECT_EQ(window->topAtSetup, 65);
    EXPECT_EQ(window->geometry().left(), 120);
    EXPECT_TRUE(window->IsSetup());
    EXPECT_FALSE(window->IsMainWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Listens(window));
    EXPECT_EQ(*events, QStringList{"Setup"});
    EXPECT_EQ(Logged(QStringLiteral("VizuWindow.Constructor : Setup window: 10.")), 1);
}

TEST_F(BaseWindow, ASavedFrameWinsOverTheGivenPosition)
{
    WM::Testing::SetScreenAreas(WM::ScreenAreas{kFirst});
    VizuModule_Preferences::SetUserPref(kDocumentKey, false, false, QStringLiteral("300;200;500;400"));
    TestWindow* window = Make(10);
    EXPECT_EQ(window->geometry(), QRect(300, 200, 500, 400));
}

TEST_F(BaseWindow, ANilSubjectRaisesAndLeavesNoWindow)
{
    EXPECT_THROW(VizuWindow::New<TestWindow>(0, 0, 10, nullptr, false), NilObjectException);
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(BaseWindow, DeletingTheWindowDetachesItFromItsSubject)
{
    TestWindow* window = Make(10);
    WM::UnregisterWindow(subject.get(), 10);
    EXPECT_TRUE(Listens(window));
    FlushEvents();
    EXPECT_TRUE(subject->listeners.empty());
    EXPECT_EQ(*events, (QStringList{"Setup", "Takedown"}));
}

TEST_F(BaseWindow, AfterDestructorNothingReactsAndACloseGoesThrough)
{
    QPointer<TestWindow> window = Make(10);
    window->Destructor();
    events->clear();
    window->Notify(QStringLiteral("Changed"));
    window->Show();
    window->Clear();
    EXPECT_FALSE(window->isVisible());
    window->close();
    FlushEvents();
    EXPECT_FALSE(window);
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(BaseWindow, ATaskThreadHasItsWindowMadeOnTheMainThread)
{
    std::atomic<TestWindow*> made{nullptr};
    std::thread task([&] { made = Make(10); });
    EXPECT_TRUE(WaitFor([&] { return made.load() != nullptr; }));
    task.join();
    EXPECT_EQ(made.load()->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 10), made.load());
}

TEST_F(BaseWindow, ClearIsPassedOnOnlyWhileSetUp)
{
    TestWindow* window = Make(10);
    window->Clear();
    EXPECT_EQ(events->last(), QStringLiteral("Clear"));
}

// ---- Real windows ----------------------------------------------------------

class WindowOnScreen : public BaseWindow
{
protected:
    void SetUp() override
    {
        BaseWindow::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        VizuModule_App::SetAppQuitting(false);
    }
    TestWindow* Shown(int32_t id, bool isMain = false)
    {
        TestWindow* window = Make(id, isMain);
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        FlushEvents();
        return window;
    }
};

TEST_F(WindowOnScreen, ClosingHidesAndNotifiesAndShowBringsItBack)
{
    SKIP_WITHOUT_X_SERVER();
    QPointer<TestWindow> window = Shown(10);
    EXPECT_EQ(events->last(), QStringLiteral("UpdateUI: Set Document window to be showing."));
    events->clear();

    window->close();
    FlushEvents();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(subject->notifications.last(), QStringLiteral("Set Document window to be hidden."));
    EXPECT_EQ(*events, (QStringList{"CancelClose", "Close"}));

    window->Show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(events->last(), QStringLiteral("UpdateUI: Set Document window to be showing."));

    // A window whose handler refuses stays open.
    window->cancelClose = true;
    window->close();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowOnScreen, ClosingTheMainWindowAsksCancelQuitThenClosesAndQuits)
{
    SKIP_WITHOUT_X_SERVER();
    QPointer<TestWindow> main = Shown(1, true);
    events->clear();

    main->cancelQuit = true;
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(*events, (QStringList{"CancelClose", "CancelQuit"}));

    main->cancelQuit = false;
    main->cancelClose = true;
    events->clear();
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(*events, QStringList{"CancelClose"});
    EXPECT_EQ(
        Logged(QStringLiteral("VizuWindow.HandleEvent_CancelClose : Main window shouldn't be cancelling a "
                              "close, use CancelQuit instead!")),
        1);

    main->cancelClose = false;
    events->clear();
    main->close();
    FlushEvents();
    EXPECT_FALSE(main);
    EXPECT_EQ(*events, (QStringList{"CancelClose", "CancelQuit", "Close", "Quit"}));
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 1));
    EXPECT_EQ(subject->notifications.last(), QStringLiteral("Set Main window to be hidden."));
}

TEST_F(WindowOnScreen, WhileTheProgramQuitsNoWindowRefusesAndNoEventIsRaised)
{
    SKIP_WITHOUT_X_SERVER();
    QPointer<TestWindow> window = Shown(10);
    window->cancelClose = true;
    events->clear();
    VizuModule_App::SetAppQuitting(true);
    window->close();
    VizuModule_App::SetAppQuitting(false);
    FlushEvents();
    EXPECT_FALSE(window);
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(WindowOnScreen, FileQuitIsAlwaysHandled)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* window = Shown(10);
    events->clear();
    window->cancelQuit = true;
    EXPECT_TRUE(window->_FileQuit_Action());
    window->cancelQuit = false;
    EXPECT_TRUE(window->_FileQuit_Action());
    EXPECT_EQ(*events, (QStringList{"CancelQuit", "CancelQuit", "CancelClose", "Quit"}));
    EXPECT_TRUE(window->isVisible());

    EXPECT_TRUE(window->_HelpInfo_Action());
    EXPECT_TRUE(window->_HelpCheckForUpdates_Action());
    EXPECT_TRUE(WM::IsWindowShowing(subject.get(), 2004));
    EXPECT_EQ(subject->updateChecks, std::vector<bool>{false});
}

TEST_F(WindowOnScreen, FocusingShowsAHiddenWindowAndBringsItForward)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* other = Shown(11);
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    TestWindow* window = Make(10);
    WM::FocusRegisteredWindow(subject.get(), 10);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(subject->notifications.last(), QStringLiteral("Set Document window to be showing."));
    EXPECT_TRUE(WaitFor([&] { return WM::IsInForeground(window); }));
    EXPECT_FALSE(WM::IsInForeground(other));
    EXPECT_EQ(Logged(QStringLiteral("BringToForeground : Bringing window to foreground")), 1);
}

// Unmapped from outside, as a window manager that dropped it leaves it, the
// window is visible to the program alone; bringing it forward shows it again.
TEST_F(WindowOnScreen, FocusingShowsAgainAWindowThatIsNotOnTheScreen)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* window = Shown(10);
    const int unmapped =
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"),
                                                      QString::number(window->winId())});
    if (unmapped < 0) GTEST_SKIP() << "needs xdotool";
    ASSERT_EQ(unmapped, 0);
    ASSERT_TRUE(WaitFor([&] { return !window->windowHandle()->isExposed(); }));
    ASSERT_TRUE(window->isVisible());

    WM::FocusRegisteredWindow(subject.get(), 10);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(Logged(QStringLiteral("The window is not on the screen, showing it again")), 1);
}

TEST_F(WindowOnScreen, OnlyAShowingWindowStoresItsFrame)
{
    SKIP_WITHOUT_X_SERVER();
    WM::Testing::SetScreenAreas(WM::ScreenAreas{kFirst});
    TestWindow* window = Make(10);
    window->setGeometry(300, 200, 400, 300);
    window->resize(420, 300);
    FlushEvents();
    EXPECT_EQ(Pref(kDocumentKey), QString());

    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    FlushEvents();
    window->move(350, 250);
    EXPECT_TRUE(WaitFor([&] { return Pref(kDocumentKey) == QStringLiteral("350;250;420;300"); }))
        << Pref(kDocumentKey).toStdString();
    window->resize(500, 320);
    EXPECT_TRUE(WaitFor([&] { return Pref(kDocumentKey) == QStringLiteral("350;250;500;320"); }))
        << Pref(kDocumentKey).toStdString();
    EXPECT_TRUE(events->contains(QStringLiteral("Resize")));
}

TEST_F(WindowOnScreen, ANewWindowObjectRestoresTheFrameOnEitherScreen)
{
    SKIP_WITHOUT_X_SERVER();
    WM::Testing::SetScreenAreas(WM::ScreenAreas{kFirst, kSecond});
    TestWindow* first = Shown(10);
    first->setGeometry(1400, 100, 400, 300);
    ASSERT_TRUE(WaitFor([&] { return Pref(kDocumentKey) == QStringLiteral("1400;100;400;300"); }))
        << Pref(kDocumentKey).toStdString();
    WM::UnregisterWindow(subject.get(), 10);
    FlushEvents();

    TestWindow* second = Shown(10);
    EXPECT_EQ(second->geometry(), QRect(1400, 100, 400, 300));
    WM::UnregisterWindow(subject.get(), 10);
    FlushEvents();

    // The second screen is gone: the window comes back onto the first.
    WM::Testing::SetScreenAreas(WM::ScreenAreas{kFirst});
    TestWindow* third = Shown(10);
    EXPECT_EQ(third->geometry(), QRect(1250, 100, 400, 300));
}

TEST_F(WindowOnScreen, NotificationsWhileATaskRunsShowTheBusyFormAndRepaintOnce)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* window = Shown(10);
    events->clear();
    const int paints = window->paints;

    VizuModule_Tasks::SetCurrentTask(std::make_shared<RunningTask>());
    window->Notify(QStringLiteral("Running Task"));
    window->Notify(QStringLiteral("Progress"));
    window->Notify(QStringLiteral("Progress"));
    EXPECT_EQ(*events, (QStringList{"UpdateUIAsBusy: Running Task", "UpdateUIAsBusy: Progress",
                                    "UpdateUIAsBusy: Progress"}));
    EXPECT_EQ(window->paints, paints + 1);

    VizuModule_Tasks::SetCurrentTask(nullptr);
    window->Notify(QStringLiteral("Finished Task"));
    window->Notify(QStringLiteral("Changed"));
    EXPECT_EQ(events->mid(3), (QStringList{"UpdateUI: Finished Task", "UpdateUI: Changed"}));
    EXPECT_EQ(window->paints, paints + 2);
}

TEST_F(WindowOnScreen, ANotificationFollowsTheShowingFlagAndCancelNotify)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* window = Shown(10);
    window->cancelNotify = true;
    window->Notify(QStringLiteral("Changed"));
    EXPECT_FALSE(window->isVisible());
    window->cancelNotify = false;
    window->Notify(QStringLiteral("Changed"));
    EXPECT_TRUE(window->isVisible());
    WM::ShowWindow(subject.get(), 10, false);
    window->Notify(QStringLiteral("Changed"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowOnScreen, ShowModalRunsUntilTheWindowHidesAndNeverWhileATaskRuns)
{
    SKIP_WITHOUT_X_SERVER();
    TestWindow* window = Make(10);
    QTimer::singleShot(100, window, [window] { window->close(); });
    window->ShowModal();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_TRUE(events->contains(QStringLiteral("UpdateUI: Show Modal")));
    // The close ended the modal state only: nothing was notified.
    EXPECT_TRUE(subject->notifications.isEmpty());

    VizuModule_Tasks::SetCurrentTask(std::make_shared<RunningTask>());
    window->ShowModal();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(events->last(), QStringLiteral("UpdateUIAsBusy: Show Modal"));
    // Show does nothing while the window is modal.
    window->Show();
    EXPECT_TRUE(subject->notifications.isEmpty());
}

} // namespace
