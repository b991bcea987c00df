// A lone assignment loaded from its two packages, its windows and change
// codes, saved back into its edited package, reverted, closed, exported and
// imported.
#include "library/core/VizuConstUtil_Language.h"
#include "library/tasks/VizuTask.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMWindowIDs.h"
#include "model/spreads/QMSpreads.h"
#include "model/styles/QMColors.h"
#include "tests/common/DamagedZip.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/MemoryLimit.h"
#include "tests/common/PipeInPlace.h"
#include "tests/common/RawZip.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <sys/stat.h>

using namespace assignmenttest;
using e_Level = VizuModule_Log::e_Level;

namespace {

// Asks for the six window IDs in a fixed order, so the list shows which windows are registered but
// not the order in which they were made. An ID with no registered window is passed over, and an
// empty list therefore means that none of the six is registered.
QStringList RegisteredNames(QMAssignment& assignment)
{
    QStringList names;
    // This is the order in which a load makes the windows, with 106 between 102 and 103, so the
    // result can be compared directly with the names a load should yield.
    for (const int id : {101, 102, 106, 103, 104, 105})
        if (VizuModule_WindowManager::GetRegisteredWindow(&assignment, id))
            names << VizuModule_WindowManager::GetWindowName(id, &assignment);
    return names;
}

// The entries whose data differ between two packages, and the entries only one holds.
QStringList ChangedEntries(const QString& before, const QString& after)
{
    // Entries are matched by name, not by position, so a mere change of order is not reported. An
    // entry that only the later package holds is listed under its name. One that only the earlier
    // package holds shows just through the count: with ten entries before and nine after, the list
    // ends in "(entry count)". An empty list is what the tests read as an unchanged package.
    QStringList changed;
    const std::vector<qmtest::PackageEntry> a = qmtest::ReadPackage(before);
    const std::vector<qmtest::PackageEntry> b = qmtest::ReadPackage(after);
    for (const qmtest::PackageEntry& entry : b) {
        const auto found =
            std::find_if(a.begin(), a.end(), [&](const auto& e) { return e.name == entry.name; });
        if (found == a.end() || found->bytes != entry.bytes) changed << entry.name;
    }
    if (a.size() != b.size()) changed << QStringLiteral("(entry count)");
    return changed;
}

QString EditedText(QMStory& story)
{
    return story.GetContents(false);
}

} // namespace

// The checks follow one assignment through load, notification, a second load, ClearLoad and Clear.
// Each step starts from the state the last one left, so they cannot be reordered freely.
TEST_F(LoneAssignment, ALoadFillsEveryCollectionMakesTheWindowsAndShowsThePreview)
{
    ASSERT_TRUE(Open());
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(assignment->Load_Action());
    EXPECT_TRUE(assignment->IsLoaded());
    // GetDataBound gives the last index, not the count: four stories would give 3, and an empty
    // collection gives -1. That is why 1 is added before the comparison with the number of IDs.
    EXPECT_EQ(Stories()->GetDataBound() + 1, StoryIDsOfPackage().size());
    // A bound of 2 means three spreads, at indexes 0 to 2. Index 0 is the master, so the current
    // index checked below is 1.
    EXPECT_EQ(assignment->cp_Spreads()->GetDataBound(), 2);
    EXPECT_GE(assignment->cp_Colors()->GetDataBound(), 0);
    EXPECT_EQ(assignment->cp_Spreads()->GetCurrentIdx(), 1) << "the first spread after the master";
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageWidth, 612);
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentPref_FacingPages);
    EXPECT_EQ(RegisteredNames(*assignment), QStringList({"0_Preview", "0_Properties", "0_Frettling",
                                                         "0_StoryList", "0_StyleList", "0_SpreadList"}));
    // The six windows in the order they were made, then the notification log.
    const auto& listeners = assignment->GetListeners();
    // Six windows and one log make seven. The log is no QMAssignmentWindow, so the dynamic_cast
    // below yields null for it and the collected order holds six IDs.
    ASSERT_EQ(listeners.size(), 7U);
    std::vector<int32_t> order;
    for (VizuListenerObj* listener : listeners)
        if (auto* window = dynamic_cast<QMAssignmentWindow*>(listener)) order.push_back(window->WindowID());
    EXPECT_EQ(order, std::vector<int32_t>({101, 102, 106, 103, 104, 105}));
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kPreview));

    // The preview shown set every code; each window reads and clears its own.
    for (const int code : {3, 4, 5, 6, 7, 8, 9})
        EXPECT_TRUE(assignment->HasChangedFor(code)) << code;
    // The listeners are called one by one here, not through NotifyAllListeners, so that the codes
    // are still set while the windows read them and ReadCodes can be gathered afterwards.
    for (VizuListenerObj* listener : listeners)
        listener->Notify(QStringLiteral("Loaded"));
    std::vector<int32_t> read;
    for (VizuListenerObj* listener : listeners)
        if (auto* window = dynamic_cast<QMAssignmentWindow*>(listener))
            for (const int32_t code : window->ReadCodes())
                read.push_back(code);
    // The codes of the windows are strung together in listener order, so this one list checks both
    // which codes are read and which window comes first. Neither 5 nor 7 is in it.
    EXPECT_EQ(read, std::vector<int32_t>({3, 0, 1, 2, 6, 4, 8, 9}));
    // Once the assignment itself has notified its listeners, the codes that a window reads must be
    // off again. Code 5 stays on, as the check below shows, so a code without a reader outlasts a
    // notification.
    assignment->NotifyAllListeners(QStringLiteral("Done"));
    for (const int code : {3, 4, 6, 8, 9})
        EXPECT_FALSE(assignment->HasChangedFor(code)) << code;
    EXPECT_TRUE(assignment->HasChangedFor(5)) << "read by no window";

    EXPECT_EQ(assignment->GetTitle(), "Assignment");
    // The asterisk before the name is the mark of unsaved changes. It comes from SetDirty alone,
    // as nothing has been edited here.
    assignment->SetDirty();
    EXPECT_EQ(assignment->GetTitle(), "*Assignment");

    // A second load only refreshes.
    session->messages.clear();
    // The assignment is still loaded, so this call reports "Didn't Load Assignment" to the
    // session. The messages were cleared first so that the list can be compared whole.
    assignment->Load(false);
    EXPECT_EQ(session->messages, QStringList{"Didn't Load Assignment"});
    EXPECT_FALSE(assignment->HasChangedFor(1000)) << "cleared by the notification";

    // ClearLoad undoes the load: the windows are no longer registered and the dirty mark set above
    // is gone, with no question asked. The listener list is checked only after Clear.
    assignment->ClearLoad();
    EXPECT_TRUE(RegisteredNames(*assignment).isEmpty());
    EXPECT_FALSE(assignment->IsDirty());
    assignment->Clear();
    EXPECT_TRUE(assignment->GetListeners().empty());
}

// Showing the preview brings back the companion windows whose preference is on, and hiding it
// takes them all away without touching those preferences. The test sets the preferences through
// SetWindowShowing and then switches window 101.
TEST_F(LoneAssignment, ShowingAndHidingThePreviewBringsItsCompanions)
{
    OpenAndLoad();
    // The preference is turned on first so that the next call has something to turn off. Were it
    // off already, reading false afterwards would prove nothing.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.7_WindowShow_StyleList"), false, true,
                                        Variant(true));
    assignment->SetWindowShowing(104, false);
    EXPECT_FALSE(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.2.7_WindowShow_StyleList"), false).ToBool());
    assignment->SetWindowShowing(103, true);
    assignment->SetWindowShowing(105, true);
    // By now the story list (103) and the spread list (105) are wanted and the style list (104) is
    // not. Showing the preview must lead to just that state.
    assignment->SetWindowShowing(101, true);
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kStoryList));
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kStyleList));
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kSpreadList));
    // Hiding the preview hides its companions as well, 106 among them. The story list's preference
    // must still read true afterwards, or the next showing of the preview would not bring that
    // window back.
    assignment->SetWindowShowing(101, false);
    for (const int id : {103, 104, 105, 106})
        EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), id)) << id;
    EXPECT_TRUE(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.2.7_WindowShow_StoryList"), false).ToBool());

    // Identifiers the assignment does not know are the session's.
    EXPECT_EQ(assignment->GetWindowName(7), "0_Session7");
    // The codes set by the calls above are cleared, so that any code found on below could come
    // only from showing window 102. None of the listed ones may be set by it.
    assignment->ClearChanges();
    assignment->SetWindowShowing(102, true);
    for (const int code : {0, 1, 2, 3, 4, 6, 8, 9, 1000})
        EXPECT_FALSE(assignment->HasChangedFor(code)) << code;
}

// Each case spoils the folder in one way, expects the load to fail with nothing kept, and then
// restores the folder. The same assignment object is opened and closed anew for each case.
TEST_F(LoneAssignment, HostilePackagesFailTheLoadAndLeaveNothingLoaded)
{
    // An entries function makes a real package, and a null one makes a plain file that begins with
    // "PK" but is no archive. An entryLimit of 0 goes with the cases that are not about the size
    // of an entry.
    struct Case
    {
        const char* what;
        const char* file;
        std::function<std::vector<qmtest::PackageEntry>()> entries; // nil: no zip at all
        int64_t entryLimit = 0;
        // A folder where the notes file should be: notes that cannot be read are not taken for none.
        bool notesFolder = false;
    };
    // Gives back a function, so the package is put together when its case runs. The name is
    // captured as a pointer, which holds because the callers pass string literals.
    const auto without = [](const char* name) {
        return [name] {
            std::vector<qmtest::PackageEntry> entries = PackageEntries();
            std::erase_if(entries, [name](const auto& entry) { return entry.name == QLatin1String(name); });
            return entries;
        };
    };
    // Drops an entry of that name, if there is one, before adding the new one, so the package
    // never gets two of the same name. The new entry goes last, whatever place the old one had.
    const auto with = [](const char* name, QByteArray bytes) {
        return [name, bytes] {
            std::vector<qmtest::PackageEntry> entries = PackageEntries();
            std::erase_if(entries, [name](const auto& entry) { return entry.name == QLatin1String(name); });
            entries.push_back({QString::fromLatin1(name), bytes});
            return entries;
        };
    };
    const auto all = [] { return PackageEntries(); };
    const std::vector<Case> cases{
        {"an original that is no zip", "Original.idml", nullptr},
        {"an edited package that is no zip", "Frettled.idml", nullptr},
        {"an entry past the bounds", "Original.idml", all, 1000},
        {"an entry outside the package", "Frettled.idml", with("../Stories/Story_x.xml", "<x/>")},
        {"no document preferences", "Original.idml", without("Resources/Preferences.xml")},
        {"document preferences that are no XML", "Original.idml",
         with("Resources/Preferences.xml", "<idPkg:Preferences")},
        {"notes that cannot be read", "Original.idml", all, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Open());
        }
        const bool written = c.entries ? qmtest::WritePackage(Path(c.file), c.entries())
                                       : WriteFile(Path(c.file), "PK but no archive");
        ASSERT_TRUE(written);
        if (c.notesFolder) {
            ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Notes.xml")));
        }
        // The limit is a setting of the class, not of this assignment, so it outlasts the load. It
        // is set after the package has been written and put back to 0 before the next case.
        QMAssignmentPackage::Testing::SetMaxEntryBytes(c.entryLimit);
        VizuModule_Log::TestCapture log;
        // A failed load must leave the same state as no load at all: not loaded, a bound of -1 in
        // each collection checked, and no window registered. A load that stopped halfway would
        // show up in one of these.
        EXPECT_FALSE(assignment->Load_Action());
        EXPECT_TRUE(log.Contains(e_Level::Error, "QMAssignment.Load_Action : Failed to load Assignment."));
        EXPECT_FALSE(assignment->IsLoaded());
        EXPECT_EQ(Stories()->GetDataBound(), -1);
        EXPECT_EQ(assignment->cp_Spreads()->GetDataBound(), -1);
        EXPECT_EQ(assignment->cp_Colors()->GetDataBound(), -1);
        EXPECT_TRUE(RegisteredNames(*assignment).isEmpty());
        // From here the case is undone: limit, notes folder, original package and edited package.
        // Without this the next case could fail for the reason of the one before it. Removing a
        // folder or file that this case did not make does no harm, so the results are not checked.
        QMAssignmentPackage::Testing::SetMaxEntryBytes(0);
        QDir(Path("Notes.xml")).removeRecursively();
        ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), PackageEntries()));
        QFile::remove(Path("Frettled.idml"));
        VizuModule_Log::TestCapture quiet;
        // The argument closes without asking, so no dialog can hold up the loop. The next case
        // opens the assignment again.
        ASSERT_TRUE(assignment->Close(true));
    }
}

