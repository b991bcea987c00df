// The session of the recipient edition: one attached assignment, opened from
// the folder beside the program, in place of a Frettle Set. What concerns
// Frettle Sets, recent sets and layout-application installations is kept
// (the shared windows call it) and refused with a neutral answer.
#ifdef QM_RECIPIENT_EDITION

#include "app/application/QMApplication.h"
#include "app/session/QMLocalAssignment.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Setup.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/stories/QMStories.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;
using VizuModule_FolderItem::e_FolderItem_Type;

QString Message(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

// The refusal line, only while the session is set up.
void NeverCalled(bool setUp, const char* name)
{
    if (!setUp) return;
    VizuModule_Log::LogError(QStringLiteral("QMSession.") + QString::fromLatin1(name) +
                             QStringLiteral(" : Parcelmate should never call ") + QString::fromLatin1(name));
}

} // namespace

// ---- Start ----------------------------------------------------------------------------------

bool QMSession::StartWithLocalAssignment()
{
    ShowStartupScreen(true);
    SetStartupScreenText(Message("LoadingPreferences"), false);
    VizuModule_Preferences::LoadAllPrefs();
    VizuModule_Preferences::SaveAllPrefs();
    QMStories::SetSortingType(QMPrefs::kSortStories.Get());
    if (p_SessionState < 4) SetupUI();
    OpenLocalAssignment();
    ShowStartupScreen(false);
    VizuModule_Setup::CheckForCrash();
    p_SessionState = 10000;
    return true;
}

void QMSession::OpenLocalAssignment()
{
    const QString method = QStringLiteral("QMSession.OpenLocalAssignment");
    if (!IsSetup()) return;
    bool opened = false;
    bool quitting = false;
    VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler | VizuModule_Log::e_Guard::AnyError, [&] {
        SetStartupScreenText(Message("LoadingAssignment"), false);
        if (!p_AttachedAssignment) p_AttachedAssignment = QMAssignment::New(shared_from_this());
        const auto assignment = p_AttachedAssignment;
        const FolderItemPtr folder = QMLocalAssignment::Folder();
        const bool found = VizuConstUtil_ValidObj::CheckIsValid(
            method, Variant(folder), QStringLiteral("Local Assignment Folder"), false);
        // Another session's assignment is neither read nor written here.
        if (found && !LockAssignmentFolder(folder)) {
            Quit();
            quitting = true;
            return;
        }
        if (found && assignment->OpenAssignmentFolder(folder, nullptr, true)) {
            p_WatchingLoad = true;
            assignment->Load(true);
            opened = true;
            NotifyAllListeners(QStringLiteral("Loaded Assignment"));
        }
    });
    if (opened || quitting) return;
    LoadFailed();
}

bool QMSession::LockAssignmentFolder(const FolderItemPtr& folder)
{
    auto lock = std::make_unique<VizuFolderLock>(folder->NativePath());
    if (lock->Lock() != VizuFolderLock::e_Result::HeldByOther) {
        // A folder that takes no lock file cannot be saved into either: its
        // own check tells the user so.
        p_AssignmentLock = std::move(lock);
        return true;
    }
    ShowStartupScreen(false);
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    QStringLiteral("AssignmentInUse"), true, QStringLiteral("OK"), QString(),
                                    QString(), lock->HolderValues(folder->Name()));
    return false;
}

void QMSession::AssignmentFolderMoved(const FolderItemPtr& folder)
{
    if (!p_AssignmentLock || !folder) return;
    // The old folder is no longer written by this session: another may take it.
    auto lock = std::make_unique<VizuFolderLock>(folder->NativePath());
    if (lock->Lock() != VizuFolderLock::e_Result::Locked) {
        VizuModule_Log::LogWarning(QStringLiteral("QMSession.AssignmentFolderMoved : ") +
                                   folder->NativePath() + QStringLiteral(" could not be locked."));
        lock.reset();
    }
    p_AssignmentLock = std::move(lock);
}

void QMSession::LoadFailed()
{
    // A folder that can be read but not written (a disk image, a shared
    // folder) is no damaged assignment: the user is told to copy it elsewhere.
    const FolderItemPtr folder = QMLocalAssignment::Folder();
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

void QMSession::WatchLoad(const QString& message)
{
    if (!p_WatchingLoad) return;
    if (message != QLatin1String("Finished Task") && message != QLatin1String("Stopped Task") &&
        message != QLatin1String("Didn't Load Assignment"))
        return;
    const auto assignment = p_AttachedAssignment;
    if (!assignment || assignment->IsLoaded() || VizuModule_Tasks::IsTaskRunning()) {
        p_WatchingLoad = assignment && !assignment->IsLoaded();
        return;
    }
    p_WatchingLoad = false;
    VizuModule_Log::LogError(QStringLiteral("QMSession.OpenLocalAssignment : The assignment did not load."));
    // Told after the notification that brought it: the quit notifies too.
    const std::weak_ptr<QMSession> session = shared_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [session] {
            if (const auto alive = session.lock()) alive->LoadFailed();
        },
        Qt::QueuedConnection);
}

