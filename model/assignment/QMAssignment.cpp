// The assignment's model: creation, preferences, folder and roles, state
// queries, checks, attributes, equality, validity and version.
#include "model/assignment/QMAssignment.h"

#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/FolderJournal.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/core/VizuNotifyLog.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using State = VizuModule_FolderItem::e_FolderItem_State;

const QString QMAssignment::kTaskAssignmentKey = QStringLiteral("Assignment");
// This name is held back from the file preferences: CheckFileNamePrefs counts it as taken from the
// start and GetFolderItem refuses it, so no preference can lead to the preferences file itself.
const QString QMAssignment::kPrefsFileName = QStringLiteral("Preferences.qmp");

namespace {

// LoadPrefs and SavePrefsIfChanged take this key around their work with the preferences. It
// carries nothing of the single assignment, so all assignments share it and one can find it held
// by another.
const QString kPrefsBusyKey = QStringLiteral("AssignmentPreferences");

struct DefaultPref
{
    const char* key;
    Variant value;
};

// The table is built on the first call and kept for the life of the program. LoadDefaultPrefs
// copies it whole, and DefaultOf takes single entries from it as fallbacks. A new preference
// belongs here, since GetPref warns about a key the dictionary lacks.
const std::vector<DefaultPref>& Defaults()
{
    static const std::vector<DefaultPref> defaults = {
        {"Name", Variant(QStringLiteral("Assignment"))},
        {"DocumentFile", Variant(QStringLiteral("Assignment.indd"))},
        {"DocumentAssignment", Variant(QString())},
        {"DocumentMD5", Variant(QString())},
        {"PDFFile", Variant(QStringLiteral("Assignment.pdf"))},
        {"InDesignVersion", Variant(QString())},
        {"QuillmateVersion", Variant(QString())},
        {"Comments", Variant(QString())},
        {"Language", Variant(QString())},
        {"ShowMasterStories", Variant(false)},
        {"ShowPasteboardStories", Variant(false)},
        {"OriginalFile", Variant(QStringLiteral("Original.idml"))},
        {"FrettledFile", Variant(QStringLiteral("Frettled.idml"))},
        {"NotesFile", Variant(QStringLiteral("Notes.xml"))},
        {"PreviewsFolder", Variant(QStringLiteral("Previews"))},
        {"Exported", Variant(false)},
        {"MD5", Variant(QString())},
    };
    return defaults;
}

// The preferences that name a file or folder of the assignment.
const char* const kFileKeys[] = {"OriginalFile",   "FrettledFile", "NotesFile",
                                 "PreviewsFolder", "DocumentFile", "PDFFile"};

// Looks the key up without regard to case, so "notesfile" gives "Notes.xml". A key that is not in
// the table gives empty text, not nil.
Variant DefaultOf(const QString& key)
{
    for (const DefaultPref& pref : Defaults())
        if (key.compare(QLatin1String(pref.key), Qt::CaseInsensitive) == 0) return pref.value;
    return Variant(QString());
}

// One name inside the folder: no separator, no NUL, not "." or "..". Blanks
// at its ends are part of it, as the file system holds them.
bool IsPlainName(const QString& name)
{
    // Empty text passes this test, so both callers look for it first. "a/b.xml" and "..", which
    // would lead out of the folder or below it, are refused; ".notes" passes.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

// Holds the one maker of the program inside a function, so it exists by the time it is first asked
// for, whichever source file installs it.
QMAssignment::Maker& InstalledMaker()
{
    static QMAssignment::Maker maker;
    return maker;
}

} // namespace

// Replaces the maker for assignments made from now on; those already made keep their type. An
// empty maker brings back the plain QMAssignment in New.
void QMAssignment::InstallMaker(Maker maker)
{
    InstalledMaker() = std::move(maker);
}

// Creation has two steps because Constructor calls shared_from_this, which needs a shared_ptr that
// already owns the object. An installed maker must therefore return a non-null pointer, and it
// leaves the call of Constructor to New.
std::shared_ptr<QMAssignment> QMAssignment::New(const std::shared_ptr<QMSessionObj>& session)
{
    const Maker& maker = InstalledMaker();
    auto assignment = maker ? maker() : std::make_shared<QMAssignment>();
    assignment->Constructor(session);
    return assignment;
}

// ---- Creation and destruction --------------------------------------------------------------

void QMAssignment::Constructor(const std::shared_ptr<QMSessionObj>& session)
{
    p_Prefs = std::make_shared<Dictionary>();
    p_Changed.clear();
    p_Attributes = std::make_shared<Dictionary>();
    // The data sets are made with this pointer to their assignment. Calling Constructor on an
    // object no shared_ptr owns fails here.
    const auto self = shared_from_this();
    p_Styles = QMDataSet::New<QMStyles>(self);
    p_Actions = QMActions::New(self);
    p_CombStyles = QMDataSet::New<QMCombStyles>(self);
    p_Spreads = QMDataSet::New<QMSpreads>(self);
    p_Stories = QMDataSet::New<QMStories>(self);
    p_Notes = QMDataSet::New<QMNotes>(self);
    p_Colors = QMDataSet::New<QMColors>(self);
    p_Session = session;
    ClearOpen();
    LoadDefaultPrefs();
}

void QMAssignment::Destructor()
{
    // Clear runs first, while the data sets, the preferences and the session are still in place.
    // The sets are then destroyed one by one, and their pointers are dropped only after that.
    Clear();
    for (const std::shared_ptr<VizuDataSet>& set :
         {std::static_pointer_cast<VizuDataSet>(p_Styles),
          std::static_pointer_cast<VizuDataSet>(p_CombStyles),
          std::static_pointer_cast<VizuDataSet>(p_Spreads), std::static_pointer_cast<VizuDataSet>(p_Stories),
          std::static_pointer_cast<VizuDataSet>(p_Notes)})
        if (set) set->Destructor();
    // The actions are not in the loop above with the data sets; they are cleared here and then
    // released.
    if (p_Actions) p_Actions->Clear();
    p_Styles.reset();
    p_Actions.reset();
    p_CombStyles.reset();
    p_Spreads.reset();
    p_Stories.reset();
    p_Notes.reset();
    if (p_Colors) p_Colors->Destructor();
    p_Colors.reset();
    if (p_Prefs) p_Prefs->Clear();
    p_Changed.clear();
    if (p_Attributes) p_Attributes->Clear();
    p_AttributesKeys.clear();
    p_Session.reset();
    p_BaseAssignment.reset();
    p_RootFolder.reset();
    p_Dirty = false;
}

// ---- Preferences ---------------------------------------------------------------------------

void QMAssignment::LoadDefaultPrefs()
{
    // A missing dictionary is replaced, not treated as an error, so p_Prefs is there for whatever
    // runs after this method. LoadPrefs and CheckFileNamePrefs rely on it.
    if (!p_Prefs) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.LoadDefaultPrefs : Preferences dictionary is nil."));
        p_Prefs = std::make_shared<Dictionary>();
    }
    // Emptied first, so that keys from a file read earlier, or added by GetPref for an unknown
    // name, do not live on beside the defaults.
    p_Prefs->Clear();
    for (const DefaultPref& pref : Defaults())
        p_Prefs->SetValue(QString::fromLatin1(pref.key), pref.value);
}

