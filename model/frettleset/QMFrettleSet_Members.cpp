// The members of a Frettle Set: new ones made from the Base, removal after a
// confirmation, the set's answers to its own selection, the selection queries
// the assignments window asks, and editing the current member's cells.
#include "framework/VariantArray.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

namespace {

// The weak link is locked for each call, so a message sent after the session has gone is silently
// dropped instead of reaching a dead object.
void Notify(const std::weak_ptr<QMSessionObj>& link, const QString& message)
{
    if (const auto session = link.lock()) session->NotifyAllListeners(message);
}

// Raises the given change flag on the session and, like Notify, does nothing once the session has
// gone.
void SetChanged(const std::weak_ptr<QMSessionObj>& link, int32_t code)
{
    if (const auto session = link.lock()) session->SetChanged(code, true);
}

} // namespace

// ---- New members --------------------------------------------------------------------------------

std::shared_ptr<QMAssignment> QMFrettleSet::GetNewAssignment()
{
    // Checked before anything touches the disk: the Base supplies both the preferences file copied
    // below and the base that the new member is opened against.
    if (!CheckIsOpen() || !p_BaseAssignment) return nullptr;
    // The number is padded with "0" to three characters, so ID 7 yields the localized label plus "
    // 007"; GetNextName then resolves a clash with a name already in the set.
    const QString name = GetNextName(
        VizuConstUtil_Language::GetText(QStringLiteral("NewAssignment"), false) + QStringLiteral(" ") +
        VizuModule_Strings::Pad(QString::number(GetNextID()), QStringLiteral("0"), 3));
    const FolderItemPtr assignments = p_RootFolder->Child(QStringLiteral("Assignments"));
    FolderItemPtr folder;
    // Draws random ten-character names until one is free. A symbolic link counts as taken even
    // where Exists() does not report it, and the stop check inside the loop lets the task end
    // before a folder has been made.
    do {
        folder = assignments->Child(VizuModule_Strings::GetRandomString(10));
        VizuTask::CheckThreadStop();
    } while (folder->Exists() || folder->IsSymbolicLink());
    if (!folder->CreateAsFolder()) {
        VizuModule_Log::LogError(QStringLiteral("QMFrettleSet.GetNewAssignment : Couldn't create folder: ") +
                                 folder->NativePath());
        return nullptr;
    }
    // The Base's preferences have to be in the folder before OpenAssignmentFolder runs, so that
    // the member starts from the Base's settings.
    const FolderItemPtr prefs = p_BaseAssignment->GetFolder()->Child(QMAssignment::kPrefsFileName);
    VizuModule_FolderItem::CopyFolderItemVizu(prefs, folder->Child(QMAssignment::kPrefsFileName), false, true,
                                              true);
    auto member = QMAssignment::New(p_Session.lock());
    if (!member->OpenAssignmentFolder(folder, p_BaseAssignment, true)) {
        member->Destructor();
        return nullptr;
    }
    // Replaces the name that came with the copied preferences and writes it to disk at once. The
    // member returned is open but not yet part of the set; callers hand it to AddNewMember.
    member->SetPref(QStringLiteral("Name"), Variant(name));
    if (member->SavePrefs()) return member;
    member->Destructor();
    return nullptr;
}

// Compares without regard to case and puts each suffix on the original name, not on the last
// candidate: if "Draft" is taken the result is "Draft (0)", and if that is taken too, "Draft (1)".
QString QMFrettleSet::GetNextName(const QString& name)
{
    const QStringList names = GetAssignmentNames();
    QString candidate = name;
    for (int i = 0; names.contains(candidate, Qt::CaseInsensitive); ++i)
        candidate = name + QStringLiteral(" (") + QString::number(i) + QStringLiteral(")");
    return candidate;
}

QStringList QMFrettleSet::GetAssignmentNames()
{
    QStringList names;
    for (const VizuDataObjPtr& value : GetDataValues())
        if (const auto member = std::dynamic_pointer_cast<QMAssignment>(value)) names << member->GetName();
    return names;
}

