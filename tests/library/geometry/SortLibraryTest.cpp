/*
 * Checks an in-place sort that moves a companion array along with the objects, together with the
 * comparator that places nil. Ranges of up to 11 objects are sorted by insertion, longer ones are
 * partitioned around a pivot, and a range whose depth budget is used up goes to a heap sort. Many
 * tests build numbered objects whose companion entries carry the same name, sort them, then check
 * the order and the pairing. Comparators that give constant answers, record calls or throw make
 * the chosen path and the internal checks visible. Both ends of a range are inclusive.
 */
#include "library/geometry/VizuComparator.h"
#include "library/geometry/VizuSortLibrary.h"
#include "library/geometry/VizuSortLibraryException.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QRandomGenerator>
#include <QString>
#include <stdexcept>
#include <vector>

namespace {

using ObjectArray = VizuSortLibrary::ObjectArray;
using CompanionArray = VizuSortLibrary::CompanionArray;

// A comparable test object: ordered by its key, named for the companion array.
class Item : public VizuComparableObj
{
public:
    Item(int key, QString name) : m_key(key), m_name(std::move(name)) {}
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override
    {
        // The keys used here lie between -6 and 100000, so the difference cannot overflow and its
        // sign gives the order. The other object must be a live Item, since the cast result is
        // used at once; VizuComparator deals with nil before it asks an object.
        return m_key - std::dynamic_pointer_cast<Item>(other)->m_key;
    }
    int Key() const { return m_key; }
    const QString& Name() const { return m_name; }

private:
    int m_key;
    QString m_name;
};

// The application's kind of comparator: VizuComparator behind VizuComparatorObj.
class ItemComparator : public VizuComparator, public VizuComparatorObj
{
public:
    using Hook = std::function<void(const ObjectPtr&, const ObjectPtr&)>;
    explicit ItemComparator(Hook hook = {}) : m_hook(std::move(hook)) {}
    int32_t Compare(const ObjectPtr& a, const ObjectPtr& b) override
    {
        if (m_hook) m_hook(a, b);
        // The cast leaves a nil as nil, so VizuComparator gets to place it. The qualified name
        // picks the base method, which the overloads declared here would otherwise hide.
        return VizuComparator::Compare(std::dynamic_pointer_cast<VizuComparableObj>(a),
                                       std::dynamic_pointer_cast<VizuComparableObj>(b));
    }
    int32_t Compare(const ObjectPtr&, const QString&) override { return 0; }

private:
    Hook m_hook;
};

// A comparator answering one fixed value for every pair.
class ConstantComparator : public VizuComparatorObj
{
public:
    explicit ConstantComparator(int32_t answer) : m_answer(answer) {}
    // An answer of 0 is a valid order in which all objects are equal. With 1 or -1, both (a, b)
    // and (b, a) get the same sign, which no ordering can satisfy, so such a comparator serves to
    // make the sort's own checks fail.
    int32_t Compare(const ObjectPtr&, const ObjectPtr&) override { return m_answer; }
    int32_t Compare(const ObjectPtr&, const QString&) override { return m_answer; }

private:
    int32_t m_answer;
};

// The two arrays run in parallel: entry i of companion belongs to the object at i, before and
// after a sort.
struct Arrays
{
    ObjectArray obj;
    CompanionArray companion;
};

// Names are the starting positions, so after a sort a name tells where an object came from: keys
// 5, 3 give the names 0 and 1.
Arrays MakeArrays(const std::vector<int>& keys)
{
    Arrays a;
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString name = QString::number(i);
        a.obj.push_back(std::make_shared<Item>(keys[i], name));
        a.companion.emplace_back(name);
    }
    return a;
}

std::shared_ptr<Item> AsItem(const ObjectPtr& o)
{
    return std::dynamic_pointer_cast<Item>(o);
}

// The fixed seed gives the same keys on every run. Keys run from 0 to range - 1, so a range far
// below n produces many duplicates.
std::vector<int> RandomKeys(int n, int range, quint32 seed)
{
    QRandomGenerator rng(seed);
    std::vector<int> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(static_cast<int>(rng.bounded(range)));
    return keys;
}

