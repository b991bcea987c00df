// An assignment's files change whole or not at all: random user steps keep
// the files at the last saved state; a save or an import killed at any write
// leaves the old or the new assignment once it is opened again; the user is
// told when the folder or the disk refuses; edits inside footnotes and table
// cells are saved; one damaged file does not take the rest.
#include "common/AccessRights.h"
#include "common/DamagedZip.h"
#include "common/KilledAtStep.h"
#include "common/RewrittenXml.h"
#include "framework/FileWrite.h"
#include "framework/FolderJournal.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuFolderLock.h"
#include "model/AssignmentTestSupport.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/spreads/QMSpreads.h"

#include <csignal>
#include <deque>
#include <map>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <unistd.h>

using namespace assignmenttest;
using e_Level = VizuModule_Log::e_Level;
using IDML_Global::e_IDML_StoryType;

namespace {

// What an assignment holds as a user sees it: each story's text and lock, the
// notes, the comments of its properties.
struct Held
{
    // Keyed by ID, so the order in which stories load plays no part in a comparison; the notes
    // below are a list, and their order does count.
    std::map<QString, std::pair<QString, bool>> stories;
    QStringList notes;
    QString comments;
    bool operator==(const Held&) const = default;
};

// The test framework prints a Held with this when a comparison fails: u1="Text of u1" locked, and
// so on, then the notes and the comments.
std::ostream& operator<<(std::ostream& os, const Held& held)
{
    for (const auto& [id, story] : held.stories)
        os << id.toStdString() << "=\"" << story.first.toStdString() << (story.second ? "\" locked " : "\" ");
    return os << "notes: " << held.notes.join(QLatin1Char('|')).toStdString()
              << " comments: " << held.comments.toStdString();
}

Held HeldBy(QMAssignment& assignment)
{
    Held held;
    // The state is read from the model and not from the files, so the same function serves for
    // unsaved work and for a folder opened afresh. Two such states being equal means that saving
    // and loading lost nothing the user sees.
    for (const VizuDataObjPtr& data : assignment.cp_Stories()->GetDataValues())
        if (const auto story = std::dynamic_pointer_cast<QMStory>(data))
            held.stories[story->GetID().ToText()] = {story->GetContents(false), story->IsLocked()};
    for (const VizuDataObjPtr& data : assignment.cp_Notes()->GetDataValues())
        if (const auto note = std::dynamic_pointer_cast<QMNote>(data)) held.notes << note->cp_Text();
    held.comments = assignment.GetPref(QStringLiteral("Comments")).ToText();
    return held;
}

// The files of the folder by name, hidden ones too, sub-folders left out.
std::map<QString, QByteArray> FilesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are listed as well, so that a temporary file left under a dotted name shows up
    // as a difference.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files[info.fileName()] = qmtest::ReadBytes(info.filePath());
    return files;
}

// The exit status of the last child a kill test ran.
int g_ChildStatus = 0;
// The exit test hands the raw wait status to this predicate. It accepts every ending, since both a
// kill and a normal exit are expected, and keeps the status so that the caller can tell the two
// apart with WIFEXITED.
bool RecordStatus(int status)
{
    g_ChildStatus = status;
    return true;
}

// In a child process: the work, the process killed at the file write layer's step.
[[noreturn]] void KilledAt(int kill, const std::function<void()>& work)
{
    // The child does not come back from here: it dies at the given step, or ends normally when the
    // work is over before that step is reached. The kill loops take the normal end as the sign
    // that all steps have been tried.
    qmtest::KilledAtStep(kill, work);
}

// A lone assignment whose story "u3" holds a footnote and a two-cell table.
class NestedAssignment : public LoneAssignment
{
public:
    void SetUp() override
    {
        // The base writes the plain package first. Only the bytes of u3's entry are then replaced,
        // so the names and the order of the entries stay, and the loaded assignment has six
        // stories, one footnote and two cells.
        LoneAssignment::SetUp();
        std::vector<qmtest::PackageEntry> entries = PackageEntries();
        for (qmtest::PackageEntry& entry : entries)
            if (entry.name == QLatin1String("Stories/Story_u3.xml"))
                entry.bytes = storytest::StoryFile(Paragraph(Content(QStringLiteral("Text of u3")) +
                                                             FootnoteXml(QStringLiteral("Note of u3")) +
                                                             TableXml(QStringLiteral("t3"),
                                                                      {Content(QStringLiteral("Cell A")),
                                                                       Content(QStringLiteral("Cell B"))})),
                                                   QStringLiteral("u3"))
                                  .toUtf8();
        ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), entries));
    }
    void TearDown() override
    {
        // The hook is static and would outlive a test that stopped at a failed assertion; it is
        // cleared before the base does its own tidying.
        FileWrite::Testing::SetStepHook({});
        LoneAssignment::TearDown();
    }

    // The first story of the kind.
    QString StoryOfType(e_IDML_StoryType type) const
    {
        // First in the order the stories are listed. With two cells in the table this gives the
        // same one each time, and an empty ID when there is none of the kind.
        for (const VizuDataObjPtr& data : Stories()->GetDataValues())
            if (const auto story = std::dynamic_pointer_cast<QMStory>(data);
                story && story->cp_Type() == type)
                return story->GetID().ToText();
        return {};
    }
    // Types the text into the story where the paragraph's offset is, as the Frettling window would.
    void TypeAt(const QString& id, int offset, const QString& text)
    {
        Stories()->SelectStoryByID(Variant(id));
        // A failed assertion here leaves the helper and not the test. It guards against typing
        // into another story, because SetCurrentDirty marks the current one.
        ASSERT_EQ(Stories()->GetCurrentID().ToText(), id);
        editor.Open(Story(id), assignment->cp_CombStyles());
        editor.Type(0, offset, text);
        Stories()->SetCurrentDirty(true);
    }
    // The lock turned over, as the Frettling window's lock button does.
    void ToggleLock(const QString& id)
    {
        Stories()->SelectStoryByID(Variant(id));
        editor.Open(Story(id), assignment->cp_CombStyles());
        // The call works on the current story, hence the selection above. The new value is the
        // opposite of the story's present one, so a second call takes the lock off again.
        Stories()->Notify_SetCurrentLocked(!Story(id)->IsLocked());
    }
    // A note added as the preview window adds one.
    void AddNote(const QString& text)
    {
        const QMNotePtr note = QMNote::New(1, assignment->cp_Spreads());
        // The note dialog writes into the box; the note takes it from there.
        note->cp_Preview()->cp_Text(text);
        note->cp_Text(text);
        // Added through the actions and not straight into the notes, so that it can be undone and
        // redone.
        assignment->cp_Actions()->Add(std::make_shared<QMAction_Note_Add>(note, nullptr));
    }
    // What a fresh assignment finds in the folder: the change a kill cut short
    // finished or dropped, then loaded.
    Held Reopened(const QString& path)
    {
        VizuModule_Log::TestCapture quiet;
        // A session and an assignment of its own, so that nothing held in memory by the test's
        // assignment can hide what the files lack.
        AssignmentOfSession other;
        // Stays empty when the folder cannot be opened or loaded. An empty state equals none that
        // holds stories, so a failed open fails the caller's comparison.
        Held held;
        if (other.assignment->OpenAssignmentFolder(FolderItem::FromPath(path), nullptr, true) &&
            other.assignment->Load_Action())
            held = HeldBy(*other.assignment);
        other.assignment->Destructor();
        return held;
    }
};

} // namespace

