/*
 * Gives assignment document windows their common frame and their answers to menu items. The
 * constructor installs the menu bar and a central pane, and adds the bar's height to the content
 * measures; ContentSize() takes it off again. The menu handlers look up the session, the actions
 * or the assignment when called, skip the work if it is absent, and return true in either case.
 * UpdateAssignmentFileItems() sets the related File menu items from the state of the assignment,
 * its Properties window and the running tasks.
 */
#include "ui/QMAssignmentDocumentWindowBase.h"

#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "framework/Edition.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMActions.h"

namespace {

namespace WM = VizuModule_WindowManager;

constexpr int kMaximumSize = 32000;

// A window without a session follows the program that runs.
bool OpensFrettleSets(const std::shared_ptr<QMSession>& session)
{
    return session ? session->OpensFrettleSets() : !Edition::IsRecipient();
}

} // namespace

QMAssignmentDocumentWindowBase::QMAssignmentDocumentWindowBase(const Frame& frame)
{
    // Installed first because MenuBarHeight(), used further down, reads the menu widget and gives
    // 0 while there is none.
    SetMenuBar(QMMenuBar::Instance());
    setWindowTitle(frame.title);
    // The pane belongs to the window through Qt's parent ownership, so nothing here deletes it.
    auto* pane = new QWidget(this);
    pane->setObjectName(frame.paneName);
    setCentralWidget(pane);
    pane->resize(frame.design);
    // The measures are the content's: the menu bar lies above them.
    const QSize bar(0, MenuBarHeight());
    // The bar's width is 0, so only the height grows: a design of 800 by 600 with a bar 22 high
    // gives a window of 800 by 622.
    setMinimumSize(frame.minimum + bar);
    setMaximumSize(kMaximumSize, kMaximumSize);
    resize(frame.design + bar);
}

int QMAssignmentDocumentWindowBase::MenuBarHeight() const
{
    // Uses the size hint, not the actual height, since the constructor asks before the window has
    // been laid out.
    return menuWidget() ? menuWidget()->sizeHint().height() : 0;
}

// Reverses the constructor's sum: a window of 800 by 622 with a bar 22 high has content of 800 by
// 600.
QSize QMAssignmentDocumentWindowBase::ContentSize() const
{
    // Read from the window, whose new size the resize event already holds
    // while the pane below the menu bar follows only later.
    return {width(), height() - MenuBarHeight()};
}

QString QMAssignmentDocumentWindowBase::LogPrefix() const
{
    // metaObject() is virtual, so the log names the derived window class if that class declares
    // Q_OBJECT.
    return QString::fromLatin1(metaObject()->className()) + QLatin1Char('.');
}

// ---- Menu handlers ------------------------------------------------------------------------------

bool QMAssignmentDocumentWindowBase::_EditPreferences_Action()
{
    // Preferences are shown for the session, whereas the other windows opened here are shown for
    // the assignment.
    if (const auto session = cp_Session())
        WM::ShowWindowAndNotify(session.get(), VizuWindowID::kPreferences, true, true);
    return true;
}

bool QMAssignmentDocumentWindowBase::_EditRedo_Action()
{
    if (const auto actions = cp_Actions()) actions->Redo();
    return true;
}

bool QMAssignmentDocumentWindowBase::_EditUndo_Action()
{
    if (const auto actions = cp_Actions()) actions->Undo();
    return true;
}

bool QMAssignmentDocumentWindowBase::_FileCloseFrettleSet_Action()
{
    const auto session = cp_Session();
    if (!OpensFrettleSets(session)) {
        VizuModule_Log::LogWarning(
            LogPrefix() +
            QStringLiteral("FileCloseFrettleSet : CloseFrettleSet is not a valid operation in Parcelmate."));
        return true;
    }
    // Fetched before close(), so that finding the set does not depend on the state of a window
    // already closed.
    const auto set = session ? session->GetCurrentFrettleSet() : nullptr;
    // Closing the set takes this window down: the close of the window comes first.
    close();
    // IsOpen() is asked only after the window has closed. A set that went down with the window is
    // then neither closed twice nor logged as a failure.
    if (set && set->IsOpen() && !set->Close(false))
        VizuModule_Log::LogError(LogPrefix() +
                                 QStringLiteral("FileCloseFrettleSet : Failed to close Frettle Set."));
    return true;
}