// The companion entry at i still names the object at i.
void ExpectCompanionFollows(const Arrays& a)
{
    ASSERT_EQ(a.obj.size(), a.companion.size());
    for (size_t i = 0; i < a.obj.size(); ++i) {
        const auto item = AsItem(a.obj[i]);
        ASSERT_TRUE(item) << "position " << i;
        EXPECT_EQ(a.companion[i].ToText(), item->Name()) << "position " << i;
    }
}

// Only the sort library's exception is turned into text; any other type passes through to the
// test.
QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VizuSortLibraryException& e) {
        return e.Message();
    }
    return QStringLiteral("<nothing raised>");
}

struct SizeCase
{
    int n;
    int keyRange;
};

class SortSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(SortSizeTest, SortsAndCarriesTheCompanionArray)
{
    const SizeCase param = GetParam();
    Arrays a = MakeArrays(RandomKeys(param.n, param.keyRange, 1000u + static_cast<quint32>(param.n)));
    const auto c = std::make_shared<ItemComparator>();
    VizuSortLibrary::SortWith(a.obj, a.companion, c);
    for (size_t i = 1; i < a.obj.size(); ++i)
        ASSERT_LE(AsItem(a.obj[i - 1])->Key(), AsItem(a.obj[i])->Key()) << "position " << i;
    ExpectCompanionFollows(a);
}

// The sizes sit on both sides of the switches: 11 is the last size sorted by insertion and 12 the
// first that is partitioned; 41 takes its pivot from three samples and 42 from nine. Narrow key
// ranges, such as 7 keys for 1000 objects, force many equal keys.
INSTANTIATE_TEST_SUITE_P(Sizes, SortSizeTest,
                         ::testing::Values(SizeCase{0, 10}, SizeCase{1, 10}, SizeCase{2, 10}, SizeCase{11, 3},
                                           SizeCase{12, 3}, SizeCase{41, 5}, SizeCase{42, 5},
                                           SizeCase{100, 1000}, SizeCase{1000, 7}, SizeCase{5000, 100000}));

TEST(SortLibraryTest, WorkedExampleOfTwelveAlternatingKeys)
{
    // a to l with the keys 2, 1, 2, 1, ...; pivot f.
    std::vector<int> keys;
    Arrays a;
    const QString names = QStringLiteral("abcdefghijkl");
    for (int i = 0; i < 12; ++i) {
        const QString name(names[i]);
        a.obj.push_back(std::make_shared<Item>(i % 2 == 0 ? 2 : 1, name));
        a.companion.emplace_back(name);
    }
    VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ItemComparator>());
    QString order;
    for (const auto& o : a.obj)
        order += AsItem(o)->Name();
    // The six objects with key 1 come first and keep their order. Those with key 2 end up as a g c
    // k e i instead of a c e g i k, so a partitioned sort is not stable.
    EXPECT_EQ(order, QStringLiteral("bdfhjlagckei"));
    ExpectCompanionFollows(a);
}

TEST(SortLibraryTest, SubRangeLeavesTheRestAlone)
{
    Arrays a = MakeArrays({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6});
    VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ItemComparator>(), 2, 14);
    const std::vector<int> expected{9, 8, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, -6};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AsItem(a.obj[i])->Key(), expected[i]) << "position " << i;
    ExpectCompanionFollows(a);
}

struct RequireCase
{
    const char* label;
    int n;
    int companionN;
    bool comparator;
    int firstIndex;
    int lastIndex; // -100 stands for the length of obj
    const char* condition;
};

class SortRequireTest : public ::testing::TestWithParam<RequireCase>
{
};

TEST_P(SortRequireTest, RaisesBeforeAnythingMoves)
{
    const RequireCase p = GetParam();
    Arrays a = MakeArrays(RandomKeys(p.n, 50, 7u));
    a.companion.resize(static_cast<size_t>(p.companionN), Variant(QStringLiteral("extra")));
    // The copy shares the objects themselves, so comparing it later shows a change of order, not
    // of content.
    const Arrays before = a;
    const std::shared_ptr<VizuComparatorObj> c =
        p.comparator ? std::make_shared<ItemComparator>() : std::shared_ptr<VizuComparatorObj>();
    const int last = p.lastIndex == -100 ? p.n : p.lastIndex;
    EXPECT_EQ(MessageOf([&] { VizuSortLibrary::SortWith(a.obj, a.companion, c, p.firstIndex, last); }),
              QStringLiteral("Precondition failure in VizuSortLibrary. SortWith: ") +
                  QLatin1String(p.condition));
    EXPECT_EQ(a.obj, before.obj);
    ASSERT_EQ(a.companion.size(), before.companion.size());
    for (size_t i = 0; i < a.companion.size(); ++i)
        EXPECT_EQ(a.companion[i].ToText(), before.companion[i].ToText());
}

