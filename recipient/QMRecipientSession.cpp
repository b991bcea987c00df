// The recipient edition's session: one attached assignment, opened from the
// folder beside the program, in place of a Frettle Set.
#include "recipient/QMRecipientSession.h"

#include "app/application/QMApplication.h"
#include "app/session/QMLocalAssignment.h"
#include "app/session/QMSessionMenus.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Setup.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/stories/QMStories.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

using QMSessionMenus::SetEditStates;
using QMSessionMenus::SetStates;
using VizuGUIConstUtil_Menu::SetState;
using VizuModule_FolderItem::e_FolderItem_State;
using VizuModule_FolderItem::e_FolderItem_Type;

QString Message(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

// The refusal line, only while the session is set up.
void NeverCalled(bool setUp, const char* name)
{
    // Before the session is set up the call passes in silence. The state comes in as an argument
    // because this free function knows no session.
    if (!setUp) return;
    VizuModule_Log::LogError(QStringLiteral("QMSession.") + QString::fromLatin1(name) +
                             QStringLiteral(" : Parcelmate should never call ") + QString::fromLatin1(name));
}

// A Frettle Set call refused with its own lines: the call named, then what failed; false.
bool RefusedFrettleSet(bool setUp, const char* name, const char* verb)
{
    const QString method = QStringLiteral("QMSession.") + QString::fromLatin1(name);
    if (setUp)
        VizuModule_Log::LogError(method + QStringLiteral(" : Parcelmate should never call ") +
                                 QString::fromLatin1(name) + QStringLiteral("!"));
    // Written in any state, while the line above needs a session that is set up: a refused open
    // logs two errors then, and one otherwise.
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to ") + QString::fromLatin1(verb) +
                             QStringLiteral(" Frettle Set"));
    return false;
}

// The busy key of the layout application's jobs.
const QString kInDesignBusyKey = QStringLiteral("InDesignTask");

// A layout application's job refused: the busy key is held while it is told,
// so another job that holds it leaves only the busy key's own line.
template <typename Tell> bool RefuseJob(Tell tell)
{
    if (!VizuConstUtil_Busy::SetBusy(kInDesignBusyKey)) return false;
    tell();
    VizuConstUtil_Busy::SetFree(kInDesignBusyKey);
    return false;
}

} // namespace

void QMRecipientSession::Setup()
{
    // The session has to be owned by a shared_ptr, as it is here: SetupContents and WatchLoad call
    // shared_from_this, which throws on an object without such an owner.
    QMSession::InstallMaker([] { return std::make_shared<QMRecipientSession>(); });
}

// ---- Construction ---------------------------------------------------------------------------

void QMRecipientSession::SetupRecentFrettleSets() {}

bool QMRecipientSession::SetupContents(const QString& method)
{
    SetupDocumentationFolder(method, QString());
    // This assignment has no folder yet; OpenLocalAssignment opens one in it during the foreground
    // start. The session passes itself along, so this cannot be moved into a constructor, where
    // shared_from_this does not work yet.
    p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return true;
}

// ---- Start ----------------------------------------------------------------------------------

bool QMRecipientSession::StartInForeground()
{
    // The order below matters: the preferences are loaded before the story sorting reads one of
    // them, and the assignment is opened last, when the user interface is there.
    ShowStartupScreen(true);
    SetStartupScreenText(Message("LoadingPreferences"), false);
    VizuModule_Preferences::LoadAllPrefs();
    VizuModule_Preferences::SaveAllPrefs();
    QMStories::SetSortingType(QMPrefs::kSortStories.Get());
    if (p_SessionState < 4) SetupUI();
    // Asked before the assignment opens: the preview its load brings up would
    // lie over the question that keeps it from any click.
    VizuModule_Setup::CheckForCrash();
    // May return while the load is still running. The start does not wait for it; a load that
    // fails later is noticed by WatchLoad.
    OpenLocalAssignment();
    ShowStartupScreen(false);
    // Also reached when the opening failed and a quit was asked for: true means that the start ran
    // through, not that an assignment is open.
    p_SessionState = 10000;
    return true;
}

