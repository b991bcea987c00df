/*
 * Runs the log module against real files in a temporary folder and reads the text back through one
 * strict line pattern. The module's state is process-wide, so the fixture takes it down after a
 * test and meanwhile collects what reaches the system log instead of the file. Many tests call
 * SetUpLog first, because setting up on a missing file leaves logging waiting. The first half
 * follows lines, headings, limits and failures of the file; the second prints exceptions, directly
 * or through the guards, and compares the wording.
 */
#include "common/TestHome.h"
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "framework/SysLog.h"
#include "library/core/VizuNotifyLog.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "tests/common/FileContents.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <thread>

namespace Log = VizuModule_Log;
using Log::e_Level;

namespace {

// One level line taken apart. The tag keeps its padding to seven characters, as in "info   ", and
// the identifier keeps its braces.
struct ParsedLine
{
    QString tag;
    QString id;
    QString stamp;
    QString message;
};

// The level lines of a log file; heading and footer lines are skipped.
std::vector<ParsedLine> ParseLines(const QString& path)
{
    // The four groups fill ParsedLine in order. The pattern is anchored at both ends, so a line
    // with a damaged tag, identifier or stamp is left out, and the tests notice by the count.
    static const QRegularExpression form(
        QStringLiteral("^\\[(error  |warning|info   |alert  )\\] (\\{ID:[A-Z0-9]{5}\\}) "
                       "(\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) (.*)$"));
    QFile file(path);
    std::vector<ParsedLine> lines;
    // A file that cannot be opened gives the same empty result as one without level lines.
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const auto match = form.match(text);
        if (match.hasMatch())
            lines.push_back({match.captured(1), match.captured(2), match.captured(3), match.captured(4)});
    }
    return lines;
}

// Truncates what is there. With empty bytes it makes the empty file that SetUpLog needs.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct SysLine
{
    SysLog::Level level;
    QString message;
};

// A log file in a fresh folder of the test home; the module is put back to
// "not set up, enabled" afterwards, and system-log lines are collected.
class VizuLogFile : public ::testing::Test
{
protected:
    // The sink captures this fixture and may be called from threads that log, hence the lock
    // around the list.
    void SetUp() override
    {
        m_folder = qmtest::MakeTempFolder(QStringLiteral("log"));
        m_path = m_folder + QStringLiteral("/Quillmate Log.xml");
        SysLog::SetSink([this](SysLog::Level level, const QString& message) {
            std::lock_guard lock(m_sysMutex);
            m_sys.push_back({level, message});
        });
    }

    // The log is taken down while the sink is still in place, so late lines are caught here too.
    // The sink goes last, but before the members it writes to are destroyed.
    void TearDown() override
    {
        Log::Takedown();
        Log::EnableLogging(true);
        SysLog::SetSink({});
    }

    FolderItemPtr File() const { return FolderItem::FromPath(m_path); }

    // Set up on an existing empty file, as a start after the first one.
    void SetUpLog(int writeWait = 10)
    {
        // The file has to exist before Setup: on a missing one logging stays disabled until
        // EnableLogging is called.
        WriteFile(m_path, {});
        // With a wait of 0 a line whose append failed is lost; with 10 it is kept for the next
        // write.
        Log::Setup(File(), writeWait);
    }

    // Returns a copy taken under the lock, as the sink may still be adding lines.
    std::vector<SysLine> SysLines()
    {
        std::lock_guard lock(m_sysMutex);
        return m_sys;
    }

    QString m_folder;
    QString m_path;
    std::mutex m_sysMutex;
    std::vector<SysLine> m_sys;
};

} // namespace

