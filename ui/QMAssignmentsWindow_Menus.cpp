// The window's menu items and commands, its keys and its drops. Every
// command is thin: it hands the work to the session, the Frettle Set, the
// current assignment or the window manager, and learns of the outcome only
// through the notifications that follow.
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "ui/QMAssignmentsWindow.h"

#include <functional>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace {

namespace Menu = VizuGUIConstUtil_Menu;
namespace WM = VizuModule_WindowManager;

// Starts the method names written to the log and to validity messages in the window's commands.
const QString kClass = QStringLiteral("QMAssignmentsWindow.");

// The dropped path's own item; nil for a path that names nothing.
FolderItemPtr DroppedItem(const QString& path)
{
    // The existence test also catches a path that vanished after the drag began. The caller gets
    // null for it and has to test the item before opening it.
    if (path.isEmpty() || !QFileInfo::exists(path)) return nullptr;
    return FolderItem::FromPath(path);
}

} // namespace

// ---- Menus --------------------------------------------------------------------------------------

// The framework finds each handler by its name ("_<item>_Action", a
// Q_INVOKABLE of the window or of the base window), so registering is
// declaring; nothing is left to do at run time.
void QMAssignmentsWindow::AddMenuHandlers() {}

// Searches the whole menu tree and ignores letter case. The first match wins, so of two items with
// one name the one in the earlier menu is returned. The bar's own name is not compared, and the
// result is null without a bar or a match.
MenuItemPtr QMAssignmentsWindow::MenuItemNamed(const QString& name) const
{
    // Depth first, the menus before their items.
    const std::function<MenuItemPtr(const MenuItemPtr&)> find = [&](const MenuItemPtr& menu) -> MenuItemPtr {
        for (int32_t i = 0; i < menu->Count(); ++i) {
            const MenuItemPtr& item = menu->Item(i);
            if (item->Name().compare(name, Qt::CaseInsensitive) == 0) return item;
            // An item's whole submenu is searched before its next sibling. With FileMenu ahead of
            // EditMenu, everything under FileMenu is tried before the name EditMenu itself is
            // compared.
            if (const MenuItemPtr inner = find(item)) return inner;
        }
        return nullptr;
    };
    const MenuItemPtr bar = MenuBar();
    return bar ? find(bar) : nullptr;
}

// ---- Command rules ------------------------------------------------------------------------------

bool QMAssignmentsWindow::CanAddAssignment(QMFrettleSet& set)
{
    return set.IsOpen();
}

// Rests on the selection and not on a current assignment, so a selection of several rows can be
// removed as well.
bool QMAssignmentsWindow::CanRemoveAssignments(QMFrettleSet& set)
{
    return set.HasSelected();
}

// Four things must hold: the set is open, it has a current assignment, that assignment is itself
// open, and it has not been exported. The pointer is still tested after HasCurrent, so a null
// assignment only turns the command off.
bool QMAssignmentsWindow::CanEditAssignment(QMFrettleSet& set)
{
    if (!set.IsOpen() || !set.HasCurrent()) return false;
    const auto current = set.GetCurrentAssignment();
    return current && current->IsOpen() && !current->IsExported();
}

// Says nothing about a current assignment. A caller that needs one, as the menu item does, must
// add that test itself.
bool QMAssignmentsWindow::CanExportAssignments(QMFrettleSet& set)
{
    return set.HasNonExportedSelection();
}

bool QMAssignmentsWindow::CanImportAssignment(QMFrettleSet& set)
{
    return set.IsOpen();
}

void QMAssignmentsWindow::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    HandleEvent_UpdateMenuBar(menuBar);
}

