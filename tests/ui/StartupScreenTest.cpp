// The start-up screen and the About window: the session's start-up calls on a
// real frameless window, clicks, close requests and moves, Help > About from
// another window, and the pane's error lines when it is not embedded.

#include "library/core/VizuModule_App.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "ui/QMInfoWindow.h"
#include "ui/QMMacStartupScreen.h"
#include "ui/QMStartupScreenContainer.h"
#include "WindowsTestSupport.h"

#include <algorithm>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace windowstest;
using sessiontest::Level;

namespace {

// Preference holding the About window's frame as four fields separated by semicolons. The start-up
// screen must leave it untouched.
const QString kAboutKey = QStringLiteral("VizuGUI1.12.0_WindowPosition_About");

// The start-up screen and the About window share one class, so the fixture tells them apart by how
// they are attached: the start-up screen's container has no subject, while the About window is
// registered for the session under id 2000.
class StartupScreen : public WindowsFixture
{
protected:
    // The start-up window the session made with itself.
    static QMMacStartupScreen* StartupWindow()
    {
        // topLevelWidgets() lists hidden windows too, so the screen is found before the session
        // first shows it. Null is returned when no such window is left.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<QMMacStartupScreen*>(widget))
                if (screen->GetScreenContainer() && !screen->GetScreenContainer()->GetSubject())
                    return screen;
        return nullptr;
    }
    static QMMacStartupScreen* AboutWindow(QMSession& session)
    {
        return qobject_cast<QMMacStartupScreen*>(
            VizuModule_WindowManager::GetRegisteredWindow(&session, Variant(2000)));
    }
};

TEST_F(StartupScreen, APaneOutsideAWindowLogsItsFiveLinesAndIsNotShowing)
{
    // Made without a parent, so there is no window around it. Each of the five calls below has to
    // log its own line instead of failing on the missing window.
    QMStartupScreenContainer pane;
    pane.Hide();
    pane.Show();
    pane.SetTitle(QStringLiteral("Title"));
    pane.Setup(nullptr);
    pane.Notify(QStringLiteral("Anything"));
    EXPECT_FALSE(pane.IsShowing());
    // The whole list is compared in call order, which also shows that IsShowing() logs no error.
    EXPECT_EQ(Lines(Level::Error), (QStringList{
                                       "QMStartupScreenContainer.Hide : Container isn't inside a window!",
                                       "QMStartupScreenContainer.Show : Container isn't inside a window!",
                                       "QMStartupScreenContainer.SetTitle : Container isn't inside a window!",
                                       "QMStartupScreenContainer.Setup : Container isn't inside a window!",
                                       "QMStartupScreenContainer.Notify : Container isn't inside a window!",
                                   }));
}

TEST_F(StartupScreen, AStartupScreenThatCannotBeMadeFailsTheSessionsSetUp)
{
    // The maker has to be in place before the session is made, since the session asks for its
    // screen while setting itself up. The value returned here is empty.
    QMModule_WindowFactory::SetStartupScreenMaker(
        [](const std::shared_ptr<QMSession>&, bool) { return QMModule_WindowFactory::StartupScreen{}; });
    const auto session = QMSession::New(true);
    // Made directly through QMSession::New, so it is entered in the fixture's list by hand.
    sessions.push_back(session);
    EXPECT_FALSE(session->IsSetup());
    // Asks for this one line among the errors; others may stand beside it.
    EXPECT_TRUE(
        Lines(Level::Error)
            .contains(QStringLiteral("QMSession.SetupStartupScreen : Failed to setup startup screen.")));
}

TEST_F(StartupScreen, TheDecorationFollowsTheSettingOnlyAtTheNextRefresh)
{
    QMMacStartupScreen window(nullptr, true);
    QMStartupScreenContainer* pane = window.GetScreenContainer();
    pane->Refresh();
    // The window is never shown here, so isVisible() would be false throughout. isVisibleTo()
    // tells whether the decoration would show if the window did.
    EXPECT_TRUE(pane->cnvExtraDecoration()->isVisibleTo(&window));
    // Only stores the choice; the canvas keeps its state until Refresh() applies it.
    pane->ShowExtraDecorations(false);
    EXPECT_TRUE(pane->cnvExtraDecoration()->isVisibleTo(&window));
    pane->Refresh();
    EXPECT_FALSE(pane->cnvExtraDecoration()->isVisibleTo(&window));
}

// Each language gets its own session, made after the language is set. The round follows the screen
// from hidden to shown during Start(), shows it again, tries a close, a move and a click, and ends
// with the session, which has to take the window with it.
TEST_F(StartupScreen, OnScreenTheStartShowsEachTextWhileVisibleAndAClickEndsIt)
{
    SKIP_WITHOUT_X_SERVER();
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        const auto session = NewSession();
        // A QPointer turns null when its window is deleted, which lets the checks below tell a
        // hidden window from one that is gone.
        QPointer<QMMacStartupScreen> window = StartupWindow();
        ASSERT_TRUE(window);
        QMStartupScreenContainer* pane = window->GetScreenContainer();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(window->size(), QSize(570, 268));

        // What the screen shows each time the session lets it paint.
        QStringList seen;
        // Stands in for the pump that the session calls between its steps. It still handles real
        // events, for at most 10 milliseconds a call, and notes the progress text whenever the
        // screen is visible. It refers to locals of this round, so it is taken out again below
        // before they go out of scope.
        VizuModule_Tasks::Testing::SetEventPump([&](int32_t milliseconds) {
            EXPECT_LE(milliseconds, 10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
            if (window && window->isVisible()) seen << pane->labLoad()->text();
        });
        session->Start();
        EXPECT_TRUE(session->Started());
        EXPECT_FALSE(window->isVisible());
        // The sequence of texts is compared in the English round; the German round checks the
        // translated title.
        if (QString::fromLatin1(code) == QStringLiteral("en_US")) {
            // No layout application is installed here: the search's dialog hides the screen,
            // and the later texts (the user interface, the update check) are dropped.
            EXPECT_EQ(seen, (QStringList{"", "Loading Preferences..."}));
            EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const auto& request) {
                return request.textKey == QLatin1String("NoInDesignFound");
            }));
            EXPECT_EQ(ShownTitle(window), QStringLiteral("Loading Quillmate..."));
        } else {
            EXPECT_EQ(ShownTitle(window), QStringLiteral("Quillmate wird geladen..."));
        }
        EXPECT_EQ(pane->labVersion()->text(), QStringLiteral("Version 1.9.7b"));
        VizuModule_Tasks::Testing::SetEventPump({});

        // Shown again as the start shows it: title, version, an empty progress line.
        session->ShowStartupScreen(true);
        ASSERT_TRUE(window->isVisible());
        // Waits up to two seconds for the window to become active but accepts one that is merely
        // visible, since without a window manager an X server may never activate it.
        ASSERT_TRUE(
            windowtest::WaitFor([&] { return window->isVisible() && window->isActiveWindow(); }, 2000) ||
            window->isVisible());
        // The text left over from Start() has to be cleared when the screen is shown again.
        EXPECT_EQ(pane->labLoad()->text(), QString());
        EXPECT_FALSE(pane->cnvExtraDecoration()->isVisible());
        // Taken over because the screen is showing; the same call after the click below is
        // ignored.
        session->SetStartupScreenText(VizuConstUtil_Language::GetTextMessage("LoadingPreferences", false),
                                      false);
        windowtest::FlushEvents();
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
        windowtest::SaveWindowScreenshot(*window, ShotName(QStringLiteral("startup_screen")));

        // Closing is refused; moving saves nothing (the screen has no session).
        window->close();
        windowtest::FlushEvents();
        // Tested before visibility, because a window deleted by the close would leave a null
        // pointer to call through.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        // Read before the move and compared after the events are handled, so a save set off by the
        // move would show up.
        const QString frame = VizuModule_Preferences::GetUserPref(kAboutKey, false).ToText();
        window->move(window->pos() + QPoint(40, 30));
        windowtest::FlushEvents();
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kAboutKey, false).ToText(), frame);

        // A click hides it for the rest of the start; later texts change nothing.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 60));
        EXPECT_FALSE(window->isVisible());
        session->SetStartupScreenText(QStringLiteral("Later"), false);
        session->ShowStartupScreen(false);
        EXPECT_FALSE(window->isVisible());
        // Still the text from before the click, so "Later" never reached the label.
        EXPECT_EQ(pane->labLoad()->text(),
                  VizuConstUtil_Language::GetTextMessage("LoadingPreferences", false));

        // The local pointer still refers to the session, so the window has to end through this
        // call and not through the release of the last reference. Handling events afterwards
        // completes deletions that were put off.
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
        EXPECT_FALSE(window) << "the start-up window ends with the session";
    }
}

