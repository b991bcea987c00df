#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuMultiSelectDataSet.h"

#include <memory>
#include <QString>

class QMAssignment;
class QMSessionObj;

// A Frettle Set: a ".qmts" folder with the Base assignment in "Base" and its
// members in "Assignments"; the members are the items of this data set.
//
// This is its least form, which the Frettle Sets issue replaces. It opens a
// set folder only while "Assignments" holds no member folder (reading the
// members, the document digest, the icon and the version check need the
// assignment's preference file), and its task jobs (open a single-file set,
// save, export, import, new and remove members) log that they are not built
// yet and fail. What it does build follows the set's own rules: the session's
// change codes and notices on open and close, the recent list, the refusal to
// close while the current member has unsaved changes, the dirty flag.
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
    // Offers to save, clears the set, marks the session's change code 0,
    // shows window 1 and notifies "Closed current Frettle Set.".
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
    // success adds it to the session's recent list, marks change code 0,
    // shows window 1 and notifies "Opened Frettle Set". A folder that is not
    // a set gives the alert "FrettleSet_Invalid" when asked to show alerts.
    virtual bool OpenFolder(const FolderItemPtr& folder, bool showAlerts);
    // True when closing, opening or changing members may go on: nothing of
    // the current member is unsaved (saving a member is not built yet, so
    // unsaved changes refuse).
    virtual bool SaveChanges(bool force);

    // ---- Task jobs ----
    // Task 2: "FrettleSetFolder" opens the folder; "FrettleSetFile" (the
    // single-file form) is not built yet.
    virtual bool Open_TaskCallback(const DictionaryPtr& data);
    // Tasks 3, 5, 7, 10 and 11: not built yet.
    virtual bool Save_TaskCallback();
    virtual bool ExportAssignmentPackage_TaskCallback(const DictionaryPtr& data);
    virtual bool ImportAssignmentPackage_TaskCallback(const DictionaryPtr& data);
    virtual bool NewAssignment_TaskCallback(const DictionaryPtr& data);
    virtual bool RemoveAssignments_TaskCallback(const DictionaryPtr& data);

    std::shared_ptr<QMSessionObj> cp_Session() const { return p_Session.lock(); }
    void cp_Session(const std::shared_ptr<QMSessionObj>& session) { p_Session = session; }

protected:
    std::shared_ptr<QMAssignment> p_BaseAssignment;
    bool p_Dirty = false;
    bool p_Open = false;
    FolderItemPtr p_RootFolder;
    // The session owns the set, not the reverse.
    std::weak_ptr<QMSessionObj> p_Session;

private:
    bool CheckIsOpen();
    bool OpenRootFolder(const FolderItemPtr& folder);
    // Window 1 shown and the listeners told, after a change of the set.
    void TellSession(const QString& message);
};

using QMFrettleSetPtr = std::shared_ptr<QMFrettleSet>;
