#pragma once

#include "framework/FolderItem.h"
#include "framework/Object.h"
#include "framework/Variant.h"

#include <cstdint>
#include <QString>

// What the model asks of the session that made it (an assignment, the Frettle
// Set). The session of the application layer implements it; the model only
// holds a reference. Only NotifyAllListeners must be answered: the others have
// the answers of a session without windows of its own.
class QMSessionObj : public virtual Object
{
public:
    // The change codes the session keeps, read and cleared by its windows.
    static constexpr int32_t kChangedFrettleSet = 0;
    static constexpr int32_t kChangedAssignment = 1;
    static constexpr int32_t kChangedInDesign = 2;
    // VizuSubjectObj::kChangedAll stands for all of them.

    // Hands the message to the session's listeners and to those of the
    // current assignment of its Frettle Set. The session decides whether it
    // delivers at all (main thread only, not while quitting, not nested).
    virtual void NotifyAllListeners(const QString& message) = 0;
    // Marks (or clears) one of the session's change codes for its windows.
    // Called from task threads too.
    virtual void SetChanged(const Variant& changeCode, bool changed)
    {
        (void)changeCode;
        (void)changed;
    }
    // The name part and the frame key of the session's own windows, for the
    // identifiers an assignment does not know.
    virtual QString GetWindowName(const Variant& windowID)
    {
        (void)windowID;
        return {};
    }
    virtual QString GetWindowUserPrefKey(const Variant& windowID)
    {
        (void)windowID;
        return {};
    }
    // A session window shown or hidden.
    virtual void SetWindowShowing(const Variant& windowID, bool showing)
    {
        (void)windowID;
        (void)showing;
    }
    // The assignment's work now lives in another folder (saved elsewhere):
    // what the session holds of the old folder moves to the new one.
    virtual void AssignmentFolderMoved(const FolderItemPtr& folder) { (void)folder; }
    // The software-update check.
    virtual void CheckForUpdate(bool flag) { (void)flag; }
    // Asks the program to quit.
    virtual void Quit() {}
    // The assignment's preview is the program's main window, in place of the
    // session's window kMain.
    virtual bool PreviewIsMainWindow() { return false; }
    // The program works with Frettle Sets: the assignment windows offer
    // File > Close Frettle Set and the separator above Save.
    virtual bool OpensFrettleSets() { return true; }
    // Remembers an opened Frettle Set for File > Open Recent. Called from
    // task threads too.
    virtual void AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder)
    {
        (void)title;
        (void)folder;
    }
    // The folder a file dialog opens in for the key, and remembering the
    // folder chosen; nil and nothing without a program.
    virtual FolderItemPtr GetDialogInitialDirectory(const QString& key)
    {
        (void)key;
        return {};
    }
    virtual void SetDialogInitialDirectory(const QString& key, const FolderItemPtr& folder)
    {
        (void)key;
        (void)folder;
    }
    // Puts the recipient's program, read-me and help documents (and, as the
    // user prefers, the document and its PDF) into a package's staging
    // folder; without a program nothing is added.
    virtual void InstallResourceFiles(const FolderItemPtr& folder, bool forMac, bool forWin,
                                      const FolderItemPtr& document, const FolderItemPtr& pdf)
    {
        (void)folder;
        (void)forMac;
        (void)forWin;
        (void)document;
        (void)pdf;
    }
    // The systems (this installation's, "Windows") among those chosen for whom the
    // program has no recipient's program to put into a package.
    virtual QStringList MissingRecipientPrograms(bool forMac, bool forWin)
    {
        (void)forMac;
        (void)forWin;
        return {};
    }
    // The export-options dialog with its never-show key: 1 (OK, the options
    // stored) or 2 (Cancel). Without a program the answer is Cancel.
    virtual int32_t ShowOptionalExportDialog(const QString& neverShowKey, bool force)
    {
        (void)neverShowKey;
        (void)force;
        return 2;
    }
};
