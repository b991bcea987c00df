// Page slices: their place and height, drawing the background band, the
// lines and the caret, and turning points into offsets.

#include "LineTestSupport.h"
#include "textkit/lines/FTInsertionPoint.h"

namespace {

using kittest::LineFixture;

// Checks page slices, each a run of one paragraph's composed lines, against numbers worked out by
// hand from a measurer with fixed widths. Paragraphs are built first, then composed, then given a
// slice, because a slice only refers to lines by index and has nothing to show before composition.
// Some tests read back what the slice or its lines report, while others draw into a picture and
// search its pixels for a caret or band of known colour. Control, document and measurer are shared
// state, so tests that change them inside a loop set them again for the next case or restore them
// at the end.
constexpr FTColor kCaret = 0xFF0000;
// Pure red and pure green differ from each other and from the white picture, so an exact pixel
// comparison tells what was drawn there.
constexpr FTColor kBand = 0x00FF00;

class FTParagraphProxyTest : public LineFixture
{
protected:
    void SetUp() override
    {
        SetTextArea(1.0); // 72 pixels of text, no margins
        control.CaretColor = kCaret;
    }

    // The paragraph composed, with one slice over all its lines.
    std::shared_ptr<FTParagraphProxy> SliceOf(const FTParagraphPtr& paragraph)
    {
        // Composing comes first because the full slice takes its line range from the lines that
        // exist at that moment.
        paragraph->composeLines(0);
        paragraph->addFullProxy(0, 0.0);
        // This takes the first slice in the paragraph's list. The test that calls the helper twice
        // for one paragraph clears the earlier slice in between, so index 0 is the new one again.
        return paragraph->getProxyItem(0);
    }

    // "abcdefg " and "hijklmnop", 15 pixels each.
    FTParagraphPtr TwoLines(int32_t alignment = 1)
    {
        // The 17 characters need 102 pixels, but 72 hold only 12, so the line breaks after the
        // blank. The blank stays with the first line (8 characters, 48 pixels) and the second line
        // starts at offset 8 (9 characters, 54 pixels). The paragraph is returned uncomposed, so
        // callers can still change its format.
        FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcdefg hijklmnop"));
        Plain(*paragraph, alignment);
        return paragraph;
    }

    // The slice drawn from y on a white picture, the caret shown (with the
    // focus, blinking on) at the offset.
    QImage DrawWithCaret(FTParagraphProxy& slice, int32_t offset, bool bias, double y = 10.0)
    {
        control.setFocusState(true);
        // This is the document's own insertion point, held by reference, so the place and blink
        // state set here last beyond the call and later draws in the same test see them.
        FTInsertionPoint& caret = *document->getInsertionPoint();
        caret.setInsertionPoint(0, offset, false, bias);
        caret.setCaretState(true);
        return Drawn(120, 80, [&](FTGraphics& g) { slice.drawPageView(g, false, y, &caret, false, 1.0); });
    }

    // The column of caret pixels: "x top-bottom", or "none".
    static QString CaretAt(const QImage& image)
    {
        // Columns are searched from the left and the first one with a caret pixel decides, so only
        // the leftmost column is reported. With no margin, offset 2 in the first line drawn from y
        // 10 gives "11 10-20".
        for (int x = 0; x < image.width(); ++x) {
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (kittest::RgbAt(image, x, y) != kCaret) continue;
                if (top < 0) top = y;
                // The bottom moves down with each match, so it ends as the last matching row,
                // inclusive. Gaps in the column go unnoticed.
                bottom = y;
            }
            if (top >= 0) return QStringLiteral("%1 %2-%3").arg(x).arg(top).arg(bottom);
        }
        return QStringLiteral("none");
    }
};

