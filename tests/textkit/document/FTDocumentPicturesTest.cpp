// The document fitting inline pictures into the text area.

#include "../pictures/PictureTestSupport.h"
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentPicturesTest : public kittest::DocumentFixture
{
protected:
    // A picture shown at the size at scale 1, whatever its fitted size.
    std::shared_ptr<FTPicture> PictureShownAt(QSize original, QSize shown)
    {
        auto picture = std::make_shared<FTPicture>(
            &control, kittest::Filled(original.width(), original.height(), Qt::green), true, false);
        // Sets the shown size apart from the size of the image, so a test can let the two differ.
        picture->setPictureSize(shown.width(), shown.height());
        return picture;
    }
    static QSize Shown(FTPicture& picture)
    {
        return {static_cast<int>(picture.getWidth(1.0, 0.0)), static_cast<int>(picture.getHeight(1.0))};
    }
};

TEST_F(FTDocumentPicturesTest, CheckPictureShrinksWhatTheHostLeavesIntoTheTextArea)
{
    // The text area of a letter page with margins of 1 inch: 468 × 648.
    const auto large = PictureShownAt({1000, 500}, {1000, 500});
    // The width decides: 468 / 1000 = 0.468 gives 468 × 234, and the same factor once more gives
    // 219.02 × 109.5, cut to 219 × 109.
    document->checkPicture(large);
    EXPECT_EQ(large->getOriginalPicture().size(), QSize(219, 109))
        << "the fitted picture, 468 × 234, by 0.468";
    EXPECT_EQ(Shown(*large), QSize(219, 109));

    const auto tall = PictureShownAt({100, 100}, {300, 700});
    // The shown width of 300 fits but the height of 700 does not. The factor comes from the shown
    // size and is applied to the image: 100 × 648 / 700 = 92.57, cut to 92.
    document->checkPicture(tall);
    EXPECT_EQ(tall->getOriginalPicture().size(), QSize(92, 92)) << "by 648 / 700";

    const auto small = PictureShownAt({300, 200}, {300, 200});
    document->checkPicture(small);
    EXPECT_EQ(small->getOriginalPicture().size(), QSize(300, 200)) << "never enlarged, nothing to shrink";

    int asked = 0;
    // Returning true tells the document that the host has dealt with the picture, which then keeps
    // its size.
    control.hostEvents().InsertImage = [&asked](const FTPicturePtr&) {
        ++asked;
        return true;
    };
    const auto taken = PictureShownAt({1000, 500}, {1000, 500});
    document->checkPicture(taken);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Shown(*taken), QSize(1000, 500)) << "the host took care of it";
    EXPECT_THROW(document->checkPicture(nullptr), FTException);
}

TEST_F(FTDocumentPicturesTest, CheckPictureSizesLimitsEveryParagraphsPictures)
{
    Build(QStringLiteral("a\nb"));
    const auto wide = PictureShownAt({100, 50}, {600, 300});
    const auto fine = PictureShownAt({100, 50}, {200, 100});
    const auto tall = PictureShownAt({100, 50}, {100, 900});
    // Added straight to the paragraphs, so the pictures still have their oversized dimensions when
    // checkPictureSizes runs.
    document->getParagraph(0)->addObjectFast(wide);
    document->getParagraph(1)->addObjectFast(fine);
    document->getParagraph(1)->addObjectFast(tall);
    document->checkPictureSizes();
    // The larger overshoot sets one factor for both sides: 468 / 600 = 0.78 turns 600 × 300 into
    // 468 × 234, and 648 / 900 = 0.72 turns 100 × 900 into 72 × 648.
    EXPECT_EQ(Shown(*wide), QSize(468, 234));
    EXPECT_EQ(Shown(*fine), QSize(200, 100));
    EXPECT_EQ(Shown(*tall), QSize(72, 648));
    // The resize mode must not stay on once the sizes are settled.
    EXPECT_FALSE(document->isInResizeMode());
}

} // namespace