void QMAssignmentsWindow::HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar)
{
    // Window kMain that is not the main window is never shown: it keeps no menus.
    if (!IsMainWindow() || !p_Session || !menuBar) return;
    // The session goes first, so where it sets an item that is also set below, the window's state
    // is the one that stays.
    p_Session->UpdateMenuBar(menuBar);
    // Read once, so that all items agree. While a task runs, each command below that acts on the
    // set is switched off, whatever the set would allow.
    const bool task = VizuModule_Tasks::IsTaskRunning();
    const auto set = FrettleSet();
    const bool open = set->IsOpen();
    // A closed set is asked neither for data nor for a current assignment, because the open test
    // short-circuits both.
    const bool data = open && set->HasData();
    const bool current = open && set->HasCurrent();
    const bool add = CanAddAssignment(*set);
    const bool remove = CanRemoveAssignments(*set);
    const bool edit = CanEditAssignment(*set);
    // The item wants a current assignment too, which a selection of several
    // has not: such a selection is exported by the button only.
    const bool exportable = current && CanExportAssignments(*set);
    const bool import = CanImportAssignment(*set);
    const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
    Menu::SetState(file, QStringLiteral("FileCloseFrettleSet"), true, !task && open, true);
    // Both flags are false whatever the set or a task is doing, and the same goes for
    // EditSep_Prefs below.
    Menu::SetState(file, QStringLiteral("FileCloseWindow"), false, false, true);
    const MenuItemPtr assignments = menuBar->Child(QStringLiteral("AssignmentsMenu"));
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsAdd"), !task && add, true);
    // Separators carry no command, so neither a running task nor the set's state affects them.
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsSepRemove"), true, true);
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsRemove"), !task && remove, true);
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsEdit"), !task && edit, true);
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsSepExport"), true, true);
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsExport"), !task && exportable, true);
    Menu::SetEnabled(assignments, QStringLiteral("AssignmentsImport"), !task && import, true);
    const MenuItemPtr editMenu = menuBar->Child(QStringLiteral("EditMenu"));
    Menu::SetState(editMenu, QStringLiteral("EditSelectAll"), true, !task && data, true);
    Menu::SetState(editMenu, QStringLiteral("EditSep_Prefs"), false, false, true);
}

// Like the other actions here, it returns true even when the handler's own guards stopped the
// work. The result therefore does not tell whether an assignment was made.
bool QMAssignmentsWindow::_AssignmentsAdd_Action()
{
    HandleEvent_NewAssignment();
    return true;
}

bool QMAssignmentsWindow::_AssignmentsEdit_Action()
{
    HandleEvent_EditAssignment();
    return true;
}

bool QMAssignmentsWindow::_AssignmentsExport_Action()
{
    HandleEvent_ExportAssignment();
    return true;
}

bool QMAssignmentsWindow::_AssignmentsImport_Action()
{
    HandleEvent_ImportAssignment();
    return true;
}

// Shares its handler with the Delete and Backspace keys, so the menu and the keyboard remove by
// the same rule.
bool QMAssignmentsWindow::_AssignmentsRemove_Action()
{
    HandleEvent_RemoveData();
    return true;
}

// The window is asked for with the session and not with an assignment, so the command works when
// no assignment is current.
bool QMAssignmentsWindow::_EditPreferences_Action()
{
    if (p_Session) WM::ShowWindowAndNotify(p_Session.get(), VizuWindowID::kPreferences, true, true);
    return true;
}

bool QMAssignmentsWindow::_EditSelectAll_Action()
{
    if (p_IgnoreEvents || !p_Session) return true;
    // Every row, handed to the set as one selection.
    m_lsbAssignments->selectAll();
    return true;
}

bool QMAssignmentsWindow::_FileCloseFrettleSet_Action()
{
    HandleEvent_CloseFrettleSet();
    return true;
}

// Does nothing without a current assignment. It asks for the window to be shown, where the four
// View commands below toggle theirs.
bool QMAssignmentsWindow::_FileProperties_Action()
{
    if (!p_Session) return true;
    const auto assignment = p_Session->GetCurrentAssignment();
    if (assignment) WM::ShowWindowAndNotify(assignment.get(), QMWindowID::kProperties, true, true);
    return true;
}

bool QMAssignmentsWindow::_ViewPreviewWindow_Action()
{
    ToggleAssignmentWindow(QMWindowID::kPreview);
    return true;
}

bool QMAssignmentsWindow::_ViewSpreadListWindow_Action()
{
    ToggleAssignmentWindow(QMWindowID::kSpreadList);
    return true;
}

bool QMAssignmentsWindow::_ViewStoryListWindow_Action()
{
    ToggleAssignmentWindow(QMWindowID::kStoryList);
    return true;
}

bool QMAssignmentsWindow::_ViewStyleListWindow_Action()
{
    ToggleAssignmentWindow(QMWindowID::kStyleList);
    return true;
}

// The window manager gets the current assignment along with the ID, so the same menu item concerns
// another assignment's window once the current one changes. With none current nothing happens.
void QMAssignmentsWindow::ToggleAssignmentWindow(int32_t windowID)
{
    if (!p_Session) return;
    if (const auto assignment = p_Session->GetCurrentAssignment())
        WM::ToggleShowWindow(assignment.get(), windowID);
}

// ---- Commands -----------------------------------------------------------------------------------

void QMAssignmentsWindow::HandleEvent_NewAssignment()
{
    // The commands of this section start with this test, directly or through the handler they
    // call, so none of them acts while events are ignored or before there is a session.
    if (p_IgnoreEvents || !p_Session) return;
    FrettleSet()->NewAssignment();
}