TEST_F(FTParagraphProxyTest, PlaceAndNumbers)
{
    const FTParagraphPtr paragraph = TwoLines();
    // The page number -1 goes in here and reads back as 0 from both getters below.
    FTParagraphProxy slice(&control, paragraph, -1, 0, 1, 12.5);
    EXPECT_EQ(slice.getPage(), 0);
    EXPECT_EQ(slice.getAbsolutePage(), 0);
    FTPage page(&control);
    page.setAbsolutePage(3);
    slice.setPage(page);
    EXPECT_EQ(slice.getPage(), 3);
    EXPECT_EQ(page.getParagraphCount(), 0) << "setPage leaves the page's list alone";
    // The start is the position cut to a whole pixel: 12.75 gives 12, not 13.
    slice.setYPosition(12.75);
    EXPECT_EQ(slice.getParagraphStart(), 12);
    EXPECT_EQ(slice.getParentId(), paragraph->getId());
    EXPECT_EQ(slice.getComposePosition(), 12.5);
    // The second slice covers the same paragraph and lines, so the id must belong to the slice and
    // not to what it shows.
    EXPECT_NE(FTParagraphProxy(&control, paragraph, 0, 0, 1, 0.0).getProxyId(), slice.getProxyId());
    slice.audit();
    EXPECT_EQ(slice.getLineStart(), 0);
}

TEST_F(FTParagraphProxyTest, HeightIsKeptAtScaleOneOnly)
{
    const FTParagraphPtr paragraph = TwoLines();
    paragraph->setBeforeSpace(0.25);
    paragraph->setAfterSpace(0.5);
    paragraph->composeLines(0);
    FTParagraphProxy slice(&control, paragraph, 0, 0, 1, 0.0);
    // The flag is false, so the before space is left out: 30 + 36 = 66. A scale just off 1 gets
    // past the stored value and must not fill it, or the next check would see 66 instead of 84.
    EXPECT_DOUBLE_EQ(slice.getHeight(false, 1.0000001), 66 * 1.0000001) << "not kept";
    EXPECT_EQ(slice.getHeight(true, 1.0), 18 + 30 + 36);
    EXPECT_EQ(slice.getHeight(false, 1.0), 18 + 30 + 36) << "the first value at scale 1, whatever the flag";
    // Another scale is worked out afresh and honours the flag again: twice 30 and twice 36,
    // without the before space.
    EXPECT_EQ(slice.getHeight(false, 2.0), 60 + 72);
    FTParagraphProxy first(&control, paragraph, 0, 0, 0, 0.0);
    EXPECT_EQ(first.getHeight(false, 1.0), 15.0) << "no after space before the last line";
    // A last line of -1 makes the range empty, and then neither paragraph space may count, with or
    // without the flag. A new slice each time keeps a stored height from playing a part.
    for (const bool withBefore : {false, true})
        EXPECT_EQ(FTParagraphProxy(&control, paragraph, 0, 0, -1, 0.0).getHeight(withBefore, 2.0), 0.0);
}

TEST_F(FTParagraphProxyTest, ClearingLeavesBothListsAndKeepsTheNumbers)
{
    const FTParagraphPtr paragraph = TwoLines();
    const auto slice = SliceOf(paragraph);
    const FTPagePtr page = document->addNewPage(0, false);
    // The slice now stands in two lists, the paragraph's and the page's, and clearing must take it
    // out of both. The local shared pointer keeps it alive afterwards so that its numbers can
    // still be read.
    page->addParagraph(slice);
    slice->setYPosition(40.0);
    EXPECT_TRUE(slice->isFirstParagraphOnPage());
    const int32_t id = slice->getProxyId();
    slice->clear();
    EXPECT_EQ(paragraph->getProxyItemCount(), 0);
    EXPECT_EQ(page->getParagraphCount(), 0);
    EXPECT_FALSE(slice->getParent());
    EXPECT_FALSE(slice->isFirstParagraphOnPage());
    EXPECT_EQ(slice->getProxyId(), id);
    EXPECT_EQ(slice->getLineEnd(), 1);
    EXPECT_EQ(slice->getYPosition(), 40.0);
    slice->clear();
    EXPECT_FALSE(slice->isPointInParagraph(false, 0, 40, true, 1.0)) << "no paragraph, no point in it";
    EXPECT_FALSE(slice->isPointAfterParagraph(false, 1000));

    // A slice showing the same lines that is not the page's own is not first.
    const auto other = SliceOf(paragraph);
    page->addParagraph(other);
    // It has the same paragraph, page number and lines as the page's slice, so only a comparison
    // of the objects themselves can tell the two apart.
    FTParagraphProxy lookalike(&control, paragraph, 0, 0, 1, 0.0);
    EXPECT_TRUE(other->isFirstParagraphOnPage());
    EXPECT_FALSE(lookalike.isFirstParagraphOnPage());
}

TEST_F(FTParagraphProxyTest, LinesArePlacedByAlignment)
{
    // The first line, 48 pixels, in a column of 72 with an indent of 18.
    struct Case
    {
        int32_t alignment;
        double indent;
        int32_t firstX, secondX;
    };
    // Alignment 1 is left, 2 centred, 3 right. Centred with the indent, the first line has 72 - 18
    // = 54 pixels for its 48, so it starts at 18 + 6 / 2 = 21. The second line has no indent and
    // starts at (72 - 54) / 2 = 9.
    const Case cases[] = {
        {1, 0.25, 18, 0},
        {2, 0.25, 18 + 3, 9},
        {3, 0.25, 72 - 42, 72 - 60},
        {2, 0.0, 12, 9},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = TwoLines(c.alignment);
        paragraph->setFirstIndent(c.indent);
        const auto slice = SliceOf(paragraph);
        int32_t height = 0;
        Drawn(100, 60,
              [&](FTGraphics& g) { height = slice->drawPageView(g, false, 5.0, nullptr, false, 1.0); });
        EXPECT_EQ(height, 30) << c.alignment;
        int32_t x = 0;
        int32_t y = 0;
        // Lines record where they were last drawn, so this is read after the drawing. The y is the
        // baseline: 5 + ascent 10 = 15, and one line height of 15 further down for the second.
        paragraph->getLine(0)->getDrawnPosition(x, y);
        EXPECT_EQ(x, c.firstX) << c.alignment;
        EXPECT_EQ(y, 15) << c.alignment;
        paragraph->getLine(1)->getDrawnPosition(x, y);
        EXPECT_EQ(x, c.secondX) << c.alignment;
        EXPECT_EQ(y, 30) << c.alignment;
        EXPECT_EQ(slice->getYPosition(), 5.0) << "page view records y";
    }
}

TEST_F(FTParagraphProxyTest, WhatASliceDrawsAndWhatItLeaves)
{
    // A centred line wider than its column starts at the column's edge; a
    // continued slice draws its first line without the paragraph's indent.
    FTParagraphPtr wide = Paragraph(QStringLiteral("abc          "));
    Plain(*wide, 2);
    wide->setLeftMargin(0.5); // a column of 36 from x 36
    // The blanks stay on the line and make it wider than the 36 pixels of the column. Plain
    // centring would give a negative shift and put the text left of x 36.
    const auto wideSlice = SliceOf(wide);
    Drawn(100, 40, [&](FTGraphics& g) { wideSlice->drawPageView(g, false, 0.0, nullptr, false, 1.0); });
    int32_t x = 0;
    int32_t y = 0;
    wide->getLine(0)->getDrawnPosition(x, y);
    EXPECT_EQ(x, 36);

    const FTParagraphPtr paragraph = TwoLines(2);
    paragraph->setFirstIndent(0.25);
    paragraph->composeLines(0);
    FTParagraphProxy continued(&control, paragraph, 1, 1, 1, 0.0);
    Drawn(100, 40, [&](FTGraphics& g) { continued.drawPageView(g, false, 0.0, nullptr, false, 1.0); });
    paragraph->getLine(1)->getDrawnPosition(x, y);
    EXPECT_EQ(x, 9);

    // Without lines nothing is drawn and nothing recorded.
    const FTParagraphPtr uncomposed = TwoLines();
    FTParagraphProxy empty(&control, uncomposed, 0, 0, 0, 0.0);
    empty.setYPosition(7.0);
    // Starting from -1 shows that the 0 checked below comes from the call. In the same way y must
    // stay 7 and not become the 3 passed in.
    int32_t height = -1;
    const QImage blank = Drawn(
        20, 20, [&](FTGraphics& g) { height = empty.drawPageView(g, false, 3.0, nullptr, false, 1.0); });
    EXPECT_EQ(height, 0);
    EXPECT_EQ(empty.getYPosition(), 7.0);

    // Alignment 0: the band and the caret, no line.
    FTParagraphPtr unaligned = TwoLines();
    unaligned->setBackgroundColor(kBand);
    auto attributes = unaligned->getParagraphAttributes();
    attributes.alignment = 0;
    unaligned->setParagraphAttributes(attributes);
    const auto unalignedSlice = SliceOf(unaligned);
    const QImage image = DrawWithCaret(*unalignedSlice, 2, false);
    // The point lies inside the band, which covers x 0 to 71 and y 10 to 39, and well right of the
    // caret at x 11.
    EXPECT_EQ(kittest::RgbAt(image, 60, 20), kBand);
    EXPECT_NE(CaretAt(image), QStringLiteral("none"));
}

TEST_F(FTParagraphProxyTest, TheBackgroundBand)
{
    struct Case
    {
        const char* name;
        FTColor colour;
        FormattedText::ViewMode mode;
        QRect band; // empty: nothing filled
    };
    const Case cases[] = {
        {"white is no background", 0xFFFFFF, FormattedText::ViewMode::Page, QRect()},
        {"a colour over the wrap width", 0xFFFFFE, FormattedText::ViewMode::Page, QRect(0, 10, 72, 30)},
        {"single view (one line): the whole display", kBand, FormattedText::ViewMode::Single,
         QRect(0, 10, 110, 15)},
    };
    // The display is narrower than the 120 pixel picture and wider than the 72 pixel column, so a
    // band over the display and one over the column end at different places, both inside the
    // picture.
    control.setDisplaySize(110, 60);
    for (const Case& c : cases) {
        // The mode is set before the paragraph is composed, because the single view case counts on
        // getting one line, 15 pixels high, where page view gives two.
        control.Mode = static_cast<int32_t>(c.mode);
        const FTParagraphPtr paragraph = TwoLines();
        paragraph->setBackgroundColor(c.colour);
        const auto slice = SliceOf(paragraph);
        const QImage image =
            Drawn(120, 60, [&](FTGraphics& g) { slice->drawNormalView(g, false, 10.0, nullptr); });
        // A null rectangle united with a pixel gives that pixel, so this grows into the bounding
        // box of all matching pixels. Letters drawn over the band leave holes that do not change
        // the box.
        QRect filled;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                if (kittest::RgbAt(image, px, py) == c.colour && c.colour != 0xFFFFFF)
                    filled |= QRect(px, py, 1, 1);
        EXPECT_EQ(filled, c.band) << c.name;
    }
}

TEST_F(FTParagraphProxyTest, TheCaretStandsOnItsBaseline)
{
    // The text column starts at the page's left margin, 18; drawn from y
    // 10, the baselines are 20 and 35 and the ascent 10. The caret stands
    // one pixel left of its place, never beyond the right margin's x - 1.
    document->setLeftMargin(0.25);
    // The page is 90 pixels wide with 18 on the left and nothing on the right, so the text column
    // keeps its 72 pixels and the lines break as in the other tests.
    document->setPageWidth(1.25);
    const QString kTurned = QString::fromUtf8("ab \u05e9\u05dc\u05d5\u05dd cd");
    struct Case
    {
        const char* name;
        QString text;
        int32_t offset;
        bool bias;
        QString caret;
    };
    // Offset 2 in the first line gives 18 + 12 - 1 = 29. Offset 8 is both the end of the first
    // line, 18 + 48 - 1 = 65, and the start of the second, 18 - 1 = 17; the bias picks the second.
    // Offset 17 behind the blanks would give 119 and is held at 90 - 1 = 89. Offset 5 is two
    // letters in from the turned word's right edge: 18 + 42 - 12 - 1 = 47.
    const Case cases[] = {
        {"in the first line", "abcdefg hijklmnop", 2, false, "29 10-20"},
        {"in the second line", "abcdefg hijklmnop", 10, false, "29 25-35"},
        {"at a soft break with the bias", "abcdefg hijklmnop", 8, true, "17 25-35"},
        {"at a soft break without it", "abcdefg hijklmnop", 8, false, "65 10-20"},
        {"behind blanks past the width", "abcdefghij       k", 17, false, "89 10-20"},
        // "ab " and the Hebrew word drawn reversed from 18 to 42 of the column.
        {"before a word that runs right to left", kTurned, 3, false, "35 10-20"},
        {"the same with the bias: at the word's right", kTurned, 3, true, "59 10-20"},
        {"after it", kTurned, 7, false, "35 10-20"},
        {"the same with the bias: at its right too", kTurned, 7, true, "59 10-20"},
        {"inside it the bias changes nothing", kTurned, 5, true, "47 10-20"},
    };
    // The measurer is shared by everything that measures text, so it is replaced before any
    // paragraph here is composed.
    const auto previous = FTUtilities::setMeasurer(std::make_shared<kittest::TurningMeasurer>());
    for (const Case& c : cases) {
        FTParagraphPtr paragraph = Paragraph(c.text);
        Plain(*paragraph);
        const auto slice = SliceOf(paragraph);
        EXPECT_EQ(CaretAt(DrawWithCaret(*slice, c.offset, c.bias)), c.caret) << c.name;
    }
    // Later tests count on the former measurer. The loop uses EXPECT checks, which carry on after
    // a failure; an ASSERT would return early and skip this line.
    FTUtilities::setMeasurer(previous);
}