// Reading can change the dictionary: an unknown key is stored with empty text and returned as
// such. The warning thus comes once for each unknown key, until LoadDefaultPrefs clears the
// dictionary. A nil dictionary throws instead.
Variant QMAssignment::GetPref(const QString& key)
{
    if (!p_Prefs) throw NilObjectException(QStringLiteral("QMAssignment.GetPref : Preferences Is nil."));
    if (!p_Prefs->HasKey(key)) {
        p_Prefs->SetValue(key, Variant(QString()));
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.GetPref : Invalid QMAssignment preference: ") + key);
    }
    return p_Prefs->Value(key);
}

// Changes the dictionary in memory only. It does not mark the assignment dirty and writes no file;
// SavePrefs does the writing. Any key is accepted, known or not.
void QMAssignment::SetPref(const QString& key, const Variant& value)
{
    if (!p_Prefs) throw NilObjectException(QStringLiteral("QMAssignment.SetPref : Preferences Is nil."));
    p_Prefs->SetValue(key, value);
}

// Makes the file preferences usable after a load by putting the default in place of a bad name.
// The keys are taken in the order of kFileKeys, so of two equal names the earlier key keeps it:
// with OriginalFile "A.idml" and FrettledFile "a.IDML", the second becomes "Frettled.idml".
// p_Prefs must exist, which LoadPrefs ensures.
void QMAssignment::CheckFileNamePrefs()
{
    // Starting with the preferences file means that a NotesFile of "preferences.qmp" counts as a
    // duplicate and falls back to "Notes.xml".
    QStringList taken{kPrefsFileName};
    for (const char* key : kFileKeys) {
        const QString name = QString::fromLatin1(key);
        const QString value = p_Prefs->Value(name).ToText();
        // The previews, the document copy and the PDF may be left unnamed; the packages and the notes not.
        const bool required = name == QLatin1String("OriginalFile") ||
                              name == QLatin1String("FrettledFile") || name == QLatin1String("NotesFile");
        // An optional name left empty stays empty, and GetFolderItem then gives nil for it. A
        // required name that is empty goes on to the fallback.
        if (value.isEmpty() && !required) continue;
        const bool plain = !value.isEmpty() && IsPlainName(value);
        // Case is ignored because on a file system that ignores it, two names differing only in
        // case are one file, and writing one would overwrite the other.
        const bool distinct = !taken.contains(value, Qt::CaseInsensitive);
        if (plain && distinct) {
            taken << value;
            continue;
        }
        const QString fallback = DefaultOf(name).ToText();
        VizuModule_Log::LogWarning(QStringLiteral("QMAssignment.LoadPrefs : The preference ") + name +
                                   QStringLiteral(" names \"") + value +
                                   (value.isEmpty() ? QStringLiteral("\", which names nothing")
                                    : plain         ? QStringLiteral("\", which another preference names too")
                                            : QStringLiteral("\", which is not one name inside the folder")) +
                                   QStringLiteral("; using \"") + fallback + QStringLiteral("\"."));
        p_Prefs->SetValue(name, Variant(fallback));
        taken << fallback;
    }
}

// Fills p_Prefs from p_PrefsFile, which the caller must have set. False means that the busy key
// was taken or that the file holds preferences that could not be read; OpenRootFolder then refuses
// the folder. A failed read with nothing unread behind it ends with the defaults and true.
bool QMAssignment::LoadPrefs()
{
    if (!VizuConstUtil_Busy::SetBusy(kPrefsBusyKey)) return false;
    LoadDefaultPrefs();
    const bool read = VizuModule_Preferences::LoadPrefs(*p_Prefs, QStringLiteral("QMAssignment.LoadPrefs"),
                                                        QStringLiteral("assignment"), p_PrefsFile, QString());
    // Defaults stand in only where nothing would be lost: preferences that
    // could not be read are never written over.
    const bool unread = !read && VizuModule_Preferences::HoldsUnread(p_PrefsFile);
    // Whatever the failed read may have put into the dictionary is thrown away, so defaults and
    // half-read values do not mix.
    if (!read) LoadDefaultPrefs();
    // Runs on the defaults too, where it changes nothing: their six file names are plain and
    // differ from each other.
    CheckFileNamePrefs();
    // No return stands between SetBusy and this line, so the key is given back whether the read
    // worked or not. An early return added above would leave it held and make later loads fail.
    VizuConstUtil_Busy::SetFree(kPrefsBusyKey);
    if (unread)
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.LoadPrefs : \"") + p_PrefsFile->NativePath() +
                                 QStringLiteral("\" could not be read; the assignment is not opened."));
    return !unread;
}

// Needs the dictionary, the preferences file and the root folder, so it fails before a folder has
// been set. The new content is staged in the journal first and takes effect with Commit, which is
// not reached when staging fails.
bool QMAssignment::SavePrefs()
{
    if (!p_Prefs || !p_PrefsFile || !p_RootFolder) {
        VizuModule_Log::LogError(
            QStringLiteral("QMAssignment.SavePrefs : Failed to save Assignment preferences."));
        return false;
    }
    // Through the folder's journal like every save: nothing half written lies in the folder.
    FolderJournal journal(p_RootFolder->NativePath());
    const bool saved = StagePrefs(journal, *p_Prefs) && journal.Commit();
    if (!saved) {
        if (!journal.Error().isEmpty())
            VizuModule_Log::LogError(QStringLiteral("QMAssignment.SavePrefs : ") + journal.Error() +
                                     QStringLiteral("."));
        VizuModule_Log::LogError(
            QStringLiteral("QMAssignment.SavePrefs : Failed to save Assignment preferences."));
    }
    return saved;
}