// Each case is checked from two sides: the log must give the exact reason, and the user must be
// told once, with the name of the file at fault. The loads run under a memory limit, so a package
// that was unpacked before being refused could not pass unseen.
TEST_F(LoneAssignment, APackageThatIsNoSoundIDMLOrUnpacksPastTheBoundsIsRefusedWithItsName)
{
    // The packages' files, written as the case makes them.
    const auto with = [](std::function<void(std::vector<qmtest::PackageEntry>&)> change) {
        // The change is applied to a fresh set of entries at each call, so no case sees what
        // another did to its package.
        return [change](const QString& path) {
            std::vector<qmtest::PackageEntry> entries = PackageEntries();
            change(entries);
            return qmtest::WritePackage(path, entries);
        };
    };
    // Adds stories to the sound entries and writes the zip through WriteRawZip, which takes the
    // entries with their stated sizes. That lets a case state a size that is not the real one. The
    // sound entries come first, so the mimetype keeps its place and is not what the load objects
    // to.
    const auto stories = [](std::vector<qmtest::RawZipEntry> stories) {
        return [stories](const QString& path) {
            std::vector<qmtest::RawZipEntry> entries;
            for (const qmtest::PackageEntry& entry : PackageEntries())
                entries.push_back(qmtest::StoredEntry(entry.name.toUtf8(), entry.bytes));
            entries.insert(entries.end(), stories.begin(), stories.end());
            return qmtest::WriteRawZip(path, entries);
        };
    };
    // The size is worked out in uint32_t. For 250 it is 250 * 1024 * 1024 - 300 = 262,143,700,
    // well within its range, and the whole entry stays a little under the round figure.
    const auto zeros = [](const char* name, uint32_t mebibytes) {
        return qmtest::ZeroBombEntry(name, mebibytes * 1024 * 1024 - 300);
    };
    // One entry is made and copied twelve times, which saves deflating the zeros again for each.
    // The copies share one name until the loop below calls them Story_b0 to Story_b11.
    std::vector<qmtest::RawZipEntry> twelve(12, zeros("Stories/Story_b.xml", 250));
    for (size_t i = 0; i < twelve.size(); ++i)
        twelve[i].name = "Stories/Story_b" + QByteArray::number(qulonglong{i}) + ".xml";
    // A story all of whose bulk is a comment: quick to load where it may be.
    const QByteArray bulky =
        TextStory(QStringLiteral("uz"), QStringLiteral("bulky"))
            .toUtf8()
            .replace("<Story ", "<!--" + QByteArray(20 * 1024 * 1024 - 4096, ' ') + "--><Story ");
    // The cast comes before the shift so that the shift is done in rlim_t. The value is
    // 1,073,741,824 bytes.
    const rlim_t gibibyte = rlim_t{1} << 30;
    // why is looked for in the log, while told is the key of the text shown to the user. room is
    // the memory the load may take. Its default can use gibibyte inside a local struct only
    // because that is a constant known at compile time.
    struct Case
    {
        const char* what;
        const char* file;
        std::function<bool(const QString&)> write;
        QString why;
        QString told;
        rlim_t room = gibibyte;
    };
    const QString refused = QStringLiteral("AssignmentLoad_PackageRefused");
    const QString tooLarge = QStringLiteral("AssignmentLoad_PackageTooLarge");
    // The first four cases break a rule about the mimetype entry and are refused as unsound; the
    // others are too large. Twelve stories are refused for one entry of 250 MiB, the two of 40 MiB
    // for their sum of 80 MiB. The bulky story must stay last, since the end of the test takes it
    // with cases.back().
    const std::vector<Case> cases = {
        {"an edited package that says it is a PDF", "Frettled.idml",
         with([](auto& entries) { entries.front().bytes = "application/pdf"; }),
         QStringLiteral("\"mimetype\" does not read"), refused},
        {"an original with an empty mimetype", "Original.idml",
         with([](auto& entries) { entries.front().bytes.clear(); }), QStringLiteral("\"mimetype\" is empty"),
         refused},
        {"an original without a mimetype", "Original.idml",
         with([](auto& entries) { entries.erase(entries.begin()); }),
         QStringLiteral("it has no \"mimetype\" entry"), refused},
        {"an edited package whose mimetype comes second", "Frettled.idml",
         with([](auto& entries) { std::swap(entries[0], entries[1]); }),
         QStringLiteral("\"mimetype\" is not its first entry"), refused},
        {"twelve stories of 250 MiB in a few MiB", "Frettled.idml", stories(twelve),
         QStringLiteral("unpacks to 250 MiB, more than the"), tooLarge},
        {"two stories of 40 MiB", "Frettled.idml",
         stories({zeros("Stories/Story_b0.xml", 40), zeros("Stories/Story_b1.xml", 40)}),
         QStringLiteral("its entries unpack to more than the"), tooLarge},
        {"a story that says it is small and unpacks to 250 MiB", "Frettled.idml", stories({[&] {
             // The header states 1000 bytes while the data unpacks to about 250 MiB. A check of
             // the stated sizes lets this entry by, so the refusal has to come during the
             // unpacking, as the expected reason says.
             qmtest::RawZipEntry entry = zeros("Stories/Story_b0.xml", 250);
             entry.statedSize = 1000;
             return entry;
         }()}),
         QStringLiteral("Stories/Story_b0.xml\" cannot be unpacked: entry is larger than allowed"), tooLarge},
        {"a story of 20 MiB with 256 MiB to spare", "Frettled.idml",
         stories({qmtest::StoredEntry("Stories/Story_uz.xml", bulky)}),
         QStringLiteral("a package may take here"), tooLarge, gibibyte / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Open());
        }
        ASSERT_TRUE(c.write(Path(c.file)));
        asked.clear();
        VizuModule_Log::TestCapture log;
        {
            // The limit covers the load alone. It is lifted at the end of the block, before the
            // checks below join the log and look up texts, which need memory of their own.
            const qmtest::MemoryLimit limit(c.room);
            EXPECT_FALSE(assignment->Load_Action());
        }
        EXPECT_TRUE(log.Messages().join(QLatin1Char('\n')).contains(c.why))
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(assignment->IsLoaded());
        EXPECT_EQ(Stories()->GetDataBound(), -1);
        ASSERT_EQ(asked.size(), 1u);
        // The expected text is the whole language entry with the file name put in for %1%. The
        // dialog's message is just its first part, hence startsWith and not an equal comparison.
        const QString told = VizuConstUtil_Language::GetTextMessage(c.told, false)
                                 .replace(QStringLiteral("%1%"), QString::fromLatin1(c.file));
        EXPECT_TRUE(told.startsWith(asked.front().message)) << asked.front().message.toStdString();
        ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), PackageEntries()));
        QFile::remove(Path("Frettled.idml"));
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Close(true));
    }

    // The bulky story loads where there is memory to spare for it.
    ASSERT_TRUE(Open());
    // Writes the story that was refused a moment ago, this time with no MemoryLimit in force. Its
    // success shows that the refusal came from the memory to spare and not from the story itself.
    ASSERT_TRUE(cases.back().write(Path("Frettled.idml")));
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(assignment->Load_Action());
}