TEST_F(FTParagraphProxyTest, NoCaretWhereItDoesNotBelong)
{
    const FTParagraphPtr paragraph = TwoLines();
    const auto slice = SliceOf(paragraph);
    FTInsertionPoint& caret = *document->getInsertionPoint();
    // The caret must be visible to begin with, otherwise the cases below would find none for the
    // wrong reason.
    ASSERT_NE(CaretAt(DrawWithCaret(*slice, 2, false)), QStringLiteral("none"));
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a read-only control", [&] { control.ReadOnly = true; }},
        {"no focus", [&] { control.setFocusState(false); }},
        {"the blink phase off", [&] { caret.setCaretState(false); }},
        {"another slice of the paragraph",
         [&] {
             paragraph->addPartialProxy(1, 1, 1, 0.0);
             caret.setInsertionPoint(paragraph->getProxyItem(1).get(), 1, false, false);
         }},
    };
    for (const auto& [name, change] : cases) {
        // Everything that shows the caret is switched on again before the change, so that each
        // case takes away a single condition.
        control.setFocusState(true);
        caret.setCaretState(true);
        caret.setInsertionPoint(0, 2, false, false);
        change();
        const QImage image =
            Drawn(120, 80, [&](FTGraphics& g) { slice->drawPageView(g, false, 10.0, &caret, false, 1.0); });
        EXPECT_EQ(CaretAt(image), QStringLiteral("none")) << name;
        // The read-only state is the one condition not reset at the top of the loop, so it is
        // undone here for the next case.
        control.ReadOnly = false;
    }
}