TEST_F(NestedAssignment, AnEditOrALockInsideAFootnoteOrACellAloneIsSaved)
{
    struct Case
    {
        const char* what;
        e_IDML_StoryType type;
        bool lock;
    };
    // The edit is made in a nested story alone, with the story around it untouched, so the save
    // has to find the change from the inside.
    const std::vector<Case> cases{{"typed into the footnote", e_IDML_StoryType::Footnote, false},
                                  {"typed into a table cell", e_IDML_StoryType::Cell, false},
                                  {"a table cell locked", e_IDML_StoryType::Cell, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the edited package the next load starts from the original again; otherwise the Q
        // of the case before would still be there.
        QFile::remove(Path("Frettled.idml"));
        OpenAndLoad();
        const QString id = StoryOfType(c.type);
        ASSERT_FALSE(id.isEmpty());
        if (c.lock)
            ToggleLock(id);
        else
            TypeAt(id, 0, QStringLiteral("Q"));
        // The state is taken with no story current, as it is after a fresh load, so that both
        // sides of the comparison are in the same condition.
        Stories()->SelectNothing();
        const Held edited = HeldBy(*assignment);
        {
            VizuModule_Log::TestCapture log;
            ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join("\n").toStdString();
        }
        // The save has to clear the mark as well as write the files, or the user would be asked
        // again about work already stored.
        EXPECT_FALSE(assignment->IsDirty());
        EXPECT_EQ(Reopened(folder), edited);
        VizuModule_Log::TestCapture quiet;
        assignment->Close(true);
    }
}

// Random steps a user takes; after each, the files are those of the last
// save, and a revert or a reopen shows what was saved.
TEST_F(NestedAssignment, RandomStepsKeepTheFilesAtTheLastSavedState)
{
    // Random steps lock stories and later pick them again, to unlock them for instance, so locked
    // stories have to stay within reach of a selection.
    StoryPreferences::Set("QM1.9.0_ShowLockedStories", Variant(true));
    // Fixed seeds: a failing run repeats exactly, and the trace names its seed.
    for (const quint32 seed : {7u, 92u, 4242u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        QFile::remove(Path("Frettled.idml"));
        QFile::remove(Path("Notes.xml"));
        OpenAndLoad();
        // The IDs of the footnote and the cell are asked for after the load, as the nested stories
        // are found by their kind and not by a known name.
        const QStringList editable{"u1", "u2", "u3", StoryOfType(e_IDML_StoryType::Footnote),
                                   StoryOfType(e_IDML_StoryType::Cell)};
        // The model and the files as last saved. Both are replaced together in the save step and
        // nowhere else in the round.
        Held saved = HeldBy(*assignment);
        auto savedFiles = FilesOf(folder);
        // Revert asks first (Revert), then about the pending story edits (Don't Save).
        std::deque<e_DialogResult> answers;
        // The script refers to the local queue of answers, so it is taken out again before the
        // round ends and the queue goes. With the queue empty a dialog is answered with OK.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([&answers](const DialogRequest&) {
            const e_DialogResult result = answers.empty() ? e_DialogResult::OK : answers.front();
            if (!answers.empty()) answers.pop_front();
            return DialogAnswer{result, false, true};
        });
        QStringList steps;
        for (int i = 0; i < 40; ++i) {
            const QString id = editable.at(static_cast<int>(random.bounded(editable.size())));
            VizuModule_Log::TestCapture quiet;
            // Seven equal chances: 0 and 1 type, so typing comes up twice as often as each other
            // step, and 6 falls to the reopen.
            switch (random.bounded(7)) {
            case 0:
            case 1:
                // A locked story takes no text. The step is left out of the record, but the files
                // are still compared below.
                if (Story(id)->IsLocked()) break;
                steps << QStringLiteral("type ") + id;
                // The bound is exclusive: 0 to 25 give the letters a to z.
                TypeAt(id, 0, QString(QChar(u'a' + random.bounded(26))));
                break;
            case 2:
                steps << QStringLiteral("lock ") + id;
                ToggleLock(id);
                break;
            case 3:
                steps << QStringLiteral("note");
                AddNote(QStringLiteral("note %1").arg(i));
                break;
            case 4:
                steps << QStringLiteral("save");
                ASSERT_TRUE(assignment->Save_Action()) << steps.join(", ").toStdString();
                // The reference moves on only after the save has succeeded; from here a revert or
                // a reopen must lead back to this state.
                saved = HeldBy(*assignment);
                savedFiles = FilesOf(folder);
                break;
            case 5:
                steps << QStringLiteral("revert");
                // Assigned and not appended, so an answer left over from an earlier revert cannot
                // be taken for the first of these two.
                answers = {e_DialogResult::OK, e_DialogResult::Alternate};
                ASSERT_TRUE(assignment->Revert()) << steps.join(", ").toStdString();
                EXPECT_EQ(HeldBy(*assignment), saved) << steps.join(", ").toStdString();
                break;
            default:
                steps << QStringLiteral("reopen");
                // Closed without keeping the pending edits: the load that follows must show the
                // last save and none of the steps since.
                ASSERT_TRUE(assignment->Close(true));
                ASSERT_TRUE(Open());
                ASSERT_TRUE(assignment->Load_Action());
                EXPECT_EQ(HeldBy(*assignment), saved) << steps.join(", ").toStdString();
                break;
            }
            // Compared after each step and not just after saves, which shows that typing, locking,
            // notes and reverts leave the disk alone. It is an assertion, as later steps would
            // only repeat the same difference.
            ASSERT_EQ(FilesOf(folder), savedFiles) << steps.join(", ").toStdString();
        }
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuModule_Log::TestCapture quiet;
        assignment->Close(true);
    }
}