// True means that the file holds the current preferences, either because it already did or because
// SavePrefs wrote it. Each case that cannot be settled by comparing bytes goes to SavePrefs, so
// its result and its log messages stay the same as for a plain save.
bool QMAssignment::SavePrefsIfChanged()
{
    if (!p_Prefs || !p_PrefsFile || !p_RootFolder) return SavePrefs();
    // Anything but a plain rewrite (a save left unfinished, a folder that
    // cannot be written, a file that is no plain file) is the save's to
    // handle and report.
    const QString root = p_RootFolder->NativePath();
    if (QFileInfo::exists(root + QLatin1Char('/') + FolderJournal::WorkFolderName()) ||
        ::access(QFile::encodeName(root).constData(), W_OK) != 0)
        return SavePrefs();
    QFile file;
    if (!FileRead::OpenRegular(file, QFile::encodeName(p_PrefsFile->NativePath()),
                               FileRead::e_Links::Refused))
        return SavePrefs();
    const QByteArray current = file.readAll();
    // When the key is held elsewhere the comparison is skipped and the file is simply saved, which
    // costs more but gives the same content.
    if (!VizuConstUtil_Busy::SetBusy(kPrefsBusyKey)) return SavePrefs();
    {
        // The inner block ends the hold before SavePrefs runs below.
        const VizuConstUtil_Busy::Hold hold(kPrefsBusyKey);
        // The same bytes again would cost the journal's syncs and change nothing.
        if (current ==
            VizuModule_Preferences::PrefsFileBytes(*p_Prefs, QStringLiteral("assignment"), QString()))
            return true;
    }
    return SavePrefs();
}

// Quiet while closed, unlike GetVersion, which goes through CheckIsOpen and so logs a warning and
// looks at the folder on disk as well.
QString QMAssignment::GetName()
{
    return IsOpen() ? GetPref(QStringLiteral("Name")).ToText() : QString();
}

QString QMAssignment::GetVersion()
{
    return CheckIsOpen() ? GetPref(QStringLiteral("QuillmateVersion")).ToText() : QString();
}

// ---- Attributes, identity, equality ----------------------------------------------------------

QStringList QMAssignment::AttribKeys()
{
    // Filled on first use, and again if asked for after Destructor has emptied it. These are the
    // same three names that Equals compares.
    if (p_AttributesKeys.isEmpty())
        p_AttributesKeys << QStringLiteral("Name") << QStringLiteral("Language")
                         << QStringLiteral("Comments");
    return p_AttributesKeys;
}

// Looks in p_Attributes alone, not in the preferences or in AttribKeys. A valid name such as
// "Language" that has no value yet is therefore logged and gives empty text, just like an unknown
// one. Values come back as text whatever they were set as.
Variant QMAssignment::Attrib(const QString& key)
{
    if (p_Attributes && p_Attributes->HasKey(key)) return Variant(p_Attributes->Value(key).ToText());
    VizuModule_Log::LogError(QStringLiteral("QMAssignment.Attrib : Invalid QMAssignment attribute: ") + key);
    return Variant(QString());
}

void QMAssignment::Attrib(const QString& key, const Variant& value)
{
    // A name outside AttribKeys is dropped without a message. The value goes to p_Attributes only,
    // so the preference of the same name stays as it is.
    if (AttribKeys().contains(key, Qt::CaseInsensitive) && p_Attributes) p_Attributes->SetValue(key, value);
}

Variant QMAssignment::GetID()
{
    return Variant(p_ID);
}

void QMAssignment::SetID(const Variant& id)
{
    p_ID = id.ToInt32();
}

