/*
 * Checks the lengths a document reports for its pages: size, margins, page tops, total length and
 * the clipping page. Inputs are in inches and most results in units of 72 per inch, so the default
 * 8.5 by 11 page gives 612 by 792. Page height, total length and clipping page also depend on the
 * view mode and scale of the parent control, which the tests switch through a shared helper. The
 * later tests cover page lookup, which margin setters mark paragraphs dirty, and what happens once
 * the control is detached.
 */
#include "DocumentTestSupport.h"
#include "textkit/lines/FTPage.h"

#include <gtest/gtest.h>

namespace {

class FTPageGeometryTest : public kittest::DocumentFixture
{
protected:
    // The scale is set while the control is in Page mode and the wanted mode comes last, so each
    // case reaches its mode by the same route, whatever mode the case before it left behind.
    void View(FormattedText::ViewMode mode, double zoom)
    {
        control.Mode = static_cast<int32_t>(FormattedText::ViewMode::Page);
        control.setScale(zoom, false);
        control.Mode = static_cast<int32_t>(mode);
    }
};

TEST_F(FTPageGeometryTest, DefaultLengths)
{
    EXPECT_EQ(document->getPageWidthLength(), 612.0);
    EXPECT_EQ(document->getPageHeightLength(), 792);
    // The text area is the page less one inch on each side: 8.5 - 2 = 6.5 wide and 11 - 2 = 9
    // high. The four margins together make 4 × 72 = 288.
    EXPECT_EQ(document->getMarginWidth(), 6.5);
    EXPECT_EQ(document->getMarginHeight(), 9.0);
    EXPECT_EQ(document->getDocumentWidth(), 6);
    EXPECT_EQ(document->getTopMarginWidth() + document->getBottomMarginWidth() +
                  document->getLeftMarginWidth() + document->getRightMarginWidth(),
              288.0);

    document->setResolution(96);
    EXPECT_EQ(document->getResolution(), 96.0);
    EXPECT_EQ(document->getPageWidthLength(), 612.0) << "lengths are 72 per inch whatever the resolution";
    EXPECT_EQ(document->getLeftMarginWidth(), 72.0);
}

TEST_F(FTPageGeometryTest, LengthsAtEachZoom)
{
    struct Case
    {
        double zoom;
        // In page view a page takes its scaled height plus a gap of 10 that does not scale: 792 ×
        // 0.5 + 10 = 406, 792 + 10 = 802 and 792 × 2 + 10 = 1594. The total is three times that.
        int32_t secondPageTop;
        double pageViewTotal;   // three pages
        double normalViewTotal; // a normal-view page of 5 inches
        QSize normalClippingPage;
    };
    const Case cases[] = {
        {0.5, 406, 1218.0, 252.0, QSize(800, 600)},
        {1.0, 802, 2406.0, 504.0, QSize(400, 300)},
        {2.0, 1594, 4782.0, 648.0, QSize(400, 300)},
    };
    for (int page = 0; page < 3; ++page)
        document->addNewPage(page, false);
    document->setNormalViewLength(5.0);
    for (const Case& c : cases) {
        View(FormattedText::ViewMode::Page, c.zoom);
        EXPECT_EQ(document->getPageHeightLength(), 792) << c.zoom;
        EXPECT_EQ(document->getPageTop(0, c.zoom), 0);
        EXPECT_EQ(document->getPageTop(1, c.zoom), c.secondPageTop);
        EXPECT_EQ(document->getStartOfPageDistance(1), c.secondPageTop);
        EXPECT_EQ(document->getTotalPageLength(), c.pageViewTotal);
        document->adjustClippingPage();
        EXPECT_EQ(document->getClippingPage().size(),
                  QSize(int(612 * control.getDisplayScale()), int(792 * control.getDisplayScale())));

        View(FormattedText::ViewMode::Normal, c.zoom);
        // In normal view the height comes from the normal view length instead of the paper: 5 × 72
        // = 360 at each of these zooms.
        EXPECT_EQ(document->getPageHeightLength(), 360) << c.zoom;
        EXPECT_EQ(document->getTotalPageLength(), c.normalViewTotal) << c.zoom;
        document->adjustClippingPage();
        EXPECT_EQ(document->getClippingPage().size(), c.normalClippingPage) << c.zoom;
    }
    View(FormattedText::ViewMode::Page, 1.0);
    // The zoom passed in decides, not the control's 1.0: 3 × (396 + 10) = 1218. Index 3 is one
    // past the last page and still gets an answer.
    EXPECT_EQ(document->getPageTop(3, 0.5), 1218) << "the fraction dropped once";
    EXPECT_EQ(document->getPageTop(1, 1.5), 1198);
}

TEST_F(FTPageGeometryTest, PagesByIndex)
{
    EXPECT_FALSE(document->getPage(0));
    const FTPagePtr first = document->addNewPage(0, false);
    const auto supplied = std::make_shared<FTPage>(&control);
    // With a NewPage handler set, the document takes the page it returns and gives it its index.
    control.hostEvents().NewPage = [&] { return supplied; };
    document->addNewPage(1, false);
    EXPECT_EQ(document->getNumberOfPages(), 2);
    EXPECT_EQ(document->getPage(0), first);
    EXPECT_EQ(document->getPage(1), supplied);
    EXPECT_EQ(supplied->getAbsolutePage(), 1);
    EXPECT_FALSE(document->getPage(-1) || document->getPage(2));
    document->clearPages();
    EXPECT_EQ(document->getNumberOfPages(), 0);
}

TEST_F(FTPageGeometryTest, MarginsAndPageSize)
{
    Build(QStringLiteral("a\nb"));
    const FTUtilities::DisplayMargins margins{0.5, 0.75, 1.0, 1.25}; // top, bottom, left, right
    document->setMargins(margins);
    EXPECT_EQ(document->getDisplayMargins(), margins);
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1}));

    // Resetting the margins first means the next comparison can only pass if the overload of four
    // numbers, with its different order, sets each side itself.
    document->setDisplayMargins({});
    document->clearDirtyParagraphs();
    document->setMargins(1.0, 1.25, 0.5, 0.75); // left, right, top, bottom
    EXPECT_EQ(document->getDisplayMargins(), margins);
    EXPECT_TRUE(document->hasDirtyParagraphs());

    document->clearDirtyParagraphs();
    // These values are arbitrary, since only the dirty marks are checked; setMargins above does
    // mark the paragraphs.
    document->setTopMargin(2.0);
    document->setBottomMargin(-1.0);
    document->setLeftMargin(9.0);
    document->setRightMargin(0.0);
    document->setDisplayMargins(margins);
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "the single setters mark nothing";

    const QSize before = document->getClippingPage().size();
    document->setPageWidth(4.0);
    document->setPageHeight(5.0);
    EXPECT_EQ(document->getDocumentMargins(), (FTUtilities::DocumentMargins{4.0, 5.0}));
    EXPECT_EQ(document->getClippingPage().size(), before) << "the clipping page waits for setPageSize";
    document->setPageSize(4.0, 5.0);
    EXPECT_EQ(document->getClippingPage().size(), QSize(288, 360));
    document->setDocumentMargins({8.5, 11.0});
    EXPECT_EQ(document->getClippingPage().size(), QSize(612, 792));
}

TEST_F(FTPageGeometryTest, WhatTheControlAnswers)
{
    control.ShowMarginGuides = true;
    control.MarginGuideColor = 0x123456;
    EXPECT_TRUE(document->showMarginGuides());
    EXPECT_EQ(document->getMarginGuideColor(), 0x123456u);

    document->setParentControl(nullptr);
    EXPECT_THROW(document->getPageHeightLength(), FTException);
    EXPECT_THROW(document->getTotalPageLength(), FTException);
    EXPECT_EQ(document->getMarginWidth(), 6.5) << "what needs no control still answers";
}

} // namespace
