// The session's side of the start-up screen: made with the session, shown
// while the program starts, its load message changed step by step, destroyed
// with the session. A background session has none.
#include "app/QMSession.h"
#include "framework/AppVersion.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"

#include <QWidget>

namespace {

// Both makers are shared by all sessions and stay empty until SetUIMakers is called. They are
// tested before use, because calling an empty std::function throws.
QMSession::StartupScreenMaker g_StartupScreenMaker;
QMSession::WindowMaker g_WindowMaker;

QString Text(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

} // namespace

void QMSession::SetUIMakers(StartupScreenMaker startupScreen, WindowMaker windows)
{
    g_StartupScreenMaker = std::move(startupScreen);
    g_WindowMaker = std::move(windows);
}

// Returns nullptr when no maker is registered, so callers must be ready for a missing window.
QWidget* QMSession::MakeWindow(int32_t windowID)
{
    return g_WindowMaker ? g_WindowMaker(windowID, *this) : nullptr;
}

bool QMSession::SetupStartupScreen()
{
    const QString method = QStringLiteral("QMSession.SetupStartupScreen");
    if (!g_StartupScreenMaker) {
        // A program without windows (the tests of this layer) has no screen.
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up startup screen."));
        return true;
    }
    const StartupScreen screen = g_StartupScreenMaker();
    // Window and pane are stored before the pane is checked, so after a failed check
    // TakedownStartupScreen still finds them.
    p_StartupScreen = screen.window;
    p_StartupScreenContainer = screen.pane;
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(std::static_pointer_cast<Object>(screen.pane)),
                                             QStringLiteral("Startup Screen"), true)) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up startup screen."));
        return true;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup startup screen."));
    return false;
}

bool QMSession::TakedownStartupScreen()
{
    if (p_StartupScreen) {
        // The window is known here only as a widget. One that is also a VizuDestroyableObj gets
        // its Destructor call first, while it is still open.
        if (auto* destroyable = dynamic_cast<VizuDestroyableObj*>(p_StartupScreen.data()))
            destroyable->Destructor();
        p_StartupScreen->close();
        // Deletion is left to the event loop, so events of the window that are still being handled
        // don't meet a deleted object.
        p_StartupScreen->deleteLater();
    }
    p_StartupScreen.clear();
    p_StartupScreenContainer.reset();
    // Lets StartupScreenGuard tell a pane that was taken down from one that never existed.
    m_StartupScreenGone = true;
    return true;
}

// Answers whether the pane may be used. A background session, or one that never had a pane, gets a
// quiet false; after the take-down the empty pointer goes on to CheckIsValid under the caller's
// method name.
bool QMSession::StartupScreenGuard(const QString& method)
{
    if (!p_Foreground) return false;
    // Without a screen maker there never was a pane to miss.
    if (!p_StartupScreenContainer && !m_StartupScreenGone) return false;
    return VizuConstUtil_ValidObj::CheckIsValid(
        method, Variant(std::static_pointer_cast<Object>(p_StartupScreenContainer)),
        QStringLiteral("Startup Screen"), true);
}

void QMSession::ShowStartupScreen(bool show)
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.ShowStartupScreen"))) return;
    const auto pane = p_StartupScreenContainer;
    // Hiding comes before the quitting test, so the screen can still be hidden while the program
    // quits.
    if (!show) {
        if (pane->IsShowing()) pane->Hide();
        return;
    }
    if (VizuModule_App::IsAppQuitting()) return;
    pane->SetTitle(Text("LoadingApp"));
    // Clears the load message left by an earlier step.
    pane->SetText(QString());
    // The mode texts follow the version, trace before admin, each after one space; with neither
    // mode on, only the word and the number show.
    QString version = Text("Version") + QStringLiteral(" ") + AppVersion::VersionText();
    if (VizuModule_Log::IsLogTraceMode()) version += QStringLiteral(" ") + Text("AppMode_LogTrace");
    if (VizuConstUtil_System::IsAdminMode()) version += QStringLiteral(" ") + Text("AppMode_Admin");
    pane->SetVersion(version);
    pane->Show();
    // Gives pending events, such as the pane's repaint, a chance to run before the caller goes on
    // with its work.
    VizuModule_Tasks::ProcessEvents(10);
}

// A hidden pane drops the text unless showIfHidden is set. It is then shown directly, without the
// title and version that ShowStartupScreen would fill in.
void QMSession::SetStartupScreenText(const QString& text, bool showIfHidden)
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.SetStartupScreenText")) ||
        VizuModule_App::IsAppQuitting())
        return;
    // The local copy keeps the pane alive to the end of the method, even if an event handled in
    // ProcessEvents takes the screen down.
    const auto pane = p_StartupScreenContainer;
    if (!pane->IsShowing()) {
        if (!showIfHidden) return;
        pane->Show();
    }
    pane->SetText(text);
    VizuModule_Tasks::ProcessEvents(10);
}

void QMSession::SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>& progress, bool showIfHidden)
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.SetStartupScreenProgress")) ||
        VizuModule_App::IsAppQuitting())
        return;
    const auto pane = p_StartupScreenContainer;
    if (!pane->IsShowing()) {
        if (!showIfHidden) return;
        pane->Show();
    }
    pane->SetProgress(progress);
    VizuModule_Tasks::ProcessEvents(10);
}

void QMSession::SetStartupScreenTitle(const QString& text, bool showIfHidden)
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.SetStartupScreenTitle")) ||
        VizuModule_App::IsAppQuitting())
        return;
    const auto pane = p_StartupScreenContainer;
    if (!pane->IsShowing()) {
        if (!showIfHidden) return;
        pane->Show();
    }
    pane->SetTitle(text);
    VizuModule_Tasks::ProcessEvents(10);
}

// Unlike the setters it neither shows a hidden pane nor processes events.
void QMSession::RefreshStartupScreen()
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.RefreshStartupScreen")) ||
        VizuModule_App::IsAppQuitting())
        return;
    if (p_StartupScreenContainer->IsShowing()) p_StartupScreenContainer->Refresh();
}
