// Moving an assignment's files across to a recipient and back: export into
// a package folder, import of a returned assignment, and the send-back that
// this program refuses.
#include "framework/FolderJournal.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"

#include <QFileInfo>

using State = VizuModule_FolderItem::e_FolderItem_State;

namespace {

const QString kExport = QStringLiteral("QMAssignment.Export");
const QString kImport = QStringLiteral("QMAssignment.Import");

// Copies the item into the folder under its own name, replacing what is
// there; false, logged, for a missing item or a copy that failed.
bool CopyInto(const QString& method, const FolderItemPtr& item, const QString& label,
              const FolderItemPtr& folder)
{
    if (!item || !item->Exists()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + label + QStringLiteral(" is missing") +
                                 (item ? QStringLiteral(": ") + item->NativePath() : QString()) +
                                 QStringLiteral("."));
        return false;
    }
    return VizuModule_FolderItem::CopyVizu(item, folder->Child(item->Name()), item->IsFolder(), true, true);
}

} // namespace

bool QMAssignment::CheckExportable()
{
    if (CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported()) return true;
    VizuModule_Log::LogError(kExport + QStringLiteral(" : Failed to export Assignment."));
    return false;
}

bool QMAssignment::Export(const FolderItemPtr& packageFolder)
{
    // A refusal here leaves the "Exported" mark as it stands. Past this point the mark follows the
    // outcome of the copy, so a copy that failed writes it as false.
    if (!CheckExportable()) return false;
    // The preferences file is copied into the package in this call, before the mark is set, so the
    // package's copy does not carry the mark that the next lines write.
    const bool exported = CopyForExport(packageFolder);
    SetPref(QStringLiteral("Exported"), Variant(exported));
    SavePrefs();
    return exported;
}

// Runs as a chain on one flag: once a step fails, the later ones are skipped and the single error
// at the end is logged. It sets no mark itself; that is left to the caller.
bool QMAssignment::CopyForExport(const FolderItemPtr& packageFolder)
{
    if (!CheckExportable()) return false;
    // A loaded assignment has to be unloaded before its files are copied; if Unload refuses, the
    // export ends before a folder is made.
    bool exported = !IsLoaded() || Unload(false);
    exported = exported && VizuModule_FolderItem::CheckFolder(kExport, packageFolder,
                                                              QStringLiteral("Assignment Package Folder"),
                                                              State::Writable);
    if (exported && !packageFolder->Exists()) exported = packageFolder->CreateAsFolder();
    const auto base = p_BaseAssignment.lock();
    exported = exported && VizuConstUtil_ValidObj::CheckIsValid(kExport, Variant(base),
                                                                QStringLiteral("Base Assignment"), true);
    FolderItemPtr folder;
    if (exported) {
        folder = packageFolder->Child(QStringLiteral("Assignment"));
        exported = VizuModule_FolderItem::CheckFolder(kExport, folder, QStringLiteral("Assignment Folder"),
                                                      State::Writable);
    }
    if (exported) {
        // The "Assignment" folder is made anew for each export, so no file of an earlier one stays
        // among the copies. A link is tested for as well as an existing folder, and the second
        // Exists below catches a deletion that did not succeed.
        if (folder->Exists() || folder->IsSymbolicLink())
            VizuModule_FolderItem::DeleteFolderItemVizu(folder, false);
        exported = !folder->Exists() && folder->CreateAsFolder();
        if (exported) VizuModule_FolderItem::SetInvisible(folder, true, false);
    }
    if (exported) {
        exported = CopyInto(kExport, GetFolderItem(QStringLiteral("FrettledFile")),
                            QStringLiteral("Frettled File"), folder) &&
                   CopyInto(kExport, GetFolderItem(QStringLiteral("OriginalFile")),
                            QStringLiteral("Original File"), folder) &&
                   CopyInto(kExport, GetFolderItem(QStringLiteral("PreviewsFolder")),
                            QStringLiteral("Previews Folder"), folder) &&
                   CopyInto(kExport, p_PrefsFile, QStringLiteral("Preferences File"), folder);
        // Notes are the one optional file: an assignment without any exports normally, while
        // CopyInto would log their absence as an error and fail the export.
        const FolderItemPtr notes = GetFolderItem(QStringLiteral("NotesFile"));
        if (exported && notes && notes->Exists())
            exported = CopyInto(kExport, notes, QStringLiteral("Notes File"), folder);
    }
    if (!exported) VizuModule_Log::LogError(kExport + QStringLiteral(" : Failed to export Assignment."));
    return exported;
}

// Puts a finished package in its place and the mark in the preferences as one journalled change.
// The journal is recorded before the package is placed, so a stop between the two leaves a record
// to go by. The mark is first set in a copy, so p_Prefs is still unmarked whenever this returns
// false.
bool QMAssignment::MarkExportedWith(ZipWriter& package)
{
    if (!p_Prefs || !p_RootFolder) return false;
    Dictionary prefs = *p_Prefs;
    prefs.SetValue(QStringLiteral("Exported"), Variant(true));
    FolderJournal journal(p_RootFolder->NativePath());
    const QString target = QFileInfo(package.ArchivePath()).absoluteFilePath();
    if (!StagePrefs(journal, prefs) || !journal.RequireFile(target, package.UnplacedPath()) ||
        !journal.Record()) {
        VizuModule_Log::LogError(kExport + QStringLiteral(" : ") + journal.Error() + QStringLiteral("."));
        return false;
    }
    // A failed placing is logged and does not return: the commit that follows decides the result.
    if (!package.Place())
        VizuModule_Log::LogError(kExport + QStringLiteral(" : ") + package.ErrorText() + QStringLiteral("."));
    // A package that took its place is out, whether or not the mark is all written yet: the next open
    // finishes it.
    if (!journal.Commit()) {
        // With the record gone the export did not happen, and the answer is false. With the record
        // still there the code goes on and marks the preferences in memory.
        VizuModule_Log::LogError(kExport + QStringLiteral(" : ") + journal.Error() + QStringLiteral("."));
        if (!journal.IsRecorded()) return false;
    }
    // The journal has dealt with the preferences file, so only memory is left to mark and no
    // SavePrefs follows, unlike in Export.
    SetPref(QStringLiteral("Exported"), Variant(true));
    return true;
}

// Takes over the files of a returned assignment and opens this one again on them. This assignment
// must be open and marked as exported, and the returned one must be open too, since its file paths
// and preferences are read from it.
bool QMAssignment::Import(const std::shared_ptr<QMAssignment>& returned)
{
    p_LastWriteError.clear();
    if (!(CheckIsOpen() && CheckIsFrettlable() && CheckIsExported())) {
        p_LastWriteError = FolderProblem();
        VizuModule_Log::LogError(kImport + QStringLiteral(" : Failed to import Assignment."));
        return false;
    }
    bool imported = VizuConstUtil_ValidObj::CheckIsValid(kImport, Variant(returned),
                                                         QStringLiteral("Import Assignment"), true) &&
                    returned->IsOpen() && TakeReturnedFiles(*returned);
    imported = imported && ReOpen();
    if (!imported) VizuModule_Log::LogError(kImport + QStringLiteral(" : Failed to import Assignment."));
    // The reopening can leave the assignment closed, and then no preference is written. Otherwise
    // the mark is the opposite of the result: a failed import sets "Exported" to true again, so
    // that a new attempt passes CheckIsExported above.
    if (IsOpen()) {
        SetPref(QStringLiteral("Exported"), Variant(!imported));
        SavePrefs();
    }
    return imported;
}