// Two assignments are equal when name, language and comments match. ID, folder and contents play
// no part, so two copies of one assignment in different folders are equal. Nil or an object of
// another type gives false.
bool QMAssignment::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto assignment = std::dynamic_pointer_cast<QMAssignment>(other);
    if (!assignment) return false;
    bool equal = true;
    for (const char* key : {"Name", "Language", "Comments"}) {
        const QString name = QString::fromLatin1(key);
        // The match stands to the left of "&& equal", so all three preferences are compared even
        // after a difference; the other way round, the first difference would end the comparing.
        equal =
            VizuModule_Strings::String_Match(GetPref(name).ToText(), assignment->GetPref(name).ToText()) &&
            equal;
    }
    return equal;
}

// ---- Folder and files ------------------------------------------------------------------------

bool QMAssignment::OpenAssignmentFolder(const FolderItemPtr& folder,
                                        const std::shared_ptr<QMAssignment>& base, bool frettlable)
{
    bool opened = true;
    if (IsOpen()) opened = Close(false);
    if (opened) {
        if (p_BaseAssignment.lock()) {
            VizuModule_Log::LogWarning(
                QStringLiteral("QMAssignment.OpenAssignmentFolder : p_BaseAssignment is still set."));
            p_BaseAssignment.reset();
        }
        // Base and frettlable flag must be in place before OpenRootFolder, which finds its files
        // through the base and makes the edited package only when the flag is set.
        p_BaseAssignment = base;
        p_Frettlable = frettlable;
        opened = OpenRootFolder(folder);
    }
    if (opened) {
        // Set only after every step has succeeded, so IsOpen and the queries built on it still
        // answer false while OpenRootFolder runs.
        p_Open = true;
        return true;
    }
    VizuModule_Log::LogError(
        QStringLiteral("QMAssignment.OpenAssignmentFolder : Failed to open Assignment folder."));
    // OpenRootFolder may fail after it has already stored the folder and the preferences file, so
    // a failed opening ends by clearing the open state.
    ClearOpen();
    return false;
}

// A package keeps its assignment in an inner folder named "Assignment". It is opened without a
// base, so its files all come from that folder, and as frettlable, so a missing edited package is
// made from the original.
bool QMAssignment::OpenAssignmentPackageFolder(const FolderItemPtr& folder)
{
    const FolderItemPtr inner =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("Assignment"), folder, false);
    // The order counts: the folder is checked before it is asked whether it is a link, and a link
    // is refused before anything in it is opened. Readable is enough at this point because
    // OpenRootFolder asks for read and write access itself.
    const bool opened =
        VizuModule_FolderItem::CheckFolder(QStringLiteral("QMAssignment.OpenAssignmentPackageFolder"), inner,
                                           QStringLiteral("Assignment Folder"), State::Readable) &&
        !inner->IsSymbolicLink() && OpenAssignmentFolder(inner, nullptr, true);
    if (opened) {
        p_Open = true;
        return true;
    }
    VizuModule_Log::LogError(QStringLiteral(
        "QMAssignment.OpenAssignmentPackageFolder : Failed to open Assignment package folder."));
    ClearOpen();
    return false;
}

