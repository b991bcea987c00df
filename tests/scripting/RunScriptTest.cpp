// Running scripts in an installation of the layout host: a real host bundle in
// a temporary Applications folder, found by the program's installation code.
#include "framework/FolderItem.h"
#include "framework/ScriptClient.h"
#include "framework/ScriptProtocol.h"
#include "framework/ScriptSocket.h"
#include "HostInstallations.h"
#include "LayoutHostProcess.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/InstallationsTestSupport.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "library/tasks/VizuInDesignExecutables.h"
#include "scripting/VizuModule_Extendscript.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <vector>

namespace {

using Level = VizuModule_Log::e_Level;

// These texts are compared with whole log lines, so any change of wording in the library must be
// made here too. The first one is a complete line.
const QString kChecking =
    QStringLiteral("VizuInDesignExecutable.RunScript : Checking InDesign version is correct.");
// An open-ended prefix: the bundle path is appended where the exact line is expected, and the bare
// prefix serves as a filter where no launch may have happened.
const QString kLaunching = QStringLiteral("VizuInDesignExecutable.Launch : Launching: ");
// Completed with the record's ToString text, such as "InDesign CS5 7.0.4", while kUsing is
// completed with the application name, such as "Adobe InDesign CS5".
const QString kSending =
    QStringLiteral("VizuInDesignExecutable.RunExtendscript : Sending Command to InDesign: ");
const QString kUsing = QStringLiteral(
    "VizuInDesignExecutable.RunExtendscriptWithApplescript : Using Applescript Application Object: ");
const QString kEmptyAnswer = QStringLiteral("VizuInDesignExecutable.RunScript : InDesign Version is empty.");

// Gives each test its own Applications folder, hosts and log capture. A typical test installs a
// bundle, makes a record for it, runs a script built by Writing, and then checks both the file
// that script wrote, through Written, and the captured log lines.
class RunScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuModule_Extendscript::Setup();
        VizuConstUtil_System::Setup();
    }
    void TearDown() override
    {
        // The sleep hook is static, and tests give it lambdas that hold a reference to a local
        // vector. It is cleared here so that no later test calls into a vector that is gone.
        VizuInDesignExecutable::SetTestSleep({});
        VizuConstUtil_System::Takedown();
        VizuModule_Extendscript::Takedown();
    }

    // A script that writes the text into a file of the test.
    QString Writing(const QString& name, const QString& text)
    {
        // The text is spliced in as a script expression, not as a literal: 'ran ' + app.version is
        // evaluated in the host, and plain text has to bring its own quotes. The path is kept
        // under the name for Written, and a second call with the same name replaces it.
        const QString path = qmtest::MakeTempFolder(QStringLiteral("out")) + QLatin1Char('/') + name;
        m_written[name] = path;
        return QStringLiteral("var f = new File(\"") + path +
               QStringLiteral("\"); f.encoding = \"UTF-8\"; f.open(\"w\"); f.write(") + text +
               QStringLiteral("); f.close();");
    }
    QString Written(const QString& name) const
    {
        QFile file(m_written.value(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    static VizuInDesignExecutablePtr Record(const QString& bundle)
    {
        return VizuExecutable::New<VizuInDesignExecutable>(bundle);
    }
    QStringList Lines(Level level) const { return log.Messages(level); }
    // Counts lines equal to the whole text, not lines containing it, so a prefix such as kUsing
    // must be completed before it is passed in.
    int Count(Level level, const QString& line) const { return static_cast<int>(Lines(level).count(line)); }

    // Must stay declared before hosts, whose initializer reads folders.apps; members are
    // initialized in the order of their declaration.
    insttest::LibraryFolders folders;
    qmtest::HostInstallations hosts{folders.apps};
    VizuModule_Log::TestCapture log;
    QMap<QString, QString> m_written;
};

TEST_F(RunScriptTest, TheHostIsLaunchedOnceAndRunsTheScripts)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    // The program's own installation code finds and admits the bundle.
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    // The bundle is installed before this scan, so the path compared below shows that the record
    // came from finding that very bundle.
    list->Rescan();
    const VizuInDesignExecutablePtr record = list->GetBestInDesignExecutable(7.0, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetPath(), bundle);
    EXPECT_EQ(record->ToString(), QStringLiteral("InDesign CS5 7.0.4"));

    // With no host process yet, the launch logged below can only come from RunScript itself.
    ASSERT_TRUE(hosts.Processes().empty());
    log.Clear();
    EXPECT_TRUE(record->RunScript(Writing(QStringLiteral("first"), QStringLiteral("'ran ' + app.version"))));
    EXPECT_EQ(Written(QStringLiteral("first")), QStringLiteral("ran 7.0.4.553"));
    // The exact order matters: the version check is announced, the host is launched, and then two
    // commands are sent. The first is the version script and the second the caller's script, which
    // is why the sending and using lines appear twice.
    EXPECT_EQ(Lines(Level::Info),
              (QStringList{kChecking, kLaunching + bundle, kSending + QStringLiteral("InDesign CS5 7.0.4"),
                           kUsing + QStringLiteral("Adobe InDesign CS5"),
                           kSending + QStringLiteral("InDesign CS5 7.0.4"),
                           kUsing + QStringLiteral("Adobe InDesign CS5")}));
    EXPECT_TRUE(Lines(Level::Error).isEmpty()) << Lines(Level::Error).join(QLatin1Char('\n')).toStdString();

    // The host goes on after the run; the next run finds it and launches nothing.
    EXPECT_FALSE(hosts.Processes().empty());
    log.Clear();
    EXPECT_TRUE(record->RunScript(Writing(QStringLiteral("second"), QStringLiteral("'again'"))));
    EXPECT_EQ(Written(QStringLiteral("second")), QStringLiteral("again"));
    EXPECT_EQ(Lines(Level::Info).filter(kLaunching), QStringList());
    // Still two commands although the host was already up: the version is checked again on each
    // run and not remembered from the first.
    EXPECT_EQ(Count(Level::Info, kSending + QStringLiteral("InDesign CS5 7.0.4")), 2);
    VizuInDesignExecutables::ClearInstance();
}

// One pairing of a host's version with a record's version. The flag runs is both the expected
// result of RunScript and whether the script's file must exist; applicationName is the text
// expected after kUsing.
struct VersionCase
{
    const char* what;
    const char* folder;
    const char* hostVersion;
    // The record's own version and group; empty: read from the bundle.
    const char* recordVersion;
    const char* recordGroup;
    bool runs;
    const char* applicationName;
};

TEST_F(RunScriptTest, TheScriptIsSentOnlyWhenMajorAndMinorVersionAgree)
{
    const VersionCase cases[] = {
        {"7.0.4 against 7.0.4.553", "Layouthost", "7.0.4.553", "", "", true, "Adobe InDesign CS5"},
        {"a debug build", "Layouthost Debug", "7.0.4.553", "", "", true, "Adobe InDesign CS5 Debug"},
        {"7.5.3 against 7.0.4.553", "Other", "7.0.4.553", "7.5.3", "CS5.5", false, "Adobe InDesign CS5.5"},
        {"the oldest group", "Oldest", "3.0.1", "", "", true, "Adobe InDesign 3.0"},
    };
    for (const VersionCase& c : cases) {
        log.Clear();
        const QString bundle = hosts.Install(QString::fromUtf8(c.folder), QString::fromUtf8(c.hostVersion));
        // An empty recordVersion takes the record's data from the bundle, so both sides agree.
        // Otherwise the record is given a version of its own, the way to make it disagree with the
        // host it points at.
        const VizuInDesignExecutablePtr record =
            *c.recordVersion == '\0'
                ? Record(bundle)
                : VizuExecutable::New<VizuInDesignExecutable>(QStringLiteral("InDesign"),
                                                              QString::fromUtf8(c.recordGroup),
                                                              QString::fromUtf8(c.recordVersion), bundle);
        const QString name = QString::fromUtf8(c.what);
        EXPECT_EQ(record->RunScript(Writing(name, QStringLiteral("'sent'"))), c.runs) << c.what;
        EXPECT_EQ(Written(name), c.runs ? QStringLiteral("sent") : QStringLiteral("<none>")) << c.what;
        // Holds for the refused case too, because the version script has to be sent before the
        // versions can be compared.
        EXPECT_TRUE(Lines(Level::Info).contains(kUsing + QString::fromUtf8(c.applicationName))) << c.what;
        const QStringList errors =
            c.runs
                ? QStringList()
                : QStringList{QStringLiteral(
                                  "VizuInDesignExecutable.RunScript : InDesign version is %1 but expected %2")
                                  .arg(QString::fromUtf8(c.hostVersion), record->GetVersion())};
        EXPECT_EQ(Lines(Level::Error), errors) << c.what;
    }
}

// One way for the version check to end without a usable answer. Each case replaces the version
// script and may leave an old answer file in place beforehand.
struct AnswerCase
{
    const char* what;
    // The version script in place of the library's; it gets the answer file's path.
    std::function<QString(const QString& path)> versionScript;
    const char* leftOver; // an answer file from an earlier run; nullptr: none
};

TEST_F(RunScriptTest, AMissingEmptyOrStaleAnswerEndsInFalse)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const VizuInDesignExecutablePtr record = Record(bundle);
    // Has to be the same path the library gives its version script, otherwise the left-over file
    // below would not be in the way and the stale case would prove nothing.
    const QString answer =
        VizuModule_FolderItem::g_TempFolder->NativePath() + QStringLiteral("/InDesignVersion");
    const AnswerCase cases[] = {
        {"no answer", [](const QString&) { return QStringLiteral("1;"); }, nullptr},
        {"an empty answer",
         [](const QString& path) {
             return QStringLiteral("var f = new File(\"%1\"); f.open(\"w\"); f.write(\"\"); f.close();")
                 .arg(path);
         },
         nullptr},
        {"the answer of an earlier run", [](const QString&) { return QStringLiteral("1;"); }, "7.0.4.553"},
        {"no version script at all", [](const QString&) { return QString(); }, nullptr},
    };
    for (const AnswerCase& c : cases) {
        log.Clear();
        // Removed before each case so that an answer written by the previous one cannot count as
        // this one's left-over.
        QFile::remove(answer);
        if (c.leftOver) insttest::WriteBytes(answer, c.leftOver);
        // The builder is called during RunScript and holds a reference to the loop's case, which
        // is still alive then; the next round replaces it.
        VizuInDesignExecutable::SetVersionScriptBuilder(
            [&c](const FolderItemPtr& file) { return c.versionScript(file->NativePath()); });
        const QString name = QString::fromUtf8(c.what);
        EXPECT_FALSE(record->RunScript(Writing(name, QStringLiteral("'sent'")))) << c.what;
        EXPECT_EQ(Written(name), QStringLiteral("<none>")) << c.what;
        EXPECT_TRUE(Lines(Level::Warning).contains(kEmptyAnswer)) << c.what;
        // Exactly one command went out, the version script, even when that script is empty. A
        // count of two would mean that the caller's script was sent without a confirmed version.
        EXPECT_EQ(Count(Level::Info, kUsing + QStringLiteral("Adobe InDesign CS5")), 1) << c.what;
    }
}