bool QMAssignmentDocumentWindowBase::_FileProperties_Action()
{
    if (p_Assignment) WM::ShowWindowAndNotify(p_Assignment.get(), QMWindowID::kProperties, true, true);
    return true;
}

bool QMAssignmentDocumentWindowBase::_FileRevertAssignment_Action()
{
    // Edits of the last moments belong to what is reverted.
    FlushPendingEdits();
    // A failed revert is only logged; the handler still returns true.
    if (p_Assignment && !p_Assignment->Revert())
        VizuModule_Log::LogError(LogPrefix() +
                                 QStringLiteral("FileRevertAssignment : Failed to revert Assignment."));
    return true;
}

bool QMAssignmentDocumentWindowBase::_FileSaveAssignment_Action()
{
    // The edits of the last moments are saved too.
    FlushPendingEdits();
    if (const auto session = cp_Session()) session->SaveAssignment();
    return true;
}

bool QMAssignmentDocumentWindowBase::_ViewPreviewWindow_Action()
{
    // Choosing the item again reverses the effect, unlike Properties, which is only ever shown.
    // The three list handlers below work the same way.
    if (p_Assignment) WM::ToggleShowWindow(p_Assignment.get(), QMWindowID::kPreview);
    return true;
}

bool QMAssignmentDocumentWindowBase::_ViewSpreadListWindow_Action()
{
    if (p_Assignment) WM::ToggleShowWindow(p_Assignment.get(), QMWindowID::kSpreadList);
    return true;
}

bool QMAssignmentDocumentWindowBase::_ViewStoryListWindow_Action()
{
    if (p_Assignment) WM::ToggleShowWindow(p_Assignment.get(), QMWindowID::kStoryList);
    return true;
}

bool QMAssignmentDocumentWindowBase::_ViewStyleListWindow_Action()
{
    if (p_Assignment) WM::ToggleShowWindow(p_Assignment.get(), QMWindowID::kStyleList);
    return true;
}

// ---- Item states --------------------------------------------------------------------------------

void QMAssignmentDocumentWindowBase::UpdateAssignmentFileItems(const MenuItemPtr& menuBar)
{
    using VizuGUIConstUtil_Menu::SetState;
    // Without a menu bar or an assignment the items keep the states they had.
    if (!menuBar || !p_Assignment) return;
    // The conditions are read once up front, so the items set below agree with each other.
    const bool task = VizuModule_Tasks::IsTaskRunning();
    const bool loaded = p_Assignment->IsLoaded();
    const bool open = p_Assignment->IsOpen();
    const bool properties = WM::IsWindowShowing(p_Assignment.get(), QMWindowID::kProperties);
    const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
    const bool sets = OpensFrettleSets(cp_Session());
    // This separator depends on sets as well as on loading: a loaded assignment where sets cannot
    // be opened passes false for both of the first two flags.
    SetState(file, QStringLiteral("FileSepSaveAssignment"), sets && loaded, sets, true);
    // Save and Revert share one rule: while a task runs on a loaded assignment, they get true and
    // then false.
    SetState(file, QStringLiteral("FileSaveAssignment"), loaded, !task, true);
    SetState(file, QStringLiteral("FileRevertAssignment"), loaded, !task, true);
    SetState(file, QStringLiteral("FileSepProperties"), loaded, true, true);
    // Needs an open assignment whose Properties window is not yet showing. With that window up, a
    // loaded and open assignment passes true and then false.
    SetState(file, QStringLiteral("FileProperties"), loaded, open && !properties, true);
}
