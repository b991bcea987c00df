#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/MenuItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuFolderLock.h"
#include "model/base/QMSessionObj.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QPointer>
#include <QString>
#include <semaphore>
#include <utility>
#include <vector>

class FileType;
class QMAssignment;
class QMFrettleSet;
class QWidget;
class VizuInDesignExecutables;
class VizuTask;

// The one session of a running program: the hub that windows, tasks and model
// objects reach. It owns the Frettle Set, the change codes, the list of
// layout-application installations and the recent Frettle Sets, makes the
// tasks of the task module, answers the windows' names and menu updates, and
// tells its listeners (the program-wide windows) what happened.
//
// Made by New(foreground): construct, then Constructor, which sets up the
// window manager, the task module, the dialog modules, the script modules and
// the preference table. States: 0 not set up, 1 set up, 4 user interface
// built, 10000 started. Destructor takes everything down once; it runs again,
// doing nothing, when the last reference goes.
//
// Threads: tasks call the accessors, SetChanged and AddRecentFrettleSet from
// their threads, so the change codes, the recent list and the attached
// Frettle Set each take a lock. NotifyAllListeners delivers on the main
// thread only; p_NotifyCount keeps one delivery from starting inside another
// there and is never waited on.
//
// The files split by topic: QMSession.cpp (life, listeners, closing),
// QMSession_Start.cpp (start, user interface, quit, updater, read-me refresh),
// QMSession_StartupScreen.cpp (the start-up screen's calls),
// QMSession_Notify.cpp (notification, change codes, tasks),
// QMSession_Accessors.cpp (current set and assignment, titles, dialog
// folders), QMSession_Recent.cpp (recent Frettle Sets, update check),
// QMSession_Prefs.cpp (preference table), QMSession_Menu.cpp (menu update),
// QMSession_Open.cpp (opening items), QMSession_InDesign.cpp
// (layout-application checks at start), QMSession_Create.cpp and
// QMSession_Generate.cpp (the layout-application jobs), QMSession_Export.cpp
// (the host's save command), QMSession_Import.cpp (returned assignments),
// QMSession_Resources.cpp (what a package carries). The recipient edition's
// own bodies are its session's (recipient/QMRecipientSession).
class QMSession : public virtual VizuGUISessionObj,
                  public virtual VizuGUISubjectObj,
                  public virtual VizuTaskFactoryObj,
                  public virtual VizuSubjectObj,
                  public virtual VizuPrintObj,
                  public virtual VizuValidObj,
                  public virtual VizuSessionInstanceObj,
                  public virtual VizuDestroyableObj,
                  public virtual QMSessionObj,
                  public std::enable_shared_from_this<QMSession>
{
public:
    // The change codes it keeps are QMSessionObj's (kChangedFrettleSet ...).

    static std::shared_ptr<QMSession> New(bool foreground);
    // The edition's own kind of session, made by New from then on; a plain
    // QMSession without one.
    using Maker = std::function<std::shared_ptr<QMSession>()>;
    static void InstallMaker(Maker maker);

    QMSession() = default;
    ~QMSession() override;
    QMSession(const QMSession&) = delete;
    QMSession& operator=(const QMSession&) = delete;

    // ---- Life ----
    // foreground: a session with windows. Success shows as IsSetup.
    virtual void Constructor(bool foreground);
    void Destructor() override;
    virtual bool IsSetup();
    bool Started() override;
    bool IsValid() override;
    QString ToString() override;
    // True refuses to close: software is being updated, or (when not
    // quitting) the user kept the Frettle Set's unsaved changes.
    bool CancelClose(bool quitting) override;
    // Loads the preferences, adjusts after an update, sets up the updater,
    // checks the layout applications, builds the windows and shows window kMain
    // (or, in the background, goes straight to started). A failure quits.
    void Start() override;
    // Closes the open Frettle Set (unless refused) and asks the program to quit.
    void Quit() override;
    // The menus and the fixed windows; once, foreground only.
    virtual void SetupUI();
    // Starts task kRescanInDesignVersions, which rescans the installations.
    virtual void RefreshInDesignVersions();
    virtual void Lock();
    virtual void Unlock();

    // ---- Listeners, change codes and notification ----
    void AttachListener(VizuListenerObj* listener) override;
    void DetachListener(VizuListenerObj* listener) override;
    // The code or kChangedAll marked; false while not set up.
    bool HasChangedFor(const Variant& changeCode) override;
    // kChangedFrettleSet also marks kChangedAssignment; kChangedAssignment also
    // marks kChangedAll on the current assignment.
    // Clearing touches the one code. Nothing while not set up.
    void SetChanged(const Variant& changeCode, bool changed) override;
    // Main thread only, not while quitting, not set up or nested: saves
    // dirty preferences, then tells the session's listeners, then those of
    // the current assignment.
    void NotifyAllListeners(const QString& message) override;
    // Showing the main window marks kChangedFrettleSet, showing the preferences
    // window kChangedInDesign.
    void SetWindowShowing(const Variant& windowID, bool showing) override;
    // Whether an assignment's load shows the busy progress.
    virtual bool ShowsLoadingProgress() { return true; }
    // A main QMTask of priority 5; nil while not set up.
    std::shared_ptr<VizuTask> NewTask(const Variant& taskID, const QString& name, const DictionaryPtr& data,
                                      const QString& progressText) override;
    // kRescanInDesignVersions's job: rescans the installations, marks
    // kChangedInDesign and tells the
    // listeners. False while not set up.
    virtual bool RefreshInDesignVersions_TaskCallback();

    // ---- Layout-application checks at start (QMSession_InDesign.cpp) ----
    // Loads the installations and, in the foreground, checks them.
    virtual void LoadInDesignVersions();
    // The three checks in their order, then the user preferences saved.
    virtual void CheckInDesignSettings();
    // Asks the user to find or locate an installation while none is known.
    virtual void CheckInDesignExecutables();
    // Offers to reinstall menus that another copy, or another place, installed.
    virtual void CheckInDesignMenus();
    // Deletes menu startup scripts at the place older versions used.
    virtual void CheckOldInDesignMenus();
    // The first-run offer of the menus; True when accepted (the program quits).
    virtual bool InstallInDesignMenusFirstTime();

    // ---- Accessors ----
    // Never nil once set up: a missing set, or an invalid one with nothing
    // unsaved, is replaced by a new empty one (logged).
    virtual std::shared_ptr<QMFrettleSet> GetCurrentFrettleSet();
    // The current member, or a new detached assignment (logged) when there
    // is none or it is not valid.
    virtual std::shared_ptr<QMAssignment> GetCurrentAssignment();
    virtual bool HasCurrentAssignment();
    // The open Frettle Set is closed once it turned invalid (its folder gone
    // or unreadable), logged under the method.
    virtual void CloseFrettleSetIfInvalid(const QString& method);
    virtual QString GetCurrentAssignmentTitle();
    // Where a file dialog starts when no folder is remembered for it: the
    // Desktop, or the home folder without one.
    virtual FolderItemPtr DefaultDialogDirectory();
    // The title and, when there is a current spread, its title in brackets.
    virtual QString GetCurrentAssignmentSpreadTitle();
    // The folder stored under the key; DefaultDialogDirectory when none is
    // stored or the stored one is no folder (a dialog would start in the
    // working folder).
    FolderItemPtr GetDialogInitialDirectory(const QString& key) override;
    // Stores the folder's path (empty for none) and saves at once.
    void SetDialogInitialDirectory(const QString& key, const FolderItemPtr& folder) override;
    // The recipient's read-me, program zips, help documents and (as the user
    // prefers) the document and its PDF, into a package's staging folder
    // (QMSession_Resources.cpp). A missing source leaves out its own entry.
    void InstallResourceFiles(const FolderItemPtr& folder, bool forMac, bool forWin,
                              const FolderItemPtr& document, const FolderItemPtr& pdf) override;
    int32_t ShowOptionalExportDialog(const QString& neverShowKey, bool force) override;
    QStringList MissingRecipientPrograms(bool forMac, bool forWin) override;
    virtual void GetFocus();
    virtual FolderItemPtr GetReadMePage();
    QString GetWindowName(const Variant& windowID) override;
    QString GetWindowUserPrefKey(const Variant& windowID) override;

    // ---- Recent Frettle Sets and the update check ----
    void AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder) override;
    virtual void ClearRecentFrettleSets();
    virtual void LoadRecentFrettleSets();
    virtual void SaveRecentFrettleSets();
    // The recent list in its key order: title and folder.
    virtual std::vector<std::pair<QString, FolderItemPtr>> GetRecentFrettleSets();
    void CheckForUpdate(bool automatic) override;

    // ---- Preferences ----
    // Every user preference back to its default, saved.
    virtual void ResetAllPrefs();

    // ---- Menus ----
    // The state every entry has whatever window is in front; rebuilds the
    // Open Recent submenu and hands the bar to the current assignment.
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;

    // ---- Opening items (QMSession_Open.cpp) ----
    // Dispatches the item by kind and extension: Frettle Sets, ".assignment"
    // folders, ".qmas" files, archives and command files. True once set up
    // and the item is readable, whatever became of the operation.
    bool OpenFolderItem(const FolderItemPtr& item) override;
    // Offers to save, then starts task kOpenFrettleSet with the folder (or single-file
    // set); without an item the user picks a ".qmts" folder.
    virtual bool OpenFrettleSet(const FolderItemPtr& item);
    // A zip that carries an assignment package is imported (task kImportAssignmentIntoDocument).
    virtual bool OpenArchive(const FolderItemPtr& file);
    // Whether a "Parcelmate…pdf" lies at the archive's top or one folder down;
    // only the entry names are read.
    static bool IsAssignmentArchive(const FolderItemPtr& file);
    // The File menu's save: the current Frettle Set saves (task kSaveFrettleSet).
    virtual void SaveAssignment();
    virtual void OpenLocalAssignment();

    // ---- Layout-application jobs (QMSession_Create.cpp, QMSession_Generate.cpp) ----
    // Asks for the document and the set's place, then starts task kCreateFrettleSet (True).
    // Main thread only; tells the listeners "Didn't Create Frettle Set" when
    // no task started.
    virtual bool CreateFrettleSet();
    // Starts task kCreateFrettleSet for the set at the place, made from the document; the
    // installation of the version (empty: the document's). returnAtOnce
    // false waits for the task's end and refuses a place that holds
    // anything (a place named by a command file is never replaced).
    virtual bool CreateFrettleSetFromDocument(const FolderItemPtr& frettleSetFolder,
                                              const FolderItemPtr& documentFile,
                                              const QString& inDesignVersion, bool returnAtOnce);
    // Asks where the selected assignment's document goes, then starts task kGenerateDocument.
    // True when it started; tells the listeners "Didn't Generate Document"
    // when no task started.
    virtual bool GenerateDocument();
    // Writes "Preferences.qmp" into the folder from the table, which gains
    // its "MD5" entry (QMSession_Export.cpp).
    virtual bool InstallPreferences(const FolderItemPtr& folder, const DictionaryPtr& prefs);
    // The layout host's save-assignment command: asks for the export options
    // and an overwrite, then starts task kExportDocumentAssignment for "<packagePath><extension>".
    // False (logged) when no task started; a title that is not one plain
    // file name is refused.
    virtual bool ExportAssignmentPackage(const QString& inDesignVersion, const QString& documentTitle,
                                         const QString& packagePath);
    // One plain file name: not empty, no "/" or NUL, not "." or "..".
    static bool IsPlainName(const QString& name);

    // ---- Returned assignments (QMSession_Import.cpp) ----
    // Reads the returned file's assignment for its version, asks about a
    // version of another group, and starts task kImportAssignmentIntoDocument (True also when the user
    // declined: no task then). The version of the asking host, or empty.
    virtual bool ImportAssignmentPackage(const FolderItemPtr& file, const QString& inDesignVersion);
    // The "3. Send me back.qmas" of an ".assignment" folder.
    virtual bool ImportAssignmentFolder(const FolderItemPtr& folder, const QString& inDesignVersion);
    // Asks for a single-file Frettle Set and opens it.
    virtual bool ImportFrettleSet();
    // The returned file (a zip, or the old single-file volume) unpacked into a
    // new folder in the program's temp folder; nil (logged) when it is neither.
    static FolderItemPtr UnpackAssignment(const QString& method, const FolderItemPtr& file);
    // Its "Assignment" folder, or the unpacked folder itself.
    static FolderItemPtr UnpackedAssignmentFolder(const FolderItemPtr& unpacked);
    // The note opacity a generated document gets: 100 unless the user switched
    // the opacity preference on.
    static int32_t NoteOpacityForGenerating();
    // "Name (*.ext1 *.ext2)" for a file dialog.
    static QString DialogFilter(const std::shared_ptr<FileType>& type);
    // A Frettle Set asked for until the user picks one named ".qmts" (a
    // folder, or the old single file): nil when the user cancelled;
    // `refused` when it or its folder cannot be read (logged).
    struct FrettleSetChoice
    {
        FolderItemPtr item;
        bool refused = false;
    };
    FrettleSetChoice AskForFrettleSet(const QString& method, bool folder);

    // ---- Start-up screen ----
    void ShowStartupScreen(bool show) override;
    void SetStartupScreenText(const QString& text, bool showIfHidden) override;
    void SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>& progress,
                                  bool showIfHidden) override;
    void SetStartupScreenTitle(const QString& text, bool showIfHidden) override;
    // Redraws the start-up screen while it shows.
    virtual void RefreshStartupScreen();