bool QMAssignment::TakeReturnedFiles(QMAssignment& returned)
{
    const FolderItemPtr package = returned.GetFolderItem(QStringLiteral("FrettledFile"));
    if (!package || !package->Exists() || package->IsFolder()) {
        VizuModule_Log::LogError(kImport + QStringLiteral(" : Frettled File is missing") +
                                 (package ? QStringLiteral(": ") + package->NativePath() : QString()) +
                                 QStringLiteral("."));
        return false;
    }
    // The member's preferences become the returned ones, marked as back; the
    // three files change together, so a stop half way leaves the member as it was.
    Dictionary prefs = *returned.p_Prefs;
    prefs.SetValue(QStringLiteral("Exported"), Variant(false));
    const FolderItemPtr notes = returned.GetFolderItem(QStringLiteral("NotesFile"));
    const FolderItemPtr ownNotes = GetFolderItem(QStringLiteral("NotesFile"));
    // Emptied before the attempt and filled only after a commit, so a name found here belongs to
    // an import that succeeded.
    p_NotesKeptAside.clear();
    const bool returnedNotes = notes && notes->Exists();
    // The recipient's notes were damaged and put aside there: no note was
    // deleted, so the member keeps its own, the damaged copy beside them.
    const FolderItemPtr aside = returnedNotes ? nullptr : SetAsideNotes(returned, ownNotes->Name());
    FolderJournal journal(p_RootFolder->NativePath());
    // Stages one of three outcomes for the notes: replaced by the returned ones, kept with the
    // damaged copy beside them, or removed. Having nothing to do counts as success, as when that
    // copy is already there from an earlier import or the member has no notes to remove.
    const auto takeNotes = [&] {
        if (returnedNotes) return journal.PutCopyOf(ownNotes->Name(), notes->NativePath());
        if (aside)
            return p_RootFolder->Child(aside->Name())->Exists() ||
                   journal.PutCopyOf(aside->Name(), aside->NativePath());
        // The recipient deleted every note: the member keeps none either.
        return !ownNotes->Exists() || journal.Remove(ownNotes->Name());
    };
    // The returned package is stored under this assignment's own file name, whatever it is called
    // in the returned folder. Commit comes last in the chain, so one staging step that fails keeps
    // the whole change from being made.
    const bool staged =
        journal.PutCopyOf(GetFolderItem(QStringLiteral("FrettledFile"))->Name(), package->NativePath()) &&
        StagePrefs(journal, prefs) && takeNotes() && journal.Commit();
    if (staged) {
        if (aside) p_NotesKeptAside = aside->Name();
        return true;
    }
    p_LastWriteError = journal.Reason();
    VizuModule_Log::LogError(kImport + QStringLiteral(" : ") + journal.Error() + QStringLiteral("."));
    return false;
}

// Finds the copies that LoadNotes puts aside by the "-damaged-" in their names, so the two must
// agree on it. The time stamp runs from year to second, so the greatest name is the latest; a "-2"
// added within the same second sorts after the plain stamp.
FolderItemPtr QMAssignment::SetAsideNotes(QMAssignment& returned, const QString& notesName)
{
    const FolderItemPtr folder = returned.GetFolder();
    FolderItemPtr newest;
    if (!folder) return newest;
    const QString prefix = notesName + QStringLiteral("-damaged-");
    for (const FolderItemPtr& item : folder->Children())
        if (item && item->Name().startsWith(prefix) && !item->IsSymbolicLink() && !item->IsFolder() &&
            (!newest || item->Name() > newest->Name()))
            newest = item;
    return newest;
}

bool QMAssignment::HasNotes()
{
    if (!CheckIsOpen()) return false;
    const FolderItemPtr notes = GetFolderItem(QStringLiteral("NotesFile"));
    return notes && notes->Exists();
}

void QMAssignment::SendBack(bool)
{
    if (CheckIsOpen() && CheckIsFrettlable())
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.SendBack : Unsupported action in Quillmate."));
    // Sent whether or not the checks passed, so listeners hear of the end in either case.
    NotifyAllListeners(QStringLiteral("Didn't Save Assignment"));
}

bool QMAssignment::SendBack_Action(const FolderItemPtr&)
{
    // When the busy state is not granted, the return comes before SetFree, so a state held by
    // someone else is not released here.
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("SendBackAssignment"))) return false;
    if (CheckIsOpen() && CheckIsFrettlable())
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.SendBack_Action : Unsupported action in Quillmate."));
    VizuConstUtil_Busy::SetFree(QStringLiteral("SendBackAssignment"));
    return false;
}

bool QMAssignment::SendBack_TaskCallback(const FolderItemPtr& file)
{
    return SendBack_Action(file);
}
