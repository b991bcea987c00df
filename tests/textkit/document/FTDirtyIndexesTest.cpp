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
// steps, each index once.
TEST(FTDirtyIndexesTest, FollowsASetThroughRandomSteps)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 random(seed);
        FTDirtyIndexes marks;
        std::set<int32_t> expected;
        for (int step = 0; step < 400; ++step) {
            const auto index = static_cast<int32_t>(random() % 60);
            switch (random() % 12) {
            case 10:
            case 11: {
                const bool inserted = random() % 2 == 0;
                if (inserted)
                    marks.insertPlace(index);
                else
                    marks.erasePlace(index);
                expected = Shifted(expected, index, inserted);
                break;
            }
            case 0:
                marks.clear();
                expected.clear();
                break;
            case 1:
            case 2:
            case 3:
                marks.erase(index);
                expected.erase(index);
                break;
            default:
                marks.insert(index);
                expected.insert(index);
                break;
            }
            ASSERT_EQ(marks.empty(), expected.empty()) << "seed " << seed << " step " << step;
            if (step % 7 != 0) continue;
            ASSERT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end()))
                << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(marks.sorted(), std::vector<int32_t>(expected.begin(), expected.end())) << "seed " << seed;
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