protected:
    // The assignment whose listeners hear the session's notifications, if any.
    virtual std::shared_ptr<QMAssignment> NotifiedAssignment();
    bool IsForeground() const { return p_Foreground; }

    // Start's steps once the session is set up and not yet started: with
    // windows, and without.
    virtual bool StartInForeground();
    virtual bool StartInBackground();
    // Told once a notification has reached every listener.
    virtual void AfterNotification(const QString& message) { (void)message; }

    // Construction's steps that differ by edition: an empty recent list read
    // from its file later, and what the session holds (the Frettle Set, the
    // documentation, the recipient's programs, the installations). False
    // leaves the session not set up.
    virtual void SetupRecentFrettleSets();
    virtual bool SetupContents(const QString& method);
    // The read-me's folder in the program's resources, checked under the label.
    void SetupDocumentationFolder(const QString& method, const QString& label);
    // The File menu's recent sets and the Assignments menu, made ready to use.
    virtual void PrepareFrettleSetMenus(const MenuItemPtr& menuBar, const MenuItemPtr& fileMenu);

    // The hold on the folder of the assignment this session edits, if any.
    std::unique_ptr<VizuFolderLock> p_AssignmentLock;

private:
    bool SetupUpdater();
    void UpdateResources();
    // Foreground only; logs a missing pane under the method.
    bool StartupScreenGuard(const QString& method);
    // The pane when a text may go to it now (shown first when asked); nil otherwise.
    std::shared_ptr<VizuStartupScreenObj> StartupScreenTaking(const QString& method, bool showIfHidden);
    bool SetupPreferences();
    bool SetupStartupScreen();
    bool SetupInDesignVersions();
    bool TakedownStartupScreen();
    bool TakedownUI();
    bool AskAndCreateFrettleSet();
    bool StartCreateFrettleSet(const FolderItemPtr& frettleSetFolder, const FolderItemPtr& documentFile,
                               const QString& inDesignVersion, bool returnAtOnce);
    bool AskAndGenerateDocument();
    void DispatchItem(const FolderItemPtr& item);
    // The command's operation's result; none for a command that is not this
    // session's.
    std::optional<bool> RunCommandFile(const FolderItemPtr& file);
    bool StartImportAssignmentPackage(const FolderItemPtr& file, const QString& inDesignVersion);
    bool StartExportAssignmentPackage(const QString& inDesignVersion, const QString& documentTitle,
                                      const QString& packagePath);

    // With the recent list's lock held.
    void LoadRecentLocked();
    void SaveRecentLocked();
    void UpdateRecentFrettleSetsMenu(const MenuItemPtr& submenu, bool taskRunning);

    FolderItemPtr p_ParcelmateFolder;

