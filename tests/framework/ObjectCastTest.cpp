/*
 * Checks that ObjectCast::Cast gives the same answer as dynamic_cast over class trees that join
 * Object virtually. The small classes build the trees: single branches, two branches joined in one
 * object, and one object that holds a base twice. The tests compare raw pointers in a single
 * thread, then the ownership of shared pointers, then raw pointers from several threads at once.
 */
#include "framework/ObjectCast.h"

#include "framework/Object.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

class Named : public virtual Object
{
public:
    virtual int Name() const = 0;
};

class Counted : public virtual Object
{
public:
    int count = 0;
};

class Other : public virtual Object
{
};

// Object is a virtual base of both branches, so there is one Object inside and the conversion to
// Object* is unambiguous. static_cast cannot go back down from a virtual base, so the way down has
// to be found at run time.
class Both : public Named, public Counted
{
public:
    explicit Both(int name) : m_name(name) {}
    int Name() const override { return m_name; }

private:
    int m_name;
};

class BothAndMore : public Both, public Other
{
public:
    BothAndMore() : Both(7) {}
};

// Counted twice, not virtually: a cast to it is ambiguous.
class CountedA : public Counted
{
};

class CountedB : public Counted
{
};

class Ambiguous : public CountedA, public CountedB
{
};

// Every cast answers what dynamic_cast answers, the first time (when the
// class is looked up) and every time after (when the stored place is used).
template <typename To, typename From> void ExpectSameAsDynamicCast(From* from)
{
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(ObjectCast::Cast<To>(from), dynamic_cast<To*>(from)) << "round " << round;
}

TEST(ObjectCast, AnswersAsDynamicCastDoes)
{
    Both both(1);
    BothAndMore more;
    Ambiguous ambiguous;
    std::vector<Object*> objects{&both, &more, &ambiguous};
    for (Object* object : objects) {
        ExpectSameAsDynamicCast<Named>(object);
        ExpectSameAsDynamicCast<Counted>(object);
        ExpectSameAsDynamicCast<Other>(object);
        ExpectSameAsDynamicCast<Both>(object);
    }
    // The source is now a Named* instead of an Object*, so the cast to Counted goes sideways from
    // one branch to its sibling.
    Named* named = &more;
    ExpectSameAsDynamicCast<Counted>(named);
    ExpectSameAsDynamicCast<Other>(named);
    EXPECT_EQ(ObjectCast::Cast<Counted>(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(ObjectCast::Cast<Counted>(static_cast<Object*>(&ambiguous)), nullptr);
}

TEST(ObjectCast, SharedPointersShareOwnership)
{
    const std::shared_ptr<Object> object = std::make_shared<Both>(3);
    const auto counted = ObjectCast::Cast<Counted>(object);
    ASSERT_TRUE(counted);
    counted->count = 5;
    // Both pointers share one control block, so the count is 2 until the next cast adds a third
    // owner.
    EXPECT_EQ(object.use_count(), 2);
    const auto named = ObjectCast::Cast<Named>(counted);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Name(), 3);
    EXPECT_EQ(dynamic_cast<Counted*>(named.get())->count, 5);
    EXPECT_FALSE(ObjectCast::Cast<Other>(object));
}

TEST(ObjectCast, ThreadsEachFindTheSamePlaces)
{
    std::vector<std::unique_ptr<Both>> objects;
    // Odd numbers make a BothAndMore and even ones a Both, 25 of each, so the cast to Other
    // switches between a pointer and null from one object to the next.
    for (int i = 0; i < 50; ++i)
        objects.push_back(i % 2 ? std::make_unique<BothAndMore>() : std::make_unique<Both>(i));
    std::vector<std::thread> threads;
    // Atomic because four threads may add to it at once. 4 threads x 100 rounds x 50 objects x 2
    // casts make 40,000 comparisons, and none may differ.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 100; ++round)
                for (const auto& both : objects) {
                    Object* object = both.get();
                    if (ObjectCast::Cast<Counted>(object) != dynamic_cast<Counted*>(object)) ++wrong;
                    if (ObjectCast::Cast<Other>(object) != dynamic_cast<Other*>(object)) ++wrong;
                }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
