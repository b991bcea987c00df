// The session's life: construction and take-down, its listeners, whether it
// may close.
#include "app/session/QMSession.h"

#include "app/application/QMConstUtil_UI.h"
#include "app/application/QMMenuBar.h"
#include "app/installations/QMInDesignExecutables.h"
#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuInDesignExecutables.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "scripting/QMModule_Extendscript.h"

#include <algorithm>
#include <functional>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

} // namespace

namespace {
QMSession::Maker& InstalledMaker()
{
    static QMSession::Maker maker;
    return maker;
}
} // namespace

void QMSession::InstallMaker(Maker maker)
{
    InstalledMaker() = std::move(maker);
}

// The object must already belong to a shared_ptr when Constructor runs, because the set-up calls
// shared_from_this, which throws otherwise. A failed set-up still returns the session, so the
// caller asks IsSetup.
std::shared_ptr<QMSession> QMSession::New(bool foreground)
{
    const Maker& maker = InstalledMaker();
    auto session = maker ? maker() : std::make_shared<QMSession>();
    session->Constructor(foreground);
    return session;
}

// Virtual calls made from here reach this class's versions, so a derived session's overrides take
// part only when Destructor is called before the last reference goes.
QMSession::~QMSession()
{
    Destructor();
}

// ---- Construction ---------------------------------------------------------------------------

void QMSession::Constructor(bool foreground)
{
    const QString method = QStringLiteral("QMSession.Constructor");
    VizuModule_Log::Guarded(method, [&] {
        if (p_SessionState > 0)
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Running session setup again!"));
        // Stays 0 until the last step, so each early return below leaves IsSetup false.
        // m_Constructed is set before the steps, so a half-finished set-up is still taken down.
        p_SessionState = 0;
        m_Constructed = true;
        p_Foreground = foreground;
        p_SessionTitle = AppBundle::ProgramName();

        p_NotifyCount = std::make_shared<std::binary_semaphore>(1);
        p_Lock = std::make_shared<std::binary_semaphore>(1);
        {
            const std::lock_guard lock(m_ChangedLock);
            p_Changed.clear();
        }
        SetupRecentFrettleSets();

        const auto self = shared_from_this();
        VizuModule_WindowManager::Setup();
        VizuModule_Tasks::Setup(self);
        VizuGUIConstUtil_UI::Setup(self);
        QMConstUtil_UI::Setup(self);
        QMModule_Extendscript::Setup();

        if (!SetupPreferences()) return;
        if (p_Foreground && !SetupStartupScreen()) return;
        if (!SetupContents(method)) return;

        VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up session."));
        p_SessionState = 1;
    });
}

void QMSession::SetupRecentFrettleSets()
{
    const std::lock_guard lock(m_RecentLock);
    p_RecentFrettleSets = std::make_shared<Dictionary>();
    // Reset together with the new dictionary: left true, the empty list would pass for one already
    // read from its file.
    m_RecentLoaded = false;
    p_RecentFrettleSetsFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("Quillmate.RecentFrettleSets"), VizuModule_FolderItem::g_PrefsFolder, true);
}

bool QMSession::SetupContents(const QString& method)
{
    {
        const std::lock_guard lock(m_FrettleSetLock);
        p_AttachedFrettleSet = QMFrettleSet::New(shared_from_this(), nullptr);
    }
    SetupDocumentationFolder(method, QStringLiteral("Documentation Folder"));
    p_ParcelmateFolder = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("Parcelmate"), VizuModule_FolderItem::g_AppResourcesFolder, true);
    // The outcome of the check is not used, so an unreadable folder does not fail the set-up.
    VizuModule_FolderItem::CheckFolder(method, p_ParcelmateFolder, QStringLiteral("Parcelmate Folder"),
                                       e_FolderItem_State::Readable);
    return SetupInDesignVersions();
}

void QMSession::SetupDocumentationFolder(const QString& method, const QString& label)
{
    p_DocFolder = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("Documentation"), VizuModule_FolderItem::g_AppResourcesFolder, true);
    VizuModule_FolderItem::CheckFolder(method, p_DocFolder, label, e_FolderItem_State::Readable);
}

bool QMSession::SetupInDesignVersions()
{
    // Takes 7 as the lowest major version. The list is only made here, not loaded, which is why
    // take-down asks IsLoaded before it saves.
    p_InDesignExecutables = QMInDesignExecutables::GetNewInstance(7, false);
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.SetupInDesignVersions : Set up InDesign versions."));
    return true;
}

// ---- Take-down ------------------------------------------------------------------------------

void QMSession::Destructor()
{
    if (!m_Constructed) return;
    VizuModule_Log::Guarded(QStringLiteral("QMSession.Destructor"), [&] { TakedownSession(); });
}

