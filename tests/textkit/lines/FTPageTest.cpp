// A page and its slices: the normal view's stacking with its block index,
// finding the slice at a height or a point, moving the caret to the page's
// ends, and marking the paragraphs behind the slices.

#include "LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"

namespace {

using kittest::LineFixture;

class FTPageTest : public LineFixture
{
protected:
    // The paragraphs of the notation composed without spaces, each with one
    // slice over its lines on page 0, in order (the normal view's page).
    FTPagePtr NormalPage(const QString& notation)
    {
        const FTPagePtr page = document->addNewPage(0, false);
        for (const FTParagraphPtr& paragraph : Build(notation)) {
            Plain(*paragraph);
            paragraph->composeLines(0);
            paragraph->addFullProxy(0, -1.0);
            page->addParagraph(paragraph->getProxyItem(0));
        }
        return page;
    }

    static QString Repeated(const QString& line, int count)
    {
        QStringList lines;
        for (int index = 0; index < count; ++index)
            lines << line;
        return lines.join(QLatin1Char('\n'));
    }

    QString Caret() const { return document->getInsertionOffset()->dump(); }

    static std::vector<int32_t> IdsOnPage(const FTPage& page)
    {
        std::vector<int32_t> ids;
        for (int32_t index = 0; index < page.getParagraphCount(); ++index)
            ids.push_back(page.getParagraph(index)->getProxyId());
        return ids;
    }
};

TEST_F(FTPageTest, AnEmptyPage)
{
    FTPage page(&control);
    EXPECT_EQ(page.getParagraphCount(), 0);
    EXPECT_EQ(page.computePositions(), 0.0);
    EXPECT_EQ(page.getPositions(), std::vector<int32_t>{0});
    for (const int32_t y : {-5, 0, 300})
        EXPECT_EQ(page.findParagraphIndex(y), 0) << y;
    EXPECT_EQ(page.findParagraphPosition(0), 0);
    EXPECT_EQ(page.getFirstLineId(), -1);
    EXPECT_FALSE(page.isPointBeforeParagraphs(-100));
    EXPECT_FALSE(page.isPointAfterParagraphs(1000));
    EXPECT_FALSE(page.findParagraph(10, 10, 1.0, true));
    EXPECT_FALSE(page.containsPicture(*Picture()));
    EXPECT_FALSE(page.getParagraph(0));
    page.setInsertionPointToEnd(true);
    page.removeProxy(12);
    page.removeParagraph(0);
}

TEST_F(FTPageTest, SlicesStackBelowTheTopMarginWithABlockIndex)
{
    // 26 one-line paragraphs, 15 high: blocks of 25.
    const FTPagePtr page = NormalPage(Repeated(QStringLiteral("ab"), 26));
    EXPECT_EQ(page->computePositions(), 26 * 15.0);
    EXPECT_EQ(page->getPositions(), (std::vector<int32_t>{0, 25 * 15}));
    EXPECT_EQ(page->getParagraph(0)->getYPosition(), 72.0) << "the top margin";
    EXPECT_EQ(page->getParagraph(25)->getYPosition(), 72.0 + 375);
    struct Case
    {
        int32_t y, index;
    };
    const Case cases[] = {{-3, 0}, {0, 0},    {1, 0},    {15, 0},   {16, 1},
                          {30, 1}, {374, 24}, {375, 24}, {376, 25}, {900, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(page->findParagraphIndex(c.y), c.index) << c.y;
    double start = -1.0;
    EXPECT_EQ(page->findPositionSlot(376, start), 1);
    EXPECT_EQ(start, 375.0);
    EXPECT_EQ(page->findPositionSlot(374, start), 0);
    EXPECT_EQ(start, 0.0);
    for (const int32_t index : {0, 1, 24, 25})
        EXPECT_EQ(page->findParagraphPosition(index), 15 * index) << index;
}

TEST_F(FTPageTest, PositionsAreAtTheDisplayScale)
{
    // The before space counts for every slice but the page's first.
    const FTPagePtr page = NormalPage(QStringLiteral("ab\ncd\nef"));
    for (int32_t index = 0; index < 3; ++index) {
        FTParagraph& paragraph = *document->getParagraph(index);
        paragraph.setBeforeSpace(0.25);
        paragraph.composeLines(0);
        paragraph.addFullProxy(0, -1.0);
    }
    page->clear();
    for (int32_t index = 0; index < 3; ++index)
        page->addParagraph(document->getParagraph(index)->getProxyItem(0));
    control.setScale(2.0, false);
    EXPECT_EQ(page->computePositions(), 30 + 2 * (36 + 30));
    EXPECT_EQ(page->getParagraph(0)->getYPosition(), 144.0);
    EXPECT_EQ(page->getParagraph(1)->getYPosition(), 144.0 + 30);
    EXPECT_EQ(page->getParagraph(2)->getYPosition(), 144.0 + 30 + 66);
    EXPECT_EQ(page->findParagraphPosition(2), 96);
}

TEST_F(FTPageTest, FindingTheSliceAtAPoint)
{
    const FTPagePtr page = NormalPage(QStringLiteral("ab\ncd\nef"));
    page->computePositions(); // slices at 72, 87 and 102
    control.Mode = static_cast<int32_t>(FormattedText::ViewMode::Page);
    EXPECT_EQ(page->findParagraph(0, 87, 1.0, true), page->getParagraph(0))
        << "a boundary belongs to the upper slice";
    EXPECT_EQ(page->findParagraph(0, 88, 1.0, true), page->getParagraph(1));
    EXPECT_EQ(page->findParagraph(0, 117, 1.0, true), page->getParagraph(2));
    EXPECT_FALSE(page->findParagraph(0, 118, 1.0, true));
    EXPECT_FALSE(page->findParagraph(0, 71, 1.0, true));
    // In the other views only the range drawn last is searched.
    control.Mode = static_cast<int32_t>(FormattedText::ViewMode::Normal);
    page->setNormalModeRange(1, 1);
    EXPECT_FALSE(page->findParagraph(0, 80, 1.0, true));
    EXPECT_EQ(page->findParagraph(0, 95, 1.0, true), page->getParagraph(1));
    page->setNormalModeRange(2, 9);
    EXPECT_EQ(page->findParagraph(0, 110, 1.0, true), page->getParagraph(2))
        << "a range past the list is cut";

    EXPECT_TRUE(page->isPointBeforeParagraphs(71));
    EXPECT_FALSE(page->isPointBeforeParagraphs(72));
    EXPECT_FALSE(page->isPointAfterParagraphs(117));
    EXPECT_TRUE(page->isPointAfterParagraphs(118));
}

TEST_F(FTPageTest, AParagraphContinuedOnTheNextPage)
{
    // Four lines "abc " "def " "ghi " "jkl": two on page 0 after a
    // paragraph, two on page 1.
    SetTextArea(0.5);
    const auto paragraphs = Build(QStringLiteral("xy\nabc def ghi jkl\nzz"));
    for (const FTParagraphPtr& paragraph : paragraphs) {
        Plain(*paragraph);
        paragraph->composeLines(0);
    }
    FTParagraph& split = *paragraphs.at(1);
    ASSERT_EQ(split.getLineCount(), 4);
    const FTPagePtr first = document->addNewPage(0, false);
    const FTPagePtr second = document->addNewPage(1, false);
    paragraphs.at(0)->addFullProxy(0, 0.0);
    first->addParagraph(paragraphs.at(0)->getProxyItem(0));
    split.addPartialProxy(0, 0, 1, 15.0);
    split.addPartialProxy(1, 2, 3, 0.0);
    first->addParagraph(split.getProxyItem(0));
    second->addParagraph(split.getProxyItem(1));
    paragraphs.at(2)->addFullProxy(1, 30.0);
    second->addParagraph(paragraphs.at(2)->getProxyItem(0));

    EXPECT_EQ(second->getFirstLineId(), split.getLine(2)->getId());
    EXPECT_EQ(first->getFirstLineId(), paragraphs.at(0)->getLine(0)->getId());
    EXPECT_TRUE(split.hasLineId(split.getLine(2)->getId()));

    // Above the slices: the start of the page's first slice, which on page 1
    // is the continued paragraph's third line, not its start.
    second->setInsertionPointToEnd(true);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 8, False)"));
    first->setInsertionPointToEnd(true);
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0, True)"));
    // Below them: behind the last character, or one before it when the
    // paragraph goes on on the next page.
    first->setInsertionPointToEnd(false);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 7, False)"));
    second->setInsertionPointToEnd(false);
    EXPECT_EQ(Caret(), QStringLiteral("(2, 2, False)"));
}

TEST_F(FTPageTest, NumbersSlicesAndRemoval)
{
    const FTPagePtr page = NormalPage(QStringLiteral("ab\ncd"));
    page->setAbsolutePage(4);
    EXPECT_EQ(page->getParagraph(0)->getPage(), 0) << "slices keep the number they carry";
    const FTParagraphPtr extra = Fill(document->addNewParagraph(nullptr), QStringLiteral("xyz"));
    Plain(*extra);
    extra->composeLines(0);
    page->addParagraph(extra, 30.0);
    ASSERT_EQ(page->getParagraphCount(), 3);
    EXPECT_EQ(page->getParagraph(2)->getPage(), 4);
    EXPECT_EQ(page->getParagraph(2)->getComposePosition(), 30.0);
    EXPECT_EQ(page->getParagraph(2)->getLineEnd(), 0);
    EXPECT_EQ(extra->getProxyItemCount(), 0) << "the paragraph is not told";

    const int32_t id = page->getParagraph(1)->getProxyId();
    page->removeProxy(-7);
    EXPECT_EQ(page->getParagraphCount(), 3);
    page->removeProxy(id);
    EXPECT_EQ(page->getParagraphCount(), 2);

    // A slice naming another page than this one is still taken out of it.
    const auto slice = page->getParagraph(0);
    const FTParagraphPtr owner = slice->getParent();
    FTPage loose(&control);
    loose.setAbsolutePage(7);
    loose.addParagraph(slice);
    page->removeParagraph(0);
    EXPECT_EQ(page->getParagraphCount(), 1);
    EXPECT_FALSE(slice->getParent());
    EXPECT_EQ(owner->getProxyItemCount(), 0);
    EXPECT_EQ(loose.getParagraphCount(), 1) << "named page 7: cleared from no list but its own";
    loose.removeParagraph(0);
    EXPECT_EQ(loose.getParagraphCount(), 0);
    page->audit();
}

