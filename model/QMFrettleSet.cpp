/*
 * Holds one folder open as a Frettle Set, with a base assignment from its "Base" folder, and tells
 * the session when a set is opened or closed. Open_TaskCallback and the constructor lead to
 * OpenFolder, which closes the set open so far, lets OpenRootFolder check and take over the new
 * folder, and then notifies the session. The open flag, root folder and base assignment belong
 * together: OpenRootFolder sets them and ClearOpen drops them. Sets with member folders,
 * single-file sets and saving are refused with a logged error.
 */
#include "model/QMFrettleSet.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/QMAssignment.h"
#include "model/QMSessionObj.h"

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

// Always returns false, so a caller can log the refusal and leave in one statement.
bool NotBuiltYet(const QString& method, const QString& what)
{
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + what + QStringLiteral(" is not built yet."));
    return false;
}

// A folder inside "Assignments" that the full open would take for a member.
bool HasMemberFolders(const FolderItemPtr& assignments)
{
    // A missing "Assignments" folder counts as having no members. Files, hidden folders and
    // symbolic links inside it are passed over; one visible real folder is enough for true.
    if (!assignments || !assignments->Exists() || !assignments->IsFolder()) return false;
    for (const FolderItemPtr& item : assignments->Children())
        if (item && item->IsFolder() && item->IsVisible() && !item->IsSymbolicLink()) return true;
    return false;
}

} // namespace

// Construction has two steps, because Constructor is an ordinary method run on the finished
// object. The set is returned even if the folder could not be opened, so the caller has to ask
// IsOpen. A null folder gives a set that is not open.
std::shared_ptr<QMFrettleSet> QMFrettleSet::New(const std::shared_ptr<QMSessionObj>& session,
                                                const FolderItemPtr& folder)
{
    auto set = std::make_shared<QMFrettleSet>();
    set->Constructor(session, folder);
    return set;
}

void QMFrettleSet::Constructor(const std::shared_ptr<QMSessionObj>& session, const FolderItemPtr& folder)
{
    VizuMultiSelectDataSet::Constructor();
    p_Session = session;
    if (folder && !OpenFolder(folder, true))
        VizuModule_Log::LogError(QStringLiteral("QMFrettleSet.Constructor : Couldn't open Frettle Set."));
}

// An ordinary method that must be called explicitly; it is not the C++ destructor. Afterwards the
// set is closed and no longer reaches its session.
void QMFrettleSet::Destructor()
{
    Clear();
    p_Session.reset();
}

void QMFrettleSet::Clear()
{
    VizuMultiSelectDataSet::Clear();
    ClearOpen();
}

void QMFrettleSet::ClearOpen()
{
    // The flag goes first, so that during the clearing IsOpen answers false and IsValid does not
    // check a folder that is being dropped.
    p_Open = false;
    // The member is emptied before Destructor runs on the assignment, so code reaching back into
    // the set meanwhile finds no base assignment instead of a half-cleared one.
    if (const auto base = std::exchange(p_BaseAssignment, nullptr)) base->Destructor();
    p_RootFolder.reset();
    ClearSelected();
    ClearData();
}

// ---- Queries --------------------------------------------------------------------------------

bool QMFrettleSet::CheckIsOpen()
{
    // Validity comes first, so an open set whose folder has gone fails here, with a different
    // warning from a set that was never opened.
    if (!IsValid()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMFrettleSet.CheckIsOpen : Frettle Set is not valid."));
        return false;
    }
    if (IsOpen()) return true;
    VizuModule_Log::LogWarning(QStringLiteral("QMFrettleSet.CheckIsOpen : Frettle Set is not open."));
    return false;
}

bool QMFrettleSet::IsOpen()
{
    return p_Open;
}

bool QMFrettleSet::IsValid()
{
    // A closed set has no folder to check and counts as valid; only an open one depends on its
    // folder being there for reading and writing.
    if (!p_Open) return true;
    return VizuModule_FolderItem::CheckFolder(QStringLiteral("QMFrettleSet.IsValid"), p_RootFolder,
                                              QStringLiteral("Frettle Set Folder"),
                                              e_FolderItem_State::ReadWrite);
}

