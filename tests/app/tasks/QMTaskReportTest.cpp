// What a script's report turns into: the no-stories dialog of a run that saves
// a document (asked through the task's request record), the errors or
// warnings dialog, the two flags and the log lines.

#include "app/SessionTestSupport.h"
#include "app/tasks/QMTask.h"
#include "framework/VariantArray.h"
#include "library/tasks/VizuTaskTimer.h"
#include "library/ui/VizuMessageDialogProperties.h"
#include "model/base/QMTaskKeys.h"

#include <thread>

using namespace sessiontest;

namespace {

// Builds the data a script would have left behind, runs the report on it and keeps what was asked,
// shown and flagged. Dialogs arrive by two ways: those asked through the task's request record are
// gathered in requested, the others in the base fixture's dialogs.
class ScriptReport : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
    }

    // Runs the report on a thread of its own, as a job body does, while this
    // thread answers the task's dialog requests OK as its timer would.
    std::shared_ptr<QMTask> Report(const QString& scriptType, const std::vector<int>& codes,
                                   const QStringList& texts, bool withLists = true)
    {
        // New data for each call, so Flag cannot read what an earlier run has set.
        data = std::make_shared<Dictionary>();
        // A null type leaves the key out altogether, which is how a test gets data without a
        // script type.
        if (!scriptType.isNull()) data->SetValue(QStringLiteral("ScriptType"), Variant(scriptType));
        if (withLists) {
            // The lists belong together by position: codes[i] goes with texts[i]. Their lengths
            // are not compared here, so a test can pass a mismatch on purpose.
            std::vector<Variant> signalValues(codes.begin(), codes.end());
            std::vector<Variant> textValues(texts.begin(), texts.end());
            data->SetValue(QStringLiteral("ScriptSignals"), VariantArray::Wrap(signalValues));
            data->SetValue(QStringLiteral("ScriptMessages"), VariantArray::Wrap(textValues));
        }
        auto task = std::dynamic_pointer_cast<QMTask>(
            session->NewTask(QMTaskKey::kCreateFrettleSet, QStringLiteral("Report"), data, {}));
        // The timer is set on the task before the thread starts, so the report finds it in place
        // and the two threads do not race over it.
        const auto timer = VizuTaskTimer::New(session, task);
        timer->SetMode(VizuTaskTimer::e_Mode::Multiple);
        timer->SetEnabled(true);
        task->SetTimer(timer);
        // Written by the report's thread and polled by this one, hence atomic.
        std::atomic<bool> done{false};
        std::thread body([&] {
            task->RunTaskReport();
            done = true;
        });
        while (!done) {
            const auto request = task->GetMessageDialogProperties();
            // Wanted but not yet visible means a request that nobody has answered. Marking it
            // visible keeps the next poll, a millisecond later, from recording the same request
            // again.
            if (request && request->Show() && !request->Visible()) {
                requested.append(request->Snapshot().TextKey);
                requestedNeverShow.append(request->Snapshot().PreferenceKey);
                request->SetVisible(true);
                // The result goes in before the flag that says it is there; the other way round,
                // the waiting thread could go on with an old result.
                request->SetResult(VizuConstUtil_Dialog::e_DialogResult::OK);
                request->SetResultSet(true);
            }
            // The report may need work done on this thread, so its events are served while
            // waiting; a plain join here could leave both threads waiting for each other.
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The thread uses locals of this function by reference, so it must have ended before they
        // go. After the join its writes to the data can be read without a lock.
        body.join();
        timer->TurnOff();
        // The task empties its data when it goes; the flags are read after.
        lastTask = task;
        return task;
    }

    // Picks out the dialogs with a details list, which are the errors and warnings ones, in the
    // order they were shown.
    QStringList DetailsKeys() const
    {
        QStringList keys;
        for (const auto& request : dialogs)
            if (request.kind == VizuGUIConstUtil_UI::DialogRequest::e_Kind::Details)
                keys.append(request.textKey);
        return keys;
    }

    bool Flag(const char* key) const { return data->Value(QString::fromLatin1(key)).ToBool(); }

    std::shared_ptr<QMSession> session;
    DictionaryPtr data;
    std::shared_ptr<QMTask> lastTask;
    // Text keys of the dialogs asked through the request record, in order of asking.
    QStringList requested;
    // Grows in step with requested, one preference key for each dialog asked.
    QStringList requestedNeverShow;
};

} // namespace

TEST_F(ScriptReport, EachRunShowsWhatItsLinesCallForAndTheFlagsComeFromEveryLine)
{
    const QString create = QStringLiteral("CreateFrettleSet");
    const QString generate = QStringLiteral("GenerateDocument");
    struct Case
    {
        const char* name;
        QString scriptType;
        std::vector<int> codes;
        QStringList texts;
        // Left empty where no dialog is to be asked through the request record.
        QString taskDialog;
        QStringList details;
        bool errors;
        bool warnings;
    };
    // Codes 0 and 1 are information, -1 and -3 errors, -10000 a warning. In a run that saves,
    // -11006 and -11007 bring up their own dialog and set the warning flag without a warnings
    // dialog; in a loading run -11006 is a warning like others. With an error and a warning
    // together, one errors dialog is shown but both flags are set.
    const std::vector<Case> cases = {
        {"no stories, and errors besides: both shown, both flags",
         create,
         {-11006, -3},
         {"n", "bad"},
         "DocumentHasNoStories",
         {"ScriptErrors"},
         true,
         true},
        {"no stories with content, any case of the type",
         QStringLiteral("saveassignment"),
         {0, -11007},
         {"a", "b"},
         "DocumentHasNoStoriesWithContent",
         {},
         false,
         true},
        {"a loading run counts no stories as a warning",
         generate,
         {-11006},
         {"n"},
         {},
         {"ScriptWarnings"},
         false,
         true},
        {"an error and a warning",
         generate,
         {-1, -10000},
         {"first", "second"},
         {},
         {"ScriptErrors"},
         true,
         true},
        {"information only", create, {0, 1}, {"x", "y"}, {}, {}, false, false},
        {"nothing reported", create, {}, {}, {}, {}, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // These gather over calls, so each case starts from empty lists; the data is renewed by
        // Report itself.
        dialogs.clear();
        requested.clear();
        log.Clear();
        Report(test.scriptType, test.codes, test.texts);
        // The whole list is compared, so asking the same dialog twice would fail too.
        EXPECT_EQ(requested, test.taskDialog.isEmpty() ? QStringList() : QStringList{test.taskDialog});
        EXPECT_EQ(DetailsKeys(), test.details);
        EXPECT_EQ(Flag("ScriptHadErrors"), test.errors);
        EXPECT_EQ(Flag("ScriptHadWarnings"), test.warnings);
    }
}

TEST_F(ScriptReport, TheLinesKeepTheReportsOrderWithTheirPrefixes)
{
    Report(QStringLiteral("GenerateDocument"), {-1, 0, -10000}, {"first", "info", "second"});
    ASSERT_EQ(dialogs.size(), 1u);
    // The errors dialog also carries the warnings. The line with code 0 is left out, and the other
    // two keep their places: first, then second.
    EXPECT_EQ(dialogs[0].details, (QStringList{"Error: first", "Warning: second"}));
    // Errors in the report are logged as one warning, as the report itself has worked; the error
    // level is kept for broken data.
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMTask.RunTaskReport")),
              QStringList{QStringLiteral("QMTask.RunTaskReport : Report data had errors.")});
}

TEST_F(ScriptReport, TheNoStoriesDialogCarriesItsNeverShowKey)
{
    Report(QStringLiteral("CreateFrettleSet"), {-11006}, {"n"});
    EXPECT_EQ(requestedNeverShow,
              QStringList{QStringLiteral("VizuTaskThread_NeverShowWarning_ScriptOutput_NoStories")});
}

TEST_F(ScriptReport, BrokenDataIsLoggedAndShowsNothing)
{
    // Two codes with one text cannot be paired.
    Report(QStringLiteral("GenerateDocument"), {-1, -2}, {"only one"});
    // The data is refused as a whole: the first code has its text and would be an error, yet
    // neither dialog nor flag comes of it.
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(Flag("ScriptHadErrors"));
    EXPECT_EQ(LinesContaining(Level::Error, QStringLiteral("QMTask.RunTaskReport")),
              QStringList{QStringLiteral("QMTask.RunTaskReport : Report data mismatch.")});

    // Now the lists match and only the script type is missing. The log is emptied first, or the
    // mismatch logged above would satisfy the last check.
    log.Clear();
    Report(QString(), {-1}, {"x"});
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(Flag("ScriptHadErrors"));
    EXPECT_FALSE(LinesContaining(Level::Error, QStringLiteral("QMTask.RunTaskReport")).isEmpty());
}