// The first case breaks several conditions at once, with no comparator, a first index of -1 and 4
// companions for 5 objects. Its message names the comparator, which fixes that check as the
// earliest of them. A last index of 5 is refused for 5 objects because the highest position is 4.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SortRequireTest,
    ::testing::Values(RequireCase{"NoComparatorFirst", 5, 4, false, -1, 4, "c <> nil"},
                      RequireCase{"FirstIndexMinusOne", 5, 5, true, -1, 4, "firstIndex > -1"},
                      RequireCase{"LastIndexIsLength", 5, 5, true, 0, -100, "lastIndex <= UBound(obj)"},
                      RequireCase{"CompanionShorter", 5, 4, true, 0, 4, "lists don't match in size"},
                      RequireCase{"CompanionLonger", 5, 6, true, 0, 4, "lists don't match in size"},
                      RequireCase{"CompanionEmpty", 5, 0, true, 0, 4, "lists don't match in size"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SortLibraryTest, EmptyAndReversedRangesMoveNothing)
{
    Arrays empty;
    EXPECT_NO_THROW(
        VizuSortLibrary::SortWith(empty.obj, empty.companion, std::make_shared<ItemComparator>()));

    // A range that ends before it starts counts as empty, even when its first index is 5 in an
    // array of 5 objects and so lies past the end.
    for (const auto& [first, last] : std::vector<std::pair<int, int>>{{3, 1}, {5, 2}}) {
        Arrays a = MakeArrays({5, 4, 3, 2, 1});
        const ObjectArray before = a.obj;
        EXPECT_NO_THROW(
            VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ItemComparator>(), first, last));
        EXPECT_EQ(a.obj, before);
        ExpectCompanionFollows(a);
    }
}

TEST(SortLibraryTest, ElevenEqualObjectsKeepTheirOrderByInsertion)
{
    Arrays a = MakeArrays({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ItemComparator>());
    // Odd positions held key 0 and even ones key 1, and within each key the starting positions
    // still rise, so insertion is stable.
    const QStringList expected{"1", "3", "5", "7", "9", "0", "2", "4", "6", "8", "10"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AsItem(a.obj[static_cast<size_t>(i)])->Name(), expected[i]);
}

TEST(SortLibraryTest, AllEqualComparatorLeavesEveryRangeUnchanged)
{
    for (int n : {5, 12, 41, 42, 300}) {
        Arrays a = MakeArrays(RandomKeys(n, 1000, 3u));
        const ObjectArray before = a.obj;
        VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ConstantComparator>(0));
        EXPECT_EQ(a.obj, before) << n << " objects";
    }
}

TEST(SortLibraryTest, AlwaysOneFailsAfterTheFirstInsertion)
{
    // The answer 1 says that the first object belongs after the second, so the two are exchanged.
    // The check of this pair then gets 1 again and fails, which ends the sort with only the first
    // two moved. Sizes from 2 to 11 all take the insertion path.
    for (int n = 2; n <= 11; ++n) {
        Arrays a = MakeArrays(RandomKeys(n, 1000, 5u));
        const ObjectArray before = a.obj;
        EXPECT_EQ(MessageOf([&] {
                      VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ConstantComparator>(1));
                  }),
                  QStringLiteral("Assertion failure in VizuSortLibrary. InsertionSortWith: "
                                 "IsSorted(obj, firstIndex, insertionElementIndex)"));
        EXPECT_EQ(a.obj[0], before[1]);
        EXPECT_EQ(a.obj[1], before[0]);
        ExpectCompanionFollows(a);
    }
}

TEST(SortLibraryTest, FailedCheckLeavesBothArraysPermutedAlike)
{
    // An inconsistent comparator over a partitioned range: whichever check fails,
    // the arrays hold the same objects, still paired with their companions.
    Arrays a = MakeArrays(RandomKeys(60, 1000, 11u));
    const ObjectArray before = a.obj;
    EXPECT_THROW(VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ConstantComparator>(-1)),
                 VizuSortLibraryException);
    EXPECT_TRUE(VizuSortLibrary::IsPermutation(a.obj, before, 0, 59));
    ExpectCompanionFollows(a);
}