TEST_F(FTParagraphProxyTest, PointsToOffsets)
{
    static constexpr const char* kTurnedInside = "ab \u05e9\u05dc\u05d5\u05dd cd";
    static constexpr const char* kTurnedAtEnd = "ab \u05e9\u05dc\u05d5\u05dd";
    static constexpr const char* kTurnedFirst = "\u05e9\u05dc\u05d5\u05dd ab ";
    struct Case
    {
        const char* name;
        int32_t alignment;
        double indent, before;
        int32_t firstLine, x, y;
        int32_t offset;
        bool bias;
        // These two have defaults so that plain cases can leave them out. A case with its own text
        // must still give the after space, since values are matched by order.
        double after = 0.0;
        const char* text = "abcdefg hijklmnop";
    };
    // The slice stands at y 20; its lines "abcdefg " and "hijklmnop" are 15
    // high (the first 18 more with the before space, the slice 36 more with
    // the after space). Where the text turns direction ("ab " and "שלום"
    // drawn reversed at 18 to 42, " cd" after it, 6 pixels a letter) the
    // offsets 3 and 7 each have a caret at the word's left and one at its
    // right, the latter with the bias.
    const Case cases[] = {
        {"above the paragraph's first slice", 1, 0, 0, 0, 30, 19, 0, true},
        {"in the first line", 1, 0, 0, 0, 13, 25, 2, false},
        {"on the first line's bottom edge", 1, 0, 0, 0, 13, 35, 2, false},
        {"in the second line", 1, 0, 0, 0, 13, 36, 10, false},
        {"below the lines", 1, 0, 0, 0, 13, 80, 17, false},
        {"left of the column", 1, 0, 0, 0, -5, 40, 8, true},
        {"left of the first-line indent", 1, 0.25, 0, 0, 10, 25, 0, true},
        {"behind the indent", 1, 0.25, 0, 0, 31, 25, 2, false},
        {"the before space is the first line's", 1, 0, 0.25, 0, 13, 50, 2, false},
        {"the after space is the last line's", 1, 0, 0, 0, 13, 85, 10, false, 0.5},
        {"left of the last line, in the after space", 1, 0, 0, 0, -5, 60, 8, true, 0.5},
        {"right of the last line, in the after space", 1, 0, 0, 0, 200, 60, 18, false, 0.5},
        {"below the after space", 1, 0, 0, 0, 13, 87, 17, false, 0.5},
        {"above a continued slice: its first line", 1, 0, 0, 1, 13, 5, 2, false},
        {"a centred first line with an indent", 2, 0.25, 0, 0, 21 + 13, 25, 2, false},
        {"a centred second line", 2, 0.25, 0, 0, 9 + 13, 40, 8 + 2, false},
        {"a right-aligned second line", 3, 0, 0, 0, 12 + 13, 40, 7 + 2, false},
        {"two pixels into the right edge of a word that runs right to left", 1, 0, 0, 0, 40, 25, 3, true, 0,
         kTurnedInside},
        {"two pixels into its left edge", 1, 0, 0, 0, 20, 25, 7, false, 0, kTurnedInside},
        {"two pixels into the blank after it", 1, 0, 0, 0, 44, 25, 7, true, 0, kTurnedInside},
        {"two pixels into the blank before it", 1, 0, 0, 0, 16, 25, 3, false, 0, kTurnedInside},
        {"inside it", 1, 0, 0, 0, 34, 25, 4, false, 0, kTurnedInside},
        // Where typing then goes: the line's end, its caret drawn at the
        // line's right end.
        {"past the end of a line that ends in it", 1, 0, 0, 0, 60, 25, 8, true, 0, kTurnedAtEnd},
        {"two pixels into its left edge there: the paragraph's end", 1, 0, 0, 0, 20, 25, 8, false, 0,
         kTurnedAtEnd},
        {"left of a line that begins with it", 1, 0, 0, 0, -5, 25, 4, false, 0, kTurnedFirst},
        {"past the end of that line", 1, 0, 0, 0, 60, 25, 9, false, 0, kTurnedFirst},
    };
    // Set before the loop, so that composing a paragraph and finding an offset in it use the same
    // character places.
    const auto previous = FTUtilities::setMeasurer(std::make_shared<kittest::TurningMeasurer>());
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(QString::fromUtf8(c.text));
        Plain(*paragraph, c.alignment);
        paragraph->setFirstIndent(c.indent);
        paragraph->setBeforeSpace(c.before);
        paragraph->setAfterSpace(c.after);
        paragraph->composeLines(0);
        // The slice is made directly and not through the paragraph's list, so that it can start at
        // a later line. Nothing is drawn here, so its position has to be set by hand below.
        FTParagraphProxy slice(&control, paragraph, 0, c.firstLine, 1, 0.0);
        slice.setXPosition(0.0);
        slice.setYPosition(20.0);
        // The bias is a result of the call. Starting from the opposite value makes the case fail
        // if the call leaves it untouched.
        bool bias = !c.bias;
        EXPECT_EQ(slice.findOffset(c.x, c.y, c.firstLine, -1, bias), c.offset) << c.name;
        EXPECT_EQ(bias, c.bias) << c.name;
    }
    FTUtilities::setMeasurer(previous);
}

