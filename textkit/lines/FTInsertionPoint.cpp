/*
 * Moves the caret and keeps its position, its page slice and its x in step. The setInsertionPoint
 * overloads all lead to the one taking a paragraph index, which corrects the request, stores it,
 * seeks the slice, recalculates x and reports, in that order. The slice is remembered by id only,
 * so it can go stale when the text is composed again; getCurrentProxyParagraph then composes and
 * searches anew. setProxy is a one-time flag by which the slice overload tells findProxy to keep
 * its choice.
 */
#include "FTInsertionPoint.h"

#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

// The clone relies on io being declared before previousInsertionOffset. As the bias starts False,
// a first request for the document's start with bias True is no repeat and does seek a slice, but
// reports nothing.
FTInsertionPoint::FTInsertionPoint(FormattedText* control, const FTDocumentPtr& document, bool trackChanges)
    : FTBase(control, document), io(std::make_shared<FTInsertionOffset>(document, 0, 0, false)),
      previousInsertionOffset(io->clone()), trackChanges(trackChanges)
{
}

FTInsertionOffsetPtr FTInsertionPoint::getOffset() const
{
    return io->clone();
}

bool FTInsertionPoint::getBias() const
{
    return io->bias;
}

void FTInsertionPoint::setBias(bool bias)
{
    io->bias = bias;
}

FTParagraphPtr FTInsertionPoint::getCurrentParagraph()
{
    if (!io->isSet()) return nullptr;
    const FTDocumentPtr document = doc();
    FTParagraphPtr paragraph = document ? document->getParagraph(io->paragraph) : nullptr;
    if (!paragraph) io->clear();
    return paragraph;
}

bool FTInsertionPoint::isAtEndOfParagraph()
{
    const FTParagraphPtr paragraph = getCurrentParagraph();
    return paragraph && io->offset == paragraph->getLength() + 1;
}

// previousInsertionOffset stays, so a later move back to the last stored place is not reported as
// a change.
void FTInsertionPoint::reset()
{
    caretState = false;
    io->clear();
    caretOffset = 0.0;
    currentProxyParagraph = -1;
}

void FTInsertionPoint::findProxy()
{
    // Skips one search only: the flag goes back to true, and the next call chooses by line again.
    if (currentProxyParagraph != -1 && !setProxy) {
        setProxy = true;
        return;
    }
    const FTDocumentPtr document = doc();
    const FTParagraphPtr paragraph = document ? document->getParagraph(io->paragraph) : nullptr;
    if (!paragraph) return;
    const int32_t count = paragraph->getProxyItemCount();
    // A lone slice shows every line, so no line has to be found.
    if (count == 1) {
        currentProxyParagraph = paragraph->getProxyItem(0)->getProxyId();
        return;
    }
    int32_t line = 0;
    int32_t offsetInLine = 0;
    paragraph->findLine(0, FTParagraphOffset(io->offset), io->bias, line, offsetInLine);
    for (int32_t index = 0; index < count; ++index) {
        const auto slice = paragraph->getProxyItem(index);
        int32_t first = 0;
        int32_t last = 0;
        slice->getStartAndEndLines(first, last);
        if (line >= first && line <= last) {
            currentProxyParagraph = slice->getProxyId();
            return;
        }
    }
}

std::shared_ptr<FTParagraphProxy> FTInsertionPoint::getCurrentProxyParagraph()
{
    if (auto slice = proxyById(getCurrentParagraph())) return slice;
    // Composing is the costly way, taken only when the remembered id finds no slice.
    if (const FTDocumentPtr document = doc()) document->compose(0);
    findProxy();
    return proxyById(getCurrentParagraph());
}

int32_t FTInsertionPoint::getHeightToOffset()
{
    if (currentProxyParagraph == -1) return 0;
    const std::shared_ptr<FTParagraphProxy> slice = getCurrentProxyParagraph();
    const FTParagraphPtr paragraph = slice ? slice->getParent() : nullptr;
    if (!paragraph) return 0;
    // The slice counts from its own first line, which on a continued
    // paragraph is not the paragraph's.
    const int32_t before = paragraph->getLineLength(0, slice->getLineStart() - 1);
    const double scale = requireControl().getDisplayScale();
    return static_cast<int32_t>(slice->findLineHeightToOffset(io->offset - before, false, scale));
}

void FTInsertionPoint::calculateCaretOffset()
{
    // Cleared first, so a caret without a paragraph does not keep the x of its former line.
    caretOffset = 0.0;
    const FTParagraphPtr paragraph = getCurrentParagraph();
    if (!paragraph) return;
    double y = 0.0;
    double ascent = 0.0;
    paragraph->getInsertionPoint(0, *this, caretOffset, y, ascent);
}

