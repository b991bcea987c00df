#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/base/QMTaskKeys.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <QHash>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class FolderJournal;
class ZipWriter;
class QMActions;
class VirtualVolume;
class QMColors;
class QMCombStyles;
class QMNotes;
class QMSessionObj;
class QMSpreads;
class QMStories;
class QMStyles;

// One assignment: a folder with its preferences "Preferences.qmp", the
// original and the edited IDML package, the notes and the page previews, and
// in memory the seven collections its content loads into. It takes one of
// three roles, set by how its folder is opened: the Base of a Frettle Set
// (no Base, not frettlable), a member (with the Base, frettlable) or a lone
// assignment (no Base, frettlable).
//
// The operations live in five files: the model, preferences and folder
// (QMAssignment.cpp), loading and forgetting (QMAssignment_Load.cpp), the
// windows, listeners and change codes (QMAssignment_Windows.cpp), saving,
// reverting and closing (QMAssignment_Save.cpp) and export, import and
// send-back (QMAssignment_Export.cpp).
//
// Made by New(session): construct, then Constructor, which makes the
// collections with the assignment as their owner.
//
// Threads: the load and save tasks own the assignment while they run (the
// windows do not read it then). Windows are made and dropped on the main
// thread whichever thread asks.
class QMAssignment : public virtual VizuDataObj,
                     public virtual VizuGUISubjectObj,
                     public virtual VizuDestroyableObj,
                     public virtual VizuEqualsObj,
                     public virtual VizuIDObj,
                     public virtual VizuValidObj,
                     public virtual VizuXMLObj,
                     public virtual VizuPrintObj,
                     public virtual VizuAttribObj,
                     public virtual VizuSubjectObj,
                     public std::enable_shared_from_this<QMAssignment>
{
public:
    // The task keys of loading and saving.
    static constexpr int32_t kLoadTaskKey = QMTaskKey::kLoadAssignment;
    static constexpr int32_t kSaveTaskKey = QMTaskKey::kSaveAssignment;
    // The change codes its windows rebuild on: each window reads its own and
    // clears it; kChangedAll stands for every code.
    static constexpr int32_t kChangedAppearance = 0;     // the Frettling window's display
    static constexpr int32_t kChangedOriginalText = 1;   // the current story's unedited text
    static constexpr int32_t kChangedEditedText = 2;     // its edited text
    static constexpr int32_t kChangedPreview = 3;        // the page preview
    static constexpr int32_t kChangedStyleList = 4;      // the style list's rows
    static constexpr int32_t kChangedStyleListToo = 5;   // set with 4; no window reads it
    static constexpr int32_t kChangedStoryList = 6;      // the story list's rows
    static constexpr int32_t kChangedStoryListToo = 7;   // set with 6; no window reads it
    static constexpr int32_t kChangedSpreadPictures = 8; // the spread list's thumbnails
    static constexpr int32_t kChangedSpreadList = 9;     // the spread list's current spread
    // And kChangedAll, VizuSubjectObj's.
    // Marks the codes in their order.
    void MarkChanged(std::initializer_list<int32_t> codes);
    // The task data key that names the assignment a task was started for.
    static const QString kTaskAssignmentKey;
    // The file names the preferences may not take.
    static const QString kPrefsFileName;

    static std::shared_ptr<QMAssignment> New(const std::shared_ptr<QMSessionObj>& session);
    // Makes the empty assignment New constructs; an edition with its own
    // assignments installs one at start (an empty maker restores the default).
    using Maker = std::function<std::shared_ptr<QMAssignment>()>;
    static void InstallMaker(Maker maker);

    QMAssignment() = default;
    QMAssignment(const QMAssignment&) = delete;
    QMAssignment& operator=(const QMAssignment&) = delete;

    // ---- Creation and destruction ------------------------------------------------------

    // Creates the three dictionaries, then the styles, the undo stacks, the
    // combined styles, the spreads, the stories, the notes and the colours,
    // in this order, keeps the session (not tested) and fills the defaults.
    virtual void Constructor(const std::shared_ptr<QMSessionObj>& session);
    // Clear, then destroys the collections and the dictionaries. The
    // assignment is not used afterwards.
    void Destructor() override;

    // ---- Preferences ---------------------------------------------------------------------

    // The preference; a key not held is added empty, with a warning.
    virtual Variant GetPref(const QString& key);
    // Stored without a check; the file is not written.
    virtual void SetPref(const QString& key, const Variant& value);
    // "Preferences.qmp" over the defaults. False when the busy key
    // "AssignmentPreferences" is held elsewhere: the preferences stay as they
    // were. A file name a preference gives that is not one plain name of its
    // own is set back to its default, with a warning.
    virtual bool LoadPrefs();
    virtual bool SavePrefs();
    // SavePrefs, left out when the file already holds what it would write.
    bool SavePrefsIfChanged();
    // "Name" while open, else empty text.
    virtual QString GetName();
    QString ToString() override { return GetName(); }
    // "QuillmateVersion" when open, else empty text.
    virtual QString GetVersion();

    // ---- Attributes, identity, equality ----------------------------------------------------

    Variant Attrib(const QString& key) override;
    void Attrib(const QString& key, const Variant& value) override;
    QStringList AttribKeys() override;
    Variant GetID() override;
    void SetID(const Variant& id) override;
    // Name, language and comments alike, letter case aside.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;

    // ---- Folder and files ----------------------------------------------------------------

    // Binds the assignment to the folder. A lone assignment and the Base
    // pass no Base; a member passes the Base of its Frettle Set. Fails (a
    // closed assignment) when the preferences cannot be read, the original
    // package is missing, or a missing edited package of a frettlable
    // assignment cannot be made from the original.
    virtual bool OpenAssignmentFolder(const FolderItemPtr& folder, const std::shared_ptr<QMAssignment>& base,
                                      bool frettlable = false);
    // The folder "Assignment" inside an unpacked package.
    virtual bool OpenAssignmentPackageFolder(const FolderItemPtr& folder);
    virtual FolderItemPtr GetFolder();
    // The item the preference under the key names, whether it exists or not;
    // nil for an empty name, without a folder, and for an item that is a
    // symbolic link. A member asks its Base first, except for "FrettledFile"
    // and "NotesFile".
    virtual FolderItemPtr GetFolderItem(const QString& key);

    // ---- State ---------------------------------------------------------------------------

    virtual bool IsOpen();
    virtual bool IsLoaded();
    virtual bool IsFrettlable();
    virtual bool IsExported();
    virtual bool IsDocumentAssignment();
    virtual bool IsFrettleSetAssignment();
    // Open, and marked dirty or the current story holds pending edits.
    virtual bool IsDirty();
    virtual void SetDirty();
    bool IsValid() override;
    // A version whose leading number is 1.9.
    virtual bool IsCompatible();

    // ---- XML form: none of its own --------------------------------------------------------

    QStringList GetXMLChildTags() override { return {}; }
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override { return {}; }
    void Load(const XmlNode& node) override;

    // ---- Loading (QMAssignment_Load.cpp) ---------------------------------------------------

    // Starts task kLoadAssignment for this assignment, or refreshes a loaded one.
    virtual void Load(bool background);
    virtual bool Load_TaskCallback();
    // Reads both packages, the notes, makes the windows and shows the preview;
    // marked loaded last. A failed or stopped load leaves every collection
    // empty and nothing loaded; running out of memory is a failed load.
    virtual bool Load_Action();
    // Reads both packages from memory into the collections. Without an edited
    // package only the original is read (the Base's view of its stories).
    // False, logged, for a package that is no readable IDML zip, an entry or
    // a package past the bounds, not enough memory, or a missing or malformed
    // "Resources/Preferences.xml". A refused package is kept for Load_Action
    // to tell the user (p_RefusedPackage).
    virtual bool LoadIDML(const FolderItemPtr& original, const FolderItemPtr& edited);
    virtual void ClearLoad();
    virtual void ClearOpen();
    virtual void Clear();

    // ---- Windows, listeners, change codes (QMAssignment_Windows.cpp) -----------------------

    QString GetWindowName(const Variant& windowID) override;
    QString GetWindowUserPrefKey(const Variant& windowID) override;
    void SetWindowShowing(const Variant& windowID, bool showing) override;
    void UpdateMenuBar(const std::shared_ptr<MenuItem>& menuBar) override;
    void CheckForUpdate(bool flag) override;
    virtual QString GetTitle();
    void AttachListener(VizuListenerObj* listener) override;
    void DetachListener(VizuListenerObj* listener) override;
    virtual const std::vector<VizuListenerObj*>& GetListeners();
    // The message goes to the session, which delivers it or not; an
    // assignment never notifies its listeners itself. kChangedAll is cleared
    // afterwards.
    void NotifyAllListeners(const QString& message) override;
    void SetChanged(const Variant& changeCode, bool changed) override;
    bool HasChangedFor(const Variant& changeCode) override;
    virtual void ClearChanges();
    virtual void ClearWindows();

    // ---- Saving, reverting, closing (QMAssignment_Save.cpp) -------------------------------

    virtual void Save(bool noWait);
    // Quillmate: a save the file system refused is told, with its reason.
    void TellSaveFailure();
    // The dialog that tells why the last save failed: the folder gone, not
    // writable, a file not writable, the edited package no longer readable,
    // or the reason the file system gave.
    QString SaveFailureKey();
    // Its value: the folder for one gone or not writable, the file, else the reason.
    DictionaryPtr SaveFailureValues();
    virtual bool Save_TaskCallback();
    virtual bool FrettleSetSave();
    // Writes the preferences, the edited stories into the edited package and
    // the notes; both files change together or not at all.
    virtual bool Save_Action();
    // A copy of the assignment with the unsaved work in a new folder inside
    // the given one, which the assignment then lives in (its own folder may
    // have gone, with the packages as loaded standing in for it). The new
    // folder, or nil with the reason in LastWriteError() and nothing left.
    FolderItemPtr SaveCopyInto(const FolderItemPtr& parent);
    virtual bool Unload(bool doNotOffer);
    virtual bool SaveChanges(bool forced);
    virtual bool Revert();
    virtual bool ReOpen();
    virtual bool Close(bool withoutAsking);
    virtual bool CancelClose();
    virtual void Quit();

    // ---- Export, import, send-back (QMAssignment_Export.cpp) ------------------------------

    // Copies the files into the package folder and marks the assignment exported (or not) by the outcome.
    virtual bool Export(const FolderItemPtr& packageFolder);
    // The copy alone: the mark is left as it was.
    bool CopyForExport(const FolderItemPtr& packageFolder);
    // Marks the assignment exported together with its package, which the
    // writer holds whole and unplaced: the mark is saved only with the
    // package in place, so a kill leaves neither without the other. False,
    // nothing marked, when the package did not take its place.
    bool MarkExportedWith(ZipWriter& package);
    virtual bool Import(const std::shared_ptr<QMAssignment>& returned);
    // After an import whose return carried only the recipient's set-aside
    // copy of damaged notes: that copy's name, now beside the notes this
    // assignment kept; else empty.
    QString NotesKeptAside() const { return p_NotesKeptAside; }
    virtual bool HasNotes();
    // Quillmate refuses; the recipient's assignment sends the work back.
    virtual void SendBack(bool flag);
    virtual bool SendBack_Action(const FolderItemPtr& file);
    virtual bool SendBack_TaskCallback(const FolderItemPtr& file);

    // ---- Tasks ---------------------------------------------------------------------------

    // The body of task kLoadAssignment or kSaveAssignment for the assignment it was started for; false
    // for other keys and without an assignment.
    static bool RunTask(const Variant& key, const std::shared_ptr<QMAssignment>& assignment);
    // After a stopped kLoadAssignment: that assignment forgets the load and the
    // session is told (its kChangedAssignment).
    static void EndTask(const Variant& key, const std::shared_ptr<QMAssignment>& assignment);

    // ---- Collections -----------------------------------------------------------------------

    std::shared_ptr<QMActions> cp_Actions() const { return p_Actions; }
    std::shared_ptr<QMColors> cp_Colors() const { return p_Colors; }
    std::shared_ptr<QMCombStyles> cp_CombStyles() const { return p_CombStyles; }
    int32_t cp_ID() const { return p_ID; }
    void cp_ID(int32_t id) { p_ID = id; }
    std::shared_ptr<QMNotes> cp_Notes() const { return p_Notes; }
    std::shared_ptr<QMSpreads> cp_Spreads() const { return p_Spreads; }
    std::shared_ptr<QMStories> cp_Stories() const { return p_Stories; }
    std::shared_ptr<QMStyles> cp_Styles() const { return p_Styles; }
    std::shared_ptr<QMSessionObj> cp_Session() const { return p_Session.lock(); }
    void cp_Session(const std::shared_ptr<QMSessionObj>& session) { p_Session = session; }

    // Whether a save ran past its checks and ended well (the answer of the
    // last save this assignment started).
    bool LastSaveSucceeded() const { return p_LastSaveSucceeded; }
    // Why the last save or import failed, in words, when the file system said so.
    QString LastWriteError() const { return p_LastWriteError; }
    // The name the preferences in the folder give the assignment; empty when they cannot be read.
    static QString NameInFolder(const FolderItemPtr& folder);

protected:
    // The table of defaults.
    virtual void LoadDefaultPrefs();

    bool CheckIsOpen();
    bool CheckIsLoaded();
    bool CheckIsNotLoaded();
    bool CheckIsExported();
    bool CheckIsNotExported();
    bool CheckIsFrettlable();
    // Open, frettlable and not out: else logged as a failed export.
    bool CheckExportable();
    bool OpenRootFolder(const FolderItemPtr& folder);
    // Tells the user which files of the folder a recorded save left as they
    // were before it: dropped (what it wrote into them is lost), or waiting
    // for a folder it can be finished in.
    static void TellUnfinishedSave(const FolderItemPtr& folder, const QStringList& asBefore, bool dropped);
    // The old single-file form (QMAssignment_VirtualVolume.cpp), which no
    // operation of the program calls: opened in place inside the volume with
    // a backup copy beside the file, and saved with that backup restored on
    // a failure.
    bool OpenVirtualVolume(const FolderItemPtr& file);
    bool SaveAsVirtualVolume(const FolderItemPtr& file);
    // Forgets the single file and deletes its backup.
    void ClearVirtualVolume();
    void LoadWindows();
    // The body of Load_Action.
    bool LoadAll();
    // Stages the edited package with the edited stories written back.
    bool SaveIDML(const FolderItemPtr& package, FolderJournal& journal);
    // Stages the returned package, preferences and notes over the member's
    // own and commits them as one change.
    bool TakeReturnedFiles(QMAssignment& returned);
    // The newest copy of damaged notes the recipient put aside in the returned folder; nil for none.
    static FolderItemPtr SetAsideNotes(QMAssignment& returned, const QString& notesName);
    // Stages "Preferences.qmp" with the preferences given.
    static bool StagePrefs(FolderJournal& journal, Dictionary& prefs);
    // Why the folder cannot take a save (gone, not writable); empty when it can.
    QString FolderProblem();
    // A save refused by a file of the assignment that cannot be written:
    // the folder's problem when there is one, else that file's, kept for the
    // message; always false.
    bool RefusedFile(const FolderItemPtr& file);
    // Starts the save task after its checks; false, told to the listeners,
    // when a check refused it.
    bool StartSave(bool noWait);
    // Tells the user the package a load refused (p_RefusedPackage, p_RefusalKey).
    virtual void TellRefusedPackage();

    // The notes file into the notes: false when it is there but cannot be
    // read; damaged notes are put aside, and the user told.
    bool LoadNotes();
    // The stories read again without the story files that are no XML; a
    // damaged edited copy is shown by its original, unreadable, and the user is told.
    void LoadReadableStories(const std::vector<QMAssignmentPackage::Entry>& originals,
                             const std::vector<QMAssignmentPackage::Entry>& edited);
    // Every collection the load fills, emptied.
    void EmptyLoadedData();
    // Puts back file-name preferences that are not plain names of their own.
    void CheckFileNamePrefs();
    // Remembers which stories the user changes, for the write-back.
    void RememberEditedStory();
    void RememberStoryLocks();
    std::set<QString> EditedStoryIDs();
    // The story whose file holds the story of this ID, without letter case.
    QString FileStoryID(const QString& id);

    std::shared_ptr<QMStyles> p_Styles;
    std::shared_ptr<QMActions> p_Actions;
    std::shared_ptr<QMCombStyles> p_CombStyles;
    std::shared_ptr<QMSpreads> p_Spreads;
    std::shared_ptr<QMStories> p_Stories;
    std::shared_ptr<QMNotes> p_Notes;
    std::shared_ptr<QMColors> p_Colors;

    DictionaryPtr p_Attributes;
    FolderItemPtr p_BinaryFile;
    FolderItemPtr p_BinaryBackupFile;
    std::shared_ptr<VirtualVolume> p_VirtualVolume;
    QStringList p_AttributesKeys;
    std::weak_ptr<QMAssignment> p_BaseAssignment;
    std::map<int32_t, bool> p_Changed;
    bool p_Dirty = false;
    int32_t p_ID = 0;
    std::vector<VizuListenerObj*> p_Listeners;
    // The notification log attached last, owned here.
    std::shared_ptr<VizuListenerObj> p_NotifyLog;
    bool p_Loaded = false;
    bool p_LoadedWindows = false;
    // The package the last load refused, the key of the message that tells it
    // and the entry found damaged in it.
    FolderItemPtr p_RefusedPackage;
    QString p_RefusalKey;
    QString p_RefusedEntry;
    bool p_Open = false;
    DictionaryPtr p_Prefs;
    FolderItemPtr p_PrefsFile;
    FolderItemPtr p_RootFolder;
    // The session owns the assignment (through its Frettle Set), not the reverse.
    std::weak_ptr<QMSessionObj> p_Session;
    bool p_Frettlable = false;
    bool p_UserHasSavedAssignment = false;
    bool p_UserHasSentBackAssignment = false;
    bool p_LastSaveSucceeded = false;
    QString p_LastWriteError;
    QString p_NotesKeptAside;
    // The file of the assignment the last save found it could not write.
    FolderItemPtr p_UnwritableFile;
    // The edited package the last save could not read whole.
    FolderItemPtr p_UnreadablePackage;

    // The entry of the edited package each story was read from, by story ID
    // without letter case.
    QHash<QString, QString> p_StoryEntries;
    // Stories the user changed since the last load or save, and the locks as
    // the edited package holds them.
    std::set<QString> p_EditedStories;
    QHash<QString, bool> p_SavedLocks;
    // The two packages as the load read them.
    QByteArray p_OriginalPackageBytes;
    QByteArray p_EditedPackageBytes;
    // The next save writes back every story (its package is the one the load read).
    bool p_WriteEveryStory = false;
};

using QMAssignmentPtr = std::shared_ptr<QMAssignment>;
