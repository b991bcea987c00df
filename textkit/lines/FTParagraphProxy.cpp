/*
 * Ties a run of a paragraph's lines, first to last inclusive, to the page it stands on. The
 * paragraph is held weakly and the page only by number, so both are looked up at each use and may
 * be gone. Heights come from the paragraph, and the one at scale 1 is kept for stacking. Clearing
 * a slice takes it out of both lists, after which it has no paragraph.
 */
#include "FTParagraphProxy.h"

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTPage.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <cmath>

// A negative page number becomes 0.
FTParagraphProxy::FTParagraphProxy(FormattedText* control, const FTParagraphPtr& paragraph, int32_t page,
                                   int32_t firstLine, int32_t lastLine, double composePosition)
    : FTBase(control), composePosition(composePosition), id(FTUtilities::getNewID()), lineEnd(lastLine),
      lineStart(firstLine), page(page >= 0 ? page : 0), parent(paragraph)
{
}

void FTParagraphProxy::clear()
{
    // Held for the whole call: its index tells the page where to look first, so the parent is let
    // go last.
    const FTParagraphPtr paragraph = getParent();
    if (paragraph) paragraph->removeProxy(id);
    // On the one page of the other views a slice stands at its paragraph's index.
    if (const FTDocumentPtr document = doc())
        if (const FTPagePtr onPage = document->getPage(page))
            onPage->removeProxy(id, paragraph ? paragraph->getAbsoluteIndex() : -1);
    parent.reset();
}

void FTParagraphProxy::audit()
{
    // The findings have no consequence: the walk only reads what it checks.
    const FTParagraphPtr paragraph = getParent();
    [[maybe_unused]] bool broken = !paragraph || lineEnd < lineStart;
    if (const FTDocumentPtr document = doc())
        broken = broken || page < 0 || page > document->getNumberOfPages() - 1;
    if (paragraph) broken = broken || lineEnd > paragraph->getLineCount() - 1;
}

int32_t FTParagraphProxy::getParentId() const
{
    return FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph")).getId();
}

void FTParagraphProxy::setPage(const FTPage& onPage)
{
    page = onPage.getAbsolutePage();
}

void FTParagraphProxy::getStartAndEndLines(int32_t& first, int32_t& last) const
{
    first = lineStart;
    last = lineEnd;
}

int32_t FTParagraphProxy::getParagraphStart() const
{
    return Variant::DoubleToInt32(yPos);
}

bool FTParagraphProxy::isFirstParagraphOnPage() const
{
    const FormattedText* control = parentControl();
    const FTDocumentPtr document = control ? control->getDoc() : nullptr;
    const FTPagePtr onPage = document ? document->getPage(page) : nullptr;
    return onPage && onPage->getParagraph(0).get() == this;
}

double FTParagraphProxy::getHeight(bool withBeforeSpace, double scale)
{
    // Stacking a long page asks every slice: the kept height needs no paragraph.
    if (scale == 1.0 && !std::isnan(keptHeight) && !parent.expired()) return keptHeight;
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    if (scale != 1.0) return paragraph.getHeight(withBeforeSpace, lineStart, lineEnd, scale);
    if (std::isnan(keptHeight)) keptHeight = paragraph.getHeight(withBeforeSpace, lineStart, lineEnd, 1.0);
    return keptHeight;
}

int32_t FTParagraphProxy::lastLineHeld(const FTParagraph& paragraph) const
{
    // The paragraph may have fewer lines by now: with a last line of 9 and 6 lines left, the
    // answer is 5, and -1 with none.
    return std::min(lineEnd, paragraph.getLineCount() - 1);
}

bool FTParagraphProxy::drawsBeforeSpace() const
{
    const FTPagePtr sheet = requireDoc().getPage(page);
    // False only for the first slice of its page; a missing or empty page counts as true.
    return !sheet || sheet->getParagraphCount() == 0 || sheet->getParagraph(0).get() != this;
}