// Sends one line through each of the seven calls. Verbose lines share the tag of info lines, and
// the three kinds of alert share one tag.
TEST_F(VizuLogFile, LevelLinesHaveTagRunIdentifierStampAndMessage)
{
    SetUpLog();
    // One second of slack on either side keeps the comparison of stamps steady.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Log::LogError(QStringLiteral("A.B : error"));
    Log::LogWarning(QStringLiteral("A.B : warning"));
    Log::LogInfo(QStringLiteral("A.B : info"));
    Log::LogVerbose(QStringLiteral("A.B : verbose"));
    Log::LogAlertError(QStringLiteral("A.B : alert error"));
    Log::LogAlertWarning(QStringLiteral("A.B : alert warning"));
    Log::LogAlertSuccess(QStringLiteral("A.B : alert success"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 7u) << qmtest::ReadText(m_path).toStdString();
    const std::pair<QString, QString> expected[] = {
        {"error  ", "A.B : error"},         {"warning", "A.B : warning"},
        {"info   ", "A.B : info"},          {"info   ", "A.B : verbose"},
        {"alert  ", "A.B : alert error"},   {"alert  ", "A.B : alert warning"},
        {"alert  ", "A.B : alert success"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].tag, expected[i].first);
        EXPECT_EQ(lines[i].message, expected[i].second);
        EXPECT_EQ(lines[i].id, Log::GetLogIDString());
        // The stamp has a year of two digits, so the century is put in front before it is parsed.
        const QDateTime stamp = QDateTime::fromString(QStringLiteral("20") + lines[i].stamp,
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Stamps hold whole seconds, so the milliseconds are taken off the lower limit. With
        // 10:00:04.700 as the start, a stamp of 10:00:04 still counts as in time.
        EXPECT_TRUE(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after)
            << lines[i].stamp.toStdString();
    }
    // A line that reached the file must not go to the system log as well.
    EXPECT_TRUE(SysLines().empty());
}

TEST_F(VizuLogFile, LineBreaksInMessagesBecomeBlanks)
{
    SetUpLog();
    // A pair "\n\n" becomes one blank, and so does a single "\n", "\r" or "\r\n". Three line feeds
    // are a pair and a single one, giving two blanks. "\r\n\r\n" also gives two, so it is not
    // first reduced to "\n\n".
    const std::pair<QString, QString> cases[] = {
        {"a\n\nb", "a b"}, {"a\n\n\nb", "a  b"},   {"a\r\nb", "a b"},   {"a\rb", "a b"},
        {"a\nb", "a b"},   {"a\r\n\r\nb", "a  b"}, {"end\n\n", "end "},
    };
    for (const auto& c : cases)
        Log::LogInfo(c.first);
    const auto lines = ParseLines(m_path);
    // A break left in a message would split its line in the file, and the shortened text would
    // fail the comparison below.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].message, cases[i].second) << i;
}

TEST_F(VizuLogFile, StartWithAnExistingFileAppendsTheHeading)
{
    const std::pair<Edition::e_Program, QString> cases[] = {
        {Edition::e_Program::Quillmate, QStringLiteral("QUILLMATE")},
        {Edition::e_Program::Parcelmate, QStringLiteral("PARCELMATE")},
    };
    for (const auto& [program, heading] : cases) {
        // Lasts for one round, so the heading is written under the program of that case.
        const Edition::Scoped edition(program);
        WriteFile(m_path, "earlier run\n");
        Log::Setup(File(), 10);
        // Read before Takedown, which adds a closing line of its own to the file.
        const QString text = qmtest::ReadText(m_path);
        Log::Takedown();
        // The old text must still stand in front, followed by the empty line with which the
        // heading begins.
        EXPECT_TRUE(text.startsWith(QStringLiteral("earlier run\n\n-- ") + heading + QStringLiteral(" --\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nApp Folder:         ")));
    }
}

// The three lines are logged before, during and after the set-up. The first and last must reach
// the system log alone, and the early one is not copied into the file later.
TEST_F(VizuLogFile, BeforeSetupAndAfterTakedownLinesGoToTheSystemLog)
{
    Log::LogWarning(QStringLiteral("A.B : one\ntwo"));
    SetUpLog();
    Log::LogInfo(QStringLiteral("A.B : in file"));
    Log::Takedown();
    Log::LogError(QStringLiteral("A.B : after"));

    const auto sys = SysLines();
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[0].level, SysLog::Level::Warning);
    // The system log gets the level as a word in front and keeps the line break that the file
    // would replace by a blank.
    EXPECT_EQ(sys[0].message, QStringLiteral("Warning: A.B : one\ntwo"));
    EXPECT_EQ(sys[1].level, SysLog::Level::Error);
    EXPECT_EQ(sys[1].message, QStringLiteral("Error: A.B : after"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, QStringLiteral("A.B : in file"));
    EXPECT_TRUE(qmtest::ReadText(m_path).endsWith(QStringLiteral("\n\n-- DONE! --\n\n")));
    EXPECT_FALSE(Log::IsLoggingSetup());
}

TEST_F(VizuLogFile, SetupOnAMissingFileWaitsForEnableLogging)
{
    // The parent folders are missing too, so this also shows that EnableLogging makes them.
    const QString nested = m_folder + QStringLiteral("/Kelderan/Quillmate/Quillmate Log.xml");
    Log::Setup(FolderItem::FromPath(nested), 10);
    // Set up and enabled are separate states. In between, lines go to the system log and no file
    // is made.
    EXPECT_TRUE(Log::IsLoggingSetup());
    EXPECT_FALSE(Log::IsLoggingEnabled());
    Log::LogInfo(QStringLiteral("A.B : to the system log"));
    EXPECT_FALSE(QFile::exists(nested));

    Log::EnableLogging(true);
    EXPECT_TRUE(Log::IsLoggingEnabled());
    Log::LogInfo(QStringLiteral("A.B : to the file"));
    const QString text = qmtest::ReadText(nested);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n-- "))) << text.toStdString();
    const auto lines = ParseLines(nested);
    ASSERT_EQ(lines.size(), 2u);
    // A file begun by EnableLogging carries this line after its heading, ahead of the first real
    // message.
    EXPECT_EQ(lines[0].message, QStringLiteral("Reset Log"));
    EXPECT_EQ(lines[1].message, QStringLiteral("A.B : to the file"));
    // The line logged while waiting stays in the system log and is not written to the file
    // afterwards.
    ASSERT_EQ(SysLines().size(), 1u);
    EXPECT_EQ(SysLines()[0].message, QStringLiteral("Info: A.B : to the system log"));
}

TEST_F(VizuLogFile, SwitchingLoggingOffDeletesTheFileAndSilencesEverything)
{
    SetUpLog();
    // Made before logging is switched off, to show that not even a capture sees lines then.
    Log::TestCapture capture;
    Log::EnableLogging(false);
    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_FALSE(Log::IsLoggingEnabled());
    Log::LogError(QStringLiteral("A.B : nowhere"));
    EXPECT_FALSE(QFile::exists(m_path));
    // Switched off differs from not set up: the line is dropped instead of going to the system
    // log.
    EXPECT_TRUE(SysLines().empty());
    EXPECT_TRUE(capture.Lines().empty());

    // Switching on again starts a new file with its heading and "Reset Log"; nothing from the time
    // in between turns up.
    Log::EnableLogging(true);
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, QStringLiteral("info   "));
    EXPECT_EQ(lines[0].message, QStringLiteral("Reset Log"));
    EXPECT_TRUE(qmtest::ReadText(m_path).startsWith(QStringLiteral("\n-- ")));

    // Switching on while the file is there writes nothing.
    const QString before = qmtest::ReadText(m_path);
    Log::EnableLogging(true);
    EXPECT_EQ(qmtest::ReadText(m_path), before);
}

// A file that vanishes during a run is not made again by the next line. That line goes to the
// system log, so it is not lost.
TEST_F(VizuLogFile, FileDeletedFromOutsideSendsLinesToTheSystemLog)
{
    SetUpLog();
    QFile::remove(m_path);
    Log::LogWarning(QStringLiteral("A.B : gone"));
    EXPECT_FALSE(QFile::exists(m_path));
    ASSERT_EQ(SysLines().size(), 1u);
    EXPECT_EQ(SysLines()[0].message, QStringLiteral("Warning: A.B : gone"));
}

TEST_F(VizuLogFile, SizeLimitAtStart)
{
    // 100 * 1024 * 1024 is 104,857,600 bytes. A file of exactly that size is kept, and one byte
    // more makes Setup begin a new one.
    constexpr qint64 limit = 100LL * 1024 * 1024;
    for (const qint64 size : {limit, limit + 1}) {
        SCOPED_TRACE(size);
        {
            QFile file(m_path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // resize sets the length without the test having to write that many bytes.
            ASSERT_TRUE(file.resize(size));
        }
        Log::Setup(File(), 10);
        QFile file(m_path);
        if (size == limit) {
            // The heading was appended to the kept file, which is therefore larger than the limit
            // afterwards.
            EXPECT_GT(file.size(), limit);
            EXPECT_TRUE(ParseLines(m_path).empty());
        } else {
            // The new file holds little more than its heading, far below the old size.
            EXPECT_LT(file.size(), 4096);
            EXPECT_TRUE(qmtest::ReadText(m_path).startsWith(QStringLiteral("\n-- ")));
            const auto lines = ParseLines(m_path);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].message, QStringLiteral("Reset Log"));
        }
        Log::Takedown();
        QFile::remove(m_path);
    }
}

