#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "model/assignment/QMAssignment.h"

#include <functional>
#include <QString>

// The recipient edition's assignment: a save is waited for and its outcome
// told, with the offer to save the work elsewhere when it failed; the work is
// sent back as one file; a load that fails is told by the session, which quits.
class QMRecipientAssignment : public QMAssignment
{
public:
    // Makes QMAssignment::New make this kind of assignment from then on.
    static void Setup();

    // Writes the folder's contents into the archive file; false when nothing
    // usable was written (the writer tells the user why).
    using SendBackWriter = std::function<bool(const FolderItemPtr& archive, const FolderItemPtr& folder)>;
    // Shows the folder that holds the new file.
    using FolderShower = std::function<void(const FolderItemPtr& folder)>;
    // Installed by the send-back's own code at start.
    static void SetSendBackWriter(SendBackWriter writer, FolderShower shower);

    // A folder moved, deleted or made read-only under the open work is told,
    // with the offer to save elsewhere; else the save is waited for and told.
    void Save(bool noWait) override;
    // The outcome is told by Save, which waited for it.
    bool Save_TaskCallback() override;
    // Asks to save unsaved changes, asks for the file and starts the
    // send-back task.
    void SendBack(bool noWait) override;
    bool SendBack_Action(const FolderItemPtr& file) override;

protected:
    // Only a damaged package is told here, with the part and who can mend it;
    // the other refusals are told as the assignment that cannot be opened.
    void TellRefusedPackage() override;

private:
    // After a save: the first-time note once it succeeded; when it failed, why,
    // with the offer to save the work elsewhere.
    void TellSaveOutcome();
    // Tells why the work could not be saved and offers to save it elsewhere.
    void OfferSaveElsewhere(const QString& textKey, const DictionaryPtr& values);
    // Asks for a folder and saves a copy of the work there (SaveCopyInto).
    void SaveElsewhere();
};
