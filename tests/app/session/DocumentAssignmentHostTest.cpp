// Document assignments through a real layout host. Exported from the
// document open there (task kExportDocumentAssignment): the package's name and listing for each
// choice of systems, in English and in German, what its assignment folder
// holds, and that an old package stays until a new one replaces it. Returned
// and opened there as a new document (task kImportAssignmentIntoDocument): the edited story and the
// notes, the version questions, and hostile packages.
#include "app/ArchiveBombs.h"
#include "app/AssignmentEditing.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/ArchiveTools.h"
#include "common/IdmlPackages.h"
#include "common/Samples.h"
#include "framework/AppBundle.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/tasks/VizuTask.h"
#include "scripting/QMModule_Extendscript.h"
#include "tests/common/TestPaths.h"

#include <map>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <thread>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

// Sorting takes the archive's own order out of the comparison, so a listing can be held against an
// expected list that was sorted the same way. An entry stored twice appears twice and makes such a
// comparison fail.
QStringList EntryNames(const QString& archive)
{
    QStringList names;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(archive))
        names << entry.name;
    names.sort();
    return names;
}

// Starts one layout host of version 8.0.0, opens a copy of the sample document in it and records
// what the session tells its listeners. The fixtures below derive from this one, so they too begin
// with exactly one open document, titled Brochure.
class ExportDocumentAssignmentHostTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        // The program's own resources: read-me, help documents, the recipient's zip.
        VizuModule_FolderItem::g_AppResourcesFolder = AppBundle::Resources();
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        // The scan comes after the installation, since the next steps need an entry for the new
        // bundle in this list.
        list = ScannedList();
        // Taken before the first ASSERT: TearDown also runs after a SetUp that failed or was
        // skipped, and it uses the session.
        session = sessions.front();
        entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(Run(entry));
        session->AttachListener(&listener);
        QDir().mkpath(Path(QStringLiteral("docs")));
        QDir().mkpath(Path(QStringLiteral("out")));
        document = Path(QStringLiteral("docs/Brochure.indd"));
        SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
        // The host works on a copy, so the sample stays as it is for other tests. The copy's base
        // name is what later shows up as Brochure.indd and Brochure.pdf among the extras of a
        // package.
        ASSERT_TRUE(QFile::copy(qmtest::paths::Samples(u"/idml/four-pages-layers.idml"), document));
        // Open and in front, as when the user chooses the host's menu item.
        ASSERT_EQ(HostValue(QStringLiteral("app.open(File(\"%1\")); app.documents.length;").arg(document)),
                  QStringLiteral("1"));
    }
    void TearDown() override
    {
        // Detached before the host quits and the base fixture is taken down, because the listener
        // is a member of this fixture and must not be called while that is going away.
        session->DetachListener(&listener);
        Quit();
        InstallationsFixture::TearDown();
    }

    // Runs a script in the host and gives its last expression as text, which is why the scripts
    // here end in a value such as "1;". A script that fails is recorded as a test failure without
    // stopping the test, so callers also compare the value.
    QString HostValue(const QString& script)
    {
        // The client waits longer than the script may run, 130000 against 120000, which leaves the
        // host time to answer that a script has used up its limit.
        const ScriptResult reply = ScriptClient::Send(ScriptSocket::NameForBundle(bundle),
                                                      ScriptProtocol::Request(script, 120000), 130000);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return reply.result;
    }
    void SetPref(const char* key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, value);
    }
    // The export as the host's command asks for it; the task's result.
    VizuModule_Tasks::e_TaskResult Export(const QString& packagePath)
    {
        // Counted before the start, because the listener keeps the messages of earlier tasks. In a
        // test's second export the count is already 1, so the wait below is for a 2. Counting
        // after the start could miss a task that ended quickly.
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        // A session that declines, for instance because the question about an old package was
        // closed, starts no task. Waiting would then run into the time limit, so None stands for
        // "nothing was started".
        if (!session->ExportAssignmentPackage(QStringLiteral("8.0.0.421"), QStringLiteral("Brochure"),
                                              packagePath))
            return VizuModule_Tasks::e_TaskResult::None;
        EXPECT_TRUE(sessiontest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
        // Read only after the finish message; before that it could still be the result of an
        // earlier task.
        return VizuTask::GetLastTaskResult();
    }

    // Identifies the host to talk to: the name of its script socket is derived from it.
    QString bundle;
    std::shared_ptr<QMInDesignExecutables> list;
    QMInDesignExecutablePtr entry;
    std::shared_ptr<QMSession> session;
    // Its "Finished Task" messages are how the tests know that a task running in the background
    // has ended.
    sessiontest::RecordingListener listener{QStringLiteral("window")};
    // Kept so that a test can close the document in the host and open the same file again.
    QString document;
};