// Tries the same failure with and without a waiting time. The append fails for "first" and works
// again for "second".
TEST_F(VizuLogFile, FailedAppendIsWrittenAheadOfTheNextLine)
{
    for (const int writeWait : {10, 0}) {
        SCOPED_TRACE(writeWait);
        SetUpLog(writeWait);
        // A folder in the file's place makes the append fail while the item exists.
        QFile::remove(m_path);
        // Just removing the file would not do: the line would then go to the system log, as
        // FileDeletedFromOutsideSendsLinesToTheSystemLog shows.
        ASSERT_TRUE(QDir().mkpath(m_path));
        Log::LogError(QStringLiteral("A.B : first"));
        ASSERT_TRUE(QDir(m_path).removeRecursively());
        // Gives the log an ordinary file again, so that the second line can be appended.
        WriteFile(m_path, {});
        Log::LogError(QStringLiteral("A.B : second"));

        QStringList messages;
        for (const ParsedLine& line : ParseLines(m_path))
            messages << line.message;
        // With a wait of 10 the failed line is written first and the order is kept. With 0 it is
        // gone.
        if (writeWait > 0)
            EXPECT_EQ(messages, (QStringList{"A.B : first", "A.B : second"}));
        else
            EXPECT_EQ(messages, QStringList{"A.B : second"});
        Log::Takedown();
    }
}

// Eight threads with 150 lines each must give 1200 whole lines. Lines of different threads may
// mix, but those of one thread keep their order.
TEST_F(VizuLogFile, ConcurrentWritersLoseNothing)
{
    SetUpLog();
    constexpr int threads = 8;
    constexpr int perThread = 150;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                Log::LogInfo(QStringLiteral("T.W : %1-%2").arg(t).arg(i));
        });
    for (auto& worker : workers)
        worker.join();

    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), size_t(threads * perThread));
    // Holds for each thread the number its next line must carry, so a lost, doubled or swapped
    // line shows at once.
    std::vector<int> next(threads, 0);
    for (const ParsedLine& line : lines) {
        // The prefix "T.W : " is six characters long. What follows, such as "3-17", is the thread
        // and its counter.
        const QStringList parts = line.message.mid(6).split(QLatin1Char('-'));
        ASSERT_EQ(parts.size(), 2) << line.message.toStdString();
        const int t = parts[0].toInt();
        EXPECT_EQ(parts[1].toInt(), next[t]++);
    }
}

TEST_F(VizuLogFile, LineLoggedFromInsideALogWriteIsDropped)
{
    SetUpLog();
    // The hook runs as part of logging a line, so logging from it enters the module a second time
    // on the same thread. The test would hang or recurse if that were not caught.
    const auto previous = Log::SetTestHook([](e_Level, const QString& message) {
        // The check of the text keeps the hook from answering its own "inner" line without end.
        if (message.startsWith(QStringLiteral("outer"))) Log::LogError(QStringLiteral("inner"));
    });
    Log::LogInfo(QStringLiteral("outer 1"));
    Log::LogInfo(QStringLiteral("outer 2"));
    // The hook is global and would otherwise stay in place for later tests.
    Log::SetTestHook(previous);

    QStringList messages;
    for (const ParsedLine& line : ParseLines(m_path))
        messages << line.message;
    EXPECT_EQ(messages, (QStringList{"outer 1", "outer 2"}));
    // The inner line is really dropped, not sent to the system log instead.
    EXPECT_TRUE(SysLines().empty());
}

