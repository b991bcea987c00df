#include "textkit/document/FTDirtyIndexes.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

// Marks, unmarks, marks again and clears in random order give the ascending
// set an ordinary set holds after the same steps, each index once: over a
// few indexes, and over the many of a long text, cleared seldom, whose marks
// a clear lets go of.
TEST(FTDirtyIndexesTest, FollowsASetThroughRandomSteps)
{
    struct Range
    {
        unsigned indexes;
        int steps;
        int clearEvery; // 0: at random
    };
    for (const Range range : {Range{60, 400, 0}, Range{6000, 8000, 2500}}) {
        for (unsigned seed = 1; seed <= 50; ++seed) {
            std::mt19937 random(seed);
            FTDirtyIndexes marks;
            std::set<int32_t> expected;
            for (int step = 0; step < range.steps; ++step) {
                const auto index = static_cast<int32_t>(random() % range.indexes);
                const unsigned kind = random() % 10;
                if (range.clearEvery == 0 ? kind == 0 : (step + 1) % range.clearEvery == 0) {
                    marks.clear();
                    expected.clear();
                } else if (kind >= 1 && kind <= 3) {
                    marks.erase(index);
                    expected.erase(index);
                } else if (kind != 0) {
                    marks.insert(index);
                    expected.insert(index);
                }
                ASSERT_EQ(marks.empty(), expected.empty()) << "seed " << seed << " step " << step;
                if (step % 7 != 0) continue;
                ASSERT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end()))
                    << "seed " << seed << " step " << step;
            }
            EXPECT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end()))
                << range.indexes << " indexes, seed " << seed;
        }
    }
    FTDirtyIndexes marks;
    marks.insert(-1);
    marks.erase(-1);
    marks.erase(1000);
    EXPECT_TRUE(marks.empty()) << "indexes outside any list change nothing";
}

} // namespace