TEST_F(RunScriptTest, AScriptArrivesInTheHostUnchanged)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    // Holds quotes, backslashes and shell expansions that a careless hand-over would alter, plus
    // U+2028, which counts as a line end in scripts, and a character outside the 16-bit range.
    QString text = QStringLiteral(
        "\"double\" 'single' \\back\\slash\\ $HOME ${x} `date` $(id) \u2028 \u00e4\u20ac\U0001F600 ");
    text += QStringLiteral("line\nbreaks\n");
    // Doubling stops at the first size of at least 140 * 1024 = 143360 UTF-16 units, so the text
    // always ends on a whole copy of the pattern.
    while (text.size() < 140 * 1024)
        text += text;
    // A string literal of the application's script language: backslashes,
    // quotes and line ends escaped, the rest as it is.
    QString literal = text;
    // Backslashes have to be replaced first. Done later, the step would double the ones the other
    // replacements add: a quote turned into \" would become \\" and end the literal early.
    literal.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
        .replace(QStringLiteral("\""), QStringLiteral("\\\""))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"));
    const QString script = Writing(QStringLiteral("echo"), QLatin1Char('"') + literal + QLatin1Char('"'));
    // Guards the test itself: a shorter script would still pass but would no longer show that
    // large ones arrive whole.
    ASSERT_GT(script.toUtf8().size(), 128 * 1024);
    EXPECT_TRUE(Record(bundle)->RunScript(script));
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of more than 140000
    // characters.
    EXPECT_TRUE(Written(QStringLiteral("echo")) == text) << "the echo differs from the script's text";
}