// A pipe in the place of a file the load reads (a package, the notes): the
// load ends at once without it, nothing of it loaded, the user is told once
// which file cannot be read, and nothing is written in its place.
TEST_F(LoneAssignment, APipeInThePlaceOfAFileTheLoadReadsEndsTheLoadAndIsTold)
{
    for (const char* name : {"Original.idml", "Frettled.idml", "Notes.xml"}) {
        SCOPED_TRACE(name);
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Open());
        }
        // The pipe stands in place before the load and until the end of this round, so StillThere
        // at the end can tell whether the load or the close put something else there.
        const qmtest::PipeInPlace pipe(Path(name));
        ASSERT_TRUE(pipe.Made());
        // Whatever earlier work left for the event loop goes first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // Emptied after the posted events have been sent, not before, so a message left from
        // earlier work cannot be counted as this load's.
        asked.clear();
        {
            VizuModule_Log::TestCapture log;
            EXPECT_FALSE(assignment->Load_Action());
        }
        EXPECT_FALSE(assignment->IsLoaded());
        EXPECT_EQ(Stories()->GetDataBound(), -1);
        // Told as the event loop goes on.
        EXPECT_TRUE(asked.empty());
        // The load only posts its message, so the list is still empty when Load_Action returns.
        // Sending the posted calls by hand stands for the event loop and brings the one message.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked.front().message.contains(QStringLiteral("cannot read the file \"") + Path(name) +
                                                   QLatin1Char('"')))
            << asked.front().message.toStdString();
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Close(true));
        EXPECT_TRUE(pipe.StillThere());
    }
}

TEST_F(LoneAssignment, LowerCaseEntryNamesLoadAndARepeatedLoadPairsEachStoryOnce)
{
    std::vector<qmtest::PackageEntry> entries = PackageEntries();
    // "Resources/Preferences.xml", for one, becomes "resources/preferences.xml". The load must
    // therefore find its parts without regard to case, or the counts below would not match those
    // of the usual package.
    for (qmtest::PackageEntry& entry : entries)
        if (entry.name != QLatin1String("mimetype")) entry.name = entry.name.toLower();
    ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), entries));
    OpenAndLoad();
    EXPECT_EQ(Stories()->GetDataBound() + 1, StoryIDsOfPackage().size());
    EXPECT_EQ(assignment->cp_Spreads()->GetDataBound(), 2);
    EXPECT_GE(assignment->cp_Styles()->GetDataBound(), 0);

    // A load that fails after the stories were read leaves none behind, and
    // the next one pairs every story once.
    ASSERT_TRUE(assignment->Unload(true));
    // A folder named Notes.xml makes the load fail at the notes. The assignment stays open
    // throughout, so the second load runs on the same object and would show any story left over
    // from the failed one as a higher count.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Notes.xml")));
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(assignment->Load_Action());
    EXPECT_EQ(Stories()->GetDataBound(), -1);
    QDir(Path("Notes.xml")).removeRecursively();
    ASSERT_TRUE(assignment->Load_Action());
    EXPECT_EQ(Stories()->GetDataBound() + 1, StoryIDsOfPackage().size());
    // No ID may be left waiting once the load is done. Together with the count above this shows
    // that the failed load passed nothing on to the next.
    EXPECT_TRUE(Stories()->GetPendingStoryIDs().isEmpty());
}

TEST_F(LoneAssignment, AnUnchangedSaveKeepsEveryEntryAndOneTypedCharacterChangesOnlyItsStory)
{
    OpenAndLoad();
    const QByteArray before = Bytes("Frettled.idml");
    {
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join("\n").toStdString();
    }
    // The comparison is with the original package, not with an earlier edited one: with no edit
    // made, a save must carry over the data of each entry byte for byte.
    EXPECT_TRUE(ChangedEntries(Path("Original.idml"), Path("Frettled.idml")).isEmpty());
    EXPECT_TRUE(UnzipProblem(Path("Frettled.idml")).isEmpty());
    EXPECT_TRUE(qmtest::MimetypeHeaderProblem(Path("Frettled.idml")).isEmpty());
    EXPECT_EQ(session->messages, QStringList{"Saved Assignment"});
    EXPECT_FALSE(QFileInfo::exists(Path("Notes.xml"))) << "no notes, no file";

    Type(QStringLiteral("u2"), QStringLiteral("X"));
    EXPECT_TRUE(assignment->IsDirty());
    {
        // A plain save warns of nothing: items read from the package never recorded their lists.
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(assignment->Save_Action());
        EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning), QStringList());
    }
    EXPECT_FALSE(assignment->IsDirty());
    // The list has to hold this one name and nothing else. An entry lost or added would put
    // "(entry count)" in it as well.
    EXPECT_EQ(ChangedEntries(Path("Original.idml"), Path("Frettled.idml")),
              QStringList{"Stories/Story_u2.xml"});
    EXPECT_TRUE(UnzipProblem(Path("Frettled.idml")).isEmpty());
    EXPECT_TRUE(qmtest::MimetypeHeaderProblem(Path("Frettled.idml")).isEmpty());
    // Only the text changed: the story file is the one read, "X" inserted.
    const QByteArray original = qmtest::PackageEntryBytes(Path("Original.idml"), "Stories/Story_u2.xml");
    const QByteArray saved = qmtest::PackageEntryBytes(Path("Frettled.idml"), "Stories/Story_u2.xml");
    // The XML declaration and the root's opening are compared as bytes, since a reader of XML
    // would accept other spellings of them and would not notice a change.
    EXPECT_TRUE(
        saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Story "));
    EXPECT_TRUE(saved.contains("DOMVersion=\"8.0\""));
    EXPECT_TRUE(saved.contains("XText of u2")) << saved.toStdString();
    EXPECT_NE(saved, original);

    // Read back, the story holds the edit; the others are as they were.
    assignment->Unload(true);
    // Unloaded first, so that the texts come from the saved package and not from the stories in
    // memory. u3 serves as the control that was not edited.
    ASSERT_TRUE(assignment->Load_Action());
    EXPECT_EQ(EditedText(*Story("u2")), "XText of u2");
    EXPECT_EQ(EditedText(*Story("u3")), "Text of u3");
    EXPECT_NE(before, Bytes("Frettled.idml"));
}

// Quotes a story file wrote as references stay so in the text an edit of
// the story does not reach, on the first save and on one after it.
TEST_F(LoneAssignment, AnEditedStoryKeepsTheReferencesOfTheTextTheEditMissed)
{
    const QString entry = QStringLiteral("Stories/Story_u2.xml");
    // Builds the story file with some typed text in front. With an empty string it is the file the
    // load reads, and with "X" or "YX" it is the file a save should give, so input and expectation
    // differ in the typed text alone.
    const auto story = [](const QString& typed) {
        return storytest::StoryFile(
                   Paragraph(Content(typed + QStringLiteral("Text of u2")) +
                             QStringLiteral("\t\t\t\t<Br/>\n") +
                             Content(QStringLiteral("a &quot;shark&quot; and the shark&apos;s end"))),
                   QStringLiteral("u2"))
            .toUtf8();
    };
    std::vector<qmtest::PackageEntry> entries = PackageEntries();
    for (qmtest::PackageEntry& file : entries)
        if (file.name == entry) file.bytes = story(QString());
    ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), entries));
    OpenAndLoad();
    for (const QString& typed : {QStringLiteral("X"), QStringLiteral("YX")}) {
        // Only the first character is typed, as the rest is there from the round before. Round one
        // types "X" and expects "XText of u2"; round two types "Y" in front of it and expects
        // "YXText of u2".
        Type(QStringLiteral("u2"), typed.left(1));
        {
            VizuModule_Log::TestCapture log;
            ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join("\n").toStdString();
        }
        // The story's edited mark is the one other change.
        QString saved = QString::fromUtf8(qmtest::PackageEntryBytes(Path("Frettled.idml"), entry));
        // Exactly one mark is expected in the second round too, so a save must not add another to
        // a story that has it. The mark is then cut out, which lets the rest be compared whole.
        // The quotes must still be &quot; and &apos; there, though XML would allow plain ones in
        // text.
        EXPECT_EQ(saved.count(QLatin1String(" Frettled=\"True\"")), 1) << typed.toStdString();
        saved.remove(QLatin1String(" Frettled=\"True\""));
        EXPECT_EQ(saved, QString::fromUtf8(story(typed))) << typed.toStdString();
    }
}

