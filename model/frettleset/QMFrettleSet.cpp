/*
 * Opens, saves and closes a Frettle Set, a folder with a Base assignment and an Assignments folder
 * whose subfolders become the members of this data set. OpenFolder closes the set that is open,
 * then OpenRootFolder locks the folder, opens the base, checks its version and loads the members
 * against it. A failed attempt leaves its cause in fields from which AlertNotOpened picks the
 * dialog. Saving first brings the current assignment up to date, then Save_Action writes the
 * members' preferences. Closing saves before it clears, and the session is told of each opening
 * and closing.
 */
#include "model/frettleset/QMFrettleSet.h"

#include "framework/AppBundle.h"
#include "framework/CustomIcon.h"
#include "framework/FileRead.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Icons.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"
#include "model/base/QMWindowIDs.h"

#include <optional>
#include <QFile>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

// The log prefix shared by OpenRootFolder, OpenMembers and AlertLeftOut.
const QString kOpenRoot = QStringLiteral("QMFrettleSet.OpenRootFolder");

// The set's folder icon, our own artwork, read once.
const QByteArray& FrettleSetIcon()
{
    // The initialiser runs on the first call only. A failed read is kept as an empty array, so it
    // is neither tried nor logged again, and callers have to test for empty.
    static const QByteArray icon = [] {
        const FolderItemPtr resources = AppBundle::Resources();
        if (!resources) return QByteArray();
        const std::optional<QByteArray> bytes =
            FileRead::ReadRegular(resources->Child(QStringLiteral("img_icon_frettleset.icns"))->NativePath());
        if (!bytes)
            VizuModule_Log::LogError(
                QStringLiteral("QMFrettleSet : The resource \"img_icon_frettleset.icns\" "
                               "could not be read."));
        return bytes.value_or(QByteArray());
    }();
    return icon;
}

} // namespace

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
    // A set whose folder did not open is still returned by New, closed; the caller learns of it
    // through IsOpen. Without a folder the set simply starts closed.
    if (folder && !OpenFolder(folder, true))
        VizuModule_Log::LogError(QStringLiteral("QMFrettleSet.Constructor : Couldn't open Frettle Set."));
}

void QMFrettleSet::Destructor()
{
    // No save is asked for here. Close is the method that does so before it clears.
    Clear();
    p_Session.reset();
}

void QMFrettleSet::Clear()
{
    VizuMultiSelectDataSet::Clear();
    // Kept apart from Clear because a failed OpenRootFolder needs just this part.
    ClearOpen();
}

void QMFrettleSet::ClearOpen()
{
    // Cleared first, so that IsOpen answers false and IsValid skips its folder check during the
    // rest of the teardown.
    p_Open = false;
    m_Lock.reset();
    // The exchange empties the field before the assignment is torn down, so GetBaseAssignment no
    // longer hands it out meanwhile.
    if (const auto base = std::exchange(p_BaseAssignment, nullptr)) base->Destructor();
    p_RootFolder.reset();
    p_Compatible = false;
    ClearNewAssignment();
    ClearSelected();
    // The members must be torn down before ClearData, since afterwards the set no longer leads to
    // them.
    for (const VizuDataObjPtr& value : GetDataValues())
        if (const auto member = std::dynamic_pointer_cast<QMAssignment>(value)) member->Destructor();
    ClearData();
}

void QMFrettleSet::ClearCurrentAssignment()
{
    // Acts on the preview window of the current assignment through the window manager and does not
    // touch the selection itself. Without a current assignment there is nothing to do.
    const auto current = GetCurrentAssignment();
    if (!current) return;
    VizuModule_WindowManager::ShowWindowAndNotify(current.get(), QMWindowID::kPreview, false, true);
}

// ---- Queries --------------------------------------------------------------------------------

bool QMFrettleSet::CheckIsOpen()
{
    // A closed set passes IsValid, so this warning concerns only an open set whose folder fails
    // its check; a closed one gets the second warning below.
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
    // A closed set has no folder to check and counts as valid. For an open one the folder is
    // checked again on each call, so it can turn invalid while open.
    if (!p_Open) return true;
    return VizuModule_FolderItem::CheckFolder(QStringLiteral("QMFrettleSet.IsValid"), p_RootFolder,
                                              QStringLiteral("Frettle Set Folder"),
                                              e_FolderItem_State::ReadWrite);
}

