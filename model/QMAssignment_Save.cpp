// Saving an assignment (its preferences, its edited stories written back into
// the edited package, its notes), unloading after asking, reverting,
// re-opening and closing.
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/QMAssignment.h"
#include "model/QMAssignmentPackage.h"
#include "model/QMNotes.h"
#include "model/QMSessionObj.h"
#include "model/QMStories.h"
#include "model/QMStory.h"

using QMAssignmentPackage::Entry;
using QMAssignmentPackage::PendingFile;
using State = VizuModule_FolderItem::e_FolderItem_State;
using VizuConstUtil_Dialog::e_DialogResult;

namespace {

// The first two name the caller in log messages and in the CheckFile calls. Namespaces compare as
// exact strings, so kPackagingNamespace must keep its spelling, the trailing "packaging" included.
const QString kSaveAction = QStringLiteral("QMAssignment.Save_Action");
const QString kSaveIDML = QStringLiteral("QMAssignment.SaveIDML");
const QString kPackagingNamespace = QStringLiteral("http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging");

// A story ID that can name a file in the package's "Stories" folder.
bool IsSafeStoryID(const QString& id)
{
    // The ID becomes part of an entry name, so anything that could lead out of the "Stories"
    // folder is refused: "../x" fails on both the slash and the two dots, "u1a3" passes. The test
    // for two dots holds anywhere in the ID, so "a..b" is refused too.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
           !id.contains(QLatin1String("..")) && !id.contains(QChar(0));
}

// Logs the reason and returns false in one go, so that SaveIDML can leave with "return
// SaveFailed(...)" at each failing step.
bool SaveFailed(const QString& why)
{
    VizuModule_Log::LogError(kSaveIDML + QStringLiteral(" : ") + why);
    return false;
}

// The story file as read, with the story element replaced by the edited
// story's: declaration, root and everything around the element stay.
QByteArray RewrittenStory(const QByteArray& read, QMStory& story)
{
    // Whitespace has to be preserved before LoadXml, otherwise the line breaks and indents around
    // the story element could be lost on the way through the parser.
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    document->LoadXml(read);
    const XmlNode root = document->DocumentElement();
    XmlNode old = root;
    // The root may be the story element itself or a wrapper such as "idPkg:Story" that holds it as
    // a child. Only the root's name is compared without regard to case; the child is looked up as
    // "Story". An empty document leaves old null and ends in the exception below.
    if (root && root.Name().compare(QStringLiteral("Story"), Qt::CaseInsensitive) != 0)
        old = VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("Story"));
    if (!old) throw XmlException(kSaveIDML + QStringLiteral(" : The story file holds no story element."));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // Inside a wrapper the element sits one level deeper, so its lines get one more tab.
    if (old != root) options.IncrementLinePrefix();
    const XmlNode element = story.GetXMLObject(*document, options);
    XmlNode parent = old.Parent();
    // The new element goes in before the old one is removed, because the old one marks the
    // position. Removing first would leave nothing to insert in front of.
    parent.InsertBefore(element, old);
    parent.RemoveChild(old);
    return document->ToBytes();
}

// A story file of its own for a story the package had none for.
QByteArray NewStoryFile(QMStory& story)
{
    // Builds the wrapper, one indented story element and the line breaks around it by hand. The
    // prefix is raised for the story and lowered again before the last line break, so that the
    // closing tag returns to the left margin.
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    VizuXMLExportOptions options(QStringLiteral("\t"));
    XmlNode root = document->CreateElement(QStringLiteral("idPkg:Story"));
    root.SetAttribute(QStringLiteral("xmlns:idPkg"), kPackagingNamespace);
    root.SetAttribute(QStringLiteral("DOMVersion"), QStringLiteral("7.0"));
    options.IncrementLinePrefix();
    VizuConstUtil_XML::AppendNewLine(root, *document, options);
    const XmlNode element = story.GetXMLObject(*document, options);
    options.DecrementLinePrefix();
    root.AppendChild(element);
    VizuConstUtil_XML::AppendNewLine(root, *document, options);
    document->AppendChild(root);
    // No declaration node was added to the document, so the declaration is put in front as bytes.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
           document->ToBytes() + QByteArray("\n");
}

} // namespace

// ---- Edited stories -------------------------------------------------------------------------------

void QMAssignment::RememberEditedStory()
{
    // Does its work only while the current story is still marked dirty, so it has to run before
    // those changes are applied. The set gathers IDs over several edits until a successful save
    // empties it. IDs are case-folded here as in the other lookups by story ID; a key in another
    // case would not be found.
    if (!p_Stories || !p_Stories->IsCurrentDirty()) return;
    if (const QMStoryPtr story = p_Stories->GetCurrentStory())
        p_EditedStories.insert(story->GetID().ToText().toCaseFolded());
}

// Takes the lock state of each story as the baseline that EditedStoryIDs compares with. The old
// map is cleared first so that stories no longer in the set leave no entry. Save_Action calls this
// only after the files are written; calling it earlier would hide a lock change from the save.
void QMAssignment::RememberStoryLocks()
{
    p_SavedLocks.clear();
    if (!p_Stories) return;
    for (const VizuDataObjPtr& data : p_Stories->GetDataValues())
        if (const auto story = std::dynamic_pointer_cast<QMStory>(data))
            p_SavedLocks.insert(story->GetID().ToText().toCaseFolded(), story->IsLocked());
}

// Joins the stories remembered as edited with those whose lock state differs from the baseline. It
// works on a copy, so p_EditedStories itself does not grow. Requires p_Stories to be set.
std::set<QString> QMAssignment::EditedStoryIDs()
{
    std::set<QString> ids = p_EditedStories;
    for (const VizuDataObjPtr& data : p_Stories->GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (!story) continue;
        const QString id = story->GetID().ToText().toCaseFolded();
        // A story without a baseline counts as unlocked before: a new unlocked one adds nothing, a
        // new locked one is added. A story saved as locked and now unlocked gives true != false
        // and is added as well.
        if (p_SavedLocks.value(id, false) != story->IsLocked()) ids.insert(id);
    }
    return ids;
}

// ---- Saving -----------------------------------------------------------------------------------------

