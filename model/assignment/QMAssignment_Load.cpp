// Loading an assignment from its two packages and its notes, and the three
// levels of forgetting: the load, the open folder, everything.
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/XmlEncoding.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <new>
#include <QDateTime>
#include <QFile>

using QMAssignmentPackage::Entry;
using State = VizuModule_FolderItem::e_FolderItem_State;

namespace {

const QString kLoadIDML = QStringLiteral("QMAssignment.LoadIDML");
const QString kLoadAction = QStringLiteral("QMAssignment.Load_Action");

bool IsUnder(const QString& name, const char* folder)
{
    return name.startsWith(QLatin1String(folder), Qt::CaseInsensitive);
}

bool IsNamed(const QString& name, const char* whole)
{
    return name.compare(QLatin1String(whole), Qt::CaseInsensitive) == 0;
}

// Chooses what LoadIDML needs from the original package: the stories and the whole design. The
// edited package is read with IsStory instead, so its spreads, styles and preferences are never
// used by the load. Entries turned down here still arrive in the list, but with read false and no
// bytes.
bool IsOriginalWanted(const QString& name)
{
    return IsUnder(name, "Stories/") || IsUnder(name, "MasterSpreads/") || IsUnder(name, "Spreads/") ||
           IsNamed(name, "Resources/Styles.xml") || IsNamed(name, "Resources/Graphic.xml") ||
           IsNamed(name, "Resources/Preferences.xml") || IsNamed(name, "designmap.xml");
}

bool IsStory(const QString& name)
{
    return IsUnder(name, "Stories/");
}

// The last entry of the name, as the package is read in order.
const Entry* FindEntry(const std::vector<Entry>& entries, const QString& name)
{
    const Entry* found = nullptr;
    // Entries that were not asked for are passed over, so a name that IsOriginalWanted leaves out
    // counts as missing here even though the package holds it.
    for (const Entry& entry : entries)
        if (entry.read && entry.name.compare(name, Qt::CaseInsensitive) == 0) found = &entry;
    return found;
}

// A missing entry becomes an empty text, which LoadIDML passes on to p_Colors and p_Styles when
// the package has no Graphic.xml or Styles.xml.
QString Text(const Entry* entry)
{
    return entry ? QString::fromUtf8(entry->bytes) : QString();
}

// designmap.xml's spread and master spread references in their order; empty
// when it lists none.
QStringList DesignMapSpreads(const std::vector<Entry>& entries)
{
    QStringList texts;
    const Entry* map = FindEntry(entries, QStringLiteral("designmap.xml"));
    if (!map) return texts;
    // A map that is not well-formed raises before a text is added, so the list comes back empty
    // and LoadIDML turns to PackageSpreads.
    try {
        const XmlDocumentPtr document = XmlDocument::Create();
        document->LoadXml(map->bytes);
        const QList<XmlNode> references = VizuConstUtil_XML::GetChildXMLNodes(
            document->DocumentElement(),
            QStringList{QStringLiteral("idPkg:Spread"), QStringLiteral("idPkg:MasterSpread")});
        for (const XmlNode& reference : references) {
            const QString source = reference.GetAttribute(QStringLiteral("src"));
            const Entry* spread = FindEntry(entries, source);
            // One missing spread does not end the list: of three references with one missing, two
            // texts are returned. LoadIDML falls back to package order only when none at all was
            // found.
            if (!spread) {
                VizuModule_Log::LogWarning(kLoadIDML + QStringLiteral(" : The spread file \"") + source +
                                           QStringLiteral("\" named in designmap.xml is missing."));
                continue;
            }
            texts << Text(spread);
        }
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, kLoadIDML);
    }
    return texts;
}

// The spread files in package order: spreads, then master spreads.
QStringList PackageSpreads(const std::vector<Entry>& entries)
{
    QStringList spreads;
    QStringList masters;
    for (const Entry& entry : entries) {
        if (!entry.read || entry.bytes.isEmpty()) continue;
        // The test is on the start of the name, so "MasterSpreads/" does not match "Spreads/" and
        // an entry goes into one list only.
        if (IsUnder(entry.name, "Spreads/")) spreads << Text(&entry);
        if (IsUnder(entry.name, "MasterSpreads/")) masters << Text(&entry);
    }
    return spreads + masters;
}

