// The send-back file: what goes into it, that every failure is told and
// leaves the destination as it was, and the send-back as the user starts it.
#include "common/AccessRights.h"
#include "common/ArchiveTools.h"
#include "common/FileContents.h"
#include "common/FileSizeLimit.h"
#include "common/ProgramLanguages.h"
#include "common/TestHome.h"
#include "framework/FileWrite.h"
#include "framework/FolderItem.h"
#include "framework/FolderJournal.h"
#include "framework/SaveDialog.h"
#include "framework/ZipArchive.h"
#include "library/files/VizuFolderLock.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "recipient/QMSendBack.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns only what the program prints to standard output. The exit code is not looked at, and a
// program that cannot be started gives an empty string, so callers must look for text that proves
// success.
QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SendBackTest : public ::testing::Test
{
public:
    // Lays out an assignment of four files, one of them in a subfolder, plus an empty folder, and
    // beside it the folder "out" for packages. A test that runs several cases calls this again by
    // hand, which sets root anew.
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("sendback"));
        qmtest::UseEnglishTextsQuietly();
        Write(QStringLiteral("Assignment/Preferences.qmp"), "prefs");
        // Twenty thousand equal bytes compress very well; tests that need data that does not
        // shrink replace Frettled.idml with noise.
        Write(QStringLiteral("Assignment/Original.idml"), QByteArray(20000, 'o'));
        Write(QStringLiteral("Assignment/Frettled.idml"), QByteArray(20000, 'f'));
        Write(QStringLiteral("Assignment/Previews/Page1.jpg"), "jpeg");
        QDir().mkpath(Path(QStringLiteral("Assignment/Empty")));
        QDir().mkpath(Path(QStringLiteral("out")));
        // Stands in for the dialogs: each one is noted as "key: message" and answered with OK at
        // once, so a failure never waits for a person. The function holds a pointer to this
        // fixture, so TearDown must take it out again.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            told << request.textKey + QStringLiteral(": ") + request.message;
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
    }
    void TearDown() override
    {
        // Files that Lock made unreadable get ordinary rights back, so that nothing later trips
        // over them.
        for (const QString& path : m_locked)
            ::chmod(path.toLocal8Bit().constData(), 0644);
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLanguages::Clear();
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    // Makes the folders on the way and replaces an existing file. The assertion leaves only this
    // helper, so a test goes on even when the file could not be opened, though it is marked as
    // failed.
    void Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = Path(relative);
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void Lock(const QString& relative)
    {
        ::chmod(Path(relative).toLocal8Bit().constData(), 0);
        // Remembered for TearDown, which gives the rights back.
        m_locked << Path(relative);
    }
    bool Send(const QString& archive)
    {
        return QMSendBack::Write(FolderItem::FromPath(Path(archive)),
                                 FolderItem::FromPath(Path("Assignment")));
    }
    // In a child process: the send-back, the process killed at the file write layer's step.
    [[noreturn]] void SendKilledAt(int kill)
    {
        // Counts the steps of this one run. With kill at 3, steps 1 and 2 go ahead, since the hook
        // returns 0, and the third ends the process. SIGKILL cannot be caught, so no cleanup code
        // gets to run.
        int step = 0;
        FileWrite::Testing::SetStepHook([&step, kill](const char*) {
            if (++step == kill) std::raise(SIGKILL);
            return 0;
        });
        Send(QStringLiteral("out/Back.qmas"));
        // Reached only when the send-back has fewer steps than kill, which tells the parent that
        // every step has been tried. _exit skips the exit handlers that the child inherited from
        // the test program.
        _exit(0);
    }
    // Lists files only, hidden ones included, in QDir's default order by name, so results can be
    // compared directly. Folders do not appear; a test that cares about them must look for itself.
    QStringList Leftovers(const QString& folder) const
    {
        return QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString root;
    QStringList told;
    VizuModule_Log::TestCapture log;

private:
    QStringList m_locked;
};

TEST_F(SendBackTest, TheFoldersFilesLieAtTheArchivesRootDeflatedWithTheirDates)
{
    const QDateTime old(QDate(2019, 4, 2), QTime(10, 30, 0));
    QFile preview(Path(QStringLiteral("Assignment/Previews/Page1.jpg")));
    // setFileTime needs an open file. ReadWrite keeps the contents, where WriteOnly alone would
    // empty the file.
    ASSERT_TRUE(preview.open(QIODevice::ReadWrite));
    ASSERT_TRUE(preview.setFileTime(old, QFileDevice::FileModificationTime));
    preview.close();
    ASSERT_TRUE(Send(QStringLiteral("out/Back.qmas")));
    EXPECT_TRUE(told.isEmpty());
    const QString archive = Path(QStringLiteral("out/Back.qmas"));
    // unzip -t unpacks every entry in memory and compares its checksum, so this text means the
    // whole archive can be read.
    EXPECT_TRUE(
        Output(QStringLiteral("unzip"), {QStringLiteral("-t"), archive}).contains("No errors detected"));
    const QStringList names =
        Output(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive}).split('\n', Qt::SkipEmptyParts);
    // The names are relative to the assignment's folder, without "Assignment/" in front, and come
    // in sorted order.
    EXPECT_EQ(names, (QStringList{"Frettled.idml", "Original.idml", "Preferences.qmp", "Previews/Page1.jpg"}))
        << "no folder entries, the empty folder leaves no trace";
    const QString listing = Output(QStringLiteral("zipinfo"), {QStringLiteral("-l"), archive});
    // zipinfo prints the date as year, month, day, so 2 April 2019 at 10:30 reads "19-Apr-02
    // 10:30": the file's own time, not that of the packing.
    EXPECT_TRUE(listing.contains(QStringLiteral("19-Apr-02 10:30"))) << listing.toStdString();
    // "stor" is zipinfo's word for an entry kept uncompressed. Even the five bytes of
    // Preferences.qmp must not be stored that way.
    EXPECT_FALSE(listing.contains(QStringLiteral(" stor "))) << "every entry deflated";
    EXPECT_EQ(Leftovers(QStringLiteral("out")), QStringList{QStringLiteral("Back.qmas")});
}

