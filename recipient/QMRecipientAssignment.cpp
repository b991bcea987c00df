/*
 * Saves the recipient's work, rescues it to another place when that fails, and sends it back as
 * one file. Save waits for its task and hands the result to TellSaveOutcome, which shows a
 * first-time note or offers a copy elsewhere. SendBack settles unsaved edits, asks for a target
 * file, checks it and starts a task; SendBack_Action does the packing. The packing itself and the
 * showing of the finished file's folder are two functions that SetSendBackWriter must install
 * beforehand.
 */
#include "recipient/QMRecipientAssignment.h"

#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"

#include <memory>
#include <utility>

using State = VizuModule_FolderItem::e_FolderItem_State;
using VizuConstUtil_Dialog::e_DialogResult;

namespace {

// The static inside the function is made on first use, so the writer can be installed from any
// start-up code, whatever the order in which other statics are made. It is empty until
// SetSendBackWriter fills it.
QMRecipientAssignment::SendBackWriter& Writer()
{
    static QMRecipientAssignment::SendBackWriter writer;
    return writer;
}

// Held like the writer, but optional: while it is empty, a send-back just ends without showing a
// folder.
QMRecipientAssignment::FolderShower& Shower()
{
    static QMRecipientAssignment::FolderShower shower;
    return shower;
}

// The place chosen cannot take the package: told before anything is written.
void TellUnusablePlace(const QString& method, const FolderItemPtr& file)
{
    // The reason is a clause without a full stop: the log line adds its own, and the dialog gets
    // the clause as the value for %1%.
    const QString reason =
        QLatin1Char('"') + file->NativePath() + QStringLiteral("\" cannot be written there");
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + reason + QLatin1Char('.'));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(reason));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error, QStringLiteral("SendBackFailed"),
                                    true, QStringLiteral("OK"), QString(), QString(), values);
}

} // namespace

void QMRecipientAssignment::Setup()
{
    // Only assignments made after this call are of the recipient's kind, so it has to run before
    // the first one is made.
    QMAssignment::InstallMaker([] { return std::make_shared<QMRecipientAssignment>(); });
}

void QMRecipientAssignment::SetSendBackWriter(SendBackWriter writer, FolderShower shower)
{
    // Each call replaces both functions, so passing an empty one takes the earlier one away.
    Writer() = std::move(writer);
    Shower() = std::move(shower);
}

// ---- Loading ----------------------------------------------------------------------------------------

void QMRecipientAssignment::TellRefusedPackage()
{
    // Any other key leaves here unchanged and without a message. For a damaged package the key is
    // swapped before the base method is called, since that method does the telling.
    if (p_RefusalKey != QLatin1String("AssignmentLoad_PackageDamaged")) return;
    // Nothing here can mend it: only its sender can send it again.
    p_RefusalKey = QStringLiteral("AssignmentLoad_PackageDamagedReceived");
    QMAssignment::TellRefusedPackage();
}

// ---- Saving -----------------------------------------------------------------------------------------

void QMRecipientAssignment::Save(bool)
{
    // A refused save must not answer with an earlier save's success.
    p_LastSaveSucceeded = false;
    // Only an assignment that is open, loaded, frettlable and not exported is stopped here because
    // of its folder; in any other state the call goes on to StartSave. An empty FolderProblem
    // means that nothing is wrong with the folder.
    if (IsOpen() && IsLoaded() && IsFrettlable() && !IsExported() && !FolderProblem().isEmpty()) {
        p_LastWriteError = FolderProblem();
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.Save : ") + p_LastWriteError +
                                 QStringLiteral("."));
        // p_LastSaveSucceeded is still false from above, so this takes the failure branch and
        // offers to save elsewhere, without a task having been started.
        TellSaveOutcome();
        return;
    }
    // "Saved" is told only once the save is done, and a failure as a
    // failure: so the save is waited for.
    if (StartSave(false)) TellSaveOutcome();
}

bool QMRecipientAssignment::Save_TaskCallback()
{
    return Save_Action();
}

void QMRecipientAssignment::TellSaveOutcome()
{
    // Save clears this flag before it does anything else, so a true here belongs to the save just
    // made and not to an earlier one.
    if (!p_LastSaveSucceeded) {
        OfferSaveElsewhere(SaveFailureKey(), SaveFailureValues());
        return;
    }
    // Later successful saves stay silent. The flag is set after the dialog whatever the user
    // answers there.
    if (p_UserHasSavedAssignment) return;
    VizuGUIConstUtil_UI::ShowOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Info,
                                            QStringLiteral("SaveAssignmentForFirstTime"), true,
                                            QStringLiteral("OK"), QString(), QString(),
                                            QMPrefs::kNeverShowSaveAssignmentForFirstTime.Key(), false);
    p_UserHasSavedAssignment = true;
}

void QMRecipientAssignment::OfferSaveElsewhere(const QString& textKey, const DictionaryPtr& values)
{
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Error, textKey, true, QStringLiteral("OK"),
        QStringLiteral("SaveElsewhere"), QString(), values);
    // With any other answer nothing is written, and the edits stay as they are in the open
    // assignment.
    if (answer == e_DialogResult::Alternate) SaveElsewhere();
}