void QMAssignment::Save(bool noWait)
{
    // A refused save must not answer with an earlier save's success.
    p_LastSaveSucceeded = false;
    // The four checks run in this order and stop at the first that fails. Save_Action repeats
    // them, since it is also reached without this method and the state may change before the task
    // runs.
    if (!(CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported() && CheckIsLoaded())) {
        NotifyAllListeners(QStringLiteral("Didn't Save Assignment"));
        return;
    }
    p_LastSaveSucceeded = false;
    const auto data = std::make_shared<Dictionary>();
    // The task gets the assignment as a shared pointer through the dictionary, under the key the
    // task's receiver must look up.
    data->SetValue(kTaskAssignmentKey, Variant(shared_from_this()));
#ifdef QM_RECIPIENT_EDITION
    // The recipient is told the outcome: "saved" only once the save is done,
    // and a failure as a failure. So the save is waited for.
    (void)noWait;
    // The last argument is false whatever the caller passed, because TellSaveOutcome reads
    // p_LastSaveSucceeded right afterwards and would report a failure if the save were still
    // running.
    VizuModule_Tasks::StartTask(
        kSaveTaskKey, QStringLiteral("SavingAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false), false);
    TellSaveOutcome();
#else
    // With noWait true this returns before the outcome is known, so a caller that needs
    // p_LastSaveSucceeded must pass false, as SaveChanges does.
    VizuModule_Tasks::StartTask(
        kSaveTaskKey, QStringLiteral("SavingAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false), noWait);
#endif
}

#ifdef QM_RECIPIENT_EDITION
// Reads the flag the finished save left behind. A failure is shown each time; the note about a
// first save is shown until p_UserHasSavedAssignment is set, which happens right after it has been
// shown once.
void QMAssignment::TellSaveOutcome()
{
    if (!p_LastSaveSucceeded) {
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("SaveAssignmentFailed"), true, QStringLiteral("OK"),
                                        QString(), QString());
        return;
    }
    if (p_UserHasSavedAssignment) return;
    VizuGUIConstUtil_UI::ShowOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SaveAssignmentForFirstTime"), true,
        QStringLiteral("OK"), QString(), QString(),
        QStringLiteral("QM1.9.0_NeverShowWarning_SaveAssignmentForFirstTime"), false);
    p_UserHasSavedAssignment = true;
}
#endif

// The result also stays in p_LastSaveSucceeded, which is how Save and SaveChanges learn of it,
// since Save itself returns nothing.
bool QMAssignment::Save_TaskCallback()
{
    return Save_Action();
}

// Starts no task of its own: it changes the message of the running task and saves directly within
// it, so the caller gets the result as the return value.
bool QMAssignment::FrettleSetSave()
{
    VizuTask::SetTaskMessage(
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false));
    return Save_Action();
}

// Runs the save from the checks to the reset of the edit state. Everything that can be checked or
// built in memory comes before SaveIDML, and the state is reset only after SaveIDML has succeeded.
// Returning early at any step keeps p_Dirty and p_EditedStories, so the next save still knows what
// to write.
bool QMAssignment::Save_Action()
{
    // A refusal here returns before p_LastSaveSucceeded is touched, which is one reason why Save
    // resets the flag before it starts the task.
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveAssignment"))) return false;
    const VizuConstUtil_Busy::Hold hold(QStringLiteral("SaveAssignment"));
    p_LastSaveSucceeded = false;
    // An assignment that is not loaded has no notes in memory: saving it would delete its notes file.
    if (!(CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported() && CheckIsLoaded())) return false;
    if (!SavePrefs()) {
        VizuModule_Log::LogWarning(kSaveAction + QStringLiteral(" : Failed to save Assignment preferences."));
        return false;
    }
    // SaveIDML writes from the stories in the set, so pending edits of the current story must be
    // applied to it first. If the story is still dirty afterwards, the edits were not taken over,
    // and going on would save the old text and then mark the assignment as unchanged.
    p_Stories->ApplyCurrent();
    if (p_Stories->IsCurrentDirty()) {
        VizuModule_Log::LogError(kSaveAction + QStringLiteral(" : The current story could not be stored."));
        return false;
    }
    const FolderItemPtr package = GetFolderItem(QStringLiteral("FrettledFile"));
    if (!VizuModule_FolderItem::CheckFile(kSaveAction, package, QStringLiteral("Frettled File"),
                                          State::ReadWrite))
        return false;
    // The notes file is checked even when there are no notes, because it is then deleted instead
    // of written.
    const FolderItemPtr notesFile = GetFolderItem(QStringLiteral("NotesFile"));
    if (!VizuModule_FolderItem::CheckFile(kSaveAction, notesFile, QStringLiteral("Notes File"),
                                          State::Writable))
        return false;
    QByteArray notes;
    // The bound is the last index, so 0 means one note and a negative value means none.
    const bool hasNotes = p_Notes->GetDataBound() >= 0;
    if (hasNotes) {
        try {
            const XmlDocumentPtr document = XmlDocument::Create();
            document->SetPreserveWhitespace(true);
            VizuXMLExportOptions options(QStringLiteral("\t"));
            // The notes are turned into bytes before the package is touched, so notes that cannot
            // be written stop the save while both files are still as they were.
            if (!p_Notes->Save(document->DocumentNode(), *document, options)) {
                VizuModule_Log::LogError(kSaveAction + QStringLiteral(" : The notes could not be written."));
                return false;
            }
            notes = document->ToBytes();
        } catch (const RuntimeException& e) {
            VizuModule_Log::Print(e, kSaveAction);
            return false;
        }
    }
    // A null pointer stands for "no notes" and makes SaveIDML delete the notes file.
    if (!SaveIDML(package, notesFile, hasNotes ? &notes : nullptr)) return false;
    p_Dirty = false;
    p_EditedStories.clear();
    // The locks just written become the new baseline; without this each later save would rewrite
    // the same stories for a lock change already stored.
    RememberStoryLocks();
    p_LastSaveSucceeded = true;
    if (const auto session = p_Session.lock())
        session->NotifyAllListeners(QStringLiteral("Saved Assignment"));
    return true;
}

// Reads the whole package, replaces or adds the files of edited stories in memory, then writes
// package and notes as pending files and commits them. Entries of stories that were not edited go
// back with the bytes and date they were read with.
bool QMAssignment::SaveIDML(const FolderItemPtr& package, const FolderItemPtr& notesFile,
                            const QByteArray* notes)
{
    if (!VizuModule_FolderItem::CheckFile(kSaveIDML, package, QStringLiteral("IDML File"), State::ReadWrite))
        return false;
    std::vector<Entry> entries;
    QString error;
    // No filter is passed, because the whole package is written again and the untouched entries
    // need their data too. The step between entries lets a stopped task leave during a long read.
    if (!QMAssignmentPackage::Read(package, {}, entries, error, [] { VizuTask::CheckThreadStop(); }))
        return SaveFailed(QStringLiteral("The package \"") + package->NativePath() +
                          QStringLiteral("\" cannot be read: ") + error + QStringLiteral("."));
    const std::set<QString> edited = EditedStoryIDs();
    try {
        for (const VizuDataObjPtr& data : p_Stories->GetDataValues()) {
            VizuTask::CheckThreadStop();
            const auto story = std::dynamic_pointer_cast<QMStory>(data);
            // Only stories of the type Story have their files written; others are passed over even
            // when their ID is among the edited ones.
            if (!story || story->cp_Type() != IDML_Global::e_IDML_StoryType::Story) continue;
            const QString id = story->GetID().ToText();
            if (!edited.contains(id.toCaseFolded())) continue;
            if (!IsSafeStoryID(id))
                return SaveFailed(QStringLiteral("The story ID \"") + id +
                                  QStringLiteral("\" cannot name a story file."));
            // Stories with a known entry keep its name; the rest get a name built from the ID. For
            // example "u1A3" is looked up as "u1a3", and without an entry becomes
            // "Stories/Story_u1A3.xml", in its original case.
            const QString own = p_StoryEntries.value(id.toCaseFolded());
            const QString name =
                own.isEmpty() ? QStringLiteral("Stories/Story_") + id + QStringLiteral(".xml") : own;
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&name](const Entry& entry) { return entry.name == name; });
            // There are three cases. An entry known to be the story's own is rewritten around its
            // story element. An entry that merely has the built name is replaced whole, without
            // being parsed. With no such entry a new one is added at the end, which leaves the
            // order of the others alone.
            if (found != entries.end() && !own.isEmpty()) {
                found->bytes = RewrittenStory(found->bytes, *story);
            } else if (found != entries.end()) {
                found->bytes = NewStoryFile(*story);
            } else {
                entries.push_back({name, NewStoryFile(*story), QDateTime::currentDateTime(), true});
            }
            // Searched again because push_back may move the vector's storage and makes the earlier
            // end iterator invalid.
            found = std::find_if(entries.begin(), entries.end(),
                                 [&name](const Entry& entry) { return entry.name == name; });
            found->date = QDateTime::currentDateTime();
        }
    } catch (const ThreadEndException&) {
        // A stopped task must pass through unchanged, so this handler stands before the general
        // one, which would turn a stop into an error message.
        throw;
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, kSaveIDML);
        VizuModule_Alert::AlertErrorKey(QStringLiteral("SaveAssignment_Failure"), false, QString(),
                                        QString());
        return SaveFailed(QStringLiteral("A story could not be written."));
    }
    VizuTask::CheckThreadStop();
    // Both files are written in full before either is committed, so a failing write of the notes
    // returns while the old package is still in place.
    PendingFile newPackage;
    PendingFile newNotes;
    if (!newPackage.WritePackage(package, entries, error))
        return SaveFailed(QStringLiteral("\"") + package->NativePath() +
                          QStringLiteral("\" could not be written: ") + error + QStringLiteral("."));
    if (notes && !newNotes.Write(notesFile, *notes, error))
        return SaveFailed(QStringLiteral("\"") + notesFile->NativePath() +
                          QStringLiteral("\" could not be written: ") + error + QStringLiteral("."));
    // The last point at which a stop can end the save. No stop check comes between the commits, so
    // a stop cannot part the new package from its notes.
    VizuTask::CheckThreadStop();
    if (!newPackage.Commit(error))
        return SaveFailed(QStringLiteral("\"") + package->NativePath() +
                          QStringLiteral("\" could not be replaced: ") + error + QStringLiteral("."));
    if (notes) {
        if (!newNotes.Commit(error))
            return SaveFailed(QStringLiteral("\"") + notesFile->NativePath() +
                              QStringLiteral("\" could not be replaced: ") + error + QStringLiteral("."));
    } else if (notesFile->Exists()) {
        VizuModule_FolderItem::DeleteIfExists(notesFile, false);
    }
    return true;
}