// The installation's own host started by hand, as a user or another login
// starts it, on the installation's socket in that login's runtime folder.
std::unique_ptr<qmtest::LayoutHostProcess>
StartedByHand(const QString& bundle,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return std::make_unique<qmtest::LayoutHostProcess>(environment, QStringList(),
                                                       bundle + QStringLiteral("/Contents/MacOS/layouthost"),
                                                       QString(), ScriptSocket::NameForBundle(bundle));
}

TEST_F(RunScriptTest, AHostOfAnotherLoginIsPassedByAndThisLoginStartsItsOwn)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const QString runtime = qmtest::MakeTempFolder(QStringLiteral("other-login"));
    // Owner access only, since a socket folder that others can write to is refused, as
    // ASocketFolderNoHostCouldUseIsToldAtOnce shows.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment otherLogin = QProcessEnvironment::systemEnvironment();
    otherLogin.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const auto other = StartedByHand(bundle, otherLogin);
    ASSERT_TRUE(other->IsReady());
    // The bundle does count as open here, so a check for a running application alone would skip
    // the launch and leave this login without a host it can reach.
    ASSERT_TRUE(VizuConstUtil_System::IsApplicationOpen(bundle));
    log.Clear();
    EXPECT_TRUE(Record(bundle)->RunScript(Writing(QStringLiteral("here"), QStringLiteral("'ran here'"))));
    EXPECT_EQ(Written(QStringLiteral("here")), QStringLiteral("ran here"));
    EXPECT_EQ(Lines(Level::Info).filter(kLaunching), QStringList{kLaunching + bundle});
    EXPECT_TRUE(Lines(Level::Error).isEmpty()) << Lines(Level::Error).join(QLatin1Char('\n')).toStdString();
}

TEST_F(RunScriptTest, AHostThisProgramStartedEndsOnceNoProgramHoldsIt)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const VizuInDesignExecutablePtr record = Record(bundle);
    ASSERT_TRUE(record->Launch());
    ASSERT_FALSE(hosts.Processes().empty());
    // The program's end lets go of its holds.
    ScriptClient::ReleaseHolds();
    QElapsedTimer waited;
    waited.start();
    // The host ends by itself some time after the holds are released, so the test polls for up to
    // 60 seconds instead of checking once.
    while (!hosts.Processes().empty() && waited.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_TRUE(hosts.Processes().empty()) << "the host and its engine end with the program";

    // A host that this program did not start stays when the program ends.
    const auto started = StartedByHand(bundle);
    ASSERT_TRUE(started->IsReady());
    log.Clear();
    // Launch succeeds by finding the running host, hence no launching line. It must not take over
    // its lifetime: the release that follows would otherwise end it.
    ASSERT_TRUE(record->Launch());
    EXPECT_EQ(Lines(Level::Info).filter(kLaunching), QStringList());
    ScriptClient::ReleaseHolds();
    // A computed answer shows that the host still serves scripts, which a process check alone
    // would not.
    EXPECT_EQ(started->Run(QStringLiteral("6 * 7")).result, QStringLiteral("42"));
    EXPECT_TRUE(started->IsRunning());
}

TEST_F(RunScriptTest, ASocketFolderNoHostCouldUseIsToldAtOnce)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const QString folder = ScriptSocket::Folder();
    ASSERT_FALSE(folder.isEmpty());
    const auto privateMode = QFile::permissions(folder);
    // Write access for others is what makes the folder unusable; the old mode is kept so that it
    // can be put back.
    QFile::setPermissions(folder, privateMode | QFileDevice::WriteOther | QFileDevice::ExeOther);
    std::vector<int32_t> waits;
    VizuInDesignExecutable::SetTestSleep([&waits](int32_t milliseconds) { waits.push_back(milliseconds); });
    const bool launched = Record(bundle)->Launch();
    // Restored before the first check on the result, so that a failing assertion cannot leave the
    // folder open for the tests that follow.
    QFile::setPermissions(folder, privateMode);

    EXPECT_FALSE(launched);
    // No wait and no launching line: the folder is checked before anything is started, so the
    // caller gets the error at once and not after the full series of launch waits.
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(hosts.Processes().empty());
    EXPECT_EQ(Lines(Level::Info).filter(kLaunching), QStringList());
    const QStringList errors = Lines(Level::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.front().startsWith(
        QStringLiteral(
            "VizuInDesignExecutable.Launch : The layout host cannot be reached: The socket folder ") +
        folder))
        << errors.front().toStdString();
}