// The page size and facing pages of the document preferences; the earlier
// values stay when the entry lacks one of its elements. False, logged, for a
// missing or malformed entry.
bool LoadDocumentPreferences(const Entry* preferences)
{
    if (!preferences || preferences->bytes.isEmpty()) {
        VizuModule_Log::LogError(kLoadIDML +
                                 QStringLiteral(" : The package has no \"Resources/Preferences.xml\"."));
        return false;
    }
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    try {
        document->LoadXml(preferences->bytes);
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, kLoadIDML);
        VizuModule_Log::LogError(kLoadIDML +
                                 QStringLiteral(" : \"Resources/Preferences.xml\" is not well-formed."));
        return false;
    }
    const XmlNode root = document->DocumentElement();
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, root.ToVariant(),
                                              QStringLiteral("Preferences XML Node"), false))
        return false;
    const XmlNode documentPreference =
        VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("DocumentPreference"));
    const XmlNode viewPreference = VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("ViewPreference"));
    // Both elements must be there before a value is taken, although the values below all come from
    // DocumentPreference. Without them the load goes on with the earlier page size.
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, documentPreference.ToVariant(),
                                              QStringLiteral("Document Preference XML Node"), false) ||
        !VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, viewPreference.ToVariant(),
                                              QStringLiteral("View Preference XML Node"), false))
        return true;
    const auto attribute = [&documentPreference](const char* name) {
        return VizuConstUtil_XML::GetAttributeValue(documentPreference, QString::fromLatin1(name));
    };
    // Any text other than "true", in whatever case, counts as no facing pages.
    QMModule_LoadInfo::g_DocumentPref_FacingPages =
        attribute("FacingPages").ToText().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    QMModule_LoadInfo::g_DocumentPref_PageWidth = attribute("PageWidth").ToInt32();
    QMModule_LoadInfo::g_DocumentPref_PageHeight = attribute("PageHeight").ToInt32();
    VizuConstUtil_Number::CheckPositiveNumber(kLoadIDML, QMModule_LoadInfo::g_DocumentPref_PageWidth,
                                              QStringLiteral("Page Width"), 0, -1);
    VizuConstUtil_Number::CheckPositiveNumber(kLoadIDML, QMModule_LoadInfo::g_DocumentPref_PageHeight,
                                              QStringLiteral("Page Height"), 0, -1);
    return true;
}

bool ReadPackage(const FolderItemPtr& package, const std::function<bool(const QString&)>& wanted,
                 std::vector<Entry>& entries, QByteArray& whole, QMAssignmentPackage::Failure& failure)
{
    // The stop check runs between entries and raises when the task is to end; the exception leaves
    // through here and LoadIDML, so a stop is never reported as an unreadable package.
    if (QMAssignmentPackage::Read(
            package, wanted, entries, failure, [] { VizuTask::CheckThreadStop(); }, &whole))
        return true;
    VizuModule_Log::LogError(kLoadIDML + QStringLiteral(" : The package \"") + package->NativePath() +
                             QStringLiteral("\" cannot be read: ") + failure.reason + QStringLiteral("."));
    return false;
}

// The key of the message that tells the user of a refused package; none for
// one that is no regular file, told as soon as it was opened.
QString RefusalKey(const QMAssignmentPackage::Failure& failure)
{
    using e_Kind = QMAssignmentPackage::Failure::e_Kind;
    if (failure.kind == e_Kind::NotRegular) return {};
    if (failure.kind == e_Kind::Damaged) return QStringLiteral("AssignmentLoad_PackageDamaged");
    // Both kinds end in the same message, as the user can do the same about them. Unreadable and
    // NotIDML share the general refusal.
    const bool large = failure.kind == e_Kind::TooLarge || failure.kind == e_Kind::OutOfMemory;
    return large ? QStringLiteral("AssignmentLoad_PackageTooLarge")
                 : QStringLiteral("AssignmentLoad_PackageRefused");
}

// Empties the collections a load filled unless the load ran to its end.
class LoadGuard
{
public:
    explicit LoadGuard(std::function<void()> empty) : m_Empty(std::move(empty)) {}
    ~LoadGuard()
    {
        // Runs on an early return and while an exception unwinds alike, so a thread stop in the
        // middle of LoadAll also leaves the collections empty.
        if (!m_Kept) m_Empty();
    }
    // A copy would hold the same callback and could empty the data a second time, after the first
    // guard was told to keep it.
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
    void Keep() { m_Kept = true; }

private:
    std::function<void()> m_Empty;
    bool m_Kept = false;
};

} // namespace

