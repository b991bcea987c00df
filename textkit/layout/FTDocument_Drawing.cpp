// The document onto its control's display: the visible pages in page view,
// the one page in the other views. Errors are logged here and go no further,
// since the caller is the control's paint handling.

#include "framework/Variant.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTPage.h"

#include <cstdlib>
#include <exception>
#include <QRect>
#include <vector>

namespace {

// Marks the pages as drawing for a scope, however it ends.
class DrawingScope
{
public:
    // Keeps a reference to the counter, which must outlive the scope. A counter rather than a flag
    // allows nesting: two scopes take it 0, 1, 2 and back to 0, so the inner one's end does not
    // report the drawing as over.
    explicit DrawingScope(int32_t& depth) : depth(depth) { ++depth; }
    ~DrawingScope() { --depth; }
    // A copy would lower the counter at its end without having raised it.
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    int32_t& depth;
};

} // namespace

void FTDocument::draw(int32_t x, int32_t y, int32_t height)
{
    // Declared outside the try, so the counter is still raised while a handler logs and falls when
    // the method returns.
    const DrawingScope drawing(drawingDepth);
    try {
        // Asked for inside the try, so that a failure to get the control is logged like a failure
        // while drawing.
        if (requireControl().isPageViewMode())
            drawPageViewMode(x, y, height);
        else
            drawNormalViewMode(x, y);
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FTDocument.draw"));
    } catch (...) {
        // Catches what does not derive from std::exception, which the handler above would let
        // through to the paint handling.
        VizuModule_Log::LogError(QStringLiteral("FTDocument.draw : An unknown error ended the drawing."));
    }
}

// Draws the pages from the first to the last one in view, top to bottom. The scroll distance is
// taken as the absolute value of y, while y itself, reduced to one page step, becomes the place of
// the first page's top.
void FTDocument::drawPageViewMode(int32_t x, int32_t y, int32_t height)
{
    FormattedText& control = requireControl();
    if (pages.empty()) return;
    const int32_t first = findVisiblePage(std::abs(y));
    // The cap keeps the index inside pages when the display reaches below the last page; pages.at
    // would throw otherwise.
    const int32_t last = std::min(findVisiblePage(std::abs(y) + height), getNumberOfPages() - 1);
    // The distance from one page top to the next. The scale applies to the page height but not to
    // the gap: at scale 1.5, height 800 and gap 10 it is 1210. A y of -2500 then leaves -80, so
    // the first page starts 80 above the display's edge. A step of 0 must skip the remainder,
    // since dividing by zero is undefined.
    const int32_t step = Variant::DoubleToInt32(control.getScale() * getPageHeightLength() + getPageSpace());
    // The top of page first on the display: the remainder keeps y's sign.
    if (step != 0) y %= step;
    FTGraphics& g =
        FTRequire(control.getDisplay(), QStringLiteral("FTDocument.drawPageViewMode: the display"));
    for (int32_t index = first; index <= last; ++index) {
        pages.at(static_cast<size_t>(index))
            ->drawPageViewMode(g, *this, x, y, insertionPoint.get(), false, 1.0);
        y += step;
    }
}

void FTDocument::drawNormalViewMode(int32_t x, int32_t y)
{
    FormattedText& control = requireControl();
    FTGraphics& g =
        FTRequire(control.getDisplay(), QStringLiteral("FTDocument.drawNormalViewMode: the display"));
    FTPage& page = FTRequire(getPage(0), QStringLiteral("FTDocument.drawNormalViewMode: page 0"));
    page.drawNormalViewMode(g, *this, x, y, insertionPoint.get());
}

// Redraws the given paragraphs instead of the whole view and returns the rectangles that were
// drawn. Nothing is caught here, so an exception goes on to the caller, with the drawing counter
// lowered on the way.
std::vector<QRect> FTDocument::drawParagraphs(int32_t x, int32_t y, int32_t height,
                                              const std::vector<int32_t>& indexes, int32_t exposedTop,
                                              int32_t exposedBottom)
{
    const DrawingScope drawing(drawingDepth);
    std::vector<QRect> drawn;
    FormattedText& control = requireControl();
    // INT32_MAX means "none" for both exposedTop and pagesFrom. The early return needs all three
    // sources of work to be empty: a damaged page is redrawn even when no paragraph is listed.
    if (pages.empty() || (indexes.empty() && exposedTop == INT32_MAX && redrawDamage.pagesFrom == INT32_MAX))
        return drawn;
    FTGraphics& g = FTRequire(control.getDisplay(), QStringLiteral("FTDocument.drawParagraphs: the display"));
    if (!control.isPageViewMode()) {
        FTPage& page = FTRequire(getPage(0), QStringLiteral("FTDocument.drawParagraphs: page 0"));
        // The page adds its own rectangles to drawn. The exposed band is handed on in this view
        // alone; the page view below works from the indexes and the damaged pages.
        page.drawParagraphsNormalViewMode(g, *this, y, insertionPoint.get(), indexes, drawn, exposedTop,
                                          exposedBottom);
        return drawn;
    }
    // The pages in view, placed as drawPageViewMode places them.
    const int32_t first = findVisiblePage(std::abs(y));
    const int32_t last = std::min(findVisiblePage(std::abs(y) + height), getNumberOfPages() - 1);
    const int32_t step = Variant::DoubleToInt32(control.getScale() * getPageHeightLength() + getPageSpace());
    if (step != 0) y %= step;
    for (int32_t index = first; index <= last; ++index) {
        FTPage& page = *pages.at(static_cast<size_t>(index));
        // Pages from pagesFrom on are drawn whole, earlier ones paragraph by paragraph. With pages
        // 2 to 4 in view and pagesFrom 3, page 2 gets its listed paragraphs and pages 3 and 4 are
        // drawn completely; INT32_MAX leaves no page to draw whole.
        if (index >= redrawDamage.pagesFrom) {
            page.drawPageViewMode(g, *this, x, y, insertionPoint.get(), false, 1.0);
            drawn.emplace_back(x, y, clippingPage.width(), clippingPage.height());
        } else {
            page.drawParagraphsPageViewMode(g, *this, x, y, insertionPoint.get(), indexes, drawn);
        }
        // Moves on after either branch, so that a page drawn in part still takes up its full step.
        y += step;
    }
    return drawn;
}

// Answers for a single page outside page view and gives no value otherwise, so callers need
// another way for those cases. The page does the calculation.
std::optional<int32_t> FTDocument::drawnRowShift(int32_t from, int32_t to) const
{
    const FTPagePtr page = getPage(0);
    if (pages.size() != 1 || !page || requireControl().isPageViewMode()) return std::nullopt;
    return page->normalViewShift(*this, from, to);
}

// Uses the same expression as the two page loops, and has to stay in step with them to name the
// page they end on. Without pages the cap is -1.
int32_t FTDocument::lastDrawnPage(int32_t y, int32_t height) const
{
    return std::min(findVisiblePage(std::abs(y) + height), getNumberOfPages() - 1);
}

// Has the same conditions as drawnRowShift: one existing page, not in page view.
std::optional<int32_t> FTDocument::drawnRowTop(int32_t y, int32_t index, int32_t limit) const
{
    const FTPagePtr page = getPage(0);
    if (pages.size() != 1 || !page || requireControl().isPageViewMode()) return std::nullopt;
    return page->normalViewRowTop(*this, y, index, limit);
}
