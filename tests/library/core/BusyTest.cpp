/*
 * Checks the registry of busy keys and the process-wide application flags. The fixture runs Setup
 * before each of its tests, and a refusal is then seen in two ways: in the return value and in the
 * error lines that the log capture collects. One test lets many threads race for a single key.
 * Cases that end the process, or that need it untouched by Setup, run as death tests in a child
 * process and are judged by exit code and error output.
 */
#include "common/TestHome.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <thread>
#include <vector>

namespace {

class BusyTest : public ::testing::Test
{
protected:
    // Setup drops earlier keys, so tests can reuse a key without meeting a mark left by the test
    // before.
    void SetUp() override { VizuConstUtil_Busy::Setup(); }
    QStringList Errors() const { return m_log.Messages(VizuModule_Log::e_Level::Error); }

    VizuModule_Log::TestCapture m_log;
};

const QString kAlreadyBusy =
    QStringLiteral("VizuConstUtil_Busy.SetBusy : UserPreferences has already been marked as busy.");
const QString kNeverBusy =
    QStringLiteral("VizuConstUtil_Busy.SetFree : UserPreferences has never been marked as busy.");

TEST_F(BusyTest, SecondSetBusyIsRefusedAndKeyStaysBusy)
{
    EXPECT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("UserPreferences")));
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_FALSE(VizuConstUtil_Busy::SetBusy(QStringLiteral("UserPreferences")));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors()[0], kAlreadyBusy);
    EXPECT_TRUE(VizuConstUtil_Busy::IsBusy(QStringLiteral("UserPreferences")));
}

// Of the three SetFree calls, the first and the last meet a free key and log; the middle one ends
// a real mark and stays silent, which makes two lines.
TEST_F(BusyTest, SetFreeOfFreeKeyLogsEachTime)
{
    VizuConstUtil_Busy::SetFree(QStringLiteral("UserPreferences"));
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("UserPreferences")));
    VizuConstUtil_Busy::SetFree(QStringLiteral("UserPreferences"));
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("UserPreferences")));
    VizuConstUtil_Busy::SetFree(QStringLiteral("UserPreferences"));
    ASSERT_EQ(Errors().size(), 2);
    for (const QString& line : Errors())
        EXPECT_EQ(line, kNeverBusy);
}

TEST_F(BusyTest, ClearBusyStatesFreesEveryKey)
{
    // The null string is in the list because an empty key is marked and freed like the others.
    const QStringList keys{QStringLiteral("SaveAssignment"), QStringLiteral("InDesignTask"), QString()};
    for (const QString& key : keys)
        ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(key));
    VizuConstUtil_Busy::ClearBusyStates();
    for (const QString& key : keys)
        EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(key));
    EXPECT_TRUE(Errors().isEmpty());
    // SetFree complains here just as for a key that was never marked, so clearing leaves no trace
    // of the key.
    VizuConstUtil_Busy::SetFree(QStringLiteral("SaveAssignment"));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors()[0],
              (QStringLiteral("VizuConstUtil_Busy.SetFree : SaveAssignment has never been marked as busy.")));
}

TEST_F(BusyTest, IsBusyOfUnknownKeyLogsNothing)
{
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("PrefsVersion")));
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(BusyTest, SetupDropsEarlierKeys)
{
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveFrettleSet")));
    VizuConstUtil_Busy::Setup();
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SaveFrettleSet")));
}

TEST_F(BusyTest, OnlyOneOfManyThreadsGetsTheKey)
{
    constexpr int kThreads = 16;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> winners{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                // The threads spin until go is set so that their SetBusy calls fall close
                // together; otherwise the early ones could be done before the later ones exist.
                while (!go.load())
                    std::this_thread::yield();
                if (VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) winners.fetch_add(1);
            });
        go.store(true);
        // Joining comes before the assertion: the threads use this round's locals by reference,
        // and a failed assertion returns at once, where destroying a joinable thread would
        // terminate the program.
        for (auto& th : threads)
            th.join();
        ASSERT_EQ(winners.load(), 1) << "round " << round;
        // Without this the key would stay busy and the next round would have no winner.
        VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    }
    // Each round has 1 winner and 15 refusals that log, so 200 rounds give 3000 lines; a SetFree
    // that found the key already free would add one more.
    EXPECT_EQ(Errors().size(), kRounds * (kThreads - 1));
}