TEST_F(RunScriptTest, AHostThatNeverStartsIsLookedFor27TimesWithGrowingWaits)
{
    // A bundle whose program ends at once and never listens.
    const QString bundle =
        hosts.Install(QStringLiteral("Broken"), QStringLiteral("7.0.4.553"), QStringLiteral("/bin/true"));
    std::vector<int32_t> waits;
    VizuInDesignExecutable::SetTestSleep([&waits](int32_t milliseconds) { waits.push_back(milliseconds); });
    EXPECT_FALSE(Record(bundle)->RunScript(QStringLiteral("1;")));

    // Each wait is one and a half times the one before: 1000, 1500, 2250, 3375. The next would be
    // 5062, so it is held at 5000. The resize keeps these four and adds 23 waits of 5000, about
    // 123 seconds in all, which the hook only records.
    std::vector<int32_t> expected{1000, 1500, 2250, 3375};
    expected.resize(27, 5000);
    EXPECT_EQ(waits, expected);
    QStringList lines;
    for (const int32_t wait : expected)
        lines << QStringLiteral(
                     "VizuInDesignExecutable.Launch : Application is launching, waiting %1 milliseconds")
                     .arg(wait);
    EXPECT_EQ(Lines(Level::Warning), lines);
    EXPECT_EQ(
        Lines(Level::Error),
        (QStringList{
            QStringLiteral("VizuInDesignExecutable.Launch : Application failed to launch."),
            QStringLiteral("VizuInDesignExecutable.RunExtendscript : InDesign couldn't launch properly.")}));
    // No sending line: the launch fails during the version check, so neither the version script
    // nor the caller's script goes out.
    EXPECT_EQ(Lines(Level::Info), (QStringList{kChecking, kLaunching + bundle}));
}

TEST_F(RunScriptTest, EachCommandWaitsASecondAndAScriptThatCannotRunIsLogged)
{
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const VizuInDesignExecutablePtr record = Record(bundle);
    // Done before the sleep hook is set, so the waits of the launch stay out of the recorded list
    // and each case below sees only its own.
    ASSERT_TRUE(record->RunScript(QStringLiteral("1;"))); // launches the host
    std::vector<int32_t> waits;
    VizuInDesignExecutable::SetTestSleep([&waits](int32_t milliseconds) { waits.push_back(milliseconds); });
    const QString warning = QStringLiteral("VizuInDesignExecutable.RunExtendscriptWithApplescript : Couldn't "
                                           "execute extendscript via Applescript Object: Adobe InDesign CS5");
    const QString failed =
        QStringLiteral("VizuInDesignExecutable.RunExtendscript : InDesign couldn't run script "
                       "properly.");
    // One script with its expected outcome. The cause is only the beginning of the error text, so
    // whatever the host adds after it does not matter.
    struct Case
    {
        const char* what;
        QString script;
        bool runs;
        const char* cause; // the error line before the warning
    };
    // The size of the last script is one more than kMaxPayload. Spaces take one byte each in
    // UTF-8, so it is over the limit by a single byte.
    const Case cases[] = {
        {"a script that runs", Writing(QStringLiteral("runs"), QStringLiteral("'ran'")), true, ""},
        {"a script that raises", QStringLiteral("throw new Error(\"refused\");"), false,
         "Script encountered an error: Error: refused"},
        {"a script too large to send",
         QString(static_cast<qsizetype>(ScriptProtocol::kMaxPayload) + 1, QLatin1Char(' ')), false,
         "Script encountered an error: The script is too large to send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // Emptied and not replaced, because the hook keeps a reference to this very vector.
        waits.clear();
        EXPECT_EQ(record->RunScript(c.script), c.runs);
        // The version check and the script, each after a pause of a second.
        EXPECT_EQ(waits, (std::vector<int32_t>{1000, 1000}));
        EXPECT_EQ(Count(Level::Info, kSending + QStringLiteral("InDesign CS5 7.0.4")), 2);
        if (c.runs) {
            EXPECT_EQ(Written(QStringLiteral("runs")), QStringLiteral("ran"));
            EXPECT_TRUE(Lines(Level::Warning).isEmpty());
            EXPECT_TRUE(Lines(Level::Error).isEmpty());
            continue;
        }
        EXPECT_EQ(Lines(Level::Warning), QStringList{warning});
        const QStringList errors = Lines(Level::Error);
        // Two errors in a fixed order: first the cause, from the function that sends the script,
        // then the general failure from its caller. The size is asserted first because both
        // entries are indexed below.
        ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            errors[0].startsWith(QStringLiteral("VizuInDesignExecutable.RunExtendscriptWithApplescript : ") +
                                 QString::fromUtf8(c.cause)))
            << errors[0].toStdString();
        EXPECT_EQ(errors[1], failed);
    }
}

} // namespace