TEST_F(NestedAssignment, ASaveKilledAtAnyWriteLeavesTheOldOrTheNewAssignment)
{
    // In this style the child is a plain fork that carries on from here, with the assignment
    // loaded and its edits pending. The other style would run the test again from its beginning
    // for each kill.
    GTEST_FLAG_SET(death_test_style, "fast");
    OpenAndLoad();
    const Held old = HeldBy(*assignment);
    const QString pristine = qmtest::MakeTempFolder(QStringLiteral("pristine"));
    // The folder as it was before the edits; each round starts from this copy.
    qmtest::CopyFolder(folder, pristine);
    // Work in every file: two stories, a footnote, a lock, a note.
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("A"));
    TypeAt(StoryOfType(e_IDML_StoryType::Footnote), 0, QStringLiteral("B"));
    ToggleLock(QStringLiteral("u2"));
    AddNote(QStringLiteral("look here"));
    // The comments are part of Held, so the properties file also takes part in the comparison of
    // old and new.
    assignment->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("with a comment")));

    QRandomGenerator random(1204);
    std::vector<Held> seen;
    bool completed = false;
    // The step moves on by 1, 2 or 3, which samples the writes without trying them all. The loop
    // ends with the first child that finishes its save; the upper bound is there for a save that
    // would not end.
    for (int kill = 1; !completed && kill < 2000; kill += 1 + static_cast<int>(random.bounded(3))) {
        // The reopen of the round before changed the folder, so it is put back. The edits need no
        // such care: the save ran in the child, and the parent's assignment still has them
        // unsaved.
        qmtest::CopyFolder(pristine, folder);
        EXPECT_EXIT(KilledAt(kill, [this] { assignment->Save_Action(); }), RecordStatus, "");
        // True for a child that reached the end of its work, false for one ended by a signal.
        completed = WIFEXITED(g_ChildStatus);
        seen.push_back(Reopened(folder));
        // Looked at after the reopen, which has to clear away whatever the killed save left
        // behind.
        EXPECT_EQ(HiddenEntries(folder), QStringList()) << "after a kill at step " << kill;
    }
    ASSERT_TRUE(completed) << "the save ends within the steps tried";
    // The last child completed its save, so the folder is put back once more before the parent
    // saves for itself. That gives the new state the rounds are measured against.
    qmtest::CopyFolder(pristine, folder);
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
    }
    const Held saved = Reopened(folder);
    // If the two were the same, the check below would hold for a mixture that happened to match
    // both.
    ASSERT_NE(saved, old);
    int olds = 0;
    for (const Held& held : seen) {
        // A story of the new state beside a note of the old would equal neither; this is how half
        // a save shows.
        EXPECT_TRUE(held == old || held == saved) << held;
        olds += held == old;
    }
    // At least one kill came early enough to leave the old state; otherwise the rounds would have
    // shown nothing but finished saves.
    EXPECT_GT(olds, 0);
    // The last round is the one whose child ran to its end.
    EXPECT_EQ(seen.back(), saved);
}