QString QMFrettleSet::GetName()
{
    // Goes through the full check, which looks at the folder and logs a warning when the set is
    // not open. GetTitle gives the same name without either.
    if (!CheckIsOpen() || !p_RootFolder) return {};
    return p_RootFolder->BaseName();
}

QString QMFrettleSet::GetTitle()
{
    return IsOpen() && p_RootFolder ? p_RootFolder->BaseName() : QString();
}

QString QMFrettleSet::ToString()
{
    return GetName();
}

FolderItemPtr QMFrettleSet::GetFolder()
{
    return p_RootFolder;
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetBaseAssignment()
{
    return p_BaseAssignment;
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetAssignmentByID(const Variant& id)
{
    // The cast yields null for an entry that is not a QMAssignment, so callers must test the
    // result.
    return std::dynamic_pointer_cast<QMAssignment>(GetDataByID(id));
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetCurrentAssignment()
{
    return std::dynamic_pointer_cast<QMAssignment>(GetCurrent());
}

Variant QMFrettleSet::GetPref(const QString& key)
{
    // The set's preferences are those of its base assignment; without one, or when the set is not
    // open, the value is empty.
    if (!CheckIsOpen() || !p_BaseAssignment) return {};
    return p_BaseAssignment->GetPref(key);
}

bool QMFrettleSet::HasChangedFor(const Variant&)
{
    return false;
}

bool QMFrettleSet::IsDirty()
{
    // Speaks of the set's own flag, while IsCurrentDirty looks at the current assignment. The flag
    // has no effect while the set is closed.
    return p_Dirty && IsOpen();
}

void QMFrettleSet::SetDirty()
{
    // Returning early keeps the log to one line for each change from unmarked to marked.
    if (p_Dirty) return;
    p_Dirty = true;
    VizuModule_Log::LogInfo(QStringLiteral("QMFrettleSet.SetDirty : Marked Frettle Set as dirty."));
}

bool QMFrettleSet::IsCurrentDirty()
{
    const auto current = GetCurrentAssignment();
    return current && current->IsDirty();
}

// ---- Closing --------------------------------------------------------------------------------

bool QMFrettleSet::SaveChanges(bool)
{
    if (!IsCurrentDirty()) return true;
    // Refusing keeps the changes: nothing closes over them.
    return NotBuiltYet(QStringLiteral("QMFrettleSet.SaveChanges"),
                       QStringLiteral("Saving the changes of an assignment"));
}

bool QMFrettleSet::CancelClose()
{
    // True means the close is to be cancelled: SaveChanges refused because the current assignment
    // has unsaved changes.
    if (SaveChanges(true)) return false;
    if (const auto session = p_Session.lock()) {
        session->SetChanged(1000, true);
        session->NotifyAllListeners(QStringLiteral("Cancel FrettleSet Close"));
    }
    return true;
}

bool QMFrettleSet::Close(bool force)
{
    // Without force, closing a set that is not open counts as done and tells the session nothing.
    // With force the clearing and the notice happen anyway. Force does not override SaveChanges,
    // so unsaved changes in the current assignment still stop the close.
    if (!force && !IsOpen()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMFrettleSet.Close : Frettle Set not open."));
        return true;
    }
    if (!SaveChanges(force)) {
        VizuModule_Log::LogError(QStringLiteral("QMFrettleSet.Close : Failed to close Frettle Set."));
        return false;
    }
    Clear();
    TellSession(QStringLiteral("Closed current Frettle Set."));
    return true;
}

void QMFrettleSet::TellSession(const QString& message)
{
    // The session is held weakly; once it has gone there is nobody to tell. It is marked as
    // changed before its listeners are notified, so they find the mark when they react.
    const auto session = p_Session.lock();
    if (!session) return;
    session->SetChanged(0, true);
    if (const auto subject = std::dynamic_pointer_cast<VizuGUISubjectObj>(session))
        VizuModule_WindowManager::ShowWindowAndNotify(subject.get(), 1, true, false);
    session->NotifyAllListeners(message);
}

// ---- Opening --------------------------------------------------------------------------------

bool QMFrettleSet::OpenFolder(const FolderItemPtr& folder, bool showAlerts)
{
    // A refused close leaves the present set open and ends the opening before anything is cleared.
    if (IsOpen() && !Close(false)) return false;
    Clear();
    if (!OpenRootFolder(folder)) {
        // The alert calls the folder invalid. With member folders inside, that may not be the
        // cause, as such a set is refused for its members, so only the log tells of it. A null
        // folder raises no alert either.
        if (showAlerts && folder && !HasMemberFolders(folder->Child(QStringLiteral("Assignments"))))
            VizuModule_Alert::AlertErrorKey(QStringLiteral("FrettleSet_Invalid"), true, QString(), QString());
        return false;
    }
    // Comes after the successful open, because GetName returns an empty text until the set is
    // open.
    if (const auto session = p_Session.lock()) session->AddRecentFrettleSet(GetName(), GetFolder());
    TellSession(QStringLiteral("Opened Frettle Set"));
    return true;
}

bool QMFrettleSet::OpenRootFolder(const FolderItemPtr& folder)
{
    const QString method = QStringLiteral("QMFrettleSet.OpenRootFolder");
    // The checks sit in a lambda so that each can simply return false while the clearing after a
    // failure stands in one place below.
    const auto opened = [&]() -> bool {
        if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Frettle Set Root Folder"),
                                                e_FolderItem_State::ReadWrite))
            return false;
        const FolderItemPtr assignments = folder->Child(QStringLiteral("Assignments"));
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(assignments),
                                                  QStringLiteral("Assignments Folder"), false))
            return false;
        const FolderItemPtr base = folder->Child(QStringLiteral("Base"));
        if (!VizuModule_FolderItem::CheckFolder(method, base, QString(), e_FolderItem_State::Readable))
            return false;
        // Members need their preference files, which are not read yet.
        if (HasMemberFolders(assignments))
            return NotBuiltYet(method, QStringLiteral("Opening a Frettle Set with members"));
        p_BaseAssignment = QMAssignment::New(p_Session.lock());
        p_BaseAssignment->OpenAssignmentFolder(base, nullptr);
        // The state is set only after all checks have passed, and the open flag last, so IsOpen
        // does not answer true before the folder and the base assignment are in place.
        p_RootFolder = folder;
        ClearSelected();
        p_Open = true;
        return true;
    };
    if (!opened()) ClearOpen();
    return p_Open;
}

bool QMFrettleSet::Open_TaskCallback(const DictionaryPtr& data)
{
    if (!data) return false;
    // If both keys are present the file key wins and the folder is not opened. Missing data or
    // neither key gives false without a log entry.
    if (data->HasKey(QStringLiteral("FrettleSetFile")))
        return NotBuiltYet(QStringLiteral("QMFrettleSet.OpenFile"),
                           QStringLiteral("Opening a single-file Frettle Set"));
    if (data->HasKey(QStringLiteral("FrettleSetFolder")))
        return OpenFolder(data->Value(QStringLiteral("FrettleSetFolder")).ToObjectAs<FolderItem>(), true);
    return false;
}

// ---- Task jobs not built yet ----------------------------------------------------------------

bool QMFrettleSet::Save_TaskCallback()
{
    // This callback and the four after it ignore any data they get and leave the set unchanged;
    // the task sees false and the log names the job.
    return NotBuiltYet(QStringLiteral("QMFrettleSet.Save_TaskCallback"),
                       QStringLiteral("Saving a Frettle Set"));
}

bool QMFrettleSet::ExportAssignmentPackage_TaskCallback(const DictionaryPtr&)
{
    return NotBuiltYet(QStringLiteral("QMFrettleSet.ExportAssignmentPackage_TaskCallback"),
                       QStringLiteral("Exporting assignment packages"));
}

bool QMFrettleSet::ImportAssignmentPackage_TaskCallback(const DictionaryPtr&)
{
    return NotBuiltYet(QStringLiteral("QMFrettleSet.ImportAssignmentPackage_TaskCallback"),
                       QStringLiteral("Importing an assignment package"));
}

bool QMFrettleSet::NewAssignment_TaskCallback(const DictionaryPtr&)
{
    return NotBuiltYet(QStringLiteral("QMFrettleSet.NewAssignment_TaskCallback"),
                       QStringLiteral("Adding a new assignment"));
}

bool QMFrettleSet::RemoveAssignments_TaskCallback(const DictionaryPtr&)
{
    return NotBuiltYet(QStringLiteral("QMFrettleSet.RemoveAssignments_TaskCallback"),
                       QStringLiteral("Removing assignments"));
}