bool QMAssignment::OpenRootFolder(const FolderItemPtr& folder)
{
    static const QString method = QStringLiteral("QMAssignment.OpenRootFolder");
    if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Assignment Root Folder"),
                                            State::ReadWrite))
        return false;
    if (p_RootFolder) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.OpenRootFolder : p_RootFolder is still set."));
        p_RootFolder.reset();
    }
    // A save or import a kill cut short is finished first, or dropped when it was never recorded.
    QString unfinished;
    QStringList asBefore;
    // This must come before the preferences are read, since recovery can still change the files of
    // the folder. The files left as before the last save are reported to the user whether or not
    // recovery succeeded.
    const bool recovered = FolderJournal::Recover(folder->NativePath(), &unfinished, &asBefore);
    if (!asBefore.isEmpty()) TellUnfinishedSave(folder, asBefore, recovered);
    if (!recovered) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + unfinished + QStringLiteral("."));
        return false;
    }
    // Recovery can succeed and still have something to report; that is logged as a warning and the
    // opening goes on.
    if (!unfinished.isEmpty())
        VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + unfinished + QStringLiteral("."));
    p_RootFolder = folder;
    p_PrefsFile = folder->Child(kPrefsFileName);
    // Checked before LoadPrefs, so that neither the read now nor a later save goes through a link
    // to a file elsewhere.
    if (p_PrefsFile->IsSymbolicLink()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : \"") + kPrefsFileName +
                                 QStringLiteral("\" is a symbolic link."));
        return false;
    }
    // Defaults a later save would write over the real file must never stand in for it.
    if (!LoadPrefs()) return false;
    // The original is only ever read: a read-only one, as some archive tools unpack it, is opened.
    const FolderItemPtr original = GetFolderItem(QStringLiteral("OriginalFile"));
    if (!VizuModule_FolderItem::CheckFile(method, original, QStringLiteral("Assignment Original File"),
                                          State::Readable))
        return false;
    // A pipe, a device or a socket in its place is never read; the user is told which file it is.
    if (!original->IsRegularFile()) {
        VizuModule_FolderItem::TellNotRegular(original);
        return false;
    }
    const FolderItemPtr edited = GetFolderItem(QStringLiteral("FrettledFile"));
    // Only a usable name is asked for, not an existing file: the edited package may be missing
    // here and is made further down. GetFolderItem gives nil for a link or for a name that is not
    // plain, and that stops the opening.
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(edited),
                                              QStringLiteral("Assignment Frettled File"), false))
        return false;
    const FolderItemPtr previews = GetFolderItem(QStringLiteral("PreviewsFolder"));
    // Missing previews do not stop the opening. The emptied name makes GetFolderItem return nil
    // for this folder's previews from now on.
    if (!VizuModule_FolderItem::CheckFolder(method, previews, QString(), State::Readable))
        SetPref(QStringLiteral("PreviewsFolder"), Variant(QString()));
    // Reads the flag itself, because IsFrettlable also needs p_Open, which is still false here. An
    // existing edited package is kept, so the user's changes survive reopening. Without the flag,
    // a missing one is accepted.
    if (p_Frettlable && !edited->Exists()) {
        // Whole or not at all: a copy cut short would stand for the edited package.
        FolderJournal journal(folder->NativePath());
        // With a base assignment the original may lie in the base's folder, while the copy goes
        // into this one: FrettledFile is not looked up in the base.
        if (!journal.PutCopyOf(edited->Name(), original->NativePath()) || !journal.Commit()) {
            VizuModule_Log::LogError(
                method + QStringLiteral(" : The edited package could not be made from \"") +
                original->NativePath() + QStringLiteral("\": ") + journal.Error() + QStringLiteral("."));
            return false;
        }
    }
    return true;
}

// Reads the name straight from a folder that need not be open, using a dictionary of its own so
// that p_Prefs is left alone. Nil folder, linked file and failed read all give empty text, and
// TellUnfinishedSave then shows the folder's name.
QString QMAssignment::NameInFolder(const FolderItemPtr& folder)
{
    // A link is never followed for a name either.
    if (!folder || folder->Child(kPrefsFileName)->IsSymbolicLink()) return {};
    Dictionary prefs;
    if (!VizuModule_Preferences::LoadPrefs(prefs, QStringLiteral("QMAssignment.NameInFolder"),
                                           QStringLiteral("assignment"), folder->Child(kPrefsFileName),
                                           QString()))
        return {};
    return prefs.Value(QStringLiteral("Name")).ToText();
}

// The caller passes the result of the recovery as "dropped": true says the interrupted save was
// given up, false that it still waits. That picks the log wording and the dialog.
void QMAssignment::TellUnfinishedSave(const FolderItemPtr& folder, const QStringList& asBefore, bool dropped)
{
    const QString name = NameInFolder(folder);
    VizuModule_Log::LogWarning(QStringLiteral("QMAssignment.OpenRootFolder : In \"") + folder->NativePath() +
                               QStringLiteral("\" these files are as before the last save, which ") +
                               (dropped ? QStringLiteral("was dropped: ") : QStringLiteral("waits: ")) +
                               asBefore.join(QStringLiteral(", ")) + QStringLiteral("."));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(name.isEmpty() ? folder->Name() : name));
    // Each file name is put in quotes: Notes.xml and Frettled.idml become "Notes.xml",
    // "Frettled.idml" in the dialog. The log line above joins them without quotes.
    values->SetValue(
        QStringLiteral("%2%"),
        Variant(QStringLiteral("\"") + asBefore.join(QStringLiteral("\", \"")) + QStringLiteral("\"")));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    dropped ? QStringLiteral("AssignmentSaveDropped")
                                            : QStringLiteral("AssignmentSaveUnfinished"),
                                    true, QStringLiteral("OK"), QString(), QString(), values);
}

FolderItemPtr QMAssignment::GetFolder()
{
    return p_RootFolder;
}

// Turns a file preference into an item of the folder, or nil when the name is empty, not plain, or
// a link. It needs p_RootFolder but not p_Open, so OpenRootFolder can use it while opening. The
// item returned need not exist on disk.
FolderItemPtr QMAssignment::GetFolderItem(const QString& key)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMAssignment.GetFolderItem"),
                                              Variant(p_RootFolder), QStringLiteral("Assignment Folder"),
                                              false))
        return nullptr;
    FolderItemPtr item;
    const auto base = p_BaseAssignment.lock();
    // The base is asked first, except for the edited package and the notes, which belong to each
    // assignment itself. With a base, "OriginalFile" gives the base's original while "NotesFile"
    // stays in this folder. What the base cannot supply is looked for here.
    if (base && key.compare(QStringLiteral("FrettledFile"), Qt::CaseInsensitive) != 0 &&
        key.compare(QStringLiteral("NotesFile"), Qt::CaseInsensitive) != 0)
        item = base->GetFolderItem(key);
    if (item) return item;
    const QString name = GetPref(key).ToText();
    if (name.isEmpty()) return nullptr;
    // CheckFileNamePrefs tests the names only on loading. SetPref can change them later, and the
    // key passed in may be a preference that is no file name at all, so the name is tested again
    // on each use.
    if (!IsPlainName(name) || name.compare(kPrefsFileName, Qt::CaseInsensitive) == 0) {
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.GetFolderItem : The preference ") + key +
                                 QStringLiteral(" does not name an item of the folder: \"") + name +
                                 QStringLiteral("\"."));
        return nullptr;
    }
    item = p_RootFolder->Child(name);
    if (item->IsSymbolicLink()) {
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.GetFolderItem : \"") + item->NativePath() +
                                 QStringLiteral("\" is a symbolic link, which is not followed."));
        return nullptr;
    }
    return item;
}

// ---- State -------------------------------------------------------------------------------------

bool QMAssignment::IsOpen()
{
    return p_Open;
}

bool QMAssignment::IsLoaded()
{
    return p_Loaded && p_Open;
}

bool QMAssignment::IsFrettlable()
{
    return p_Frettlable && p_Open;
}

bool QMAssignment::IsExported()
{
    // Reads the dictionary directly, so unlike GetPref it neither throws when the dictionary is
    // nil nor stores a missing key. A closed assignment counts as not exported.
    return p_Open && p_Prefs && p_Prefs->Value(QStringLiteral("Exported")).ToBool();
}

bool QMAssignment::IsDocumentAssignment()
{
    return p_Prefs && p_Prefs->Value(QStringLiteral("DocumentAssignment")).ToBool();
}

// The exact opposite of IsDocumentAssignment, so one of the two is true at any time, even while
// the assignment is closed or has no dictionary.
bool QMAssignment::IsFrettleSetAssignment()
{
    return !IsDocumentAssignment();
}

bool QMAssignment::IsDirty()
{
    // Unsaved changes in the current story count before SetDirty has been called, so resetting
    // p_Dirty alone does not always make this false.
    return p_Dirty || (p_Stories && p_Stories->IsCurrentDirty());
}

void QMAssignment::SetDirty()
{
    // Stands before the early return so that it runs on every call: a second story may be edited
    // while the assignment is already dirty. The log line is written only when the flag changes.
    RememberEditedStory();
    if (p_Dirty) return;
    p_Dirty = true;
    VizuModule_Log::LogInfo(QStringLiteral("QMAssignment.SetDirty : Marked Assignment as dirty."));
}

