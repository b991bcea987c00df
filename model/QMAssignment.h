#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/MenuItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <QString>
#include <vector>

class QMActions;
class QMColors;
class QMCombStyles;
class QMNotes;
class QMSessionObj;
class QMSpreads;
class QMStories;
class QMStyles;

// One assignment: a working copy of a document's stories. This is its least
// form so far: it owns its style, combined-style, spread, story, note and
// colour collections and its undo stacks, has a folder with the preferences
// that name its files, keeps change codes for its windows and a dirty flag,
// notifies through its session, names its windows for the window manager and
// loads its spreads from the original package. Its preference file, other
// flags, windows and saving join it later.
//
// Made by New(session): construct, then Constructor, which makes the
// collections with the assignment as their owner.
//
// A member of a Frettle Set's data set and the subject of its windows: what
// the session and the tasks reach of it (identifier, validity, listeners,
// name and title, menu update, the forgetting of a load and the task
// callbacks) is in its least form too (QMAssignment_Session.cpp).
class QMAssignment : public virtual VizuDestroyableObj,
                     public virtual VizuDataObj,
                     public virtual VizuIDObj,
                     public virtual VizuValidObj,
                     public virtual VizuSubjectObj,
                     public virtual VizuGUISubjectObj,
                     public std::enable_shared_from_this<QMAssignment>
{
public:
    static std::shared_ptr<QMAssignment> New(const std::shared_ptr<QMSessionObj>& session);

    QMAssignment() = default;
    QMAssignment(const QMAssignment&) = delete;
    QMAssignment& operator=(const QMAssignment&) = delete;

    // Creates the preferences (with their defaults) and the change codes,
    // then the styles, the undo stacks, the combined styles, the spreads, the
    // stories, the notes and the colours, in this order, and keeps the session
    // (not tested).
    virtual void Constructor(const std::shared_ptr<QMSessionObj>& session);
    // Destroys the collections and drops the session, the folder and the
    // Base assignment. The assignment is not used afterwards.
    void Destructor() override;
    // The message goes to the session, which delivers it or not; an
    // assignment never notifies its listeners itself. Change code 1000 is
    // cleared afterwards.
    void NotifyAllListeners(const QString& message) override;

    // Least form of opening: the folder the assignment's files lie in, and
    // for a member of a Frettle Set its Base assignment (a reference only).
    virtual void OpenAssignmentFolder(const FolderItemPtr& folder, const std::shared_ptr<QMAssignment>& base);
    virtual FolderItemPtr GetFolder();
    // The child of the folder named by the preference under the key, whether
    // it exists or not; nil for an empty preference, and nil (logged) without
    // a folder. A member asks its Base assignment first, except for
    // "FrettledFile" and "NotesFile".
    virtual FolderItemPtr GetFolderItem(const QString& key);
    // The preference; a key not held is added empty, with a warning.
    virtual Variant GetPref(const QString& key);
    virtual void SetPref(const QString& key, const Variant& value);

    // Whether the code, or code 1000 (everything), is marked changed.
    bool HasChangedFor(const Variant& changeCode) override;
    void SetChanged(const Variant& changeCode, bool changed) override;

    // Unsaved changes: marked by the notes and the stories when they change
    // (one info line the first time); cleared by what saves, reverts or
    // clears the load. A dirty current story counts too.
    virtual bool IsDirty();
    virtual void SetDirty();

    // Least form of the load (run on the load task): the document's page
    // size from "Resources/Preferences.xml", then the spread files of the
    // original package, in the order of designmap.xml's spread list (the
    // package's own order, spreads then master spreads, without one). False,
    // logged, when the package cannot be read.
    virtual bool LoadIDML();

    // ---- What the session and the tasks reach (least forms) ----
    // The identifier under which a Frettle Set holds the assignment.
    Variant GetID() override;
    void SetID(const Variant& id) override;
    // A session, the collections, and an identifier that is not negative;
    // when a folder is kept, the folder readable and writable (logged).
    bool IsValid() override;
    // The windows of the assignment, in the order they attached.
    void AttachListener(VizuListenerObj* listener) override;
    void DetachListener(VizuListenerObj* listener) override;
    virtual const std::vector<VizuListenerObj*>& GetListeners();
    // The "Name" preference; empty without a folder.
    virtual QString GetName();
    // The display title; the name so far.
    virtual QString GetTitle();
    // The View menu's window items as an assignment that is not loaded has
    // them (the preview item shown and disabled, the list items shown and
    // disabled, none checked), then the undo history's Undo and Redo.
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;
    // Forgets what loading built: the document defaults, the undo stacks,
    // the combined styles, the styles, the spreads and the notes (not the
    // colours); the assignment is clean afterwards.
    virtual void ClearLoad();
    // The jobs of tasks 9, 12 and 13: not built yet; each logs so and fails.
    virtual bool Load_TaskCallback();
    virtual bool Save_TaskCallback();
    virtual bool SendBack_TaskCallback(const FolderItemPtr& file);

    std::shared_ptr<QMActions> cp_Actions() const { return p_Actions; }
    std::shared_ptr<QMColors> cp_Colors() const { return p_Colors; }
    std::shared_ptr<QMCombStyles> cp_CombStyles() const { return p_CombStyles; }
    std::shared_ptr<QMNotes> cp_Notes() const { return p_Notes; }
    std::shared_ptr<QMSpreads> cp_Spreads() const { return p_Spreads; }
    std::shared_ptr<QMStories> cp_Stories() const { return p_Stories; }
    std::shared_ptr<QMStyles> cp_Styles() const { return p_Styles; }
    std::shared_ptr<QMSessionObj> cp_Session() const { return p_Session.lock(); }
    void cp_Session(const std::shared_ptr<QMSessionObj>& session) { p_Session = session; }

    // The window manager's subject, in its least form so far: the registered
    // names "<assignment ID>_<name part>" and the frame keys of the six
    // assignment windows (101 preview to 106 Frettling); empty for other IDs.
    // Update checks and the windows' companions come with the windows.
    QString GetWindowName(const Variant& windowID) override;
    QString GetWindowUserPrefKey(const Variant& windowID) override;
    void CheckForUpdate(bool) override {}
    void SetWindowShowing(const Variant&, bool) override {}

protected:
    // "OriginalFile" "Original.idml" and "PreviewsFolder" "Previews".
    virtual void LoadDefaultPrefs();

    std::shared_ptr<QMStyles> p_Styles;
    std::shared_ptr<QMActions> p_Actions;
    std::shared_ptr<QMCombStyles> p_CombStyles;
    std::shared_ptr<QMSpreads> p_Spreads;
    std::shared_ptr<QMStories> p_Stories;
    std::shared_ptr<QMNotes> p_Notes;
    std::shared_ptr<QMColors> p_Colors;
    bool p_Dirty = false;
    // The assignment's identifier, which prefixes its windows' names.
    int32_t p_ID = 0;
    // The session owns the assignment (through its Frettle Set), not the reverse.
    std::weak_ptr<QMSessionObj> p_Session;
    std::weak_ptr<QMAssignment> p_BaseAssignment;
    FolderItemPtr p_RootFolder;
    DictionaryPtr p_Prefs;
    std::map<int32_t, bool> p_Changed;
    // Plain references: each window detaches itself before it goes.
    std::vector<VizuListenerObj*> p_Listeners;
};
