// Several files of a folder replaced as one change: a process killed at any
// step of it, or a step that fails, leaves the folder with the old files or
// the new ones once it is opened again, and nothing of the work behind.
#include "framework/FolderJournal.h"

#include "common/TestHome.h"
#include "framework/FileWrite.h"
#include "tests/common/FileContents.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<QString, QByteArray>;

// The asserts need a function that returns nothing, and a failed one leaves just this helper: the
// calling test records the failure and goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry of the folder, hidden ones too, with the bytes of the files.
Files Held(const QString& folder)
{
    // The map sorts by name, so two folders compare equal whatever order they are listed in.
    // System entries are asked for so that pipes and broken links show too. A sub-folder counts as
    // one entry with a fixed text, and what lies inside it is not looked at.
    Files held;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        held[info.fileName()] = info.isDir() ? QByteArray("<folder>") : qmtest::ReadBytes(info.filePath());
    return held;
}

const Files kOld{
    {"Frettled.idml", "old package"}, {"Notes.xml", "old notes"}, {"Preferences.qmp", "old prefs"}};
// Larger than one write call takes, so that a kill can land inside a file.
const QByteArray kBigPackage = QByteArray(600 * 1024, 'n');
// Notes.xml is absent because the change removes it; a folder that still holds it equals neither
// set once the other two files are new.
const Files kNew{{"Frettled.idml", kBigPackage}, {"Preferences.qmp", "new prefs"}};

// The tests share one folder and one step hook. Tests with several rounds call SetUp again
// themselves, so that each round starts from the old files and not from what the last one left.
class FolderJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("journal"));
        for (const auto& [name, bytes] : kOld)
            Write(folder + QLatin1Char('/') + name, bytes);
    }
    // The hooks refer to local variables of the test that set them. A failed assert returns before
    // the test takes its hook off, so it is taken off here as well, before another test can run
    // into it.
    void TearDown() override { FileWrite::Testing::SetStepHook({}); }

    // The change the tests make: a new package and preferences, the notes gone.
    bool Change()
    {
        // The calls are chained, so the first one that fails ends the change and Commit runs only
        // when all three were staged. The journal is destroyed on return, so what a test then
        // finds in the folder is what remains without it.
        FolderJournal journal(folder);
        return journal.Put(QStringLiteral("Frettled.idml"), kBigPackage) &&
               journal.Put(QStringLiteral("Preferences.qmp"), "new prefs") &&
               journal.Remove(QStringLiteral("Notes.xml")) && journal.Commit();
    }

    // How many steps a whole change takes.
    int StepsOfAChange()
    {
        int steps = 0;
        // Returning 0 lets each step go on, so this is a real change that is merely counted. The
        // folder holds the new files afterwards, and a caller has to call SetUp before it tries
        // anything else.
        FileWrite::Testing::SetStepHook([&steps](const char*) {
            ++steps;
            return 0;
        });
        EXPECT_TRUE(Change());
        FileWrite::Testing::SetStepHook({});
        return steps;
    }

    // In a child process: the change, the process killed at the step.
    [[noreturn]] void ChangeKilledAt(int kill)
    {
        int step = 0;
        // Steps count from 1: with kill at 3, two steps pass and the third ends the process.
        // SIGKILL cannot be caught, so no destructor gets to tidy up, as in a real crash. The hook
        // is set in the child, and the parent's stays as it was.
        FileWrite::Testing::SetStepHook([&step, kill](const char*) {
            if (++step == kill) std::raise(SIGKILL);
            return 0;
        });
        Change();
        // Reached when the change took fewer steps than expected. The child then exits normally,
        // which the caller's check for a death by SIGKILL reports as a failure.
        _exit(0);
    }

    QString folder;
};

} // namespace

TEST_F(FolderJournalTest, AChangeReplacesEveryFileAndLeavesNoWork)
{
    ASSERT_TRUE(Change());
    EXPECT_EQ(Held(folder), kNew);
    EXPECT_TRUE(FolderJournal::Recover(folder));
    EXPECT_EQ(Held(folder), kNew) << "nothing to finish";
}

