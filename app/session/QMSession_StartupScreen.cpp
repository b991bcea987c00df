// The session's side of the start-up screen: made with the session, shown
// while the program starts, its load message changed step by step, destroyed
// with the session. A background session has none.
#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "framework/AppVersion.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"

#include <QWidget>
#include <utility>

namespace {

QString Text(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

} // namespace

bool QMSession::SetupStartupScreen()
{
    const QString method = QStringLiteral("QMSession.SetupStartupScreen");
    m_StartupScreenMade = QMModule_WindowFactory::HasStartupScreenMaker();
    if (!m_StartupScreenMade) {
        // A session made without the program's windows (the app layer's tests) has no screen.
        VizuModule_Log::LogInfo(method + QStringLiteral(" : No startup screen window is installed."));
        return true;
    }
    const QMModule_WindowFactory::StartupScreen screen =
        QMModule_WindowFactory::NewStartupScreen(nullptr, false);
    p_StartupScreen = screen.window;
    p_StartupScreenContainer = screen.window ? screen.pane : nullptr;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_StartupScreenContainer),
                                              QStringLiteral("Startup Screen"), true)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup startup screen."));
        return false;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up startup screen."));
    return true;
}

bool QMSession::TakedownStartupScreen()
{
    // The pane is the window's child: it is let go before the window closes.
    p_StartupScreenContainer.reset();
    if (const QPointer<QWidget> window = std::exchange(p_StartupScreen, nullptr)) {
        if (auto* destroyable = dynamic_cast<VizuDestroyableObj*>(window.data())) destroyable->Destructor();
        window->close();
        if (window) window->deleteLater();
    }
    return true;
}

bool QMSession::StartupScreenGuard(const QString& method)
{
    if (!p_Foreground || !m_StartupScreenMade) return false;
    // The pane lives in its window: a window gone takes the pane with it.
    if (!p_StartupScreen) p_StartupScreenContainer.reset();
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_StartupScreenContainer),
                                                QStringLiteral("Startup Screen"), true);
}

void QMSession::ShowStartupScreen(bool show)
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.ShowStartupScreen"))) return;
    const auto pane = p_StartupScreenContainer;
    if (!show) {
        if (pane->IsShowing()) pane->Hide();
        return;
    }
    if (VizuModule_App::IsAppQuitting()) return;
    pane->SetTitle(Text("LoadingApp"));
    pane->SetText(QString());
    QString version = Text("Version") + QStringLiteral(" ") + AppVersion::VersionText();
    if (VizuModule_Log::IsLogTraceMode()) version += QStringLiteral(" ") + Text("AppMode_LogTrace");
    if (VizuConstUtil_System::IsAdminMode()) version += QStringLiteral(" ") + Text("AppMode_Admin");
    pane->SetVersion(version);
    pane->Show();
    VizuModule_Tasks::ProcessEvents(10);
}

std::shared_ptr<VizuStartupScreenObj> QMSession::StartupScreenTaking(const QString& method, bool showIfHidden)
{
    if (!StartupScreenGuard(method) || VizuModule_App::IsAppQuitting()) return nullptr;
    const auto pane = p_StartupScreenContainer;
    if (!pane->IsShowing()) {
        if (!showIfHidden) return nullptr;
        pane->Show();
    }
    return pane;
}

void QMSession::SetStartupScreenText(const QString& text, bool showIfHidden)
{
    const auto pane = StartupScreenTaking(QStringLiteral("QMSession.SetStartupScreenText"), showIfHidden);
    if (!pane) return;
    pane->SetText(text);
    VizuModule_Tasks::ProcessEvents(10);
}

void QMSession::SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>& progress, bool showIfHidden)
{
    const auto pane = StartupScreenTaking(QStringLiteral("QMSession.SetStartupScreenProgress"), showIfHidden);
    if (!pane) return;
    pane->SetProgress(progress);
    VizuModule_Tasks::ProcessEvents(10);
}

void QMSession::SetStartupScreenTitle(const QString& text, bool showIfHidden)
{
    const auto pane = StartupScreenTaking(QStringLiteral("QMSession.SetStartupScreenTitle"), showIfHidden);
    if (!pane) return;
    pane->SetTitle(text);
    VizuModule_Tasks::ProcessEvents(10);
}

void QMSession::RefreshStartupScreen()
{
    if (!StartupScreenGuard(QStringLiteral("QMSession.RefreshStartupScreen")) ||
        VizuModule_App::IsAppQuitting())
        return;
    if (p_StartupScreenContainer->IsShowing()) p_StartupScreenContainer->Refresh();
}