// ---- Loading ------------------------------------------------------------------------------------

void QMAssignment::Load(bool background)
{
    // Only the path that starts a task returns early. Both others, the one that finds the
    // assignment loaded and the one where a check fails, go on to the notification at the end.
    if (IsLoaded()) {
        // Set before the preview is shown and notified, since a window reads and clears its codes
        // when the notification reaches it.
        SetChanged(kChangedAll, true);
        VizuModule_WindowManager::ShowWindowAndNotify(this, QMWindowID::kPreview, true, false);
    } else if (CheckIsOpen() && CheckIsFrettlable() && CheckIsNotExported()) {
        const auto data = std::make_shared<Dictionary>();
        // shared_from_this needs the assignment to be owned by a shared_ptr. The data holds a
        // strong reference, while the QMAssignmentTask made from it keeps a weak one.
        data->SetValue(kTaskAssignmentKey, Variant(shared_from_this()));
        VizuModule_Tasks::StartTask(
            kLoadTaskKey, QStringLiteral("LoadingAssignment"), data,
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_LoadingAssignment"), false),
            background);
        return;
    }
    NotifyAllListeners(QStringLiteral("Didn't Load Assignment"));
}

bool QMAssignment::Load_TaskCallback()
{
    return Load_Action();
}

// Runs the load and turns its outcome into a result, a log entry and at most one message to the
// user. LoadAll and LoadIDML only note which package was refused and why, in the p_Refused fields
// and p_RefusalKey. A thread stop is not caught here and passes on to the task.
bool QMAssignment::Load_Action()
{
    bool loaded = false;
    p_RefusedPackage.reset();
    try {
        loaded = LoadAll();
    } catch (const std::bad_alloc&) {
        // The load's guard has emptied what it filled.
        VizuModule_Log::LogError(kLoadAction + QStringLiteral(" : There is not enough memory to load it."));
        // Memory that runs out inside LoadIDML is handled there; this covers the rest of the load,
        // such as the notes or the windows. The edited package is then the one named to the user.
        p_RefusedPackage = GetFolderItem(QStringLiteral("FrettledFile"));
        p_RefusalKey = RefusalKey({QMAssignmentPackage::Failure::e_Kind::OutOfMemory, QString(), QString()});
        p_RefusedEntry.clear();
    }
    if (!loaded) {
        VizuModule_Log::LogError(kLoadAction + QStringLiteral(" : Failed to load Assignment."));
        // When a load broke off part way, p_Loaded was not set yet and ClearLoad returns at once;
        // the guard in LoadAll has done the emptying.
        ClearLoad();
    }
    // Told once the packages' bytes are gone.
    if (p_RefusedPackage) TellRefusedPackage();
    p_RefusedPackage.reset();
    return loaded;
}

void QMAssignment::TellRefusedPackage()
{
    // An empty key means the user has been told already, see RefusalKey. Callers make sure that
    // p_RefusedPackage is set, as its name is read below.
    if (p_RefusalKey.isEmpty()) return;
    VizuModule_Alert::AlertError(VizuConstUtil_Language::GetTextMessage(p_RefusalKey, false)
                                     .replace(QStringLiteral("%1%"), p_RefusedPackage->Name())
                                     .replace(QStringLiteral("%2%"), p_RefusedEntry),
                                 true, QString(), QString());
}

