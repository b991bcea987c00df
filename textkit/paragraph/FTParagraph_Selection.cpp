// The paragraph's share of the document's selection, and its pictures.

#include "framework/Variant.h"
#include "FTParagraph.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTPicture.h"

#include <algorithm>

namespace {

FTPicture* AsPicture(const FTObjectPtr& item)
{
    return dynamic_cast<FTPicture*>(item.get());
}

} // namespace

// ---- Selecting -----------------------------------------------------------------------------

void FTParagraph::selectSegment(FTItemPosition from, FTItemPosition to)
{
    // While the control inhibits selections the call changes nothing, not even an existing
    // selection.
    if (requireControl().InhibitSelections) return;
    optimizeParagraph();
    selected = true;
    // An empty paragraph has no character to select, so its first item carries the selection as a
    // flag of its own.
    if (getLength() == 0 && !items.empty()) items.front()->setEmptySelect(true);
    for (const FTObjectPtr& item : items) {
        // Items that end before the range are skipped, and the first that starts after it ends the
        // loop. Both rest on the items standing in order of position.
        if (item->getEndPosition() < from.value) continue;
        const int32_t start = item->getStartPosition();
        if (to.value < start) break;
        // Turns paragraph positions into places within the item, counted from 1 and cut to its
        // length. For an item starting at 4 with 5 characters, the range 6 to 20 becomes max(3, 1)
        // = 3 to min(17, 5) = 5.
        item->selectSegment(std::max(from.value - start + 1, 1),
                            std::min(to.value - start + 1, item->getLength()));
    }
    // The mark only when the range reaches past the text: a range ending at
    // the last character leaves it alone.
    const FTDocumentPtr document = doc();
    const bool lastParagraph = document && absoluteIndex >= document->getParagraphCount() - 1;
    // The document's last paragraph never gets its mark selected here. In another one with 10
    // characters, a range to 11 selects the mark, while a range to 10 keeps the flag as it was.
    if (lastParagraph)
        selectPilcrow = false;
    else if (to.value > getLength())
        selectPilcrow = true;
    makeDirty();
}

void FTParagraph::selectAll()
{
    if (requireControl().InhibitSelections) return;
    optimizeParagraph();
    for (const FTObjectPtr& item : items)
        item->selectAll();
    selected = true;
    selectPilcrow = true;
    if (getLength() == 0 && !items.empty()) items.front()->setEmptySelect(true);
    makeDirty();
}

void FTParagraph::deselectAll()
{
    if (!selected) return;
    // This has to be asked before the items are cleared, since afterwards nothing would be left to
    // find. It spares a paragraph that showed no selection from being made dirty.
    const bool hadSelection = hasSelection();
    for (const FTObjectPtr& item : items)
        item->clearSelection();
    selected = false;
    selectPilcrow = false;
    if (hadSelection) makeDirty();
}

// ---- What is selected ------------------------------------------------------------------------

bool FTParagraph::isAllSelected() const
{
    // Only the two ends are asked, so the answer relies on a selection running without gaps
    // between them.
    return !items.empty() && items.front()->isFirstPositionSelected() &&
           items.back()->isLastPositionSelected();
}

bool FTParagraph::isFirstPositionSelected() const
{
    // Empty items at the front are passed over, as they have no first position that could be
    // selected. A paragraph of empty items alone gives false.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [](const FTObjectPtr& item) { return item->getLength() > 0; });
    return found != items.end() && (*found)->isFirstPositionSelected();
}

bool FTParagraph::isLastPositionSelected() const
{
    return !items.empty() && items.back()->isLastPositionSelected();
}

int32_t FTParagraph::getSelectionStartOffset() const
{
    int32_t before = 0;
    for (const FTObjectPtr& item : items) {
        if (item->isSelected()) {
            int32_t first = 0;
            int32_t last = 0;
            item->getSelection(first, last);
            // An empty item selected as such has no first character.
            return before + std::max(first, 1) - 1;
        }
        before += item->getLength();
    }
    // With nothing selected this is the length of all items together, a value that also stands for
    // a start at the very end. Callers should check for a selection first.
    return before;
}