TEST_F(SendBackTest, EveryArchiveToolGivesBackTheNamesOfTheRecipientsFiles)
{
    // Letters outside ASCII stand in an entry's name and, below, in the package's own name, since
    // this is where archive tools tend to disagree.
    Write(QStringLiteral("Assignment/Previews/Übersicht für Größe.jpg"), "jpeg");
    ASSERT_TRUE(Send(QStringLiteral("out/Zurück.qmas")));
    const QStringList names = {"Frettled.idml", "Original.idml", "Preferences.qmp", "Previews/Page1.jpg",
                               "Previews/Übersicht für Größe.jpg"};
    // An empty string means that the tool unpacked exactly the expected names; otherwise the text
    // says what went wrong.
    for (const qmtest::ArchiveTool& tool : qmtest::ArchiveTools())
        EXPECT_EQ(qmtest::ToolUnpackProblem(tool, Path(QStringLiteral("out/Zurück.qmas")), names), QString())
            << tool.name;
}

TEST_F(SendBackTest, TheSessionsLockOnTheFolderStaysOutOfThePackage)
{
    // A folder with contents in the lock's place, which the lock moves aside.
    Write(QStringLiteral("Assignment/.lock/held"), "what stood in the lock's place");
    VizuFolderLock lock(Path(QStringLiteral("Assignment")));
    ASSERT_EQ(lock.Lock(), VizuFolderLock::e_Result::Locked);
    // Makes sure the folder that was moved aside really lies in the assignment, so that the list
    // of names below proves it was left out.
    ASSERT_EQ(QDir(Path(QStringLiteral("Assignment")))
                  .entryList({QStringLiteral(".lock-moved-*")}, QDir::Dirs | QDir::Hidden)
                  .size(),
              1);
    // The file that guards the take-over of a stale lock, caught in passing.
    Write(QStringLiteral("Assignment/.lock.rmlock"), "");
    // Beside the four files, the folder now holds the lock, the folder moved aside and the guard
    // file. None of them may reach the package.
    ASSERT_TRUE(Send(QStringLiteral("out/Back.qmas")));
    const QStringList names = Output(QStringLiteral("zipinfo"), {QStringLiteral("-1"), Path("out/Back.qmas")})
                                  .split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(names,
              (QStringList{"Frettled.idml", "Original.idml", "Preferences.qmp", "Previews/Page1.jpg"}));
    EXPECT_TRUE(lock.IsLocked()) << "the session keeps its folder";
}