// Fills the collections in order: packages, notes, then selection and windows. p_Loaded is set
// only at the very end, so until then the assignment counts as not loaded and the guard undoes
// whatever was filled.
bool QMAssignment::LoadAll()
{
    bool loaded = false;
    if (CheckIsOpen() && CheckIsFrettlable() && CheckIsNotLoaded()) {
        // Created before the first collection is touched, so each later way out passes through it.
        // The windows are cleared before the data they show.
        LoadGuard guard([this] {
            ClearWindows();
            EmptyLoadedData();
        });
        // Load turns an exported assignment away before it starts a task, so this meets a mark set
        // since then or a direct call of Load_Action. It is saved at once and stays cleared even
        // if the load fails.
        if (IsExported()) {
            VizuModule_Log::LogWarning(
                kLoadAction +
                QStringLiteral(" : Assignment is marked as exported. Marking it as not exported now."));
            SetPref(QStringLiteral("Exported"), Variant(false));
            SavePrefs();
        }
        // The collections are emptied and refilled but not replaced, so the objects handed over
        // here are the ones the load fills.
        QMModule_FTC::Setup(p_CombStyles);
        FTSpecialChar::Setup(p_Stories);
        EmptyLoadedData();
        const FolderItemPtr original = GetFolderItem(QStringLiteral("OriginalFile"));
        const FolderItemPtr edited = GetFolderItem(QStringLiteral("FrettledFile"));
        loaded = VizuModule_FolderItem::CheckFile(kLoadAction, original, QStringLiteral("Original File"),
                                                  State::Readable) &&
                 VizuModule_FolderItem::CheckFile(kLoadAction, edited, QStringLiteral("Frettled File"),
                                                  State::Readable) &&
                 LoadIDML(original, edited);
        if (loaded) {
            loaded = LoadNotes();
        }
        if (loaded) {
            // The last point at which this method itself asks for a stop; from here the load goes
            // on to the windows and p_Loaded.
            VizuTask::CheckThreadStop();
            p_Spreads->SelectFirstSpread();
            LoadWindows();
            VizuModule_WindowManager::ShowWindowAndNotify(this, QMWindowID::kPreview, true, false);
            p_EditedStories.clear();
            RememberStoryLocks();
            p_Loaded = true;
            guard.Keep();
        }
    }
    return loaded;
}

// True means that the load may go on: with notes, without any, or with damaged ones moved out of
// the way. False, which fails the whole load, is kept for a file that cannot be read or moved,
// because its contents would otherwise be lost at a save.
bool QMAssignment::LoadNotes()
{
    const FolderItemPtr notes = GetFolderItem(QStringLiteral("NotesFile"));
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadAction, Variant(notes), QStringLiteral("Notes File"),
                                              false) ||
        !notes->Exists())
        return true;
    // Notes that cannot be read must not be taken for none: a save would delete them.
    const bool regular = notes->IsRegularFile();
    if (!regular) VizuModule_FolderItem::TellNotRegular(notes);
    if (!regular || !VizuModule_FolderItem::CheckFile(kLoadAction, notes, QStringLiteral("Notes File"),
                                                      State::Readable)) {
        VizuModule_Log::LogError(kLoadAction + QStringLiteral(" : The notes file \"") + notes->NativePath() +
                                 QStringLiteral("\" cannot be read."));
        return false;
    }
    QFile file;
    const bool opened = VizuModule_FolderItem::OpenToRead(notes, file) == FileRead::e_Opened::Opened;
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    // readAll reports no failure of its own and returns what it got, so the error is asked for
    // separately. Without this, a read broken off half way would pass for damaged or blank notes.
    if (!opened || file.error() != QFileDevice::NoError) {
        VizuModule_Log::LogError(kLoadAction + QStringLiteral(" : The notes file \"") + notes->NativePath() +
                                 QStringLiteral("\" cannot be read."));
        return false;
    }
    // Read in the encoding they declare, as another program may have written them.
    const std::optional<QString> text = XmlEncoding::Decode(bytes);
    // Three cases meet here: blank text is an assignment without notes, text that loads is taken,
    // and bytes that cannot be decoded or text that does not load go on to be put aside.
    if (text && (text->trimmed().isEmpty() || p_Notes->Load(*text))) return true;
    // Drops whatever the failed Load may already have added.
    p_Notes->Clear();
    // Damaged notes are kept aside under a name of their own, so that a save
    // writes a new file instead of over them; the stories open all the same.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = notes->Name() + QStringLiteral("-damaged-") + stamp;
    // QFile::rename does not replace an existing file, so a free name is looked for first. With
    // the plain stamp taken, the names tried end in "-2", then "-3" and so on. SetAsideNotes finds
    // these files by the same "-damaged-" part, so a change to it belongs in both places.
    for (int n = 2; p_RootFolder->Child(aside)->Exists() || p_RootFolder->Child(aside)->IsSymbolicLink(); ++n)
        aside = notes->Name() + QStringLiteral("-damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // If the file cannot be moved the load fails, since a later save would write over the damaged
    // notes.
    if (!QFile::rename(notes->NativePath(), p_RootFolder->Child(aside)->NativePath())) {
        VizuModule_Log::LogError(kLoadAction + QStringLiteral(" : The notes file \"") + notes->NativePath() +
                                 QStringLiteral("\" cannot be read and cannot be put aside."));
        return false;
    }
    VizuModule_Log::LogWarning(kLoadAction + QStringLiteral(" : The notes file \"") + notes->NativePath() +
                               QStringLiteral("\" cannot be read; it was put aside as \"") + aside +
                               QStringLiteral("\"."));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(aside));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    QStringLiteral("NotesFileDamaged"), true, QStringLiteral("OK"), QString(),
                                    QString(), values);
    return true;
}