int32_t FTParagraph::getSelectionEndOffset() const
{
    int32_t after = 0;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if ((*item)->isSelected()) {
            int32_t first = 0;
            int32_t last = 0;
            (*item)->getSelection(first, last);
            // Walks from the back and takes off what lies behind the selection. With items of 3, 5
            // and 2 characters and places 2 to 4 of the middle one selected, that is 10 - (2 + 5 -
            // 4) = 7. A negative last place counts as 0.
            return getLength() - (after + (*item)->getLength() - std::max(last, 0));
        }
        after += (*item)->getLength();
    }
    return getLength() - after;
}

// ---- Pictures ----------------------------------------------------------------------------------

bool FTParagraph::containsPicture(const FTPicture& picture) const
{
    // Compares ids, so another object with the same id counts as contained. findOffsetOfPicture
    // below compares addresses and finds only this very object, giving -1 otherwise.
    return std::any_of(items.begin(), items.end(),
                       [&picture](const FTObjectPtr& item) { return item->getId() == picture.getId(); });
}

int32_t FTParagraph::findOffsetOfPicture(const FTPicture& picture) const
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&picture](const FTObjectPtr& item) { return item.get() == &picture; });
    return found == items.end() ? -1 : (*found)->getStartPosition();
}

int32_t FTParagraph::findPictureItem(FTItemPosition position) const
{
    const auto found = std::find_if(items.begin(), items.end(), [position](const FTObjectPtr& item) {
        return item->getEndPosition() >= position.value;
    });
    // The item is chosen by position alone and need not be a picture. When the position lies past
    // the end the result equals the item count, so it must be checked before it is used as an
    // index.
    return static_cast<int32_t>(found - items.begin());
}

FTPicturePtr FTParagraph::findPictureItem(int32_t x, int32_t y) const
{
    const FormattedText& control = requireControl();
    for (const FTObjectPtr& item : items) {
        const auto picture = std::dynamic_pointer_cast<FTPicture>(item);
        if (!picture) continue;
        int32_t page = 0;
        int32_t left = 0;
        int32_t baseline = 0;
        picture->getLastDrawnCoordinates(page, left, baseline);
        // Outside page view the drawn coordinates are moved by the display position to match the
        // point asked about; in page view they are used as they are.
        if (!control.isPageViewMode()) {
            left -= control.getXDisplayPosition();
            baseline -= control.getYDisplayPosition();
        }
        // Relative to the top left corner of a picture standing on the baseline.
        const int32_t top =
            Variant::DoubleToInt32(y - (baseline - picture->getHeight(control.getDisplayScale())));
        if (picture->isPointWithin(x - left, top)) return picture;
    }
    return nullptr;
}

FTPicturePtr FTParagraph::hasResizeModePicture() const
{
    // The first picture in resize mode is returned. The static cast is enough because AsPicture
    // has just confirmed the item's class.
    for (const FTObjectPtr& item : items)
        if (const FTPicture* picture = AsPicture(item); picture && picture->isResizeMode())
            return std::static_pointer_cast<FTPicture>(item);
    return nullptr;
}

bool FTParagraph::isOffsetPicture(FTParagraphOffset offset) const
{
    const int32_t index = findItem(offset, false);
    // The index from findItem is checked at both ends before the list is read, so an offset
    // without an item simply gives false.
    return index >= 0 && index < getItemCount() && AsPicture(items.at(static_cast<size_t>(index)));
}

void FTParagraph::deselectResizePictures()
{
    for (const FTObjectPtr& item : items) {
        FTPicture* picture = AsPicture(item);
        // Pictures outside resize mode are skipped, so the paragraph becomes dirty only if one
        // really leaves it.
        if (!picture || !picture->isResizeMode()) continue;
        picture->setResizeMode(false);
        makeDirty();
    }
}