void QMSession::TakedownSession()
{
    // The tests stop at the first failure, so TakedownUI runs only once the start-up screen is
    // down. A false leaves m_Constructed true, and a later Destructor tries the take-down again.
    if (p_Foreground && (!TakedownStartupScreen() || !TakedownUI())) return;
    {
        const std::lock_guard lock(m_ChangedLock);
        p_Changed.clear();
    }
    // Save has to come before ClearInstance, which drops the shared list without saving. The next
    // session then gets a fresh list from GetNewInstance.
    if (const auto list = std::exchange(p_InDesignExecutables, nullptr)) {
        // A session ended before it read the list (a signal during its start)
        // would save an empty one over the user's installations.
        if (list->IsLoaded()) list->Save();
        QMInDesignExecutables::ClearInstance();
    }
    {
        const std::lock_guard lock(m_RecentLock);
        if (p_RecentFrettleSets) p_RecentFrettleSets->Clear();
        p_RecentFrettleSets.reset();
        p_RecentFrettleSetsFile.reset();
    }
    p_ParcelmateFolder.reset();
    p_DocFolder.reset();
    p_Lock.reset();
    p_NotifyCount.reset();

    // Only this session's own set-up is taken down: this runs once.
    m_Constructed = false;
    VizuModule_Tasks::Takedown();
    VizuModule_Preferences::Takedown();
    VizuModule_Update::Takedown();
    VizuModule_WindowManager::Takedown();
    VizuGUIConstUtil_UI::Takedown();
    QMModule_Extendscript::Takedown();
    QMConstUtil_UI::Takedown();

    // The member is already empty while the assignment is taken down. The hold on its folder goes
    // only afterwards, so the folder stays held until then.
    if (const auto assignment = std::exchange(p_AttachedAssignment, nullptr)) assignment->Destructor();
    p_AssignmentLock.reset();
    std::shared_ptr<QMFrettleSet> set;
    {
        const std::lock_guard lock(m_FrettleSetLock);
        // Swapped out under the lock and taken down outside it, so a task thread asking for the
        // set need not wait for the whole Destructor.
        set.swap(p_AttachedFrettleSet);
    }
    if (set) set->Destructor();
    p_SessionState = 0;
}

bool QMSession::TakedownUI()
{
    p_Listeners.clear();
    const MenuItemPtr file = QMMenuBar::Instance()->Child(QStringLiteral("FileMenu"));
    const MenuItemPtr recent = file ? file->Child(QStringLiteral("FileOpenRecentFrettleSets")) : nullptr;
    // Removing from the end keeps the remaining indexes valid: three entries go as 2, 1, 0.
    if (recent)
        while (recent->Count() > 0)
            recent->Remove(recent->Count() - 1);
    return true;
}

// ---- State ----------------------------------------------------------------------------------

bool QMSession::IsSetup()
{
    // Any state but 0 counts, so 1, 4 and 10000 answer true. Started needs exactly 10000: in state
    // 4 the session is set up but not started.
    return p_SessionState != 0;
}

bool QMSession::Started()
{
    return p_SessionState == 10000;
}

bool QMSession::IsValid()
{
    return true;
}

QString QMSession::ToString()
{
    return p_SessionTitle;
}

// Takes the semaphore's count from 1 to 0, or waits for a release. No thread owns it, so a second
// Lock from the same thread waits too. The local copy keeps the semaphore alive if take-down
// resets p_Lock during the wait; with none, the call returns at once.
void QMSession::Lock()
{
    VizuModule_Log::Guarded(QStringLiteral("QMSession.Lock"), [&] {
        if (const auto lock = p_Lock) lock->acquire();
    });
}

// Belongs after exactly one Lock: a release at count 1 would go past the semaphore's maximum.
void QMSession::Unlock()
{
    VizuModule_Log::Guarded(QStringLiteral("QMSession.Unlock"), [&] {
        if (const auto lock = p_Lock) lock->release();
    });
}

// ---- Listeners ------------------------------------------------------------------------------

void QMSession::AttachListener(VizuListenerObj* listener)
{
    // The pointer is stored, not owned, so a listener must detach before it is destroyed. With A
    // and B attached, attaching A again only logs and leaves A, B.
    if (std::find(p_Listeners.begin(), p_Listeners.end(), listener) != p_Listeners.end()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMSession.AttachListener : Attaching an already attached listener."));
        return;
    }
    p_Listeners.push_back(listener);
}

void QMSession::DetachListener(VizuListenerObj* listener)
{
    const auto found = std::find(p_Listeners.begin(), p_Listeners.end(), listener);
    if (found == p_Listeners.end()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMSession.DetachListener : Detaching a non attached listener."));
        return;
    }
    p_Listeners.erase(found);
}

// ---- Closing --------------------------------------------------------------------------------

bool QMSession::CancelClose(bool quitting)
{
    // The order of the tests decides: a session not set up lets the close go on, a running update
    // refuses it even when quitting, and only a close that is not a quit gets as far as asking the
    // Frettle Set.
    if (!IsSetup()) return false;
    if (VizuModule_Update::IsUpdating()) {
        VizuModule_Log::LogInfo(
            QStringLiteral("QMSession.CancelClose : Session is updating software - cannot close."));
        return true;
    }
    // Tells the user once that an update is available; it never holds the
    // close back, so the program can always be quit after that notice.
    VizuModule_Update::CheckUpdateAvailable();
    if (quitting) return false;
    const auto set = GetCurrentFrettleSet();
    return set && set->CancelClose();
}
