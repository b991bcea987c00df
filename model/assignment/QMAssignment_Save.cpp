// Saving an assignment (its preferences, its edited stories written back into
// the edited package, its notes), unloading after asking, reverting,
// re-opening and closing.
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "framework/FileWrite.h"
#include "framework/FolderJournal.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMNotes.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"

#include <filesystem>
#include <QDir>
#include <QFile>

using QMAssignmentPackage::Entry;
using State = VizuModule_FolderItem::e_FolderItem_State;
using VizuConstUtil_Dialog::e_DialogResult;

namespace {

// Prefix for the log lines of the save as a whole; kSaveIDML below marks those of the package
// step, so a log tells which stage gave up.
const QString kSaveAction = QStringLiteral("QMAssignment.Save_Action");
const QString kSaveIDML = QStringLiteral("QMAssignment.SaveIDML");
const QString kPackagingNamespace = QStringLiteral("http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging");

// A story ID that can name a file in the package's "Stories" folder.
bool IsSafeStoryID(const QString& id)
{
    // The ID is pasted between "Stories/Story_" and ".xml" to form an entry name, so a separator,
    // a ".." or a null character could make it point elsewhere or cut it short. "u1a" passes,
    // "../u1a" does not, and neither does an empty ID.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
           !id.contains(QLatin1String("..")) && !id.contains(QChar(0));
}

// Logs the reason and returns false whatever it is given, so a caller can log and leave with a
// single return statement.
bool SaveFailed(const QString& why)
{
    VizuModule_Log::LogError(kSaveIDML + QStringLiteral(" : ") + why);
    return false;
}

// The story file as read, with the story element replaced by the edited
// story's: declaration, root and everything around the element stay. While
// the package holds the file as the story's own copy of it last stood, that
// copy is written back whole: it keeps every node the edit did not reach as
// the file had it (character references and all), which a copy of the
// element into another document writes anew.
QByteArray RewrittenStory(const QByteArray& read, QMStory& story)
{
    // May be null; the story then goes through the element replacement further down.
    const XmlDocumentPtr own = story.FrettledFile();
    // Compared before GetXMLObject runs, while the bytes of the copy are taken again only after
    // it. Swapping the two would compare the package with a copy the export may already have
    // changed.
    const bool ownIsRead = own && own->ToBytes() == read;
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    document->LoadXml(read);
    const XmlNode root = document->DocumentElement();
    XmlNode old = root;
    // The story element is either the root itself, whatever its letter case, or a child of a
    // wrapping root.
    if (root && root.Name().compare(QStringLiteral("Story"), Qt::CaseInsensitive) != 0)
        old = VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("Story"));
    // Also reached when the document has no root, since old then starts out empty.
    if (!old) throw XmlException(kSaveIDML + QStringLiteral(" : The story file holds no story element."));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // Inside a wrapping root the element sits one level deeper, so its lines get one more tab; as
    // the root itself it gets none.
    if (old != root) options.IncrementLinePrefix();
    const XmlNode element = story.GetXMLObject(*document, options);
    if (ownIsRead) return own->ToBytes();
    XmlNode parent = old.Parent();
    // The new element goes in first because the old one marks the place; once removed, it could no
    // longer serve as the reference node.
    parent.InsertBefore(element, old);
    parent.RemoveChild(old);
    return document->ToBytes();
}

// A story file of its own for a story the package had none for.
QByteArray NewStoryFile(QMStory& story)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    VizuXMLExportOptions options(QStringLiteral("\t"));
    XmlNode root = document->CreateElement(QStringLiteral("idPkg:Story"));
    // Declares the idPkg prefix used in the root's name; without it the file would not be
    // namespace-well-formed XML.
    root.SetAttribute(QStringLiteral("xmlns:idPkg"), kPackagingNamespace);
    root.SetAttribute(QStringLiteral("DOMVersion"), QStringLiteral("7.0"));
    options.IncrementLinePrefix();
    VizuConstUtil_XML::AppendNewLine(root, *document, options);
    const XmlNode element = story.GetXMLObject(*document, options);
    // Stepped back before the last line break, so the root's end tag lines up with its start tag
    // instead of with the story.
    options.DecrementLinePrefix();
    root.AppendChild(element);
    VizuConstUtil_XML::AppendNewLine(root, *document, options);
    document->AppendChild(root);
    // The declaration is put in front as bytes, since no declaration node was added to the
    // document.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
           document->ToBytes() + QByteArray("\n");
}

} // namespace

// ---- Edited stories -------------------------------------------------------------------------------

void QMAssignment::RememberEditedStory()
{
    if (!p_Stories || !p_Stories->IsCurrentDirty()) return;
    if (const QMStoryPtr story = p_Stories->GetCurrentStory())
        p_EditedStories.insert(story->GetID().ToText().toCaseFolded());
}

// Takes the lock states that EditedStoryIDs compares against. Save_Action retakes them after a
// commit; doing so before it would hide a lock change from the next attempt if the commit failed.
void QMAssignment::RememberStoryLocks()
{
    p_SavedLocks.clear();
    if (!p_Stories) return;
    for (const VizuDataObjPtr& data : p_Stories->GetDataValues())
        if (const auto story = std::dynamic_pointer_cast<QMStory>(data))
            p_SavedLocks.insert(story->GetID().ToText().toCaseFolded(), story->IsLocked());
}

// Gives the case-folded IDs of the stories whose files need writing: those remembered as edited,
// and those whose lock differs from the last snapshot. Both go through FileStoryID, so an edited
// cell and its parent story end up as one ID. Needs p_Stories to be set.
std::set<QString> QMAssignment::EditedStoryIDs()
{
    std::set<QString> ids;
    for (const QString& id : p_EditedStories)
        ids.insert(FileStoryID(id));
    for (const VizuDataObjPtr& data : p_Stories->GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (!story) continue;
        const QString id = story->GetID().ToText().toCaseFolded();
        // A story absent from the snapshot counts as having been unlocked, so it is added here
        // only when it is locked now.
        if (p_SavedLocks.value(id, false) != story->IsLocked()) ids.insert(FileStoryID(id));
    }
    return ids;
}

// Climbs from a nested story to the one that owns a file. A footnote f in a cell c of story s goes
// f, c, s and stops at s, whose type is Story. If an ID is unknown or a parent ID is empty, the
// last ID reached is returned.
QString QMAssignment::FileStoryID(const QString& id)
{
    // A table cell's or a footnote's story stands inside its parent's element
    // (nested ones inside theirs): its edits and lock are written with the story that has a file.
    QString current = id;
    // The bound ends the climb even if parent IDs form a circle.
    for (int depth = 0; depth < 64; ++depth) {
        const QMStoryPtr story = p_Stories->GetStoryByID(Variant(current));
        if (!story || story->cp_Type() == IDML_Global::e_IDML_StoryType::Story) break;
        const QString parent = story->GetParentStoryID();
        if (parent.isEmpty()) break;
        current = parent;
    }
    return current.toCaseFolded();
}

// ---- Saving -----------------------------------------------------------------------------------------

void QMAssignment::Save(bool noWait)
{
    StartSave(noWait);
}

// Checks that a save may begin and hands the work to a task. True means that the task was
// requested, not that anything was written; the outcome is in p_LastSaveSucceeded, which
// Save_Action sets after its commit.
bool QMAssignment::StartSave(bool noWait)
{
    // A refused save must not answer with an earlier save's success.
    p_LastSaveSucceeded = false;
    if (!(CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported() && CheckIsLoaded())) {
        // Tells listeners that no save will follow, since no task is started that could report it.
        NotifyAllListeners(QStringLiteral("Didn't Save Assignment"));
        return false;
    }
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(kTaskAssignmentKey, Variant(shared_from_this()));
    VizuModule_Tasks::StartTask(
        kSaveTaskKey, QStringLiteral("SavingAssignment"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false), noWait);
    return true;
}

