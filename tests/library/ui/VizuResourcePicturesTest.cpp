// The picture resources, loaded once from the program's resources folder.
#include "library/ui/VizuResourcePictures.h"

#include <gtest/gtest.h>

TEST(VizuResourcePictures, TheLockIsADarkPadlockOnAClearGround)
{
    const QImage& lock = VizuResourcePictures::img_locked();
    ASSERT_FALSE(lock.isNull());
    EXPECT_EQ(lock.size(), QSize(96, 96));
    EXPECT_EQ(&lock, &VizuResourcePictures::img_locked());
    EXPECT_EQ(lock.pixelColor(2, 2).alpha(), 0);
    // The body below, the shackle above, the keyhole clear.
    EXPECT_EQ(lock.pixelColor(30, 80).alpha(), 255);
    EXPECT_LT(lock.pixelColor(30, 80).lightness(), 60);
    EXPECT_EQ(lock.pixelColor(48, 19).alpha(), 255);
    EXPECT_EQ(lock.pixelColor(48, 62).alpha(), 0);
}
