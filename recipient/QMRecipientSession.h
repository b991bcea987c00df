#pragma once

#include "app/session/QMSession.h"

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

    void AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder) override;
    void ClearRecentFrettleSets() override;
    void LoadRecentFrettleSets() override;
    void SaveRecentFrettleSets() override;

    // Only the one assignment's items: everything of Frettle Sets, documents
    // and updates stays hidden.
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;

protected:
    std::shared_ptr<QMAssignment> NotifiedAssignment() override;
    // The one assignment beside the program; never in the background.
    bool StartInForeground() override;
    bool StartInBackground() override;
    void AfterNotification(const QString& message) override;

private:
    // The first load's end: a load that ended without the assignment loaded
    // is told and quits, as the program has no window without it.
    void WatchLoad(const QString& message);
    void LoadFailed();
    // Takes the assignment folder for this session; false, after telling the
    // user who holds it, when another session has it.
    bool LockAssignmentFolder(const FolderItemPtr& folder);

    bool p_WatchingLoad = false;
};
