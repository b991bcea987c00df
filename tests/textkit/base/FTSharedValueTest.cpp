#include "textkit/base/FTSharedValue.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

struct Look
{
    int size = 12;
    double indent = 0.0;
};

// A change reaches only the holder it was made through, whichever of the
// holders sharing a value makes it and however they came to share it; a
// change to what a member already holds keeps the value shared.
TEST(FTSharedValueTest, AChangeReachesOnlyItsHolder)
{
    const struct
    {
        const char* name;
        void (*share)(FTSharedValue<Look>& from, std::optional<FTSharedValue<Look>>& to);
    } ways[] = {
        {"copied",
         [](FTSharedValue<Look>& from, std::optional<FTSharedValue<Look>>& to) { to.emplace(from); }},
        {"assigned",
         [](FTSharedValue<Look>& from, std::optional<FTSharedValue<Look>>& to) {
             to.emplace(Look{30, 1.0});
             *to = from;
         }},
    };
    for (const auto& way : ways) {
        FTSharedValue<Look> first(Look{});
        std::optional<FTSharedValue<Look>> second;
        way.share(first, second);
        EXPECT_EQ(&*first, &**second) << way.name << ": shared";
        second->set(&Look::size, 12);
        EXPECT_EQ(&*first, &**second) << way.name << ": the same value stays shared";
        second->set(&Look::size, 14);
        EXPECT_EQ(first->size, 12) << way.name;
        EXPECT_EQ((*second)->size, 14) << way.name;
        first.set(&Look::indent, 2.5);
        EXPECT_EQ((*second)->indent, 0.0) << way.name;
        // The last holder left changes its value in place.
        const Look* kept = &**second;
        second->set(&Look::indent, -1.0);
        EXPECT_EQ(&**second, kept) << way.name;
        second.reset();
        EXPECT_EQ(first->size, 12) << way.name << ": a holder dropped leaves the value to the others";
        first = first;
        EXPECT_EQ(first->indent, 2.5) << way.name << ": assigned to itself";
    }
}

// Holders of one value made and dropped on several threads at once leave it
// whole to the one that stays.
TEST(FTSharedValueTest, HoldersComeAndGoOnAnyThread)
{
    const FTSharedValue<Look> kept(Look{18, 3.0});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&kept] {
            for (int n = 0; n < 20000; ++n) {
                FTSharedValue<Look> copy = kept;
                if (n % 2 == 0) copy.set(&Look::size, n);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kept->size, 18);
    EXPECT_EQ(kept->indent, 3.0);
}

} // namespace