TEST_F(FolderJournalTest, AProcessKilledAtAnyStepLeavesTheOldOrTheNewFilesOnceRecovered)
{
    // The fast style forks from the running test, so the child works in the very folder SetUp has
    // just made. The threadsafe style would run the test again from its start in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    const int steps = StepsOfAChange();
    // Without this a hook that is hardly called would leave the loop with little or nothing to
    // try.
    ASSERT_GT(steps, 8);
    bool sawOld = false;
    bool sawNew = false;
    for (int kill = 1; kill <= steps; ++kill) {
        SCOPED_TRACE(kill);
        SetUp();
        EXPECT_EXIT(ChangeKilledAt(kill), ::testing::KilledBySignal(SIGKILL), "");
        ASSERT_TRUE(FolderJournal::Recover(folder));
        const Files held = Held(folder);
        EXPECT_TRUE(held == kOld || held == kNew) << "a mix after step " << kill;
        // Each round may end either way, so the two flags record that both ends did occur. Without
        // them a change that never took effect would pass all the rounds.
        sawOld = sawOld || held == kOld;
        sawNew = sawNew || held == kNew;
    }
    EXPECT_TRUE(sawOld && sawNew) << "kills on both sides of the record";
}

TEST_F(FolderJournalTest, AFailedStepLeavesTheOldFilesOrAChangeTheNextRecoverFinishes)
{
    const int steps = StepsOfAChange();
    for (int fail = 1; fail <= steps; ++fail) {
        SCOPED_TRACE(fail);
        SetUp();
        int step = 0;
        // Exactly one step fails and those after it work again: with fail at 3 the answers are 0,
        // 0, ENOSPC, 0 and so on. That lets the change clean up after the failure, which a kill
        // does not.
        FileWrite::Testing::SetStepHook([&step, fail](const char*) { return ++step == fail ? ENOSPC : 0; });
        const bool changed = Change();
        FileWrite::Testing::SetStepHook({});
        const Files held = Held(folder);
        if (changed) {
            // The work folder tells the two kinds of failure apart: still there, the change was
            // recorded and must be finished; gone, it must have left the old files.
            EXPECT_EQ(held, kNew) << "a failure after the change was made only tidies up";
        } else if (held.contains(FolderJournal::WorkFolderName())) {
            // Recorded and cut short: the next open finishes it.
            ASSERT_TRUE(FolderJournal::Recover(folder));
            EXPECT_EQ(Held(folder), kNew);
        } else {
            EXPECT_EQ(held, kOld) << "a change that failed leaves the old files and no work";
        }
    }
}

TEST_F(FolderJournalTest, WhatCannotBeChangedIsRefusedBeforeAnythingIsTouched)
{
    struct Case
    {
        const char* what;
        // Stages the change and returns false when it is refused, whether by the staging itself or
        // by Commit.
        std::function<bool(FolderJournal&)> stage;
        const char* error;
    };
    const std::vector<Case> cases{
        {"a name that climbs out", [](FolderJournal& j) { return j.Put(QStringLiteral("../x"), "x"); },
         "is not a name inside the folder"},
        {"a name in a sub-folder", [](FolderJournal& j) { return j.Remove(QStringLiteral("a/b")); },
         "is not a name inside the folder"},
        {"the work folder's own name",
         [](FolderJournal& j) { return j.Put(FolderJournal::WorkFolderName(), "x"); },
         "is not a name inside the folder"},
        {"a folder in the file's place",
         [](FolderJournal& j) { return j.Put(QStringLiteral("Previews"), "x") && j.Commit(); },
         "is a folder and cannot be replaced"},
        {"a disk without room",
         [](FolderJournal& j) {
             // Only steps called "write" fail. The hook is set inside the stage function, so it is
             // in force from the first Put and stays until the journal is gone.
             FileWrite::Testing::SetStepHook(
                 [](const char* what) { return QByteArray(what) == "write" ? ENOSPC : 0; });
             return j.Put(QStringLiteral("Notes.xml"), "new notes");
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Previews")));
        // Taken after "Previews" is made, so the comparison covers that folder too; the old files
        // alone would not match.
        const Files before = Held(folder);
        {
            // The inner block destroys the journal before the folder is compared, so whatever its
            // end does to the folder is part of what is checked.
            FolderJournal journal(folder);
            EXPECT_FALSE(c.stage(journal));
            EXPECT_TRUE(journal.Error().contains(QString::fromLatin1(c.error)))
                << journal.Error().toStdString();
        }
        FileWrite::Testing::SetStepHook({});
        EXPECT_EQ(Held(folder), before);
    }
}

TEST_F(FolderJournalTest, AFolderThatWentAwayIsToldAsSuch)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    FolderJournal journal(folder);
    EXPECT_FALSE(journal.Put(QStringLiteral("Notes.xml"), "notes"));
    EXPECT_TRUE(journal.Error().contains(QStringLiteral("No such file or directory")))
        << journal.Error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing makes the folder again";
}

TEST_F(FolderJournalTest, WorkFoundInAFolderIsFinishedOnlyWhenItsJournalIsWholeAndItsOwn)
{
    const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere"));
    const QByteArray recorded = "recorded notes";
    // One journal line, its fields parted by tabs: the action, the name of the staged file in the
    // work folder, the name to replace, the size and the SHA-256 digest in hex. Here that is
    // "put", "1", "Notes.xml", 14 and 64 hex digits.
    const QByteArray put = "put\t1\tNotes.xml\t" + QByteArray::number(recorded.size()) + '\t' +
                           QCryptographicHash::hash(recorded, QCryptographicHash::Sha256).toHex() + '\n';
    struct Case
    {
        const char* what;
        QByteArray journal; // empty: none
        bool linked = false;
        bool finished = false;
        QByteArray staged = "recorded notes"; // empty: none
        bool piped = false;                   // a pipe nobody writes stands for the journal
    };
    const QByteArray whole = "folder-journal 2\n" + put + "end\n";
    // Each broken case differs from the whole journal in one respect, so that respect alone can
    // explain the refusal. The name outside keeps a right size and digest. "recorded" has 8 bytes
    // instead of 14, while "recorded Notes" has all 14 and differs only in its digest.
    const std::vector<Case> cases{
        {"no journal: the work of a change never recorded", {}},
        {"a journal cut short", "folder-journal 2\n" + put},
        {"a journal naming a file outside",
         "folder-journal 2\n" + QByteArray(put).replace("\tNotes", "\t../Notes") + "end\n"},
        {"a journal of an earlier form, which records no digest",
         "folder-journal 1\nput\t1\tNotes.xml\nend\n"},
        {"a link in the work folder's place", whole, true},
        {"a whole journal whose staged file is missing", whole, false, false, {}},
        {"a whole journal whose staged file is cut short", whole, false, false, "recorded"},
        {"a whole journal whose staged file was changed", whole, false, false, "recorded Notes"},
        {"a pipe in the journal's place", {}, false, false, "recorded notes", true},
        {"a whole journal", whole, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QString work = folder + QLatin1Char('/') + FolderJournal::WorkFolderName();
        // Where the staged file and the journal really lie. In the linked case that is a folder
        // outside, and the work folder's name is just a link to it.
        const QString place = c.linked ? elsewhere : work;
        QDir(place).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(place));
        if (c.linked) {
            ASSERT_TRUE(QFile::link(elsewhere, work));
        }
        if (!c.staged.isEmpty()) Write(place + QStringLiteral("/1"), c.staged);
        if (!c.journal.isEmpty()) Write(place + QStringLiteral("/journal"), c.journal);
        if (c.piped) {
            // An ordinary open for reading waits until somebody writes to the pipe. Nobody does,
            // so a Recover that opened it that way would hang here.
            ASSERT_EQ(::mkfifo(QFile::encodeName(place + QStringLiteral("/journal")).constData(), 0600), 0);
        }
        // Recover succeeds in all the cases: work that is thrown away is no failure. The
        // comparison below tells which happened, and also that the work folder or the link is
        // gone.
        ASSERT_TRUE(FolderJournal::Recover(folder));
        Files expected = kOld;
        if (c.finished) expected[QStringLiteral("Notes.xml")] = recorded;
        EXPECT_EQ(Held(folder), expected);
        EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/1")) || !c.linked)
            << "a link is never followed";
    }
}

TEST_F(FolderJournalTest, AChangeCarriedOutPartWayIsFinishedOnlyWithTheFilesItRecorded)
{
    // Killed after the package was renamed into place, before the preferences were.
    const auto killedHalfWay = [this] {
        int renames = 0;
        // The child dies at the third step called "rename". The count depends on how many renames
        // come before the preferences are placed; the assert on the package's bytes below notices
        // when that no longer holds.
        FileWrite::Testing::SetStepHook([&renames](const char* what) {
            if (std::string_view(what) == "rename" && ++renames == 3) std::raise(SIGKILL);
            return 0;
        });
        Change();
        _exit(0);
    };
    const struct
    {
        const char* what;
        QByteArray placedPackage; // empty: as the change placed it
        bool finished;
    } cases[] = {
        {"the placed package as recorded", {}, true},
        {"the placed package changed since", "another package", false},
    };
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The killed child leaves its work folder behind, so the whole folder goes before the next
        // round is set up.
        QDir(folder).removeRecursively();
        SetUp();
        EXPECT_EXIT(killedHalfWay(), ::testing::KilledBySignal(SIGKILL), "");
        ASSERT_EQ(qmtest::ReadBytes(folder + QStringLiteral("/Frettled.idml")), kBigPackage)
            << "the kill falls between the two renames";
        if (!c.placedPackage.isEmpty()) Write(folder + QStringLiteral("/Frettled.idml"), c.placedPackage);
        QString dropped;
        // The text stays empty when the work was finished and is filled when it was dropped.
        ASSERT_TRUE(FolderJournal::Recover(folder, &dropped));
        EXPECT_EQ(dropped.isEmpty(), c.finished) << dropped.toStdString();
        Files expected = kOld;
        // When the work is dropped, the changed package stays as it is found and is not put back,
        // and the notes and preferences keep their old bytes. When it is finished, the next line
        // replaces all of this with the new files.
        expected[QStringLiteral("Frettled.idml")] = c.placedPackage.isEmpty() ? kBigPackage : c.placedPackage;
        if (c.finished) expected = kNew;
        EXPECT_EQ(Held(folder), expected);
    }
}
// A change that goes with a file outside the folder (a package beside it)
// stands only once that file stands in its place as recorded: carried out by
// Commit or the next Recover then, else (never placed, its temporary or its
// folder deleted, the file changed or sent on since) dropped with nothing of
// it left and nothing reported as left half done.
TEST_F(FolderJournalTest, AChangeThatGoesWithAnOutsideFileStandsOnlyOnceThatFileTookItsPlace)
{
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    const QString target = outside + QStringLiteral("/Package.zip");
    const QString staged = outside + QStringLiteral("/Package.zip.Ab12Cd.qmpart");
    const QString sent = outside + QStringLiteral("/Sent.zip");
    struct Case
    {
        const char* what;
        std::function<void()> place; // between Record and Commit, or before Recover
        bool stands;
    };
    const std::vector<Case> cases{
        {"placed as recorded", [&] { ASSERT_TRUE(QFile::rename(staged, target)); }, true},
        {"never placed", [] {}, false},
        {"placed, then changed",
         [&] {
             ASSERT_TRUE(QFile::rename(staged, target));
             Write(target, "another package");
         },
         false},
        {"placed, then sent on",
         [&] {
             ASSERT_TRUE(QFile::rename(staged, target));
             ASSERT_TRUE(QFile::rename(target, sent));
         },
         false},
        {"never placed, its temporary deleted", [&] { ASSERT_TRUE(QFile::remove(staged)); }, false},
        {"never placed, its folder gone", [&] { ASSERT_TRUE(QDir(outside).removeRecursively()); }, false},
        {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); },
         false},
        {"copied into place, never moved",
         [&] {
             // The target then holds the recorded bytes but is another file than the staged one,
             // which still exists. The change must stand all the same, so the content counts and
             // not the move.
             ASSERT_TRUE(QFile::copy(staged, sent));
             ASSERT_TRUE(QFile::rename(sent, target));
         },
         true},
    };
    // Each case runs twice: once with Commit deciding, once with the journal destroyed after
    // Record, as if the program had ended there, so that Recover decides.
    for (const bool byRecover : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byRecover ? ", found by the next open" : ", committed"));
            SetUp();
            // Earlier cases delete this folder or leave files in it, so it is made again and
            // emptied of their results before the staged package is written.
            ASSERT_TRUE(QDir().mkpath(outside));
            QFile::remove(target);
            QFile::remove(sent);
            Write(staged, "the new package");
            {
                FolderJournal journal(folder);
                ASSERT_TRUE(journal.Put(QStringLiteral("Preferences.qmp"), "new prefs"));
                // The requirement comes before Record so that it is part of what is recorded. At
                // this point the staged file exists and the target does not.
                ASSERT_TRUE(journal.RequireFile(target, staged));
                ASSERT_TRUE(journal.Record());
                c.place();
                if (!byRecover) {
                    EXPECT_EQ(journal.Commit(), c.stands) << journal.Error().toStdString();
                }
            }
            QString dropped;
            QStringList asBefore;
            // Recover runs after Commit as well, where it must neither undo a change that stands
            // nor bring back one that was dropped.
            ASSERT_TRUE(FolderJournal::Recover(folder, &dropped, &asBefore));
            EXPECT_TRUE(asBefore.isEmpty()) << "a change that never took its place left nothing half done";
            Files expected = kOld;
            if (c.stands) expected[QStringLiteral("Preferences.qmp")] = "new prefs";
            EXPECT_EQ(Held(folder), expected);
            QFile::remove(staged);
        }
    }
    // A relative path is refused: the next open may run in another working directory, where it
    // would name another file.
    EXPECT_FALSE(FolderJournal(folder).RequireFile(QStringLiteral("relative/Package.zip"), target));
}
