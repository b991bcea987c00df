// The watch of the signals that ask a program to end: one that comes before
// any event loop runs (a start that has not reached its loop) waits in the
// watch until the program asks for it, and is delivered once.
#include "framework/EndSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EndSignals, ASignalBeforeTheEventLoopRunsIsDeliveredOnceWhenAsked)
{
    std::vector<int> delivered;
    {
        EndSignals watch;
        QObject::connect(&watch, &EndSignals::received,
                         [&delivered](int signal) { delivered.push_back(signal); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(delivered.empty());
        watch.Deliver();
        EXPECT_EQ(delivered, (std::vector<int>{SIGTERM, SIGHUP}));
        watch.Deliver();
        EXPECT_EQ(delivered.size(), 2U);
    }
    // Without the watch the signals have their own default again.
    struct sigaction now = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace
