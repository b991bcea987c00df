// The program's menu startup script and its two menu items in the layout
// host: installed once however often the script runs, in the File menu or an
// own menu, removed whatever language installed them, run as a startup script
// when the host starts; the items write a command file and start the program
// with it, or show only the alert when the program has moved.
#include "framework/FolderItem.h"
#include "HostInstallations.h"
#include "library/files/VizuModule_FolderItem.h"
#include "MenuRunSupport.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "tests/common/FileContents.h"

#include <map>
#include <optional>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <vector>

namespace QM = QMModule_Extendscript;

namespace {

using qmtest::HostReply;
using qmtest::LayoutHostProcess;
using qmtest::ScriptLiteral;

// The titles as a user sees them. They serve both as the expected menu entries and as the names by
// which a test chooses an item, so a change to the program's texts has to be made here too.
const QString kSaveTitle = QStringLiteral("Save As Quillmate Assignment...");
const QString kLoadTitle = QStringLiteral("Open Quillmate Assignment...");
const QString kSaveTitleGerman = QStringLiteral("Speichern als Quillmate Zuordnung...");
const QString kLoadTitleGerman = QStringLiteral("Quillmate Zuordnung \u00f6ffnen...");
// In these listings ">" after a name marks a submenu, and "*", which FileMenuWith adds, marks an
// item installed by the script.
const QStringList kMainMenus{"File>", "Edit>", "Help>"};
const QStringList kFileMenu{"New", "Open...", "Open Recent>", "Close", "Save", "Save As...", "Export..."};
const QString kFolderPrompt =
    QStringLiteral("selectDialog: Please choose where you want to save the Assignment.");
const QString kFilePrompt = QStringLiteral("openDialog: Please select the Assignment file you want to load.");
const QString kReinstall = QStringLiteral("InDesign cannot find your Quillmate installation. Please open "
                                          "Quillmate and re-install the InDesign menus.");

// The File menu with both items installed.
QStringList FileMenuWith(const QString& load, const QString& save)
{
    // The positions are part of the check: the load item follows "Open..." and the save item
    // follows "Save As...", not the end of the menu.
    return {"New",  "Open...",    load + QLatin1Char('*'), "Open Recent>", "Close",
            "Save", "Save As...", save + QLatin1Char('*'), "Export..."};
}

// A stand-in program that adds each file it is opened with as a line to
// "<program>.opened".
void MakeStandIn(const QString& program)
{
    // The shell script writes its list next to itself, through $0, and appends, so two starts give
    // two lines. Quoting $1 keeps a path with spaces in one piece. A failed open ends just this
    // function, not the calling SetUp.
    QDir().mkpath(QFileInfo(program).path());
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.opened\"\n");
    file.close();
    // Without the execute right the host could not start the file. It is closed before, so its
    // whole text is on disk.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A command file read as the program reads it: the whole text and each line
// trimmed, any line end, split at the first "=", key and value trimmed, lines
// without "=" skipped.
std::map<QString, QString> ReadCommandFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The pair CR LF stands first in the pattern. Otherwise it would be taken as two line ends.
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    std::map<QString, QString> values;
    for (const QString& line : QString::fromUtf8(file.readAll()).trimmed().split(lineEnds)) {
        // Splitting at the first "=" lets values contain more of them: "QM1.9.0_DocTitle=a=b"
        // gives the value "a=b". A line starting with "=" would give an empty key, and of two
        // lines with one key the later counts.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at < 0) continue;
        values[line.left(at).trimmed()] = line.mid(at + 1).trimmed();
    }
    return values;
}

class ProgramMenuScriptRunTest : public qmtest::MenuRunTest
{
protected:
    void SetUp() override
    {
        MenuRunTest::SetUp();
        m_logFolder.emplace(FolderItem::FromPath(QFileInfo(m_logPath).path()));
        // The folder name contains a space, so starting the program works just with a properly
        // quoted path.
        m_program =
            qmtest::MakeTempFolder(QStringLiteral("programs")) + QStringLiteral("/Quill mate/Quillmate");
        MakeStandIn(m_program);
        m_appFile.emplace(FolderItem::FromPath(m_program));
        SetupIn(false);
        m_commandFoldersBefore = ScriptTempEntries();
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: first the program's texts, then the program file and log
        // folder scopes, then the languages, and the base class last.
        QM::Takedown();
        m_appFile.reset();
        m_logFolder.reset();
        qmtest::DropProgramLanguages();
        MenuRunTest::TearDown();
    }
    // The program's texts made as the program does at start, in that language.
    void SetupIn(bool german)
    {
        // The language has to be chosen first, because Setup makes the texts in the language then
        // in use. Tests call this again in mid-run to install in one language and remove in
        // another.
        qmtest::UseProgramLanguages(german);
        QM::Setup();
    }

    void RunClean(LayoutHostProcess& host, const QString& script)
    {
        // For scripts that must pass unseen. An alert counts as a failure here, even if the script
        // itself ended well.
        const HostReply reply = host.Run(script);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    }
    void Install(LayoutHostProcess& host)
    {
        RunClean(host, QM::GetExtendscript_AddQuillmateMenus(QString()));
    }
    void Install() { Install(m_host); }
    void Uninstall(LayoutHostProcess& host, const QString& path = {})
    {
        RunClean(host, QM::GetExtendscript_RemoveQuillmateMenus(path));
    }

    // The files the program was opened with, once there are that many (ten seconds at most).
    QStringList Opened(qsizetype count) const
    {
        // The host does not wait for the program it starts, so the list is read again every 20 ms.
        // When the time is up, the lines found so far are returned; a caller has to check their
        // number before using them.
        QElapsedTimer waited;
        waited.start();
        QStringList lines;
        do {
            lines = qmtest::ReadText(m_program + QStringLiteral(".opened")).split(QLatin1Char('\n'));
            // The text ends with a line feed, so the split leaves an empty last piece that must
            // not count as a file.
            lines.removeAll(QString());
            if (lines.size() >= count) break;
            QThread::msleep(20);
        } while (waited.elapsed() < 10000);
        return lines;
    }
    // The command file is written before the program is started: with no new
    // command folder the program was not started either.
    bool NothingHandedOver()
    {
        return NewCommandFolders().isEmpty() && !QFile::exists(m_program + QStringLiteral(".opened"));
    }
    QStringList NewCommandFolders()
    {
        QStringList folders = ScriptTempEntries();
        // The temporary folder may hold entries from before the test. Taking the old names away
        // leaves those made since SetUp.
        for (const QString& before : m_commandFoldersBefore)
            folders.removeAll(before);
        return folders;
    }

    QString ScriptTempFolder() { return Value(QStringLiteral("%GetTempFolder%().fsName;")); }
    QStringList ScriptTempEntries()
    {
        return QDir(ScriptTempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    QStringList WarningLines() const
    {
        QStringList warnings;
        // The first four parts of a log line, counted at single spaces, come before the message
        // and are cut off. The log is read anew and not emptied, so the result covers all warnings
        // of the test so far.
        for (const QString& line : LogLines().filter(QStringLiteral("[warning] ")))
            warnings << line.section(QLatin1Char(' '), 4);
        return warnings;
    }
    void OpenDocument(const QString& name, bool visible = true)
    {
        // Writes the package first and then opens it. ScriptLiteral turns the name into script
        // text, which titles with umlauts or other special characters need. The visible flag
        // decides whether the document gets a window, and with it whether the save item is
        // enabled.
        Package(name);
        Value(QStringLiteral("app.open(File(dir + ") + ScriptLiteral(name) + QStringLiteral("), ") +
              (visible ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");"));
    }
    QJsonObject ChooseResult(const QStringList& menu, const QString& item)
    {
        // The result tells through "enabled" and "invoked" what the choice did. An alert is a
        // failure here, so the test that expects one uses Choose directly.
        const HostReply chosen = Choose(menu, item);
        EXPECT_TRUE(chosen.ok) << chosen.error.toStdString();
        EXPECT_TRUE(chosen.alerts.isEmpty()) << chosen.alerts.join(QStringLiteral(" / ")).toStdString();
        return Json(chosen.result);
    }

    QString m_program;
    QStringList m_commandFoldersBefore;
    // Optional, because the program's path and the log folder are known only in SetUp, and because
    // TearDown has to end both scopes before the base class is taken down.
    std::optional<qmtest::AppFileScope> m_appFile;
    std::optional<qmtest::LogFolderScope> m_logFolder;
};

// ---- Installing and removing the menus ------------------------------------------------

TEST_F(ProgramMenuScriptRunTest, TheAddScriptRunTwiceLeavesOneActionOneListenerPairAndOneItemPerName)
{
    Install();
    Install();
    // Each action is listed with its listeners. A second run that added instead of replacing would
    // show a second action or repeat onInvoke and beforeDisplay.
    EXPECT_EQ(Actions(), (QStringList{kSaveTitle + QStringLiteral(": onInvoke beforeDisplay"),
                                      kLoadTitle + QStringLiteral(": onInvoke beforeDisplay")}));
    EXPECT_EQ(Entries({}), kMainMenus);
    EXPECT_EQ(Entries({"File"}), FileMenuWith(kLoadTitle, kSaveTitle));
    // One choice runs the invoke handler once: one dialog, cancelled.
    EXPECT_EQ(ChooseResult({"File"}, kLoadTitle).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Dialogs(), QStringList{kFilePrompt});
}

TEST_F(ProgramMenuScriptRunTest, WithoutAFileMenuAnOwnMenuHoldsTheOpenItemFirstAndTheSaveItemSecond)
{
    // A host of its own, since the missing File menu is chosen when the host starts.
    LayoutHostProcess host(QProcessEnvironment::systemEnvironment(), {QStringLiteral("--without-file-menu")});
    ASSERT_TRUE(host.IsReady());
    Install(host);
    Install(host);
    EXPECT_EQ(Entries(host, {}), (QStringList{"Edit>", "Help>", "Quillmate>"}));
    // Here the load item comes first, with no other entries to place the two by. Installing twice
    // must not add a second pair.
    EXPECT_EQ(Entries(host, {"Quillmate"}),
              (QStringList{kLoadTitle + QLatin1Char('*'), kSaveTitle + QLatin1Char('*')}));
    EXPECT_EQ(Actions(host).size(), 2);

    Uninstall(host);
    // The own menu goes with its items; an empty "Quillmate" must not stay in the menu bar.
    EXPECT_EQ(Entries(host, {}), (QStringList{"Edit>", "Help>"}));
    EXPECT_EQ(Actions(host), QStringList());
}

TEST_F(ProgramMenuScriptRunTest, AFileMenuBesideALeftoverOwnMenuTakesTheItemsAndTheOwnMenuGoes)
{
    // Builds by hand what an earlier install without a File menu would leave: the own menu with
    // the load item and its action.
    Value(QStringLiteral("var own = %AddMenu%(\"Quillmate\");\n"
                         "own.menuItems.add(app.scriptMenuActions.add(") +
          ScriptLiteral(kLoadTitle) + QStringLiteral("));"));
    EXPECT_EQ(Entries({}), kMainMenus + QStringList{"Quillmate>"});
    Install();
    EXPECT_EQ(Entries({}), kMainMenus);
    EXPECT_EQ(Entries({"File"}), FileMenuWith(kLoadTitle, kSaveTitle));
    // Two and not three: the leftover action with the same title was replaced, not joined by
    // another.
    EXPECT_EQ(Actions().size(), 2);
}

TEST_F(ProgramMenuScriptRunTest, TheRemoveScriptLeavesNothingBehindWhateverLanguageInstalledTheMenus)
{
    struct Case
    {
        bool installGerman;
        bool removeGerman;
    };
    // The last two rows matter most. There the remove script is made while the program uses
    // another language than the one the items were installed in, so it has to find the other
    // language's titles as well. Each round ends with a clean menu, from which the next one
    // starts.
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "install German " << c.installGerman << ", remove German " << c.removeGerman);
        SetupIn(c.installGerman);
        Install();
        EXPECT_EQ(Entries({"File"}), c.installGerman ? FileMenuWith(kLoadTitleGerman, kSaveTitleGerman)
                                                     : FileMenuWith(kLoadTitle, kSaveTitle));
        SetupIn(c.removeGerman);
        // The script is made under the language set just before, not the one in use at the
        // install.
        Uninstall(m_host);
        EXPECT_EQ(Entries({}), kMainMenus);
        EXPECT_EQ(Entries({"File"}), kFileMenu);
        EXPECT_EQ(Actions(), QStringList());
    }
    // With nothing installed it changes nothing.
    Uninstall(m_host);
    EXPECT_EQ(Entries({"File"}), kFileMenu);
    EXPECT_EQ(WarningLines(), QStringList());
}

TEST_F(ProgramMenuScriptRunTest, TheRemoveScriptDeletesItsOwnFileAndAPathAlreadyGoneGivesOnlyTheLogWarning)
{
    const QString path = m_folder + QStringLiteral("/Startup Scripts/Kelderan/QuillmateMenusScript.jsx");
    // The script carries the path of the file it deletes, and the test saves it at that very path,
    // as it would lie in a startup folder.
    const QString script = QM::GetExtendscript_RemoveQuillmateMenus(path);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();

    Install();
    RunClean(m_host, script);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Entries({"File"}), kFileMenu);
    EXPECT_EQ(WarningLines(), QStringList());

    // The same text runs again from memory, although its file and the menus are gone. The missing
    // file leads to a warning in the log, not to an alert or an error.
    RunClean(m_host, script);
    EXPECT_EQ(WarningLines(), QStringList{"RemoveFile : The file does not exist."});
}

TEST_F(ProgramMenuScriptRunTest, TheAddScriptInstalledAsAStartupScriptTakesEffectWhenTheHostStarts)
{
    const qmtest::HostInstallations installations(qmtest::MakeTempFolder(QStringLiteral("apps")));
    const QString bundle = installations.Install(QStringLiteral("Layout 7"));
    // The startup folder lies beside the installed application, so the host started below has to
    // be the one inside that bundle and not the usual test host.
    const QString startup = QFileInfo(bundle).path() +
                            QStringLiteral("/Scripts/Startup Scripts/Kelderan/QuillmateMenusScript.jsx");
    // The file is closed when the lambda ends, so the script is complete on disk before a host
    // starts. Writing again replaces the earlier script.
    const auto writeStartup = [&](const QString& script) {
        QDir().mkpath(QFileInfo(startup).path());
        QFile file(startup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
    };
    const QString program = bundle + QStringLiteral("/Contents/MacOS/layouthost");

    writeStartup(QM::GetExtendscript_AddQuillmateMenus(QString()));
    {
        // The block ends this host before the script is exchanged, so the second script meets a
        // newly started host. IsReady comes first because the startup scripts have their effect
        // during the start.
        LayoutHostProcess host(QProcessEnvironment::systemEnvironment(), {}, program);
        ASSERT_TRUE(host.IsReady());
        EXPECT_EQ(Entries(host, {"File"}), FileMenuWith(kLoadTitle, kSaveTitle));
        EXPECT_EQ(Actions(host).size(), 2);
        // A startup script that failed would be named in the host's error output, even if the
        // menus looked right.
        EXPECT_FALSE(host.ErrorOutput().contains(QStringLiteral("startup script")));
    }
    // The add script stays in its folder and runs at each start, unlike the remove script below,
    // which deletes itself after one.
    EXPECT_TRUE(QFile::exists(startup));

    // After removal the startup script removes the menus and then itself.
    writeStartup(QM::GetExtendscript_RemoveQuillmateMenus(startup));
    {
        LayoutHostProcess host(QProcessEnvironment::systemEnvironment(), {}, program);
        ASSERT_TRUE(host.IsReady());
        EXPECT_EQ(Entries(host, {"File"}), kFileMenu);
        EXPECT_FALSE(host.ErrorOutput().contains(QStringLiteral("startup script")));
    }
    EXPECT_FALSE(QFile::exists(startup));
}

TEST_F(ProgramMenuScriptRunTest, TheSaveItemIsEnabledOnlyWhileAVisibleDocumentIsOpen)
{
    Install();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool saveEnabled;
    };
    // The steps run in one host and build on each other. Hidden.indd stays open to the end, so the
    // last step shows that closing the visible document disables the save item even though a
    // document is still open.
    const std::vector<Step> steps{
        {"no document", [] {}, false},
        {"a document without a window", [this] { OpenDocument(QStringLiteral("Hidden.indd"), false); },
         false},
        {"a visible document", [this] { OpenDocument(QStringLiteral("Shown.indd")); }, true},
        {"the visible one closed",
         [this] { Value(QStringLiteral("app.documents.itemByName(\"Shown.indd\").close(SaveOptions.NO);")); },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Choosing a disabled item must not invoke it, so "enabled" and "invoked" agree in all
        // four steps.
        const QJsonObject save = ChooseResult({"File"}, kSaveTitle);
        EXPECT_EQ(save.value(QStringLiteral("enabled")), step.saveEnabled);
        EXPECT_EQ(save.value(QStringLiteral("invoked")), step.saveEnabled);
        EXPECT_EQ(ChooseResult({"File"}, kLoadTitle).value(QStringLiteral("enabled")), true);
        // Every dialog was cancelled: nothing is written, the program is not started.
        EXPECT_EQ(Dialogs(),
                  step.saveEnabled ? (QStringList{kFolderPrompt, kFilePrompt}) : QStringList{kFilePrompt});
    }
    EXPECT_TRUE(NothingHandedOver());
}

// ---- The menu items and their command files ---------------------------------------------------

TEST_F(ProgramMenuScriptRunTest, TheSaveItemWritesTheCommandFileIntoANewFolderAndStartsTheProgramWithIt)
{
    Install();
    // The title holds "=" twice, spaces, an umlaut and a Chinese character, so the test covers
    // both the splitting at "=" and the encoding of the command file.
    const QString title = QStringLiteral("Bro=ch\u00fcre \u6f22 x=y");
    OpenDocument(title + QStringLiteral(".indd"));
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("Ziel\u00f6rdner"));
    Dialogs({folder});
    EXPECT_EQ(ChooseResult({"File"}, kSaveTitle).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Dialogs(), QStringList{kFolderPrompt});

    const QStringList opened = Opened(1);
    ASSERT_EQ(opened.size(), 1);
    const QFileInfo command(opened[0]);
    EXPECT_EQ(command.fileName(), QStringLiteral("Quillmate.qmcm"));
    // The folder made for the command has a name of ten characters, lies directly in the script's
    // temporary folder and holds nothing but the command file.
    EXPECT_EQ(command.dir().dirName().size(), 10);
    EXPECT_EQ(command.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Quillmate.qmcm"});
    EXPECT_EQ(QFileInfo(command.path()).path(), ScriptTempFolder());

    const QString version = Value(QStringLiteral("app.version;"));
    // The save location is the chosen folder with the document's title, without the extension
    // .indd.
    const QString saveLoc = folder + QLatin1Char('/') + title;
    // Compares the exact bytes: UTF-8 without a byte order mark, plain line feeds, a line feed
    // after the last line and this order of keys. The reading below would forgive differences in
    // all but the encoding.
    EXPECT_EQ(qmtest::ReadBytes(command.filePath()),
              (QStringLiteral("QM1.9.0_Task=TaskSaveAssignment\nQM1.9.0_DocTitle=") + title +
               QStringLiteral("\nQM1.9.0_IDVersion=") + version + QStringLiteral("\nQM1.9.0_SaveLoc=") +
               saveLoc + QLatin1Char('\n'))
                  .toUtf8());
    const std::map<QString, QString> expected{{"QM1.9.0_Task", "TaskSaveAssignment"},
                                              {"QM1.9.0_DocTitle", title},
                                              {"QM1.9.0_IDVersion", version},
                                              {"QM1.9.0_SaveLoc", saveLoc}};
    EXPECT_EQ(ReadCommandFile(command.filePath()), expected);
    EXPECT_EQ(WarningLines(), QStringList());
}

TEST_F(ProgramMenuScriptRunTest, TheLoadItemWritesTheCommandFileWithoutADocument)
{
    Install();
    const QString assignment =
        qmtest::MakeTempFolder(QStringLiteral("back")) + QStringLiteral("/R\u00fcck=gabe \u6f22.qmas");
    Dialogs({assignment});
    EXPECT_EQ(ChooseResult({"File"}, kLoadTitle).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Dialogs(), QStringList{kFilePrompt});

    const QStringList opened = Opened(1);
    ASSERT_EQ(opened.size(), 1);
    // There is no DocTitle line, as no document is involved, and the save location is the chosen
    // file itself with its extension. The three line feeds counted below rule out a further line
    // that the map would not show.
    const std::map<QString, QString> expected{{"QM1.9.0_Task", "TaskLoadAssignment"},
                                              {"QM1.9.0_IDVersion", Value(QStringLiteral("app.version;"))},
                                              {"QM1.9.0_SaveLoc", assignment}};
    EXPECT_EQ(ReadCommandFile(opened[0]), expected);
    EXPECT_EQ(qmtest::ReadBytes(opened[0]).count('\n'), 3);
}

TEST_F(ProgramMenuScriptRunTest, ADocumentNeverSavedIsSavedThroughTheDialogAndItsNewTitleWritten)
{
    Install();
    OpenDocument(QStringLiteral("Draft.idml")); // opens untitled
    const QString saved = m_folder + QStringLiteral("/Renamed Issue.indd");
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("target"));
    // Answers are used in the order of the dialogs: first where to save the document, then the
    // folder for the assignment.
    Dialogs({saved, folder});
    EXPECT_EQ(ChooseResult({"File"}, kSaveTitle).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Dialogs(), (QStringList{"saveDlg: The document needs saving, please choose where to save it",
                                      kFolderPrompt}));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(Value(QStringLiteral("app.activeDocument.saved;")), QStringLiteral("true"));

    const QStringList opened = Opened(1);
    ASSERT_EQ(opened.size(), 1);
    const auto values = ReadCommandFile(opened[0]);
    // The title is taken after saving. Reading it earlier would give the name of the untitled
    // document, and the save location would be wrong as well.
    EXPECT_EQ(values.at(QStringLiteral("QM1.9.0_DocTitle")), QStringLiteral("Renamed Issue"));
    EXPECT_EQ(values.at(QStringLiteral("QM1.9.0_SaveLoc")), folder + QStringLiteral("/Renamed Issue"));
}

TEST_F(ProgramMenuScriptRunTest, CancelledDialogsWriteNothing)
{
    Install();
    OpenDocument(QStringLiteral("Draft.idml"));
    // The save dialog cancelled: the document stays unsaved, which the log says.
    Dialogs({QJsonValue()});
    // The item counts as invoked even though its work ends at the first dialog; no folder prompt
    // follows.
    EXPECT_EQ(ChooseResult({"File"}, kSaveTitle).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Dialogs(), QStringList{"saveDlg: The document needs saving, please choose where to save it"});
    EXPECT_EQ(WarningLines(), QStringList{"SaveAssignment : Document has not been saved."});

    // A saved document, the folder chooser cancelled; the file chooser cancelled.
    OpenDocument(QStringLiteral("Saved.indd"));
    // A null answer cancels a dialog, one for each of the two choosers.
    Dialogs({QJsonValue(), QJsonValue()});
    ChooseResult({"File"}, kSaveTitle);
    ChooseResult({"File"}, kLoadTitle);
    EXPECT_EQ(Dialogs(), (QStringList{kFolderPrompt, kFilePrompt}));
    // Still the one warning from the unsaved document: cancelling the folder or file chooser is
    // not logged.
    EXPECT_EQ(WarningLines().size(), 1);
    EXPECT_TRUE(NothingHandedOver());
}

TEST_F(ProgramMenuScriptRunTest, WithoutAVisibleDocumentACallOfTheSaveActionOnlyLogs)
{
    Install();
    OpenDocument(QStringLiteral("Hidden.indd"), false);
    // Calls the handler by name, past the menu that would have disabled the item. The handler
    // therefore has to check for a visible document itself.
    Value(QStringLiteral("%SaveAssignment_Invoke%();"));
    EXPECT_EQ(WarningLines(), QStringList{"SaveAssignment : No open visible documents."});
    EXPECT_EQ(Dialogs(), QStringList());
    EXPECT_TRUE(NothingHandedOver());
}

TEST_F(ProgramMenuScriptRunTest, TwoQuickPicksGiveTwoFolders)
{
    Install();
    OpenDocument(QStringLiteral("Twice.indd"));
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("target"));
    Dialogs({folder, folder});
    // No waiting between the two picks. Title and target are the same, so nothing but the folder's
    // own name keeps the second command file from replacing the first.
    ChooseResult({"File"}, kSaveTitle);
    ChooseResult({"File"}, kSaveTitle);
    const QStringList opened = Opened(2);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(QFileInfo(opened[0]).path(), QFileInfo(opened[1]).path());
    for (const QString& path : opened)
        EXPECT_EQ(ReadCommandFile(path).at(QStringLiteral("QM1.9.0_DocTitle")), QStringLiteral("Twice"));
    EXPECT_EQ(NewCommandFolders().size(), 2);
}

TEST_F(ProgramMenuScriptRunTest, AProgramMovedAwayAfterTheInstallGivesOnlyTheAlert)
{
    Install();
    OpenDocument(QStringLiteral("Moved.indd"));
    // Renamed after the install, so the menu items still hold the path at which the program used
    // to be.
    ASSERT_TRUE(QFile::rename(m_program, m_program + QStringLiteral(" (moved)")));
    // Shown even while scripts run without interaction.
    Value(
        QStringLiteral("app.scriptPreferences.userInteractionLevel = UserInteractionLevels.NEVER_INTERACT;"));
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("target"));
    // Both answers remain unused. The empty list of prompts below shows that the program is looked
    // for before any dialog opens, so a user does not choose a folder in vain.
    Dialogs({folder, folder});
    for (const QString& item : {kSaveTitle, kLoadTitle}) {
        const HostReply chosen = Choose({"File"}, item);
        EXPECT_TRUE(chosen.ok) << chosen.error.toStdString();
        EXPECT_EQ(chosen.alerts, QStringList{kReinstall}) << item.toStdString();
    }
    EXPECT_EQ(Dialogs(), QStringList());
    EXPECT_TRUE(NothingHandedOver());
    // To show the alert the interaction level has to allow it for a moment; afterwards the level
    // must again be the one set before the choice.
    EXPECT_EQ(Value(QStringLiteral("app.scriptPreferences.userInteractionLevel == "
                                   "UserInteractionLevels.NEVER_INTERACT;")),
              QStringLiteral("true"));
}

} // namespace