void QMFrettleSet::NewAssignment()
{
    // Pending changes are saved first; if that does not succeed no task starts, and listeners are
    // told so.
    if (!SaveChanges(false)) {
        Notify(p_Session, QStringLiteral("Didn't Add New Assignment"));
        return;
    }
    VizuModule_Tasks::StartTask(
        QMTaskKey::kAddAssignment, QStringLiteral("AddAssignment"), std::make_shared<Dictionary>(),
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_AddAssignment"), false), true);
}

// On failure this disposes of the member and deletes its folder, so a caller must not go on using
// either after false. The folder is fetched while the member is still intact, before Destructor().
bool QMFrettleSet::AddNewMember(const std::shared_ptr<QMAssignment>& member)
{
    AddData(member, true);
    if (Was_Added()) return true;
    VizuModule_FolderItem::DeleteFolderItemVizu(member->GetFolder(), true);
    member->Destructor();
    return false;
}

bool QMFrettleSet::NewAssignment_TaskCallback(const DictionaryPtr&)
{
    const QString method = QStringLiteral("QMFrettleSet.NewAssignment_TaskCallback");
    const auto member = GetNewAssignment();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(member), QStringLiteral("New Assignment"),
                                              false))
        return false;
    // Kept now because the rollback below deletes the folder after the member has been destroyed.
    const FolderItemPtr folder = member->GetFolder();
    if (!AddNewMember(member)) return false;
    p_NewAssignment = true;
    ClearCurrentAssignment();
    if (Save_Action()) {
        SetChanged(p_Session, QMSessionObj::kChangedFrettleSet);
        return true;
    }
    // A member whose set could not be saved is taken out again, folder and all.
    VizuModule_Log::LogError(method +
                             QStringLiteral(" : Removing the new Assignment the set could not save."));
    p_NewAssignment = false;
    // The flag covers this one removal and is lowered straight after. The local pointer keeps the
    // member alive once the set lets go of it, so it can still be torn down before its folder is
    // deleted.
    p_IgnoreEvents = true;
    RemoveDataByID(member->GetID());
    p_IgnoreEvents = false;
    member->Destructor();
    VizuModule_FolderItem::DeleteFolderItemVizu(folder, true);
    // Flagged on failure as well, since the member was in the set for a while and has been taken
    // out again.
    SetChanged(p_Session, QMSessionObj::kChangedFrettleSet);
    return false;
}

// ---- Removal --------------------------------------------------------------------------------------

bool QMFrettleSet::Event_CancelRemoveMulti()
{
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalRemoveDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("RemoveAssignment"), true,
        GetCurrentAssignment(), QMPrefs::kNeverShowRemoveAssignment.Key(), false);
    // True cancels the removal. The current assignment is cleared only after consent, so answering
    // Cancel leaves it as it was.
    if (answer == e_DialogResult::Cancel) return true;
    ClearCurrentAssignment();
    return false;
}

// Handled is returned as soon as the request is passed on; the members are removed later, in the
// task.
VizuDataSet::e_Result QMFrettleSet::Event_RemoveMulti_Action(const std::vector<Variant>& ids)
{
    RemoveAssignments(ids);
    return e_Result::Handled;
}

void QMFrettleSet::RemoveAssignments(const std::vector<Variant>& ids)
{
    if (!IsOpen() || ids.empty()) {
        VizuModule_Log::LogWarning(
            !IsOpen() ? QStringLiteral("QMFrettleSet.RemoveAssignments : Frettle Set not open.")
                      : QStringLiteral("QMFrettleSet.RemoveAssignments : Nothing to delete."));
        Notify(p_Session, QStringLiteral("Didn't Remove Assignments"));
        return;
    }
    const auto data = std::make_shared<Dictionary>();
    // The IDs travel wrapped under this key, and RemoveAssignments_TaskCallback unwraps them under
    // the same one.
    data->SetValue(QStringLiteral("AssignmentIDs"), VariantArray::Wrap(ids));
    VizuModule_Tasks::StartTask(
        QMTaskKey::kRemoveAssignments, QStringLiteral("RemoveAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_RemoveAssignment"), false), true);
}