QString QMFrettleSet::GetName()
{
    if (!CheckIsOpen() || !p_RootFolder) return {};
    return p_RootFolder->BaseName();
}

// Unlike GetName, this neither logs a warning for a closed set nor checks the folder, which suits
// callers that merely want a caption or nothing.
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
    // Already set while OpenRootFolder is still loading, before IsOpen turns true, and null again
    // after ClearOpen.
    return p_RootFolder;
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetBaseAssignment()
{
    return p_BaseAssignment;
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetAssignmentByID(const Variant& id)
{
    // An entry that is not a QMAssignment comes back as null.
    return std::dynamic_pointer_cast<QMAssignment>(GetDataByID(id));
}

std::shared_ptr<QMAssignment> QMFrettleSet::GetCurrentAssignment()
{
    return std::dynamic_pointer_cast<QMAssignment>(GetCurrent());
}

Variant QMFrettleSet::GetPref(const QString& key)
{
    // The set has no preferences of its own: they are those of the base assignment. A closed set
    // gives an empty Variant.
    if (!CheckIsOpen() || !p_BaseAssignment) return {};
    return p_BaseAssignment->GetPref(key);
}

bool QMFrettleSet::HasChangedFor(const Variant&)
{
    // The set keeps no change codes; TellSession marks them at the session instead.
    return false;
}

bool QMFrettleSet::IsDirty()
{
    // The flag counts only while the set is open.
    return p_Dirty && IsOpen();
}

void QMFrettleSet::SetDirty()
{
    // Only the change from clean to dirty is logged. Save_Action takes the flag back after a
    // complete save.
    if (p_Dirty) return;
    p_Dirty = true;
    VizuModule_Log::LogInfo(QStringLiteral("QMFrettleSet.SetDirty : Marked Frettle Set as dirty."));
}

bool QMFrettleSet::IsCompatible()
{
    // After a failed opening this still holds the verdict of that attempt, which AlertNotOpened
    // reads.
    return p_Compatible;
}

bool QMFrettleSet::IsCurrentDirty()
{
    const auto current = GetCurrentAssignment();
    return current && current->IsDirty();
}

// ---- Closing --------------------------------------------------------------------------------

bool QMFrettleSet::SaveChanges(bool force)
{
    // True means the caller may go on, either because nothing was unsaved or because the save
    // succeeded. False means the assignment did not complete its SaveChanges or Save_Action
    // failed.
    const auto current = GetCurrentAssignment();
    if (!current || !current->IsDirty()) return true;
    if (!current->SaveChanges(force)) return false;
    // An assignment that is no longer loaded after its SaveChanges leaves nothing for the set to
    // write, so Save_Action is skipped.
    if (!current->IsLoaded()) return true;
    return Save_Action();
}

bool QMFrettleSet::CancelClose()
{
    // The answer is the reverse of SaveChanges: true means that the closing has to stop.
    if (SaveChanges(true)) return false;
    if (const auto session = p_Session.lock()) {
        // The codes are marked before the message goes out, so that a listener reading them finds
        // them set.
        session->SetChanged(VizuSubjectObj::kChangedAll, true);
        session->NotifyAllListeners(QStringLiteral("Cancel FrettleSet Close"));
    }
    return true;
}

bool QMFrettleSet::Close(bool force)
{
    // Without force, a set that is not open counts as closed already. With force the test is
    // skipped, and the flag also goes on to SaveChanges.
    if (!force && !IsOpen()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMFrettleSet.Close : Frettle Set not open."));
        return true;
    }
    // Nothing has been torn down yet, so after a failed save the set stays open as it was.
    if (!SaveChanges(force)) {
        VizuModule_Log::LogError(QStringLiteral("QMFrettleSet.Close : Failed to close Frettle Set."));
        return false;
    }
    // The members are closed while the set still holds them; Clear then destroys them and empties
    // the set.
    for (const VizuDataObjPtr& value : GetDataValues())
        if (const auto member = std::dynamic_pointer_cast<QMAssignment>(value)) member->Close(false);
    Clear();
    // Sent after Clear, so that listeners asking the set find it closed.
    TellSession(QStringLiteral("Closed current Frettle Set."));
    return true;
}

void QMFrettleSet::TellSession(const QString& message)
{
    const auto session = p_Session.lock();
    if (!session) return;
    session->SetChanged(QMSessionObj::kChangedFrettleSet, true);
    // Only a session that is also a GUI subject can own windows, hence the cast; any other session
    // gets just the change code and the message.
    if (const auto subject = std::dynamic_pointer_cast<VizuGUISubjectObj>(session))
        VizuModule_WindowManager::ShowWindowAndNotify(subject.get(), QMWindowID::kMain, true, false);
    session->NotifyAllListeners(message);
}

// ---- Opening --------------------------------------------------------------------------------

bool QMFrettleSet::OpenFolder(const FolderItemPtr& folder, bool showAlerts)
{
    // When the open set cannot be closed it stays open, and the new folder is not touched. No
    // alert about the new folder is shown in that case.
    if (IsOpen() && !Close(false)) return false;
    Clear();
    if (!OpenRootFolder(folder)) {
        if (showAlerts) AlertNotOpened();
        return false;
    }
    // GetName answers only for an open set, so this has to follow the successful opening.
    if (const auto session = p_Session.lock()) session->AddRecentFrettleSet(GetName(), GetFolder());
    TellSession(QStringLiteral("Opened Frettle Set"));
    // Members that could not be opened do not make the opening fail; they are reported once the
    // session knows of the set.
    if (!m_LeftOut.isEmpty()) AlertLeftOut(showAlerts);
    return true;
}

bool QMFrettleSet::OpenRootFolder(const FolderItemPtr& folder)
{
    // AlertNotOpened goes by these fields, so a cause kept from an earlier attempt would bring up
    // the wrong dialog.
    m_InUseBy.reset();
    m_LockInTheWay.reset();
    m_ReadOnlyFolder.reset();
    m_UnlockedFolder.reset();
    m_LeftOut.clear();
    // A folder that can be read but not written is told as such, not as a damaged set.
    const auto readOnly = [&] {
        // The result is false in every case, which lets the caller note the cause and fail in one
        // return statement.
        if (folder && folder->Exists() && folder->IsFolder() && !folder->IsWriteable())
            m_ReadOnlyFolder = folder;
        return false;
    };
    if (!VizuModule_FolderItem::CheckFolder(kOpenRoot, folder, QStringLiteral("Frettle Set Root Folder"),
                                            e_FolderItem_State::ReadWrite))
        return readOnly();
    if (const auto base = std::exchange(p_BaseAssignment, nullptr)) {
        VizuModule_Log::LogWarning(kOpenRoot + QStringLiteral(" : p_BaseAssignment is still set."));
        base->Destructor();
    }
    if (std::exchange(p_RootFolder, nullptr))
        VizuModule_Log::LogWarning(kOpenRoot + QStringLiteral(" : p_RootFolder is still set."));
    // Nothing of the folder is read before it is ours.
    auto lock = std::make_unique<VizuFolderLock>(folder->NativePath());
    // Only Locked goes on. Each other result records its own cause for AlertNotOpened and leaves
    // before the set has taken over the folder.
    switch (lock->Lock()) {
    case VizuFolderLock::e_Result::HeldByOther:
        m_InUseBy = lock->HolderValues(folder->BaseName());
        return false;
    case VizuFolderLock::e_Result::InTheWay:
        m_LockInTheWay = lock->HolderValues(folder->BaseName());
        return false;
    case VizuFolderLock::e_Result::NotWritable:
        m_ReadOnlyFolder = folder;
        return false;
    case VizuFolderLock::e_Result::Failed:
        // Unlocked, another session could save over this one's work.
        m_UnlockedFolder = folder;
        return false;
    case VizuFolderLock::e_Result::Locked:
        break;
    }
    // Provisional until the base has been asked. A failure before that point, such as an
    // unreadable Base folder, is thus told as an invalid set and not as one of another version.
    p_Compatible = true;
    p_RootFolder = folder;
    // The steps sit in a lambda so that each early return leads to the same cleanup below.
    const bool opened = [&]() -> bool {
        const FolderItemPtr assignments = folder->Child(QStringLiteral("Assignments"));
        if (!VizuConstUtil_ValidObj::CheckIsValid(kOpenRoot, Variant(assignments),
                                                  QStringLiteral("Assignments Folder"), false))
            return false;
        const FolderItemPtr base = folder->Child(QStringLiteral("Base"));
        // A link would have the set read and write a folder outside it.
        for (const FolderItemPtr& item : {base, assignments}) {
            if (!item->IsSymbolicLink()) continue;
            VizuModule_Log::LogError(kOpenRoot + QStringLiteral(" : \"") + item->Name() +
                                     QStringLiteral("\" is a symbolic link."));
            return false;
        }
        if (!VizuModule_FolderItem::CheckFolder(kOpenRoot, base, QString(), e_FolderItem_State::Readable)) {
            // A pipe, a device or a socket in its place is told as the cause.
            if (base->Exists() && !base->IsFolder() && !base->IsRegularFile())
                VizuModule_FolderItem::TellNotRegular(base);
            return false;
        }
        p_BaseAssignment = QMAssignment::New(p_Session.lock());
        // The base is opened without a base of its own; the members are later given this one.
        if (!p_BaseAssignment->OpenAssignmentFolder(base, nullptr, false)) return false;
        // A set of another version is refused before anything of it is written.
        p_Compatible = p_BaseAssignment->IsCompatible();
        if (!p_Compatible) {
            VizuModule_Log::LogError(kOpenRoot + QStringLiteral(" : Incompatible Frettle Set."));
            return false;
        }
        const FolderItemPtr document = p_BaseAssignment->GetFolderItem(QStringLiteral("DocumentFile"));
        if (!VizuModule_FolderItem::CheckFile(kOpenRoot, document, QString(), e_FolderItem_State::Readable))
            return false;
        // A digest of nothing would be saved over the one that tells the set's returns apart.
        const QByteArray digest = VizuModule_FolderItem::GetMD5(document);
        if (digest.isEmpty() && !document->IsRegularFile()) return false;
        p_BaseAssignment->SetPref(QStringLiteral("DocumentMD5"), Variant(QString::fromLatin1(digest)));
        p_BaseAssignment->SavePrefs();
        if (const QByteArray& icon = FrettleSetIcon(); !icon.isEmpty())
            VizuModule_FolderItem::SetIcon(folder, Variant(IconFamily::FromData(icon)), false);
        // Last, because the members are opened against the base, which has to be loaded and found
        // compatible by then.
        return OpenMembers(assignments);
    }();
    if (opened) {
        // A newly opened set starts without a selection, even though members have just been added.
        ClearSelected();
        p_Open = true;
        // Moving the lock into the member keeps it until ClearOpen. On failure the local pointer
        // is destroyed when this method returns.
        m_Lock = std::move(lock);
        return true;
    }
    // The verdict stays so that the caller can choose its alert.
    const bool compatible = p_Compatible;
    ClearOpen();
    // ClearOpen has set the flag to false. Left so, a set with an unreadable document would be
    // reported as FrettleSet_Incompatible when it is FrettleSet_Invalid.
    p_Compatible = compatible;
    return false;
}

void QMFrettleSet::AlertNotOpened()
{
    // An attempt sets at most one of the four causes, so the order of these tests does not matter.
    // With none set, the failure came after locking or from the first folder check, and the
    // compatibility verdict picks the text.
    if (m_InUseBy) {
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                        QStringLiteral("FrettleSetInUse"), true, QStringLiteral("OK"),
                                        QString(), QString(), m_InUseBy);
        return;
    }
    if (m_LockInTheWay) {
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("FrettleSetLockInTheWay"), true, QStringLiteral("OK"),
                                        QString(), QString(), m_LockInTheWay);
        return;
    }
    if (m_ReadOnlyFolder) {
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(m_ReadOnlyFolder->NativePath()));
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("FrettleSetFolderReadOnly"), true,
                                        QStringLiteral("OK"), QString(), QString(), values);
        return;
    }
    if (m_UnlockedFolder) {
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(m_UnlockedFolder->NativePath()));
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("FrettleSetNotLocked"), true, QStringLiteral("OK"),
                                        QString(), QString(), values);
        return;
    }
    VizuModule_Alert::AlertErrorKey(IsCompatible() ? QStringLiteral("FrettleSet_Invalid")
                                                   : QStringLiteral("FrettleSet_Incompatible"),
                                    true, QString(), QString());
}