// Picks the message for the last failure, with the broadest cause first: a missing folder outranks
// a read-only one, and both outrank a single file or the package. The folder is examined anew at
// the time of the call, while the file, the package and the error text are what the last save left
// behind.
QString QMAssignment::SaveFailureKey()
{
    if (!p_RootFolder) return QStringLiteral("SaveAssignmentFailed");
    if (!p_RootFolder->Exists() || !p_RootFolder->IsFolder())
        return QStringLiteral("SaveAssignmentFolderGone");
    if (!p_RootFolder->IsWriteable()) return QStringLiteral("SaveAssignmentFolderReadOnly");
    if (p_UnwritableFile) return QStringLiteral("SaveAssignmentFileReadOnly");
    // The recipient can keep the work in a copy made from the package as it was loaded.
    if (p_UnreadablePackage)
        return Edition::IsRecipient() ? QStringLiteral("SaveAssignmentPackageUnreadableReceived")
                                      : QStringLiteral("SaveAssignmentPackageUnreadable");
    return p_LastWriteError.isEmpty() ? QStringLiteral("SaveAssignmentFailed")
                                      : QStringLiteral("SaveAssignmentNoRoom");
}

// Fills the "%1%" placeholder of the message that SaveFailureKey picks: the folder's, file's or
// package's path for the keys that concern one of them, otherwise the error text. The file and
// package pointers can be dereferenced because their keys are chosen only when they are set.
DictionaryPtr QMAssignment::SaveFailureValues()
{
    const QString key = SaveFailureKey();
    const bool folder = key == QLatin1String("SaveAssignmentFolderGone") ||
                        key == QLatin1String("SaveAssignmentFolderReadOnly");
    const auto values = std::make_shared<Dictionary>();
    const bool file = key == QLatin1String("SaveAssignmentFileReadOnly");
    const bool unreadable = key.startsWith(QLatin1String("SaveAssignmentPackageUnreadable"));
    values->SetValue(QStringLiteral("%1%"), Variant(folder && p_RootFolder ? p_RootFolder->NativePath()
                                                    : file                 ? p_UnwritableFile->NativePath()
                                                    : unreadable           ? p_UnreadablePackage->NativePath()
                                                                           : p_LastWriteError));
    return values;
}

// Records why a file was refused and returns false, for use in a return statement. A problem with
// the folder wins, because it explains the refusal of the file as well. With a sound folder and a
// null file the error text stays empty, and TellSaveFailure then shows no dialog.
bool QMAssignment::RefusedFile(const FolderItemPtr& file)
{
    p_LastWriteError = FolderProblem();
    if (!p_LastWriteError.isEmpty() || !file) return false;
    p_UnwritableFile = file;
    p_LastWriteError = QStringLiteral("\"") + file->NativePath() + QStringLiteral("\" cannot be written");
    return false;
}

// Runs the save and, when it fails, shows the reason; Save_Action itself opens no dialog for a
// refused file, so that SaveCopyInto can call it and report in its own way.
bool QMAssignment::Save_TaskCallback()
{
    if (Save_Action()) return true;
    TellSaveFailure();
    return false;
}

void QMAssignment::TellSaveFailure()
{
    // What the file system refused, or a package that no longer reads, is told; the edits stay open.
    if (p_LastWriteError.isEmpty()) return;
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error, SaveFailureKey(), true,
                                    QStringLiteral("OK"), QString(), QString(), SaveFailureValues());
}

// Saves directly within the caller's task instead of starting one through StartSave, which is why
// it sets the task message itself.
bool QMAssignment::FrettleSetSave()
{
    VizuTask::SetTaskMessage(
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false));
    if (Save_Action()) return true;
    TellSaveFailure();
    return false;
}

