#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuMultiSelectDataSet.h"
#include "library/files/VizuFolderLock.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class QMAssignment;
class QMSessionObj;

// A Frettle Set: a ".qmts" folder with the Base assignment in "Base" and its
// members in "Assignments"; the members are the items of this data set.
//
// The operations live in five files: opening, closing and saving
// (QMFrettleSet.cpp), the members (QMFrettleSet_Members.cpp), package export
// (QMFrettleSet_Export.cpp), package import (QMFrettleSet_Import.cpp) and the
// old single-file form (QMFrettleSet_File.cpp).
//
// Made by New(session, folder): construct, then Constructor.
class QMFrettleSet : public VizuMultiSelectDataSet, public virtual VizuDestroyableObj
{
public:
    static std::shared_ptr<QMFrettleSet> New(const std::shared_ptr<QMSessionObj>& session,
                                             const FolderItemPtr& folder);

    QMFrettleSet() = default;

    using VizuMultiSelectDataSet::Constructor;
    // The data set's constructor, then the session; a folder is opened at once.
    virtual void Constructor(const std::shared_ptr<QMSessionObj>& session, const FolderItemPtr& folder);
    // Clears the set and lets go of the session.
    void Destructor() override;

    // The data set's clear (members destroyed), then ClearOpen.
    void Clear() override;
    // The root folder's name without its extension while open; else empty,
    // after CheckIsOpen's warning.
    QString GetName() override;
    // A current member with unsaved changes.
    bool IsCurrentDirty() override;
    // True while closed; while open, whether the root folder is still
    // readable and writable (logged when not).
    bool IsValid() override;
    QString ToString() override;

    // True refuses to let the session close: the user kept unsaved changes.
    virtual bool CancelClose();
    // Not open, no Base assignment, no root folder, no selection, no members.
    virtual void ClearOpen();
    // Offers to save, clears the set, marks the session's kChangedFrettleSet,
    // shows the main window and notifies "Closed current Frettle Set.".
    virtual bool Close(bool force);
    virtual std::shared_ptr<QMAssignment> GetAssignmentByID(const Variant& id);
    // The current member; nil when there is none.
    virtual std::shared_ptr<QMAssignment> GetCurrentAssignment();
    virtual std::shared_ptr<QMAssignment> GetBaseAssignment();
    virtual FolderItemPtr GetFolder();
    // The Base assignment's preference while open; else nil (logged).
    virtual Variant GetPref(const QString& key);
    // The name while open, else empty without a warning.
    virtual QString GetTitle();
    // Always false: the set keeps no change codes of its own.
    virtual bool HasChangedFor(const Variant& changeCode);
    // Unsaved member preferences, while open.
    virtual bool IsDirty();
    virtual void SetDirty();
    virtual bool IsOpen();
    // Closes an open set (refused: false), clears, opens the folder, and on
    // success adds it to the session's recent list, marks kChangedFrettleSet,
    // shows the main window and notifies "Opened Frettle Set". A folder that is not
    // a set gives the alert "FrettleSet_Invalid" when asked to show alerts.
    virtual bool OpenFolder(const FolderItemPtr& folder, bool showAlerts);
    // True when closing, opening or changing members may go on: the current
    // member has nothing unsaved, or it was saved (with the set) or unloaded.
    virtual bool SaveChanges(bool force);
    // The set's version verdict of the last open attempt.
    virtual bool IsCompatible();
    // Starts task kSaveFrettleSet; the dirty flag is cleared only by a save that succeeded.
    virtual void Save(bool async);
    virtual bool IsSaving() const { return p_Saving; }
    // Hides the current member's preview window; the current member stays.
    virtual void ClearCurrentAssignment();

    // ---- Members (QMFrettleSet_Members.cpp) ----
    // A new member folder with the Base's preferences, opened but not added.
    virtual std::shared_ptr<QMAssignment> GetNewAssignment();
    // The name made unique among the members' names, letter case aside.
    virtual QString GetNextName(const QString& name);
    virtual QStringList GetAssignmentNames();
    virtual void NewAssignment();
    virtual void RemoveAssignments(const std::vector<Variant>& ids);
    virtual void SetCurrentAssignmentInfo(const QString& key, const QString& value);
    virtual bool HasExported();
    virtual bool HasSelectedExported();
    virtual bool HasNonExportedSelection();
    virtual bool HasSingleNonExportedSelection();
    virtual bool HasNewAssignment() { return p_NewAssignment; }
    virtual void ClearNewAssignment() { p_NewAssignment = false; }

