// Shift and Up or Down: the selection's free end goes to the line above or
// below at the caret's remembered x while the other end stays. The remembered
// x is not recomputed, so repeated presses keep one column.

#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTObject.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A monolithic item (tab, picture) right after the end's place on the line
// goes into the selection whole.
int32_t TakeMonolithicItem(const FTParagraph& paragraph, int32_t line, int32_t end)
{
    const std::shared_ptr<FTLine> found = paragraph.getLine(line);
    if (!found) return end;
    // The line counts from its own start: with a line start of 20 and an end of 25, the item at 5
    // is asked for, and a tab there moves the end to 26.
    const FTObjectPtr item = found->getItemFromOffset(end - found->getLineStart());
    return item && item->isMonolithic() ? end + 1 : end;
}

bool IsFirstPositionSelected(const FTParagraph& paragraph, int32_t line)
{
    const std::shared_ptr<FTLine> found = paragraph.getLine(line);
    return found && found->isFirstPositionSelected();
}

bool IsLastPositionSelected(const FTParagraph& paragraph, int32_t line)
{
    const std::shared_ptr<FTLine> found = paragraph.getLine(line);
    return found && found->isLastPositionSelected();
}

double LineWidth(const FTParagraph& paragraph, int32_t line, double scale)
{
    const std::shared_ptr<FTLine> found = paragraph.getLine(line);
    // A missing line has width 0, so a positive x counts as right of it.
    return found ? found->getWidth(scale) : 0.0;
}

} // namespace

// Negative lines go up, positive ones down. The anchor names the end that moves: Left the start,
// Right the end. The helpers work out new ends and may change the anchor, and their answer says
// whether a selection remains; the update at the end applies it.
void FTDocument::addToSelectionByLine(int32_t lines)
{
    if (lines == 0) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    bool select = false;
    if (isSelected(false)) {
        getSelectionRange(start, end);
        // A selection made without extension is removed, the caret left alone.
        if (anchor == AnchorTag::Left)
            select = addToSelectionByLineAnchorLeft(lines, start, end);
        else if (anchor == AnchorTag::Right)
            select = addToSelectionByLineAnchorRight(lines, start, end);
    } else {
        select = addToSelectionByLineAnchorNone(lines, start, end);
    }
    updateSelectionAndAnchor(select, start, end);
}

// Brings a line that has left its paragraph onto the neighbouring one. It answers true just when
// the paragraph changed. At the document's limits it answers false and leaves the line outside the
// paragraph, which callers recognise by its value.
bool FTDocument::addToSelectionByLineRangeCheck(int32_t& paragraph, int32_t& line) const
{
    const FTParagraph& current =
        FTRequire(getParagraph(paragraph), QStringLiteral("FTDocument.addToSelectionByLineRangeCheck"));
    if (line > current.getLineCount() - 1) {
        if (paragraph < getParagraphCount() - 1) {
            ++paragraph;
            line = 0;
            return true;
        }
        paragraph = getParagraphCount() - 1;
        // One past the last line marks "below the document"; callers compare it with the line
        // count.
        line = getParagraph(paragraph)->getLineCount();
        return false;
    }
    if (line < 0) {
        if (paragraph == 0) {
            // Marks "above the document", for which findLineOffset gives offset 0.
            line = -1;
            return false;
        }
        --paragraph;
        line = getParagraph(paragraph)->getLineCount() - 1;
        return true;
    }
    return false;
}

// Ends the selection when both ends have met: the caret goes to the meeting place and the anchor
// is cleared. Otherwise it changes nothing and answers true.
bool FTDocument::addToSelectionCheck(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                     int32_t endOffset, double x)
{
    if (startParagraph != endParagraph || startOffset != endOffset) return true;
    deselectAll();
    setInsertionPoint(startParagraph, startOffset, false);
    // Depends on the remembered x, which is why callers read it afresh instead of passing their
    // local x, which they may have replaced.
    insertionPoint->setBias(x == 0.0);
    anchor = AnchorTag::None;
    return false;
}