// Does the whole save: stores the current story, checks both files, turns the notes into bytes,
// then stages preferences, package and notes in one journal and commits it. Up to the commit a
// return leaves the dirty flag, the edited IDs and the lock snapshot as they were, so a later
// attempt still covers the same edits.
bool QMAssignment::Save_Action()
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveAssignment"))) return false;
    const VizuConstUtil_Busy::Hold hold(QStringLiteral("SaveAssignment"));
    p_LastSaveSucceeded = false;
    // What an earlier save left here would otherwise steer SaveFailureKey to the wrong message.
    p_LastWriteError.clear();
    p_UnwritableFile.reset();
    p_UnreadablePackage.reset();
    // An assignment that is not loaded has no notes in memory: saving it would delete its notes file.
    if (!(CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported() && CheckIsLoaded())) {
        p_LastWriteError = FolderProblem();
        return false;
    }
    // Must come before the edited IDs are gathered and the stories exported, so that the edit in
    // progress is part of both. A story still dirty afterwards was not stored, and saving on would
    // lose that edit while marking the assignment as saved.
    p_Stories->ApplyCurrent();
    if (p_Stories->IsCurrentDirty()) {
        VizuModule_Log::LogError(kSaveAction + QStringLiteral(" : The current story could not be stored."));
        return false;
    }
    // Needs reading as well as writing: the entries of unedited stories are taken from the
    // existing package. The notes file is written anew or removed, so being writable is enough for
    // it.
    const FolderItemPtr package = GetFolderItem(QStringLiteral("FrettledFile"));
    if (!VizuModule_FolderItem::CheckFile(kSaveAction, package, QStringLiteral("Frettled File"),
                                          State::ReadWrite))
        return RefusedFile(package);
    const FolderItemPtr notesFile = GetFolderItem(QStringLiteral("NotesFile"));
    if (!VizuModule_FolderItem::CheckFile(kSaveAction, notesFile, QStringLiteral("Notes File"),
                                          State::Writable))
        return RefusedFile(notesFile);
    QByteArray notes;
    // The bound is the highest index, so 0 means one note and -1 none.
    const bool hasNotes = p_Notes->GetDataBound() >= 0;
    if (hasNotes) {
        // The notes are turned into bytes before the journal exists, so a failure here has nothing
        // staged to undo.
        try {
            const XmlDocumentPtr document = XmlDocument::Create();
            document->SetPreserveWhitespace(true);
            VizuXMLExportOptions options(QStringLiteral("\t"));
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
    // The preferences, the package and the notes change together or not at all.
    FolderJournal journal(p_RootFolder->NativePath());
    // Passes success through. On failure it keeps the journal's reason for the user and logs the
    // journal's error, if there is one; a step can also fail without the journal, as when
    // StagePrefs finds its busy mark refused.
    const auto staged = [&](bool done) {
        if (done) return true;
        p_LastWriteError = journal.Reason();
        if (!journal.Error().isEmpty()) SaveFailed(journal.Error() + QStringLiteral("."));
        return false;
    };
    if (!staged(StagePrefs(journal, *p_Prefs))) {
        VizuModule_Log::LogWarning(kSaveAction + QStringLiteral(" : Failed to save Assignment preferences."));
        return false;
    }
    if (!SaveIDML(package, journal)) return false;
    // With no notes the file is removed rather than written empty, and if there is no file either,
    // nothing needs staging and the step counts as done.
    if (!staged(hasNotes ? journal.Put(notesFile->Name(), notes)
                         : !notesFile->Exists() || journal.Remove(notesFile->Name())))
        return false;
    // Last point at which a stop request can end the save with nothing replaced; the commit
    // follows at once.
    VizuTask::CheckThreadStop();
    if (!staged(journal.Commit())) return false;
    // Only after the commit do the edits count as saved. The lock snapshot is retaken in the same
    // stretch, so the next save compares with what the package now holds.
    p_Dirty = false;
    p_EditedStories.clear();
    RememberStoryLocks();
    p_LastSaveSucceeded = true;
    if (const auto session = p_Session.lock())
        session->NotifyAllListeners(QStringLiteral("Saved Assignment"));
    return true;
}

// Stages the preferences under their fixed file name; nothing is final until the caller commits
// the journal. Returns false when the busy mark is refused or the journal does not take the bytes.
bool QMAssignment::StagePrefs(FolderJournal& journal, Dictionary& prefs)
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("AssignmentPreferences"))) return false;
    const VizuConstUtil_Busy::Hold hold(QStringLiteral("AssignmentPreferences"));
    return journal.Put(kPrefsFileName, VizuModule_Preferences::PrefsFileBytes(
                                           prefs, QStringLiteral("assignment"), QString()));
}