bool QMFrettleSet::RemoveAssignments_TaskCallback(const DictionaryPtr& data)
{
    if (!data) return false;
    // The qualified call runs the base class's own removal. The set is then saved once for the
    // whole batch, not once per member.
    VizuMultiSelectDataSet::RemoveMulti_Action(
        VariantArray::Unwrap(data->Value(QStringLiteral("AssignmentIDs"))));
    if (!Save_Action()) return false;
    SetChanged(p_Session, QMSessionObj::kChangedFrettleSet);
    return true;
}

VizuDataSet::e_Result QMFrettleSet::Event_RemoveData_Action(const Variant& id)
{
    return RemoveAssignmentData(id);
}

VizuDataSet::e_Result QMFrettleSet::RemoveAssignmentData(const Variant& id)
{
    if (!IsOpen()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMFrettleSet.RemoveAssignmentData : Frettle Set not open."));
        return e_Result::Stop;
    }
    const auto member = GetAssignmentByID(id);
    // An ID without a member object has no folder to clean up, so only its entry is dropped.
    if (!member) {
        RemoveData_Action(id);
        return e_Result::Handled;
    }
    // The folder is fetched before closing. If the member refuses to close, Stop is returned with
    // both its files and its entry untouched; only a closed member loses its folder and then its
    // entry.
    const FolderItemPtr folder = member->GetFolder();
    if (!member->Close(true)) return e_Result::Stop;
    VizuModule_FolderItem::DeleteFolderItemVizu(folder, true);
    RemoveData_Action(id);
    return e_Result::Handled;
}

// ---- Selection ------------------------------------------------------------------------------------

bool QMFrettleSet::Event_CancelSelectMulti()
{
    // True cancels the selection change, so unsaved edits are not left behind when saving fails.
    if (!SaveChanges(false)) return true;
    ClearCurrentAssignment();
    return false;
}

void QMFrettleSet::Event_SelectedMulti()
{
    // One member becomes current through the ordinary current-item path instead.
    if (HasSingleSelection()) return;
    SetChanged(p_Session, QMSessionObj::kChangedAssignment);
    Notify(p_Session, QStringLiteral("Selected Assignments"));
}

namespace {

// The members under the IDs, each checked; a nil one is logged and left out.
template <typename Each>
bool AnyMember(QMFrettleSet& set, const QString& method, const std::vector<Variant>& ids, Each&& test)
{
    for (const Variant& id : ids) {
        const auto member = set.GetAssignmentByID(id);
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(member), QStringLiteral("Assignment"),
                                                  false))
            continue;
        // Stops at the first match, so later IDs are not looked up; an empty list gives false.
        if (test(*member)) return true;
    }
    return false;
}

} // namespace

bool QMFrettleSet::HasExported()
{
    return AnyMember(*this, QStringLiteral("QMFrettleSet.HasExported"), GetDataKeys(),
                     [](QMAssignment& member) { return member.IsExported(); });
}

bool QMFrettleSet::HasSelectedExported()
{
    return AnyMember(*this, QStringLiteral("QMFrettleSet.HasSelectedExported"), GetSelected(),
                     [](QMAssignment& member) { return member.IsExported(); });
}

// HasSelected() is needed because an empty selection also has no exported member. One exported
// member among three selected is enough for false.
bool QMFrettleSet::HasNonExportedSelection()
{
    return HasSelected() && !HasSelectedExported();
}

bool QMFrettleSet::HasSingleNonExportedSelection()
{
    if (!HasSingleSelection()) return false;
    // Asks the member itself, so a selected ID that yields no member gives false.
    return AnyMember(*this, QStringLiteral("QMFrettleSet.HasSingleNonExportedSelection"), GetSelected(),
                     [](QMAssignment& member) { return !member.IsExported(); });
}

void QMFrettleSet::SetCurrentAssignmentInfo(const QString& key, const QString& value)
{
    const auto current = GetCurrentAssignment();
    if (!current) return;
    // A value differing only in case counts as unchanged: "Draft" over "draft" is not stored and
    // does not mark the set dirty.
    if (current->GetPref(key).ToText().compare(value, Qt::CaseInsensitive) == 0) return;
    current->SetPref(key, Variant(value));
    SetDirty();
}