// Starts a selection at the caret. Both offsets begin there; going up moves the start and going
// down the end, and the anchor records which one.
bool FTDocument::addToSelectionByLineAnchorNone(int32_t lines, FTInsertionOffsetPtr& start,
                                                FTInsertionOffsetPtr& end)
{
    const double scale = requireControl().getDisplayScale();
    int32_t x = insertionPoint->getCaretOffset(false);
    getSelectionRange(start, end);
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    int32_t a = caret->offset;
    int32_t b = caret->offset;
    int32_t sp = 0;
    int32_t sl = 0;
    int32_t ep = 0;
    int32_t el = 0;
    findSelectionLines(sp, sl, ep, el);

    if (lines < 1) {
        const auto paragraphAt = [this](int32_t index) -> const FTParagraph& {
            return FTRequire(getParagraph(index),
                             QStringLiteral("FTDocument.addToSelectionByLineAnchorNone"));
        };
        int32_t target = sl + lines;
        bool atLineStart = false;
        if (findLineOffset(paragraphAt(sp), x, sl, scale) < caret->offset) {
            // The remembered x lies left of the caret on the caret's own line, so the start stays
            // on this line. With the caret at 30 and x at offset 20, the selection becomes 20 to
            // 30.
            target = sl;
        } else if (sl == 0 && caret->isBetweenLines(atLineStart) && !atLineStart) {
            // On a paragraph's first line, a caret at a line boundary that is not a line start
            // selects back to the start of that same line.
            target = sl;
            x = 0;
        }
        // May move sp to the paragraph before. Above the document the target becomes -1, and the
        // start then goes to offset 0.
        addToSelectionByLineRangeCheck(sp, target);
        a = findLineOffset(paragraphAt(sp), x, target, scale);
        anchor = AnchorTag::Left;
    } else {
        el += lines;
        addToSelectionByLineRangeCheck(ep, el);
        const FTParagraph& paragraph =
            FTRequire(getParagraph(ep), QStringLiteral("FTDocument.addToSelectionByLineAnchorNone"));
        // Below the document's last line the end stays at the caret.
        if (el < paragraph.getLineCount()) {
            b = TakeMonolithicItem(paragraph, el, findLineOffset(paragraph, x, el, scale));
            anchor = AnchorTag::Right;
        }
    }
    // Neither end has moved, as when going down from the last line, so there is nothing to select
    // and the next key press starts afresh.
    if (sp == ep && a == b) {
        anchor = AnchorTag::None;
        return false;
    }
    start->set(sp, std::max(a, 0));
    end->set(ep, b);
    return true;
}

// Moves the start while the end stays. A start going down can pass the end; the two then change
// places and the anchor becomes Right.
bool FTDocument::addToSelectionByLineAnchorLeft(int32_t lines, FTInsertionOffsetPtr& start,
                                                FTInsertionOffsetPtr& end)
{
    anchor = AnchorTag::Left;
    const double scale = requireControl().getDisplayScale();
    int32_t x = insertionPoint->getCaretOffset(false);
    getSelectionRange(start, end);
    int32_t a = start->offset;
    int32_t sp = 0;
    int32_t sl = 0;
    int32_t ep = 0;
    int32_t el = 0;
    findSelectionLines(sp, sl, ep, el);
    const auto paragraphAt = [this](int32_t index) -> const FTParagraph& {
        return FTRequire(getParagraph(index), QStringLiteral("FTDocument.addToSelectionByLineAnchorLeft"));
    };
    // An end at a paragraph's beginning, reported on the line before: the
    // same place behind the earlier paragraph's end mark.
    int32_t b = ep < end->paragraph ? paragraphAt(ep).getLength() + 1 : end->offset;

    // Both are read before sl moves, because they describe the lines the selection touches now.
    const bool startFull = IsFirstPositionSelected(paragraphAt(sp), sl);
    const bool endFull = IsLastPositionSelected(paragraphAt(ep), el);
    sl += lines;
    const bool crossed = addToSelectionByLineRangeCheck(sp, sl);

    if (lines < 0) {
        // A start at a line's start stays at line starts.
        if (x > 0 && startFull) x = 0;
        if (sl == -1) {
            a = 0;
        } else {
            // Here a is still the old offset, compared with the paragraph just reached. If it is
            // at or behind that paragraph's length and x is not left of the line's width, the
            // start goes up one line more. That step can leave the paragraph again, hence the
            // second range check.
            if (a >= paragraphAt(sp).getLength() && x >= LineWidth(paragraphAt(sp), sl, scale) &&
                paragraphAt(sp).getLineCount() >= 2) {
                --sl;
                addToSelectionByLineRangeCheck(sp, sl);
            }
            a = findLineOffset(paragraphAt(sp), x, sl, scale);
        }
    } else if (start->isBeginning() && x > 0) {
        a = findLineOffset(paragraphAt(sp), x, 0, scale);
    } else {
        if (startFull) x = 0;
        a = findLineOffset(paragraphAt(sp), x, sl, scale);
        // A start that moved past the end's paragraph meets the end there.
        if (crossed && ep < sp) {
            // With the end placed on the start, the check at the end of this method finds them
            // equal and removes the selection.
            ep = sp;
            b = a;
        }
        if (sp == ep) {
            if (el < sl || (sl == el && b < a)) {
                std::swap(a, b);
                anchor = AnchorTag::Right;
            } else if (startFull && endFull && sl == el) {
                a = findLineOffset(paragraphAt(sp), 0, sl, scale);
            }
        }
    }
    start->set(sp, a);
    end->set(ep, b);
    return addToSelectionCheck(sp, a, ep, b, insertionPoint->getCaretOffset(false));
}