bool QMRecipientSession::StartInBackground()
{
    // This edition has no work to do without its windows, so a background start is logged and
    // refused.
    VizuModule_Log::LogError(
        QStringLiteral("QMSession.Start : Parcelmate session is running in the background - Invalid state."));
    return false;
}

// Finds the folder, locks it, opens it and starts the load, in that order, so nothing is opened
// before the lock is settled. There are three ways out: a started load is left to WatchLoad, a
// refused lock quits at once, and everything else ends in LoadFailed.
void QMRecipientSession::OpenLocalAssignment()
{
    const QString method = QStringLiteral("QMSession.OpenLocalAssignment");
    if (!IsSetup()) return;
    // Both flags live outside the guarded step, so they keep their values when an exception cuts
    // it short; with both still false, LoadFailed takes over.
    bool opened = false;
    bool quitting = false;
    // Counted before the first step so that LoadFailed can compare. With 2 errors told before and
    // 3 after, the user already knows the cause; with 2 and 2 a message is still owed.
    p_ErrorsBeforeOpen = VizuModule_Alert::ErrorsTold();
    VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::EventHandler, [&] {
        SetStartupScreenText(Message("LoadingAssignment"), false);
        if (!p_AttachedAssignment) p_AttachedAssignment = QMAssignment::New(shared_from_this());
        // This copy of the pointer keeps the assignment alive through opening and loading, even if
        // the member is replaced meanwhile.
        const auto assignment = p_AttachedAssignment;
        const FolderItemPtr folder = QMLocalAssignment::Folder();
        const bool found = VizuConstUtil_ValidObj::CheckIsValid(
            method, Variant(folder), QStringLiteral("Local Assignment Folder"), false);
        // Another session's assignment is neither read nor written here.
        if (found && !LockAssignmentFolder(folder)) {
            Quit();
            // Keeps LoadFailed from adding a second dialog: LockAssignmentFolder has already told
            // the user why the folder stays closed.
            quitting = true;
            return;
        }
        if (found && assignment->OpenAssignmentFolder(folder, nullptr, true)) {
            // Set before Load, because the load can end and its message can reach WatchLoad before
            // Load returns.
            p_WatchingLoad = true;
            assignment->Load(true);
            // Says that the load was started, not that it succeeded.
            opened = true;
            NotifyAllListeners(QStringLiteral("Loaded Assignment"));
        }
    });
    if (opened || quitting) return;
    LoadFailed();
}

// True means that the folder may be opened, which includes a folder that takes no lock file. Each
// false has already been told to the user in a dialog, so the caller must not add one.
bool QMRecipientSession::LockAssignmentFolder(const FolderItemPtr& folder)
{
    // Stays local until the result is known. On a refusal it still supplies the holder's details
    // for the dialog and then goes away, leaving p_AssignmentLock as it was.
    auto lock = std::make_unique<VizuFolderLock>(folder->NativePath());
    // Whose the lock is that keeps the folder closed.
    const auto tellHolder = [&](const auto& icon, const QString& key) {
        ShowStartupScreen(false);
        VizuGUIConstUtil_UI::ShowDialog(550, icon, key, true, QStringLiteral("OK"), QString(), QString(),
                                        lock->HolderValues(folder->Name()));
        return false;
    };
    switch (lock->Lock()) {
    case VizuFolderLock::e_Result::Locked:
    case VizuFolderLock::e_Result::NotWritable:
        // A folder that takes no lock file cannot be saved into either: its
        // own check tells the user so.
        p_AssignmentLock = std::move(lock);
        return true;
    case VizuFolderLock::e_Result::HeldByOther:
        return tellHolder(VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("AssignmentInUse"));
    case VizuFolderLock::e_Result::InTheWay:
        // Opened without the lock, another session could save over this one's work.
        return tellHolder(VizuGUIConstUtil_UI::g_Icon_Error, QStringLiteral("AssignmentLockInTheWay"));
    case VizuFolderLock::e_Result::Failed:
        // Leads to the refusal below the switch. A result without a case of its own would end
        // there too, so in doubt the folder stays closed.
        break;
    }
    // A folder that could be written but took no lock (a full disk): another
    // session could save over this one's work, so nothing of it is opened.
    ShowStartupScreen(false);
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(folder->NativePath()));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                    QStringLiteral("AssignmentNotLocked"), true, QStringLiteral("OK"),
                                    QString(), QString(), values);
    return false;
}