// Describes what is wrong with the assignment folder, or returns an empty string if nothing is. No
// folder set also gives an empty string, so callers can't read an empty result as proof that there
// is one.
QString QMAssignment::FolderProblem()
{
    if (!p_RootFolder) return {};
    if (!p_RootFolder->Exists() || !p_RootFolder->IsFolder())
        return QStringLiteral("\"") + p_RootFolder->NativePath() + QStringLiteral("\" is no longer there");
    if (!p_RootFolder->IsWriteable())
        return QStringLiteral("\"") + p_RootFolder->NativePath() + QStringLiteral("\" cannot be written");
    return {};
}

// Reads the package into memory, replaces or adds the entries of edited stories, and stages the
// result as a new package. Entries not touched go back with the bytes just read. It commits
// nothing: Save_Action does that after the notes are staged.
bool QMAssignment::SaveIDML(const FolderItemPtr& package, FolderJournal& journal)
{
    if (!VizuModule_FolderItem::CheckFile(kSaveIDML, package, QStringLiteral("IDML File"), State::ReadWrite))
        return false;
    std::vector<Entry> entries;
    QMAssignmentPackage::Failure failure;
    if (!QMAssignmentPackage::Read(package, {}, entries, failure, [] { VizuTask::CheckThreadStop(); })) {
        // It read whole when it was loaded: it was changed or damaged since, which no folder or disk
        // explains.
        using e_Kind = QMAssignmentPackage::Failure::e_Kind;
        // Size and memory limits say nothing about damage, so in those cases the package is not
        // recorded as unreadable.
        if (failure.kind != e_Kind::TooLarge && failure.kind != e_Kind::OutOfMemory)
            p_UnreadablePackage = package;
        p_LastWriteError =
            QLatin1Char('"') + package->NativePath() + QStringLiteral("\" cannot be read: ") + failure.reason;
        return SaveFailed(QStringLiteral("The package ") + p_LastWriteError + QStringLiteral("."));
    }
    QString error;
    // Gathered once before the loop, with nested stories already mapped to the story that has the
    // file.
    const std::set<QString> edited = EditedStoryIDs();
    try {
        for (const VizuDataObjPtr& data : p_Stories->GetDataValues()) {
            VizuTask::CheckThreadStop();
            const auto story = std::dynamic_pointer_cast<QMStory>(data);
            // Cells, footnotes and other nested stories have no entry of their own; their edits
            // reach the package through the parent that FileStoryID found.
            if (!story || story->cp_Type() != IDML_Global::e_IDML_StoryType::Story) continue;
            // Its entry could not be read: it keeps its bytes.
            if (story->IsUnreadable()) continue;
            const QString id = story->GetID().ToText();
            // p_WriteEveryStory is set while SaveCopyInto saves over an older package; otherwise
            // unedited stories keep their bytes.
            if (!p_WriteEveryStory && !edited.contains(id.toCaseFolded())) continue;
            if (!IsSafeStoryID(id))
                return SaveFailed(QStringLiteral("The story ID \"") + id +
                                  QStringLiteral("\" cannot name a story file."));
            // The entry name recorded for the story wins over the usual pattern. Without a record,
            // ID "u1a" gives "Stories/Story_u1a.xml".
            const QString own = p_StoryEntries.value(id.toCaseFolded());
            const QString name =
                own.isEmpty() ? QStringLiteral("Stories/Story_") + id + QStringLiteral(".xml") : own;
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&name](const Entry& entry) { return entry.name == name; });
            // An entry recorded as the story's own is rewritten in place, keeping what surrounds
            // the story element. A match by name alone is replaced whole, and with no match a new
            // entry is appended, under the recorded name if there was one.
            if (found != entries.end() && !own.isEmpty()) {
                found->bytes = RewrittenStory(found->bytes, *story);
            } else if (found != entries.end()) {
                found->bytes = NewStoryFile(*story);
            } else {
                entries.push_back({name, NewStoryFile(*story), QDateTime::currentDateTime(), true});
            }
            // Searched again because push_back may move the vector's storage, which invalidates
            // found, and because found was the end position when an entry was added.
            found = std::find_if(entries.begin(), entries.end(),
                                 [&name](const Entry& entry) { return entry.name == name; });
            found->date = QDateTime::currentDateTime();
        }
    } catch (const ThreadEndException&) {
        // Rethrown ahead of the general handler, so a requested stop is not reported as a story
        // that could not be written.
        throw;
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, kSaveIDML);
        VizuModule_Alert::AlertErrorKey(QStringLiteral("SaveAssignment_Failure"), false, QString(),
                                        QString());
        return SaveFailed(QStringLiteral("A story could not be written."));
    }
    VizuTask::CheckThreadStop();
    // The journal supplies the path to write to, so the package itself is not written over here.
    if (journal.PutWrittenBy(package->Name(), [&entries](const QString& path) {
            return QMAssignmentPackage::WritePackage(path, entries);
        }))
        return true;
    // The short reason is kept for the user's message, the fuller error goes to the log.
    p_LastWriteError = journal.Reason();
    return SaveFailed(journal.Error() + QStringLiteral("."));
}

