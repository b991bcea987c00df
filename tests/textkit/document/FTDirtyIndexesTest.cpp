#include "textkit/document/FTDirtyIndexes.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

// The set after a paragraph came in at the index or went from it: the marks
// behind the place move with their paragraphs.
std::set<int32_t> Shifted(const std::set<int32_t>& marks, int32_t index, bool inserted)
{
    std::set<int32_t> result;
    for (const int32_t mark : marks) {
        if (mark < index)
            result.insert(mark);
        else if (inserted)
            result.insert(mark + 1);
        else if (mark > index)
            result.insert(mark - 1);
    }
    return result;
}

// Marks, unmarks, marks again, clears and paragraphs coming in and going in
// random order give the ascending set an ordinary set holds after the same
// steps, each index once: over a few indexes, and over the many of a long
// text, cleared seldom, whose marks a clear lets go of.
TEST(FTDirtyIndexesTest, FollowsASetThroughRandomSteps)
{
    struct Range
    {
        unsigned indexes;
        int steps;
        int clearEvery;  // 0: at random
        size_t reserved; // the room asked for first, as a load asks
    };
    for (const Range range : {Range{60, 400, 0, 0}, Range{6000, 8000, 2500, 0}, Range{60, 400, 0, 40},
                              Range{6000, 8000, 2500, 9000}}) {
        for (unsigned seed = 1; seed <= 50; ++seed) {
            std::mt19937 random(seed);
            FTDirtyIndexes marks;
            marks.reserve(range.reserved);
            std::set<int32_t> expected;
            for (int step = 0; step < range.steps; ++step) {
                if (range.reserved > 0 && step == range.steps / 2) marks.reserve(range.reserved * 2);
                const auto index = static_cast<int32_t>(random() % range.indexes);
                const unsigned kind = random() % 12;
                if (range.clearEvery == 0 ? kind == 0 : (step + 1) % range.clearEvery == 0) {
                    marks.clear();
                    expected.clear();
                } else if (kind >= 10) {
                    const bool inserted = random() % 2 == 0;
                    if (inserted)
                        marks.insertPlace(index);
                    else
                        marks.erasePlace(index);
                    expected = Shifted(expected, index, inserted);
                } else if (kind >= 1 && kind <= 3) {
                    marks.erase(index);
                    expected.erase(index);
                } else if (kind != 0) {
                    marks.insert(index);
                    expected.insert(index);
                }
                ASSERT_EQ(marks.empty(), expected.empty())
                    << range.indexes << " indexes, seed " << seed << " step " << step;
                if (step % 7 != 0) continue;
                ASSERT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end()))
                    << range.indexes << " indexes, seed " << seed << " step " << step;
            }
            EXPECT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end()))
                << range.indexes << " indexes, seed " << seed;
        }
    }
    FTDirtyIndexes marks;
    marks.insert(-1);
    marks.erase(-1);
    marks.erase(1000);
    marks.insertPlace(-1);
    marks.erasePlace(1000);
    EXPECT_TRUE(marks.empty()) << "indexes outside any list change nothing";
}

} // namespace