TEST_F(VizuLogFile, EachRunDrawsItsOwnIdentifier)
{
    SetUpLog();
    Log::LogInfo(QStringLiteral("run 1"));
    // Read before the takedown, because the next Setup draws a new identifier.
    const QString first = Log::GetLogIDString();
    Log::Takedown();
    // Setup is called directly here: SetUpLog would empty the file and lose the line of the first
    // run.
    Log::Setup(File(), 10);
    Log::LogInfo(QStringLiteral("run 2"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].id, first);
    EXPECT_EQ(lines[1].id, Log::GetLogIDString());
    EXPECT_NE(lines[0].id, lines[1].id);
}

// A capture gets the text as it was passed in, with its line break, whether or not the log is set
// up. Contains looks at the level as well as the text.
TEST_F(VizuLogFile, TestCaptureSeesLinesWhereverTheyGo)
{
    Log::TestCapture capture;
    Log::LogWarning(QStringLiteral("A.B : before\nsetup"));
    SetUpLog();
    Log::LogError(QStringLiteral("A.B : in file"));
    EXPECT_EQ(capture.Messages(), (QStringList{"A.B : before\nsetup", "A.B : in file"}));
    EXPECT_TRUE(capture.Contains(e_Level::Error, QStringLiteral("A.B : in file")));
    EXPECT_FALSE(capture.Contains(e_Level::Info, QStringLiteral("A.B : in file")));
}

TEST(VizuLogModule, FixedAnswers)
{
    EXPECT_FALSE(Log::IsLogTraceMode());
    EXPECT_TRUE(Log::DebugCheckSelf());
    EXPECT_EQ(Log::GetIndent(), QString());
}

TEST(VizuNotifyLog, TakesPartAndChangesNothing)
{
    // A subject that does nothing, enough to give the listener something to be attached to.
    class Subject : public VizuSubjectObj
    {
    public:
        void AttachListener(VizuListenerObj*) override {}
        void DetachListener(VizuListenerObj*) override {}
        bool HasChangedFor(const Variant&) override { return false; }
        void NotifyAllListeners(const QString&) override {}
        void SetChanged(const Variant&, bool) override {}
    } subject;
    VizuNotifyLog listener(QStringLiteral("Quillmate"));
    listener.SetSubject(&subject);
    listener.Notify(QStringLiteral("Running Task"));
    // The listener does not keep the subject it was given, so no pointer to this local is left in
    // it.
    EXPECT_EQ(listener.GetSubject(), nullptr);
}

// ---- Exception logging ------------------------------------------------------

namespace {

// Throws the exception for real and returns a copy of what was caught, with exactly the type E, so
// that Print gets it as it would in a handler.
template <typename E> E Thrown(const QString& message, int number)
{
    try {
        throw E(message, number);
    } catch (const E& e) {
        return e;
    }
}

} // namespace