// ---- Unloading, asking, reverting --------------------------------------------------------------------

bool QMAssignment::Unload(bool doNotOffer)
{
    bool unloaded = false;
    // Unloading writes nothing itself, so a folder that has gone does not stop it.
    if ((IsOpen() || CheckIsOpen()) && CheckIsFrettlable() && CheckIsNotExported()) {
        // With nothing loaded there is nothing to offer for saving. The result of CheckIsLoaded is
        // not used, leftovers are cleared, and the unload counts as done.
        if (!IsLoaded()) {
            CheckIsLoaded();
            ClearLoad();
            return true;
        }
        // With doNotOffer the changes are dropped without a question. Otherwise SaveChanges
        // decides, and a cancel or a failed save keeps the assignment loaded.
        unloaded = doNotOffer || SaveChanges(true);
        if (unloaded) ClearLoad();
    }
    if (!unloaded)
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.Unload : Failed to unload Assignment."));
    return unloaded;
}

// True means the caller may go on: nothing was changed, the save succeeded, or the user chose to
// discard. False means cancelled or not saved, and the changes are still in memory.
bool QMAssignment::SaveChanges(bool forced)
{
    if (!IsDirty()) return true;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalSaveDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SaveAssignment"), true, shared_from_this(),
        QStringLiteral("QM1.2.2_NeverShowWarning_SaveAssignment"), forced);
    switch (answer) {
    case e_DialogResult::OK:
        // Waits for the save it starts and answers from that save alone.
        Save(false);
        return p_LastSaveSucceeded;
    // Discarding clears the load here, so a caller that then calls ClearLoad itself, as Unload
    // does, clears a second time.
    case e_DialogResult::Alternate:
        ClearLoad();
        return true;
    default:
        return false;
    }
}

