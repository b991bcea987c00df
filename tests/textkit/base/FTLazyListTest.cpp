#include "textkit/base/FTLazyList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Items(const FTLazyList<int>& list)
{
    return {list.begin(), list.end()};
}

TEST(FTLazyListTest, EditsAsAVectorDoesFromEmptyOn)
{
    const struct
    {
        const char* name;
        std::vector<int> start;
        void (*edit)(FTLazyList<int>&);
        std::vector<int> result;
    } cases[] = {
        {"insert into none", {}, [](FTLazyList<int>& l) { l.insert(l.begin(), 4); }, {4}},
        {"insert at the end", {1, 2}, [](FTLazyList<int>& l) { l.insert(l.end(), 3); }, {1, 2, 3}},
        {"insert in the middle", {1, 3}, [](FTLazyList<int>& l) { l.insert(l.begin() + 1, 2); }, {1, 2, 3}},
        {"erase one", {1, 2, 3}, [](FTLazyList<int>& l) { l.erase(l.begin() + 1); }, {1, 3}},
        {"erase a range",
         {1, 2, 3, 4},
         [](FTLazyList<int>& l) { l.erase(l.begin() + 1, l.end() - 1); },
         {1, 4}},
        {"erase nothing from none", {}, [](FTLazyList<int>& l) { l.erase(l.begin(), l.end()); }, {}},
        {"shrink", {1, 2, 3}, [](FTLazyList<int>& l) { l.resize(1); }, {1}},
        {"shrink to none", {1, 2}, [](FTLazyList<int>& l) { l.resize(0); }, {}},
        {"clear", {1, 2}, [](FTLazyList<int>& l) { l.clear(); }, {}},
        {"erase where",
         {1, 2, 3, 4},
         [](FTLazyList<int>& l) { l.eraseIf([](int n) { return n % 2 == 0; }); },
         {1, 3}},
        {"push onto none", {}, [](FTLazyList<int>& l) { l.push_back(7); }, {7}},
    };
    for (const auto& c : cases) {
        FTLazyList<int> list(c.start);
        c.edit(list);
        EXPECT_EQ(Items(list), c.result) << c.name;
        EXPECT_EQ(list.size(), c.result.size()) << c.name;
        EXPECT_EQ(list.empty(), c.result.empty()) << c.name;
        EXPECT_EQ(list.list(), c.result) << c.name;
    }
}

TEST(FTLazyListTest, CopiesAreApart)
{
    FTLazyList<int> list(std::vector<int>{1, 2});
    FTLazyList<int> copy = list;
    copy.push_back(3);
    list = copy;
    copy.clear();
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 3);
    EXPECT_EQ(list.at(1), 2);
    EXPECT_THROW(copy.at(0), std::out_of_range);
}

TEST(FTLazyListTest, AListOnceMadeStaysTheListRead)
{
    // As a vector's: emptied, it is still the list a reader holds.
    FTLazyList<int> list(std::vector<int>{1, 2});
    const std::vector<int>& read = list.list();
    for (const auto& empty :
         {+[](FTLazyList<int>& l) { l.clear(); }, +[](FTLazyList<int>& l) { l.resize(0); },
          +[](FTLazyList<int>& l) { l = std::vector<int>(); }}) {
        list.push_back(3);
        empty(list);
        EXPECT_EQ(&list.list(), &read);
        EXPECT_TRUE(read.empty());
    }
}

} // namespace
