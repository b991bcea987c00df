// The caret's moves for the arrow, Home and End keys on the three-page
// document: by characters, by lines at a remembered column, to line and
// document ends, and scrolling to a page.

#include "PagedTestSupport.h"
#include "textkit/layout/FTScrollBar.h"

#include <functional>

namespace {

using kittest::PagedFixture;

// Each test drives the caret through short helpers and compares its dump and its remembered column
// with literal values. Tests made of a table hand it to Walk, which runs the rows in order on one
// document, so a row without Place starts where the row before it ended. The helpers and the
// document are public because the rows' lambdas reach them through a reference to this class from
// within a test class derived from it.
class FTCaretMovementTest : public PagedFixture
{
public:
    using PagedFixture::document;

    void Left() { document->moveInsertionPoint(-1, true); }
    void Right() { document->moveInsertionPoint(1, true); }
    // Passes the remembered column back in instead of the caret's present x, so a stop on a
    // shorter line doesn't shift the moves that follow.
    void Up() { document->moveInsertionPointByLine(-1, caret().getCaretOffset(false), 1.0); }
    void Down() { document->moveInsertionPointByLine(1, caret().getCaretOffset(false), 1.0); }
    void Home() { document->moveInsertionPointToLineStart(true); }
    void End() { document->moveInsertionPointToLineEnd(true); }
    // The bias picks the side of a line boundary. Offset 20 of paragraph 0 with false is the end
    // of the first line (x 120), with true the start of the second (x 0).
    void Place(int32_t paragraph, int32_t offset, bool bias)
    {
        caret().setInsertionPoint(paragraph, offset, true, bias);
    }

    struct Step
    {
        const char* what;
        std::function<void(FTCaretMovementTest&)> act;
        // The expected dump: paragraph, offset and bias.
        const char* caret;
        int32_t column; // the remembered x afterwards
    };
    void Walk(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps) {
            step.act(*this);
            EXPECT_EQ(Caret(), QLatin1String(step.caret)) << step.what;
            EXPECT_EQ(caret().getCaretOffset(false), step.column) << step.what;
        }
    }
};

TEST_F(FTCaretMovementTest, ByCharacters)
{
    // Characters are 6 wide, so x is 6 times the distance from the line's start: offset 21 on the
    // line starting at 20 gives 6. The direction of a move decides the side of a boundary: going
    // right stops at 20 with False, going left at 20 with True.
    Walk({
        {"left at the document's start", [](auto& t) { t.Left(); }, "(0, 0, True)", 0},
        {"right onto a line boundary", [](auto& t) { t.Place(0, 19, false), t.Right(); }, "(0, 20, False)",
         120},
        {"right off it", [](auto& t) { t.Right(); }, "(0, 21, False)", 6},
        {"left onto it", [](auto& t) { t.Left(); }, "(0, 20, True)", 0},
        {"right at a paragraph's end", [](auto& t) { t.Place(0, 43, false), t.Right(); }, "(1, 0, False)", 0},
        {"across the empty paragraph", [](auto& t) { t.Right(); }, "(2, 0, False)", 0},
        {"left at a paragraph's start", [](auto& t) { t.Left(), t.Left(); }, "(0, 43, False)", 138},
        {"right at the document's end", [](auto& t) { t.Place(4, 3, false), t.Right(); }, "(4, 3, False)",
         18},
    });
}

TEST_F(FTCaretMovementTest, ByLinesKeepingTheColumn)
{
    // Column 120 comes from (40 - 20) * 6 and outlasts the empty paragraph and the seven-character
    // line, whose end is at 42. An x passed in directly is used for that move but not remembered:
    // 30 leads to offset 20 + 30 / 6 = 25 while the column stays 0.
    Walk({
        {"placed in column 120", [](auto& t) { t.Place(0, 40, false); }, "(0, 40, False)", 120},
        {"down into an empty paragraph", [](auto& t) { t.Down(); }, "(1, 0, False)", 120},
        {"down onto a short line stops at its end", [](auto& t) { t.Down(); }, "(2, 7, False)", 120},
        {"down onto a long line comes back to the column", [](auto& t) { t.Down(); }, "(3, 20, False)", 120},
        {"down across a page", [](auto& t) { t.Down(); }, "(3, 43, False)", 120},
        {"down to the last line", [](auto& t) { t.Down(); }, "(4, 3, False)", 120},
        {"down on the last line goes to the end", [](auto& t) { t.Down(); }, "(4, 3, False)", 120},
        {"up", [](auto& t) { t.Up(); }, "(3, 43, False)", 120},
        {"up within the paragraph", [](auto& t) { t.Up(); }, "(3, 20, False)", 120},
        {"up on the first line of the document", [](auto& t) { t.Place(0, 4, false), t.Up(); },
         "(0, 0, True)", 24},
        {"down from column 0 shows at the next line's start", [](auto& t) { t.Place(0, 0, true), t.Down(); },
         "(0, 20, True)", 0},
        {"down from a column before the middle of the next line's first letter shows there",
         [](auto& t) { t.Place(0, 0, true), t.document->moveInsertionPointByLine(1, 2, 1.0); },
         "(0, 20, True)", 0},
        {"within the current line", [](auto& t) { t.document->moveInsertionPointInCurrentLine(30, 1.0); },
         "(0, 25, False)", 0},
    });
}

