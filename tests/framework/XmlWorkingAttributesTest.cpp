#include "framework/XmlStore.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <set>

// The set of working attributes answers as a plain set does through any mix
// of additions and removals: addresses that share their first place in the
// array and long runs of them included.
TEST(XmlWorkingAttributes, AnswersAsASetThroughAdditionsAndRemovals)
{
    QRandomGenerator random(7);
    WorkingAttributes working;
    std::set<std::uintptr_t> expected;
    EXPECT_FALSE(working.contains(reinterpret_cast<const void*>(std::uintptr_t{8})));
    working.remove(reinterpret_cast<const void*>(std::uintptr_t{8}));
    EXPECT_TRUE(working.isEmpty());
    // Few distinct addresses, so that additions and removals meet often.
    const auto some = [&random] { return std::uintptr_t{8} * (1 + random.bounded(6000)); };
    for (int step = 0; step < 40000; ++step) {
        const std::uintptr_t key = some();
        if (random.bounded(3) == 0) {
            working.remove(reinterpret_cast<const void*>(key));
            expected.erase(key);
        } else {
            working.insert(reinterpret_cast<const void*>(key));
            expected.insert(key);
        }
        if (step % 1000 != 0) continue;
        for (std::uintptr_t probe = 8; probe <= 8 * 6000; probe += 8)
            ASSERT_EQ(working.contains(reinterpret_cast<const void*>(probe)), expected.count(probe) == 1)
                << step << " " << probe;
    }
    for (const std::uintptr_t key : std::set<std::uintptr_t>(expected))
        working.remove(reinterpret_cast<const void*>(key));
    EXPECT_TRUE(working.isEmpty());
}