protected:
    std::shared_ptr<QMAssignment> p_AttachedAssignment;

private:
    std::shared_ptr<QMFrettleSet> p_AttachedFrettleSet;
    std::map<int32_t, bool> p_Changed;
    FolderItemPtr p_DocFolder;
    bool p_Foreground = false;
    std::shared_ptr<VizuInDesignExecutables> p_InDesignExecutables;
    std::vector<VizuListenerObj*> p_Listeners;
    std::shared_ptr<std::binary_semaphore> p_Lock;
    std::shared_ptr<std::binary_semaphore> p_NotifyCount;
    DictionaryPtr p_RecentFrettleSets;
    FolderItemPtr p_RecentFrettleSetsFile;

protected:
    std::atomic<int32_t> p_SessionState{0};

private:
    QString p_SessionTitle;
    QPointer<QWidget> p_StartupScreen;
    std::shared_ptr<VizuListenerObj> m_NotifyLog;
    std::shared_ptr<VizuStartupScreenObj> p_StartupScreenContainer;

    // Set between a construction and its take-down, so a second Destructor
    // takes down nothing that a later session set up.
    bool m_Constructed = false;
    // A start-up window was made (the windows are installed): its pane is
    // checked from then on, so after take-down each call logs the missing pane.
    bool m_StartupScreenMade = false;
    // The recent list has been read from its file (or cleared) since the
    // session was made; an addition reads it first otherwise.
    bool m_RecentLoaded = false;
    // The first-time notice of generating has been offered in this run.
    bool p_UserHasGeneratedDocument = false;
    std::mutex m_ChangedLock;
    std::mutex m_RecentLock;
    std::recursive_mutex m_FrettleSetLock;
};

using QMSessionPtr = std::shared_ptr<QMSession>;
