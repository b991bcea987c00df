// The document's pictures as objects: the picture under a point or at a
// position, the page and paragraph holding one, and the resize picture with
// its paragraph and the handle under the pointer.

#include "framework/Variant.h"
#include "PagedTestSupport.h"
#include "textkit/lines/FTPage.h"

#include <string_view>

namespace {

using kittest::PagedFixture;

class FTResizePicturesTest : public PagedFixture
{
protected:
    // "en", a picture 30 by 12 and "d" in P4 (page 2), drawn with its
    // baseline at page y 100 after "en".
    void SetUp() override
    {
        PagedFixture::SetUp();
        holder = document->getParagraph(4);
        Fill(holder, QStringLiteral("en|d"));
        picture = PictureOf(30, 12);
        holder->insertObject(1, picture, true);
        holder->updatePositions(true);
        Plain(*holder);
        holder->composeLines(0);
        // Emptying the paragraph took its slice off page 2.
        holder->addFullProxy(2, 15.0);
        document->getPage(2)->addParagraph(holder->getProxyItem(0));
        View(FormattedText::ViewMode::Page, 1.0);
        Drawn(40, 40,
              [&](FTGraphics& g) { picture->drawForeground(g, 2, kLeft + 12, 100, 0, 200, 0, 0, false, 1); });
        top = 100 - Variant::DoubleToInt32(picture->getHeight(1.0));
    }

    // A control point at page 2's point.
    static int32_t OnPage2(int32_t y) { return 2 * kPitch + y; }