// Each case makes a save fail at a different step and compares both files with what was on disk
// just before it. Since package and notes are written by one save, a failure in either must leave
// both alone.
TEST_F(LoneAssignment, ASaveThatFailsAtAnyStepLeavesBothFilesAsTheyWereAndStaysDirty)
{
    // spoil runs after the load and the edit, right before the save. mend is needed only where the
    // removal of the two files at the end of the round is not enough, as for a folder, which
    // QFile::remove does not take away.
    struct Case
    {
        const char* what;
        std::function<void(LoneAssignment&)> spoil;
        std::function<void(LoneAssignment&)> mend;
        bool fullDisk = false;
    };
    const std::vector<Case> cases{
        {"notes that cannot be written (a folder in their place)",
         [](LoneAssignment& t) {
             // The file has to go first, because a folder cannot be made under a name that is in
             // use.
             QFile::remove(t.Path("Notes.xml"));
             QDir(t.folder).mkdir(QStringLiteral("Notes.xml"));
         },
         [](LoneAssignment& t) { QDir(t.Path("Notes.xml")).removeRecursively(); }},
        {"a refused zip (the edited package damaged)",
         [](LoneAssignment& t) { WriteFile(t.Path("Frettled.idml"), "PK damaged"); },
         {}},
        {"a full disk", {}, {}, true},
        {"a story file that cannot be written back (its entry is no XML)",
         [](LoneAssignment& t) {
             // Only the entry of u3 is broken, and u3 is the story the test edits. The save
             // therefore has to work on that very entry, while the package as a zip remains
             // readable.
             std::vector<qmtest::PackageEntry> entries = PackageEntries();
             for (qmtest::PackageEntry& entry : entries)
                 if (entry.name == QLatin1String("Stories/Story_u3.xml")) entry.bytes = "<idPkg:Story";
             qmtest::WritePackage(t.Path("Frettled.idml"), entries);
         },
         {}},
        {"a current story that does not store",
         [](LoneAssignment& t) { t.Story(QStringLiteral("u3"))->cp_Document(nullptr); },
         {}},
        {"a story ID that names a path",
         [](LoneAssignment& t) {
             // The ID is changed first, and then the current story is marked clean and dirty
             // again, so that the mark is made with the new ID in place.
             t.Story(QStringLiteral("u3"))->cp_ID(QStringLiteral("../u3"));
             t.Stories()->SetCurrentDirty(false);
             t.Stories()->SetCurrentDirty(true);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndLoad();
        // A note, so that both files are written.
        ASSERT_TRUE(assignment->cp_Notes()->Load(
            QStringLiteral("<Notes><Note id=\"1\" SpreadIdx=\"1\" left=\"10\" top=\"10\" right=\"80\" "
                           "bottom=\"60\" Red=\"1\" Green=\"2\" Blue=\"3\">Look</Note></Notes>")));
        // The edit is made in u3 because the later cases spoil that story. SetDirty is called
        // besides, so the dirty check after the failed save does not hang on the edit alone.
        Type(QStringLiteral("u3"), QStringLiteral("Y"));
        assignment->SetDirty();
        // Gives the save an older notes file to replace. The note loaded above differs from it, so
        // a save that wrote the notes before failing elsewhere would change these bytes.
        ASSERT_TRUE(WriteFile(Path("Notes.xml"), "<Notes/>"));
        if (c.spoil) c.spoil(*this);
        // Taken after spoil, so "as they were" means the spoiled state: a damaged package must
        // stay damaged in just the same way.
        const QByteArray package = Bytes("Frettled.idml");
        const QByteArray notes = Bytes("Notes.xml");
        {
            VizuModule_Log::TestCapture log;
            std::unique_ptr<qmtest::FileSizeLimit> limit;
            // Half the size of the present package is too little for a new one of about that size,
            // so the writing breaks off partway. The pointer stays null in the other cases, and
            // the limit ends with the block.
            if (c.fullDisk) limit = std::make_unique<qmtest::FileSizeLimit>(package.size() / 2);
            EXPECT_FALSE(assignment->Save_Action());
        }
        EXPECT_EQ(Bytes("Frettled.idml"), package);
        EXPECT_EQ(Bytes("Notes.xml"), notes);
        EXPECT_TRUE(assignment->IsDirty());
        // A temporary file left behind by the broken save would be found here.
        EXPECT_EQ(HiddenEntries(folder), QStringList()) << "nothing left beside the files";
        if (c.mend) c.mend(*this);
        VizuModule_Log::TestCapture quiet;
        // Closes without asking, which drops the edit that could not be saved. Both files are then
        // removed so that the next case starts from the original package.
        assignment->Close(true);
        QFile::remove(Path("Frettled.idml"));
        QFile::remove(Path("Notes.xml"));
    }
}

TEST_F(LoneAssignment, ASaveRefusesWhatItCannotSaveRightly)
{
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WriteFile(Path("Notes.xml"), "<Notes/>"));
    EXPECT_FALSE(assignment->Save_Action()) << "not loaded: its notes would be deleted";
    EXPECT_TRUE(QFileInfo::exists(Path("Notes.xml")));
    // Save reports its refusal to the session, while the Save_Action above only returned false.
    // The list below therefore holds one message after two refused saves.
    assignment->Save(true);
    EXPECT_EQ(session->messages, QStringList{"Didn't Save Assignment"});
    ASSERT_TRUE(assignment->Load_Action());
    // Takes the busy mark by hand, as if a save were under way, and the real one must then refuse.
    // The last check makes sure that the refused save left no mark of its own once this one is
    // freed.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveAssignment")));
    EXPECT_FALSE(assignment->Save_Action());
    VizuConstUtil_Busy::SetFree(QStringLiteral("SaveAssignment"));
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SaveAssignment")));
}

TEST_F(LoneAssignment, RandomEditsSavedAndReadBackKeepEveryStoryAsTyped)
{
    // The seed is fixed, so each run makes the same edits and a failure can be repeated.
    QRandomGenerator random(62);
    OpenAndLoad();
    // The plain-text model of the stories. It gets the same insertions as the editor and is not
    // reset between rounds, so later rounds check earlier edits again.
    QHash<QString, QString> expected;
    for (const QString& id : StoryIDsOfPackage())
        expected.insert(id, QStringLiteral("Text of ") + id);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // bounded(3) gives 0 to 2, so a round has one to three edits, which may fall on the same
        // story.
        const int edits = 1 + static_cast<int>(random.bounded(3));
        for (int e = 0; e < edits; ++e) {
            const QString id = StoryIDsOfPackage().at(static_cast<int>(random.bounded(4))); // u1..u4
            const QString text(QChar(u'a' + random.bounded(26)));
            // The upper bound is exclusive, hence the 1 added: for "Text of u1", ten characters
            // long, the position runs from 0 to 10, and 10 appends at the end.
            const int at = static_cast<int>(random.bounded(expected.value(id).size() + 1));
            // The story is selected before the editor opens it, because the dirty mark set below
            // goes to the current story. Selecting nothing at the end finishes the edit before the
            // next one or the save.
            Stories()->SelectStoryByID(Variant(id));
            editor.Open(Story(id), assignment->cp_CombStyles());
            editor.Type(0, at, text);
            Stories()->SetCurrentDirty(true);
            expected[id].insert(at, text);
            Stories()->SelectNothing();
        }
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
        ASSERT_TRUE(UnzipProblem(Path("Frettled.idml")).isEmpty());
        // Without the unload the comparison would see the stories in memory and say nothing about
        // the file.
        ASSERT_TRUE(assignment->Unload(true));
        ASSERT_TRUE(assignment->Load_Action());
        for (const QString& id : StoryIDsOfPackage())
            EXPECT_EQ(EditedText(*Story(id)), expected.value(id)) << id.toStdString();
        const QStringList changed = ChangedEntries(Path("Original.idml"), Path("Frettled.idml"));
        // The first 14 characters, "Stories/Story_", and the last 4, ".xml", are cut off, which
        // leaves "u2" of "Stories/Story_u2.xml". A story whose entry changed must have a text
        // other than the one it began with.
        for (const QString& name : changed)
            EXPECT_NE(expected.value(name.mid(14).chopped(4)),
                      QStringLiteral("Text of ") + name.mid(14).chopped(4))
                << "only edited stories differ: " << name.toStdString();
    }
}

