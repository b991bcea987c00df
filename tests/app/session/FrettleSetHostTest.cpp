// Every sample package as a Frettle Set, end to end through the program's
// session and tasks: the create script writes the Base in the running layout
// host, task kOpenFrettleSet opens the set, task kAddAssignment adds a member, the member is edited and
// task kSaveFrettleSet saves the set, packages are exported for each choice of systems, a
// recipient's return is imported once, and the generate script places the
// member's edited text and notes in the host.
#include "app/application/QMMenuBar.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/AssignmentEditing.h"
#include "app/session/QMSession.h"
#include "framework/AppBundle.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/TestPaths.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"

#include <chrono>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <thread>

namespace {

// Lets events flow until the condition holds (false when it never did).
bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    // The deadline uses the steady clock, so a change of the system time can't shorten or stretch
    // the wait. The condition is tested before the deadline, so one that already holds returns
    // true even with a limit of 0. The limit is looked at between event passes, so a slow event
    // handler can overrun it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // No event loop runs while a test body executes, so events queued for this thread are
        // delivered here or not at all.
        QCoreApplication::processEvents();
        // The short sleep keeps the polling from taking a whole processor core away from the work
        // being waited for.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The menu bar as the program's user-interface set-up leaves it.
void MenuBarAsSetUp()
{
    namespace Menu = VizuGUIConstUtil_Menu;
    // The old bar is released first so that the inserts below don't pile up on a bar an earlier
    // test has already extended.
    QMMenuBar::Release();
    auto bar = QMMenuBar::Instance();
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    // The position moves on with each insert, which keeps the order of the list. If the hidden
    // characters separator is at 5, the new separator goes in at 5 and the three menus at 6, 7 and
    // 8.
    int32_t at = Menu::IndexOf(edit, QStringLiteral("EditSep_HiddenChars"));
    Menu::InsertMenuSeparator(edit, at++, QStringLiteral("EditSep_Insert"), true);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        Menu::InsertMenu(edit, at++, QString::fromLatin1(name), true, false, false);
}
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

// Asks the pdfinfo tool, so that the page count comes from a reader independent of the code under
// test. A tool that can't be started, takes over 60 seconds or prints no page count gives -1,
// which can't equal a real count. The path is passed as its own argument, so spaces in a title
// need no quoting.
int PdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000)) return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Sorted, so that two lists can be compared whatever order the archive stores its entries in.
// Repeated names are kept, so an entry packed twice shows up as a difference.
QStringList EntryNames(const QString& archive)
{
    QStringList names;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(archive))
        names << entry.name;
    names.sort();
    return names;
}

// Counts the tasks whose end the session announced.
class TaskEnds : public VizuListenerObj
{
public:
    // Counts every task that ends, whichever it is. RunTask compares the count before and after,
    // then checks the key itself.
    void Notify(const QString& message) override
    {
        if (message == QLatin1String("Finished Task")) ++finished;
    }
    // The subject isn't remembered, so this listener can't detach itself. The fixture has to do
    // that through the session.
    void SetSubject(VizuSubjectObj*) override {}
    VizuSubjectObj* GetSubject() override { return nullptr; }
    int finished = 0;
};