    FTParagraphPtr holder;
    std::shared_ptr<FTPicture> picture;
    int32_t top = 0;
};

TEST_F(FTResizePicturesTest, PicturesAtPositions)
{
    ASSERT_EQ(kittest::DocumentFixture::Describe(*holder),
              QStringLiteral("en|") + kPicture + QStringLiteral("|d"));
    const auto at = [&](int32_t offset) {
        return document->getPictureAtOffset(FTInsertionOffset(document, 4, offset, false));
    };
    EXPECT_FALSE(at(2)) << "the character before is text";
    EXPECT_EQ(at(3), picture);
    EXPECT_EQ(document->findParagraphContainingPicture(picture.get()), holder);
    EXPECT_EQ(document->findPageContainingPicture(picture.get()), document->getPage(2));
    EXPECT_FALSE(document->findPageContainingPicture(nullptr));
    EXPECT_FALSE(document->findPageContainingPicture(Picture().get())) << "held by no page";
    EXPECT_THROW(document->getPictureAtOffset(FTInsertionOffset(document, 9, 0, false)), FTException);

    Fill(holder, kPicture + QStringLiteral("|d"));
    EXPECT_TRUE(document->getPictureAtOffset(FTInsertionOffset(document, 4, 0, false)))
        << "a leading picture";
}

TEST_F(FTResizePicturesTest, PointsOnPictures)
{
    FTParagraphPtr paragraph = document->getParagraph(0);
    FTPicturePtr found = picture;
    struct Case
    {
        const char* where;
        int32_t x, y;
        bool hit;
        bool touched; // the out values written
    };
    const Case cases[] = {
        {"on the picture", kLeft + 14, OnPage2(top + 2), true, true},
        {"on the slice beside the picture", kLeft + 2, OnPage2(top + 2), false, true},
        {"right of the page", 217, OnPage2(top + 2), false, false},
        {"below the last visible page", kLeft + 14, OnPage2(top + 2), false, false},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr before = document->getParagraph(0);
        paragraph = before;
        found = Picture();
        const FTPicturePtr untouched = found;
        const int32_t height = std::string_view(c.where) == "below the last visible page" ? 100 : 3000;
        EXPECT_EQ(document->isPointInPicture(c.x, c.y, 0, height, paragraph, found), c.hit) << c.where;
        if (c.hit) {
            EXPECT_EQ(found, picture) << c.where;
            EXPECT_EQ(paragraph, holder) << c.where;
        } else if (c.touched) {
            EXPECT_FALSE(found || paragraph) << c.where;
        } else {
            EXPECT_EQ(found, untouched) << c.where;
            EXPECT_EQ(paragraph, before) << c.where;
        }
    }
    document->clearPages();
    EXPECT_FALSE(document->isPointInPicture(kLeft + 14, OnPage2(top + 2), 0, 3000, paragraph, found));
}

TEST_F(FTResizePicturesTest, TheResizePictureAndItsHandle)
{
    EXPECT_EQ(document->getResizeHandle(), 0);
    document->setResizePicture(picture, holder, kLeft + 12 + 25, OnPage2(top + 11));
    EXPECT_EQ(document->getResizePicture(), picture);
    EXPECT_EQ(document->getResizeParagraph(), holder);
    EXPECT_EQ(document->getResizeHandle(), FTPicture::kCornerHandle);
    EXPECT_TRUE(picture->isResizeMode());
    EXPECT_FALSE(document->isInResizeMode());
    EXPECT_EQ(Selection(), QStringLiteral("none")) << "the selection is not touched";

    document->clearResizePicture();
    EXPECT_FALSE(document->getResizePicture());
    EXPECT_TRUE(picture->isResizeMode()) << "the picture keeps its flag";
    document->findResizeModePicture(kLeft + 14, OnPage2(top + 2));
    EXPECT_EQ(document->getResizePicture(), picture) << "found again by its flag";
    EXPECT_EQ(document->getResizeHandle(), 0);

    document->setResizePicture();
    EXPECT_FALSE(picture->isResizeMode());
    EXPECT_EQ(document->getResizeHandle(), -1);
    document->findResizeModePicture(0, 0);
    EXPECT_FALSE(document->getResizePicture());
    EXPECT_EQ(document->getResizeHandle(), 0);
}

TEST_F(FTResizePicturesTest, ChosenPicturesMoveTheSelectionBehindThem)
{
    document->setResizePictureAtOffset(FTInsertionOffset(document, 4, 2, false));
    EXPECT_EQ(document->getResizePicture(), picture);
    EXPECT_EQ(document->getResizeHandle(), 0);
    EXPECT_EQ(Selection(), QStringLiteral("none")) << "a range of nothing is the caret";
    EXPECT_EQ(Caret(), QStringLiteral("(4, 3, False)"));

    document->setResizePictureAtOffset(FTInsertionOffset(document, 4, 0, false));
    EXPECT_FALSE(document->getResizePicture()) << "text after the position";
    EXPECT_EQ(document->getResizeHandle(), -1);
    EXPECT_TRUE(picture->isResizeMode()) << "no picture switched off";

    document->deselectResizePictures();
    EXPECT_TRUE(picture->isResizeMode()) << "nothing was set";
    document->setResizePicture(holder, 3, kLeft + 14, OnPage2(top + 2));
    EXPECT_EQ(document->getResizePicture(), picture);
    document->deselectAll();
    document->setResizePicture(holder, 3, kLeft + 14, OnPage2(top + 2));
    EXPECT_EQ(Selection(), QStringLiteral("none")) << "already the resize picture";
    document->setResizePicture(holder, 1, 0, 0);
    EXPECT_FALSE(document->getResizePicture()) << "a text item leaves resize mode";
    EXPECT_FALSE(picture->isResizeMode());

    document->setResizePicture(picture, holder);
    document->deselectResizePictures();
    EXPECT_FALSE(picture->isResizeMode());
    EXPECT_FALSE(document->getResizePicture());

    document->setResizePicture(picture, holder);
    document->selectAll();
    EXPECT_FALSE(document->getResizePicture()) << "selecting everything leaves resize mode";
}

TEST_F(FTResizePicturesTest, ReadOnlyChoosesNothing)
{
    control.ReadOnly = true;
    document->setResizePicture(picture, holder);
    document->setResizePicture(picture, holder, 0, 0);
    document->setResizePicture(holder, 3, 0, 0);
    document->setResizePictureAtOffset(FTInsertionOffset(document, 4, 2, false));
    EXPECT_FALSE(document->getResizePicture());
    EXPECT_FALSE(picture->isResizeMode());
    EXPECT_EQ(document->getResizeHandle(), 0);
}

TEST_F(FTResizePicturesTest, TheControlFindsAPicturesCorner)
{
    FTPagePtr page;
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_TRUE(control.findPictureCoordinates(picture, page, x, y));
    EXPECT_EQ(page, document->getPage(2));
    EXPECT_EQ(QPoint(x, y), QPoint(kLeft + 12, top));
    EXPECT_FALSE(control.findPictureCoordinates(Picture(), page, x, y));
    EXPECT_FALSE(page);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

} // namespace