// A save cut short whose staged files are then lost or cut (as a copy of the
// folder taken while it saved has them), or that cannot be finished for want
// of room: the next open tells, once and in the user's words, which files are
// as they were before that save, and exactly those are.
TEST_F(NestedAssignment, ASaveThatCannotBeFinishedIsToldOnceNamingTheFilesAsBefore)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    OpenAndLoad();
    // The name is looked for later in the message to the user, which has to say which assignment
    // is meant.
    assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Road")));
    // A first save with a note brings the files into being, so that each of the names checked
    // below has earlier bytes in the old state. The lookup with at would throw for a missing one.
    AddNote(QStringLiteral("from before"));
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
    }
    const QString pristine = qmtest::MakeTempFolder(QStringLiteral("pristine"));
    qmtest::CopyFolder(folder, pristine);
    const auto old = FilesOf(folder);
    // Work in every file the save writes.
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("A"));
    AddNote(QStringLiteral("look here"));
    assignment->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("with a comment")));
    const QStringList written{"Preferences.qmp", "Frettled.idml", "Notes.xml"};
    // The first key goes with staged files that are lost or cut and the second with a disk without
    // room; other dialogs of an open are left out of the count.
    const QStringList keys{"AssignmentSaveDropped", "AssignmentSaveUnfinished"};

    // A fresh program opens the folder: whether it opened, and what it told.
    const auto reopen = [this, &keys](QList<DialogRequest>& told) {
        // Emptied first, so that what is told comes from this one open and not from the save or an
        // earlier round.
        asked.clear();
        VizuModule_Log::TestCapture quiet;
        AssignmentOfSession other;
        const bool opened =
            other.assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true);
        other.assignment->Destructor();
        told.clear();
        for (const DialogRequest& request : asked)
            if (keys.contains(request.textKey)) told << request;
        return opened;
    };
    enum class e_Cut { Lost, Short, NoRoom };
    int cutShort = 0;
    bool completed = false;
    // Each step is tried here, not a sample, as just the kills between the recording of the change
    // and its last move are of use.
    for (int kill = 1; !completed && kill < 2000; ++kill) {
        SCOPED_TRACE(kill);
        qmtest::CopyFolder(pristine, folder);
        EXPECT_EXIT(KilledAt(kill, [this] { assignment->Save_Action(); }), RecordStatus, "");
        completed = WIFEXITED(g_ChildStatus);
        const QString work = folder + QLatin1Char('/') + FolderJournal::WorkFolderName();
        // The staged files have plain numbers for names; the pattern leaves out the journal, which
        // lies in the same folder.
        const QStringList staged =
            QDir(work).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^[0-9]+$")));
        QList<DialogRequest> told;
        if (!QFileInfo::exists(work + QStringLiteral("/journal")) || staged.isEmpty()) {
            // Never recorded, or all in place: the old or the new files, nothing to tell.
            EXPECT_TRUE(reopen(told));
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        // The three ways take turns over the rounds that can be used: lost, short, no room, then
        // lost again.
        const auto cut = static_cast<e_Cut>(cutShort++ % 3);
        // The kill number also chooses the file: at step 14 with three files staged it is the one
        // at index 2. Over the rounds different files are hit.
        const QString victim = work + QLatin1Char('/') + staged.at(kill % staged.size());
        if (cut == e_Cut::Lost) {
            ASSERT_TRUE(QFile::remove(victim));
        }
        if (cut == e_Cut::Short) {
            // The file is still there under its name but is half as long, so that its mere
            // presence must not be enough to go on.
            ASSERT_TRUE(QFile::resize(victim, QFileInfo(victim).size() / 2));
        }
        if (cut == e_Cut::NoRoom)
            FileWrite::Testing::SetStepHook(
                [](const char* what) { return QByteArray(what) == "rename" ? ENOSPC : 0; });
        const bool opened = reopen(told);
        // Room again before the second open, which has to finish the waiting change.
        FileWrite::Testing::SetStepHook({});
        // Lost or cut files are given up and the folder opens with the earlier ones. Without room
        // the staged files are still good, so the open is refused until they can be put in place.
        EXPECT_EQ(opened, cut != e_Cut::NoRoom);
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.front().textKey, cut == e_Cut::NoRoom ? keys[1] : keys[0]);
        const QString message = told.front().message;
        EXPECT_TRUE(message.contains(QStringLiteral("\"Road\""))) << message.toStdString();
        EXPECT_FALSE(message.contains(work)) << "the program's own work is no name of the user's";
        for (const QString& name : written) {
            // Two truths compared: a file is named exactly when its bytes are the earlier ones. If
            // Frettled.idml was already moved into place when the kill came, its bytes differ and
            // the message must leave it out; naming it would be as wrong as omitting an old one.
            EXPECT_EQ(message.contains(QLatin1Char('"') + name + QLatin1Char('"')),
                      qmtest::ReadBytes(Path(name)) == old.at(name))
                << name.toStdString() << " in " << message.toStdString();
        }
        // Told once: the next open has nothing to tell, and finishes what waited for room.
        EXPECT_TRUE(reopen(told));
        EXPECT_TRUE(told.isEmpty());
        // After a lost or cut file the save remains incomplete, so only the rounds without room
        // can ask for three new files.
        if (cut != e_Cut::NoRoom) continue;
        for (const QString& name : written) {
            EXPECT_NE(qmtest::ReadBytes(Path(name)), old.at(name)) << name.toStdString();
        }
    }
    EXPECT_TRUE(completed);
    // With the ways taken in turn, three usable rounds mean that each was met at least once.
    EXPECT_GE(cutShort, 3) << "every way of cutting a save short was tried";
}

TEST_F(MemberAssignment, AnImportKilledAtAnyWriteLeavesTheMemberAsItWasOrAsReturned)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    VizuModule_Log::TestCapture quiet;
    // Written before the export, so the notes differ between the member and its return, and a
    // mixture of the two can be told apart.
    WriteFile(memberFolder + "/Notes.xml", "<Notes/>");
    ASSERT_TRUE(assignment->Export(FolderItem::FromPath(packageFolder)));
    // Returned: a new name, other notes, a package of its own.
    AssignmentOfSession returned;
    ASSERT_TRUE(returned.assignment->OpenAssignmentPackageFolder(FolderItem::FromPath(packageFolder)));
    returned.assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Returned")));
    ASSERT_TRUE(returned.assignment->SavePrefs());
    WriteFile(Exported("Notes.xml"), "<Notes><!-- the recipient's --></Notes>");
    // The original's bytes with 307,200 zero bytes after them: content the member does not have,
    // and long enough to tell a part of it from the whole.
    WriteFile(Exported("Frettled.idml"), Bytes("Original.idml") + QByteArray(300 * 1024, '\0'));

    // The member as a fresh program finds it: its files and whether it is out.
    const auto found = [this] {
        AssignmentOfSession other;
        std::map<QString, QByteArray> files;
        // When the open fails the map stays empty. It then equals neither the earlier nor the
        // later state, and the round is reported.
        if (other.assignment->OpenAssignmentFolder(FolderItem::FromPath(memberFolder), base.assignment,
                                                   true)) {
            files = FilesOf(memberFolder);
            // The properties are compared by what they say and not by their bytes: the name and
            // the exported state are asked of the assignment and stored under keys in brackets,
            // apart from the file names.
            files.erase(QStringLiteral("Preferences.qmp"));
            files[QStringLiteral("(name)")] = other.assignment->GetName().toUtf8();
            files[QStringLiteral("(exported)")] = other.assignment->IsExported() ? "yes" : "no";
        }
        other.assignment->Destructor();
        return files;
    };
    const QString pristine = qmtest::MakeTempFolder(QStringLiteral("pristine-member"));
    qmtest::CopyFolder(memberFolder, pristine);
    const auto before = found();
    // The member has to be out at the start, or the change from "yes" to "no" at the import would
    // prove nothing.
    ASSERT_EQ(before.at(QStringLiteral("(exported)")), "yes");

    QRandomGenerator random(93);
    std::vector<std::map<QString, QByteArray>> seen;
    bool completed = false;
    for (int kill = 1; !completed && kill < 2000; kill += 1 + static_cast<int>(random.bounded(2))) {
        qmtest::CopyFolder(pristine, memberFolder);
        // The import happens in the child, so the parent's member is still exported in memory and
        // can begin the next round the same way.
        EXPECT_EXIT(KilledAt(kill, [&] { assignment->Import(returned.assignment); }), RecordStatus, "");
        completed = WIFEXITED(g_ChildStatus);
        seen.push_back(found());
        EXPECT_EQ(HiddenEntries(memberFolder), QStringList()) << "after a kill at step " << kill;
    }
    ASSERT_TRUE(completed);
    qmtest::CopyFolder(pristine, memberFolder);
    // The folder was replaced beneath the open assignment, so it is opened again before the real
    // import that gives the expected result.
    ASSERT_TRUE(assignment->ReOpen());
    ASSERT_TRUE(assignment->Import(returned.assignment));
    const auto after = found();
    EXPECT_EQ(after.at(QStringLiteral("(name)")), "Returned");
    EXPECT_EQ(after.at(QStringLiteral("(exported)")), "no");
    EXPECT_EQ(after.at(QStringLiteral("Notes.xml")), "<Notes><!-- the recipient's --></Notes>");
    // Compared at the end, because the state after a whole import is known only now. A map equal
    // to neither side would be, for instance, the returned notes with the member's old name.
    for (const auto& files : seen)
        EXPECT_TRUE(files == before || files == after) << "a mix of the member and the return";
    returned.assignment->Destructor();
}

// Opening as Parcelmate does, its lock first, then the first load (which
// makes the edited package): killed at any file call, the next program opens
// and loads the folder.
TEST_F(NestedAssignment, AnOpenKilledAtAnyFileCallLeavesAFolderTheNextProgramOpens)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // The conditions run from left to right and stop at the first failure: no open without the
    // lock, no load without the open. The lock is passed in and belongs to the caller, so it is
    // held beyond this call.
    const auto open = [this](const std::shared_ptr<QMAssignment>& opening, VizuFolderLock& lock) {
        return lock.Lock() == VizuFolderLock::e_Result::Locked &&
               opening->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true) &&
               opening->Load_Action();
    };
    bool completed = false;
    for (int kill = 1; !completed && kill < 500; ++kill) {
        SCOPED_TRACE(kill);
        EXPECT_EXIT(KilledAt(kill,
                             [&] {
                                 // A child ended by a signal does not run this object's
                                 // destructor, so the lock may be left behind in the folder. The
                                 // next program has to get past that as well.
                                 VizuFolderLock lock(folder);
                                 open(assignment, lock);
                             }),
                    RecordStatus, "");
        completed = WIFEXITED(g_ChildStatus);
        // A new assignment, since the open was done in the child and the parent needs one that
        // reads the folder as it was left.
        const auto next = QMAssignment::New(session);
        {
            VizuModule_Log::TestCapture quiet;
            // Declared in the inner block: the lock is let go at its end, after the assignment is
            // done with and before the next round's child asks for it.
            VizuFolderLock lock(folder);
            EXPECT_TRUE(open(next, lock));
            EXPECT_TRUE(next->cp_Stories()->HasData());
            next->Destructor();
        }
        EXPECT_EQ(HiddenEntries(folder), QStringList());
        // The next round begins as the first did.
        QFile::remove(Path("Frettled.idml"));
        QFile::remove(Path("Preferences.qmp"));
    }
    EXPECT_TRUE(completed);
}

// Each way of spoiling the save is followed by the same checks: one dialog of the right kind, the
// work still marked as unsaved, and the files as they were.
TEST_F(NestedAssignment, ASaveTheFolderOrTheDiskRefusesIsToldAndChangesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(NestedAssignment&)> spoil;
        const char* dialog;
        // What the message names: the system's reason, or else the folder.
        const char* reason;
    };
    const std::vector<Case> cases{
        {"a disk without room",
         [](NestedAssignment&) {
             // Every write is refused, from the first one on. Returning 0 lets the other steps of
             // the file layer pass.
             FileWrite::Testing::SetStepHook(
                 [](const char* what) { return QByteArray(what) == "write" ? ENOSPC : 0; });
         },
         "SaveAssignmentNoRoom", "No space left on device"},
        {"a disk that fills while the package is written",
         [](NestedAssignment&) {
             // The hook is copied at every step: the count is shared.
             FileWrite::Testing::SetStepHook([writes = std::make_shared<int>(0)](const char* what) {
                 // The first write passes and the second and later ones fail, so the error comes
                 // when part of the work is already on the disk.
                 return QByteArray(what) == "write" && ++*writes > 1 ? ENOSPC : 0;
             });
         },
         "SaveAssignmentNoRoom", "Frettled.idml\" could not be written"},
        {"the folder moved away",
         [](NestedAssignment& t) { QDir().rename(t.folder, t.folder + QStringLiteral("-moved")); },
         "SaveAssignmentFolderGone", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndLoad();
        TypeAt(QStringLiteral("u1"), 0, QStringLiteral("Z"));
        // Taken after the typing and before the disk is spoiled: the bytes that must be found
        // again at the end.
        const auto files = FilesOf(folder);
        c.spoil(*this);
        asked.clear();
        {
            VizuModule_Log::TestCapture log;
            // This is the save that tells the user of a failure, hence the count of dialogs below.
            EXPECT_FALSE(assignment->Save_TaskCallback());
        }
        // Cleared before the checks, so that a failed one cannot leave the hook in place for what
        // follows.
        FileWrite::Testing::SetStepHook({});
        EXPECT_TRUE(assignment->IsDirty());
        // The case without a reason expects the path of the folder in the message instead.
        const QString named = c.reason ? QString::fromLatin1(c.reason) : folder;
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked.front().textKey, c.dialog);
        EXPECT_TRUE(asked.front().message.contains(named)) << asked.front().message.toStdString();
        EXPECT_FALSE(asked.front().message.contains(FolderJournal::WorkFolderName()))
            << "the message names the user's files: " << asked.front().message.toStdString();
        // Undoes the move of the last case. In the other cases there is no folder of that name,
        // and the rename fails without effect.
        QDir().rename(folder + QStringLiteral("-moved"), folder);
        EXPECT_EQ(FilesOf(folder), files);
        EXPECT_EQ(HiddenEntries(folder), QStringList());
        VizuModule_Log::TestCapture quiet;
        assignment->Close(true);
    }
}

TEST_F(NestedAssignment, AReadOnlyEditedDocumentIsNamedAndACopyMadeElsewhereTakesTheWork)
{
    // For a user such as root, whom file permissions do not stop, the save would succeed and the
    // test would have nothing to show.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    OpenAndLoad();
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("R"));
    Stories()->SelectNothing();
    const Held work = HeldBy(*assignment);
    const QString edited = folder + QStringLiteral("/Frettled.idml");
    const auto files = FilesOf(folder);
    // Only the document is made read-only and not its folder, so the message has to name the file
    // itself.
    ASSERT_TRUE(QFile::setPermissions(edited, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    asked.clear();
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(assignment->Save_TaskCallback());
    }
    EXPECT_TRUE(assignment->IsDirty());
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().textKey, QStringLiteral("SaveAssignmentFileReadOnly"));
    EXPECT_TRUE(asked.front().message.contains(edited)) << asked.front().message.toStdString();
    EXPECT_EQ(FilesOf(folder), files);
    const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere"));
    VizuModule_Log::TestCapture quiet;
    const FolderItemPtr copy = assignment->SaveCopyInto(FolderItem::FromPath(elsewhere));
    ASSERT_TRUE(copy) << assignment->LastWriteError().toStdString();
    // The read-only mark must not travel with the copy, or the next save in the new folder would
    // be refused like this one.
    EXPECT_TRUE(QFileInfo(copy->NativePath() + QStringLiteral("/Frettled.idml")).isWritable());
    // The work that could not be saved in the old folder has to be complete in the new one.
    EXPECT_EQ(Reopened(copy->NativePath()), work);
    QFile::setPermissions(edited, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The edited document damaged on disk after it was loaded (a part cut short,
// another checksum): the save names that file and leaves it as it is, never
// the folder or the disk; a copy elsewhere is made from the document as it
// was loaded, with the saves since and the work.
TEST_F(NestedAssignment, AnEditedDocumentDamagedAfterItsLoadIsNamedAndACopyMadeElsewhereTakesTheWork)
{
    const QString edited = folder + QStringLiteral("/Frettled.idml");
    const struct
    {
        const char* what;
        const char* entry;
        qmtest::e_EntryDamage damage;
    } cases[] = {
        {"styles cut to half", "Resources/Styles.xml", qmtest::e_EntryDamage::DataCutToHalf},
        {"a spread with another checksum", "Spreads/Spread_ub0.xml", qmtest::e_EntryDamage::OtherChecksum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndLoad();
        // The S is saved and the D below is not, so the right result needs both: the document as
        // last saved and the edits since.
        TypeAt(QStringLiteral("u1"), 0, QStringLiteral("S"));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->Save_Action());
        }
        TypeAt(QStringLiteral("u2"), 0, QStringLiteral("D"));
        Stories()->SelectNothing();
        const Held work = HeldBy(*assignment);
        // Made from the bytes on disk while the assignment is open, so the model still holds the
        // sound content. An empty result would mean that no damage was done.
        const QByteArray damaged =
            qmtest::DamagedEntry(qmtest::ReadBytes(edited), QString::fromLatin1(c.entry), c.damage);
        ASSERT_FALSE(damaged.isEmpty());
        ASSERT_TRUE(WriteFile(edited, damaged));
        const auto files = FilesOf(folder);
        asked.clear();
        {
            VizuModule_Log::TestCapture log;
            EXPECT_FALSE(assignment->Save_TaskCallback());
            // The log names the entry inside the package for whoever looks for the cause; the
            // dialog names the file, which is what the user can find.
            EXPECT_TRUE(log.Messages().join(QLatin1Char('\n')).contains(QString::fromLatin1(c.entry)))
                << log.Messages().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(assignment->IsDirty());
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked.front().textKey, QStringLiteral("SaveAssignmentPackageUnreadable"));
        EXPECT_TRUE(asked.front().message.contains(edited)) << asked.front().message.toStdString();
        // The refused save leaves even the damaged file alone, so nothing that might be recovered
        // from it is lost.
        EXPECT_EQ(FilesOf(folder), files);

        const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere"));
        VizuModule_Log::TestCapture quiet;
        const FolderItemPtr copy = assignment->SaveCopyInto(FolderItem::FromPath(elsewhere));
        ASSERT_TRUE(copy) << assignment->LastWriteError().toStdString();
        EXPECT_EQ(Reopened(copy->NativePath()), work) << "the save before and the work since";
        EXPECT_TRUE(UnzipProblem(copy->NativePath() + QStringLiteral("/Frettled.idml")).isEmpty());
        EXPECT_EQ(qmtest::ReadBytes(edited), damaged) << "the damaged file is left as it is";
        assignment->Close(true);
        // The next case then loads from the original instead of from the damaged package.
        QFile::remove(edited);
    }
}

TEST_F(NestedAssignment, ASaveElsewhereTakesTheWorkWhenItsFolderHasGone)
{
    OpenAndLoad();
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("S"));
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
    }
    TypeAt(QStringLiteral("u2"), 0, QStringLiteral("T"));
    AddNote(QStringLiteral("kept"));
    Stories()->SelectNothing();
    const Held work = HeldBy(*assignment);
    // The original goes too, so the copy has to come from what the assignment itself still holds.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere"));
    VizuModule_Log::TestCapture quiet;
    const FolderItemPtr copy = assignment->SaveCopyInto(FolderItem::FromPath(elsewhere));
    ASSERT_TRUE(copy) << assignment->LastWriteError().toStdString();
    // Saving elsewhere counts as a save: the work is stored, and the mark goes.
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_EQ(Reopened(copy->NativePath()), work) << "the saves before and the work since";
    // Further saves go to the new folder.
    TypeAt(QStringLiteral("u4"), 0, QStringLiteral("U"));
    ASSERT_TRUE(assignment->Save_Action());
    // The U stands in front of "Text of u4". It was typed after the move, so finding it here shows
    // that the assignment has changed over to the new folder.
    EXPECT_EQ(Reopened(copy->NativePath()).stories.at(QStringLiteral("u4")).first, "UText of u4");
    // A save must not bring the old folder back into being.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(NestedAssignment, DamagedNotesArePutAsideAndTheStoriesOpen)
{
    // Cut off in the middle of a tag, so it cannot be parsed as XML.
    ASSERT_TRUE(WriteFile(Path("Notes.xml"), "<Notes><Note id=\"1\""));
    ASSERT_TRUE(Open());
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(assignment->Load_Action());
    // The damaged notes take no story with them: 6 + 1 + 2 gives 9.
    EXPECT_EQ(Stories()->GetDataBound() + 1, 9) << "six stories, a footnote and two cells";
    // The bound of an empty list is -1: no half-read note is shown.
    EXPECT_EQ(assignment->cp_Notes()->GetDataBound(), -1);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().textKey, "NotesFileDamaged");
    // The name put aside has an ending that is not fixed, so it is found by its pattern. Just one
    // such file must exist.
    const QStringList aside = QDir(folder).entryList({QStringLiteral("Notes.xml-damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The bytes are the same as before, so whatever can be rescued by hand is still there.
    EXPECT_EQ(qmtest::ReadBytes(Path(aside.front())), "<Notes><Note id=\"1\"");
    EXPECT_TRUE(asked.front().message.contains(aside.front()));
    // A save writes new notes beside the damaged ones, never over them.
    AddNote(QStringLiteral("new"));
    ASSERT_TRUE(assignment->Save_Action());
    EXPECT_EQ(qmtest::ReadBytes(Path(aside.front())), "<Notes><Note id=\"1\"");
    EXPECT_TRUE(QFileInfo::exists(Path("Notes.xml")));
}

// Notes another program wrote back in another encoding load as they were
// written, and the next save keeps them so.
TEST_F(NestedAssignment, NotesWrittenBackInAnotherEncodingLoadAsWritten)
{
    // The umlauts and the sharp s are coded differently from one encoding to another, so a wrong
    // reading shows in the text.
    const QString text = QStringLiteral("Prüfen Sie die Größe");
    OpenAndLoad();
    AddNote(text);
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Save_Action());
    }
    // Each form is made from these same bytes, not from the file the round before has left.
    const QByteArray saved = qmtest::ReadBytes(Path("Notes.xml"));
    assignment->Close(true);
    for (const qmtest::XmlEncodingForm& form : qmtest::RewrittenXmlForms()) {
        SCOPED_TRACE(form.what);
        ASSERT_TRUE(WriteFile(Path("Notes.xml"), form.write(saved)));
        OpenAndLoad();
        // Notes that could not be read would be put aside with a dialog, so silence here is part
        // of the result.
        EXPECT_TRUE(asked.empty()) << "nothing put aside";
        EXPECT_EQ(HeldBy(*assignment).notes, QStringList{text});
        AddNote(QStringLiteral("zwei"));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->Save_Action());
        }
        assignment->Close(true);
        // The second load checks the save and not just the reading: the old note and the new one
        // must both come back, in their order.
        OpenAndLoad();
        EXPECT_EQ(HeldBy(*assignment).notes, (QStringList{text, QStringLiteral("zwei")}));
        assignment->Close(true);
        asked.clear();
    }
}

