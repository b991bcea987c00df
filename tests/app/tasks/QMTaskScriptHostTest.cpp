// The script step against a real layout host: the script runs in the
// installation's host, and every line its report file holds at the end is
// taken in once, in order.

#include "app/LayoutInstallationsSupport.h"
#include "app/tasks/QMTask.h"
#include "framework/VariantArray.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "scripting/VizuModule_Extendscript.h"

#include <atomic>
#include <thread>

namespace {

// Installs one host, finds it by a scan and has it running before the test body, so the script
// step meets a host that is already open.
class ScriptStepHostTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        // The order is fixed: the scan can only find what is installed, and the entry has to come
        // from the scanned list before it can be run. A failed ASSERT here keeps the test body
        // from running.
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        list = ScannedList();
        entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(Run(entry));
    }
    void TearDown() override
    {
        // The host is quit before the base fixture takes down what it was started from.
        Quit();
        InstallationsFixture::TearDown();
    }

    // A task whose script writes its report into the file, then runs the body.
    std::shared_ptr<QMTask> ScriptTask(const QString& report, const QString& body, DictionaryPtr& data) const
    {
        // The generated first line defines g_reportFile for the script, so the body can write to
        // it without knowing the path.
        const QString script =
            VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_reportFile"), report, false) +
            QLatin1Char('\n') + body;
        // Handed back to the caller, because the step leaves its results in this same dictionary.
        data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("InDesignExecutable"), Variant(entry));
        data->SetValue(QStringLiteral("InDesignScript"),
                       Variant(VizuModule_Extendscript::GetExtendscript(script)));
        // Must be the path given to the script above: the script writes there and the task reads
        // there.
        data->SetValue(QStringLiteral("ReportFile"), Variant(FolderItem::FromPath(report)));
        data->SetValue(QStringLiteral("DialogTitle"), Variant(QStringLiteral("Testing")));
        // Made without a session and never started, so a test can call the script step directly on
        // its own thread.
        return std::make_shared<QMTask>(Variant(1), QStringLiteral("Script"), data, QString(), false);
    }

    QString bundle;
    std::shared_ptr<QMInDesignExecutables> list;
    QMInDesignExecutablePtr entry;
};

// Of the three lines, "0;;broken" has two fields where four are needed and is dropped. The others
// are turned round into the order of writing: early with 0, then late with -1.
TEST_F(ScriptStepHostTest, TheScriptRunsInTheHostAndItsReportLinesAreTakenInOnceAndTheFileGoes)
{
    const QString report = Path(QStringLiteral("temp/Test.rep"));
    // Newest first, as the scripts prepend; the last line is written just before the end.
    DictionaryPtr data;
    // The doubled backslashes leave \n for the script's own string, so the line breaks are made in
    // the host and not in the script's source.
    const auto task =
        ScriptTask(report,
                   QStringLiteral("g_reportFile.open(\"w\");\n"
                                  "g_reportFile.write(\"-1;;late;;100\\n0;;broken\\n0;;early;;10\\n\");\n"
                                  "g_reportFile.close();\n"),
                   data);

    // True although the script reported an error: the result tells whether the step was carried
    // through, and the codes tell what the script found.
    EXPECT_TRUE(task->RunTaskInDesignScript());
    std::vector<int> codes;
    // These are the two keys that the task's report reads afterwards, so the lists have to match
    // in length and order.
    for (const Variant& code : VariantArray::Unwrap(data->Value(QStringLiteral("ScriptSignals"))))
        codes.push_back(code.ToInt32());
    QStringList texts;
    for (const Variant& text : VariantArray::Unwrap(data->Value(QStringLiteral("ScriptMessages"))))
        texts.append(text.ToText());
    EXPECT_EQ(codes, (std::vector<int>{0, -1}));
    EXPECT_EQ(texts, (QStringList{"early", "late"}));
    // The step removes the file once it has been read, so a later run does not find old lines in
    // it.
    EXPECT_FALSE(QFile::exists(report));
    const auto record = task->GetProgressDialogProperties();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Snapshot().Title, QStringLiteral("Testing"));
    // Taken from the newest line, "-1;;late;;100".
    EXPECT_EQ(record->Snapshot().Progress, 100);
    // The step hides the progress window itself when it ends.
    EXPECT_FALSE(record->Snapshot().Visible);
}

// Until the script tells how far it has come, the progress window shows its
// turning wheel, not an empty bar that never moves.
TEST_F(ScriptStepHostTest, TheBarShowsOnlyOnceTheScriptGivesAFraction)
{
    struct Case
    {
        const char* lines;
        bool bar;
    };
    // No line and a line at 0 both leave the wheel turning; the bar comes with the first figure
    // above 0, here 50.
    const Case cases[] = {{"", false}, {"0;;working;;0\\n", false}, {"0;;half;;50\\n0;;working;;0\\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        DictionaryPtr data;
        const auto task =
            ScriptTask(Path(QStringLiteral("temp/Fraction.rep")),
                       QStringLiteral("g_reportFile.open(\"w\");\ng_reportFile.write(\"") +
                           QString::fromLatin1(c.lines) + QStringLiteral("\");\ng_reportFile.close();\n"),
                       data);
        EXPECT_TRUE(task->RunTaskInDesignScript());
        const auto record = task->GetProgressDialogProperties();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Snapshot().ShowProgressBar, c.bar);
    }
}