// Each case sets its preferences, exports into a folder of its own and compares the whole listing
// of the package, so a surplus entry fails as surely as a missing one.
TEST_F(ExportDocumentAssignmentHostTest, EachChoiceOfSystemsAndLanguageGivesItsPackage)
{
    struct Case
    {
        bool german;
        // The stored choice of systems: 0 gives a package for Linux, 1 one for Windows and 2 one
        // for both, as the extensions of the cases show.
        int systems;
        // Switches the PDF and the document among the extras together; the two preferences are not
        // tried one by one.
        bool documents;
        const char* extension;
        // The entries expected outside the Assignment folder. Those inside it are checked
        // separately below.
        QStringList extra;
    };
    const QString en = QStringLiteral("Extra - Help Documents/");
    const QString de = QStringLiteral("Zusatz - Hilfe-Seiten/");
    // The read-me and the recipient's zip depend on the systems: Linux alone gets a PDF read-me
    // and the zip, Windows alone an HTML read-me and no zip, and both together the HTML read-me
    // and a zip whose name says it is for Linux.
    const std::vector<Case> cases = {
        {false,
         2,
         true,
         ".zip",
         {"1) Read me first.html/index.html", "2) Unzip me and run Parcelmate (if you are on Linux).zip",
          en + "Parcelmate Read Me.pdf", en + "Parcelmate Read Me.html/ParcelmateReadMe.html",
          en + "Parcelmate walkthrough for Linux.pdf", en + "Parcelmate walkthrough for Windows.pdf",
          "Extra - Original Documents/Brochure.pdf", "Extra - Original Documents/Brochure.indd"}},
        {false,
         0,
         false,
         ".linux.zip",
         {"1) Read me first.pdf", "2) Unzip me and run Parcelmate.zip", en + "Parcelmate Read Me.pdf",
          en + "Parcelmate walkthrough for Linux.pdf"}},
        {false,
         1,
         false,
         ".win.zip",
         {"1) Read me first.html/index.html", en + "Parcelmate Read Me.html/ParcelmateReadMe.html",
          en + "Parcelmate walkthrough for Windows.pdf"}},
        {true,
         0,
         true,
         ".linux.zip",
         {"1) Bitte zuerst lesen.pdf", "2) Dies entpacken und Parcelmate starten.zip",
          de + "Parcelmate-Liesmich.pdf", de + "Parcelmate-Anleitung für Linux.pdf",
          "Zusatz - Originaldokumente/Brochure.pdf", "Zusatz - Originaldokumente/Brochure.indd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systems);
        SCOPED_TRACE(c.german ? "German" : "English");
        qmtest::UseProgramLanguages(c.german);
        SetPref("QM1.3.0_Assignment_ExportOS", Variant(c.systems));
        SetPref("QM1.2.2_Assignment_Include_PDFDoc", Variant(c.documents));
        SetPref("QM1.2.2_Assignment_Include_IDDoc", Variant(c.documents));
        // A new folder for each case: no old package is there to ask about, and the listing below
        // can demand a single file.
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("packages"));
        // Emptied so that the completion notice counted at the end of the case belongs to this
        // export and not to the one before.
        dialogs.clear();
        ASSERT_EQ(Export(folder + QStringLiteral("/Brochure")), VizuModule_Tasks::e_TaskResult::Succeeded)
            << log.Messages().join("\n").toStdString();
        // The export is given a path without an extension and adds the one for the chosen systems:
        // with systems 0, ".../Brochure" becomes ".../Brochure.linux.zip".
        const QString package = folder + QStringLiteral("/Brochure") + QString::fromLatin1(c.extension);
        // Hidden files are listed too, so a temporary file left beside the package would be
        // noticed even if its name began with a dot.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(package).fileName()});
        // The helper gives an empty text when the archive tests well and a description of the
        // trouble otherwise. Comparing with an empty string puts that description into the failure
        // message.
        EXPECT_EQ(qmtest::UnzipTestProblem(package), QString());
        // The recipient's tool gives back the names as they were written.
        for (const qmtest::ArchiveTool& tool : qmtest::ArchiveTools())
            EXPECT_EQ(qmtest::ToolUnpackProblem(tool, package, EntryNames(package)), QString()) << tool.name;

        QStringList expected = c.extra;
        // Collected from the package itself and added to the expected list below. The full
        // comparison therefore proves only what lies outside the Assignment folder; its contents
        // are covered by the checks on single names and on the number of previews.
        QStringList assignment;
        for (const QString& name : EntryNames(package))
            if (name.startsWith(QLatin1String("Assignment/"))) assignment << name;
        EXPECT_TRUE(assignment.contains(QStringLiteral("Assignment/Preferences.qmp")));
        EXPECT_TRUE(assignment.contains(QStringLiteral("Assignment/Original.idml")));
        EXPECT_EQ(assignment.filter(QStringLiteral("Assignment/Previews/")).size(), 6)
            << "four pages and two master pages";
        EXPECT_TRUE(assignment.filter(QStringLiteral("Brochure.")).isEmpty())
            << "the document and its PDF only among the extras";
        expected << assignment;
        // Sorted again after the two parts are joined, because EntryNames gives one sorted list
        // over all entries.
        expected.sort();
        EXPECT_EQ(EntryNames(package), expected);
        const QString prefs = QString::fromUtf8(
            qmtest::PackageEntryBytes(package, QStringLiteral("Assignment/Preferences.qmp")));
        // The key must stand at the start of a line, whether that is the first line of the file or
        // a later one; a longer key that merely ends in MD5 would not count.
        EXPECT_TRUE(prefs.contains(QStringLiteral("\nMD5=")) || prefs.startsWith(QStringLiteral("MD5=")));
        EXPECT_TRUE(prefs.contains(QStringLiteral("QuillmateVersion=1.9.7b\n")));
        EXPECT_TRUE(prefs.contains(QStringLiteral("ShowMasterStories=false\n")));
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("AssignmentExportComplete")).size(), 1);
    }
}

// Takes the same export by way of a command file instead of a direct call: the session reads the
// task, the title, the place and the version from the file's lines.
TEST_F(ExportDocumentAssignmentHostTest, TheHostsSaveCommandWritesThePackageItNames)
{
    SetPref("QM1.3.0_Assignment_ExportOS", Variant(1));
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("packages"));
    // The command file the host's save-assignment item writes.
    const QString command = QDir::tempPath() + QStringLiteral("/Kelderan/Quillmate.qmcm");
    sessiontest::WriteText(command,
                           QStringLiteral("QM1.9.0_Task=TaskSaveAssignment\nQM1.9.0_DocTitle=Brochure\n"
                                          "QM1.9.0_SaveLoc=") +
                               folder + QStringLiteral("/Brochure\nQM1.9.0_IDVersion=8.0.0.421\n"));
    const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
    // True means only that the session accepted the file. The package is written by the task that
    // follows, so the result is read after the wait.
    ASSERT_TRUE(session->OpenFolderItem(FolderItem::FromPath(command)));
    ASSERT_TRUE(sessiontest::WaitFor(
        [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded);
    EXPECT_EQ(qmtest::UnzipTestProblem(folder + QStringLiteral("/Brochure.win.zip")), QString());
    // A command file is used up when it is carried out; one left behind could be carried out a
    // second time.
    EXPECT_FALSE(QFile::exists(command));
}

// Three exports to the same place, in this order: the question closed, the question agreed to but
// the export failing, and at last one that succeeds. The old file must outlive the first two.
TEST_F(ExportDocumentAssignmentHostTest, AnOldPackageStaysUntilANewOneReplacesIt)
{
    SetPref("QM1.3.0_Assignment_ExportOS", Variant(0));
    const QString package = Path(QStringLiteral("out/Brochure.linux.zip"));
    // Plain text instead of an archive, so the test of the zip at the end can pass only if the
    // file was really replaced.
    sessiontest::WriteText(package, QStringLiteral("the old package"));

    // Closing the question is no consent.
    answers = {e_DialogResult::Cancel};
    // None rather than Failed: closing the question ends the matter before a task is started.
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::None);
    EXPECT_EQ(qmtest::ReadText(package), QStringLiteral("the old package"));

    // A failed export (the document closed in the host) leaves it too.
    HostValue(QStringLiteral("while (app.documents.length) app.documents[0].close(SaveOptions.NO); 1;"));
    // This time the user agrees to the replacement, so only the failure of the task itself can be
    // what keeps the old file in place.
    answers = {e_DialogResult::OK};
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_EQ(qmtest::ReadText(package), QStringLiteral("the old package"));

    // The document must be open again before the last export, since the step above closed every
    // document in the host.
    HostValue(QStringLiteral("app.open(File(\"%1\")); 1;").arg(document));
    answers = {e_DialogResult::OK};
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::Succeeded);
    EXPECT_EQ(qmtest::UnzipTestProblem(package), QString());
    EXPECT_EQ(
        QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Brochure.linux.zip"});
    // No working folder is left in the program's temp folder.
    EXPECT_TRUE(QDir(Path(QStringLiteral("temp/Brochure.linux.zip.contents")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
}

// These requests have to be turned down before a task starts and without leaving a folder behind.
// In the first case only the title is at fault, as its path is an ordinary one; in the last the
// title is fine and the folder of the path does not exist.
TEST_F(ExportDocumentAssignmentHostTest, ATitleOrPlaceFromACommandFileThatIsNoPlainNameIsRefused)
{
    struct Case
    {
        const char* title;
        QString path;
    };
    const std::vector<Case> cases = {
        {"../x", Path(QStringLiteral("out/x"))},
        {"a/b", Path(QStringLiteral("out/a/b"))},
        {"Brochure", Path(QStringLiteral("missing/folder/Brochure"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log.Clear();
        EXPECT_FALSE(session->ExportAssignmentPackage(QStringLiteral("8.0.0.421"),
                                                      QString::fromLatin1(c.title), c.path));
        // Compared as a whole list, so the refusal must be logged exactly once for each case.
        EXPECT_EQ(log.Messages(sessiontest::Level::Error).filter(QStringLiteral("Didn't export")),
                  QStringList{"QMSession.ExportAssignmentPackage : Didn't export Assignment."});
    }
    EXPECT_TRUE(
        QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The missing folder must not be created on the way to the refusal.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));
    // A refused request may not leave the mark of a running task behind, as no task would ever end
    // and clear it.
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("InDesignTask")));
}

// Plays the whole round before each test: exports a package, unpacks it as the recipient would,
// edits it through an assignment of its own and zips the folder again. The tests then import that
// file into the host that still has the original document open.
class ImportDocumentAssignmentHostTest : public ExportDocumentAssignmentHostTest
{
protected:
    void SetUp() override
    {
        ExportDocumentAssignmentHostTest::SetUp();
        // An ASSERT or a skip in the base SetUp leaves only that function, so this one has to look
        // for itself before it goes on with a host that may not be ready.
        if (HasFatalFailure() || IsSkipped()) return;
        // Decides the name of the package unpacked below: 0 gives Brochure.linux.zip.
        SetPref("QM1.3.0_Assignment_ExportOS", Variant(0));
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("packages"));
        ASSERT_EQ(Export(folder + QStringLiteral("/Brochure")), VizuModule_Tasks::e_TaskResult::Succeeded);
        // The recipient's edit: one story typed into, one note placed.
        recipient = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        ASSERT_TRUE(
            VizuModule_FolderItem::Unzip(FolderItem::FromPath(folder + QStringLiteral("/Brochure.linux.zip")),
                                         FolderItem::FromPath(recipient)));
        {
            // The order matters: the folder is opened, then loaded, then edited, and saved before
            // the assignment is closed. The edits must be on disk when this block ends, because
            // Returned zips the files of the folder and knows nothing of the assignment in memory.
            const auto lone = QMAssignment::New(session);
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(lone->OpenAssignmentPackageFolder(FolderItem::FromPath(recipient)));
            ASSERT_TRUE(lone->Load_Action());
            // The typed text is kept so that a test can first make sure there was an edit at all.
            // It begins with "Recipient ", which is what NewestDocument looks for in the host.
            edited = qmtest::TypeInto(lone, QStringLiteral("Recipient "));
            qmtest::PlaceNote(lone, QStringLiteral("Recipient note"));
            ASSERT_TRUE(lone->Save_Action());
            lone->Close(true);
            lone->Destructor();
        }
        returned = Returned(QStringLiteral("Brochure.qmas"));
    }
    // The recipient's folder zipped as a returned file.
    QString Returned(const QString& name)
    {
        // Each call uses a folder of its own, so names can repeat and nothing else lies beside the
        // file. The zip holds the recipient's folder as it is now: a preference has to be changed
        // before this call to be part of the file.
        const QString file = qmtest::MakeTempFolder(QStringLiteral("returned")) + QLatin1Char('/') + name;
        EXPECT_TRUE(VizuModule_FolderItem::Zip(FolderItem::FromPath(file), FolderItem::FromPath(recipient)));
        return file;
    }
    // Rewrites a preference of the recipient's assignment, with its checksum.
    void SetAssignmentPref(const QString& key, const QString& value)
    {
        // Changes the recipient's folder itself, so the changes of several calls add up and last
        // until the test ends. A test that wants the old value back must set it again.
        Dictionary prefs;
        const FolderItemPtr file =
            FolderItem::FromPath(recipient + QStringLiteral("/Assignment/Preferences.qmp"));
        ASSERT_TRUE(VizuModule_Preferences::LoadPrefs(prefs, QStringLiteral("test"),
                                                      QStringLiteral("assignment"), file, QString()));
        prefs.SetValue(key, Variant(value));
        // Saved with a new checksum under MD5, the key an exported package carries, so that an
        // import meets the changed value and not a checksum that no longer fits.
        ASSERT_TRUE(VizuModule_Preferences::SavePrefs(
            prefs, QStringLiteral("test"), QStringLiteral("assignment"), file, true, QStringLiteral("MD5")));
    }
    // Imports as the host's load command asks; whether task kImportAssignmentIntoDocument ran, and its
    // result.
    std::pair<bool, VizuModule_Tasks::e_TaskResult> Import(const QString& file,
                                                           const QString& version = "8.0.0.421")
    {
        bool taken = false;
        const auto outcome = TryImport(file, version, taken);
        // Taken means that the session dealt with the request, not that a task ran: a user who
        // answers No to the version question still gives true here, with false as the first value
        // of the pair.
        EXPECT_TRUE(taken);
        return outcome;
    }
    // The same whether or not the session takes the import on; once a task
    // was started for it, that task has ended and been told on return.
    std::pair<bool, VizuModule_Tasks::e_TaskResult> TryImport(const QString& file, const QString& version,
                                                              bool& taken)
    {
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        dialogs.clear();
        // Remembered so that a newly started task can be told from the last one of an earlier
        // import. The finish count alone could not tell "no task" from "not finished yet".
        const auto earlier = VizuModule_Tasks::Testing::LastStartedTask();
        taken = session->ImportAssignmentPackage(FolderItem::FromPath(file), version);
        // A task just started need not run yet: what tells is that one was started.
        if (VizuModule_Tasks::Testing::LastStartedTask() == earlier)
            return {false, VizuModule_Tasks::e_TaskResult::None};
        // Waiting to the end also keeps a running task from reaching into the next case, where the
        // log, the dialogs or the recipient's folder are changed.
        EXPECT_TRUE(sessiontest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
        return {true, VizuTask::GetLastTaskResult()};
    }
    // The newest document the host opened: "<edited story's text>|<frames on the notes layer>".
    QString NewestDocument()
    {
        // Gives three values with spaces between them: the number of open documents, the word
        // "edited" if a story begins with "Recipient ", and the number of text frames on layers
        // whose name begins with "Quillmate Notes". "2 edited 1" is a second document with the
        // edit and one note. Master spreads are searched along with the ordinary ones, so a note
        // placed on either is counted.
        return HostValue(
            QStringLiteral("var d = app.documents[app.documents.length - 1];\n"
                           "var text = \"\";\n"
                           "for (var s = 0; s < d.stories.length; s++)\n"
                           "  if (d.stories[s].contents.indexOf(\"Recipient \") == 0) text = \"edited\";\n"
                           "var n = 0;\n"
                           "var spreads = d.masterSpreads.everyItem().getElements()"
                           ".concat(d.spreads.everyItem().getElements());\n"
                           "for (var s = 0; s < spreads.length; s++) {\n"
                           "  var frames = spreads[s].textFrames.everyItem().getElements();\n"
                           "  for (var f = 0; f < frames.length; f++)\n"
                           "    if (frames[f].itemLayer.name.indexOf(\"Quillmate Notes\") == 0) n++;\n"
                           "}\n"
                           "app.documents.length + \" \" + text + \" \" + n;"));
    }

    // The unpacked assignment folder, from which each returned file is zipped.
    QString recipient;
    // The file as the recipient sends it back, made before any test changes a preference.
    QString returned;
    QString edited;
};

// Brings the same edits back in three ways through one entry point, OpenFolderItem, which has to
// tell a command file, a returned file and a folder apart.
TEST_F(ImportDocumentAssignmentHostTest, AReturnedFileOpensAsANewDocumentWithTheEditsAndNotesEachWay)
{
    ASSERT_FALSE(edited.isEmpty());
    const QString folder = Path(QStringLiteral("docs/Brochure.assignment"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(returned, folder + QStringLiteral("/3. Send me back.qmas")));
    // The command file the host's load-assignment item writes.
    const QString command = QDir::tempPath() + QStringLiteral("/Kelderan/Quillmate.qmcm");
    sessiontest::WriteText(command, QStringLiteral("QM1.9.0_Task=TaskLoadAssignment\nQM1.9.0_SaveLoc=") +
                                        returned + QStringLiteral("\nQM1.9.0_IDVersion=8.0.0.421\n"));
    struct Case
    {
        const char* way;
        QString item;
    };
    const std::vector<Case> cases = {
        {"the host's load-assignment command", command},
        {"the returned file opened with the program", returned},
        {"its .assignment folder", folder},
    };
    // The original document is already open and each import adds one, so the three cases expect 2,
    // 3 and 4 documents. The count proves that a new document was opened rather than an open one
    // changed.
    int documents = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        dialogs.clear();
        ASSERT_TRUE(session->OpenFolderItem(FolderItem::FromPath(c.item)));
        ASSERT_TRUE(sessiontest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
        EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded)
            << log.Messages().join("\n").toStdString();
        EXPECT_EQ(NewestDocument(), QString::number(++documents) + QStringLiteral(" edited 1"));
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("AssignmentImportComplete")).size(), 1);
    }
    EXPECT_FALSE(QFile::exists(command));
    // Nothing is unpacked beside the returned file.
    EXPECT_EQ(
        QDir(QFileInfo(returned).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Brochure.qmas"});
}

TEST_F(ImportDocumentAssignmentHostTest, AnotherVersionGroupIsAskedAboutAndOnlyYesOpensIt)
{
    // The host's load command of a 7.5 installation, which is the preferred one.
    const QString bundle75 = Install(QStringLiteral("Layouthost75"), QStringLiteral("7.5.0"));
    // The list was scanned before this installation existed and must be read again to have an
    // entry for it.
    list->Rescan();
    const auto entry75 = EntryOf(list, bundle75);
    ASSERT_TRUE(entry75);
    list->SetPreferredInDesignExecutableID(entry75->GetID().ToInt32());
    ASSERT_TRUE(Run(entry75));

    const QString older = QStringLiteral("AssignmentCreatedInOlderInDesign");
    const QString newer = QStringLiteral("AssignmentCreatedInNewerInDesign");
    struct Case
    {
        const char* name;
        const char* made;
        // The answers given to the questions, in order. An empty list marks a case in which no
        // version question may come up.
        std::vector<e_DialogResult> answers;
        // A stored 1 opens the package and a stored 3 declines it, both without a dialog; with 0
        // the user is asked.
        int remembered; // the older-version never-show answer, 0 for none
        QString dialog;
        bool task;
    };
    // A newer package is never opened here: its dialog only informs, so even OK starts no task. An
    // older one depends on the answer, and closing the dialog counts as No.
    const std::vector<Case> cases = {
        {"older, Yes", "7.0.4", {e_DialogResult::OK}, 0, older, true},
        {"older, No", "7.0.4", {e_DialogResult::Alternate}, 0, older, false},
        {"older, closed", "7.0.4", {e_DialogResult::Cancel}, 0, older, false},
        {"newer", "8.0.1", {e_DialogResult::OK}, 0, newer, false},
        {"the same group", "7.5.3", {}, 0, {}, true},
        {"older, remembered No", "7.0.4", {}, 3, {}, false},
        {"older, remembered Yes", "7.0.4", {}, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAssignmentPref(QStringLiteral("InDesignVersion"), QString::fromLatin1(c.made));
        // Set in every case, also to 0, so that an answer remembered in one case cannot decide the
        // next.
        SetPref("QM1.3.0_NeverShowWarning_AssignmentHasOlderInDesignVersion", Variant(c.remembered));
        answers = std::deque<e_DialogResult>(c.answers.begin(), c.answers.end());
        const auto [task, result] =
            Import(Returned(QStringLiteral("Versions.qmas")), QStringLiteral("7.5.0.101"));
        // Only the dialogs about versions have "InDesign" in their key. The filter leaves out
        // others, such as the notice that an import is complete.
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("InDesign")),
                  c.dialog.isEmpty() ? QStringList() : QStringList{c.dialog});
        EXPECT_EQ(task, c.task);
        // Without a task the result is None, so success is asked for only where a task ran.
        if (task) {
            EXPECT_EQ(result, VizuModule_Tasks::e_TaskResult::Succeeded);
        }
    }
}

// First come files that must be refused as a whole, then readable packages with bad names in their
// preferences. The last lines check that nothing was written outside the places meant for it.
TEST_F(ImportDocumentAssignmentHostTest, HostilePackagesAreRefusedOrContained)
{
    const QString outside = Path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString junk = Path(QStringLiteral("junk.qmas"));
    sessiontest::WriteText(junk, QStringLiteral("neither a zip nor a volume"));
    const QString climbing = Path(QStringLiteral("climbing.qmas"));
    // The package has the preferences entry an assignment folder would have; what sets it apart is
    // the second entry, whose name climbs out of the folder it is unpacked into.
    ASSERT_TRUE(qmtest::WritePackage(climbing, {{QStringLiteral("Assignment/Preferences.qmp"), "Name=x\n"},
                                                {QStringLiteral("../../outside/x"), "escaped"}}));
    const QString absolute = Path(QStringLiteral("absolute.qmas"));
    // Here the second entry names a full path, which would lead to the outside folder without any
    // climbing.
    ASSERT_TRUE(qmtest::WritePackage(absolute, {{QStringLiteral("Assignment/Preferences.qmp"), "Name=x\n"},
                                                {outside + QStringLiteral("/y"), "escaped"}}));
    const QString bomb = Path(QStringLiteral("bomb.qmas"));
    qmtest::WriteBomb(bomb);
    for (const QString& file : {junk, climbing, absolute, bomb}) {
        SCOPED_TRACE(file.toStdString());
        log.Clear();
        dialogs.clear();
        // False is the direct answer to the caller; the single error in the log and the single
        // dialog are checked with it, and all of these files must give the same message.
        EXPECT_FALSE(
            session->ImportAssignmentPackage(FolderItem::FromPath(file), QStringLiteral("8.0.0.421")));
        EXPECT_EQ(log.Messages(sessiontest::Level::Error).filter(QStringLiteral("Didn't import")),
                  QStringList{"QMSession.ImportAssignmentPackage : Didn't import Assignment."});
        // An ASSERT, because the next check reads the first dialog and there must be one.
        ASSERT_EQ(dialogs.size(), 1u) << "the user is told";
        EXPECT_EQ(dialogs.front().message,
                  VizuConstUtil_Language::GetTextMessage(QStringLiteral("AssignmentLoad_ReadError"), false));
    }

    // Names in the preferences that are not plain names: the defaults, with a warning.
    SetAssignmentPref(QStringLiteral("Name"), QStringLiteral("../../x"));
    log.Clear();
    // Unlike the files above, this package is still opened: the bad name is replaced by the
    // default, and only a warning tells of it.
    EXPECT_EQ(Import(Returned(QStringLiteral("Named.qmas"))),
              std::make_pair(true, VizuModule_Tasks::e_TaskResult::Succeeded));
    EXPECT_FALSE(log.Messages(sessiontest::Level::Warning)
                     .filter(QStringLiteral("\"Name\" is not a plain file name"))
                     .isEmpty());
    // The recipient's folder keeps its changes, so the name is put back first; otherwise the next
    // cases would carry two bad values at once.
    SetAssignmentPref(QStringLiteral("Name"), QStringLiteral("Brochure"));
    for (const char* name : {"/etc/passwd", "../Original.idml"}) {
        SCOPED_TRACE(name);
        SetAssignmentPref(QStringLiteral("FrettledFile"), QString::fromLatin1(name));
        log.Clear();
        // Refused before its task or by it: either way any task has ended when this returns.
        bool taken = false;
        // TryImport instead of Import, since the session may refuse such a package at once or
        // leave that to the task. What it returns is not checked, only that the name was reported.
        TryImport(Returned(QStringLiteral("Files.qmas")), QStringLiteral("8.0.0.421"), taken);
        // False only if at least one of the two messages was logged, as either way of turning the
        // name down will do.
        EXPECT_FALSE(log.Messages().filter(QStringLiteral("does not name an item of the folder")).isEmpty() &&
                     log.Messages().filter(QStringLiteral("is not a plain file name")).isEmpty());
    }
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Path(QStringLiteral("temp"))).path() + QStringLiteral("/x")));
}

// The road through the host's own menu items, with the program running: the
// item asks for its folder or file, writes a command file and opens it with
// the program (a stand-in that notes the file), which the running program's
// dispatcher then carries out.
class MenuRoadHostTest : public ImportDocumentAssignmentHostTest
{
protected:
    // Puts a small shell script in the place of the program and adds the program's menu items to
    // the host, so that a chosen item runs the real menu code but opens its command file with the
    // script.
    void SetUp() override
    {
        ImportDocumentAssignmentHostTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The program's bundle with a stand-in as its executable.
        standIn = program + QStringLiteral("/Contents/MacOS/Quillmate");
        QDir().mkpath(QFileInfo(standIn).path());
        sessiontest::WriteText(
            program + QStringLiteral("/Contents/Info.plist"),
            QStringLiteral("<plist><dict><key>CFBundleExecutable</key><string>Quillmate</string>"
                           "</dict></plist>"));
        // Appends the path it was opened with as a line to a file named like the script with
        // ".opened" added. ChooseWith reads the last line of that file.
        sessiontest::WriteText(standIn,
                               QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.opened\"\n"));
        // Without the right to execute, the host could not start the script.
        QFile::setPermissions(standIn,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The script that adds the menus is followed by "1;", which gives a known value to compare
        // whatever the script itself ends with.
        ASSERT_EQ(HostValue(QMModule_Extendscript::GetExtendscript_AddQuillmateMenus(QString()) +
                            QStringLiteral("\n1;")),
                  QStringLiteral("1"));
    }
    // Sends one of the host's test commands as JSON in place of a script. As in HostValue, the
    // client waits somewhat longer than the host may take.
    QString HostTest(const QJsonObject& test)
    {
        ScriptProtocol::Request request;
        request.test = test;
        request.timeLimitMs = 60000;
        const ScriptResult reply = ScriptClient::Send(ScriptSocket::NameForBundle(bundle), request, 70000);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return reply.result;
    }
    // Chooses the File menu's item with the dialog's answer queued; the
    // command file the program was opened with.
    QString ChooseWith(const QString& item, const QString& answer)
    {
        // The answer is queued before the item is chosen, because the item opens its dialog while
        // it is being carried out and must find the answer waiting.
        HostTest({{QStringLiteral("test"), QStringLiteral("dialogs")},
                  {QStringLiteral("answers"), QJsonArray{answer}}});
        HostTest({{QStringLiteral("test"), QStringLiteral("choose")},
                  {QStringLiteral("menu"), QJsonArray{QStringLiteral("File")}},
                  {QStringLiteral("item"), item}});
        QString opened;
        sessiontest::WaitFor(
            [&] {
                // The file grows by a line with each opening, so the last line is the newest.
                // Trimming removes the final line break first: "a\nb\n" becomes "a\nb", whose last
                // part is "b"; untrimmed, the last part would be empty.
                opened = qmtest::ReadText(standIn + QStringLiteral(".opened"))
                             .trimmed()
                             .section(QLatin1Char('\n'), -1);
                // The path must differ from the one seen last, or the line of an earlier choice
                // would be taken for the new one. This relies on each choice writing a command
                // file with a name of its own.
                return !opened.isEmpty() && opened != lastOpened;
            },
            120000);
        lastOpened = opened;
        // Still empty if the program was never opened within the time, which is why callers check
        // it before they use it.
        return opened;
    }
    VizuModule_Tasks::e_TaskResult Dispatch(const QString& item)
    {
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        EXPECT_TRUE(session->OpenFolderItem(FolderItem::FromPath(item)));
        EXPECT_TRUE(sessiontest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
        return VizuTask::GetLastTaskResult();
    }

    QString standIn;
    // The newest line already returned, against which the next choice is compared.
    QString lastOpened;
};

// Goes out and back through the host: the save item gives a package, then the load item opens the
// returned file. Each item only writes a command file; Dispatch makes the session carry it out.
TEST_F(MenuRoadHostTest, TheHostsSaveAndLoadItemsGiveAPackageAndANewDocument)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("chosen"));
    const QString save = ChooseWith(QStringLiteral("Save As Quillmate Assignment..."), folder);
    ASSERT_FALSE(save.isEmpty());
    ASSERT_EQ(Dispatch(save), VizuModule_Tasks::e_TaskResult::Succeeded)
        << log.Messages().join("\n").toStdString();
    // The choice of systems made in SetUp still holds, hence the name for Linux.
    EXPECT_EQ(qmtest::UnzipTestProblem(folder + QStringLiteral("/Brochure.linux.zip")), QString());
    EXPECT_FALSE(QFile::exists(save)) << "carried out once";

    const QString load = ChooseWith(QStringLiteral("Open Quillmate Assignment..."), returned);
    ASSERT_FALSE(load.isEmpty());
    ASSERT_EQ(Dispatch(load), VizuModule_Tasks::e_TaskResult::Succeeded)
        << log.Messages().join("\n").toStdString();
    // Two documents: the original, which stayed open through the export, and the imported one with
    // its edit and its note.
    EXPECT_EQ(NewestDocument(), QStringLiteral("2 edited 1"));
}

// The program started by the host's item: a one-shot session that finds its
// never-show answers stored, asks nothing, exports and ends.
TEST_F(MenuRoadHostTest, TheProgramStartedByTheHostExportsWithoutAsking)
{
    // The program keeps its preferences and the installations it found in a
    // data folder of the test's own: one left by an earlier test in this
    // process would send the export to that test's host, which has no document.
    const QString data = Path(QStringLiteral("data"));
    // A first run makes the program's preferences; the answers are stored in them.
    {
        const QString first = Path(QStringLiteral("first.qmcm"));
        sessiontest::WriteText(first, QStringLiteral("QM1.9.0_Task=TaskNothing\n"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for this process alone, so the program writes its preferences below the test's
        // folder and leaves the user's own untouched.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        program.setProcessEnvironment(environment);
        program.start(qmtest::paths::Quillmate(), {first});
        // The program must have ended before its preferences are changed, or it could write over
        // them on its way out.
        ASSERT_TRUE(program.waitForFinished(120000));
    }
    // Searched through all subfolders, so the test need not know where below the data folder the
    // program keeps the file.
    QDirIterator found(data, {QStringLiteral("Quillmate.Prefs")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext()) << data.toStdString();
    const FolderItemPtr prefsFile = FolderItem::FromPath(found.next());
    Dictionary prefs;
    // Loaded and saved with the same checksum key, so that the program finds the changed file in
    // order when it starts again.
    ASSERT_TRUE(VizuModule_Preferences::LoadPrefs(prefs, QStringLiteral("test"), QStringLiteral("user"),
                                                  prefsFile, QStringLiteral("CheckSum")));
    // With these answers stored neither the question about the systems nor the notice at the end
    // needs a user; a dialog would hold up a program that nobody is watching. The systems value 1
    // is why the package below is named Brochure.win.zip.
    prefs.SetValue(QStringLiteral("QM1.3.0_NeverShowWarning_ExportAssignmentForOS"), Variant(1));
    prefs.SetValue(QStringLiteral("VizuTaskThread_NeverShowWarning_AssignmentExportComplete"), Variant(1));
    prefs.SetValue(QStringLiteral("QM1.3.0_Assignment_ExportOS"), Variant(1));
    ASSERT_TRUE(VizuModule_Preferences::SavePrefs(prefs, QStringLiteral("test"), QStringLiteral("user"),
                                                  prefsFile, true, QStringLiteral("CheckSum")));
    sessiontest::WriteText(standIn, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.opened\"\n"
                                                   "echo $$ > \"$0.pid\"\nXDG_DATA_HOME='%1' exec \"")
                                            .arg(data) +
                                        qmtest::paths::Quillmate() + QStringLiteral("\" \"$1\"\n"));

    const QString folder = qmtest::MakeTempFolder(QStringLiteral("chosen"));
    // Nothing is dispatched here as in the test above: the program started by the host carries the
    // command file out itself.
    const QString command = ChooseWith(QStringLiteral("Save As Quillmate Assignment..."), folder);
    ASSERT_FALSE(command.isEmpty());
    const QString package = folder + QStringLiteral("/Brochure.win.zip");
    // A program started from scratch on a busy machine: the bounds are for a
    // program that never gets there, not for one that is slow.
    EXPECT_TRUE(
        sessiontest::WaitFor([&] { return QFile::exists(package) && !QFile::exists(command); }, 240000));
    EXPECT_EQ(qmtest::UnzipTestProblem(package), QString());
    // The one-shot program ends by itself once its task has ended.
    const pid_t pid = qmtest::ReadText(standIn + QStringLiteral(".pid")).trimmed().toInt();
    // A missing or unreadable file gives 0, and kill with 0 would address the test's whole process
    // group, so the number is checked before it is used.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. The host started the
    // program, not this test, so it cannot be waited for as a child process.
    const bool ended = sessiontest::WaitFor([&] { return ::kill(pid, 0) != 0; }, 120000);
    // A program that is still running is stopped so that it does not outlive the test. The outcome
    // was stored before, so the check below still fails.
    if (!ended) ::kill(pid, SIGKILL);
    EXPECT_TRUE(ended);
}

} // namespace
