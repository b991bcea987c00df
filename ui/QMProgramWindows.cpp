#include "ui/QMProgramWindows.h"

#include "app/QMSession.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMStartupScreenStandIn.h"

namespace QMProgramWindows {

void Install()
{
    QMSession::SetUIMakers(
        [] {
            // Parent-less top-level window; the session closes and deletes it.
            auto* screen = new QMStartupScreenStandIn(nullptr);
            // The session holds the pane only as long as the window lives.
            return QMSession::StartupScreen{screen, std::shared_ptr<VizuStartupScreenObj>(
                                                        std::shared_ptr<VizuStartupScreenObj>(), screen)};
        },
        [](int32_t windowID, QMSession& session) -> QWidget* {
            const auto self = session.shared_from_this();
            switch (windowID) {
            case 1:
                return VizuWindow::New<QMAssignmentsWindow>(15, 50, 1, self, true);
            case 2000:
                return new QMStartupScreenStandIn(&session);
            default:
                return nullptr;
            }
        });
}

} // namespace QMProgramWindows
