#pragma once

#include "framework/MenuItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMSession;
class VizuStartupScreenObj;

// The program's windows and dialogs live in the layer above the session, so
// the session reaches them through the makers that layer installs here at
// program start (tests install them, or stand-ins, too). Without a maker the
// session goes on without that window and says so in its log.
//
// Main thread only.
namespace QMModule_WindowFactory {

// A start-up window and the pane the session drives. The window ends itself
// when it is closed for good; the pane is its child, so it is only used while
// the window exists.
struct StartupScreen
{
    QPointer<QWidget> window;
    std::shared_ptr<VizuStartupScreenObj> pane;
};
// session: nil for the start-up screen proper; decorations: the About window's glint.
using StartupScreenMaker =
    std::function<StartupScreen(const std::shared_ptr<QMSession>& session, bool decorations)>;
// Makes and registers the session's fixed windows (window kMain, the information window kInformation, the
// About window kAbout).
using WindowsMaker = std::function<void(const std::shared_ptr<QMSession>& session)>;
// Shows the offer to install the layout application's menus modally: 1 Yes, 2 No, 0 closed.
using MenusDialogRunner = std::function<int32_t()>;
// Puts the insert-character group above the named child of the menu.
using InsertCharsGroupMaker = std::function<void(const MenuItemPtr& menu, const QString& name)>;

// The export options dialog's answer: the button (1 OK, 2 Cancel) and its never-show box.
struct ExportAnswer
{
    int32_t button = 2;
    bool neverShow = false;
};
// Shows the export options dialog modally for the session.
using ExportDialogRunner = std::function<ExportAnswer(const std::shared_ptr<QMSession>& session)>;

void SetStartupScreenMaker(StartupScreenMaker maker);
void SetWindowsMaker(WindowsMaker maker);
void SetMenusDialogRunner(MenusDialogRunner runner);
void SetExportDialogRunner(ExportDialogRunner runner);
void SetInsertCharsGroupMaker(InsertCharsGroupMaker maker);
// Forgets every maker.
void Clear();

bool HasStartupScreenMaker();
// An empty screen without a maker.
StartupScreen NewStartupScreen(const std::shared_ptr<QMSession>& session, bool decorations);
// False, silently, without a maker.
bool MakeWindows(const std::shared_ptr<QMSession>& session);
// 0 (closed without an answer) without a runner.
int32_t RunMenusDialog();
// False, silently, without a maker: the menu then has no insert group.
bool InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& name);
// Cancel without a runner, so nothing is exported on options nobody chose.
ExportAnswer RunExportDialog(const std::shared_ptr<QMSession>& session);

} // namespace QMModule_WindowFactory
