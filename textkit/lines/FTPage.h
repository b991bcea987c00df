#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FTInsertionPoint;
class QImage;
class QRect;

class FTParagraphProxy;

// One composed page: the page slices placed on it, top to bottom, and its
// number in the document's page list. In page view the document has one page
// per printed page; in the other views one page holds the first slice of every
// paragraph, and the page stacks them (computePositions) with a block index
// of their heights, so that finding the slice at a height adds at most one
// number per 25 slices and measures at most 25.
//
// Heights and positions are pixels at the control's display scale; a slice
// offset is the distance below the top of the page's first slice. The one
// page of the other views stacks its slices by the whole pixels they draw,
// so that positions, hit tests and scroll ranges agree with the drawing at
// any length.
class FTPage : public FTBase, public std::enable_shared_from_this<FTPage>
{
public:
    explicit FTPage(FormattedText* control);

    // Empties the list of slices; the slices themselves, the block index,
    // the drawn range and the number are left as they are.
    void clear();
    // Appends the slice and stamps it with this page's number.
    void addParagraph(std::shared_ptr<FTParagraphProxy> slice);
    // Room for count slices in all, when the page will hold that many.
    void reserveParagraphs(size_t count) { paragraphs.reserve(count); }
    // Appends a new slice over all the paragraph's lines at the compose
    // position; the paragraph is not told of it.
    void addParagraph(const FTParagraphPtr& paragraph, double composePosition);
    int32_t getParagraphCount() const { return static_cast<int32_t>(paragraphs.size()); }
    // The slice at the index; none outside the list.
    std::shared_ptr<FTParagraphProxy> getParagraph(int32_t index) const;
    // Puts the slices into the list from the index on and stamps them with
    // this page's number.
    void insertParagraphs(int32_t index, const std::vector<std::shared_ptr<FTParagraphProxy>>& slices);
    // Removes the first slice with the id; nothing when none has it. The
    // index where it is likely to stand is looked at first.
    void removeProxy(int32_t id, int32_t likelyIndex = -1);
    // Clears the slice at the index (it leaves its paragraph and its page)
    // and makes sure it is out of this list.
    void removeParagraph(int32_t index);
    // Asks every slice to check itself.
    void audit() override;

    int32_t getAbsolutePage() const { return absolutePage; }
    // The slices already on the page keep the number they carry.
    void setAbsolutePage(int32_t number) { absolutePage = number; }

    // ---- Positions --------------------------------------------------------------------

    // Stacks the slices from the scaled top margin down, each directly below
    // the one before (the before space counting for all but the first),
    // rebuilds the block index and answers the slices' total height.
    double computePositions();
    // The same after only the slices from first to last changed, the first
    // of them to stand at firstTop: the later slices move by the difference
    // and only the blocks of the changed ones are summed again.
    double restackPositions(int32_t first, int32_t last, double firstTop);
    // The block in which the slice offset lies and, in position, the offset
    // at which that block starts.
    int32_t findPositionSlot(int32_t y, double& position) const;
    // The slice at the slice offset: 0 at or above the top, the upper slice on
    // a boundary, the last below the last.
    int32_t findParagraphIndex(int32_t y) const;
    // The slice offset of the slice's top, whole pixels.
    int32_t findParagraphPosition(int32_t index) const;
    // The block index as computePositions left it (empty before).
    const std::vector<int32_t>& getPositions() const { return positions; }
    // Page view: where the sheet's drawing puts the top of the slice, known
    // before the sheet is first drawn.
    double sheetSliceTop(const FTParagraphProxy& slice) const;

    // ---- Hit tests ------------------------------------------------------------------------

    // The first slice holding the point (page pixels): every slice in page
    // view, the drawn range in the other views; none.
    std::shared_ptr<FTParagraphProxy> findParagraph(int32_t x, int32_t y, double scale, bool yOnly) const;
    // Above the first slice; below the last. False without slices.
    bool isPointBeforeParagraphs(int32_t y) const;
    bool isPointAfterParagraphs(int32_t y) const;
    // The caret to the start of the first slice's first line, or behind the
    // last slice's last character (one before it when the paragraph goes on
    // on the next page); nothing without slices.
    void setInsertionPointToEnd(bool atStart) const;
    // The id of the page's first line; -1 when there is none.
    int32_t getFirstLineId() const;
    bool containsPicture(const FTPicture& picture) const;
    // Where the picture was last drawn, from the first slice that holds it;
    // false and 0, 0 when none does.
    bool findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y) const;

    // ---- Marking ---------------------------------------------------------------------------

    void markAllParagraphsDirty() const;
    // The paragraphs of the slices in the range the last normal-view drawing
    // showed (cut to the list).
    void markVisibleNormalModeParagraphsDirty() const;
    // The range of slices the last normal-view drawing showed.
    int32_t getStartParagraphNormalMode() const { return startParagraphNormalMode; }
    int32_t getEndParagraphNormalMode() const { return endParagraphNormalMode; }
    void setNormalModeRange(int32_t start, int32_t end);

    // ---- Drawing (FTPage_Drawing.cpp) ----------------------------------------------------

    // The page as a sheet. On the screen: its shade (when the display moved),
    // then background, PrePageDraw, slices, margin guides and PostPageDraw
    // into the clipping page, copied to (x, y). Printing: background, the two
    // events and the slices straight onto the graphics at the scale.
    void drawPageViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y, FTInsertionPoint* caret,
                          bool printing, double scale);
    // The slices in view (two more below) and the margin guides into the
    // clipping page, copied onto the graphics; the range shown is kept.
    void drawNormalViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                            FTInsertionPoint* caret);
    // The columns from left to right (not including right) of what
    // drawNormalViewMode at y draws, drawn again into the clipping page and
    // copied to the same columns of the graphics.
    void drawColumnsNormalViewMode(FTGraphics& g, FTDocument& document, int32_t y, FTInsertionPoint* caret,
                                   int32_t left, int32_t right);
    // Whether a slice drawNormalViewMode at y draws within the height places
    // something at a fraction of a pixel strictly between from and to.
    bool normalViewStartsAtAFractionWithin(const FTDocument& document, int32_t y, int32_t height, double from,
                                           double to, FTInsertionPoint* caret) const;
    // Redraws of what changed, each row left as the whole drawing above would
    // leave it, at a scale of at least 1: the slices of the paragraphs given
    // (ascending indexes) drawn again into their rows of the clipping page,
    // widened by what may reach into them and with every slice that may
    // reach in, and only those rows copied; the rectangles copied are added
    // to drawn. Page view copies to (x, y); the other views keep the range
    // shown and copy to the top left.
    void drawParagraphsPageViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                                    FTInsertionPoint* caret, const std::vector<int32_t>& indexes,
                                    std::vector<QRect>& drawn);
    // The other views also draw every row from exposedTop to exposedBottom.
    void drawParagraphsNormalViewMode(FTGraphics& g, FTDocument& document, int32_t y, FTInsertionPoint* caret,
                                      const std::vector<int32_t>& indexes, std::vector<QRect>& drawn,
                                      int32_t exposedTop = INT32_MAX, int32_t exposedBottom = INT32_MAX);
    // The display row where drawNormalViewMode at y puts the top of the
    // slice at the index; none when it starts above the display. A row at or
    // below the limit may answer any row from the limit down.
    std::optional<int32_t> normalViewRowTop(const FTDocument& document, int32_t y, int32_t index,
                                            int32_t limit) const;
    // How far the rows of the slices move on the display between
    // drawNormalViewMode at from and at to; none without slices there.
    std::optional<int32_t> normalViewShift(const FTDocument& document, int32_t from, int32_t to) const;
    // The picture onto the graphics, shrunk by a scale below 1. Other views
    // fill the graphics with the page colour first and draw from its corner.
    void drawPage(FTGraphics& g, const QImage& picture, int32_t x, int32_t y, double scale) const;

private:
    // The page's slices in order. Taking one out leaves a hole that the next
    // look at the list closes: clearing the slices of a long page one by one
    // (the paragraphs laid out again, the text replaced) costs each no more
    // than finding it, which the index the caller expects it at, or the place
    // after the last one taken, finds at once when the slices go in order.
    class SliceList
    {
    public:
        using Slice = std::shared_ptr<FTParagraphProxy>;
        using const_iterator = std::vector<Slice>::const_iterator;

        size_t size() const { return settled().size(); }
        bool empty() const { return settled().empty(); }
        const Slice& at(size_t index) const { return settled().at(index); }
        const Slice& operator[](size_t index) const { return settled()[index]; }
        const Slice& front() const { return settled().front(); }
        const Slice& back() const { return settled().back(); }
        const_iterator begin() const { return settled().begin(); }
        const_iterator end() const { return settled().end(); }

        void clear();
        void reserve(size_t count) { m_slices.reserve(count); }
        void push_back(Slice slice);
        // Puts the slices before the one at the index (past the end: after the last).
        void insert(size_t index, const std::vector<Slice>& slices);
        // Takes out the first slice with the id; false when none has it.
        bool removeFirst(int32_t id, int32_t likelyIndex);
        // Takes out every entry that is the slice.
        void remove(const Slice& slice);

    private:
        const std::vector<Slice>& settled() const;

        // Between looks, holes (empty entries) where slices were taken out.
        mutable std::vector<Slice> m_slices;
        mutable size_t m_holes = 0;
        size_t m_lastTaken = 0;
    };

    // The slices drawNormalViewMode draws at y and the row of the first.
    struct NormalViewRange
    {
        int32_t start = 0;
        int32_t end = 0;
        double top = 0.0;
    };
    NormalViewRange normalViewRange(const FTDocument& document, int32_t y, int32_t height) const;
    // The slices in view and the margin guides, as drawNormalViewMode draws them onto the clipping page.
    void drawNormalViewSlices(FTGraphics& target, FTDocument& document, int32_t y, FTInsertionPoint* caret);

    int32_t absolutePage = 0;
    int32_t endParagraphNormalMode = 0;
    SliceList paragraphs;
    std::vector<int32_t> positions;
    int32_t startParagraphNormalMode = 0;
};
