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
    // A kill or a shutdown, a logout without a session manager, Ctrl+C.
    const std::vector<int> endings{SIGTERM, SIGHUP, SIGINT};
    std::vector<int> delivered;
    {
        EndSignals watch;
        QObject::connect(&watch, &EndSignals::received,
                         [&delivered](int signal) { delivered.push_back(signal); });
        for (const int signal : endings)
            ASSERT_EQ(std::raise(signal), 0) << EndSignals::Name(signal).toStdString();
        EXPECT_TRUE(delivered.empty());
        watch.Deliver();
        EXPECT_EQ(delivered, endings);
        watch.Deliver();
        EXPECT_EQ(delivered.size(), endings.size());
    }
    // Without the watch the signals have their own default again.
    for (const int signal : endings) {
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << EndSignals::Name(signal).toStdString();
    }
}

} // namespace