// ---- The attached assignment ----------------------------------------------------------------

std::shared_ptr<QMAssignment> QMSession::GetCurrentAssignment()
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetCurrentAssignment");
    const std::lock_guard lock(m_FrettleSetLock);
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

bool QMSession::HasCurrentAssignment()
{
    if (!IsSetup()) return false;
    const std::lock_guard lock(m_FrettleSetLock);
    if (!p_AttachedAssignment) p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return true;
}

QString QMSession::GetCurrentAssignmentTitle()
{
    if (!IsSetup()) return {};
    const auto assignment = GetCurrentAssignment();
    return assignment ? assignment->GetTitle() : QString();
}

// ---- Closing --------------------------------------------------------------------------------

bool QMSession::CancelClose(bool quitting)
{
    if (!IsSetup()) return false;
    if (quitting) return false;
    const auto assignment = GetCurrentAssignment();
    return assignment && assignment->CancelClose();
}

void QMSession::Quit()
{
    if (!VizuModule_App::CheckAppIsInitialised(true) || !IsSetup() || CancelClose(false)) return;
    const auto assignment = GetCurrentAssignment();
    if (assignment && assignment->IsOpen()) assignment->Close(true);
    // Closed, the folder is free for the next session.
    p_AssignmentLock.reset();
    if (QMApplication* application = QMApplication::Instance()) {
        application->SessionQuit();
        return;
    }
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.Quit : Session requesting quit."));
    VizuModule_App::SetAppQuitting(true);
}

bool QMSession::TakedownUI()
{
    p_Listeners.clear();
    return true;
}

// ---- Refused ----------------------------------------------------------------------------------

std::shared_ptr<QMFrettleSet> QMSession::GetCurrentFrettleSet()
{
    NeverCalled(IsSetup(), "GetCurrentFrettleSet");
    return nullptr;
}

void QMSession::AddRecentFrettleSet(const QString& /*title*/, const FolderItemPtr& /*folder*/)
{
    NeverCalled(IsSetup(), "AddRecentFrettleSet");
}

void QMSession::ClearRecentFrettleSets()
{
    NeverCalled(IsSetup(), "ClearRecentFrettleSets");
}

void QMSession::LoadRecentFrettleSets()
{
    NeverCalled(IsSetup(), "LoadRecentFrettleSets");
}

void QMSession::SaveRecentFrettleSets()
{
    NeverCalled(IsSetup(), "SaveRecentFrettleSets");
}

bool QMSession::OpenFrettleSet(const FolderItemPtr& /*item*/)
{
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.OpenFrettleSet : Parcelmate should never call OpenFrettleSet!"));
    VizuModule_Log::LogError(QStringLiteral("QMSession.OpenFrettleSet : Failed to open Frettle Set"));
    return false;
}

// A file opened with the program is accepted and ignored: this edition edits
// only the assignment beside it.
bool QMSession::OpenFolderItem(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMSession.OpenFolderItem");
    const bool accepted =
        VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler | VizuModule_Log::e_Guard::AnyError,
                              [&] {
                                  return IsSetup() &&
                                         VizuModule_FolderItem::CheckFolderItem(
                                             method, item, QStringLiteral("FolderItem to open"),
                                             e_FolderItem_State::Readable, e_FolderItem_Type::Any);
                              })
            .value_or(false);
    if (accepted) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Didn't open folderitem."));
    return false;
}

// Refused with the busy key of the layout application's jobs held for the
// call: another job that holds it leaves only the busy key's own line.
bool QMSession::CreateFrettleSet()
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    NeverCalled(IsSetup(), "CreateFrettleSet");
    NotifyAllListeners(QStringLiteral("Didn't Create Frettle Set"));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return false;
}

bool QMSession::GenerateDocument()
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.GenerateDocument : Parcelmate should never call GenerateDocument!"));
    NotifyAllListeners(QStringLiteral("Didn't Generate Document"));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return false;
}

bool QMSession::ImportFrettleSet()
{
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.ImportFrettleSet : Parcelmate should never call ImportFrettleSet!"));
    VizuModule_Log::LogError(QStringLiteral("QMSession.ImportFrettleSet : Failed to import Frettle Set"));
    return false;
}

void QMSession::SaveAssignment()
{
    if (!IsSetup()) return;
    if (const auto assignment = GetCurrentAssignment()) assignment->Save(true);
}

void QMSession::LoadInDesignVersions() {}

void QMSession::RefreshInDesignVersions()
{
    NotifyAllListeners(QStringLiteral("Didn't Rescan InDesign Versions"));
}

bool QMSession::RefreshInDesignVersions_TaskCallback()
{
    return false;
}

#endif