// The counterpart of the Left case: the end moves while the start stays, and an end going up past
// the start changes places with it and turns the anchor to Left.
bool FTDocument::addToSelectionByLineAnchorRight(int32_t lines, FTInsertionOffsetPtr& start,
                                                 FTInsertionOffsetPtr& end)
{
    anchor = AnchorTag::Right;
    const double scale = requireControl().getDisplayScale();
    int32_t x = insertionPoint->getCaretOffset(false);
    getSelectionRange(start, end);
    int32_t a = start->offset;
    int32_t b = end->offset;
    int32_t sp = 0;
    int32_t sl = 0;
    int32_t ep = 0;
    int32_t el = 0;
    findSelectionLines(sp, sl, ep, el);
    const auto paragraphAt = [this](int32_t index) -> const FTParagraph& {
        return FTRequire(getParagraph(index), QStringLiteral("FTDocument.addToSelectionByLineAnchorRight"));
    };

    // Read before el moves, since it concerns the line the end is on now.
    const bool endFull = IsLastPositionSelected(paragraphAt(ep), el);
    el += lines;
    addToSelectionByLineRangeCheck(ep, el);

    if (lines < 1) {
        const FTParagraph& target = paragraphAt(ep);
        const int32_t lastLine = target.getLineCount() - 1;
        if (x > 0 && end->isEnd()) {
            // From the document's end the end comes back onto the last line.
            if (x < LineWidth(target, lastLine, scale)) el = lastLine;
            b = findLineOffset(target, x, el, scale);
        } else {
            // An end at a line's end stays at line ends.
            if (x == 0 && endFull) x = std::numeric_limits<int32_t>::max();
            // The largest integer lies right of the line's text, so the search answers the line's
            // end instead of the remembered column.
            b = findLineOffset(target, x, el, scale);
            if (sp < ep) b = TakeMonolithicItem(target, el, b);
            if (sp == ep && ((sl == el && b < a) || el < sl)) {
                std::swap(a, b);
                anchor = AnchorTag::Left;
            } else if (ep < sp) {
                // The end moved into a paragraph before the start's: the ends
                // change places and the caret goes with the moving one, now
                // the start.
                std::swap(sp, ep);
                std::swap(a, b);
                anchor = AnchorTag::Left;
            }
        }
    } else {
        // Set when x is 0 and the line reached is its paragraph's last: there is no next line
        // start in it, so the end goes behind the end mark, at the length + 1.
        bool behindMark = false;
        if (x == 0) {
            // With x 0 the end goes one line further, to the next line's start.
            if (el < paragraphAt(ep).getLineCount() - 1) {
                ++el;
                addToSelectionByLineRangeCheck(ep, el);
            } else {
                behindMark = true;
            }
        }
        const FTParagraph& target = paragraphAt(ep);
        if (el > target.getLineCount() - 1) {
            // The range check left el below the document's last line, so the end stops at the last
            // paragraph's length.
            b = target.getLength();
        } else {
            b = behindMark ? target.getLength() + 1 : findLineOffset(target, x, el, scale);
            b = TakeMonolithicItem(target, el, b);
            if (a == paragraphAt(sp).getLength()) {
                // A start right before its paragraph's end mark moves to the beginning of the next
                // paragraph: offset 12 in a paragraph of length 12 becomes offset 0 of the one
                // after it.
                ++sp;
                a = 0;
            }
        }
    }
    start->set(sp, std::max(a, 0));
    end->set(ep, b);
    // The remembered x is read again, because the local one may by now be 0 or the largest
    // integer.
    return addToSelectionCheck(sp, a, ep, b, insertionPoint->getCaretOffset(false));
}