TEST(SortLibraryTest, ComparatorExceptionsPassThrough)
{
    Arrays a = MakeArrays(RandomKeys(30, 1000, 13u));
    const auto c = std::make_shared<ItemComparator>(
        [](const ObjectPtr&, const ObjectPtr&) { throw std::runtime_error("comparator failed"); });
    EXPECT_THROW(VizuSortLibrary::SortWith(a.obj, a.companion, c), std::runtime_error);
}

TEST(SortLibraryTest, PivotOfFortyOneIsMedianOfEndsAndMiddle)
{
    // Ascending keys: each MedianOf3 takes two comparisons, and its result is the middle sample.
    std::vector<int> keys;
    for (int i = 0; i < 50; ++i)
        keys.push_back(i);
    Arrays a = MakeArrays(keys);
    std::vector<int> touched;
    const auto c = std::make_shared<ItemComparator>([&](const ObjectPtr& x, const ObjectPtr& y) {
        if (touched.size() < 4) {
            touched.push_back(AsItem(x)->Key());
            touched.push_back(AsItem(y)->Key());
        }
    });
    VizuSortLibrary::SortWith(a.obj, a.companion, c, 3, 43);
    // Positions equal keys here. Positions 3 to 43 are 41 objects with the middle at (3 + 43) / 2
    // = 23, so the samples are 3, 23 and 43.
    EXPECT_EQ(touched, (std::vector<int>{3, 23, 23, 43}));
}

TEST(SortLibraryTest, PivotOfFortyTwoIsMedianOfMedians)
{
    std::vector<int> keys;
    for (int i = 0; i < 50; ++i)
        keys.push_back(i);
    Arrays a = MakeArrays(keys);
    std::vector<int> touched;
    const auto c = std::make_shared<ItemComparator>([&](const ObjectPtr& x, const ObjectPtr& y) {
        // Eight comparisons are recorded as two keys each: two for each of the three groups of
        // samples and two for the median of their medians, 6 + 2 = 8.
        if (touched.size() < 16) {
            touched.push_back(AsItem(x)->Key());
            touched.push_back(AsItem(y)->Key());
        }
    });
    VizuSortLibrary::SortWith(a.obj, a.companion, c, 3, 44);
    // s = 5: samples 3, 8, 13 | 18, 23, 28 | 33, 38, 44; then the medians 8, 23, 38.
    EXPECT_EQ(touched, (std::vector<int>{3, 8, 8, 13, 18, 23, 23, 28, 33, 38, 38, 44, 8, 23, 23, 38}));
}

TEST(SortLibraryTest, HeapSortStaysInsideItsRange)
{
    // A depth budget of 0 sends the range to the heap sort; the objects just
    // outside the range must never be compared.
    std::vector<int> keys = RandomKeys(40, 20, 17u);
    Arrays a = MakeArrays(keys);
    const ObjectPtr before = a.obj[4];
    const ObjectPtr after = a.obj[35];
    // Neighbours are recognised by pointer, since with 40 keys drawn from only 20 values an object
    // inside the range can have the same key. An exception thrown here is not caught by the test
    // and so fails it.
    const auto c = std::make_shared<ItemComparator>([&](const ObjectPtr& x, const ObjectPtr& y) {
        if (x == before || y == before || x == after || y == after)
            throw std::logic_error("compared outside the range");
    });
    VizuSortLibrary::pIntroSortWith(a.obj, a.companion, c, 5, 34, 0);
    for (int i = 6; i <= 34; ++i)
        ASSERT_LE(AsItem(a.obj[static_cast<size_t>(i - 1)])->Key(),
                  AsItem(a.obj[static_cast<size_t>(i)])->Key());
    ExpectCompanionFollows(a);
}

TEST(SortLibraryTest, HeapSortOfOneObjectOrNoneChecksNothingMore)
{
    Arrays a = MakeArrays({3, 1});
    EXPECT_NO_THROW(
        VizuSortLibrary::HeapSortWith(a.obj, a.companion, std::make_shared<ConstantComparator>(1), 1, 1));
    EXPECT_EQ(MessageOf([&] { VizuSortLibrary::HeapSortWith(a.obj, a.companion, nullptr, 0, 1); }),
              QStringLiteral("Assertion failure in VizuSortLibrary. HeapSortWith: c <> nil"));
}