// ---- Saving elsewhere ---------------------------------------------------------------------------------

namespace {

// Whether every entry of the package unpacks as its headers state.
bool ReadsWhole(const FolderItemPtr& package)
{
    std::vector<Entry> entries;
    QMAssignmentPackage::Failure failure;
    return QMAssignmentPackage::Read(
        package, [](const QString&) { return false; }, entries, failure);
}

// A file of the old folder copied into the new one, or else the bytes held for it.
bool PutInto(const FolderItemPtr& folder, const FolderItemPtr& old, const QString& name,
             const QByteArray& held, QString& error)
{
    const FolderItemPtr target = folder->Child(name);
    if (old && old->Exists() && old->IsReadable() && !old->IsFolder()) {
        // The copy is the user's to save into, whatever the file it came from allowed.
        // Only a regular file is copied: a pipe in its place is never waited on.
        std::error_code ec;
        // Without an overwrite option copy_file fails if the target exists, and the error-code
        // form reports this instead of throwing. A copy that can't be given owner read and write
        // rights counts as failed too.
        if (std::filesystem::copy_file(old->Path(), target->Path(), ec) &&
            QFile::setPermissions(target->NativePath(), QFile::permissions(target->NativePath()) |
                                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
        // Clears away a partial or unusable copy before the held bytes are written under the same
        // name.
        QFile::remove(target->NativePath());
    }
    // No bytes held means there is nothing left to fall back on.
    if (held.isEmpty()) {
        error = QStringLiteral("\"") + name + QStringLiteral("\" is gone");
        return false;
    }
    QFile file(target->NativePath());
    // Flushing belongs to the test: buffered data may be refused only when it reaches the file
    // system.
    if (file.open(QIODevice::WriteOnly) && FileWrite::WriteAll(file, held).isEmpty() && file.flush())
        return true;
    error = QStringLiteral("\"") + target->NativePath() + QStringLiteral("\" could not be written: ") +
            file.errorString();
    return false;
}

} // namespace

// Makes a new folder inside parent, fills it with both packages and the previews, then runs an
// ordinary save there. On success the assignment lives in the new folder and later saves go to it.
// On failure it returns null and, once the folder has been tried, removes it again.
FolderItemPtr QMAssignment::SaveCopyInto(const FolderItemPtr& parent)
{
    static const QString method = QStringLiteral("QMAssignment.SaveCopyInto");
    p_LastWriteError.clear();
    if (!IsOpen() || !IsLoaded() || !parent || !p_RootFolder) return nullptr;
    // A leading dot is dropped: ".Work" becomes "Work".
    const QString base = p_RootFolder->Name().startsWith(QLatin1Char('.')) ? p_RootFolder->Name().mid(1)
                                                                           : p_RootFolder->Name();
    QString name = base.isEmpty() ? QStringLiteral("Assignment") : base;
    // Tries "Work", "Work 2", "Work 3" and so on until a name is free. Links are tested separately
    // because one whose target is gone occupies the name without counting as existing.
    for (int n = 2; parent->Child(name)->Exists() || parent->Child(name)->IsSymbolicLink(); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    const FolderItemPtr folder = parent->Child(name);
    const auto failed = [&](const QString& why) -> FolderItemPtr {
        p_LastWriteError = why;
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + why + QStringLiteral("."));
        VizuModule_FolderItem::DeleteFolderItemVizu(folder, true);
        return nullptr;
    };
    // mkdir makes a single level, so parent must already exist.
    if (!QDir().mkdir(folder->NativePath()))
        return failed(QStringLiteral("\"") + folder->NativePath() + QStringLiteral("\" cannot be made"));
    const FolderItemPtr oldFolder = p_RootFolder;
    const FolderItemPtr oldPackage = GetFolderItem(QStringLiteral("FrettledFile"));
    // A package that no longer reads whole is left behind: the one loaded stands in for it.
    const bool packageThere =
        oldPackage && oldPackage->Exists() && oldPackage->IsReadable() && ReadsWhole(oldPackage);
    QString error;
    if (!PutInto(folder, GetFolderItem(QStringLiteral("OriginalFile")),
                 GetPref(QStringLiteral("OriginalFile")).ToText(), p_OriginalPackageBytes, error) ||
        !PutInto(folder, packageThere ? oldPackage : nullptr,
                 GetPref(QStringLiteral("FrettledFile")).ToText(), p_EditedPackageBytes, error))
        return failed(error);
    // The previews come along when they are still there; without them the copy opens all the same.
    const FolderItemPtr previews = GetFolderItem(QStringLiteral("PreviewsFolder"));
    if (previews && previews->Exists() && previews->IsFolder())
        VizuModule_FolderItem::CopyVizu(previews, folder->Child(previews->Name()), true, true, true);
    // The package as loaded lacks the saves since: every story is written back then.
    p_WriteEveryStory = !packageThere;
    // Switched before the save because Save_Action opens its journal on p_RootFolder; otherwise it
    // would write into the old folder.
    p_RootFolder = folder;
    p_PrefsFile = folder->Child(kPrefsFileName);
    const bool saved = Save_Action();
    p_WriteEveryStory = false;
    if (!saved) {
        // Switched back before failed deletes the new folder, so the assignment does not keep
        // pointing at a folder that is gone.
        p_RootFolder = oldFolder;
        p_PrefsFile = oldFolder->Child(kPrefsFileName);
        return failed(p_LastWriteError.isEmpty() ? QStringLiteral("the copy could not be saved")
                                                 : p_LastWriteError);
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Saved the Assignment into \"") +
                            folder->NativePath() + QStringLiteral("\"."));
    if (const auto session = p_Session.lock()) session->AssignmentFolderMoved(folder);
    return folder;
}

// ---- Unloading, asking, reverting --------------------------------------------------------------------

bool QMAssignment::Unload(bool doNotOffer)
{
    bool unloaded = false;
    // Unloading writes nothing itself, so a folder that has gone does not stop it.
    if ((IsOpen() || CheckIsOpen()) && CheckIsFrettlable() && CheckIsNotExported()) {
        if (!IsLoaded()) {
            CheckIsLoaded();
            ClearLoad();
            return true;
        }
        unloaded = doNotOffer || SaveChanges(true);
        if (unloaded) ClearLoad();
    }
    if (!unloaded)
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.Unload : Failed to unload Assignment."));
    return unloaded;
}

// Returns true when the caller may go on: nothing was unsaved, the save succeeded, or the user
// chose to discard. A failed save or any other answer gives false, and the edits stay in memory.
bool QMAssignment::SaveChanges(bool forced)
{
    if (!IsDirty()) return true;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalSaveDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SaveAssignment"), true, shared_from_this(),
        QMPrefs::kNeverShowSaveAssignment.Key(), forced);
    switch (answer) {
    case e_DialogResult::OK:
        // Waits for the save it starts and answers from that save alone.
        Save(false);
        return p_LastSaveSucceeded;
    case e_DialogResult::Alternate:
        // Discarding clears the loaded data at once, so after a true result the assignment may no
        // longer be loaded.
        ClearLoad();
        return true;
    default:
        return false;
    }
}

// Throws away the edits and loads the assignment again from its folder. Declining the question
// also returns true, so true does not prove that anything was reverted; false means not loaded, or
// that unloading or loading failed.
bool QMAssignment::Revert()
{
    if (!IsLoaded()) return false;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowDialog(
        500, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("RevertAssignment"), true,
        QStringLiteral("Revert"), QStringLiteral("Don'tRevert"), QStringLiteral("Cancel"));
    if (answer != e_DialogResult::OK) return true;
    // Both selections are read before unloading, which clears the data they come from, and are
    // restored by ID after the reload. A nil ID means there is no selection to restore.
    const Variant noteID = p_Notes->GetCurrentID();
    const Variant storyID = p_Stories->GetCurrentID();
    // Cleared first because Unload(false) goes through SaveChanges, which would offer to save the
    // very edits the user just gave up.
    p_Dirty = false;
    if (!Unload(false)) return false;
    if (!Load_Action()) return false;
    if (!noteID.IsNil()) p_Notes->SelectCurrentByID(Variant(noteID.ToInt32()));
    if (!storyID.IsNil()) p_Stories->SelectCurrentByID(Variant(storyID.ToText()));
    SetChanged(kChangedAll, true);
    if (const auto session = p_Session.lock())
        session->NotifyAllListeners(QStringLiteral("Reverted Assignment"));
    return true;
}