// Nil object, I/O and unsupported format errors are logged under their own names; out of bounds
// and type mismatch errors come out as "RunTimeException". Negative numbers and empty messages are
// written as they are.
TEST_F(VizuLogFile, RunTimeExceptionsNameTheirKind)
{
    SetUpLog();
    struct Case
    {
        std::function<void()> print;
        QString line;
    };
    const QString m = QStringLiteral("VizuModule_FolderItem.GetContents");
    const Case cases[] = {
        {[&] { Log::Print(Thrown<NilObjectException>("nil", 3), m); },
         m + " ~ NilObjectException [#3, nil]."},
        {[&] { Log::Print(Thrown<IOException>("disk", -7), m); }, m + " ~ IOException [#-7, disk]."},
        {[&] { Log::Print(Thrown<UnsupportedFormatException>("fmt", 1), m); },
         m + " ~ UnsupportedFormatException [#1, fmt]."},
        {[&] { Log::Print(Thrown<OutOfBoundsException>("index", 2), m); },
         m + " ~ RunTimeException [#2, index]."},
        {[&] { Log::Print(Thrown<TypeMismatchException>("type", 0), m); },
         m + " ~ RunTimeException [#0, type]."},
        {[&] { Log::Print(Thrown<RuntimeException>("", 9), m); }, m + " ~ RunTimeException [#9, ]."},
        // Caught as a plain run-time exception, an XML exception is just that.
        {[&] {
             // The reference keeps the returned object alive for the block. Its declared type
             // picks the overload of Print, although the object is still an XmlException.
             const RuntimeException& e = Thrown<XmlException>("xml", 4);
             Log::Print(e, m);
         },
         m + " ~ RunTimeException [#4, xml]."},
        // Through the std::exception form the kind is still found.
        {[&] {
             // Here the declared type says nothing about the kind, so Print has to find it from
             // the object itself.
             const std::exception& e = Thrown<IOException>("io", 5);
             Log::Print(e, m);
         },
         m + " ~ IOException [#5, io]."},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so the first line read back belongs to this one. The file
        // itself must stay, or the line would go to the system log.
        QFile::resize(m_path, 0);
        c.print();
        const auto lines = ParseLines(m_path);
        // At least one line, as a line with the stack may follow the first.
        ASSERT_GE(lines.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(lines[0].tag, QStringLiteral("error  "));
        EXPECT_EQ(lines[0].message, c.line);
    }
}

TEST_F(VizuLogFile, StackLineCarriesTheFirstTwoEntries)
{
    SetUpLog();
    const NilObjectException e = Thrown<NilObjectException>("nil", 1);
    // Three entries are needed to show that the line stops after two.
    ASSERT_GE(e.Stack().size(), 3) << "the platform gives a stack";
    Log::Print(e, QStringLiteral("A.B"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].tag, QStringLiteral("error  "));
    // Each entry is followed by two line feeds, which the file turns into one blank. Entries f and
    // g therefore read "f g " with a blank at the end.
    EXPECT_EQ(lines[1].message, QStringLiteral("A.B ~ StackTrace: ") + e.Stack()[0] + QStringLiteral(" ") +
                                    e.Stack()[1] + QStringLiteral(" "));
}

// Nothing is set up here, so both lines go to the system log, where the pairs of line feeds after
// the entries remain.
TEST_F(VizuLogFile, StackLineKeepsItsLineEndsInTheSystemLog)
{
    const NilObjectException e = Thrown<NilObjectException>("nil", 1);
    ASSERT_GE(e.Stack().size(), 2);
    Log::Print(e, QStringLiteral("A.B"));
    const auto sys = SysLines();
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[1].message, QStringLiteral("Error: A.B ~ StackTrace: ") + e.Stack()[0] +
                                  QStringLiteral("\n\n") + e.Stack()[1] + QStringLiteral("\n\n"));
}

