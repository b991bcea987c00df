/*
 * Checks the text blocks that the log module writes for the program heading and the process
 * listing. The first tests pass fixed values to the functions that build the text and compare the
 * result, so they need no log file. The LogBlocks tests set up a log over a temporary file, call
 * the writing functions and read the file back. The log setup and the logging switch outlive a
 * test, so the fixture resets both before and after each one.
 */
#include "library/files/VizuModule_LogHeading.h"

#include "library/files/VizuModule_Log.h"
#include "SetupTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace Log = VizuModule_Log;

namespace {

TEST(LogHeadingText, ComputerSystemGivesProcessorsAndRoundedMegabytes)
{
    struct Case
    {
        int32_t processors;
        int64_t bytes;
        const char* expected;
    };
    // Memory is rounded to the nearest megabyte of 1048576 bytes, and a half goes up: 1572864
    // bytes give 2MB, one byte less gives 1MB. "Processors" stays plural even for 1.
    const Case cases[] = {
        {2, 2LL * 1024 * 1024 * 1024, "Model (2 Processors, 2048MB Memory)"},
        {8, 1048576 + 524288, "Model (8 Processors, 2MB Memory)"},
        {1, 1048576 + 524287, "Model (1 Processors, 1MB Memory)"},
        {0, 0, "Model (0 Processors, 0MB Memory)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::ComputerSystemText(QStringLiteral("Model"), c.processors, c.bytes),
                  QString::fromLatin1(c.expected));
}

TEST(LogHeadingText, HeadingLinesInOrderWithPaddedLabels)
{
    Log::HeadingFacts facts;
    facts.programName = QStringLiteral("Quillmate");
    facts.date = QStringLiteral("Monday, 7 January 2013");
    facts.version = QStringLiteral("1.9.7b");
    facts.frameworkName = QStringLiteral("Qt");
    facts.frameworkVersion = QStringLiteral("6.4.2");
    facts.kitName = QStringLiteral("Kit");
    facts.kitVersion = QStringLiteral("banner");
    facts.runAsAdmin = false;
    facts.operatingSystem = QStringLiteral("Debian 12");
    facts.userIsAdmin = true;
    facts.computerModel = QStringLiteral("PC");
    facts.processorCount = 2;
    facts.physicalMemoryBytes = 2LL * 1024 * 1024 * 1024;
    facts.appPath = QStringLiteral("/opt/quillmate/bin/quillmate");

    const QStringList lines = Log::HeadingBlock(facts).split(QLatin1Char('\n'));
    // The block starts with one line break and ends with two, so split gives one empty entry in
    // front and two behind. Values begin after 20 characters, or after 22 in the indented line. No
    // fact is assigned for Debug or Log Enabled, so those lines rest on values this test doesn't
    // set.
    const QStringList expected = {
        QString(),
        QStringLiteral("-- QUILLMATE --"),
        QStringLiteral("Date:               Monday, 7 January 2013"),
        QStringLiteral("Version:            1.9.7b"),
        QStringLiteral("Debug:              False"),
        QStringLiteral("Qt Version:         6.4.2"),
        QStringLiteral("Kit Version:        banner"),
        QStringLiteral("Log Enabled:        True [Level 3]"),
        QStringLiteral("Run as Admin:       False"),
        QStringLiteral("Operating System:   Debian 12"),
        QStringLiteral("    User is Admin:    True"),
        QStringLiteral("Computer System:    PC (2 Processors, 2048MB Memory)"),
        QStringLiteral("App Folder:         /opt/quillmate/bin/quillmate"),
        QString(),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST(LogHeadingText, ProcessListingBlock)
{
    EXPECT_EQ(Log::ProcessListingBlock(QStringLiteral("{ID:AB12C}"), QStringLiteral("13-01-07 09:05:03"),
                                       QStringLiteral("  PID COMMAND\n    1 init")),
              QStringLiteral("\n{ID:AB12C} ##################13-01-07 09:05:03##################\n\n"
                             "  PID COMMAND\n    1 init\n"));
}

class LogBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::Takedown();
        Log::EnableLogging(true);
        path = qmtest::MakeTempFolder(QStringLiteral("heading")) + QStringLiteral("/Quillmate Log.xml");
        sttest::WriteText(path, QStringLiteral("earlier\n"));
        Log::Setup(FolderItem::FromPath(path), 10);
        // Replaces the content again, so that nothing Setup may have put into the file remains and
        // each test starts from exactly one known line.
        sttest::WriteText(path, QStringLiteral("earlier\n"));
    }
    void TearDown() override
    {
        Log::Takedown();
        Log::EnableLogging(true);
    }
    QString path;
};

TEST_F(LogBlocks, HeadingIsAppendedAfterOneEmptyLine)
{
    Log::LogAppHeading(QStringLiteral("/apps/Quillmate"));
    const QString text = sttest::ReadText(path);
    // The facts are collected a second time just for the number of lines; the texts aren't
    // compared, as the two calls happen at different moments.
    const QStringList expected =
        Log::HeadingBlock(Log::CollectHeadingFacts(QStringLiteral("/apps/Quillmate")))
            .split(QLatin1Char('\n'));
    EXPECT_TRUE(text.startsWith(QStringLiteral("earlier\n\n-- ")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nApp Folder:         /apps/Quillmate\n\n\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n\n")));
    // The 15 entries stand for 14 line breaks. The earlier line has one and appending the block
    // adds another, which makes 16, or 1 + 15.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1 + expected.size());
}

TEST_F(LogBlocks, NoBlockWhenLoggingIsOffOrTheFileIsGone)
{
    Log::EnableLogging(false);
    sttest::WriteText(path, QStringLiteral("kept\n"));
    Log::LogAppHeading(QStringLiteral("/apps/Quillmate"));
    Log::LogAppFooter();
    Log::LogSystemProcesses();
    EXPECT_EQ(sttest::ReadText(path), QStringLiteral("kept\n"));

    // With logging on again, the missing file alone has to stop the writing, and neither call may
    // create it anew.
    Log::EnableLogging(true);
    QFile::remove(path);
    Log::LogAppHeading(QStringLiteral("/apps/Quillmate"));
    Log::LogAppFooter();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LogBlocks, ProcessListingNamesProcessesWithoutTheirArguments)
{
    const QString secret = QStringLiteral("--password=hunter2-") + QString::number(::getpid());
    QProcess child;
    // The shell takes the last argument as its $0, so it shows in a full command line without
    // changing the script. The trailing true keeps the shell from replacing itself with sleep,
    // which would take that argument out of the process table and leave the check for it proving
    // nothing.
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30; true"), secret});
    ASSERT_TRUE(child.waitForStarted());

    Log::LogSystemProcesses();
    child.kill();
    child.waitForFinished();

    const QString text = sttest::ReadText(path);
    static const QRegularExpression idLine(
        QStringLiteral("\n\\{ID:[A-Z0-9]{5}\\} #{18}\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d#{18}\n\n"));
    EXPECT_TRUE(idLine.match(text).hasMatch()) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COMMAND")));
    EXPECT_TRUE(text.contains(QStringLiteral("sleep")));
    EXPECT_FALSE(text.contains(secret));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}

} // namespace
