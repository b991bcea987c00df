#pragma once

#include "textkit/base/FTBase.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/lines/FTLine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

class FTInsertionPoint;

// One page slice: the lines of one paragraph, from a first to a last line
// (both included), that stand on one page. Listed by its paragraph and by its
// page, each finding it by its id; the slice names its page by number and its
// paragraph without keeping it alive (clear cuts the link).
//
// It remembers where page layout put it (page, compose position at scale 1)
// and where it was last drawn (x and y in display pixels), measures its
// height (kept at scale 1), draws its lines, its paragraph's background band
// and the caret, and turns points into text offsets.
class FTParagraphProxy : public FTBase
{
public:
    // A negative page leaves the page number at 0. Nothing is checked.
    FTParagraphProxy(FormattedText* control, const FTParagraphPtr& paragraph, int32_t page, int32_t firstLine,
                     int32_t lastLine, double composePosition);

    // Leaves its paragraph's and its page's lists and lets go of the
    // paragraph; its numbers stay.
    void clear();
    // Checks its invariants (a paragraph, its line range within the
    // paragraph's lines, its page within the document's); it reports and
    // repairs nothing.
    void audit() override;

    // ---- Place ----------------------------------------------------------------------

    // The paragraph; none after clear or once it is gone.
    FTParagraphPtr getParent() const { return parent.lock(); }
    int32_t getParentId() const;
    int32_t getProxyId() const { return id; }
    int32_t getPage() const { return page; }
    int32_t getAbsolutePage() const { return page; }
    // Takes the page's number; the page's list is not touched.
    void setPage(const FTPage& onPage);
    int32_t getLineStart() const { return lineStart; }
    int32_t getLineEnd() const { return lineEnd; }
    void getStartAndEndLines(int32_t& first, int32_t& last) const;
    double getComposePosition() const { return composePosition; }
    // Placed again, as a new slice over the same lines would be (with an id
    // of its own); the page's list is not touched.
    void moveTo(int32_t newPage, double newComposePosition)
    {
        id = FTUtilities::getNewID();
        page = std::max(newPage, 0);
        composePosition = newComposePosition;
        keptHeight = kNoHeight;
        xPos = 0.0;
        yPos = 0.0;
    }
    // The same over other lines of its paragraph.
    void moveTo(int32_t newPage, int32_t firstLine, int32_t lastLine, double newComposePosition)
    {
        lineStart = firstLine;
        lineEnd = lastLine;
        moveTo(newPage, newComposePosition);
    }
    void setXPosition(double x) { xPos = x; }
    void setYPosition(double y) { yPos = y; }
    double getYPosition() const { return yPos; }
    // The y position, fraction dropped.
    int32_t getParagraphStart() const;
    // Whether this very slice stands first in its page's list.
    bool isFirstParagraphOnPage() const;

    // The paragraph's height over the slice's lines at the scale: the before
    // space when asked, the lines, the after space when the slice ends the
    // paragraph. The first value at scale exactly 1 is kept and answered at
    // scale 1 ever after, whatever the flag.
    double getHeight(bool withBeforeSpace, double scale);

    // ---- Drawing (FTParagraphProxy_Drawing.cpp) ----------------------------------------

    // The slice's background band, lines and caret from y at the display
    // scale; the height drawn, whole pixels.
    int32_t drawNormalView(FTGraphics& g, bool withBeforeSpace, double y, FTInsertionPoint* caret);
    // The same at the given scale when printing; in page view y becomes the
    // slice's y position.
    int32_t drawPageView(FTGraphics& g, bool withBeforeSpace, double y, FTInsertionPoint* caret,
                         bool printing, double scale);

    // The height drawNormalView or drawPageView answers at the scale, without
    // drawing.
    int32_t drawnHeight(bool withBeforeSpace, double scale) const;