bool QMAssignment::IsValid()
{
    static const QString method = QStringLiteral("QMAssignment.IsValid");
    const auto valid = [](const Variant& value, const char* label) {
        return VizuConstUtil_ValidObj::CheckIsValid(method, value, QString::fromLatin1(label), true);
    };
    if (!valid(Variant(p_Session.lock()), "Assignment Session") ||
        !valid(p_Actions ? Variant(true) : Variant(), "Assignment Actions") ||
        !valid(Variant(p_Notes), "Assignment Notes") || !valid(Variant(p_Spreads), "Assignment Spreads") ||
        !valid(Variant(p_Stories), "Assignment Stories") ||
        !valid(Variant(p_CombStyles), "Assignment Styles"))
        return false;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, p_ID, QStringLiteral("Assignment ID"), 0, -1))
        return false;
    // A closed assignment is valid once its session, data sets and ID are in order; the folder is
    // checked only while open, and the listeners only while loaded.
    if (!IsOpen()) return true;
    if (!VizuModule_FolderItem::CheckFolder(method, p_RootFolder, QStringLiteral("Assignment Folder"),
                                            State::ReadWrite))
        return false;
    if (p_Loaded)
        return VizuConstUtil_Number::CheckPositiveNumber(method, static_cast<double>(p_Listeners.size()) - 1,
                                                         QStringLiteral("Listeners"), 0, -1);
    return true;
}

bool QMAssignment::IsCompatible()
{
    // A closed assignment counts as not compatible. Both limits below go through the same text
    // conversion as the version, and a version equal in number to either limit passes.
    if (!CheckIsOpen()) return false;
    const QString version = GetVersion();
    const double number = Variant::TextToDouble(version);
    if (number < Variant::TextToDouble(QStringLiteral("1.9.0"))) {
        VizuModule_Log::LogError(
            QStringLiteral("QMAssignment.IsCompatible : Assignment version is too old: ") + version);
        return false;
    }
    if (number > Variant::TextToDouble(QStringLiteral("1.9.7b"))) {
        VizuModule_Log::LogError(
            QStringLiteral("QMAssignment.IsCompatible : Assignment version is too new: ") + version);
        return false;
    }
    return true;
}

// ---- Checks -----------------------------------------------------------------------------------

bool QMAssignment::CheckIsOpen()
{
    if (!IsOpen()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMAssignment.CheckIsOpen : Assignment is not open."));
        return false;
    }
    // More than the flag: the folder is looked at again on each call, so an open assignment fails
    // this check once its folder has been moved away or has become read-only.
    return VizuModule_FolderItem::CheckFolder(QStringLiteral("QMAssignment.CheckIsOpen"), p_RootFolder,
                                              QStringLiteral("Assignment Folder"), State::ReadWrite);
}

bool QMAssignment::CheckIsLoaded()
{
    if (CheckIsOpen() && IsLoaded()) return true;
    VizuModule_Log::LogWarning(QStringLiteral("QMAssignment.CheckIsLoaded : Assignment is not loaded."));
    return false;
}

bool QMAssignment::CheckIsNotLoaded()
{
    // A closed assignment passes, since IsLoaded needs it to be open as well.
    if (!IsLoaded()) return true;
    VizuModule_Log::LogWarning(
        QStringLiteral("QMAssignment.CheckIsNotLoaded : Assignment is already loaded."));
    return false;
}

bool QMAssignment::CheckIsExported()
{
    if (IsExported()) return true;
    VizuModule_Log::LogError(QStringLiteral("QMAssignment.CheckIsExported : Assignment is not exported."));
    return false;
}

bool QMAssignment::CheckIsNotExported()
{
    // This also passes for a closed assignment, so it does not stand in for CheckIsOpen.
    if (!IsExported()) return true;
    VizuModule_Log::LogError(QStringLiteral("QMAssignment.CheckIsNotExported : Assignment is exported."));
    return false;
}

bool QMAssignment::CheckIsFrettlable()
{
    if (IsFrettlable()) return true;
    VizuModule_Log::LogWarning(
        QStringLiteral("QMAssignment.CheckIsFrettlable : Assignment is not frettlable."));
    return false;
}

// ---- XML form ---------------------------------------------------------------------------------

XmlNode QMAssignment::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

void QMAssignment::Load(const XmlNode& node)
{
    // The node is only checked against this object; nothing here takes a value from it, and the
    // assignment's data comes from its folder instead.
    VizuConstUtil_XML::CheckXMLObject(QStringLiteral("QMAssignment.Load"), node, *this,
                                      QStringLiteral("XML Assignment Object"));
}