// The remembered column is where the caret shows, indent and alignment
// included: Down then Up comes back to the same place on an indented or an
// aligned line.
TEST_F(FTCaretMovementTest, DownAndUpComeBackOnIndentedAndAlignedLines)
{
    struct Case
    {
        const char* label;
        int32_t alignment;
        double firstIndent;
    };
    const Case cases[] = {
        {"an indented first line", 1, 0.5}, {"a hanging first line", 1, -0.25}, {"centred lines", 2, 0.0},
        {"right-aligned lines", 3, 0.0},    {"centred and indented", 2, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FTParagraph& paragraph = *document->getParagraph(0);
        // A hanging indent of -0.25 needs an equal left margin, so that the first line starts at 0
        // and not left of it. All cases share this paragraph, so each sets the margin, indent and
        // alignment anew.
        paragraph.setLeftMargin(c.firstIndent < 0 ? 0.25 : 0.0);
        paragraph.setFirstIndent(c.firstIndent);
        paragraph.setAlignment(c.alignment);
        paragraph.composeLines(0);
        // Down must have a second line to land on within paragraph 0.
        ASSERT_GE(paragraph.getLineCount(), 2);
        Place(0, 2, false);
        const int32_t column = caret().getCaretOffset(true);
        Down();
        EXPECT_EQ(caret().getOffset()->paragraph, 0);
        Up();
        EXPECT_EQ(Caret(), QStringLiteral("(0, 2, False)"));
        EXPECT_EQ(caret().getCaretOffset(false), column);
    }
}

TEST_F(FTCaretMovementTest, LineAndDocumentEnds)
{
    // Home leaves the bias True, which keeps the caret on the second line. That is why End then
    // goes on to 43, at (43 - 20) * 6 = 138, and not to the first line's end.
    Walk({
        {"home from a line's middle", [](auto& t) { t.Place(0, 30, false), t.Home(); }, "(0, 20, True)", 0},
        {"home at a line's start stays", [](auto& t) { t.Home(); }, "(0, 20, True)", 0},
        {"end from a line's start is that line's end", [](auto& t) { t.End(); }, "(0, 43, False)", 138},
        {"end on the first line", [](auto& t) { t.Place(0, 3, false), t.End(); }, "(0, 20, False)", 120},
        {"end in an empty paragraph", [](auto& t) { t.Place(1, 0, false), t.End(); }, "(1, 0, False)", 0},
        {"the document's end", [](auto& t) { t.document->moveInsertionPointToEnd(true); }, "(4, 3, False)",
         18},
        {"the document's start", [](auto& t) { t.document->moveInsertionPointToBeginning(true); },
         "(0, 0, True)", 0},
    });
}

TEST_F(FTCaretMovementTest, RepeatingThePlaceRaisesNothing)
{
    Place(2, 3, false);
    // Differs from the call before only in its bias, which doesn't count as a new place: the three
    // calls raise one event.
    Place(2, 3, true);
    document->setInsertionPoint(2, 3, true);
    EXPECT_EQ(Raised(QStringLiteral("InsertionPointChanged")), 1);
    document->blinkCaret(true);
    EXPECT_TRUE(caret().getCaretState());
}

TEST_F(FTCaretMovementTest, ToAPageScrollsAsFarAsTheScrollBarGoes)
{
    control.setScale(2.0, false);
    // Must exceed 3 * 1594 = 4782, or the scroll bar would cap the move.
    control.getVScrollbar().setMaximum(10000);
    document->moveToPage(3);
    // The 10 is added after scaling, so it stays 10 at scale 2.
    EXPECT_EQ(control.getVScrollbar().getValue(), 3 * (792 * 2 + 10));
    EXPECT_EQ(control.getYDisplayPosition(), -4782);
    control.getVScrollbar().setMaximum(1000);
    document->moveToPage(3);
    EXPECT_EQ(control.getVScrollbar().getValue(), 1000);
}

} // namespace