// Lines that scripts write over time, newest first: a stand-in that rewrites
// the whole file at each step, and the library's own report writer. Polls of
// the file fall between the steps; the last line comes just before the end.
TEST_F(ScriptStepHostTest, LinesWrittenOverTimeAreEachTakenInOnceInOrder)
{
    const QString report = Path(QStringLiteral("temp/Over.rep"));
    // A loop that keeps the script busy for 700 milliseconds, so that the file stays as it is long
    // enough to be polled.
    const QString pause = QStringLiteral("var until = new Date().getTime() + 700;\n"
                                         "while (new Date().getTime() < until) {}\n");
    // Opening with "w" empties the file, so each content has to repeat the older lines below the
    // new one.
    const auto rewrite = [](const char* content) {
        return QStringLiteral("g_reportFile.open(\"w\"); g_reportFile.write(\"") +
               QString::fromLatin1(content) + QStringLiteral("\"); g_reportFile.close();\n");
    };
    struct Case
    {
        const char* name;
        QString steps;
        std::vector<int> codes;
        QStringList texts;
    };
    // The last write has no pause after it, so it may be seen only by the read that follows the
    // script's end. In the first case "broken" is present in two writes and dropped both times,
    // while the lines around it are still taken once.
    const std::vector<Case> cases = {
        {"a stand-in writer",
         rewrite("0;;a;;10\\n") + pause + rewrite("0;;b;;20\\n0;;a;;10\\n") + pause +
             rewrite("-11004;;odd;;30\\nbroken\\n0;;b;;20\\n0;;a;;10\\n") + pause +
             rewrite("-1;;late;;100\\n-11004;;odd;;30\\nbroken\\n0;;b;;20\\n0;;a;;10\\n"),
         {0, 0, -11004, -1},
         {"a", "b", "odd", "late"}},
        {"the library's writer",
         QStringLiteral("var g_progress = 0;\n%Report%(0, \"one\", 10);\n") + pause +
             QStringLiteral("%Report%(-10000, \"warn\", 10);\n") + pause +
             QStringLiteral("%Report%(-11004, \"odd\", 10);\n") + pause +
             QStringLiteral("%Report%(-1, \"late\", 10);\n"),
         {0, -10000, -11004, -1},
         {"one", "warn", "odd", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DictionaryPtr data;
        // Both cases use the same report path. The check at the end of the turn that the file is
        // gone also makes sure that the second case starts without the first one's lines.
        const auto task = ScriptTask(report, c.steps, data);
        EXPECT_TRUE(task->RunTaskInDesignScript());
        std::vector<int> codes;
        for (const Variant& code : VariantArray::Unwrap(data->Value(QStringLiteral("ScriptSignals"))))
            codes.push_back(code.ToInt32());
        QStringList texts;
        for (const Variant& text : VariantArray::Unwrap(data->Value(QStringLiteral("ScriptMessages"))))
            texts.append(text.ToText());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(texts, c.texts);
        EXPECT_FALSE(QFile::exists(report));
    }
}

TEST_F(ScriptStepHostTest, MissingTaskDataIsLoggedAndFails)
{
    // With an empty dictionary there is neither executable nor script nor report file; the step
    // must notice this before it turns to a host.
    const auto task = std::make_shared<QMTask>(Variant(1), QStringLiteral("Script"),
                                               std::make_shared<Dictionary>(), QString(), false);
    EXPECT_FALSE(task->RunTaskInDesignScript());
    EXPECT_FALSE(log.Messages().filter(QStringLiteral("QMTask.RunTaskInDesignScript")).isEmpty());
}

// The script step on a task thread of its own, where the test sleep applies.
class ScriptStepTask : public QMTask
{
public:
    using QMTask::QMTask;
    // Set on the task's thread and read by the test, hence atomic.
    std::atomic<bool> result{false};

protected:
    // Puts the script step in place of the task's usual work, so that Start runs this step alone
    // on the task thread.
    bool HandleEvent_RunTask(const Variant&) override
    {
        result = RunTaskInDesignScript();
        return result;
    }
};

// Built on the installations fixture directly, as the host must not be running when the step
// begins.
class LaunchWaitTest : public sessiontest::InstallationsFixture
{
};

// The waits grow by half each time up to a limit: 1000, 1500, 2250, 3375, and then 5000 where 5062
// would follow. The 63 waits add up to 303125 milliseconds, about five minutes, which is why they
// are recorded and not slept.
TEST_F(LaunchWaitTest, AHostThatNeverComesUpIsWaitedForWithABackOffAndThenGivenUp)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
    const auto list = ScannedList();
    const auto entry = EntryOf(list, bundle);
    ASSERT_TRUE(entry);
    // An executable that starts and ends at once: the host is never open.
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/layouthost");
    // Done after the scan, so the entry was read from a whole installation and only the launch
    // meets the changed program.
    QFile::remove(executable);
    {
        // The block closes the file before it is run, so its content is on disk by then.
        QFile file(executable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    }
    // The newly made file is not executable by itself; without this the launch would fail for
    // another reason than the one tested.
    QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);

    std::mutex lock;
    std::vector<int32_t> waits;
    // Called on the task's thread while the test owns the list, so the list is guarded. It returns
    // at once, which makes the long wait short.
    VizuTask::SetTestSleep([&](int32_t milliseconds) {
        const std::lock_guard guard(lock);
        waits.push_back(milliseconds);
    });
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(entry));
    data->SetValue(QStringLiteral("InDesignScript"), Variant(QStringLiteral("1;")));
    data->SetValue(QStringLiteral("ReportFile"),
                   Variant(FolderItem::FromPath(Path(QStringLiteral("temp/W.rep")))));
    const auto task =
        std::make_shared<ScriptStepTask>(Variant(1), QStringLiteral("Script"), data, QString(), false);
    task->Start();
    // The limit is in real time and is ample, since the waits themselves take none.
    ASSERT_TRUE(sessiontest::WaitFor([&] { return task->HasEnded(); }, 60000));
    // The hook refers to the lock and the list in this function, so it is removed before they go.
    VizuTask::SetTestSleep({});

    EXPECT_FALSE(task->result);
    std::vector<int32_t> launchWaits;
    {
        const std::lock_guard guard(lock);
        // Shorter sleeps of the task pass through the same hook; the launch waits start at 1000,
        // which tells them apart.
        std::copy_if(waits.begin(), waits.end(), std::back_inserter(launchWaits),
                     [](int32_t ms) { return ms >= 1000; });
    }
    ASSERT_EQ(launchWaits.size(), 63u);
    EXPECT_EQ((std::vector<int32_t>(launchWaits.begin(), launchWaits.begin() + 5)),
              (std::vector<int32_t>{1000, 1500, 2250, 3375, 5000}));
    EXPECT_EQ(launchWaits.back(), 5000);
    // The launch failure is logged first and the failed step after it, with no other error from
    // this step.
    EXPECT_EQ(
        log.Messages(VizuModule_Log::e_Level::Error).filter(QStringLiteral("QMTask.RunTaskInDesignScript")),
        (QStringList{
            "QMTask.RunTaskInDesignScript : Application failed to launch.",
            "QMTask.RunTaskInDesignScript : InDesign communication failed, couldn't run main scripts."}));
}

class StoppedScriptHostTest : public ScriptStepHostTest
{
};

// The script writes its first line, works on for two seconds and then writes the marker. The stop
// comes in between, so the marker's presence at the task's end shows that the step waited for the
// script.
TEST_F(StoppedScriptHostTest, AStoppedStepReturnsOnlyOnceTheHostHasEndedTheScript)
{
    const QString report = Path(QStringLiteral("temp/Slow.rep"));
    const QString marker = Path(QStringLiteral("temp/ended.txt"));
    // A first line at once; the marker two seconds later, as the script's last step.
    const QString body =
        VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_reportFile"), report, false) +
        VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_marker"), marker, false) +
        QStringLiteral(
            "\ng_reportFile.open(\"w\"); g_reportFile.write(\"0;;started;;1\\n\"); g_reportFile.close();\n"
            "var end = new Date().getTime() + 2000;\n"
            "while (new Date().getTime() < end) {}\n"
            "g_marker.open(\"w\"); g_marker.write(\"ended\"); g_marker.close();\n");
    std::atomic<bool> started{false};
    // Sleeps for real, unlike the hook of the launch test, because a real script has to make
    // progress. A sleep of 300 milliseconds with something in the report means that the step is
    // polling and the script is running.
    VizuTask::SetTestSleep([&](int32_t milliseconds) {
        if (milliseconds == 300 && QFileInfo(report).size() > 0) started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("InDesignExecutable"), Variant(entry));
    data->SetValue(QStringLiteral("InDesignScript"), Variant(VizuModule_Extendscript::GetExtendscript(body)));
    data->SetValue(QStringLiteral("ReportFile"), Variant(FolderItem::FromPath(report)));
    const auto task =
        std::make_shared<ScriptStepTask>(Variant(1), QStringLiteral("Script"), data, QString(), false);
    // Run on its own thread, so that this one is free to stop it midway.
    task->Start();
    // Stopping earlier could end the task before the script had begun, and then no marker would be
    // written at all.
    ASSERT_TRUE(sessiontest::WaitFor([&] { return started.load(); }, 60000));
    task->Stop();
    ASSERT_TRUE(sessiontest::WaitFor([&] { return task->HasEnded(); }, 60000));
    // Removed before started and the report path go, as the hook refers to both.
    VizuTask::SetTestSleep({});

    // A stopped step counts as not carried out, even though the script ran to its end.
    EXPECT_FALSE(task->result);
    EXPECT_TRUE(QFileInfo::exists(marker)) << "the step waited for the host";
    // The report file is removed after a stop as well as after a full run.
    EXPECT_FALSE(QFileInfo::exists(report));
}

} // namespace
