/*
 * Checks the holder of a font name: copies, assignments and moves must keep the text readable for
 * as long as one holder is left, and a name that everyone dropped can be taken again. A second
 * test does the same from several threads at once.
 */
#include "textkit/runs/FTFontName.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

TEST(FTFontNameTest, HoldersShareANameUntilTheLastGoes)
{
    EXPECT_TRUE(FTFontName().isEmpty());
    EXPECT_TRUE(FTFontName(QString()).isEmpty());
    EXPECT_EQ(FTFontName().text(), QString());

    // The optional lets the first holder be destroyed in mid-test, by reset.
    std::optional<FTFontName> first(FTFontName(QStringLiteral("Body Sans")));
    FTFontName copy = *first;
    FTFontName other(QStringLiteral("Heading Serif"));
    other = copy;
    first.reset();
    EXPECT_EQ(copy.text(), QStringLiteral("Body Sans"));
    EXPECT_EQ(other.text(), QStringLiteral("Body Sans"));

    FTFontName moved = std::move(copy);
    EXPECT_TRUE(copy.isEmpty()); // NOLINT(bugprone-use-after-move): a moved name is none
    EXPECT_EQ(moved.text(), QStringLiteral("Body Sans"));
    moved = FTFontName();
    // By now this is the only holder of "Body Sans", so a self-assignment that let go before
    // taking hold would lose the text.
    other = other;
    EXPECT_EQ(other.text(), QStringLiteral("Body Sans"));
    other = FTFontName(QStringLiteral("Heading Serif"));

    // Once every holder let go, the same name is held anew.
    EXPECT_EQ(FTFontName(QStringLiteral("Body Sans")).text(), QStringLiteral("Body Sans"));
}

TEST(FTFontNameTest, ThreadsTakeAndDropTheSameNames)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int n = 0; n < 20000; ++n) {
                // Odd rounds take one name and even rounds the other, so all four threads keep
                // meeting on the same two names.
                const FTFontName name(n % 2 ? QStringLiteral("Body Sans") : QStringLiteral("Caption"));
                FTFontName copy = name;
                if (copy.text().isEmpty()) ADD_FAILURE() << "a name held lost its text";
            }
        });
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace
