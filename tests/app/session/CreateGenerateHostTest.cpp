// Creating Frettle Sets and generating documents through the session's
// commands and tasks kCreateFrettleSet and kGenerateDocument, with the scripts running in a real layout host
// of version 8.0.0: what the set and the document hold, and that an item
// already at the place is replaced only by a complete one.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/AssignmentEditing.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/FileContents.h"
#include "common/IdmlPackages.h"
#include "common/RewrittenXml.h"
#include "common/Samples.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Story.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuFolderLock.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/tasks/VizuTask.h"
#include "tests/common/TestPaths.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <thread>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

// Takes the number from the "Pages:" line that pdfinfo prints. The result is -1 if the tool does
// not start, does not finish in a minute or prints no such line, a value that no expected page
// count equals.
int PdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000)) return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The "key=value" lines of a preferences file.
std::map<QString, QString> PrefLines(const QString& file)
{
    std::map<QString, QString> lines;
    // The line is split at the first equals sign only, so "Name=a=b" gives the key "Name" and the
    // value "a=b". A line without one gives an empty value, and of a repeated key the last line
    // stays.
    for (const QString& line : qmtest::ReadText(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
    return lines;
}

// The page IDs of the package's spreads, as its XML names them.
QStringList PageIDs(const QString& package)
{
    QStringList ids;
    // The space after "Page" keeps longer element names that begin the same way out of the match,
    // and [^>]* keeps the search inside one tag.
    const QRegularExpression page(QStringLiteral("<Page [^>]*Self=\"([^\"]+)\""));
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package)) {
        // Master spreads lie in a folder of another name and are left out, so the number of IDs
        // can be compared with the pages of the PDF.
        if (!entry.name.startsWith(QLatin1String("Spreads/"))) continue;
        for (auto it = page.globalMatch(QString::fromUtf8(entry.bytes)); it.hasNext();)
            ids << it.next().captured(1);
    }
    return ids;
}

// Each story's text as the program's IDML model reads it, by story ID.
std::map<QString, QString> StoryTexts(const QString& package)
{
    std::map<QString, QString> texts;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package)) {
        if (!entry.name.startsWith(QLatin1String("Stories/"))) continue;
        const XmlDocumentPtr document = XmlDocument::Create();
        document->LoadXml(entry.bytes);
        // The story is a child of the document element, which only wraps it; an entry without one
        // is passed over.
        const XmlNode story = document->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
        if (!story) continue;
        // Keyed by the story's own ID, so a test can pair a story of the original with the same
        // one in the generated document, whatever the order of the package entries.
        texts[story.GetAttribute(QStringLiteral("Self"))] = IDML_Story::New(story)->ToString();
    }
    return texts;
}

