/*
 * Checks how pictures are fitted to the text area when constructed, how a size set by hand
 * replaces the fitted one, and how checkDimensions limits sizes by itself.
 */
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTPictureTest : public kittest::DocumentFixture
{
protected:
    std::shared_ptr<FTPicture> PictureOf(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::green);
        return std::make_shared<FTPicture>(&control, image, true, false);
    }
};

TEST_F(FTPictureTest, APictureIsFittedIntoTheTextArea)
{
    // The text area is 6.5 by 9 inches: 468 by 648 pixels.
    const std::shared_ptr<FTPicture> wide = PictureOf(600, 300);
    // 600 is reduced to 468, a factor of 0.78, so 300 becomes 234.
    EXPECT_EQ(wide->getPicture().size(), QSize(468, 234));
    EXPECT_EQ(wide->getOriginalPicture().size(), QSize(600, 300));
    EXPECT_EQ(wide->getLength(), 1);
    int32_t width = 0;
    int32_t height = 0;
    wide->setDescent(2.0);
    wide->getCurrentSize(width, height);
    // 234 plus twice the descent of 2.0 is 238.
    EXPECT_EQ(QSize(width, height), QSize(468, 238)) << "the height with twice the descent";

    wide->setPictureSize(300, 100);
    EXPECT_EQ(wide->getPicture().size(), QSize(300, 100)) << "a size of its own";
    wide->setPictureSize(468, 234);
    EXPECT_TRUE(wide->getScaledPicture().isNull()) << "back at the fitted size";

    const auto copy = wide->cloneAs<FTPicture>();
    EXPECT_EQ(copy->getId(), wide->getId());
    EXPECT_EQ(copy->getOriginalPicture().size(), QSize(600, 300));
    EXPECT_THROW(FTPicture(&control, QImage(), true, false), FTException);
}

TEST_F(FTPictureTest, LimitingASize)
{
    const std::shared_ptr<FTPicture> picture = PictureOf(200, 100); // height / width 0.5
    struct Case
    {
        QSize size;
        bool keep;
        QSize limited;
    };
    // Too large a height is limited first: 700 becomes 648 and the width follows as 648 / 0.5 =
    // 1296, even past its own limit. A size within the limits, such as 400 by 600, keeps its
    // proportions. A width of 2 becomes 3 and the height 1.5 is cut to 1.
    const Case cases[] = {
        {{600, 300}, true, {468, 234}},  {{300, 700}, true, {1296, 648}}, // the picture's proportions
        {{500, 2000}, true, {468, 234}}, {{400, 600}, true, {400, 600}},
        {{2, 50}, true, {3, 1}},         {{50, 1}, true, {6, 3}}, // the thin side becomes 3
        {{1, 1000}, false, {3, 648}},    {{500, 2}, false, {468, 3}},
    };
    for (const Case& c : cases) {
        int32_t width = c.size.width();
        int32_t height = c.size.height();
        picture->checkDimensions(width, height, 468, 648, c.keep);
        EXPECT_EQ(QSize(width, height), c.limited) << c.size.width() << "x" << c.size.height();
    }
    // A limit of 0 turns off the minimum as well, so the height of 1 stays.
    int32_t width = 5000;
    int32_t height = 1;
    picture->checkDimensions(width, height, 0, 648, true);
    EXPECT_EQ(QSize(width, height), QSize(5000, 1)) << "no limit";
}

} // namespace