void QMRecipientSession::AssignmentFolderMoved(const FolderItemPtr& folder)
{
    // Only a session that has a lock object follows the move. After a failed locking below the
    // pointer is empty, so later moves return here and the session stays without a lock.
    if (!p_AssignmentLock || !folder) return;
    // The old folder is no longer written by this session: another may take it.
    auto lock = std::make_unique<VizuFolderLock>(folder->NativePath());
    // Stricter than at the opening: NotWritable counts as a failure here, while
    // LockAssignmentFolder keeps the lock object in that case. The work goes on either way, and
    // only the log tells of it.
    if (lock->Lock() != VizuFolderLock::e_Result::Locked) {
        VizuModule_Log::LogWarning(QStringLiteral("QMSession.AssignmentFolderMoved : ") +
                                   folder->NativePath() + QStringLiteral(" could not be locked."));
        lock.reset();
    }
    // The old lock is dropped here, after the new folder was tried, and also when that failed and
    // the new pointer is empty.
    p_AssignmentLock = std::move(lock);
}

FolderItemPtr QMRecipientSession::DefaultDialogDirectory()
{
    const auto assignment = GetCurrentAssignment();
    const FolderItemPtr folder = assignment ? assignment->GetFolder() : nullptr;
    // With the assignment in /Jobs/Spring/Assignment the dialogs start in /Jobs/Spring. If the
    // assignment, its folder or the parent is missing, the base class chooses.
    const FolderItemPtr package = folder ? folder->Parent() : nullptr;
    if (package && package->IsFolder()) return package;
    return QMSession::DefaultDialogDirectory();
}

void QMRecipientSession::LoadFailed()
{
    // The user was told what kept it from opening (a file that cannot be
    // read): that is the cause, and re-creating the assignment is not the
    // recipient's to do. The program ends once it is read.
    if (VizuModule_Alert::ErrorsTold() != p_ErrorsBeforeOpen) {
        VizuModule_Log::LogInfo(
            QStringLiteral("QMSession.OpenLocalAssignment : The user was told why it did not open."));
        Quit();
        return;
    }
    // A folder that can be read but not written (a disk image, a shared
    // folder) is no damaged assignment: the user is told to copy it elsewhere.
    const FolderItemPtr folder = QMLocalAssignment::Folder();
    // Only this exact mix gets the read-only message. A folder that is missing, unreadable or
    // writable falls through to the general one about an assignment that is not valid.
    if (folder && folder->Exists() && folder->IsFolder() && folder->IsReadable() && !folder->IsWriteable()) {
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(folder->NativePath()));
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("AssignmentFolderReadOnly"), true,
                                        QStringLiteral("OK"), QString(), QString(), values);
    } else {
        VizuGUIConstUtil_UI::ShowDialog(500, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("AssignmentFileNotValid"), true, QStringLiteral("OK"),
                                        QString(), QString());
    }
    Quit();
}

void QMRecipientSession::AfterNotification(const QString& message)
{
    // WatchLoad returns at once unless a load is being watched, so other messages cost next to
    // nothing here.
    WatchLoad(message);
}

