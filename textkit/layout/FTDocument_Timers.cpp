// What is marked for composition beyond single paragraphs, and the passes of
// the background timers.

#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/layout/FTBaseTimer.h"
#include "textkit/lines/FTPage.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The cast cuts toward zero, so a display bottom at 1250.9 is looked up as 1250.
int32_t Whole(double value)
{
    return static_cast<int32_t>(value);
}

} // namespace

// Outside page view the first page picks its own visible paragraphs and both margins are ignored.
void FTDocument::markAllVisibleParagraphsDirty(int32_t pagesBefore, int32_t pagesAfter)
{
    const FormattedText& control = requireControl();
    const int32_t y = control.getYDisplayPosition();
    if (!control.isPageViewMode()) {
        if (const FTPagePtr page = getPage(0)) page->markVisibleNormalModeParagraphsDirty();
        return;
    }
    // The margin widens the range but stops at the first page: with page 1 at the top and
    // pagesBefore 2, -1 becomes 0.
    const int32_t from = std::max(findVisiblePage(std::abs(y)) - pagesBefore, 0);
    // Without pages the upper bound is at most -1, so the loop below never runs and pages.at is
    // not reached.
    const int32_t to = std::min(findVisiblePage(Whole(std::abs(y) + control.getDisplayHeight())) + pagesAfter,
                                getNumberOfPages() - 1);
    for (int32_t index = from; index <= to; ++index)
        pages.at(static_cast<size_t>(index))->markAllParagraphsDirty();
}

void FTDocument::checkSpelling(bool background)
{
    if (background) {
        // Nothing is checked during this call, and without a timer the request has no effect.
        if (spellCheckTimer) spellCheckTimer->restart();
        return;
    }
    // Over a copy: a check that marks words recomposes through the control.
    const std::vector<FTParagraphPtr> all = paragraphs;
    for (const FTParagraphPtr& paragraph : all)
        paragraph->spellCheckParagraph(true);
}

void FTDocument::clearMisspelledIndicators()
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->clearMisspelledIndicators();
}