// Runs in a fresh child process, where Setup has not run yet.
TEST(BusyDeathTest, EveryOperationRaisesNilObjectBeforeSetup)
{
    // The threadsafe style starts the test program anew for the child, while a plain fork would
    // inherit the Setup done by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only NilObjectException counts as success; another exception type leaves the lambda and
    // fails the death test.
    const auto raisesNil = [](auto&& call) {
        try {
            call();
        } catch (const NilObjectException&) {
            return true;
        }
        return false;
    };
    EXPECT_EXIT(
        {
            const bool all = raisesNil([] { VizuConstUtil_Busy::IsBusy(QStringLiteral("x")); }) &&
                             raisesNil([] { VizuConstUtil_Busy::SetBusy(QStringLiteral("x")); }) &&
                             raisesNil([] { VizuConstUtil_Busy::SetFree(QStringLiteral("x")); });
            std::_Exit(all ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class AppStateTest : public BusyTest
{
};

TEST_F(AppStateTest, CheckAppIsInitialisedWithoutQuitLogsAndAnswersFalse)
{
    EXPECT_FALSE(VizuModule_App::CheckAppIsInitialised(false));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors()[0], (QStringLiteral("VizuModule_App.CheckAppIsInitialised : App isn't initialised!")));
    VizuModule_App::SetAppInitialised(true);
    EXPECT_TRUE(VizuModule_App::CheckAppIsInitialised(true));
    EXPECT_EQ(Errors().size(), 1);
    // The flag belongs to the process, and the forked death test below inherits it; left set, the
    // check there would not quit.
    VizuModule_App::SetAppInitialised(false);
}

TEST_F(AppStateTest, QuittingFlagFollowsSetter)
{
    EXPECT_FALSE(VizuModule_App::IsAppQuitting());
    VizuModule_App::SetAppQuitting(true);
    EXPECT_TRUE(VizuModule_App::IsAppQuitting());
    VizuModule_App::SetAppQuitting(false);
    EXPECT_FALSE(VizuModule_App::IsAppQuitting());
}

TEST(AppStateDeathTest, CheckAppIsInitialisedWithQuitLogsThenEndsWithCodeZero)
{
    // Forked, so the child writes the log file this test reads afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString logPath = qmtest::MakeTempFolder() + QStringLiteral("/Quillmate Log.xml");
    EXPECT_EXIT(
        {
            VizuModule_Log::Setup(FolderItem::FromPath(logPath), 10);
            VizuModule_Log::EnableLogging(true);
            VizuModule_App::CheckAppIsInitialised(true);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent reads the file after the child has ended, so it finds only what was written out
    // before the exit.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[error  ] ")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("VizuModule_App.CheckAppIsInitialised : App isn't initialised!\n")))
        << text.right(200).toStdString();
}

// Static destructors must not run: this one would print a marker if they did.
struct ExitMarker
{
    ~ExitMarker()
    {
        // Only the child arms the marker, so the parent's own normal exit prints nothing.
        if (armed) std::fputs("static destructor ran\n", stderr);
    }
    bool armed = false;
};
ExitMarker g_ExitMarker;

TEST(AppStateDeathTest, HardQuitEndsAtOnceWithTheCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exit status keeps the low eight bits, so -1 arrives as 255. The pattern is anchored at
    // both ends, so a line from the static destructor after the first one would fail the match.
    EXPECT_EXIT(
        {
            g_ExitMarker.armed = true;
            std::fputs("flushed before exit\n", stderr);
            VizuModule_App::HardQuit(-1);
        },
        ::testing::ExitedWithCode(255), "^flushed before exit\n$");
}

} // namespace