void QMRecipientSession::WatchLoad(const QString& message)
{
    if (!p_WatchingLoad) return;
    // Only these messages can mean that the load has ended. The first two are not tied to the
    // load, so the state of the assignment is checked next.
    if (message != QLatin1String("Finished Task") && message != QLatin1String("Stopped Task") &&
        message != QLatin1String("Didn't Load Assignment"))
        return;
    const auto assignment = p_AttachedAssignment;
    if (!assignment || assignment->IsLoaded() || VizuModule_Tasks::IsTaskRunning()) {
        // A loaded or missing assignment ends the watch. One that is not loaded while a task is
        // running keeps it on, since that task may be the load; the next of these messages
        // decides.
        p_WatchingLoad = assignment && !assignment->IsLoaded();
        return;
    }
    // Cleared before the failure is queued: if a second of these messages follows the first, it
    // finds the watch off and cannot queue LoadFailed twice.
    p_WatchingLoad = false;
    VizuModule_Log::LogError(QStringLiteral("QMSession.OpenLocalAssignment : The assignment did not load."));
    // Told after the notification that brought it: the quit notifies too.
    const std::weak_ptr<QMRecipientSession> session =
        std::static_pointer_cast<QMRecipientSession>(shared_from_this());
    // Queued on the application object, the call runs later from the event loop in that object's
    // thread, so the dialogs of LoadFailed do not open inside a notification.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [session] {
            // The weak pointer does not keep the session alive for this call; if the session has
            // gone in the meantime, nothing is told.
            if (const auto alive = session.lock()) alive->LoadFailed();
        },
        Qt::QueuedConnection);
}

// ---- Closing --------------------------------------------------------------------------------

bool QMRecipientSession::CancelClose(bool quitting)
{
    if (!IsSetup()) return false;
    // True would hold the closing back. A quit that is already under way is not held up; otherwise
    // the assignment decides, and without one nothing stands in the way.
    if (quitting) return false;
    const auto assignment = GetCurrentAssignment();
    return assignment && assignment->CancelClose();
}

void QMRecipientSession::Quit()
{
    // CancelClose is asked with false, so the assignment can still stop the quit. It comes before
    // the steps below, so a stopped quit leaves the assignment open and the folder locked.
    if (!VizuModule_App::CheckAppIsInitialised(true) || !IsSetup() || CancelClose(false)) return;
    const auto assignment = GetCurrentAssignment();
    // Closed before the lock is given up: the other way round, another session could take the
    // folder while this one still has it open.
    if (assignment && assignment->IsOpen()) assignment->Close(true);
    // Closed, the folder is free for the next session.
    p_AssignmentLock.reset();
    if (QMApplication* application = QMApplication::Instance()) {
        // With an application object the rest of the quit is its business; the lines below serve a
        // session that runs without one.
        application->SessionQuit();
        return;
    }
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.Quit : Session requesting quit."));
    VizuModule_App::SetAppQuitting(true);
}

// ---- Opening items --------------------------------------------------------------------------

bool QMRecipientSession::OpenFolderItem(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMSession.OpenFolderItem");
    // Only checks that the item is readable, whatever its type, and opens nothing: a true answer
    // means that the item was accepted.
    const bool accepted = VizuModule_Log::Guarded(method, [&] {
        return IsSetup() &&
               VizuModule_FolderItem::CheckFolderItem(method, item, QStringLiteral("FolderItem to open"),
                                                      e_FolderItem_State::Readable, e_FolderItem_Type::Any);
    });
    if (accepted) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Didn't open folderitem."));
    return false;
}

// ---- The attached assignment ----------------------------------------------------------------

std::shared_ptr<QMAssignment> QMRecipientSession::GetCurrentAssignment()
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetCurrentAssignment");
    // This mutex guards the pointer to the assignment, while p_AssignmentLock is the lock on its
    // folder. It covers the test and the creation together, so two threads that find the pointer
    // empty cannot make two assignments.
    const std::lock_guard lock(m_AssignmentLock);
    if (p_AttachedAssignment) {
        // An invalid assignment (its folder turned unwritable) keeps its
        // edits: its own save reports the error, nothing is dropped unasked.
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_AttachedAssignment),
                                             QStringLiteral("Attached Assignment"), true);
        return p_AttachedAssignment;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Attached assignment is null! Creating one now."));
    p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return p_AttachedAssignment;
}