void QMFrettleSet::AlertLeftOut(bool showAlerts)
{
    // Logged even when alerts are off, so that the names are on record either way.
    VizuModule_Log::LogError(kOpenRoot +
                             QStringLiteral(" : Members left out, their folders could not be opened: ") +
                             m_LeftOut.join(QStringLiteral(", ")) + QStringLiteral("."));
    if (!showAlerts) return;
    const auto values = std::make_shared<Dictionary>();
    // Each name gets its own quotes: A and B become "A", "B".
    values->SetValue(
        QStringLiteral("%1%"),
        Variant(QStringLiteral("\"") + m_LeftOut.join(QStringLiteral("\", \"")) + QStringLiteral("\"")));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    QStringLiteral("FrettleSetMembersLeftOut"), true, QStringLiteral("OK"),
                                    QString(), QString(), values);
}

bool QMFrettleSet::OpenMembers(const FolderItemPtr& assignments)
{
    // A set without an Assignments folder gets an empty one. The method returns false only if that
    // cannot be created; a member that fails to open merely adds its name to m_LeftOut.
    if (!assignments->Exists()) {
        if (!assignments->CreateAsFolder()) {
            VizuModule_Log::LogError(kOpenRoot + QStringLiteral(" : Couldn't create Assignments folder."));
            return false;
        }
        VizuModule_Log::LogInfo(kOpenRoot + QStringLiteral(" : Created Assignments folder."));
    }
    for (const FolderItemPtr& item : assignments->Children()) {
        if (!VizuConstUtil_ValidObj::CheckIsValid(kOpenRoot, Variant(item),
                                                  QStringLiteral("Assignment Folder Child"), false))
            continue;
        // A link would make a folder outside the set a member, read and written as one.
        if (item->IsSymbolicLink() || !item->IsVisible() || !item->IsFolder()) continue;
        // From here on the item is a visible, real folder and is expected to be a member, so a
        // failure is reported, whereas the items skipped above are not.
        if (!VizuModule_FolderItem::CheckFolder(kOpenRoot, item, QString(), e_FolderItem_State::Readable)) {
            m_LeftOut << LeftOutName(item);
            continue;
        }
        const auto member = QMAssignment::New(p_Session.lock());
        // Asked of the adding only: a member that did not open was never added.
        const bool opened = member->OpenAssignmentFolder(item, p_BaseAssignment, true);
        if (opened) AddData(member, true);
        // Covers two cases: the folder did not open, or it opened but the set did not take the
        // member. Neither is in the set, so ClearOpen would not reach it and it has to be
        // destroyed here.
        if (!opened || !Was_Added()) {
            member->Destructor();
            m_LeftOut << LeftOutName(item);
        }
        VizuTask::CheckThreadStop();
    }
    return true;
}

QString QMFrettleSet::LeftOutName(const FolderItemPtr& folder)
{
    // The assignment's own name is preferred. Without one the folder is named with its parent, so
    // Foo inside Assignments reads as Assignments/Foo, which shows the user where to look.
    const QString name = QMAssignment::NameInFolder(folder);
    if (!name.isEmpty()) return name;
    const FolderItemPtr parent = folder->Parent();
    return (parent ? parent->Name() + QLatin1Char('/') : QString()) + folder->Name();
}

bool QMFrettleSet::Open_TaskCallback(const DictionaryPtr& data)
{
    // The task's data names either a file or a folder; if it has both keys the file is used, and
    // with neither the task fails. Alerts are on in both cases.
    if (!data) return false;
    if (data->HasKey(QStringLiteral("FrettleSetFile")))
        return OpenFile(data->Value(QStringLiteral("FrettleSetFile")).ToObjectAs<FolderItem>(), true);
    if (data->HasKey(QStringLiteral("FrettleSetFolder")))
        return OpenFolder(data->Value(QStringLiteral("FrettleSetFolder")).ToObjectAs<FolderItem>(), true);
    return false;
}

// ---- Saving ---------------------------------------------------------------------------------

void QMFrettleSet::Save(bool async)
{
    // Listeners hear about a save that does not take place, as no task will be started for it.
    if (!CheckIsOpen()) {
        if (const auto session = p_Session.lock())
            session->NotifyAllListeners(QStringLiteral("Didn't Save FrettleSet"));
        return;
    }
    // The work is left to the task, which needs no data, hence the empty dictionary. This method
    // does not report whether the save succeeded.
    VizuModule_Tasks::StartTask(
        QMTaskKey::kSaveFrettleSet, QStringLiteral("SavingFrettleSet"), std::make_shared<Dictionary>(),
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingFrettleSet"), false), async);
}

bool QMFrettleSet::Save_TaskCallback()
{
    // The current assignment is saved first. If that fails, Save_Action is not run and the set
    // keeps its dirty flag.
    if (IsCurrentDirty() && !GetCurrentAssignment()->FrettleSetSave()) return false;
    return Save_Action();
}

bool QMFrettleSet::Save_Action()
{
    const QString method = QStringLiteral("QMFrettleSet.Save_Action");
    // A refused busy mark ends the save before anything is changed. Once it is granted, the code
    // below has to reach SetFree, which is why it has a single exit at the end.
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveFrettleSet"))) return false;
    p_Saving = true;
    bool saved = false;
    // A standard exception is turned into a failed save, so that p_Saving and the busy mark are
    // still taken back below.
    try {
        if (CheckIsOpen()) {
            saved = true;
            for (const VizuDataObjPtr& value : GetDataValues()) {
                const auto member = std::dynamic_pointer_cast<QMAssignment>(value);
                // One failure does not stop the loop: the remaining members still get their
                // preferences written, and the result stays false.
                if (member && !member->SavePrefs()) {
                    VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't save preferences of ") +
                                             member->GetName() + QStringLiteral("."));
                    saved = false;
                }
            }
            // Save_TaskCallback and SaveChanges deal with the current assignment beforehand, so
            // this catches one that is dirty again or still.
            if (IsCurrentDirty()) {
                VizuModule_Log::LogWarning(
                    method + QStringLiteral(" : Current assignment is still dirty! Saving it now!"));
                // The save stands before the && so that it runs even when a member has already
                // failed; the other way round it would be skipped.
                saved = GetCurrentAssignment()->FrettleSetSave() && saved;
            }
        }
    } catch (const std::exception& error) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + QString::fromUtf8(error.what()));
        saved = false;
    }
    p_Saving = false;
    // Only a save that wrote everything makes the set clean.
    if (saved)
        p_Dirty = false;
    else
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to save frettle set virtual volume."));
    VizuConstUtil_Busy::SetFree(QStringLiteral("SaveFrettleSet"));
    return saved;
}

// ---- Data-set events --------------------------------------------------------------------------

bool QMFrettleSet::Event_CancelAddData()
{
    // True cancels the adding. Unsaved changes of the current assignment must be dealt with first,
    // and only then is its preview addressed.
    if (!SaveChanges(false)) return true;
    ClearCurrentAssignment();
    return false;
}

bool QMFrettleSet::Event_CancelSaveData()
{
    return Event_CancelAddData();
}

bool QMFrettleSet::Event_CancelSetData()
{
    // The same condition as for adding, but the preview window is left alone.
    return !SaveChanges(false);
}

void QMFrettleSet::Event_SetCurrentDirty()
{
    VizuModule_Log::LogWarning(
        QStringLiteral("QMFrettleSet.SetCurrentDirty : Someting called "
                       "FrettleSet.SetCurrentDirty(), use Assignment.SetDirty() instead."));
    // The request is passed on to the current assignment if it is loaded; the set's own dirty flag
    // is not touched here.
    const auto current = GetCurrentAssignment();
    if (current && current->IsLoaded()) current->SetDirty();
}