    // ---- Packages (QMFrettleSet_Export.cpp, QMFrettleSet_Import.cpp) ----
    // Asks for the target folder and the options, then starts task kExportAssignment.
    virtual void ExportAssignmentPackage();
    // Asks for the returned file, then starts task kImportAssignment.
    virtual void ImportAssignmentPackage();

    // ---- The single-file form (QMFrettleSet_File.cpp) ----
    // Converts the file into a set folder at its place and opens it.
    virtual bool OpenFile(const FolderItemPtr& file, bool showAlerts);

    // ---- Task jobs ----
    // Task kOpenFrettleSet: "FrettleSetFile" converts and opens; "FrettleSetFolder" opens.
    virtual bool Open_TaskCallback(const DictionaryPtr& data);
    virtual bool Save_TaskCallback();
    virtual bool ExportAssignmentPackage_TaskCallback(const DictionaryPtr& data);
    virtual bool ImportAssignmentPackage_TaskCallback(const DictionaryPtr& data);
    virtual bool NewAssignment_TaskCallback(const DictionaryPtr& data);
    virtual bool RemoveAssignments_TaskCallback(const DictionaryPtr& data);

    // One plain file name from a name that came from outside: separators,
    // NUL and control characters replaced, leading dots too; never empty.
    static QString SafeFileName(const QString& name);
    // Whether Alt, Control or Command is held now (read on the main thread);
    // a test answers in its place (an empty function restores it).
    static bool ModifierKeyHeld();
    static void SetModifierKeysForTesting(std::function<bool()> held);

    std::shared_ptr<QMSessionObj> cp_Session() const { return p_Session.lock(); }
    void cp_Session(const std::shared_ptr<QMSessionObj>& session) { p_Session = session; }

protected:
    bool Event_CancelAddData() override;
    bool Event_CancelSaveData() override;
    bool Event_CancelSetData() override;
    void Event_SetCurrentDirty() override;
    bool Event_CancelRemoveMulti() override;
    bool Event_CancelSelectMulti() override;
    e_Result Event_RemoveData_Action(const Variant& id) override;
    e_Result Event_RemoveMulti_Action(const std::vector<Variant>& ids) override;
    void Event_SelectedMulti() override;

    std::shared_ptr<QMAssignment> p_BaseAssignment;
    bool p_Compatible = false;
    bool p_Dirty = false;
    bool p_NewAssignment = false;
    bool p_Open = false;
    FolderItemPtr p_RootFolder;
    bool p_Saving = false;
    // The session owns the set, not the reverse.
    std::weak_ptr<QMSessionObj> p_Session;

private:
    bool CheckIsOpen();
    bool OpenRootFolder(const FolderItemPtr& folder);
    // The alert for a folder that did not open: held by another session,
    // of another version, or not a set.
    void AlertNotOpened();
    // Logs the members the open left out and, when alerts are shown, tells the user.
    void AlertLeftOut(bool showAlerts);

    // Held while the set is open, so that no second session writes into it.
    std::unique_ptr<VizuFolderLock> m_Lock;
    // Who held the folder the last open found locked; nil when it was free.
    DictionaryPtr m_InUseBy;
    // Whose lock, nobody's any more, the last open could not remove; nil when none was in the way.
    DictionaryPtr m_LockInTheWay;
    // The set's folder when it could be read but not written.
    FolderItemPtr m_ReadOnlyFolder;
    // The set's folder when no lock could be written into it (a full disk).
    FolderItemPtr m_UnlockedFolder;
    // The members the last open could not open: by name, or by folder when
    // no name could be read.
    QStringList m_LeftOut;
    bool OpenMembers(const FolderItemPtr& assignments);
    // How the left-out member in the folder is named to the user.
    static QString LeftOutName(const FolderItemPtr& folder);
    bool Save_Action();
    e_Result RemoveAssignmentData(const Variant& id);
    // Puts a member just made into the set, or deletes its folder.
    bool AddNewMember(const std::shared_ptr<QMAssignment>& member);
    // Window kMain shown and the listeners told, after a change of the set.
    void TellSession(const QString& message);
};

using QMFrettleSetPtr = std::shared_ptr<QMFrettleSet>;