// Each failure is told with its reason, and leaves an existing file exactly
// as it was and nothing else behind.
TEST_F(SendBackTest, AFailureIsToldAndLeavesTheDestinationAsItWas)
{
    struct Case
    {
        const char* what;
        // Takes the fixture as an argument, so the table's functions can prepare the folder
        // without capturing anything.
        std::function<void(SendBackTest&)> make;
        const char* destination;
        const char* reason;
        bool needsAccessRights;
    };
    // Each case names words that its reason must contain. The pipe has to be refused by its kind,
    // because opening one to read would wait for a writer that never comes.
    const std::vector<Case> cases = {
        {"a link to a file outside",
         [](SendBackTest& t) {
             t.Write(QStringLiteral("secret"), "secret");
             QFile::link(t.Path(QStringLiteral("secret")), t.Path(QStringLiteral("Assignment/Notes.xml")));
         },
         "out/Back.qmas", "is a link to something outside the assignment", false},
        {"a pipe",
         [](SendBackTest& t) {
             ::mkfifo(t.Path(QStringLiteral("Assignment/Previews/pipe")).toLocal8Bit().constData(), 0600);
         },
         "out/Back.qmas", "is not a regular file", false},
        {"a destination inside the folder", [](SendBackTest&) {}, "Assignment/Previews/Back.qmas",
         "lies inside the folder it would pack", false},
        {"an unreadable file", [](SendBackTest& t) { t.Lock(QStringLiteral("Assignment/Frettled.idml")); },
         "out/Back.qmas", "cannot be read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the system does not enforce access rights, as for root, a file of mode 0 can still
        // be read and the send-back would succeed. Skipped before SetUp, so there is nothing to
        // tear down.
        if (c.needsAccessRights && !qmtest::AccessRightsEnforced()) continue;
        // Every case starts from a new folder, but the fixture object stays the same, so the
        // recorded dialogs and log lines must be cleared as well.
        SetUp();
        told.clear();
        log.Clear();
        c.make(*this);
        const QString destination = QString::fromLatin1(c.destination);
        const QString folder = destination.left(destination.lastIndexOf(QLatin1Char('/')));
        // Only the packages in "out" have a predecessor to keep. For the destination inside the
        // assignment, the check is that no file appears there.
        const bool existing = !destination.startsWith(QStringLiteral("Assignment"));
        if (existing) Write(destination, "the good package from before");
        // Taken after the case has made its changes and the old package is in place, so only what
        // the send-back itself leaves can differ.
        const QStringList before = Leftovers(folder);
        EXPECT_FALSE(Send(destination));
        ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("SendBackFailed: Nothing was written: ")));
        EXPECT_TRUE(told.first().contains(QString::fromLatin1(c.reason))) << told.first().toStdString();
        // The reason goes to the error log once as well, in the words the dialog uses.
        EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error).filter(QString::fromLatin1(c.reason)).size(),
                  1);
        if (existing) {
            QFile kept(Path(destination));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("the good package from before"));
        }
        EXPECT_EQ(Leftovers(folder), before) << "no partial or temporary file";
        TearDown();
    }
}

