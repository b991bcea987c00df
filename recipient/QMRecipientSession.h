#pragma once

#include "app/session/QMSession.h"

#include <cstdint>
#include <mutex>

// The recipient edition's session: the one assignment beside the program in
// place of Frettle Sets. What concerns Frettle Sets and recent sets is kept
// (the shared windows call it) and refused with a neutral answer.
class QMRecipientSession : public QMSession
{
public:
    // Makes QMSession::New make this kind of session from then on.
    static void Setup();

    // The unsaved edits of the assignment are offered unless quitting.
    bool CancelClose(bool quitting) override;
    // Closes the assignment and frees its folder for the next session.
    void Quit() override;
    // Opens the assignment folder beside the program, held for this session.
    void OpenLocalAssignment() override;
    // The hold on the assignment's folder follows its work to the new folder.
    void AssignmentFolderMoved(const FolderItemPtr& folder) override;

    // A file opened with the program is accepted and ignored: this edition
    // edits only the assignment beside it.
    bool OpenFolderItem(const FolderItemPtr& item) override;

    // The one attached assignment: made anew (logged) when missing.
    std::shared_ptr<QMAssignment> GetCurrentAssignment() override;
    bool HasCurrentAssignment() override;
    QString GetCurrentAssignmentTitle() override;
    // The folder that holds the unpacked package (the assignment folder's
    // parent), where the package sent back belongs; never the program's own.
    FolderItemPtr DefaultDialogDirectory() override;
    // The File menu's save: the assignment saves.
    void SaveAssignment() override;

    // Frettle Sets, returned assignments and the layout application's jobs
    // are refused: logged while set up, the listeners told where they wait
    // for an answer.
    std::shared_ptr<QMFrettleSet> GetCurrentFrettleSet() override;
    void CloseFrettleSetIfInvalid(const QString& /*method*/) override {}
    bool OpenFrettleSet(const FolderItemPtr& item) override;
    bool ImportFrettleSet() override;
    bool CreateFrettleSet() override;
    bool GenerateDocument() override;
    bool ExportAssignmentPackage(const QString& inDesignVersion, const QString& documentTitle,
                                 const QString& packagePath) override;
    bool ImportAssignmentPackage(const FolderItemPtr& file, const QString& inDesignVersion) override;
    bool ImportAssignmentFolder(const FolderItemPtr& folder, const QString& inDesignVersion) override;
    // No installations are kept: nothing loads, a rescan never starts.
    void LoadInDesignVersions() override;
    void RefreshInDesignVersions() override;
    bool RefreshInDesignVersions_TaskCallback() override;
    // This edition has no updater.
    void CheckForUpdate(bool automatic) override;

    void AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder) override;
    void ClearRecentFrettleSets() override;
    void LoadRecentFrettleSets() override;
    void SaveRecentFrettleSets() override;

    // The one assignment's preview is the main window.
    bool PreviewIsMainWindow() override { return true; }
    bool OpensFrettleSets() override { return false; }
    // The assignment loads at start, under the start-up screen.
    bool ShowsLoadingProgress() override { return false; }

    // Only the one assignment's items: everything of Frettle Sets, documents
    // and updates stays hidden.
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;

protected:
    std::shared_ptr<QMAssignment> NotifiedAssignment() override;
    // The one assignment beside the program; never in the background.
    bool StartInForeground() override;
    bool StartInBackground() override;
    void AfterNotification(const QString& message) override;
    // No recent list; the documentation and the one assignment, no Frettle
    // Set nor installations.
    void SetupRecentFrettleSets() override;
    bool SetupContents(const QString& method) override;
    // The recent sets' submenu and the Assignments menu are taken off the bar.
    void PrepareFrettleSetMenus(const MenuItemPtr& menuBar, const MenuItemPtr& fileMenu) override;

private:
    // The first load's end: a load that ended without the assignment loaded
    // is told and quits, as the program has no window without it.
    void WatchLoad(const QString& message);
    void LoadFailed();
    // Takes the assignment folder for this session; false, after telling the
    // user who holds it, when another session has it.
    bool LockAssignmentFolder(const FolderItemPtr& folder);

    bool p_WatchingLoad = false;
    // The errors told before the assignment was opened: one told since names why it did not load.
    uint64_t p_ErrorsBeforeOpen = 0;
    // Guards the attached assignment against tasks asking for it.
    std::recursive_mutex m_AssignmentLock;
};