// Returns true also when the user declines, since nothing failed then. False means that nothing
// was loaded, or that unloading or loading again did not work.
bool QMAssignment::Revert()
{
    if (!IsLoaded()) return false;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowDialog(
        500, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("RevertAssignment"), true,
        QStringLiteral("Revert"), QStringLiteral("Don'tRevert"), QStringLiteral("Cancel"));
    if (answer != e_DialogResult::OK) return true;
    // The selected IDs are fetched before the unload, while the loaded selection still exists, and
    // are selected again once the data is back.
    const Variant noteID = p_Notes->GetCurrentID();
    const Variant storyID = p_Stories->GetCurrentID();
    // Unload(false) goes through SaveChanges, which asks when IsDirty() holds. The user has just
    // agreed to lose the changes, so the flag is dropped first.
    p_Dirty = false;
    if (!Unload(false)) return false;
    if (!Load_Action()) return false;
    // A nil ID means nothing was selected. Note IDs are passed on as integers, story IDs as text.
    if (!noteID.IsNil()) p_Notes->SelectCurrentByID(Variant(noteID.ToInt32()));
    if (!storyID.IsNil()) p_Stories->SelectCurrentByID(Variant(storyID.ToText()));
    SetChanged(kChangedAll, true);
    if (const auto session = p_Session.lock())
        session->NotifyAllListeners(QStringLiteral("Reverted Assignment"));
    return true;
}

// The folder, base and flag are copied into locals first, so that the call gets the present values
// whatever opening does to the members.
bool QMAssignment::ReOpen()
{
    const FolderItemPtr folder = p_RootFolder;
    const std::shared_ptr<QMAssignment> base = p_BaseAssignment.lock();
    const bool frettlable = p_Frettlable;
    const bool opened = OpenAssignmentFolder(folder, base, frettlable);
    if (!opened)
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.ReOpen : Failed to re-open Assignment."));
    return opened;
}

bool QMAssignment::Close(bool withoutAsking)
{
    // An open assignment can always be closed, also when its folder has gone
    // (a volume away): the folder check of CheckIsOpen would keep it open for
    // good. Nothing is saved into a folder that is not there (Save checks it).
    if (!IsOpen()) {
        // An assignment that is not open falls through to the error at the end and returns false;
        // the result of the check is not used.
        CheckIsOpen();
    } else {
        if (!VizuModule_FolderItem::CheckFolder(QStringLiteral("QMAssignment.Close"), p_RootFolder,
                                                QStringLiteral("Assignment Folder"), State::ReadWrite))
            VizuModule_Log::LogWarning(
                QStringLiteral("QMAssignment.Close : Closing an Assignment whose folder has gone."));
        // Clear follows only when nothing is loaded or the unload succeeded. If the user cancels
        // or the save fails, the assignment stays open.
        if (!IsLoaded() || Unload(withoutAsking)) {
            Clear();
            return true;
        }
    }
    VizuModule_Log::LogError(QStringLiteral("QMAssignment.Close : Failed to close Assignment."));
    return false;
}

// The answer is turned round: true means the close is to be cancelled, because SaveChanges did not
// give leave to go on. The session is then marked as changed and its listeners are told.
bool QMAssignment::CancelClose()
{
    if (SaveChanges(true)) return false;
    if (const auto session = p_Session.lock()) {
        session->SetChanged(VizuSubjectObj::kChangedAll, true);
        session->NotifyAllListeners(QStringLiteral("Cancel Assignment Close"));
    }
    return true;
}

void QMAssignment::Quit()
{
    if (const auto session = p_Session.lock()) session->Quit();
}