bool QMAssignment::ReOpen()
{
    // Held in locals so the arguments stay valid even if opening resets the members they came
    // from; the locked base also stays alive during the call.
    const FolderItemPtr folder = p_RootFolder;
    const std::shared_ptr<QMAssignment> base = p_BaseAssignment.lock();
    const bool frettlable = p_Frettlable;
    const bool opened = OpenAssignmentFolder(folder, base, frettlable);
    if (!opened)
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.ReOpen : Failed to re-open Assignment."));
    return opened;
}

// Clears the assignment once its data has been unloaded. If the user cancels the question or the
// save fails, Unload returns false and the assignment stays open. Closing one that is not open is
// logged and returns false.
bool QMAssignment::Close(bool withoutAsking)
{
    // An open assignment can always be closed, also when its folder has gone
    // (a volume away): the folder check of CheckIsOpen would keep it open for
    // good. Nothing is saved into a folder that is not there (Save checks it).
    if (!IsOpen()) {
        CheckIsOpen();
    } else {
        if (!VizuModule_FolderItem::CheckFolder(QStringLiteral("QMAssignment.Close"), p_RootFolder,
                                                QStringLiteral("Assignment Folder"), State::ReadWrite))
            VizuModule_Log::LogWarning(
                QStringLiteral("QMAssignment.Close : Closing an Assignment whose folder has gone."));
        if (!IsLoaded() || Unload(withoutAsking)) {
            Clear();
            return true;
        }
    }
    VizuModule_Log::LogError(QStringLiteral("QMAssignment.Close : Failed to close Assignment."));
    return false;
}

// The answer is the reverse of SaveChanges: true means the closing is called off, because the user
// cancelled or the save failed. The session and its listeners are told only in that case.
bool QMAssignment::CancelClose()
{
    if (SaveChanges(true)) return false;
    if (const auto session = p_Session.lock()) {
        session->SetChanged(VizuSubjectObj::kChangedAll, true);
        session->NotifyAllListeners(QStringLiteral("Cancel Assignment Close"));
    }
    return true;
}

// Does nothing once the session is gone.
void QMAssignment::Quit()
{
    if (const auto session = p_Session.lock()) session->Quit();
}