// Gives each test a program of its own: private folders, scripted answers in place of dialogs, a
// fresh menu bar and a live session. Much of this is process-wide state, so whatever SetUp changes
// there has to be put back in TearDown.
class FrettleSetHostTest : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so what it provides is there for
        // the whole life of the session.
        ExportRunTest::SetUp();
        home = qmtest::MakeTempFolder(QStringLiteral("program"));
        for (const char* sub : {"prefs", "machine", "temp", "apps", "export"})
            QDir().mkpath(home + QLatin1Char('/') + QString::fromLatin1(sub));
        // The environment belongs to the whole process, so TearDown unsets this again.
        qputenv("QM_APPLICATIONS_DIR", (home + QStringLiteral("/apps")).toLocal8Bit());
        // These folders must be in place before the session is made and the preferences are loaded
        // below. Otherwise the test would work with whatever folders were set before it.
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(home + QStringLiteral("/prefs"));
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(home + QStringLiteral("/machine"));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(home + QStringLiteral("/temp"));
        // The program's own resources: the recipient's documents and program zip.
        VizuModule_FolderItem::g_AppResourcesFolder = AppBundle::Resources();
        VizuConstUtil_Busy::Setup();
        // Every question is answered OK at once and recorded as "textKey|message", so the test can
        // check afterwards what was asked. The script captures this fixture, so TearDown must
        // clear it before the fixture is gone.
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                asked << request.textKey + QLatin1Char('|') + request.message;
                return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
            });
        // The path is read when the dialog is requested, not when the script is set. A test
        // therefore sets chosen just before it starts a task, to a folder for an export or a file
        // for an import.
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(chosen); });
        MenuBarAsSetUp();
        // The export options as stored, confirmed: the dialog itself is the window layer's.
        QMModule_WindowFactory::SetExportDialogRunner([](const std::shared_ptr<QMSession>&) {
            return QMModule_WindowFactory::ExportAnswer{1, false};
        });
        session = QMSession::New(true);
        // Attached before the first task starts, so no task end goes uncounted.
        session->AttachListener(&ends);
        VizuModule_Preferences::LoadAllPrefs();
    }
    void TearDown() override
    {
        // The order matters here: the listener leaves while the session is still usable, the
        // session shuts down, and events queued by that are delivered before the last reference
        // held here is dropped.
        session->DetachListener(&ends);
        session->Destructor();
        QCoreApplication::processEvents();
        session.reset();
        QMMenuBar::Release();
        QMModule_WindowFactory::Clear();
        // Both scripts hold a pointer to this fixture, so they must not outlive it.
        OpenDialog::SetTestScript({});
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuModule_FolderItem::g_AppResourcesFolder.reset();
        qunsetenv("QM_APPLICATIONS_DIR");
        ExportRunTest::TearDown();
    }

    // Runs what starts a task and waits for that task's end.
    bool RunTask(int key, const std::function<void()>& start)
    {
        // The count is taken before the start because a task may end inside start() itself. With 3
        // ends counted so far, the wait is over at 4. The key and result are read only after that,
        // so they aren't those of an earlier task. A timeout of two minutes, another task's key or
        // an unsuccessful result all give false.
        const int before = ends.finished;
        start();
        return WaitFor([&] { return ends.finished > before; }, 120000) &&
               VizuTask::GetLastTaskKey().ToInt32() == key &&
               VizuTask::GetLastTaskResult() == VizuModule_Tasks::e_TaskResult::Succeeded;
    }
    void SetPref(const char* key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, value);
    }
    // The member's package for the systems choice, exported through task kExportAssignment.
    QString Export(const std::shared_ptr<QMAssignment>& member, int systems, bool withDocuments)
    {
        // The mark is cleared and saved first because the same member is exported several times.
        // It also means that a mark found afterwards was set by this export. The checks here are
        // EXPECT because ASSERT returns without a value, which doesn't compile in a function that
        // returns a string.
        member->SetPref(QStringLiteral("Exported"), Variant(false));
        EXPECT_TRUE(member->SavePrefs());
        SetPref("QM1.3.0_Assignment_ExportOS", Variant(systems));
        SetPref("QM1.2.2_Assignment_Include_PDFDoc", Variant(withDocuments));
        SetPref("QM1.2.2_Assignment_Include_IDDoc", Variant(withDocuments));
        // A new folder for each export, so that the file count below sees this export's output
        // alone.
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("packages"));
        chosen = folder;
        set()->SetSelected({member->GetID()});
        VizuModule_Log::TestCapture log;
        EXPECT_TRUE(RunTask(QMTaskKey::kExportAssignment, [&] { set()->ExportAssignmentPackage(); }))
            << log.Messages().join("\n").toStdString();
        // Anything but exactly one file gives an empty string, which the caller must treat as a
        // failed export.
        const QStringList made = QDir(folder).entryList(QDir::Files);
        return made.size() == 1 ? folder + QLatin1Char('/') + made.front() : QString();
    }
    // Looked up on every call, because the session's current set changes as the samples are opened
    // and closed in turn.
    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    // The Base's preferences as the create task writes them beside the script's files.
    void WriteBasePreferences(const QString& base, const QString& title)
    {
        VizuModule_Log::TestCapture quiet;
        // A temporary assignment object is opened directly on the Base folder, merely to write its
        // preferences in the program's own format. The folder must therefore exist already, so the
        // create script has to run first.
        const auto prefs = QMAssignment::New(session);
        ASSERT_TRUE(prefs->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, false));
        // The same values the create script is given, so the script's files and the stored
        // preferences agree.
        const DictionaryPtr values = Prefs(title);
        for (const Variant& key : values->Keys())
            prefs->SetPref(key.ToText(), values->Value(key.ToText()));
        ASSERT_TRUE(prefs->SavePrefs());
        prefs->Destructor();
    }

    QString home;
    // The answer to the next open dialog. It stays in force until it is set again.
    QString chosen;
    // Gathered over the whole test and not emptied between samples.
    QStringList asked;
    // Must stay alive for as long as it is attached to the session.
    TaskEnds ends;
    std::shared_ptr<QMSession> session;
};

