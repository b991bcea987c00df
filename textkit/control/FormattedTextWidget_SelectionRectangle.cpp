// The rectangle the selected text covers on screen, in window coordinates:
// the drag image's size and place when selected content is dragged.

#include "FormattedTextWidget.h"
#include "framework/Variant.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <limits>

namespace {

// What the selected parts of the lines cover, in page coordinates.
struct Covered
{
    // Until found is set, minX is larger than maxX and the pages are out of order, so the other
    // fields must not be read before testing it.
    bool found = false;
    int32_t minX = std::numeric_limits<int32_t>::max();
    int32_t maxX = std::numeric_limits<int32_t>::min() + 1;
    int32_t firstPage = std::numeric_limits<int32_t>::max();
    int32_t lastPage = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Walks every line of the selected paragraphs slice by slice, because the slice is what knows the
// page a line lies on; lines with no selected part are skipped.
Covered CoveredBy(const FTDocument& document)
{
    Covered covered;
    for (const FTParagraphPtr& paragraph : document.getSelectedParagraphs()) {
        for (int32_t i = 0; i < paragraph->getProxyItemCount(); ++i) {
            const std::shared_ptr<FTParagraphProxy> slice = paragraph->getProxyItem(i);
            if (!slice) continue;
            // getLineEnd names the last line itself, so the loop includes it.
            for (int32_t index = slice->getLineStart(); index <= slice->getLineEnd(); ++index) {
                const std::shared_ptr<FTLine> line = paragraph->getLine(index);
                int32_t x = 0;
                int32_t y = 0;
                int32_t width = 0;
                int32_t height = 0;
                if (!line || !line->getSelectionDimensions(x, y, width, height)) continue;
                // Top is taken from the first line found and bottom from the last, not by
                // comparing, since y counts from the top of each line's own page. A selection from
                // y 700 on one page to y 50 on the next keeps 700 as its top. This relies on
                // paragraphs and lines coming in document order.
                if (!covered.found) covered.top = y;
                covered.found = true;
                covered.bottom = y + height;
                covered.minX = std::min(covered.minX, x);
                covered.maxX = std::max(covered.maxX, x + width);
                covered.firstPage = std::min(covered.firstPage, slice->getPage());
                covered.lastPage = std::max(covered.lastPage, slice->getPage());
            }
        }
    }
    return covered;
}

} // namespace

void FormattedTextWidget::findSelectionRectangle(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    const FTDocument& document =
        FTRequire(getDoc(), QStringLiteral("FormattedText.findSelectionRectangle: the document"));
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const int32_t left = origin.x();
    const int32_t top = origin.y();
    // With only a caret the default Covered has found unset, which leads to the fallback below.
    const Covered covered = document.isSelected(false) ? CoveredBy(document) : Covered{};
    // Only a caret, or no line shows a selected part: the whole control, unclipped.
    if (!covered.found) {
        x = left;
        y = top;
        width = this->width();
        height = this->height();
        return;
    }
    int32_t unused = 0;
    int32_t topY = 0;
    int32_t bottomY = 0;
    // Only the vertical results are used; x comes from the lines' own extents, so 0 is passed for
    // it.
    convertPageToDisplayCoordinates(covered.firstPage, 0, covered.top, unused, topY);
    convertPageToDisplayCoordinates(covered.lastPage, 0, covered.bottom, unused, bottomY);
    x = covered.minX;
    y = topY;
    const double s = getScale();
    if (isPageViewMode()) {
        // The gaps above the first page stay unscaled.
        if (s < 1.0) {
            // Takes the gaps out, scales the rest and adds them back: with a page space of 10,
            // firstPage 2 and scale 0.5, a y of 1020 becomes (1020 - 20) * 0.5 + 20 = 520.
            const int32_t gap = document.getPageSpace() * covered.firstPage;
            x = Variant::DoubleToInt32(x * s);
            y = Variant::DoubleToInt32((y - gap) * s + gap);
        }
        x = left + x + getXDisplayPosition();
        y = top + y;
        width = covered.maxX - covered.minX;
        height = bottomY - topY;
        if (s < 1.0) {
            // Here only the gaps between the first and last covered page count, so a selection
            // within one page has none.
            const int32_t gap = document.getPageSpace() * (covered.lastPage - covered.firstPage);
            width = Variant::DoubleToInt32(width * s);
            height = Variant::DoubleToInt32((height - gap) * s + gap);
        }
    } else {
        if (s < 1.0) {
            x = Variant::DoubleToInt32(x * s);
            y = Variant::DoubleToInt32(y * s);
        }
        x = left + x;
        y = top - getYDisplayPosition() + y;
        width = covered.maxX - covered.minX;
        height = bottomY - topY;
        if (s < 1.0) {
            width = Variant::DoubleToInt32(width * s);
            height = Variant::DoubleToInt32(height * s);
        }
    }
    // Comes last, once position and size are both final in window coordinates.
    constrainToDisplay(x, y, width, height);
}