// Commands run as the user would start them, with the dialogs scripted. A test sets document,
// place and answerFor, starts a command through RunToEnd, and then looks at the files, the dialogs
// recorded and the log.
class CreateGenerateHostTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        QMFileType::Setup();
        QMFolderType::Setup();
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        list = ScannedList();
        // Taken after the scan, which needs a session and has one by now.
        session = sessions.front();
        entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        // The host is started here, so the jobs find it running and do not enter the wait for a
        // launch. The ASSERTs leave only this function, which is why a derived SetUp has to ask
        // for a fatal failure.
        ASSERT_TRUE(Run(entry));
        session->AttachListener(&listener);
        // The scripts read the members when a dialog opens, not now, so a test must set them
        // before it starts the command.
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(document); });
        SaveDialog::SetTestScript([this](const SaveDialog::Request&) { return FolderItem::FromPath(place); });
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                // Recorded before it is answered, so the list also holds the dialogs that a test
                // gave no answer for.
                dialogs.push_back(request);
                // A dialog without an entry in answerFor is answered with OK. Among other things
                // that accepts the question about a first member after a set is created.
                const auto found = answerFor.find(request.textKey);
                return VizuGUIConstUtil_UI::DialogAnswer{
                    found == answerFor.end() ? e_DialogResult::OK : found->second, false, true};
            });
        QDir().mkpath(Path(QStringLiteral("docs")));
        QDir().mkpath(Path(QStringLiteral("out")));
    }
    void TearDown() override
    {
        // The scripts hold this fixture or locals of the test body, so none of them may stay in
        // place for the next test.
        VizuTask::SetTestSleep({});
        OpenDialog::SetTestScript({});
        SaveDialog::SetTestScript({});
        // The listener is a member of the fixture and must be detached before it is destroyed.
        session->DetachListener(&listener);
        Quit();
        QMFileType::Takedown();
        QMFolderType::Takedown();
        // The base is taken down last, after the host has quit and the file types are gone, the
        // reverse of SetUp.
        InstallationsFixture::TearDown();
    }

    // Runs what starts a task and waits for its end; its result.
    VizuModule_Tasks::e_TaskResult RunToEnd(const std::function<void()>& start,
                                            const std::function<void()>& whileRunning = {})
    {
        // The listener counts over the whole test, so the end of this task is one message more
        // than before. The count is taken ahead of start(), which might already see the task end.
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        start();
        EXPECT_TRUE(sessiontest::WaitFor(
            [&] {
                // Called on each poll from the waiting side, which lets a test step in, for
                // instance to stop the task.
                if (whileRunning) whileRunning();
                return listener.messages.count(QStringLiteral("Finished Task")) > before;
            },
            240000));
        // Read once the end was announced, so it belongs to the task just run. After a timeout the
        // failure is recorded and the value is still returned.
        return VizuTask::GetLastTaskResult();
    }
    // A sample package copied as a layout document into "docs".
    QString Sample(const QString& sample, const QString& name)
    {
        const QString path = Path(QStringLiteral("docs/") + name);
        // QFile::copy does not overwrite, so a test can use each name in "docs" once.
        EXPECT_TRUE(QFile::copy(qmtest::paths::Samples(u"/idml/") + sample, path));
        return path;
    }
    // Creates the set at "sets/<title>.qmts" from the document through the
    // File command; the task's result.
    VizuModule_Tasks::e_TaskResult Create(const QString& documentPath, const QString& title)
    {
        // Both paths are set before the command starts because its two dialogs are answered from
        // them: the document to open and the place to save.
        document = documentPath;
        place = Path(QStringLiteral("sets/") + title + QStringLiteral(".qmts"));
        return RunToEnd([this] { session->CreateFrettleSet(); });
    }
    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    // The host's answer to a script (after every script before it has ended).
    QString HostValue(const QString& script)
    {
        // The wait for the reply, 130000, is longer than the 120000 given with the request, which
        // leaves the host room to report on a script that used up its time.
        const ScriptResult reply = ScriptClient::Send(ScriptSocket::NameForBundle(bundle),
                                                      ScriptProtocol::Request(script, 120000), 130000);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return reply.result;
    }
    QStringList Hidden(const QString& folder) const
    {
        // Work in progress stands under a dot name beside its place, so an empty list means that
        // nothing half built was left. The Hidden filter is needed because QDir leaves such names
        // out by default, and "." and ".." would match the pattern too.
        return QDir(folder).entryList({QStringLiteral(".*")},
                                      QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // A host that exits at once in place of the installation's.
    void BreakHost()
    {
        // The running host goes first, since the exchanged file has an effect only on the next
        // launch.
        Quit();
        const QString executable = bundle + QStringLiteral("/Contents/MacOS/layouthost");
        QFile::remove(executable);
        sessiontest::WriteText(executable, QStringLiteral("#!/bin/sh\nexit 0\n"));
        // The new file is plain text without the right to execute. With the right added the launch
        // itself works and the host then ends at once, which is the case wanted here.
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        // Every wait shortened: the launch back-off passes in a moment, and
        // the task timer still answers the dialogs in between.
        VizuTask::SetTestSleep([](int32_t milliseconds) {
            // Longer waits shrink to 20 milliseconds and shorter ones stay: 300 becomes 20, 5
            // stays 5.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 20)));
        });
    }

    QString bundle;
    std::shared_ptr<QMInDesignExecutables> list;
    QMInDesignExecutablePtr entry;
    std::shared_ptr<QMSession> session;
    sessiontest::RecordingListener listener{QStringLiteral("window")};
    // What the open dialog returns. Depending on the command it is the document to make a set
    // from, the folder for an export or the package to import.
    QString document;
    // What the save dialog returns: the set's folder or the document to generate.
    QString place;
    // Answers by the text key of the dialog.
    std::map<QString, e_DialogResult> answerFor;
};

TEST_F(CreateGenerateHostTest, EachSampleBecomesAFullSetThatOpensWithAFirstMember)
{
    struct Case
    {
        const char* sample;
        const char* name;
    };
    // The packages of version 7.5, one of them as a template.
    const std::vector<Case> cases = {{"article-nested-xml.idml", "Article.indd"},
                                     {"four-pages-layers.idml", "Layers.indt"},
                                     {"magazine-edito.idml", "Edito.indd"}};
    // All samples are looked for before the first round, so the test is skipped as a whole and not
    // after some of its work.
    for (const Case& c : cases)
        if (!qmtest::HasSample(QString::fromLatin1(c.sample))) GTEST_SKIP() << "no IDML sample " << c.sample;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Layers.indt" gives the title "Layers", from which the names of the set, the PDF and the
        // document copy are built.
        const QString title = QFileInfo(QString::fromLatin1(c.name)).completeBaseName();
        const QString path = Sample(QString::fromLatin1(c.sample), QString::fromLatin1(c.name));
        // An older set at the place goes once the new one stands.
        sessiontest::WriteText(Path(QStringLiteral("sets/") + title + QStringLiteral(".qmts/old.txt")),
                               "old");
        // Later filters count dialogs, so those of the round before must not be among them.
        dialogs.clear();
        ASSERT_EQ(Create(path, title), VizuModule_Tasks::e_TaskResult::Succeeded)
            << log.Messages().join("\n").toStdString();

        const QString root = Path(QStringLiteral("sets/") + title + QStringLiteral(".qmts"));
        const QString base = root + QStringLiteral("/Base");
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/old.txt")));
        EXPECT_EQ(Hidden(Path(QStringLiteral("sets"))), QStringList());
        // As written before the script ran; opening the set then adds the
        // Base's own keys and the digest of its document copy.
        const auto prefs = PrefLines(base + QStringLiteral("/Preferences.qmp"));
        EXPECT_EQ(prefs.count(QStringLiteral("MD5")), 1u);
        const std::map<QString, QString> written = {{"QuillmateVersion", "1.9.7b"},
                                                    {"InDesignVersion", "8.0.0"},
                                                    {"Name", title},
                                                    {"PDFFile", title + QStringLiteral(".pdf")},
                                                    {"DocumentFile", title + ".indd"},
                                                    {"PreviewsFolder", "Previews"},
                                                    {"OriginalFile", "Original.idml"},
                                                    {"FrettledFile", "Frettled.idml"}};
        // A missing key is reported as "(none)" with its name, where at() would throw and end the
        // test.
        for (const auto& [key, value] : written)
            EXPECT_EQ(prefs.count(key) ? prefs.at(key) : QStringLiteral("(none)"), value)
                << key.toStdString();
        EXPECT_EQ(prefs.count(QStringLiteral("DocumentMD5")), 1u);
        // The copy in the Base ends in .indd even for the round that starts from the template.
        EXPECT_TRUE(QFileInfo::exists(base + QLatin1Char('/') + title + QStringLiteral(".indd")));

        const QString original = base + QStringLiteral("/Original.idml");
        // Both checks return a description of the problem, so an empty text means that the package
        // passed.
        EXPECT_EQ(qmtest::UnzipTestProblem(original), QString());
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(original), QString());
        const QStringList pages = PageIDs(original);
        ASSERT_FALSE(pages.isEmpty());
        // The PDF holds the document pages without the masters, just as PageIDs counts them. The
        // previews below include the masters and are compared with the host's own list.
        EXPECT_EQ(PdfPages(base + QLatin1Char('/') + title + QStringLiteral(".pdf")), pages.size());
        const QStringList previews =
            QDir(base + QStringLiteral("/Previews")).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        // One per page and master page, named by the page's ID in the document.
        EXPECT_EQ(
            previews.join(QLatin1Char(' ')),
            HostValue(QStringLiteral("var d = app.open(File(\"%1\"), false); var ids = [];\n"
                                     "var all = d.masterSpreads.everyItem().getElements()"
                                     ".concat(d.spreads.everyItem().getElements());\n"
                                     "for (var s = 0; s < all.length; s++) {\n"
                                     "  var p = all[s].pages.everyItem().getElements();\n"
                                     "  for (var i = 0; i < p.length; i++) ids.push(p[i].id + \".jpg\");\n"
                                     "}\n"
                                     "d.close(SaveOptions.NO); ids.sort().join(\" \");")
                          .arg(base + QLatin1Char('/') + title + QStringLiteral(".indd"))));

        EXPECT_TRUE(set()->IsOpen());
        EXPECT_EQ(set()->GetFolder()->NativePath(), root);
        // A set that was just created stands first among the recent ones.
        EXPECT_EQ(session->GetRecentFrettleSets().front().second->NativePath(), root);
        EXPECT_EQ(
            QDir(root + QStringLiteral("/Assignments")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
            1)
            << "Yes to the question adds one member";
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("CreateFrettleSetAddAssignment")).size(), 1);
        EXPECT_TRUE(log.Messages()
                        .filter(QStringLiteral("QMTask.RunTaskInDesignScript : Application is launching"))
                        .isEmpty())
            << "a running host is not waited for";
        EXPECT_TRUE(DialogKeys().filter(QStringLiteral("NotCompleted")).isEmpty());
        // The next round creates another set in the same session, so this one must be closed
        // first.
        ASSERT_TRUE(set()->Close(true));
    }
}