// Reads both packages, then fills spreads, colors, styles and stories from them. The work sits in
// a lambda so that both entry lists are freed on each way out, before the outcome is noted in the
// p_Refused fields. A package refused or too large for memory sets refused; other failures are
// only logged.
bool QMAssignment::LoadIDML(const FolderItemPtr& original, const FolderItemPtr& edited)
{
    p_StoryEntries.clear();
    FolderItemPtr refused;
    QMAssignmentPackage::Failure failure;
    const bool loaded = [&]() -> bool {
        std::vector<Entry> originalEntries;
        std::vector<Entry> editedEntries;
        try {
            // Both packages are kept as read: a save elsewhere needs them when their folder has gone.
            if (!ReadPackage(original, IsOriginalWanted, originalEntries, p_OriginalPackageBytes, failure)) {
                refused = original;
                return false;
            }
            if (edited && !ReadPackage(edited, IsStory, editedEntries, p_EditedPackageBytes, failure)) {
                refused = edited;
                return false;
            }
            // Only an assignment whose packages can be read is written to.
            SavePrefsIfChanged();
            // refused stays null here, so missing or malformed preferences end the load with a log
            // entry and no message from TellRefusedPackage.
            if (!LoadDocumentPreferences(
                    FindEntry(originalEntries, QStringLiteral("Resources/Preferences.xml"))))
                return false;
            VizuTask::CheckThreadStop();
            QStringList spreads = DesignMapSpreads(originalEntries);
            // Used when designmap.xml is missing, malformed or names no spread that the package
            // holds.
            if (spreads.isEmpty()) spreads = PackageSpreads(originalEntries);
            p_Spreads->LoadArray(spreads);
            VizuTask::CheckThreadStop();
            const QString graphic = Text(FindEntry(originalEntries, QStringLiteral("Resources/Graphic.xml")));
            p_Colors->Load(graphic);
            const QString styles = Text(FindEntry(originalEntries, QStringLiteral("Resources/Styles.xml")));
            p_Styles->Load(styles);
            VizuTask::CheckThreadStop();
            // Originals go into the list first and the edited stories after them;
            // LoadReadableStories builds its list in the same order, so the two should be changed
            // together.
            QStringList stories;
            for (const Entry& entry : originalEntries)
                if (IsStory(entry.name) && !entry.bytes.isEmpty()) stories << Text(&entry);
            for (const Entry& entry : editedEntries) {
                if (!IsStory(entry.name) || entry.bytes.isEmpty()) continue;
                stories << Text(&entry);
                const QString id = QMAssignmentPackage::StoryID(entry.bytes);
                // Maps a story's ID, folded in case, to the entry it came from: ID "u1A3" in
                // "Stories/Story_u1A3.xml" is stored under "u1a3". Lookups have to fold the ID
                // likewise. A story without an ID gets no place in the map.
                if (!id.isEmpty()) p_StoryEntries.insert(id.toCaseFolded(), entry.name);
            }
            // One damaged story file must not take the others with it: they are
            // read again without it, and it is shown by its original, unreadable.
            if (!p_Stories->LoadArray(stories)) LoadReadableStories(originalEntries, editedEntries);
            VizuTask::CheckThreadStop();
        } catch (const ThreadEndException&) {
            // Stands ahead of the other handlers so that none of them can take a stop for a failed
            // load; the lines after the lambda are skipped then.
            throw;
        } catch (const RuntimeException& e) {
            VizuModule_Log::Print(e, kLoadIDML);
            return false;
        } catch (const std::bad_alloc&) {
            // Within the bounds and still more than this process can hold now.
            refused = edited ? edited : original;
            failure = {QMAssignmentPackage::Failure::e_Kind::OutOfMemory,
                       QStringLiteral("there is not enough memory to load it"), QString()};
            VizuModule_Log::LogError(kLoadIDML + QStringLiteral(" : The package \"") + refused->NativePath() +
                                     QStringLiteral("\" cannot be loaded: ") + failure.reason +
                                     QStringLiteral("."));
            return false;
        }
        return true;
    }();
    // A failed load must not leave story entries behind that name files of a package not in use.
    if (!loaded) p_StoryEntries.clear();
    p_RefusedPackage = refused;
    // Also reached after success, when the kind is None and the key is the general refusal. That
    // has no effect, as p_RefusedPackage is null then and Load_Action tells nothing.
    p_RefusalKey = RefusalKey(failure);
    p_RefusedEntry = failure.entry;
    return loaded;
}

