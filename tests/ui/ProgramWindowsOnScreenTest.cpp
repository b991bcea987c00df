// The program's first windows on a real display in English and German: the
// start-up screen with its load message, window kMain with its menu bar, and the
// About window; each grabbed to a screenshot.
#include "app/SessionTestSupport.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/base/QMWindowIDs.h"
#include "tests/common/TestPaths.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMMacStartupScreen.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMStartupScreenContainer.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

namespace WM = VizuModule_WindowManager;

class ProgramWindowsOnScreen : public sessiontest::SessionFixture
{
protected:
    // The base fixture comes first, then localization, then the windows; TearDown undoes these in
    // the opposite order.
    void SetUp() override
    {
        SessionFixture::SetUp();
        QDir().mkpath(qmtest::paths::Screenshots());
        qmtest::SetupProgramLocalization();
        QMModule_Windows::Setup();
    }
    void TearDown() override
    {
        // Finds sessions only when an ASSERT left the test early, since each full pass destroys
        // its session and empties the list. They have to go while the window module and the
        // localization are still set up.
        for (const auto& session : sessions)
            session->Destructor();
        sessions.clear();
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        SessionFixture::TearDown();
    }

    // The start-up window the session made with itself (the About window has a session).
    static QMMacStartupScreen* StartupWindow()
    {
        // The start-up screen and the About window share one class, so the type alone can't tell
        // them apart; a container without a subject marks the start-up screen. Null means none was
        // found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<QMMacStartupScreen*>(widget))
                if (screen->GetScreenContainer() && !screen->GetScreenContainer()->GetSubject())
                    return screen;
        return nullptr;
    }
};

TEST_F(ProgramWindowsOnScreen, TheStartupScreenWindowOneAndTheAboutWindowInBothLanguages)
{
    // Without a display the test is skipped here, before any session or window is made.
    SKIP_WITHOUT_X_SERVER();
    for (const char* code : {"en_US", "de_DE"}) {
        const QString language = QString::fromLatin1(code);
        SCOPED_TRACE(code);
        // The language is set before the session is made, so the session and its windows come up
        // in it.
        qmtest::UseBothTextSystems(language);
        // "de_DE" gives "de", so the first picture is named program_startup_screen_de and the two
        // languages don't overwrite each other's files.
        const QString suffix = language.left(2);
        const auto session = NewSession(true);

        session->ShowStartupScreen(true);
        session->SetStartupScreenText(
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("LoadingPreferences"), false), false);
        auto* screen = StartupWindow();
        ASSERT_NE(screen, nullptr);
        // Waits until the window system has really put the window on screen; a grab before that
        // could be blank. The same wait precedes the other two screenshots.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        EXPECT_EQ(screen->GetScreenContainer()->labLoad()->text(),
                  language == QLatin1String("en_US") ? QStringLiteral("Loading Preferences...")
                                                     : QStringLiteral("Lädt Einstellungen..."));
        windowtest::SaveWindowScreenshot(*screen, QStringLiteral("program_startup_screen_") + suffix);
        session->ShowStartupScreen(false);
        EXPECT_FALSE(screen->isVisible());

        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        // The cast gives null both for a window that isn't registered and for one of another
        // class, so the assertion below covers both cases.
        auto* window =
            qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it as
        // written, so it is cut before comparing. The title is expected to be the same in both
        // languages.
        EXPECT_EQ(QString(window->windowTitle()).remove(QStringLiteral("[*]")),
                  QStringLiteral("Frettle Set"));
        ASSERT_NE(window->MenuBar(), nullptr);
        windowtest::SaveWindowScreenshot(*window, QStringLiteral("program_window1_") + suffix);

        WM::ShowWindowAndNotify(session.get(), VizuWindowID::kAbout, true, true);
        // Looked up by window ID, because StartupWindow() passes over a screen whose container has
        // a subject.
        auto* about =
            qobject_cast<QMMacStartupScreen*>(WM::GetRegisteredWindow(session.get(), VizuWindowID::kAbout));
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
        windowtest::SaveWindowScreenshot(*about, QStringLiteral("program_about_") + suffix);
        // A click puts the About window away.
        QTest::mouseClick(about, Qt::LeftButton);
        // Polls for a while instead of checking once, so the window may also hide some time after
        // the click.
        EXPECT_TRUE(windowtest::WaitFor([&] { return !about->isVisible(); }));

        // The list is emptied right after the session is destroyed, or TearDown would call
        // Destructor on it a second time.
        session->Destructor();
        sessions.clear();
        // The closed windows go before the next language's are made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