// Per language, the About window goes through its states: registered but hidden after the start,
// shown from another window's menu action, moved, hidden by a click, shown again and hidden by a
// close, and finally deleted by a close while the program quits.
TEST_F(StartupScreen, OnScreenHelpAboutShowsTheAboutWindowUntilAClickAndAMoveSavesItsFrame)
{
    SKIP_WITHOUT_X_SERVER();
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        const auto session = NewSession();
        session->Start();
        // A local object attached by address, so it has to be detached before the round ends.
        sessiontest::RecordingListener listener(QStringLiteral("listener"));
        session->AttachListener(&listener);
        QPointer<QMMacStartupScreen> about = AboutWindow(*session);
        ASSERT_TRUE(about);
        // Stands for the other window whose Help > About is chosen.
        auto* info = qobject_cast<QMInfoWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(session.get(), Variant(2004)));
        ASSERT_TRUE(info);
        EXPECT_FALSE(about->isVisible());
        EXPECT_EQ(ShownTitle(about), VizuConstUtil_Language::GetTextTitle("About", false));

        // Help > About in another window.
        info->_HelpAbout_Action();
        ASSERT_TRUE(windowtest::WaitFor([&] { return about->isVisible(); }));
        // Here the extra decoration shows, while the start-up screen leaves it out.
        EXPECT_TRUE(about->GetScreenContainer()->cnvExtraDecoration()->isVisible());
        EXPECT_TRUE(listener.messages.contains(QStringLiteral("Set About window to be showing.")));
        windowtest::FlushEvents();
        EXPECT_EQ(qmtest::TextFitProblems(*about), QStringList());
        windowtest::SaveWindowScreenshot(*about, ShotName(QStringLiteral("about_window")));

        // A move while it shows saves its frame.
        const QString frame = VizuModule_Preferences::GetUserPref(kAboutKey, false).ToText();
        about->move(about->pos() + QPoint(25, 15));
        // The X server reports a move with a delay, so the preference is polled and not read at
        // once.
        ASSERT_TRUE(windowtest::WaitFor(
            [&] { return VizuModule_Preferences::GetUserPref(kAboutKey, false).ToText() != frame; }));
        EXPECT_EQ(
            VizuModule_Preferences::GetUserPref(kAboutKey, false).ToText().split(QLatin1Char(';')).size(), 4);

        // A click hides it and the listeners hear so.
        listener.messages.clear();
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(100, 200));
        EXPECT_FALSE(about->isVisible());
        EXPECT_EQ(listener.messages, QStringList{QStringLiteral("Set About window to be hidden.")});
        // The window manager's own record has to agree with the widget's state.
        EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(session.get(), Variant(2000)));

        // A close while the program runs hides it and keeps it.
        info->_HelpAbout_Action();
        ASSERT_TRUE(windowtest::WaitFor([&] { return about->isVisible(); }));
        about->close();
        windowtest::FlushEvents();
        // The pointer is still set after the events are handled, so the close led to no deletion.
        ASSERT_TRUE(about);
        EXPECT_FALSE(about->isVisible());
        EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(session.get(), Variant(2000)));

        // While the program quits a close ends it.
        VizuModule_App::SetAppQuitting(true);
        about->close();
        windowtest::FlushEvents();
        VizuModule_App::SetAppQuitting(false);
        EXPECT_FALSE(about);

        // Detached while the session still exists; after Destructor() the listener should no
        // longer be attached to it.
        session->DetachListener(&listener);
        session->Destructor();
        sessions.clear();
    }
}

} // namespace