// Forms a loop with OfferSaveElsewhere, each calling the other: a place that fails brings the
// offer again with its reason. The loop ends when a copy succeeds, the folder dialog is cancelled
// or the offer is declined.
void QMRecipientAssignment::SaveElsewhere()
{
    OpenDialog::Request request;
    request.pick = OpenDialog::e_Pick::Folder;
    request.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("SaveAssignmentElsewhere"), false);
    const FolderItemPtr parent = OpenDialog::ShowModal(request);
    if (!parent) return;
    // Null means that the copy failed, with the cause in p_LastWriteError; otherwise this is the
    // folder of the copy, whose path is shown to the user below.
    const FolderItemPtr folder = SaveCopyInto(parent);
    if (!folder) {
        // Told with the chosen place's reason; the user may choose another one.
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(p_LastWriteError));
        OfferSaveElsewhere(QStringLiteral("SaveAssignmentNoRoom"), values);
        return;
    }
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(folder->NativePath()));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Info,
                                    QStringLiteral("SaveAssignmentElsewhereDone"), false,
                                    QStringLiteral("OK"), QString(), QString(), values);
    // The session is held only weakly and may be gone by the time the dialogs are answered; then
    // there is nobody to notify.
    if (const auto session = p_Session.lock())
        session->NotifyAllListeners(QStringLiteral("Saved Assignment"));
}

// ---- Send-back ---------------------------------------------------------------------------------------

void QMRecipientAssignment::SendBack(bool noWait)
{
    const QString method = QStringLiteral("QMAssignment.SendBack");
    // Each early return below goes through this, so listeners hear that no send-back was started.
    // Once the task is started it is no longer used.
    const auto refused = [this] { NotifyAllListeners(QStringLiteral("Didn't Save Assignment")); };
    if (!(CheckIsOpen() && CheckIsFrettlable())) return refused();
    // Don't Save packs the folder as last saved and keeps the edits loaded
    // and unsaved: dropping them here would take the main window down.
    if (IsDirty()) {
        const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalSaveDialog(
            550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SaveAssignment"), true, shared_from_this(),
            QMPrefs::kNeverShowSaveAssignment.Key(), true);
        if (answer == e_DialogResult::Cancel) return refused();
        if (answer == e_DialogResult::OK) {
            Save(false);
            // Save returns only when the save is over, so the flag speaks for this save. Going on
            // without a success would pack a folder that lacks the edits the user asked to keep.
            if (!p_LastSaveSucceeded) return refused();
        }
    }
    if (!p_UserHasSentBackAssignment) {
        VizuGUIConstUtil_UI::ShowOptionalDialog(
            550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SendBackAssignmentForFirstTime"), true,
            QStringLiteral("OK"), QString(), QString(),
            QMPrefs::kNeverShowSendBackAssignmentForFirstTime.Key(), false);
        p_UserHasSentBackAssignment = true;
    }
    const auto session = p_Session.lock();
    // One key serves both ways: it gives the folder the dialog starts in, and later stores the
    // folder of the chosen file for the next time.
    const QString folderKey = QMPrefs::kInitDirSendBackAssignment.Key();
    SaveDialog::Request request;
    request.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("SendBackAssignment"), false);
    request.prompt = VizuConstUtil_Language::GetTextMessage(QStringLiteral("SendBackAssignment"), false);
    request.initialFolder = session ? session->GetDialogInitialDirectory(folderKey) : nullptr;
    // An assignment named Spring is offered as Spring.qmas.
    request.fileName = GetName() + QStringLiteral(".qmas");
    request.filter = QStringLiteral("*.qmas");
    request.saveCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("Save"), false);
    request.cancelCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("Cancel"), false);
    const FolderItemPtr file = SaveDialog::ShowModal(request);
    if (!file) return refused();
    // Checked here so that a bad place is told at once in a dialog. SendBack_Action checks the
    // file again, because the place can change before the task gets to it.
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment File"), State::Writable) ||
        !VizuModule_FolderItem::CheckFolder(
            method, file->Parent(), QStringLiteral("Assignment File Parent Folder"), State::Readable)) {
        TellUnusablePlace(method, file);
        return refused();
    }
    // Stored only after the checks, so a folder that failed them is not offered the next time.
    if (session) session->SetDialogInitialDirectory(folderKey, file->Parent());
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("AssignmentFile"), Variant(file));
    // Here the caller's noWait is passed on, unlike in Save, which ignores its argument and waits.
    VizuModule_Tasks::StartTask(
        QMTaskKey::kSendBackAssignment, QStringLiteral("SendingBackAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SendingBackAssignment"), false), noWait);
}

bool QMRecipientAssignment::SendBack_Action(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("QMAssignment.SendBack_Action");
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("SendBackAssignment"))) return false;
    // Made only after SetBusy succeeded, since before that the key may belong to another
    // send-back. None of the returns below frees the key itself; that is left to the hold.
    const VizuConstUtil_Busy::Hold hold(QStringLiteral("SendBackAssignment"));
    if (!(CheckIsOpen() && CheckIsFrettlable() &&
          VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Assignment File"), State::Writable)))
        return false;
    // Calling an empty std::function throws, so a writer that was not installed is logged and
    // answered with false instead.
    if (!Writer()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : No send-back writer is installed."));
        return false;
    }
    // The archive comes first and the folder to pack second. Both have the same type, so the
    // compiler would not notice a swap.
    if (!Writer()(file, p_RootFolder)) return false;
    const FolderItemPtr parent = file->Parent();
    // The archive is already written at this point: a false from here means that its folder failed
    // the check, not that the file is missing.
    if (!VizuModule_FolderItem::CheckFolder(method, parent, QStringLiteral("Assignment File Parent Folder"),
                                            State::Readable))
        return false;
    if (Shower()) Shower()(parent);
    return true;
}