// The document an installation ships for a first set, as the README names it:
// the set is made from it with its two pages and three stories, and opens
// with a first member.
TEST_F(CreateGenerateHostTest, TheShippedExampleDocumentBecomesASet)
{
    const QString path = Path(QStringLiteral("docs/Example.indd"));
    // Works on a copy in "docs", so the shipped document is not the file the host opens.
    ASSERT_TRUE(QFile::copy(qmtest::paths::ExampleDocument(), path));
    ASSERT_EQ(Create(path, QStringLiteral("Example")), VizuModule_Tasks::e_TaskResult::Succeeded)
        << log.Messages().join("\n").toStdString();
    const QString root = Path(QStringLiteral("sets/Example.qmts"));
    const QString base = root + QStringLiteral("/Base");
    EXPECT_EQ(PdfPages(base + QStringLiteral("/Example.pdf")), 2);
    EXPECT_EQ(StoryTexts(base + QStringLiteral("/Original.idml")).size(), 3u);
    EXPECT_EQ(
        QDir(base + QStringLiteral("/Previews")).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
    EXPECT_TRUE(DialogKeys().filter(QStringLiteral("NotCompleted")).isEmpty());
    ASSERT_TRUE(set()->IsOpen());
    // The one folder comes from the question about a first member, which the dialog script answers
    // with OK by default.
    EXPECT_EQ(QDir(root + QStringLiteral("/Assignments")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              1);
    ASSERT_TRUE(set()->Close(true));
}

// Each test begins with a finished set "Layers" made from the four-page sample, its first member
// selected, ready to be generated or exported.
class GenerateHostTest : public CreateGenerateHostTest
{
protected:
    void SetUp() override
    {
        CreateGenerateHostTest::SetUp();
        // A failed ASSERT in the base returns only from the base's SetUp. Without this check the
        // code below would go on without an entry or a running host.
        if (HasFatalFailure()) return;
        original = Path(QStringLiteral("sets/Layers.qmts/Base/Original.idml"));
        SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
        ASSERT_EQ(Create(Sample(QStringLiteral("four-pages-layers.idml"), QStringLiteral("Layers.indd")),
                         QStringLiteral("Layers")),
                  VizuModule_Tasks::e_TaskResult::Succeeded);
        // The member added while the set was created has the ID 0.
        member = set()->GetAssignmentByID(Variant(0));
        ASSERT_TRUE(member);
        set()->SetSelected({member->GetID()});
    }
    // Generates the selected member's document at the place; the task's result.
    VizuModule_Tasks::e_TaskResult Generate(const QString& target)
    {
        place = target;
        // Cleared here, so that a test's checks on dialogs after this call concern the generating
        // alone.
        dialogs.clear();
        return RunToEnd([this] { session->GenerateDocument(); });
    }
    QStringList ScriptLines(VizuModule_Log::e_Level level)
    {
        // The report lines of the host's script at one level; an empty list for errors means the
        // script reported none.
        return log.Messages(level).filter(QStringLiteral("Script Status"));
    }
    // Exports the selected member for this system (task kExportAssignment) and unpacks the package
    // as its recipient does; the folder it was unpacked into, or empty.
    QString ExportedAndUnpacked()
    {
        // Set beforehand, so the system to export for is settled without a choice by the user.
        VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.3.0_Assignment_ExportOS"), false, true,
                                            Variant(0));
        const QString packages = qmtest::MakeTempFolder(QStringLiteral("packages"));
        // The export asks for a folder through the open dialog, so the member that usually names a
        // document names the target folder here.
        document = packages;
        if (RunToEnd([this] { set()->ExportAssignmentPackage(); }) !=
            VizuModule_Tasks::e_TaskResult::Succeeded)
            return {};
        const QStringList made = QDir(packages).entryList(QDir::Files);
        const QString recipient = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        // Exactly one package must have been written. The size is tested first, which keeps
        // front() away from an empty list.
        if (made.size() != 1 ||
            !VizuModule_FolderItem::Unzip(FolderItem::FromPath(packages + QLatin1Char('/') + made.front()),
                                          FolderItem::FromPath(recipient)))
            return {};
        return recipient;
    }

    // The original package in the Base, the measure against which the texts of a generated
    // document are compared.
    QString original;
    std::shared_ptr<QMAssignment> member;
};

TEST_F(GenerateHostTest, TheEditedMemberBecomesADocumentWithItsTextAndNoteThatOpensOnYes)
{
    // Loaded by task kLoadAssignment, edited, saved by task kSaveAssignment.
    set()->SelectCurrentByID(member->GetID());
    ASSERT_EQ(RunToEnd([this] { member->Load(true); }), VizuModule_Tasks::e_TaskResult::Succeeded);
    // Returns the ID of the story that was typed into, by which the comparison below knows the one
    // story allowed to differ.
    const QString edited = qmtest::TypeInto(member, QStringLiteral("Owner "));
    qmtest::PlaceNote(member, QStringLiteral("Owner note"));
    // Saved before generating, because the job works from the member's package on disk.
    ASSERT_EQ(RunToEnd([this] { member->Save(true); }), VizuModule_Tasks::e_TaskResult::Succeeded);
    set()->SetSelected({member->GetID()});

    const QString out = Path(QStringLiteral("out/Out.indd"));
    // An older document stands at the place, so the run also shows that it is replaced.
    sessiontest::WriteText(out, QStringLiteral("the old document"));
    answerFor[QStringLiteral("GenerateDocument_OpenDocument")] = e_DialogResult::OK;
    ASSERT_EQ(Generate(out), VizuModule_Tasks::e_TaskResult::Succeeded)
        << log.Messages().join("\n").toStdString();

    EXPECT_EQ(ScriptLines(VizuModule_Log::e_Level::Error), QStringList());
    EXPECT_TRUE(DialogKeys().filter(QStringLiteral("ScriptErrors")).isEmpty());
    EXPECT_EQ(Hidden(Path(QStringLiteral("out"))), QStringList());
    const auto before = StoryTexts(original);
    const auto after = StoryTexts(out);
    ASSERT_FALSE(before.empty());
    // Stories whose ID the original does not know. Only the note may bring one, as its text sits
    // in a new frame.
    QStringList added;
    for (const auto& [id, text] : after)
        if (!before.count(id)) added << text;
    EXPECT_EQ(added, QStringList{"Owner note"}) << "the note's frame holds the one new story";
    for (const auto& [id, text] : before) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_EQ(after.count(id), 1u);
        // The edited story must be its old text with "Owner " in front; every other story must be
        // unchanged.
        EXPECT_EQ(after.at(id), id == edited ? QStringLiteral("Owner ") + text : text);
    }
    // Left open by Yes, with the note's frame on the notes layer.
    EXPECT_EQ(HostValue(QStringLiteral(
                  "var d = null;\n"
                  "for (var i = 0; i < app.documents.length; i++)\n"
                  "  if (app.documents[i].name == \"Out.indd\") d = app.documents[i];\n"
                  "var n = 0;\n"
                  "if (d) {\n"
                  "  var spreads = d.masterSpreads.everyItem().getElements()"
                  ".concat(d.spreads.everyItem().getElements());\n"
                  "  for (var s = 0; s < spreads.length; s++) {\n"
                  "    var frames = spreads[s].textFrames.everyItem().getElements();\n"
                  "    for (var f = 0; f < frames.length; f++)\n"
                  "      if (frames[f].itemLayer.name.indexOf(\"Quillmate Notes\") == 0) n++;\n"
                  "  }\n"
                  "}\n"
                  "(d ? \"open\" : \"closed\") + \" \" + n;")),
              QStringLiteral("open 1"));
}