    // Where the caret stands on this slice when the slice is drawn from top
    // at the display scale, in the drawing's pixels: its gap, the column it is
    // drawn in (the one left of the gap, or the first right of the ink of the
    // letter before it where that ink reaches the gap), the rows it is drawn
    // over (top to baseline, both included), and the rows of the line it
    // stands on.
    struct CaretPlace
    {
        int32_t gap = 0;
        int32_t x = 0;
        int32_t top = 0;
        int32_t baseline = 0;
        int32_t lineTop = 0;
        int32_t lineBottom = 0;
    };
    CaretPlace caretPlace(const FTInsertionPoint& caret, double top);
    // Where drawing the slice from top would put the line's baseline.
    std::optional<int32_t> drawnBaseline(FTParagraph& paragraph, int32_t index, double top, double scale);
    // Whether its drawing, at the display scale outside page view, places
    // something at a fraction of a pixel strictly between from and to: its
    // background band, an item, a paragraph mark, or the caret when it
    // stands here.
    bool startsAtAFractionWithin(double from, double to, FTInsertionPoint* caret);

    // ---- Hit tests (FTParagraphProxy_HitTests.cpp) ----------------------------------------

    // The offset under the point, counted from line firstLine's first
    // character (lastLine -1: the paragraph's last line); bias True above the
    // paragraph's first slice and left of a line's start, and where the
    // caret found stands at the front of the character after it (the text
    // turns direction there). The space before
    // the paragraph is its first line's, the space after its last line's; a
    // point below the slice gives the end of its last line.
    int32_t findOffset(int32_t x, int32_t y, int32_t firstLine, int32_t lastLine, bool& bias);
    // The height of the slice's lines down to the line holding the offset
    // (counted from the slice's first line): to its top when above, to its
    // bottom otherwise. An offset no line holds reaches past the last line.
    double findLineHeightToOffset(int32_t offset, bool above, double scale);
    // Within the slice's height (edges included) and, unless yOnly, its column.
    bool isPointInParagraph(bool withBeforeSpace, int32_t x, int32_t y, bool yOnly, double scale);
    bool isPointBeforeParagraph(int32_t y) const { return y < yPos; }
    // Below the slice's bottom edge at the display scale.
    bool isPointAfterParagraph(bool withBeforeSpace, int32_t y);
    // The first picture on the slice's lines under the point; none.
    FTPicturePtr isPointInPicture(int32_t x, int32_t y, double scale);
    // Where the picture was last drawn, from the first line that holds it.
    bool findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y);
    bool containsPicture(const FTPicture& picture);

private:
    int32_t drawLines(FTGraphics& g, bool withBeforeSpace, double y, bool printing, double scale,
                      FTInsertionPoint* caret);
    // Where the paragraph's text area begins at the scale, scrolled across
    // outside page view.
    double textLeft(const FTParagraph& paragraph, double scale) const;
    // The text's right edge on the page, where the caret stops.
    double textRight(double scale) const;
    // Where drawLines draws the line at the index from x, its text area's
    // left edge; none for an alignment it does not draw.
    std::optional<double> lineLeft(int32_t index, FTLine& line, int32_t alignment, double x, double indent,
                                   double column, double scale) const;
    // What a press at px (from the slice's left edge) finds on the line at
    // the index, after the line's alignment and indent; -1 left of its text.
    FTLine::Hit findOffsetOnLine(FTLine& line, int32_t index, int32_t px, double s);
    void drawBackground(FTGraphics& g, int32_t x, int32_t y, bool withBeforeSpace, bool printing,
                        double scale);
    void drawInsertionPoint(FTGraphics& g, double y, FTInsertionPoint* caret);
    // The column the caret is drawn in at the gap, from the one left of it:
    // right of the ink of the letter before the gap where that reaches it.
    int32_t columnClearOfInk(FTParagraph& paragraph, const FTInsertionPoint& caret, const FTLine& line,
                             int32_t offsetInLine, double gap, int32_t column);
    // The last line index of the slice that the paragraph has.
    int32_t lastLineHeld(const FTParagraph& paragraph) const;
    // Whether drawing puts the paragraph's space before above the slice's
    // lines: on every slice but a page's first, drawn yet or not.
    bool drawsBeforeSpace() const;

    double composePosition = 0.0;
    // The height at scale 1 once asked for (a slice is not worth a flag more).
    static constexpr double kNoHeight = std::numeric_limits<double>::quiet_NaN();
    double keptHeight = kNoHeight;
    int32_t id = 0;
    int32_t lineEnd = 0;
    int32_t lineStart = 0;
    int32_t page = 0;
    std::weak_ptr<FTParagraph> parent;
    double xPos = 0.0;
    double yPos = 0.0;
};
