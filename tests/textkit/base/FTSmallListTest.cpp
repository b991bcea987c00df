/*
 * Tests FTSmallList, which keeps a single item in place and more in an array, against the results
 * a vector would give. The items are shared pointers, so their use counts show whether an edit
 * released what it removed. One table runs edits on both sides of the boundary between the two
 * forms, and a second test checks copies and index checking in each.
 */
#include "textkit/base/FTSmallList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Item = std::shared_ptr<int>;
using List = FTSmallList<Item>;

// Compares by the numbers pointed to, since separately made items never share a pointer.
std::vector<int> Values(const List& list)
{
    std::vector<int> values;
    for (const Item& item : list)
        values.push_back(*item);
    return values;
}

// Each item is made for the list alone, so the list is its only owner until a test takes a copy.
void Fill(List& list, const std::vector<int>& values)
{
    for (const int value : values)
        list.push_back(std::make_shared<int>(value));
}

// Each edit from a list in place (one item or none) and from one in an
// array, as a vector gives it; what the edit lets go is let go.
TEST(FTSmallListTest, EditsAsAVectorDoesInPlaceAndBeyond)
{
    const struct
    {
        const char* name;
        std::vector<int> start;
        void (*edit)(List&);
        std::vector<int> result;
    } cases[] = {
        {"push onto none", {}, [](List& l) { l.push_back(std::make_shared<int>(7)); }, {7}},
        {"push past the one place", {1}, [](List& l) { l.push_back(std::make_shared<int>(2)); }, {1, 2}},
        {"insert before the one",
         {2},
         [](List& l) { l.insert(l.begin(), std::make_shared<int>(1)); },
         {1, 2}},
        {"insert in the middle",
         {1, 3},
         [](List& l) { l.insert(l.begin() + 1, std::make_shared<int>(2)); },
         {1, 2, 3}},
        {"erase the one", {1}, [](List& l) { l.erase(l.begin()); }, {}},
        {"erase a range", {1, 2, 3, 4}, [](List& l) { l.erase(l.begin() + 1, l.end() - 1); }, {1, 4}},
        {"clear", {1, 2, 3}, [](List& l) { l.clear(); }, {}},
        {"shrink", {1, 2, 3}, [](List& l) { l.resize(1); }, {1}},
        {"shrink back into place",
         {1, 2, 3},
         [](List& l) {
             l.resize(1);
             // One item is left after the resize, few enough for the place inside the list; it has
             // to come through with its value and a single owner there.
             l.shrink_to_fit();
         },
         {1}},
        {"shrink an emptied array",
         {1, 2},
         [](List& l) {
             l.clear();
             l.shrink_to_fit();
         },
         {}},
        {"room reserved, then filled",
         {},
         [](List& l) {
             // Room without items: the list must still count as empty here, and the three items
             // then go in from the first place on.
             l.reserve(3);
             Fill(l, {1, 2, 3});
         },
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List list;
        Fill(list, c.start);
        // A second owner of the first item, taken before the edit so its count can be read
        // afterwards.
        const Item first = list.empty() ? nullptr : list.front();
        c.edit(list);
        EXPECT_EQ(Values(list), c.result);
        EXPECT_EQ(list.size(), c.result.size());
        EXPECT_EQ(list.empty(), c.result.empty());
        EXPECT_GE(list.capacity(), list.size());
        if (first) {
            const bool kept = std::find(list.begin(), list.end(), first) != list.end();
            // Two owners if the item is still listed, this variable and the list, otherwise one. A
            // pointer left behind in a vacated place would keep the count at 2.
            EXPECT_EQ(first.use_count(), kept ? 2 : 1);
        }
        // Still a list to grow.
        list.push_back(std::make_shared<int>(9));
        EXPECT_EQ(*list.back(), 9);
        EXPECT_EQ(list.size(), c.result.size() + 1);
    }
}

TEST(FTSmallListTest, CopiesAreApartAndAtChecksTheIndex)
{
    // One item starts in place and three start in an array. Pushing onto the copy of the first
    // takes that copy across the boundary.
    for (const std::vector<int>& values : {std::vector<int>{1}, std::vector<int>{1, 2, 3}}) {
        List list;
        Fill(list, values);
        List copy = list;
        copy.push_back(std::make_shared<int>(4));
        EXPECT_EQ(Values(list), values);
        list = copy;
        copy.clear();
        EXPECT_EQ(list.size(), values.size() + 1);
        // The old size is the index of the added item: 1 for the short list, 3 for the long one.
        EXPECT_EQ(*list.at(values.size()), 4);
        EXPECT_TRUE(copy.empty());
        EXPECT_THROW(copy.at(0), std::out_of_range);
        // The size itself is the first index out of range.
        EXPECT_THROW(list.at(list.size()), std::out_of_range);
    }
}

} // namespace