TEST(SortLibraryTest, DepthBudgets)
{
    // The budgets match twice the base 2 logarithm of n, cut to a whole number after the doubling:
    // n = 3 gives 3.17 and so 3, where cutting first would give 2. Sizes 0 and 1 get 0.
    const std::vector<std::pair<int, int>> cases{{0, 0},  {1, 0},   {2, 2},    {3, 3},     {12, 7},
                                                 {16, 8}, {42, 10}, {100, 13}, {1000, 19}, {1024, 20}};
    for (const auto& [n, budget] : cases)
        EXPECT_EQ(VizuSortLibrary::DepthBudget(n), budget) << "n = " << n;
}

TEST(SortLibraryTest, IsPermutationCountsByIdentity)
{
    const Arrays a = MakeArrays({1, 2, 3});
    const ObjectPtr nil;
    struct Case
    {
        const char* label;
        ObjectArray obj;
        ObjectArray copy;
        bool expected;
    };
    // Each object must occur equally often on both sides, and an equal key does not make another
    // object a match. Nil counts like an object: in the last case it occurs twice on one side and
    // once on the other.
    const std::vector<Case> cases{
        {"same", a.obj, a.obj, true},
        {"reordered", {a.obj[2], a.obj[0], a.obj[1]}, a.obj, true},
        {"duplicate for another", {a.obj[0], a.obj[0], a.obj[2]}, a.obj, false},
        {"equal key, other object", {std::make_shared<Item>(1, "x"), a.obj[1], a.obj[2]}, a.obj, false},
        {"nil as a key", {nil, a.obj[1], nil}, {a.obj[1], nil, nil}, true},
        {"nil missing", {nil, a.obj[1], nil}, {a.obj[1], nil, a.obj[0]}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VizuSortLibrary::IsPermutation(c.obj, c.copy, 0, 2), c.expected) << c.label;
}

TEST(SortLibraryTest, IsSortedRequiresItsInput)
{
    const Arrays a = MakeArrays({1, 2});
    EXPECT_EQ(MessageOf([&] { VizuSortLibrary::IsSorted(a.obj, std::make_shared<ItemComparator>(), 0, 2); }),
              QStringLiteral("Precondition failure in VizuSortLibrary. IsSorted: lastIndex <= UBound(obj)"));
}

TEST(ComparatorTest, NilOrdersAfterEveryObject)
{
    VizuComparator c;
    const auto one = std::make_shared<Item>(1, "one");
    const auto eight = std::make_shared<Item>(8, "eight");
    const std::shared_ptr<VizuComparableObj> nil;
    EXPECT_EQ(c.Compare(nil, nil), 1);
    EXPECT_EQ(c.Compare(nil, one), 1);
    EXPECT_EQ(c.Compare(one, nil), -1);
    EXPECT_EQ(c.Compare(one, eight), -7); // the object's own answer, unchanged
    EXPECT_EQ(c.Compare(eight, one), 7);
}

TEST(ComparatorTest, SingleNilSortsToTheEndTwoNilsCannotBeSorted)
{
    Arrays a = MakeArrays({4, 2, 3, 1});
    a.obj.insert(a.obj.begin() + 1, nullptr);
    a.companion.insert(a.companion.begin() + 1, Variant(QStringLiteral("nil")));
    VizuSortLibrary::SortWith(a.obj, a.companion, std::make_shared<ItemComparator>());
    EXPECT_EQ(a.obj.back(), nullptr);
    EXPECT_EQ(a.companion.back().ToText(), QStringLiteral("nil"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AsItem(a.obj[static_cast<size_t>(i)])->Key(), i + 1);

    Arrays b = MakeArrays({4, 2, 3});
    b.obj.push_back(nullptr);
    b.obj.insert(b.obj.begin(), nullptr);
    // Without matching sizes the sort would raise the same exception type for its size condition.
    // With them the failure comes from the two nils, for which Compare gives 1 in both directions,
    // so no order passes the sortedness check.
    b.companion.resize(5);
    EXPECT_THROW(VizuSortLibrary::SortWith(b.obj, b.companion, std::make_shared<ItemComparator>()),
                 VizuSortLibraryException);
}

} // namespace