TEST_F(ScriptReport, OnlyInformationIsLoggedAsSuch)
{
    Report(QStringLiteral("CreateFrettleSet"), {0, 1}, {"x", "y"});
    EXPECT_EQ(LinesContaining(Level::Info, QStringLiteral("QMTask.RunTaskReport")),
              QStringList{QStringLiteral("QMTask.RunTaskReport : Report data had no errors or warnings.")});
}

// ---- Taking in the report file ------------------------------------------------------------

namespace {

// The reading in plain types, which can be compared with the expected lists directly.
struct Taken
{
    std::vector<int> codes;
    QStringList texts;
};

Taken Contents(const QMTask::ReportReading& reading)
{
    Taken taken;
    for (const Variant& code : reading.signalCodes)
        taken.codes.push_back(code.ToInt32());
    for (const Variant& text : reading.messages)
        taken.texts.append(text.ToText());
    return taken;
}

} // namespace

// Contents are handed over as strings, so neither a file nor a host is needed. The file has its
// newest line first, while the reading gathers oldest first.
TEST(ReportLines, EachLineIsTakenInOnceInOrderAndOneBadLineCostsOnlyItself)
{
    VizuModule_Log::TestCapture log;
    // The table's message goes before the line's own text: "No stories: " and "x" give "No
    // stories: x".
    const auto table = std::make_shared<Dictionary>();
    table->SetValue(Variant(-11006), Variant(QStringLiteral("No stories: ")));
    struct Case
    {
        const char* name;
        // Successive contents of the file, newest line first; the last read follows the end.
        QStringList reads;
        std::vector<int> codes;
        QStringList texts;
        // Progress of the newest line taken in; -1 stands for no line at all.
        double progress;
    };
    // In the case of several reads, the second adds only b, the third is unchanged and adds
    // nothing, and the fourth adds c. In the half-written case "0;;c" lacks two of its four fields
    // at the second read; it is left alone there and taken in whole at the third.
    const std::vector<Case> cases = {
        {"plain codes keep their text", {"1;;done;;100\n0;;start;;0\n"}, {0, 1}, {"start", "done"}, 100},
        {"a named code gets the table's message", {"-11006;;x;;10\n"}, {-11006}, {"No stories: x"}, 10},
        {"an unknown code keeps its own text",
         {"0;;after;;50\n-11004;;odd;;20\n0;;before;;0\n"},
         {0, -11004, 0},
         {"before", "odd", "after"},
         50},
        {"a malformed line is skipped alone", {"0;;b;;9\nbroken\n0;;a;;1\n"}, {0, 0}, {"a", "b"}, 9},
        {"lines written between reads are taken once",
         {"0;;a;;1\n", "0;;b;;2\n0;;a;;1\n", "0;;b;;2\n0;;a;;1\n", "-1;;c;;3\n0;;b;;2\n0;;a;;1\n"},
         {0, 0, -1},
         {"a", "b", "c"},
         3},
        {"a newest line still in writing waits for the next read",
         {"0;;b;;2\n0;;a;;1\n", "0;;c\n0;;b;;2\n0;;a;;1\n", "0;;c;;3\n0;;b;;2\n0;;a;;1\n"},
         {0, 0, 0},
         {"a", "b", "c"},
         3},
        {"CR line ends", {"0;;b;;2\r0;;a;;1\r"}, {0, 0}, {"a", "b"}, 2},
        {"an empty file", {""}, {}, {}, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Carries what has been taken so far from one read to the next, so a case needs one
        // reading for all its contents.
        QMTask::ReportReading reading;
        reading.messageTable = table;
        // The flag is true for the last content alone. Cases with a single read therefore count as
        // ended at once.
        for (qsizetype i = 0; i < test.reads.size(); ++i)
            QMTask::TakeReportLines(test.reads[i], i + 1 == test.reads.size(), reading);
        const Taken taken = Contents(reading);
        EXPECT_EQ(taken.codes, test.codes);
        EXPECT_EQ(taken.texts, test.texts);
        // Stops the case if a newest line is there when none is expected, or the reverse; the
        // empty file must leave it unset.
        ASSERT_EQ(reading.newest.has_value(), test.progress >= 0);
        if (reading.newest) {
            // It is the newest line's own figure: 3 from "-1;;c;;3", with the earlier 1 and 2
            // replaced and not added.
            EXPECT_EQ(reading.newest->progress, test.progress);
        }
    }
    // The log gets the joined text, and as a warning. One case has this line, so it must appear
    // once.
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning)
                  .filter(QStringLiteral("QMTask.RunTaskInDesignScript : Script Status: No stories: x")),
              QStringList{QStringLiteral("QMTask.RunTaskInDesignScript : Script Status: No stories: x")});
}
