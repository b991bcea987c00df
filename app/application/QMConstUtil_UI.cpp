#include "app/application/QMConstUtil_UI.h"

#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"

#include <mutex>

namespace QMConstUtil_UI {

namespace {

std::mutex g_Lock;
std::shared_ptr<VizuGUISessionObj> g_Session;

} // namespace

void Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    const std::lock_guard lock(g_Lock);
    g_Session = session;
}

void Takedown()
{
    const std::lock_guard lock(g_Lock);
    g_Session.reset();
}

std::shared_ptr<VizuGUISessionObj> GetSession()
{
    const std::lock_guard lock(g_Lock);
    return g_Session;
}

VizuConstUtil_Dialog::e_DialogResult ShowOptionalExportDialog(const QString& neverShowKey, bool alwaysShow)
{
    using VizuConstUtil_Dialog::e_DialogResult;
    const auto session = std::dynamic_pointer_cast<QMSession>(GetSession());
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMConstUtil_UI.ShowOptionalExportDialog"),
                                              Variant(session), QStringLiteral("Session"), true))
        return e_DialogResult::Cancel;

    const bool remembers = !neverShowKey.isEmpty() && !alwaysShow;
    if (remembers) {
        const int32_t stored = VizuModule_Preferences::GetUserPref(neverShowKey, false).ToInt32();
        if (stored != 0) return static_cast<e_DialogResult>(stored);
    }

    session->ShowStartupScreen(false);
    const QMModule_WindowFactory::ExportAnswer answer = QMModule_WindowFactory::RunExportDialog(session);
    const auto result = static_cast<e_DialogResult>(answer.button);
    if (remembers && answer.neverShow && result != e_DialogResult::Cancel)
        VizuModule_Preferences::SetUserPref(neverShowKey, false, true, Variant(answer.button));
    return result;
}

} // namespace QMConstUtil_UI