TEST_F(FTParagraphProxyTest, HeightDownToAnOffset)
{
    const auto slice = SliceOf(TwoLines());
    struct Case
    {
        int32_t offset;
        bool above;
        double scale, height;
    };
    // With above set, the line holding the offset is left out: offset 9 is in the second line and
    // gives 15, or 30 with that line. Offset 8 already belongs to the second line. An offset past
    // the end counts as in the last line, and -1 gives the full height.
    const Case cases[] = {{0, true, 1, 0},   {0, false, 1, 15},  {9, true, 1, 15},
                          {9, false, 1, 30}, {8, false, 1, 30},  {50, false, 1, 30},
                          {50, true, 1, 15}, {-1, false, 1, 30}, {9, false, 2, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(slice->findLineHeightToOffset(c.offset, c.above, c.scale), c.height)
            << c.offset << (c.above ? " above" : " below") << " at " << c.scale;
}

TEST_F(FTParagraphProxyTest, PointsInBeforeAndAfterTheSlice)
{
    const auto slice = SliceOf(TwoLines());
    slice->setXPosition(10.0);
    slice->setYPosition(20.0); // 30 high, 72 wide: to y 50 and x 82
    struct Case
    {
        int32_t x, y;
        bool yOnly, in;
    };
    // All four edges count as inside, so (10, 20) and (82, 50) are in and one pixel further is
    // out. With yOnly the x is ignored, which lets x 9 in.
    const Case cases[] = {{10, 20, false, true},  {82, 50, false, true}, {9, 30, false, false},
                          {83, 30, false, false}, {9, 30, true, true},   {50, 51, true, false},
                          {50, 19, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(slice->isPointInParagraph(false, c.x, c.y, c.yOnly, 1.0), c.in) << c.x << ", " << c.y;
    // The height is scaled but the slice's y is not: 20 + 3 * 30 = 110, again with the bottom edge
    // inside.
    EXPECT_TRUE(slice->isPointInParagraph(false, 20, 110, true, 3.0)) << "90 high at scale 3";
    EXPECT_FALSE(slice->isPointBeforeParagraph(20));
    EXPECT_TRUE(slice->isPointBeforeParagraph(19));
    EXPECT_FALSE(slice->isPointAfterParagraph(false, 50)) << "the bottom edge is not after";
    EXPECT_TRUE(slice->isPointAfterParagraph(false, 51));
}

TEST_F(FTParagraphProxyTest, PicturesOnTheSlice)
{
    const FTParagraphPtr paragraph = Paragraph("ab|" + kPicture + "|cd");
    Plain(*paragraph);
    const auto slice = SliceOf(paragraph);
    // The bars split the notation into text, picture and text, so the picture is item 1.
    const auto picture = std::dynamic_pointer_cast<FTPicture>(paragraph->getItem(1));
    // The picture has to be drawn before it can be hit, because it is found where it was last
    // drawn. The 20 and 50 passed here come back from findPictureCoordinates below.
    Drawn(100, 100, [&](FTGraphics& g) { picture->drawForeground(g, 0, 20, 50, 0, 100, 0, 0, false, 1.0); });
    // The page view cases must not be moved by this: x 24 hits a picture at 20 to 28, while 14 or
    // 34 would miss it.
    control.setDisplayPosition(-10, 0);
    struct Case
    {
        FormattedText::ViewMode mode;
        double scale;
        int32_t x, y;
        bool hit;
    };
    // 8 by 8 above the baseline 50 from x 20, at scale 1.
    const Case cases[] = {
        {FormattedText::ViewMode::Page, 1.0, 24, 45, true},
        {FormattedText::ViewMode::Page, 1.0, 29, 45, false},
        {FormattedText::ViewMode::Page, 2.0, 35, 45, true},
        {FormattedText::ViewMode::Page, 2.0, 38, 45, false},
        {FormattedText::ViewMode::Page, 0.5, 24, 47, true},
        {FormattedText::ViewMode::Page, 0.5, 24, 45, false},
        {FormattedText::ViewMode::Normal, 2.0, 45, 45, true},
        {FormattedText::ViewMode::Normal, 0.5, 24, 47, true},
    };
    for (const Case& c : cases) {
        control.Mode = static_cast<int32_t>(c.mode);
        // The returned picture is compared by identity, so a miss means only that this picture was
        // not returned.
        EXPECT_EQ(slice->isPointInPicture(c.x, c.y, c.scale) == picture, c.hit)
            << c.x << ", " << c.y << " at " << c.scale;
    }
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(slice->containsPicture(*picture));
    EXPECT_TRUE(slice->findPictureCoordinates(*picture, x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(20, 50));
    const auto elsewhere = Picture();
    EXPECT_FALSE(slice->containsPicture(*elsewhere));
    // The coordinates still hold 20 and 50 from the successful search, so the zeros checked next
    // show that a failed search resets them.
    EXPECT_FALSE(slice->findPictureCoordinates(*elsewhere, x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

} // namespace