TEST_F(GenerateHostTest, WithoutAnEditedPackageTheOriginalTextComesOutWithAWarning)
{
    // Removes the member's edited package, which forces the job back to the original one.
    ASSERT_TRUE(QFile::remove(member->GetFolder()->NativePath() + QStringLiteral("/Frettled.idml")));
    // Alternate is the No of this question and leaves the document closed.
    answerFor[QStringLiteral("GenerateDocument_OpenDocument")] = e_DialogResult::Alternate;
    const QString out = Path(QStringLiteral("out/Plain.indd"));
    ASSERT_EQ(Generate(out), VizuModule_Tasks::e_TaskResult::Succeeded);
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning).filter(QStringLiteral("Frettled IDML")),
              QStringList{"QMTask.RunTaskGenerateDocument : Frettled IDML file doesn't exist, using original "
                          "IDML file."});
    // The maps are compared whole, so a story added, lost or changed would show.
    EXPECT_EQ(StoryTexts(out), StoryTexts(original));
    EXPECT_EQ(HostValue(QStringLiteral("app.documents.length;")), QStringLiteral("0"))
        << "No leaves it closed";
}

// Everything at the set's place and in it, by relative path; the lock of the
// session that has the set open is no part of it.
QStringList Listing(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The names keep their leading slash, as in "/Base/Original.idml"; mid(1) drops it for the
        // test on the lock's name.
        const QString name = it.next().mid(folder.size());
        if (!VizuFolderLock::IsLockEntry(name.mid(1))) names << name;
    }
    // QDirIterator promises no order, and two listings are compared entry by entry.
    names.sort();
    return names;
}