// Builds the story list again after LoadArray refused it whole. Each file is parsed alone to find
// the damaged ones: a damaged original is left out, and a damaged edited story is replaced by its
// original where there is a readable one. Stories shown that way are marked unreadable, and the
// user gets a single message naming all files concerned.
void QMAssignment::LoadReadableStories(const std::vector<QMAssignmentPackage::Entry>& originals,
                                       const std::vector<QMAssignmentPackage::Entry>& edited)
{
    // Parses only to learn whether it can be done; the document is thrown away and the text is
    // parsed again by LoadArray.
    const auto readable = [](const Entry& entry) {
        try {
            XmlDocument::Create(Text(&entry));
            return true;
        } catch (const XmlException&) {
            return false;
        }
    };
    QStringList stories;
    QHash<QString, QString> originalByID;
    QStringList unreadable;
    for (const Entry& entry : originals) {
        if (!IsStory(entry.name) || entry.bytes.isEmpty()) continue;
        if (!readable(entry)) {
            unreadable << entry.name;
            continue;
        }
        stories << Text(&entry);
        // A story without an ID lands under an empty key, so the lookup below must test that the
        // ID is not empty before it trusts a match.
        originalByID.insert(QMAssignmentPackage::StoryID(entry.bytes).toCaseFolded(), Text(&entry));
    }
    std::set<QString> shownByOriginal;
    for (const Entry& entry : edited) {
        if (!IsStory(entry.name) || entry.bytes.isEmpty()) continue;
        if (readable(entry)) {
            stories << Text(&entry);
            continue;
        }
        // Without an ID there is no original to stand in: the story is then missing from the list,
        // and the message names its file.
        const QString id = QMAssignmentPackage::StoryID(entry.bytes);
        // An edited package copied from a damaged original holds the same damage: told once.
        if (!unreadable.contains(entry.name, Qt::CaseInsensitive))
            unreadable << (id.isEmpty() ? entry.name : id);
        VizuModule_Log::LogError(kLoadIDML + QStringLiteral(" : The story file \"") + entry.name +
                                 QStringLiteral("\" cannot be read; it is kept as it is."));
        // Its original stands in for it, never written back (the entry keeps its bytes).
        if (const auto found = originalByID.constFind(id.toCaseFolded());
            !id.isEmpty() && found != originalByID.cend()) {
            // This adds the original's text a second time, in the place where the edited story
            // would have stood.
            stories << *found;
            shownByOriginal.insert(id.toCaseFolded());
        }
    }
    p_Stories->LoadArray(stories);
    // The footnotes and cells inside such a story are written with it, that is never.
    for (const VizuDataObjPtr& data : p_Stories->GetDataValues())
        if (const auto story = std::dynamic_pointer_cast<QMStory>(data);
            story && shownByOriginal.contains(FileStoryID(story->GetID().ToText())))
            story->SetUnreadable(true);
    // Empty when each story parses alone although LoadArray refused them together; there is no
    // file to name then.
    if (unreadable.isEmpty()) return;
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(unreadable.join(QStringLiteral(", "))));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    QStringLiteral("StoriesUnreadable"), true, QStringLiteral("OK"),
                                    QString(), QString(), values);
}

// ---- Forgetting ----------------------------------------------------------------------------------