// Slices taken out one by one, in any order, at the index they are expected
// at or elsewhere, leave the others in their order, whether the page is
// looked at between the removals or only after them; slices added after
// the removals go where they are put.
TEST_F(FTPageTest, SlicesTakenOutLeaveTheOthersInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> taken; // by their place on the full page
        bool expectedThere;         // each said to be at its place on the full page
        bool lookedAtBetween;
    };
    const Case cases[] = {
        {"all from the front", {0, 1, 2, 3, 4, 5, 6, 7}, true, false},
        {"from the front, looked at between", {0, 1, 2}, true, true},
        {"from the back", {7, 6, 5}, true, false},
        {"every other", {1, 3, 5, 7}, true, false},
        {"a run in the middle, expected elsewhere", {3, 4, 5}, false, false},
        {"scattered, looked at between", {6, 0, 4, 2}, false, true},
        {"one twice and one not there", {2, 2, -1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FTPagePtr page = NormalPage(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh"));
        const std::vector<int32_t> ids = IdsOnPage(*page);
        std::vector<int32_t> left = ids;
        for (const int32_t place : c.taken) {
            const int32_t id = place < 0 ? -7 : ids.at(static_cast<size_t>(place));
            page->removeProxy(id, c.expectedThere ? place : (place + 3) % 8);
            std::erase(left, id);
            if (c.lookedAtBetween) {
                EXPECT_EQ(page->getParagraphCount(), static_cast<int32_t>(left.size()));
            }
        }
        EXPECT_EQ(IdsOnPage(*page), left);

        const FTParagraphPtr extra = Fill(document->addNewParagraph(nullptr), QStringLiteral("xyz"));
        Plain(*extra);
        extra->composeLines(0);
        extra->addFullProxy(0, -1.0);
        page->insertParagraphs(1, {extra->getProxyItem(0)});
        left.insert(left.begin() + std::min<size_t>(1, left.size()), extra->getProxyItem(0)->getProxyId());
        EXPECT_EQ(IdsOnPage(*page), left);
        EXPECT_EQ(page->getFirstLineId(), page->getParagraph(0)->getParent()->getLine(0)->getId());
    }
}

TEST_F(FTPageTest, MarkingTheParagraphsBehindTheSlices)
{
    const FTPagePtr page = NormalPage(QStringLiteral("ab\ncd\nef\ngh"));
    document->clearDirtyParagraphs();
    page->setNormalModeRange(1, 2);
    page->markVisibleNormalModeParagraphsDirty();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{1, 2}));
    page->setNormalModeRange(3, 8);
    page->markVisibleNormalModeParagraphsDirty();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{1, 2, 3}));
    page->markAllParagraphsDirty();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(FTPageTest, PicturesOnThePage)
{
    const FTPagePtr page = NormalPage("ab\ncd|" + kPicture + "|ef\n" + kPicture);
    const auto picture = std::dynamic_pointer_cast<FTPicture>(document->getParagraph(1)->getItem(1));
    ASSERT_TRUE(picture);
    Drawn(100, 100, [&](FTGraphics& g) { picture->drawForeground(g, 0, 20, 50, 0, 100, 0, 0, false, 1.0); });
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(page->containsPicture(*picture));
    EXPECT_TRUE(page->findPictureCoordinates(*picture, x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(20, 50));
    const auto elsewhere = Picture();
    EXPECT_FALSE(page->findPictureCoordinates(*elsewhere, x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

} // namespace