TEST_F(SendBackTest, AFullDiskIsToldAndLeavesNoPartialFile)
{
    // Data that does not compress, so the archive outgrows the disk.
    QByteArray noise(200000, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    Write(QStringLiteral("Assignment/Frettled.idml"), noise);
    Write(QStringLiteral("out/Back.qmas"), "the good package from before");
    {
        // A limit of 4096 bytes on file size plays the full disk, and 200000 bytes of noise cannot
        // be packed below it. Both files are written beforehand, as the noise alone would exceed
        // the limit, and the block ends the limit before the checks.
        const qmtest::FileSizeLimit full(4096);
        EXPECT_FALSE(Send(QStringLiteral("out/Back.qmas")));
    }
    ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("SendBackFailed: ")));
    QFile kept(Path(QStringLiteral("out/Back.qmas")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the good package from before"));
    EXPECT_EQ(Leftovers(QStringLiteral("out")), QStringList{QStringLiteral("Back.qmas")});
}

TEST_F(SendBackTest, TheWorkOfASaveUnderWayIsNeverPacked)
{
    // Puts a file named "1" into the work folder that a save uses inside the assignment, as if one
    // were in progress.
    Write(FolderJournal::WorkFolderName().prepend(QStringLiteral("Assignment/")) + QStringLiteral("/1"),
          "half a package");
    ASSERT_TRUE(Send(QStringLiteral("out/Back.qmas")));
    const QStringList names = Output(QStringLiteral("zipinfo"), {QStringLiteral("-1"), Path("out/Back.qmas")})
                                  .split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(names,
              (QStringList{"Frettled.idml", "Original.idml", "Preferences.qmp", "Previews/Page1.jpg"}));
}

TEST_F(SendBackTest, ThePackageIsOnDiskBeforeItTakesItsNameAndItsNameAfter)
{
    QStringList steps;
    // Notes each step of the write layer by name and returns 0, which lets the step go ahead.
    FileWrite::Testing::SetStepHook([&steps](const char* what) {
        steps << QString::fromLatin1(what);
        return 0;
    });
    const bool sent = Send(QStringLiteral("out/Back.qmas"));
    // The hook refers to the local list, so it is removed before the first assertion that could
    // leave the test.
    FileWrite::Testing::SetStepHook({});
    ASSERT_TRUE(sent);
    const qsizetype rename = steps.indexOf(QStringLiteral("rename"));
    // indexOf gives -1 when there was no rename, and 0 would mean that nothing came before it;
    // both must fail here.
    ASSERT_GT(rename, 0) << steps.join(' ').toStdString();
    // With the rename at index 5 this looks at steps 4 to 6. The sync before it puts the contents
    // on disk, so the final name cannot point at half a file after a crash; the sync after it
    // makes the new name last.
    EXPECT_EQ(steps.mid(rename - 1, 3), (QStringList{"sync", "rename", "sync"}))
        << steps.join(' ').toStdString();
    EXPECT_EQ(steps.count(QStringLiteral("rename")), 1);
}

// A send-back killed at any write leaves the package of before or the whole
// new one; the assignment's folder is never touched, and what a kill leaves
// beside the package goes with the next send-back (a file of the user's
// named alike stays).
TEST_F(SendBackTest, ASendBackKilledAtAnyWriteLeavesTheOldPackageOrTheNewOne)
{
    // In the fast style the child is a plain fork that goes straight on to the statement, with the
    // folders prepared here. The threadsafe style would run the test again from its start in a new
    // process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Noise stays large when packed, so the archive takes more writing and offers more points to
    // be killed at.
    QByteArray noise(400000, '\0');
    QRandomGenerator random(13);
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    Write(QStringLiteral("Assignment/Frettled.idml"), noise);
    const QString destination = Path(QStringLiteral("out/Back.qmas"));
    // Notes the path and size of everything in the assignment, hidden entries included. It is
    // sorted because QDirIterator promises no order. Contents are not compared, only names and
    // sizes.
    const auto folderState = [this] {
        QStringList state;
        QDirIterator it(Path(QStringLiteral("Assignment")),
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            state << path + QLatin1Char(' ') + QString::number(QFileInfo(path).size());
        }
        state.sort();
        return state;
    };
    const QStringList folder = folderState();
    Write(QStringLiteral("out/Back.qmas.backup"), "the user's own copy");
    // As earlier versions left them (this user's alone, an archive cut short,
    // no mark of the program's: they stay), and a whole archive of the
    // user's, named alike.
    Write(QStringLiteral("out/Back.qmas.a1B2c3"), "PK\x03\x04cut short");
    // Four signature bytes and 18 zeros make 22, the length of the zip end record, which by itself
    // is a valid archive without entries.
    Write(QStringLiteral("out/Back.qmas.copy01"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // Both files are readable and writable by their owner alone, so their mode gives no reason to
    // spare them.
    for (const char* name : {"out/Back.qmas.a1B2c3", "out/Back.qmas.copy01"})
        ASSERT_TRUE(QFile::setPermissions(Path(QString::fromLatin1(name)),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    int status = 0;
    bool completed = false;
    // Round 1 kills at the first step, round 2 at the second, and so on, until a child gets
    // through all its steps and exits by itself. The bound of 5000 only keeps the loop finite.
    for (int kill = 1; !completed && kill < 5000; ++kill) {
        SCOPED_TRACE(kill);
        // Put back every round, since an earlier child may have lived long enough to replace it.
        Write(QStringLiteral("out/Back.qmas"), "the good package from before");
        // The function that judges the exit accepts every outcome and only hands the status out to
        // the test, because both a kill and a normal exit are expected. The empty pattern matches
        // whatever the child printed.
        EXPECT_EXIT(
            SendKilledAt(kill),
            [&status](int code) {
                status = code;
                return true;
            },
            "");
        // True only for the child that reached _exit; one ended by SIGKILL did not exit by itself.
        completed = WIFEXITED(status);
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray held = file.readAll();
        // Anything other than the exact old bytes must be a complete archive; there is no third
        // state.
        if (held != "the good package from before") {
            EXPECT_TRUE(Output(QStringLiteral("unzip"), {QStringLiteral("-t"), destination})
                            .contains("No errors detected"))
                << "a package that is not whole";
        }
        EXPECT_EQ(folderState(), folder);
        // Beside the package, only a temporary such as Back.qmas.Ab12Cd.qmpart may remain, with
        // six letters or digits before the ending, and the three files planted above.
        for (const QString& left : Leftovers(QStringLiteral("out")))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^Back\\.qmas(\\.[A-Za-z0-9]{6}\\.qmpart)?$"))
                            .match(left)
                            .hasMatch() ||
                        left == QLatin1String("Back.qmas.backup") ||
                        left == QLatin1String("Back.qmas.a1B2c3") ||
                        left == QLatin1String("Back.qmas.copy01"))
                << left.toStdString();
    }
    // Shows that the loop ended because every step had been tried, not because it ran into its
    // bound.
    EXPECT_TRUE(completed);
    // Runs in the test's own process without a hook. The temporaries the kills left must now be
    // gone and the three planted files still there.
    ASSERT_TRUE(Send(QStringLiteral("out/Back.qmas")));
    EXPECT_EQ(Leftovers(QStringLiteral("out")),
              (QStringList{"Back.qmas", "Back.qmas.a1B2c3", "Back.qmas.backup", "Back.qmas.copy01"}));
    EXPECT_TRUE(
        Output(QStringLiteral("unzip"), {QStringLiteral("-t"), destination}).contains("No errors detected"));
}

// Beside the package, the next send-back removes only what bears the
// program's own mark: never a file of the user's named alike, nor what
// earlier versions left without a mark, nor anything through a link, nor a
// folder (it makes none), the user's or one an export made.
TEST_F(SendBackTest, TheNextSendBackRemovesOnlyTheTemporariesThatBearItsMark)
{
    Write(QStringLiteral("elsewhere/target"), "the link's target");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QFileDevice::Permissions mode;
        // Whether the next send-back must delete the file.
        bool removed;
    };
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Only the first has everything: this package's name, six characters and the ending .qmpart.
    // The next three lack the ending, and the last has it but belongs to Road.qmas.
    const std::vector<Case> cases{
        {"Back.qmas.Ab12Cd.qmpart", "PK\x03\x04cut short", own, true},
        {"Back.qmas.notes1", "the user's notes, under umask 077", own, false},
        {"Back.qmas.a1B2c3", "PK\x03\x04cut short by an earlier version", own, false},
        {"Back.qmas.Zz9Yy8", "PK\x03\x04 no access, as another earlier version left it", {}, false},
        {"Road.qmas.Ab12Cd.qmpart", "another package's", own, false},
    };
    for (const Case& c : cases) {
        Write(QStringLiteral("out/") + QString::fromLatin1(c.name), c.bytes);
        // The rights are set after the writing, since a file without any could not be opened to be
        // filled.
        ASSERT_TRUE(
            QFile::setPermissions(Path(QStringLiteral("out/") + QString::fromLatin1(c.name)), c.mode));
    }
    // The link's name fits the pattern of a temporary exactly, so only its being a link can spare
    // it. Its target is checked at the end too.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere/target")),
                            Path(QStringLiteral("out/Back.qmas.Lk34Mn.qmpart"))));
    // Write makes the folders on the way, so a folder now bears the name of a temporary, with a
    // file of the user's inside.
    const QString usersFolder = QStringLiteral("out/Back.qmas.Fd56Gh.qmpart/Notes.xml");
    Write(usersFolder, "the user's own");
    // A staging folder made beside the same package, as an export makes one; it must outlive the
    // send-back.
    const QString staging = ZipWriter::MakeStagingFolder(Path(QStringLiteral("out/Back.qmas")));
    ASSERT_FALSE(staging.isEmpty());
    ASSERT_TRUE(Send(QStringLiteral("out/Back.qmas")));
    EXPECT_EQ(qmtest::ReadBytes(Path(usersFolder)), QByteArray("the user's own"));
    EXPECT_TRUE(QFileInfo(staging).isDir());
    // Holds files only, which is why the two folders were checked separately above. The link is
    // listed because its target is a file.
    const QStringList left = Leftovers(QStringLiteral("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(left.contains(QString::fromLatin1(c.name)), !c.removed);
        if (c.removed) continue;
        // One of the files has no access rights at all, so they are granted before its bytes can
        // be compared.
        QFile::setPermissions(Path(QStringLiteral("out/") + QString::fromLatin1(c.name)), own);
        EXPECT_EQ(qmtest::ReadBytes(Path(QStringLiteral("out/") + QString::fromLatin1(c.name))), c.bytes);
    }
    EXPECT_TRUE(left.contains(QStringLiteral("Back.qmas.Lk34Mn.qmpart"))) << "a link is no temporary of ours";
    EXPECT_EQ(qmtest::ReadBytes(Path(QStringLiteral("elsewhere/target"))), QByteArray("the link's target"));
}

} // namespace