void QMAssignment::EmptyLoadedData()
{
    // Unlike ClearLoad this does not look at p_Loaded, so it also empties a load that broke off
    // half way. The loaded and dirty flags, the load info and the windows are left to the callers.
    if (p_Actions) p_Actions->Clear();
    for (const std::shared_ptr<VizuDataSet>& set :
         {std::static_pointer_cast<VizuDataSet>(p_CombStyles),
          std::static_pointer_cast<VizuDataSet>(p_Styles), std::static_pointer_cast<VizuDataSet>(p_Spreads),
          std::static_pointer_cast<VizuDataSet>(p_Stories), std::static_pointer_cast<VizuDataSet>(p_Notes),
          std::static_pointer_cast<VizuDataSet>(p_Colors)})
        if (set) set->Clear();
    p_StoryEntries.clear();
    p_EditedStories.clear();
    p_SavedLocks.clear();
    p_OriginalPackageBytes.clear();
    p_EditedPackageBytes.clear();
}

void QMAssignment::ClearLoad()
{
    // The three levels build on each other: Clear calls ClearOpen, which calls this. Each of the
    // two lower ones does nothing when its flag is off, so repeated calls do no harm.
    if (!p_Loaded) return;
    QMModule_LoadInfo::Clear();
    if (p_Actions) p_Actions->Clear();
    for (const std::shared_ptr<VizuDataSet>& set :
         {std::static_pointer_cast<VizuDataSet>(p_CombStyles),
          std::static_pointer_cast<VizuDataSet>(p_Styles), std::static_pointer_cast<VizuDataSet>(p_Spreads),
          std::static_pointer_cast<VizuDataSet>(p_Stories), std::static_pointer_cast<VizuDataSet>(p_Notes)})
        if (set) set->Clear();
    p_StoryEntries.clear();
    p_EditedStories.clear();
    p_SavedLocks.clear();
    p_OriginalPackageBytes.clear();
    p_EditedPackageBytes.clear();
    // The flags change before the windows are cleared, so code that runs then already finds the
    // assignment not loaded.
    p_Loaded = false;
    p_Dirty = false;
    ClearWindows();
}

void QMAssignment::ClearOpen()
{
    if (!p_Open) return;
    // The load goes first, while the folder and the preferences are still there.
    ClearLoad();
    ClearChanges();
    p_Open = false;
    p_RootFolder.reset();
    p_BaseAssignment.reset();
    // The dictionary is emptied and kept, not dropped, so p_Prefs is never null after this.
    if (!p_Prefs) {
        VizuModule_Log::LogWarning(QStringLiteral("QMAssignment.ClearOpen : Preferences dictionary is nil."));
        p_Prefs = std::make_shared<Dictionary>();
    }
    p_Prefs->Clear();
    p_PrefsFile.reset();
    ClearVirtualVolume();
}

void QMAssignment::Clear()
{
    // Listeners are dropped last, so they are still attached while the assignment closes.
    ClearOpen();
    p_Listeners.clear();
}

// ---- Tasks ---------------------------------------------------------------------------------------

bool QMAssignment::RunTask(const Variant& key, const std::shared_ptr<QMAssignment>& assignment)
{
    // Reached with null when the assignment was destroyed before its task ran, as the task holds
    // it only weakly.
    if (!assignment) {
        VizuModule_Log::LogError(QStringLiteral("QMAssignment.RunTask : The task names no assignment."));
        return false;
    }
    switch (key.ToInt32()) {
    case kLoadTaskKey:
        return assignment->Load_TaskCallback();
    case kSaveTaskKey:
        return assignment->Save_TaskCallback();
    default:
        return false;
    }
}

void QMAssignment::EndTask(const Variant& key, const std::shared_ptr<QMAssignment>& assignment)
{
    // The end of a save task changes nothing here.
    if (key.ToInt32() != kLoadTaskKey || !assignment) return;
    // ClearLoad acts only on a load that had finished. For one stopped before p_Loaded was set it
    // returns at once, and the next two calls remove the windows and the half-filled data.
    assignment->ClearLoad();
    assignment->ClearWindows();
    assignment->EmptyLoadedData();
    // The session may be gone by now; if not, it is marked as changed so that it takes note of the
    // assignment's new state.
    if (const auto session = assignment->p_Session.lock())
        session->SetChanged(QMSessionObj::kChangedAssignment, true);
}