bool QMRecipientSession::HasCurrentAssignment()
{
    if (!IsSetup()) return false;
    const std::lock_guard lock(m_AssignmentLock);
    // A missing assignment is made and not reported, so the answer is true for any session that is
    // set up. It does not say that a folder is open or loaded.
    if (!p_AttachedAssignment) p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return true;
}

QString QMRecipientSession::GetCurrentAssignmentTitle()
{
    if (!IsSetup()) return {};
    const auto assignment = GetCurrentAssignment();
    return assignment ? assignment->GetTitle() : QString();
}

void QMRecipientSession::SaveAssignment()
{
    if (!IsSetup()) return;
    // The recipient's assignment ignores this argument: its Save waits for the task and tells the
    // outcome, so the call returns only after that.
    if (const auto assignment = GetCurrentAssignment()) assignment->Save(true);
}

// ---- Refused: Frettle Sets, returned assignments, the layout application's jobs -------------

std::shared_ptr<QMFrettleSet> QMRecipientSession::GetCurrentFrettleSet()
{
    NeverCalled(IsSetup(), "GetCurrentFrettleSet");
    // Null in any state of the session; only the log line depends on whether it is set up. Callers
    // have to cope with having no Frettle Set.
    return nullptr;
}

bool QMRecipientSession::OpenFrettleSet(const FolderItemPtr& /*item*/)
{
    return RefusedFrettleSet(IsSetup(), "OpenFrettleSet", "open");
}

bool QMRecipientSession::ImportFrettleSet()
{
    return RefusedFrettleSet(IsSetup(), "ImportFrettleSet", "import");
}

bool QMRecipientSession::CreateFrettleSet()
{
    return RefuseJob([this] {
        NeverCalled(IsSetup(), "CreateFrettleSet");
        // Sent even when the session is not set up, so listeners learn of the refusal although no
        // log line was written. If the busy key is taken, neither happens.
        NotifyAllListeners(QStringLiteral("Didn't Create Frettle Set"));
    });
}

bool QMRecipientSession::GenerateDocument()
{
    return RefuseJob([this] {
        if (IsSetup())
            VizuModule_Log::LogError(QStringLiteral(
                "QMSession.GenerateDocument : Parcelmate should never call GenerateDocument!"));
        NotifyAllListeners(QStringLiteral("Didn't Generate Document"));
    });
}

bool QMRecipientSession::ExportAssignmentPackage(const QString& /*inDesignVersion*/,
                                                 const QString& /*documentTitle*/,
                                                 const QString& /*packagePath*/)
{
    // Unlike the two jobs above, this refusal leaves only a log line and notifies no listeners.
    return RefuseJob([] {
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.ExportAssignmentPackage : Didn't export Assignment."));
    });
}

bool QMRecipientSession::ImportAssignmentPackage(const FolderItemPtr& /*file*/,
                                                 const QString& /*inDesignVersion*/)
{
    return RefuseJob([] {
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.ImportAssignmentPackage : Didn't import Assignment."));
    });
}

bool QMRecipientSession::ImportAssignmentFolder(const FolderItemPtr& /*folder*/,
                                                const QString& /*inDesignVersion*/)
{
    // No busy key is taken here, unlike for a package, so this line is logged even while another
    // job holds the key.
    VizuModule_Log::LogError(
        QStringLiteral("QMSession.ImportAssignmentFolder : Didn't import Assignment folder."));
    return false;
}

void QMRecipientSession::LoadInDesignVersions() {}

void QMRecipientSession::RefreshInDesignVersions()
{
    // Nothing is scanned; the message tells listeners who asked for a new scan that there will be
    // no result.
    NotifyAllListeners(QStringLiteral("Didn't Rescan InDesign Versions"));
}

bool QMRecipientSession::RefreshInDesignVersions_TaskCallback()
{
    return false;
}

