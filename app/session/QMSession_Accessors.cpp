// What windows, tasks and model objects ask the session many times over: the
// current Frettle Set and assignment, their titles, the folder a file dialog
// opens in, the read-me page, the main window's focus and the names and
// frame keys of the session's windows.
#include "app/session/QMSession.h"
#include "framework/Edition.h"
#include "framework/SpecialFolder.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/spreads/QMSpreads.h"

#include <QWidget>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

} // namespace

std::shared_ptr<QMFrettleSet> QMSession::GetCurrentFrettleSet()
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetCurrentFrettleSet");
    const std::lock_guard lock(m_FrettleSetLock);
    const auto set = p_AttachedFrettleSet;
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(set), QStringLiteral("Attached Frettle Set"),
                                             true))
        return set;
    // An open set whose folder cannot be read and written is kept while it
    // holds unsaved changes: its save then reports its own error, instead of
    // the changes going without a word.
    if (set && (set->IsDirty() || set->IsCurrentDirty())) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Attached frettle set is invalid but has unsaved "
                                                         "changes, keeping it."));
        return set;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Attached frettle set is null! Creating one now."));
    // The old set is only let go: a task may still be working on it.
    p_AttachedFrettleSet = QMFrettleSet::New(shared_from_this(), nullptr);
    return p_AttachedFrettleSet;
}

std::shared_ptr<QMAssignment> QMSession::GetCurrentAssignment()
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetCurrentAssignment");
    const auto set = GetCurrentFrettleSet();
    const auto current = set ? set->GetCurrentAssignment() : nullptr;
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(current),
                                             QStringLiteral("Frettle Set Current Assignment"), true))
        return current;
    VizuModule_Log::LogError(method +
                             QStringLiteral(" : FrettleSet has no current assignment! Creating a fake "
                                            "assignment to avoid a crash."));
    return QMAssignment::New(shared_from_this());
}

bool QMSession::HasCurrentAssignment()
{
    if (!IsSetup()) return false;
    const auto set = GetCurrentFrettleSet();
    return set && set->HasCurrent();
}

QString QMSession::GetCurrentAssignmentTitle()
{
    if (!IsSetup()) return {};
    const auto set = GetCurrentFrettleSet();
    const auto assignment = GetCurrentAssignment();
    return (set ? set->GetName() : QString()) + QStringLiteral(" : ") +
           (assignment ? assignment->GetTitle() : QString());
}

void QMSession::CloseFrettleSetIfInvalid(const QString& method)
{
    const auto set = GetCurrentFrettleSet();
    if (!set || !set->IsOpen() || set->IsValid()) return;
    VizuModule_Log::LogWarning(method +
                               QStringLiteral(" : Frettle Set is suddenly invalid, closing it down!"));
    set->Close(true);
}

QString QMSession::GetCurrentAssignmentSpreadTitle()
{
    if (!IsSetup()) return {};
    const QString title = GetCurrentAssignmentTitle();
    const auto assignment = GetCurrentAssignment();
    const auto spreads = assignment ? assignment->cp_Spreads() : nullptr;
    const QString spread = spreads ? spreads->GetCurrentSpreadTitle() : QString();
    if (spread.isEmpty()) return title;
    return title + QStringLiteral(" (") + spread + QLatin1Char(')');
}

FolderItemPtr QMSession::GetDialogInitialDirectory(const QString& key)
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetDialogInitialDirectory");
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Getting dialog directory for: ") + key);
    const QString path = VizuModule_Preferences::GetUserPref(key, false).ToText();
    if (path.isEmpty()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : No dialog directory defined, using desktop."));
        return DefaultDialogDirectory();
    }
    const FolderItemPtr folder = VizuModule_FolderItem::NewFolderItemVizu(path, false);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(folder), QStringLiteral("Dialog Directory"),
                                              true))
        return DefaultDialogDirectory();
    if (!folder->IsFolder()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : The dialog directory is gone: ") + path);
        return DefaultDialogDirectory();
    }
    return folder;
}

FolderItemPtr QMSession::DefaultDialogDirectory()
{
    return SpecialFolder::DesktopOrHome();
}

void QMSession::SetDialogInitialDirectory(const QString& key, const FolderItemPtr& folder)
{
    if (!IsSetup()) return;
    const QString path = folder ? VizuModule_FolderItem::GetPath(folder) : QString();
    VizuModule_Preferences::SetUserPref(key, false, true, path);
}

void QMSession::GetFocus()
{
    if (!IsSetup()) return;
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    QWidget* window = VizuModule_WindowManager::GetRegisteredWindow(this, QMWindowID::kMain);
    if (!window) {
        VizuModule_Log::LogError(QStringLiteral("QMSession.GetFocus : Assignments Window Is nil."));
        return;
    }
    VizuModule_WindowManager::BringToForeground(window);
    window->setFocus();
}

FolderItemPtr QMSession::GetReadMePage()
{
    if (!IsSetup()) return nullptr;
    const bool recipient = Edition::IsRecipient();
    const QString path = recipient ? QStringLiteral("ParcelmateReadMe.html/ParcelmateReadMe.html")
                                   : QStringLiteral("QuillmateReadMe.html/QuillmateReadMe.html");
    const QString label =
        recipient ? QStringLiteral("Parcelmate ReadMe") : QStringLiteral("Quillmate ReadMe");
    const FolderItemPtr page = VizuModule_FolderItem::NewFolderItemChildVizu(path, p_DocFolder, false);
    if (!VizuModule_FolderItem::CheckFile(QStringLiteral("QMSession.GetReadMePage"), page, label,
                                          e_FolderItem_State::Readable))
        return nullptr;
    return page;
}

QString QMSession::GetWindowName(const Variant& windowID)
{
    if (windowID.ToInt32() == 1) return QStringLiteral("Assignments");
    VizuModule_Log::LogError(QStringLiteral("QMSession.GetWindowName : Unknown Window ID: ") +
                             windowID.ToText());
    return {};
}

QString QMSession::GetWindowUserPrefKey(const Variant& windowID)
{
    if (windowID.ToInt32() == 1) return QMPrefs::kWindowPositionAssignments.Key();
    return {};
}
