/*
 * Holds FTLazyList to the behaviour of a std::vector and checks the extra record that can travel
 * with its items. A table of edits compares contents after each operation, including those on a
 * list that has never held anything. Further tests cover the independence of copies and the stable
 * address of the vector returned by list(). The last one follows the extra record from its
 * defaults through edits, copies and assignments.
 */
#include "textkit/base/FTLazyList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Copies by way of begin() and end(), so iteration is tested apart from list(), also on a list
// with no items.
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
        // The lambdas capture nothing and so convert to plain function pointers, which lets each
        // case carry its own edit.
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
    // The copy grows to 1, 2, 3, is assigned back and is then cleared. The list must keep the
    // three items, so neither copying nor assigning may leave storage shared.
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
    // Held across all the rounds below, so an edit that replaced the vector instead of emptying it
    // would leave this reference dangling.
    const std::vector<int>& read = list.list();
    for (const auto& empty :
         {+[](FTLazyList<int>& l) { l.clear(); }, +[](FTLazyList<int>& l) { l.resize(0); },
          +[](FTLazyList<int>& l) { l = std::vector<int>(); }}) {
        // Gives each round something to remove; after the first round the list would otherwise be
        // empty already.
        list.push_back(3);
        empty(list);
        EXPECT_EQ(&list.list(), &read);
        EXPECT_TRUE(read.empty());
    }
}

// The extra record shares the list's block: made with it or when asked,
// kept through every edit of the items, copied with them, and read as its
// defaults before either is made.
TEST(FTLazyListTest, TheExtraRecordStaysWithTheList)
{
    struct Measured
    {
        // A default other than zero, so a record that was merely zeroed would not pass for a fresh
        // one.
        double width = -1.0;
    };
    using List = FTLazyList<int, Measured>;
    const struct
    {
        const char* name;
        void (*edit)(List&);
    } cases[] = {
        {"cleared", [](List& l) { l.clear(); }},
        {"resized to none", [](List& l) { l.resize(0); }},
        {"given other items",
         [](List& l) {
             l = std::vector<int>{5, 6};
         }},
        {"given no items", [](List& l) { l = std::vector<int>(); }},
        {"erased", [](List& l) { l.erase(l.begin()); }},
        {"pushed onto", [](List& l) { l.push_back(9); }},
    };
    for (const auto& c : cases) {
        List list;
        // Reading must not create the record: findExtra() on the next line still has to answer
        // null.
        EXPECT_EQ(list.readExtra().width, -1.0) << c.name;
        EXPECT_EQ(list.findExtra(), nullptr) << c.name;
        list.push_back(1);
        ASSERT_NE(list.findExtra(), nullptr) << c.name;
        EXPECT_EQ(list.readExtra().width, -1.0) << "made with its defaults: " << c.name;
        list.extra().width = 4.5;
        c.edit(list);
        EXPECT_EQ(list.readExtra().width, 4.5) << c.name;
        const List copy = list;
        // The copy was taken at 4.5, so the 7.0 written here must not show in it.
        list.extra().width = 7.0;
        EXPECT_EQ(copy.readExtra().width, 4.5) << "a copy's own: " << c.name;
        List assigned;
        assigned = copy;
        EXPECT_EQ(assigned.readExtra().width, 4.5) << c.name;
        // Assigning a list that has no record takes the record away, so the width falls from 4.5
        // back to -1.0. Assigning an empty vector, as in the table, keeps it.
        assigned = List();
        EXPECT_EQ(assigned.readExtra().width, -1.0) << "a list assigned none is as new: " << c.name;
    }
    // Asked for before any item, the record makes the list.
    List asked;
    // Writing through extra() creates the record but adds no item, so the list still counts as
    // empty.
    asked.extra().width = 2.0;
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(asked.readExtra().width, 2.0);
}

} // namespace