// Each sample goes through the full round trip before the next begins, and each step works on the
// files the step before it left. A failed ASSERT ends the test for the remaining samples too,
// while a failed EXPECT lets the current one go on.
TEST_F(FrettleSetHostTest, EverySampleBecomesASetWhoseMemberGoesOutComesBackAndIsGenerated)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name);
    if (packages.isEmpty()) GTEST_SKIP() << "no samples here";
    for (const QString& package : packages) {
        SCOPED_TRACE(package.toStdString());
        // Only the last suffix is cut, so "a.b.idml" gives "a.b". The title then names the
        // document, the set folder, the PDF and the exported packages.
        const QString title = QFileInfo(package).completeBaseName();

        // Create: the Base written by the create script in the host.
        ASSERT_TRUE(QFile::copy(samples.filePath(package), Path(title + QStringLiteral(".indd"))));
        const QString root = Path(title + QStringLiteral(".qmts"));
        const QString base = root + QStringLiteral("/Base");
        TakeReports();
        RunScript(
            CreateScript(title + QStringLiteral(".indd"), title + QStringLiteral(".qmts"), Prefs(title)));
        const QString original = base + QStringLiteral("/Original.idml");
        WriteBasePreferences(base, title);
        EXPECT_TRUE(QFileInfo::exists(base + QLatin1Char('/') + title + QStringLiteral(".indd")));
        EXPECT_EQ(qmtest::UnzipTestProblem(original), QString());
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(original), QString());
        // Body and master pages are counted apart because the PDF is expected to hold body pages
        // alone, while previews are expected for both. The trailing space in the search text
        // leaves out elements whose names merely begin with "Page".
        int pages = 0;
        int masterPages = 0;
        for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(original)) {
            if (entry.name.startsWith(QLatin1String("Spreads/"))) pages += entry.bytes.count("<Page ");
            if (entry.name.startsWith(QLatin1String("MasterSpreads/")))
                masterPages += entry.bytes.count("<Page ");
        }
        // Rules out a package in which no pages were found, where the comparisons below would
        // prove little.
        EXPECT_GT(pages, 0);
        EXPECT_EQ(PdfPages(base + QLatin1Char('/') + title + QStringLiteral(".pdf")), pages);
        // With 3 body pages and 2 master pages, 5 previews are expected. The list is used again
        // below for the contents of every exported package.
        const QStringList previews =
            QDir(base + QStringLiteral("/Previews")).entryList({QStringLiteral("*.jpg")});
        EXPECT_EQ(previews.size(), pages + masterPages) << "one per page and master page";
        for (const QString& preview : previews)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.jpg$")).match(preview).hasMatch())
                << preview.toStdString();

        // Open: task kOpenFrettleSet.
        {
            VizuModule_Log::TestCapture log;
            // The inner ASSERT leaves only the lambda. The outer one is what ends the test when
            // the set can't be opened.
            ASSERT_TRUE(RunTask(QMTaskKey::kOpenFrettleSet, [&] {
                ASSERT_TRUE(session->OpenFrettleSet(FolderItem::FromPath(root)));
            })) << log.Messages().join("\n").toStdString();
        }
        ASSERT_TRUE(set()->IsOpen());
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Assignments")).isDir());
        EXPECT_EQ(set()->GetPref(QStringLiteral("DocumentMD5")).ToText().toLatin1(),
                  VizuModule_FolderItem::GetMD5(
                      FolderItem::FromPath(base + QLatin1Char('/') + title + QStringLiteral(".indd"))));

        // Add a member: task kAddAssignment.
        ASSERT_TRUE(RunTask(QMTaskKey::kAddAssignment, [&] { set()->NewAssignment(); }));
        // The bound is the highest index, so 0 means one member. That member also has the ID 0,
        // which the later steps use to find it.
        ASSERT_EQ(set()->GetDataBound(), 0);
        const auto member = set()->GetAssignmentByID(Variant(0));
        ASSERT_TRUE(member);
        // The default name has 18 characters, so a folder name of 10 shows that the folder isn't
        // simply called after the member.
        EXPECT_EQ(member->GetFolder()->Name().size(), 10);
        EXPECT_EQ(member->GetName(), QStringLiteral("New Assignment 000"));
        const QString memberFolder = member->GetFolder()->NativePath();
        EXPECT_TRUE(QFileInfo::exists(memberFolder + QStringLiteral("/Frettled.idml")));

        // Edit: loaded, a story typed into, a note placed, the set saved by task kSaveFrettleSet.
        set()->SelectCurrentByID(Variant(0));
        {
            VizuModule_Log::TestCapture quiet;
            // The member has to be loaded before text can be typed into it or a note placed.
            ASSERT_TRUE(member->Load_Action());
        }
        qmtest::TypeInto(member, QStringLiteral("Owner "));
        qmtest::PlaceNote(member, QStringLiteral("Owner note"));
        // Checked before saving, so that the clean state afterwards is shown to come from the
        // save.
        ASSERT_TRUE(set()->IsCurrentDirty());
        ASSERT_TRUE(RunTask(QMTaskKey::kSaveFrettleSet, [&] { set()->Save(true); }));
        EXPECT_FALSE(set()->IsCurrentDirty());
        EXPECT_TRUE(QFileInfo::exists(memberFolder + QStringLiteral("/Notes.xml")));
        {
            VizuModule_Log::TestCapture quiet;
            // The edits were saved just above, so unloading has nothing left to lose.
            ASSERT_TRUE(member->Unload(true));
        }

        // Export: the package for each choice of systems.
        const QString prefix = title + QStringLiteral(" - New Assignment 000");
        // The entries every package must hold, whatever the systems choice. Each preview of the
        // Base is expected in the member's package as well.
        const QStringList assignmentEntries = [&] {
            QStringList names{
                QStringLiteral("Assignment/Frettled.idml"), QStringLiteral("Assignment/Original.idml"),
                QStringLiteral("Assignment/Preferences.qmp"), QStringLiteral("Assignment/Notes.xml")};
            for (const QString& preview : previews)
                names << QStringLiteral("Assignment/Previews/") + preview;
            return names;
        }();
        // One export to try: the stored systems choice, whether the original documents go along,
        // and the expected file ending and additional entries.
        struct Case
        {
            int systems;
            bool documents;
            QString suffix;
            QStringList extra;
        };
        const QString help = QStringLiteral("Extra - Help Documents/");
        // Choice 2 covers both systems and is the one that also takes the original documents. With
        // 5 previews its package has 4 + 5 + 8 = 17 entries. The 7 lies outside the known choices
        // and is expected to give the Windows ending with no additional entries.
        const std::vector<Case> cases = {
            {0,
             false,
             QStringLiteral(".linux.zip"),
             {QStringLiteral("1) Read me first.pdf"), QStringLiteral("2) Unzip me and run Parcelmate.zip"),
              help + QStringLiteral("Parcelmate Read Me.pdf"),
              help + QStringLiteral("Parcelmate walkthrough for Linux.pdf")}},
            {1,
             false,
             QStringLiteral(".win.zip"),
             {QStringLiteral("1) Read me first.html/index.html"),
              help + QStringLiteral("Parcelmate Read Me.html/ParcelmateReadMe.html"),
              help + QStringLiteral("Parcelmate walkthrough for Windows.pdf")}},
            {2,
             true,
             QStringLiteral(".zip"),
             {QStringLiteral("1) Read me first.html/index.html"),
              QStringLiteral("2) Unzip me and run Parcelmate (if you are on Linux).zip"),
              help + QStringLiteral("Parcelmate Read Me.pdf"),
              help + QStringLiteral("Parcelmate Read Me.html/ParcelmateReadMe.html"),
              help + QStringLiteral("Parcelmate walkthrough for Linux.pdf"),
              help + QStringLiteral("Parcelmate walkthrough for Windows.pdf"),
              QStringLiteral("Extra - Original Documents/") + title + QStringLiteral(".pdf"),
              QStringLiteral("Extra - Original Documents/") + title + QStringLiteral(".indd")}},
            {7, false, QStringLiteral(".win.zip"), {}},
        };
        // Keeps the package made for choice 0, the one ending in ".linux.zip", for the recipient's
        // part below.
        QString macPackage;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.systems);
            const QString made = Export(member, c.systems, c.documents);
            ASSERT_FALSE(made.isEmpty());
            EXPECT_EQ(QFileInfo(made).fileName(), prefix + c.suffix);
            EXPECT_EQ(qmtest::UnzipTestProblem(made), QString());
            // The whole list is compared, so a surplus entry fails as surely as a missing one. It
            // must be sorted because EntryNames sorts its result.
            QStringList expected = assignmentEntries + c.extra;
            expected.sort();
            EXPECT_EQ(EntryNames(made), expected);
            EXPECT_TRUE(member->IsExported());
            if (c.systems == 0) macPackage = made;
        }

        // Return: the package's "Assignment" opened alone, edited and zipped as a ".qmas".
        const QString recipient = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        ASSERT_TRUE(
            VizuModule_FolderItem::Unzip(FolderItem::FromPath(macPackage), FolderItem::FromPath(recipient)));
        {
            // This object stands for the recipient's copy and isn't a member of the open set. That
            // is why it is saved by its own action and not by the set's save task.
            const auto lone = QMAssignment::New(session);
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(lone->OpenAssignmentPackageFolder(FolderItem::FromPath(recipient)));
            ASSERT_TRUE(lone->Load_Action());
            qmtest::TypeInto(lone, QStringLiteral("Recipient "));
            qmtest::PlaceNote(lone, QStringLiteral("Recipient note"));
            ASSERT_TRUE(lone->Save_Action()) << quiet.Messages().join("\n").toStdString();
            // Closed before the folder is zipped below, so the archive is made from files nobody
            // is still working on.
            lone->Close(true);
            lone->Destructor();
        }
        // Placed in a folder of its own, so the archive isn't created inside the folder being
        // zipped. Note the argument order below: Zip takes the target archive first, while Unzip
        // takes the source archive first.
        const QString returned = qmtest::MakeTempFolder(QStringLiteral("returned")) + QLatin1Char('/') +
                                 title + QStringLiteral(".qmas");
        ASSERT_TRUE(
            VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(recipient)));
        // The import is expected to remove the returned file, so the second attempt needs a copy
        // made beforehand.
        const QString kept = returned + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::copy(returned, kept));

        // Import: task kImportAssignment, the remove question answered Yes.
        chosen = returned;
        // The dialog script's OK also answers the question about removing the package, which is
        // why the file must be gone afterwards.
        ASSERT_TRUE(RunTask(QMTaskKey::kImportAssignment, [&] { set()->ImportAssignmentPackage(); }));
        EXPECT_FALSE(member->IsExported());
        EXPECT_FALSE(QFileInfo::exists(returned));
        const QString frettled = memberFolder + QStringLiteral("/Frettled.idml");
        // The story's entry name isn't known here, so all entries are searched for the text the
        // recipient typed.
        bool edited = false;
        for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(frettled))
            edited = edited || entry.bytes.contains("Recipient ");
        EXPECT_TRUE(edited);
        // The owner's note and the one the recipient placed.
        EXPECT_EQ(
            qmtest::ReadText(memberFolder + QStringLiteral("/Notes.xml")).count(QStringLiteral("<Note ")), 2);
        // Puts the same bytes back under the same path. The rename relies on the import having
        // removed the file, because QFile::rename doesn't overwrite.
        ASSERT_TRUE(QFile::rename(kept, returned));
        // RunTask is also false after a timeout, so the recorded dialog text is checked next for
        // the actual reason.
        EXPECT_FALSE(RunTask(QMTaskKey::kImportAssignment, [&] { set()->ImportAssignmentPackage(); }));
        EXPECT_TRUE(asked.filter(QStringLiteral("has already been imported")).size() >= 1);

        // Generate: the member's package and notes placed by the host.
        TakeReports();
        // Works from the member's files as the import left them and writes to a new document name,
        // so the Base and the copied sample aren't the target.
        RunScript(QMModule_Extendscript::GetExtendscript_GenerateDocument(
            title, FolderItem::FromPath(frettled),
            FolderItem::FromPath(memberFolder + QStringLiteral("/Notes.xml")),
            Item(title + QStringLiteral("-Generated.indd")), FolderItem::FromPath(m_reportPath), true, 100));
        // The script's last expression is its result: all story texts joined by line breaks, then
        // a last line such as "notes:2". Notes are recognised by the name of their layer. Master
        // spreads are added to the list because the document's spreads don't include them.
        const QString texts = Value(
            QStringLiteral(
                "var d = app.open(File(dir + \"%1\"), false); var t = [];\n"
                "for (var s = 0; s < d.stories.length; s++) t.push(d.stories[s].contents);\n"
                "var spreads = "
                "d.masterSpreads.everyItem().getElements().concat(d.spreads.everyItem().getElements());\n"
                "var n = 0;\n"
                "for (var s = 0; s < spreads.length; s++) {\n"
                "  var frames = spreads[s].textFrames.everyItem().getElements();\n"
                "  for (var f = 0; f < frames.length; f++)\n"
                "    if (frames[f].itemLayer.name.indexOf(\"Quillmate Notes\") == 0) n++;\n"
                "}\n"
                "t.join(\"\\n\") + \"\\nnotes:\" + n;")
                .arg(title + QStringLiteral("-Generated.indd")));
        // On failure the start of the text is shown here and the end below, as the note count
        // stands at the very end.
        EXPECT_TRUE(texts.contains(QStringLiteral("Recipient "))) << texts.left(200).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("notes:2"))) << texts.right(40).toStdString();
        // Closes the first document over and over because the collection shrinks with each close.
        // Nothing is saved, and the next sample starts with no document open.
        Value(QStringLiteral("while (app.documents.length) app.documents[0].close(SaveOptions.NO);"));

        // The session has one current set, so this one is closed before the next sample opens its
        // own.
        ASSERT_TRUE(set()->Close(true));
    }
}

} // namespace