// Without recalculation this is the x remembered earlier, which lets a run of vertical moves aim
// at the same column. The fraction is cut: 83.7 gives 83.
int32_t FTInsertionPoint::getCaretOffset(bool recalculate)
{
    if (recalculate) calculateCaretOffset();
    return static_cast<int32_t>(caretOffset);
}

void FTInsertionPoint::setInsertionPoint(const FTInsertionOffset* position, bool calculate)
{
    if (!position) {
        // The literal 0 matches the int32_t overload exactly and so wins over the two that take
        // pointers.
        setInsertionPoint(0, 0, calculate, true);
        return;
    }
    setInsertionPoint(position->paragraph, position->offset, calculate, position->bias);
}

void FTInsertionPoint::setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool calculate,
                                         bool bias)
{
    if (!paragraph) return;
    setInsertionPoint(paragraph->getAbsoluteIndex(), offset, calculate, bias);
}

void FTInsertionPoint::setInsertionPoint(const FTParagraphProxy* slice, int32_t offset, bool calculate,
                                         bool bias)
{
    if (!slice) return;
    const FTParagraphPtr paragraph = slice->getParent();
    if (!paragraph) return;
    currentProxyParagraph = slice->getProxyId();
    // Turns the slice's count into the paragraph's, the reverse of getHeightToOffset: 30 in a
    // slice after 120 characters becomes 150.
    const int32_t paragraphOffset = offset + paragraph->getLineLength(0, slice->getLineStart() - 1);
    // Must precede the move below, whose findProxy reads the flag.
    setProxy = false;
    setInsertionPoint(paragraph->getAbsoluteIndex(), paragraphOffset, calculate, bias);
}

void FTInsertionPoint::setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool calculate, bool bias)
{
    const FTDocumentPtr document = doc();
    // The caret stands at the edge of a whole character, never inside one
    // (but where an undo puts an edit back): also where it stood when an edit
    // joined what was on either side of it into one character.
    const auto whole = [&document](int32_t paragraphIndex, int32_t offset) {
        const FTParagraphPtr paragraph = document ? document->getParagraph(paragraphIndex) : nullptr;
        if (!paragraph || document->takesExactPositions()) return offset;
        return paragraph->wholeCharacterOffset(FTParagraphOffset(offset), -1).value;
    };
    // Done before the repeat test, so a request that snaps to the caret's own place counts as a
    // repeat.
    offset = whole(paragraphIndex, offset);
    // A repeat of where the caret stands, bias included: the other bias at a
    // soft break is another place.
    if (io->isSet() && paragraphIndex == io->paragraph && offset == io->offset && bias == io->bias) {
        if (calculate) calculateCaretOffset();
        return;
    }

    const int32_t count = document ? document->getParagraphCount() : 0;
    if (paragraphIndex < 0) {
        paragraphIndex = 0;
        offset = 0;
        bias = true;
    }
    // With 3 paragraphs, index 7 becomes the end of paragraph 2. With none, it becomes 0 and 0,
    // and the bias is then made True below; the count test also keeps a null document from being
    // used.
    if (paragraphIndex > count - 1) {
        paragraphIndex = count > 0 ? count - 1 : 0;
        offset = count > 0 ? document->getParagraph(paragraphIndex)->getLength() : 0;
        bias = false;
    }
    if (offset < 0) offset = 0;
    if (paragraphIndex == 0 && offset == 0) bias = true;
    // Repeated because the corrections above may have changed the paragraph or the offset.
    offset = whole(paragraphIndex, offset);

    io->set(paragraphIndex, offset);
    // set derives a bias from the offset alone, so the requested one has to be written after it,
    // or a place at the start of a soft-broken line would fall back to the line before.
    io->bias = bias;
    findProxy();
    if (calculate) calculateCaretOffset();
    // compare ignores the bias, which keeps bias-only changes silent. The event gets io itself,
    // not a copy.
    if (trackChanges && previousInsertionOffset->compare(io.get()) != 0)
        if (FormattedText* control = parentControl())
            control->callInsertionPointChangedEvent(previousInsertionOffset, io);
    // Updated only after the report, which needs the old place.
    previousInsertionOffset = io->clone();
}

std::shared_ptr<FTParagraphProxy> FTInsertionPoint::proxyById(const FTParagraphPtr& paragraph) const
{
    return paragraph ? paragraph->getProxyById(currentProxyParagraph) : nullptr;
}