void QMRecipientSession::CheckForUpdate(bool /*automatic*/) {}

// ---- Recent Frettle Sets: this edition has none ------------------------------------------

void QMRecipientSession::AddRecentFrettleSet(const QString& /*title*/, const FolderItemPtr& /*folder*/)
{
    NeverCalled(IsSetup(), "AddRecentFrettleSet");
}

void QMRecipientSession::ClearRecentFrettleSets()
{
    NeverCalled(IsSetup(), "ClearRecentFrettleSets");
}

void QMRecipientSession::LoadRecentFrettleSets()
{
    NeverCalled(IsSetup(), "LoadRecentFrettleSets");
}

void QMRecipientSession::SaveRecentFrettleSets()
{
    NeverCalled(IsSetup(), "SaveRecentFrettleSets");
}

// ---- Menus ----------------------------------------------------------------------------------

void QMRecipientSession::PrepareFrettleSetMenus(const MenuItemPtr& menuBar, const MenuItemPtr& fileMenu)
{
    namespace Menu = VizuGUIConstUtil_Menu;
    if (fileMenu) {
        const int32_t recent = Menu::IndexOf(fileMenu, QStringLiteral("FileOpenRecentFrettleSets"));
        // The entry is taken out of the menu altogether, while UpdateMenuBar sets the states of
        // the entries that remain. A negative index means that it is not there, for instance after
        // an earlier call.
        if (recent >= 0) fileMenu->Remove(recent);
    }
    const int32_t assignmentsMenu = Menu::IndexOf(menuBar, QStringLiteral("AssignmentsMenu"));
    if (assignmentsMenu >= 0) menuBar->Remove(assignmentsMenu);
}

// The windows show what applies to them.
void QMRecipientSession::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!IsSetup() || !IsForeground() || !menuBar) return;
    const bool task = VizuModule_Tasks::IsTaskRunning();

    const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
    SetStates(file,
              {"FileOpenFrettleSet", "FileImportFrettleSet", "FileCloseFrettleSet", "FileSepCreateFrettleSet",
               "FileCreateFrettleSet", "FileGenerateDocument", "FileSepSaveAssignment", "FileSaveAssignment",
               "FileRevertAssignment", "FileSepProperties", "FileProperties"},
              false, false);
    SetStates(file, {"FileSepQuit", "FileCloseWindow", "FileQuit"}, true, true);

    // Editing is off while a task runs and while the preferences window is showing.
    SetEditStates(menuBar->Child(QStringLiteral("EditMenu")),
                  !task && !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kPreferences));

    SetStates(menuBar->Child(QStringLiteral("ViewMenu")),
              {"ViewZoomIn", "ViewZoomOut", "ViewZoomToFit", "ViewSep_Windows", "ViewPreviewWindow",
               "ViewStoryListWindow", "ViewStyleListWindow", "ViewSpreadListWindow"},
              false, false);

    const MenuItemPtr help = menuBar->Child(QStringLiteral("HelpMenu"));
    SetState(help, QStringLiteral("HelpAbout"), true,
             !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kAbout), true);
    SetState(help, QStringLiteral("HelpInfo"), true,
             !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kInformation), true);
    // CheckForUpdate does nothing in this edition, so its entry is switched off together with the
    // separator.
    SetStates(help, {"HelpSep_Updates", "HelpCheckForUpdates"}, false, false);

    // Has to stay last: the states the assignment sets for its own entries replace the general
    // ones above, which would otherwise switch those entries off again.
    if (const auto assignment = GetCurrentAssignment()) assignment->UpdateMenuBar(menuBar);
}

// ---- Notification -----------------------------------------------------------------------------

std::shared_ptr<QMAssignment> QMRecipientSession::NotifiedAssignment()
{
    // Goes through GetCurrentAssignment, so a notification can create the assignment when a
    // session that is set up has none; before the set-up the answer is null.
    return GetCurrentAssignment();
}