// Both ends are logged as warnings without number, message or stack line. The second one is passed
// as a plain std::exception and must still be recognised.
TEST_F(VizuLogFile, EndOfProgramAndThreadGiveOneWarning)
{
    SetUpLog();
    Log::Print(Thrown<EndException>("end", 0), QStringLiteral("QMApp.Run"));
    const std::exception& threadEnd = Thrown<ThreadEndException>("end", 0);
    Log::Print(threadEnd, QStringLiteral("VizuTask.Run"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, QStringLiteral("warning"));
    EXPECT_EQ(lines[0].message, QStringLiteral("QMApp.Run ~ Quitting."));
    EXPECT_EQ(lines[1].tag, QStringLiteral("warning"));
    EXPECT_EQ(lines[1].message, QStringLiteral("VizuTask.Run ~ Quitting thread."));
}

// Passed under their own types, the XML exceptions get a wording of their own, unlike the one
// passed as a RuntimeException above. No stack line follows either of them.
TEST_F(VizuLogFile, XmlExceptionsHaveTheirOwnForms)
{
    SetUpLog();
    Log::Print(Thrown<XmlException>("bad tag", 3), QStringLiteral("VizuConstUtil_XML.GetAttributeValue"));
    Log::Print(Thrown<XmlDomException>("no node", -2), QStringLiteral("VizuConstUtil_XML.GetAttributeValue"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message,
              QStringLiteral("VizuConstUtil_XML.GetAttributeValue ~ XML Exception [#3, bad tag]."));
    EXPECT_EQ(lines[1].message,
              QStringLiteral("VizuConstUtil_XML.GetAttributeValue ~ XML Dom Exception [#-2, no node]."));
}

// Runs the same errors through both guards. They differ in the wording for XML errors, while a nil
// object error reads the same under both.
TEST_F(VizuLogFile, TheGuardsLogWhatTheyCatchAndLetTheEndsThrough)
{
    SetUpLog();
    const QString m = QStringLiteral("QMStory.Compare");
    struct Case
    {
        std::function<void()> raise;
        QString plain; // the line under Guard
        QString xml;   // the line under GuardXml
    };
    const Case cases[] = {
        {[] { throw NilObjectException(QStringLiteral("nil"), 3); }, m + " ~ NilObjectException [#3, nil].",
         m + " ~ NilObjectException [#3, nil]."},
        {[] { throw XmlException(QStringLiteral("bad tag"), 4); }, m + " ~ RunTimeException [#4, bad tag].",
         m + " ~ XML Exception [#4, bad tag]."},
        {[] { throw XmlDomException(QStringLiteral("no node"), 5); },
         m + " ~ RunTimeException [#5, no node].", m + " ~ XML Dom Exception [#5, no node]."},
    };
    for (const Case& c : cases) {
        for (const bool xml : {false, true}) {
            QFile::resize(m_path, 0);
            // Would become true if the guard's work went on after the throw.
            bool after = false;
            const auto work = [&] {
                c.raise();
                after = true;
            };
            // Both guards take the same arguments and differ in the form they give to XML errors.
            xml ? Log::GuardXml(m, work) : Log::Guard(m, work);
            EXPECT_FALSE(after);
            const auto lines = ParseLines(m_path);
            ASSERT_GE(lines.size(), 1u);
            EXPECT_EQ(lines[0].message, xml ? c.xml : c.plain);
        }
    }
    // Work that ends well logs nothing.
    QFile::resize(m_path, 0);
    bool done = false;
    Log::GuardXml(m, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(ParseLines(m_path).empty());
    // The end of the program or of a thread is not the guards' to handle.
    EXPECT_THROW(Log::Guard(m, [] { throw EndException(); }), EndException);
    EXPECT_THROW(Log::GuardXml(m, [] { throw EndException(); }), EndException);
    EXPECT_THROW(Log::Guard(m, [] { throw ThreadEndException(); }), ThreadEndException);
    EXPECT_THROW(Log::GuardXml(m, [] { throw ThreadEndException(); }), ThreadEndException);
    // The four ends thrown on above must not leave a line behind either.
    EXPECT_TRUE(ParseLines(m_path).empty());
}

// Covers the pointer form of Print: a null pointer logs nothing, and an exception from outside the
// framework is logged as a run-time one.
TEST_F(VizuLogFile, ForeignAndNilExceptions)
{
    SetUpLog();
    // The cast gives the bare null the pointer type this overload takes.
    Log::Print(static_cast<const std::exception*>(nullptr), QStringLiteral("A.B"));
    EXPECT_TRUE(ParseLines(m_path).empty());
    const std::runtime_error error("boom");
    Log::Print(&error, QStringLiteral("A.B"));
    const auto lines = ParseLines(m_path);
    ASSERT_EQ(lines.size(), 1u);
    // A standard exception has no number of its own, so 0 is written, and its text comes from
    // what(). No stack line is added.
    EXPECT_EQ(lines[0].message, QStringLiteral("A.B ~ RunTimeException [#0, boom]."));
}