void QMAssignmentsWindow::HandleEvent_EditAssignment()
{
    if (p_IgnoreEvents || !p_Session) return;
    const auto assignment = p_Session->GetCurrentAssignment();
    // A double-click arrives here without passing through the menu's enabled state, so the
    // exported test is made again. An exported assignment is left alone without a message.
    if (assignment && !assignment->IsExported()) assignment->Load(true);
}

void QMAssignmentsWindow::HandleEvent_DoubleClick()
{
    HandleEvent_EditAssignment();
}

void QMAssignmentsWindow::HandleEvent_ExportAssignment()
{
    if (p_IgnoreEvents || !p_Session) return;
    // No current assignment is asked for, which lets a selection of several go out through here
    // although the menu item is off for it.
    FrettleSet()->ExportAssignmentPackage();
}

void QMAssignmentsWindow::HandleEvent_ImportAssignment()
{
    if (p_IgnoreEvents || !p_Session) return;
    FrettleSet()->ImportAssignmentPackage();
}

void QMAssignmentsWindow::HandleEvent_RemoveData()
{
    if (p_IgnoreEvents || !p_Session) return;
    const auto set = FrettleSet();
    // The keys reach this without asking CanRemoveAssignments, so a closed set has to be stopped
    // here.
    if (set->IsOpen()) set->RemoveSelected();
}

void QMAssignmentsWindow::HandleEvent_CloseFrettleSet()
{
    if (p_IgnoreEvents || !p_Session) return;
    // A close that returns false leaves only a log line from this method; the user is shown
    // nothing here.
    if (!FrettleSet()->Close(false))
        VizuModule_Log::LogError(
            kClass + QStringLiteral("HandleEvent_CloseFrettleSet : Failed to close Frettle Set."));
}

// Null stands for both "events are ignored" and "no session", so one null test by the caller
// covers the two cases.
std::shared_ptr<QMSession> QMAssignmentsWindow::FileCommandSession() const
{
    return p_IgnoreEvents ? nullptr : p_Session;
}

// ---- Keys ---------------------------------------------------------------------------------------

bool QMAssignmentsWindow::HandleEvent_KeyDown(int key)
{
    // False lets keyPressEvent pass the key on to the base window, so keys still work there while
    // this window ignores events.
    if (p_IgnoreEvents) return false;
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
    HandleEvent_RemoveData();
    // The key counts as used even when nothing was selected, so the base window does not see it.
    return true;
}

void QMAssignmentsWindow::keyPressEvent(QKeyEvent* event)
{
    if (HandleEvent_KeyDown(event->key())) {
        event->accept();
        return;
    }
    QMSessionWindowBase::keyPressEvent(event);
}

// ---- Drops --------------------------------------------------------------------------------------

bool QMAssignmentsWindow::AcceptsDroppedPath(const QString& path, bool isFolder)
{
    // Only the part after the last dot counts, in lower case: "Issue.QMTS" gives "qmts" and
    // "a.b.zip" gives "zip". A name without a dot gives an empty extension, which matches nothing
    // below.
    const QString extension = QFileInfo(path).suffix().toLower();
    // Folders and files have separate lists: a folder named "x.assignment" is taken and a file of
    // that name is not, while "qmts" is taken as either.
    if (isFolder) return extension == QLatin1String("qmts") || extension == QLatin1String("assignment");
    return extension == QLatin1String("zip") || extension == QLatin1String("qmts") ||
           extension == QLatin1String("qmas") || extension == QLatin1String("qmcm");
}

void QMAssignmentsWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without MIME data is treated as one without URLs, so a single test refuses both. A
    // web link has a URL but fails the local file test.
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    // Only the first item of a drag counts.
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        event->ignore();
        return;
    }
    const QString path = urls.front().toLocalFile();
    // Qt delivers the drop only if the drag was accepted, so a path refused here does not reach
    // dropEvent.
    if (AcceptsDroppedPath(path, QFileInfo(path).isDir()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QMAssignmentsWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    const QString path = urls.front().toLocalFile();
    // The same rule is applied again at the drop, and the path is looked at afresh, since the disk
    // may have changed while the item was being dragged.
    if (!AcceptsDroppedPath(path, QFileInfo(path).isDir())) return;
    // The answer to the drag source depends on the kind of path alone. Whether the session can
    // open the item is not known yet.
    event->acceptProposedAction();
    HandleEvent_DropObject(DroppedItem(path));
}

void QMAssignmentsWindow::HandleEvent_DropObject(const FolderItemPtr& item)
{
    if (p_IgnoreEvents || !p_Session) return;
    // A null item, as DroppedItem returns for a path that no longer exists, must not reach the
    // session.
    if (!VizuConstUtil_ValidObj::CheckIsValid(kClass + QStringLiteral("HandleEvent_DropObject"),
                                              Variant(item), QStringLiteral("Drop Object"), false))
        return;
    p_Session->OpenFolderItem(item);
}