TEST_F(NestedAssignment, ATruncatedStoryIsShownUnreadableAndKeptAsItIs)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::ReadPackage(Path("Original.idml"));
    QByteArray truncated;
    for (qmtest::PackageEntry& entry : entries)
        if (entry.name == QLatin1String("Stories/Story_u2.xml")) {
            // The damage goes into the edited package alone; the original keeps the whole story,
            // which is how it can still be listed.
            entry.bytes.truncate(entry.bytes.size() / 2);
            truncated = entry.bytes;
        }
    ASSERT_TRUE(qmtest::WritePackage(Path("Frettled.idml"), entries));
    ASSERT_TRUE(Open());
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(assignment->Load_Action());
    EXPECT_EQ(Stories()->GetDataBound() + 1, 9) << "every story, the damaged one by its original";
    ASSERT_TRUE(Story("u2"));
    EXPECT_TRUE(Story("u2")->IsUnreadable());
    EXPECT_TRUE(Story("u2")->IsLocked()) << "it cannot be edited";
    EXPECT_TRUE(Story("u2")->GetContentsStart(false, 40).startsWith(QStringLiteral("(unreadable) ")));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().textKey, "StoriesUnreadable");
    EXPECT_TRUE(asked.front().message.contains(QStringLiteral("u2")));
    // The others are edited and saved; the damaged entry keeps its bytes.
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("W"));
    Stories()->SelectStoryByID(Variant(QStringLiteral("u2")));
    // Tries to take the lock off the unreadable story. Whatever becomes of the attempt, the save
    // after it must leave the entry's bytes as they are.
    Stories()->Notify_SetCurrentLocked(false);
    ASSERT_TRUE(assignment->Save_Action());
    // Compared byte for byte with the cut entry: it is neither mended from the original nor
    // written anew.
    EXPECT_EQ(qmtest::PackageEntryBytes(Path("Frettled.idml"), "Stories/Story_u2.xml"), truncated);
    EXPECT_TRUE(
        qmtest::PackageEntryBytes(Path("Frettled.idml"), "Stories/Story_u1.xml").contains("WText of u1"));
}

TEST_F(NestedAssignment, AStoryDamagedInBothPackagesIsNamedOnce)
{
    // As an export of a damaged document leaves it: the edited package a copy of the original.
    std::vector<qmtest::PackageEntry> entries = qmtest::ReadPackage(Path("Original.idml"));
    for (qmtest::PackageEntry& entry : entries)
        if (entry.name == QLatin1String("Stories/Story_u2.xml")) entry.bytes = "this is not <xml";
    // Both packages get the same damage, so the original cannot stand in for the edited one, and
    // the fault is met in two places.
    ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), entries));
    ASSERT_TRUE(qmtest::WritePackage(Path("Frettled.idml"), entries));
    ASSERT_TRUE(Open());
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(assignment->Load_Action());
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().textKey, "StoriesUnreadable");
    // The entry is counted in the text of the message: twice would mean that each package had
    // reported it separately.
    EXPECT_EQ(asked.front().message.count(QStringLiteral("Story_u2.xml")), 1)
        << asked.front().message.toStdString();
    EXPECT_FALSE(Story("u1")->IsUnreadable()) << "the others open as usual";
}

TEST_F(NestedAssignment, AddingANoteStoresTheStoryEditsAndItsUndoBringsTheStoryBack)
{
    OpenAndLoad();
    TypeAt(QStringLiteral("u1"), 0, QStringLiteral("N"));
    // The typed letter is still pending at this point; without that, the check after the note
    // would prove nothing.
    ASSERT_TRUE(Stories()->IsCurrentDirty());
    AddNote(QStringLiteral("first"));
    EXPECT_FALSE(Stories()->IsCurrentDirty()) << "stored before the note went in";
    EXPECT_EQ(Story("u1")->GetContents(false), "NText of u1");
    // Another story is selected so that the return to u1 can only come from the undo.
    Stories()->SelectStoryByID(Variant(QStringLiteral("u4")));
    assignment->cp_Actions()->Undo();
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), "u1") << "the story current when the note was added";
    // The note is gone again: -1 is the bound of an empty list.
    EXPECT_EQ(assignment->cp_Notes()->GetDataBound(), -1);
    // The same with the redo, from a third story: it has to go back to u1 and bring the note in
    // again, which makes the bound 0.
    Stories()->SelectStoryByID(Variant(QStringLiteral("u3")));
    assignment->cp_Actions()->Redo();
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), "u1");
    EXPECT_EQ(assignment->cp_Notes()->GetDataBound(), 0);
}
