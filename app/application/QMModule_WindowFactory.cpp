/*
 * Keeps five replaceable callbacks in one shared struct and passes each request on to the matching
 * one. A setter replaces what was installed before, and an empty function uninstalls it. A request
 * without its callback returns a neutral value; the start-up screen and the two dialogs also log a
 * warning.
 */
#include "app/application/QMModule_WindowFactory.h"

#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"

#include <utility>

namespace QMModule_WindowFactory {
namespace {

struct Makers
{
    StartupScreenMaker startupScreen;
    WindowsMaker windows;
    MenusDialogRunner menusDialog;
    ExportDialogRunner exportDialog;
    InsertCharsGroupMaker insertChars;
};

// Built on first use, so installing a maker doesn't depend on the order in which static objects
// are initialized.
Makers& State()
{
    static Makers makers;
    return makers;
}

void LogMissing(const QString& what)
{
    VizuModule_Log::LogWarning(QStringLiteral("QMModule_WindowFactory : No maker of the ") + what +
                               QStringLiteral(" is installed."));
}

} // namespace

void SetStartupScreenMaker(StartupScreenMaker maker)
{
    State().startupScreen = std::move(maker);
}

void SetWindowsMaker(WindowsMaker maker)
{
    State().windows = std::move(maker);
}

void SetMenusDialogRunner(MenusDialogRunner runner)
{
    State().menusDialog = std::move(runner);
}

void SetExportDialogRunner(ExportDialogRunner runner)
{
    State().exportDialog = std::move(runner);
}

void SetInsertCharsGroupMaker(InsertCharsGroupMaker maker)
{
    State().insertChars = std::move(maker);
}

void Clear()
{
    // Assigning a fresh struct empties all the callbacks at once, so a field added to Makers is
    // cleared here too.
    State() = Makers();
}

bool HasStartupScreenMaker()
{
    return static_cast<bool>(State().startupScreen);
}

StartupScreen NewStartupScreen(const std::shared_ptr<QMSession>& session, bool decorations)
{
    if (!State().startupScreen) {
        LogMissing(QStringLiteral("start-up screen"));
        return {};
    }
    return State().startupScreen(session, decorations);
}

bool MakeWindows(const std::shared_ptr<QMSession>& session)
{
    // A session of the app layer's own tests has none; the session logs what it made.
    if (!State().windows) return false;
    State().windows(session);
    return true;
}

bool InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& name)
{
    if (!State().insertChars) return false;
    State().insertChars(menu, name);
    // True says only that the maker ran; it returns nothing that could tell whether a group was
    // inserted.
    return true;
}

int32_t RunMenusDialog()
{
    if (!State().menusDialog) {
        LogMissing(QStringLiteral("menus dialog"));
        return 0;
    }
    return State().menusDialog();
}

ExportAnswer RunExportDialog(const std::shared_ptr<QMSession>& session)
{
    if (!State().exportDialog) {
        LogMissing(QStringLiteral("export dialog"));
        // Relies on the defaults of ExportAnswer, button 2 and neverShow false; changing them
        // there changes this answer.
        return {};
    }
    return State().exportDialog(session);
}

} // namespace QMModule_WindowFactory