TEST_F(LoneAssignment, RevertCloseAndCancelCloseFollowTheAnswers)
{
    OpenAndLoad();
    Type(QStringLiteral("u1"), QStringLiteral("Z"));
    // Revert answered "Don't Revert" changes nothing.
    answer = {e_DialogResult::Alternate, false, true};
    // Revert returns true here although nothing was reverted, and true again below when it was.
    // The dirty mark and the text tell the two apart, not the result.
    EXPECT_TRUE(assignment->Revert());
    EXPECT_TRUE(assignment->IsDirty());
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.back().textKey, "RevertAssignment");
    // Revert confirmed: the save question comes for the pending edit; Don't Save drops it.
    std::vector<e_DialogResult> answers{e_DialogResult::OK, e_DialogResult::Alternate};
    // This script takes over from the fixture's, so it has to record the requests in asked itself.
    // It also holds answers by reference, which is good until the next script replaces it below.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const DialogRequest& request) {
        asked.push_back(request);
        const e_DialogResult result = answers.front();
        answers.erase(answers.begin());
        return DialogAnswer{result, false, true};
    });
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(assignment->Revert());
    EXPECT_TRUE(assignment->IsLoaded());
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_EQ(EditedText(*Story("u1")), "Text of u1");
    EXPECT_EQ(asked.back().textKey, "SaveAssignment");
    EXPECT_TRUE(session->messages.contains("Reverted Assignment"));

    // Cancel keeps the close from happening; the session hears of it.
    assignment->SetDirty();
    // The revert left the assignment clean, and a clean one closes without a question. SetDirty
    // above is what brings the dialog that this script cancels.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const DialogRequest&) {
        return DialogAnswer{e_DialogResult::Cancel, false, true};
    });
    // True means that the close was called off. The later call, answered with Alternate, returns
    // false, and the close may go on.
    EXPECT_TRUE(assignment->CancelClose());
    EXPECT_EQ(session->codes, QList<int>{1000});
    EXPECT_EQ(session->messages.last(), "Cancel Assignment Close");
    EXPECT_FALSE(assignment->Close(false));
    EXPECT_TRUE(assignment->IsLoaded());
    // Don't Save lets the close go on and loses the edits.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const DialogRequest&) {
        return DialogAnswer{e_DialogResult::Alternate, false, true};
    });
    EXPECT_FALSE(assignment->CancelClose());
    EXPECT_TRUE(assignment->Close(false));
    EXPECT_FALSE(assignment->IsOpen());
    EXPECT_TRUE(assignment->GetListeners().empty());
}

namespace {

// Names, sizes and dates of every file under the folder.
QStringList FolderState(const QString& path)
{
    QStringList state;
    // Hidden files and subfolders are included, so a temporary file left anywhere below would
    // show. The order of the iterator is not fixed, hence the sort at the end. The full path is
    // part of each line, so two states can be compared only if they were taken under the same
    // folder name.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                     info.lastModified().toString(Qt::ISODateWithMs);
    }
    state.sort();
    return state;
}

// One row of the table below: the state before the close, the answer on offer, and what should
// come of it. The answer is set even where no question is expected.
struct GoneFolderCase
{
    const char* name;
    bool dirty;
    bool withoutAsking;
    e_DialogResult answer;
    bool asks;
    bool closes;
    // Saved once before the folder went: a refused save must not answer with that success.
    bool savedBefore = false;
};

class GoneFolderClose : public LoneAssignment, public ::testing::WithParamInterface<GoneFolderCase>
{
};

// The folder away (a volume gone, say): closing is always possible, the save
// question decides as ever, and nothing is written into the folder.
TEST_P(GoneFolderClose, TheAssignmentClosesAsTheAnswerSaysAndNothingIsWritten)
{
    // The folder is renamed while the assignment is open, which leaves its paths pointing at
    // nothing. The state is recorded after the renaming, since the paths in it contain the new
    // name.
    const GoneFolderCase& c = GetParam();
    OpenAndLoad();
    if (c.savedBefore) {
        Type(QStringLiteral("u1"), QStringLiteral("Y"));
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
    }
    if (c.dirty) Type(QStringLiteral("u1"), QStringLiteral("Z"));
    const QString away = folder + QStringLiteral("_away");
    ASSERT_TRUE(QDir().rename(folder, away));
    const QStringList before = FolderState(away);
    answer = {c.answer, false, true};
    asked.clear();
    VizuModule_Log::TestCapture log;
    EXPECT_EQ(assignment->Close(c.withoutAsking), c.closes);
    // Both sides are checked by this: a question must come where one is due, and none may come for
    // a clean assignment or a forced close.
    EXPECT_EQ(!asked.empty(), c.asks);
    EXPECT_EQ(assignment->IsOpen(), !c.closes);
    // A close that was refused keeps the assignment open with its edit, so the user can still save
    // once the folder is back. One that went through must say in the log that the folder had gone.
    if (!c.closes) {
        EXPECT_TRUE(assignment->IsDirty());
        EXPECT_TRUE(
            log.Contains(e_Level::Error, QStringLiteral("QMAssignment.Close : Failed to close Assignment.")));
    } else {
        EXPECT_TRUE(log.Contains(
            e_Level::Warning,
            QStringLiteral("QMAssignment.Close : Closing an Assignment whose folder has gone.")));
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing may make the folder again";
    EXPECT_EQ(FolderState(away), before);
    // Puts the folder back under its own name, where the fixture knows it.
    QDir().rename(away, folder);
}

// "Unchanged" and "DirtyForced" offer Cancel as the answer, so a question asked by mistake would
// stop the close and fail the case. With OK the save is tried and cannot succeed without the
// folder, so the assignment stays open. The last argument turns the name field into the end of the
// test's name, so the names must differ.
INSTANTIATE_TEST_SUITE_P(
    LoneAssignment, GoneFolderClose,
    ::testing::Values(GoneFolderCase{"Unchanged", false, false, e_DialogResult::Cancel, false, true},
                      GoneFolderCase{"DirtyForced", true, true, e_DialogResult::Cancel, false, true},
                      GoneFolderCase{"DirtyCancelled", true, false, e_DialogResult::Cancel, true, false},
                      GoneFolderCase{"DirtySaveFails", true, false, e_DialogResult::OK, true, false},
                      GoneFolderCase{"DirtySaveFailsAfterASave", true, false, e_DialogResult::OK, true, false,
                                     true},
                      GoneFolderCase{"DirtyNotSaved", true, false, e_DialogResult::Alternate, true, true}),
    [](const ::testing::TestParamInfo<GoneFolderCase>& info) { return std::string(info.param.name); });

} // namespace

TEST_F(MemberAssignment, ExportAndImportRecordTheirOutcome)
{
    // exports is the result expected of Export, and exportedAfter is the mark the assignment
    // should bear then. They differ for a member already out: the export is refused, yet the mark
    // stays true.
    struct Case
    {
        const char* what;
        std::function<void(MemberAssignment&)> before;
        bool exports;
        bool exportedAfter;
    };
    const std::vector<Case> cases{
        {"a member", {}, true, true},
        {"a member with notes",
         [](MemberAssignment& t) { WriteFile(t.memberFolder + "/Notes.xml", "<Notes/>"); }, true, true},
        {"a member already out",
         [](MemberAssignment& t) { t.assignment->SetPref(QStringLiteral("Exported"), Variant(true)); }, false,
         true},
        {"a Base without its previews",
         [](MemberAssignment& t) { QDir(t.Path("Previews")).removeRecursively(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back what an earlier case may have changed: the previews folder, the notes and
        // the mark a successful export sets. Without the last, the second case would be refused as
        // already out.
        QDir(folder).mkpath(QStringLiteral("Previews"));
        QFile::remove(memberFolder + "/Notes.xml");
        assignment->SetPref(QStringLiteral("Exported"), Variant(false));
        if (c.before) c.before(*this);
        VizuModule_Log::TestCapture log;
        EXPECT_EQ(assignment->Export(FolderItem::FromPath(packageFolder)), c.exports)
            << log.Messages().join("\n").toStdString();
        EXPECT_EQ(assignment->IsExported(), c.exportedAfter);
        EXPECT_EQ(log.Contains(e_Level::Error, "QMAssignment.Export : Failed to export Assignment."),
                  !c.exports);
        // The package folder is the same for all cases and may still hold files of an earlier
        // export, so looking into it after a refused one would tell nothing.
        if (!c.exports) continue;
        for (const char* name : {"Frettled.idml", "Original.idml", "Previews", "Preferences.qmp"})
            EXPECT_TRUE(QFileInfo::exists(Exported(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(QFileInfo::exists(Exported("Notes.xml")), QFileInfo::exists(memberFolder + "/Notes.xml"));
    }
}

// A member whose edited document, or whose Base's original, holds a damaged
// entry of any kind (a save reads them all) is refused at its load: the user
// is told which file and which part of it, and what to do; nothing of either
// folder is written.
TEST_F(MemberAssignment, APackageWithADamagedEntryIsRefusedAtTheLoadAndNothingIsWritten)
{
    using e_Damage = qmtest::e_EntryDamage;
    // A part no load reads, as real packages hold.
    std::vector<qmtest::PackageEntry> entries = PackageEntries();
    entries.push_back({QStringLiteral("XML/BackingStory.xml"), "<idPkg:BackingStory/>"});
    const QString original = Path("Original.idml");
    const QString edited = memberFolder + QStringLiteral("/Frettled.idml");
    ASSERT_TRUE(qmtest::WritePackage(original, entries));
    // These bytes serve as the sound state of both files. Each case writes them to both and then
    // damages one, always starting from the sound bytes, so damage does not add up from case to
    // case.
    const QByteArray sound = qmtest::ReadBytes(original);
    // Preferences as another version wrote them, which a load that goes on writes anew.
    const QString prefs = memberFolder + QStringLiteral("/Preferences.qmp");
    // The same lines in reverse order. A load that went on would write the file anew and thereby
    // change its bytes, which the folder comparison below would catch.
    QList<QByteArray> lines = qmtest::ReadBytes(prefs).split('\n');
    std::reverse(lines.begin(), lines.end());
    ASSERT_TRUE(WriteFile(prefs, lines.join('\n')));
    // by is the number of bytes by which the stated size is off and counts for SizeOffBy alone;
    // the other kinds of damage leave it at 0.
    const struct
    {
        const char* what;
        QString file;
        const char* entry;
        e_Damage damage;
        int by;
        const char* why;
    } cases[] = {
        {"a design map stated one byte short", edited, "designmap.xml", e_Damage::SizeOffBy, -1,
         "its header states"},
        {"a spread with another checksum", edited, "Spreads/Spread_ub0.xml", e_Damage::OtherChecksum, 0,
         "CRC error"},
        {"styles whose deflated data is cut to half", edited, "Resources/Styles.xml", e_Damage::DataCutToHalf,
         0, "CRC error"},
        {"the Base's original, in a part no load reads", original, "XML/BackingStory.xml",
         e_Damage::OtherChecksum, 0, "CRC error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(original, sound));
        ASSERT_TRUE(WriteFile(edited, sound));
        ASSERT_TRUE(
            WriteFile(c.file, qmtest::DamagedEntry(sound, QString::fromLatin1(c.entry), c.damage, c.by)));
        // Both folders are recorded after the damage is done and before the load, so any
        // difference found later was made by the load.
        const auto baseFiles = qmtest::FolderBytes(folder);
        const auto memberFiles = qmtest::FolderBytes(memberFolder);
        asked.clear();
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(assignment->Load_Action());
        EXPECT_FALSE(assignment->IsLoaded());
        EXPECT_EQ(Stories()->GetDataBound(), -1);
        EXPECT_TRUE(log.Messages().join(QLatin1Char('\n')).contains(QString::fromLatin1(c.why)))
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(asked.size(), 1u);
        const QString told =
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("AssignmentLoad_PackageDamaged"), false)
                .replace(QStringLiteral("%1%"), QFileInfo(c.file).fileName())
                .replace(QStringLiteral("%2%"), QString::fromLatin1(c.entry));
        // The dialog shows the language text in two parts. Joined by a blank line they must give
        // the whole text, with the file name in place of %1% and the entry's name in place of %2%.
        EXPECT_EQ(asked.front().message + QStringLiteral("\n\n") + asked.front().explanation, told);
        EXPECT_EQ(qmtest::FolderBytes(folder), baseFiles);
        EXPECT_EQ(qmtest::FolderBytes(memberFolder), memberFiles);
    }
    // The last case damaged the original and left the edited package sound, so only this file
    // needs restoring. The load that follows shows that the damage was the one thing in the way.
    ASSERT_TRUE(WriteFile(original, sound));
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(assignment->Load_Action());
}

TEST_F(MemberAssignment, AnImportTakesTheReturnedWorkAndNotesTheRecipientDeletedStayDeleted)
{
    VizuModule_Log::TestCapture quiet;
    WriteFile(memberFolder + "/Notes.xml", "<Notes/>");
    ASSERT_TRUE(assignment->Export(FolderItem::FromPath(packageFolder)));

    // The recipient's returned assignment: a new name, an edited package, no notes.
    AssignmentOfSession returned;
    // The export carried the notes along. Taking them out of the package folder stands for a
    // recipient who deleted them, and the import must carry that deletion over to the member.
    QFile::remove(Exported("Notes.xml"));
    ASSERT_TRUE(returned.assignment->OpenAssignmentPackageFolder(FolderItem::FromPath(packageFolder)));
    returned.assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Returned")));
    // SetPref alone changes the value in the open assignment; SavePrefs puts the new name into the
    // package folder as well.
    ASSERT_TRUE(returned.assignment->SavePrefs());
    WriteFile(Exported("Frettled.idml"), Bytes("Original.idml") + QByteArray());

    AssignmentOfSession stranger;
    // An assignment that this package did not come from must refuse it. The import that follows
    // succeeds, so the refusal left the returned package usable.
    EXPECT_FALSE(stranger.assignment->Import(returned.assignment));
    ASSERT_TRUE(assignment->Import(returned.assignment));
    EXPECT_FALSE(assignment->IsExported());
    EXPECT_EQ(assignment->GetName(), "Returned");
    // The member had notes before the export, so their absence here comes from the import. It has
    // to delete the member's file, not merely find nothing to copy.
    EXPECT_FALSE(QFileInfo::exists(memberFolder + "/Notes.xml"));
    EXPECT_FALSE(assignment->HasNotes());
    // A second import is refused at its first check and leaves the mark alone.
    EXPECT_FALSE(assignment->Import(returned.assignment));
    EXPECT_FALSE(assignment->IsExported());
}

TEST_F(LoneAssignment, SendingBackIsRefusedInThisProgram)
{
    OpenAndLoad();
    VizuModule_Log::TestCapture log;
    assignment->SendBack(true);
    EXPECT_EQ(session->messages, QStringList{"Didn't Save Assignment"});
    EXPECT_TRUE(log.Contains(e_Level::Warning, "QMAssignment.SendBack : Unsupported action in Quillmate."));
    // The warning below names SendBack_Action although the call is SendBack_TaskCallback. The
    // refusal is thus checked at both ways in, and neither may leave a file at the path given.
    EXPECT_FALSE(assignment->SendBack_TaskCallback(FolderItem::FromPath(Path("Back.qmas"))));
    EXPECT_TRUE(
        log.Contains(e_Level::Warning, "QMAssignment.SendBack_Action : Unsupported action in Quillmate."));
    EXPECT_FALSE(QFileInfo::exists(Path("Back.qmas")));
}

TEST_F(LoneAssignment, TheViewMenuFollowsTheLoadAndThePreviewWindow)
{
    const MenuItemPtr bar = MenuItem::New(QString());
    const MenuItemPtr view = MenuItem::New(QStringLiteral("View"));
    view->SetName(QStringLiteral("ViewMenu"));
    bar->Append(view);
    // The items are found by these names, not by their titles, and the state strings below list
    // them in this order: preview, story list, style list, spread list.
    const QStringList names{"ViewPreviewWindow", "ViewStoryListWindow", "ViewStyleListWindow",
                            "ViewSpreadListWindow"};
    for (const QString& name : names) {
        const MenuItemPtr item = MenuItem::New(name);
        item->SetName(name);
        view->Append(item);
    }
    // The undo history sets its own items.
    const MenuItemPtr edit = MenuItem::New(QStringLiteral("Edit"));
    edit->SetName(QStringLiteral("EditMenu"));
    bar->Append(edit);
    for (const char* name : {"EditUndo", "EditRedo"}) {
        const MenuItemPtr item = MenuItem::New(QString::fromLatin1(name));
        item->SetName(QString::fromLatin1(name));
        edit->Append(item);
    }
    // Sums up each item in three characters, for visible, enabled and checked, with a dash where
    // it is not so. "ve-" is an item that can be chosen but has no check mark.
    const auto state = [&] {
        QStringList seen;
        for (const QString& name : names) {
            const MenuItemPtr item = view->Child(name);
            seen << QString::fromLatin1(item->Visible() ? "v" : "-") + (item->Enabled() ? "e" : "-") +
                        (item->Checked() ? "c" : "-");
        }
        return seen.join(QLatin1Char(' '));
    };
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    assignment->UpdateMenuBar(bar);
    EXPECT_EQ(state(), "v-- v-- v-- v--") << "nothing loaded";
    ASSERT_TRUE(assignment->Load_Action());
    // Turns the story list on both as a preference and as a window, so its item should be checked
    // while the style and spread lists are enabled but not checked.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.7_WindowShow_StoryList"), false, true,
                                        Variant(true));
    VizuModule_WindowManager::ShowWindow(assignment.get(), QMWindowID::kStoryList, true);
    assignment->UpdateMenuBar(bar);
    EXPECT_EQ(state(), "vec vec ve- ve-");
    // Hides the preview while the story list's preference is still on. The three list items must
    // be disabled and unchecked all the same, and only the preview's own item stays enabled, to
    // bring it back.
    VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMWindowID::kPreview, false, false);
    assignment->UpdateMenuBar(bar);
    EXPECT_EQ(state(), "ve- v-- v-- v--");
}