TEST_F(GenerateHostTest, AStoppedJobLeavesWhatStoodAtThePlaceAndNothingHalfBuilt)
{
    // Stopped at the first poll of the report.
    std::atomic<bool> running{false};
    VizuTask::SetTestSleep([&](int32_t milliseconds) {
        // The poll is recognised by its sleep of 300 alone. If that interval changes, this number
        // has to follow, or the stop is never triggered.
        if (milliseconds == 300) running = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
    // A stopped task's thread may still be leaving its body after its end was announced.
    std::shared_ptr<VizuTask> stopped;
    const auto stopWhilePolling = [&] {
        // Stops once for each job: not before the first poll, and not again once the task is held.
        if (!running || stopped) return;
        // The task is kept before it is stopped, so that its end can still be asked for when it is
        // no longer the current one.
        stopped = std::dynamic_pointer_cast<VizuTask>(VizuModule_Tasks::GetCurrentTask());
        VizuModule_Tasks::StopCurrentTask();
    };
    const auto leftBody = [&] {
        // False if no task was stopped, so a job that ended by itself fails the ASSERT and does
        // not pass as a stopped one.
        return stopped && sessiontest::WaitFor([&] { return stopped->HasEnded(); }, 400000);
    };

    const QString out = Path(QStringLiteral("out/Out.indd"));
    sessiontest::WriteText(out, QStringLiteral("the old document"));
    place = out;
    RunToEnd([this] { session->GenerateDocument(); }, stopWhilePolling);
    // The files are looked at only after the thread has left its body, as it might still be
    // removing its work.
    ASSERT_TRUE(leftBody());
    EXPECT_EQ(qmtest::ReadText(out), QStringLiteral("the old document"));
    EXPECT_EQ(Hidden(Path(QStringLiteral("out"))), QStringList());

    const QString root = Path(QStringLiteral("sets/Layers.qmts"));
    const QStringList before = Listing(root);
    // Cleared here, so that the change seen at the end can come only from the second job and its
    // clean-up.
    session->SetChanged(QMSession::kChangedFrettleSet, false);
    // Both running and stopped must be reset for the second job. With running still true it would
    // be stopped before its first poll, with stopped still set not at all.
    running = false;
    document = Path(QStringLiteral("docs/Layers.indd"));
    place = root;
    stopped.reset();
    RunToEnd([this] { session->CreateFrettleSet(); }, stopWhilePolling);
    ASSERT_TRUE(leftBody());
    EXPECT_EQ(Listing(root), before);
    EXPECT_EQ(Hidden(Path(QStringLiteral("sets"))), QStringList());
    // Creating closes the set that was open, and a stopped job opens none in its place.
    EXPECT_FALSE(set()->IsOpen());
    // The clean-up after a stop comes on the main thread.
    EXPECT_TRUE(sessiontest::WaitFor([&] { return session->HasChangedFor(QMSession::kChangedFrettleSet); }));
    EXPECT_FALSE(log.Messages(VizuModule_Log::e_Level::Warning)
                     .filter(QStringLiteral("User clicked cancel"))
                     .isEmpty());
}

TEST_F(GenerateHostTest, AHostThatCannotLaunchLeavesWhatStoodAtThePlace)
{
    const QString root = Path(QStringLiteral("sets/Layers.qmts"));
    // Taken while the set is still whole, as the measure for the failed creation further down.
    const QStringList before = Listing(root);
    const QString out = Path(QStringLiteral("out/Out.indd"));
    sessiontest::WriteText(out, QStringLiteral("the old document"));
    BreakHost();

    EXPECT_EQ(Generate(out), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_EQ(qmtest::ReadText(out), QStringLiteral("the old document"));
    EXPECT_EQ(Hidden(Path(QStringLiteral("out"))), QStringList());
    // One alert, and it names the job that failed.
    EXPECT_EQ(DialogKeys().filter(QStringLiteral("NotCompleted")),
              QStringList{"GenerateDocumentNotCompleted"});

    // Create does not clear the dialogs as Generate does, so the alert of the first job would be
    // counted again.
    dialogs.clear();
    EXPECT_EQ(Create(Path(QStringLiteral("docs/Layers.indd")), QStringLiteral("Layers")),
              VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_EQ(Listing(root), before);
    EXPECT_EQ(Hidden(Path(QStringLiteral("sets"))), QStringList());
    EXPECT_EQ(DialogKeys().filter(QStringLiteral("NotCompleted")),
              QStringList{"CreateFrettleSetNotCompleted"});
}

// A document the host will not open (one entry of its package leads out of
// it) runs the script to its end without a set to open: the set that stood
// at the place stays, and nothing half built is left beside it.
TEST_F(GenerateHostTest, ADocumentTheHostRefusesLeavesTheSetThatStoodAtThePlace)
{
    const QString root = Path(QStringLiteral("sets/Layers.qmts"));
    const QString original = root + QStringLiteral("/Base/Original.idml");
    // A listing compares names only. The bytes show that the package was not exchanged for another
    // one of the same name.
    const QByteArray originalBytes = qmtest::ReadBytes(original);
    ASSERT_FALSE(originalBytes.isEmpty());
    // Closed before the listing is taken, so that nothing the closing writes can look like a
    // change made by the job.
    ASSERT_TRUE(set()->Close(true));
    const QStringList before = Listing(root);
    std::vector<qmtest::PackageEntry> entries = qmtest::ReadPackage(Path(QStringLiteral("docs/Layers.indd")));
    // The entry's name climbs out of the package with "..", and for that the host refuses the
    // whole document.
    entries.push_back({QStringLiteral("../Stories/Outside.xml"), QByteArray("<Story/>")});
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("docs/Escaping.indd")), entries));

    dialogs.clear();
    EXPECT_EQ(Create(Path(QStringLiteral("docs/Escaping.indd")), QStringLiteral("Layers")),
              VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_EQ(Listing(root), before);
    EXPECT_EQ(qmtest::ReadBytes(original), originalBytes);
    EXPECT_EQ(Hidden(Path(QStringLiteral("sets"))), QStringList());
    EXPECT_EQ(DialogKeys().filter(QStringLiteral("NotCompleted")),
              QStringList{"CreateFrettleSetNotCompleted"});
    EXPECT_FALSE(set()->IsOpen());
}

// A socket folder that no host can answer on is told at once, naming the
// folder, in the user's language, in place of the alert that blames the host;
// nothing is launched or waited for, and the place keeps what stood there.
TEST_F(GenerateHostTest, ASocketFolderNoHostCanAnswerOnIsToldAtOnceNamingIt)
{
    const QString root = Path(QStringLiteral("sets/Layers.qmts"));
    const QStringList before = Listing(root);
    const QString out = Path(QStringLiteral("out/Out.indd"));
    sessiontest::WriteText(out, QStringLiteral("the old document"));
    // Kept to put the variable back after each case, because the running host answers in the
    // folder it names.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Private, but too deep for a socket's address.
    const QString deep = Path(QStringLiteral("runtime/") + QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    // Private for the owner, so the long path can fail for its length and not for its permissions.
    // The 120 letters alone exceed the 108 bytes that Linux allows for a socket address.
    ASSERT_TRUE(QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
    struct Case
    {
        const char* what;
        bool german;
        bool create;
        bool tooLong;
        const char* key;
        const char* says;
    };
    // Creating closes the open set first: the creates come last.
    const Case cases[] = {
        {"open to others", false, false, false, "LayoutHostFolderNotPrivate", "closed to other users"},
        {"open to others, in German", true, false, false, "LayoutHostFolderNotPrivate",
         "für andere Benutzer gesperrt"},
        {"too long a path", false, false, true, "LayoutHostFolderPathTooLong", "too long"},
        {"open to others, creating", false, true, false, "LayoutHostFolderNotPrivate",
         "closed to other users"},
        {"too long a path, creating in German", true, true, true, "LayoutHostFolderPathTooLong", "zu lang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qmtest::UseProgramLanguages(c.german);
        if (c.tooLong) qputenv("XDG_RUNTIME_DIR", deep.toLocal8Bit());
        const QString folder = ScriptSocket::FolderPath();
        // FolderPath only names the folder, while Folder makes it where it is missing, so there is
        // something whose permissions can be changed.
        ASSERT_FALSE(ScriptSocket::Folder().isEmpty()) << "made private where missing";
        const QFileDevice::Permissions mode = QFile::permissions(folder);
        if (!c.tooLong) {
            // Adds reading and entering for group and others: a folder of mode 0700 becomes 0755.
            ASSERT_TRUE(QFile::setPermissions(folder, mode | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        }
        // Cleared so that launch lines from the set-up or an earlier case cannot fail the checks
        // on "Launching" below.
        log.Clear();
        dialogs.clear();
        const VizuModule_Tasks::e_TaskResult result =
            c.create ? Create(Path(QStringLiteral("docs/Layers.indd")), QStringLiteral("Layers"))
                     : Generate(out);
        // Folder and variable are put back before the first check, since a failing ASSERT would
        // leave the test and carry the changed state further.
        QFile::setPermissions(folder, mode);
        qputenv("XDG_RUNTIME_DIR", runtime);

        EXPECT_EQ(result, VizuModule_Tasks::e_TaskResult::Failed) << log.Messages().join("\n").toStdString();
        // The first generate's note aside, the one alert is the cause.
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("NotCompleted")), QStringList());
        // Other dialogs may have been shown as well, so the alert is searched for by the beginning
        // of its key.
        const auto told = std::find_if(dialogs.begin(), dialogs.end(), [](const auto& request) {
            return request.textKey.startsWith(QLatin1String("LayoutHost"));
        });
        ASSERT_NE(told, dialogs.end()) << DialogTexts().join("\n").toStdString();
        EXPECT_EQ(told->textKey, QString::fromLatin1(c.key));
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("LayoutHost")).size(), 1);
        // The folder must appear in quotes and in full, so that the user can find it.
        EXPECT_TRUE(told->message.contains(QLatin1Char('"') + folder + QLatin1Char('"')))
            << told->message.toStdString();
        EXPECT_TRUE(told->message.contains(QString::fromUtf8(c.says))) << told->message.toStdString();
        EXPECT_FALSE(told->explanation.isEmpty());
        EXPECT_TRUE(log.Messages().filter(QStringLiteral("Launching")).isEmpty());
        EXPECT_TRUE(log.Messages().filter(QStringLiteral("Application is launching")).isEmpty());
        EXPECT_EQ(qmtest::ReadText(out), QStringLiteral("the old document"));
        EXPECT_EQ(Listing(root), before);
        EXPECT_EQ(Hidden(Path(QStringLiteral("out"))), QStringList());
        EXPECT_EQ(Hidden(Path(QStringLiteral("sets"))), QStringList());
    }
    // The last case runs in German, and tests that follow in the same process compare English
    // texts.
    qmtest::UseProgramLanguages(false);
}

// The whole road: a set made from a sample (task kCreateFrettleSet) with a first member, the
// member exported (task kExportAssignment), edited by its recipient and returned (task kImportAssignment),
// and generated (task kGenerateDocument).
TEST_F(GenerateHostTest, TheWholeRoadGivesADocumentWithTheRecipientsEditsAndNothingElseChanged)
{
    const QString recipient = ExportedAndUnpacked();
    ASSERT_FALSE(recipient.isEmpty());
    QString edited;
    {
        // The recipient's side: the package folder is opened as an assignment on its own, apart
        // from the set it came from.
        const auto lone = QMAssignment::New(session);
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(lone->OpenAssignmentPackageFolder(FolderItem::FromPath(recipient)));
        // The loading and saving are called directly here, without a task, so there is no end to
        // wait for.
        ASSERT_TRUE(lone->Load_Action());
        edited = qmtest::TypeInto(lone, QStringLiteral("Recipient "));
        qmtest::PlaceNote(lone, QStringLiteral("Recipient note"));
        ASSERT_TRUE(lone->Save_Action());
        // Closed before the folder is zipped, so that the package is made from files no longer in
        // use.
        lone->Close(true);
        lone->Destructor();
    }
    const QString returned =
        qmtest::MakeTempFolder(QStringLiteral("returned")) + QStringLiteral("/Layers.qmas");
    ASSERT_TRUE(VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(recipient)));
    // The import reads its package through the open dialog, which returns this path.
    document = returned;
    ASSERT_EQ(RunToEnd([this] { set()->ImportAssignmentPackage(); }),
              VizuModule_Tasks::e_TaskResult::Succeeded);

    set()->SetSelected({member->GetID()});
    const QString out = Path(QStringLiteral("out/Road.indd"));
    ASSERT_EQ(Generate(out), VizuModule_Tasks::e_TaskResult::Succeeded);
    // The original in the Base is still the measure: the recipient's changes must show as one
    // longer story and one new one, nothing more.
    const auto before = StoryTexts(original);
    const auto after = StoryTexts(out);
    ASSERT_FALSE(edited.isEmpty());
    QStringList added;
    for (const auto& [id, text] : after)
        if (!before.count(id)) added << text;
    EXPECT_EQ(added, QStringList{"Recipient note"});
    for (const auto& [id, text] : before) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_EQ(after.count(id), 1u);
        EXPECT_EQ(after.at(id), id == edited ? QStringLiteral("Recipient ") + text : text);
    }
}

// Notes the recipient's notes file holds as another program wrote it back,
// in UTF-16 or in ISO-8859-1: the return is taken and the generated document
// holds the note as it was written.
TEST_F(GenerateHostTest, ReturnedNotesWrittenInAnotherEncodingComeOutAsWritten)
{
    // The letters ü, ö and ß exist in both encodings but have other bytes there than in UTF-8, so
    // a file read in the wrong one would give another text.
    const QString text = QStringLiteral("Prüfen Sie die Größe");
    // Each round's package carries the notes of the rounds before.
    QStringList placed;
    for (const qmtest::XmlEncodingForm& form : qmtest::RewrittenXmlForms()) {
        const QString what = QString::fromLatin1(form.what);
        // The names must match those of the forms exactly, for they are what picks the two rounds.
        if (what != QLatin1String("UTF-16 with a byte-order mark") && what != QLatin1String("ISO-8859-1"))
            continue;
        SCOPED_TRACE(form.what);
        const QString recipient = ExportedAndUnpacked();
        ASSERT_FALSE(recipient.isEmpty());
        {
            const auto lone = QMAssignment::New(session);
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(lone->OpenAssignmentPackageFolder(FolderItem::FromPath(recipient)));
            ASSERT_TRUE(lone->Load_Action());
            qmtest::PlaceNote(lone, text);
            placed << text;
            ASSERT_TRUE(lone->Save_Action());
            lone->Close(true);
            lone->Destructor();
        }
        const QString notes = recipient + QStringLiteral("/Assignment/Notes.xml");
        // Rewritten after the assignment is saved and closed, so that nothing writes the file
        // again before it is zipped.
        const QByteArray rewritten = form.write(qmtest::ReadBytes(notes));
        ASSERT_TRUE(qmtest::WriteBytes(notes, rewritten));
        const QString returned =
            qmtest::MakeTempFolder(QStringLiteral("returned")) + QStringLiteral("/Layers.qmas");
        ASSERT_TRUE(
            VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(recipient)));
        document = returned;
        ASSERT_EQ(RunToEnd([this] { set()->ImportAssignmentPackage(); }),
                  VizuModule_Tasks::e_TaskResult::Succeeded)
            << log.Messages().join("\n").toStdString();
        EXPECT_EQ(qmtest::ReadBytes(member->GetFolder()->NativePath() + QStringLiteral("/Notes.xml")),
                  rewritten)
            << "the returned file is taken as it is";

        set()->SetSelected({member->GetID()});
        const QString out = Path(QStringLiteral("out/Notes.indd"));
        // The document stays closed, because the next round generates to the same path.
        answerFor[QStringLiteral("GenerateDocument_OpenDocument")] = e_DialogResult::Alternate;
        ASSERT_EQ(Generate(out), VizuModule_Tasks::e_TaskResult::Succeeded);
        EXPECT_EQ(ScriptLines(VizuModule_Log::e_Level::Error), QStringList());
        const auto before = StoryTexts(original);
        QStringList added;
        for (const auto& [id, story] : StoryTexts(out))
            if (!before.count(id)) added << story;
        // One note is expected after the first round and two after the second, whose export
        // already holds the note returned before.
        EXPECT_EQ(added, placed);
    }
}

} // namespace
