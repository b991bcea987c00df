// The host's scroll bars: binding them, the way from a bar's value to the
// display, showing and hiding them, and keeping the caret or the pointer in view.

#include "FormattedTextWidget.h"
#include "framework/Variant.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The margin kept around the caret, at the display scale.
constexpr double kCaretMargin = 30.0;

// Scrolls nothing: the document's page moves reach it when the host gave no
// vertical bar.
class NoScrollBar final : public FTScrollBar
{
public:
    int32_t getMaximum() const override { return 0; }
    int32_t getValue() const override { return 0; }
    void setValue(int32_t) override {}
};

void ScrollBarTo(FTScrollbar* bar, int32_t value)
{
    if (!bar) return;
    const int32_t clamped = std::min(std::max(value, 0), bar->maximum());
    if (clamped != bar->value()) bar->setValue(clamped);
}

} // namespace

FTScrollBar& FormattedTextWidget::getVScrollbar()
{
    static NoScrollBar none;
    if (m_vScrollbar) return *m_vScrollbar;
    return none;
}

void FormattedTextWidget::openScrollbars()
{
    eventRaised(QStringLiteral("GetHorizontalScrollbar"), {});
    m_hScrollbar = hostEvents().GetHorizontalScrollbar ? hostEvents().GetHorizontalScrollbar() : nullptr;
    eventRaised(QStringLiteral("GetVerticalScrollbar"), {});
    m_vScrollbar = hostEvents().GetVerticalScrollbar ? hostEvents().GetVerticalScrollbar() : nullptr;
    bindScrollbar(m_hScrollbar);
    bindScrollbar(m_vScrollbar);
}

void FormattedTextWidget::bindScrollbar(FTScrollbar* bar)
{
    if (!bar) return;
    // A bar the host hid stays hidden; any other shows with the control.
    const bool hiddenByHost = bar->testAttribute(Qt::WA_WState_ExplicitShowHide) && bar->isHidden();
    bar->setTarget(this);
    bar->setParent(this);
    bar->setVisible(!hiddenByHost);
}

void FormattedTextWidget::hScroll(int32_t value)
{
    if (m_inhibitScroll) return;
    const int32_t before = m_xDisplayPosition;
    m_xDisplayPosition = -value;
    if (!scrollDrawnColumns(m_xDisplayPosition - before)) update(false, true, 0);
    scrolled();
}

void FormattedTextWidget::vScroll(int32_t value)
{
    if (m_inhibitScroll) return;
    const int32_t before = m_yDisplayPosition;
    // Zoomed out outside page view, the bar counts at the zoom and the display at scale 1.
    if (!isPageViewMode() && getScale() < 1.0)
        m_yDisplayPosition = -Variant::DoubleToInt32(value / getScale());
    else
        m_yDisplayPosition = -value;
    if (!scrollDrawnRows(m_yDisplayPosition - before)) update(false, true, 0);
    scrolled();
}

void FormattedTextWidget::scrolled()
{
    eventRaised(QStringLiteral("ScrollChanged"),
                {QString::number(m_yDisplayPosition), QString::number(m_xDisplayPosition)});
    if (hostEvents().ScrollChanged) hostEvents().ScrollChanged(m_yDisplayPosition, m_xDisplayPosition);
}

void FormattedTextWidget::hScrollTo(int32_t value)
{
    // Without its bar (edit view) the text wraps to the display and is drawn
    // unscrolled: a caret near the right edge must not move the display
    // sideways, or carets, selections and hits part from the text.
    ScrollBarTo(m_hScrollbar, isShown(m_hScrollbar) ? value : 0);
}

void FormattedTextWidget::vScrollTo(int32_t value)
{
    ScrollBarTo(m_vScrollbar, value);
}

void FormattedTextWidget::showHorizontalScrollbar(bool visible)
{
    if (!m_hScrollbar || isShown(m_hScrollbar) == visible) return;
    m_hScrollbar->setVisible(visible);
    adjustScrollbars();
    adjustDisplayPicture();
    resize();
}

void FormattedTextWidget::showVerticalScrollbar(bool visible)
{
    if (!m_vScrollbar || isShown(m_vScrollbar) == visible) return;
    m_vScrollbar->setVisible(visible);
    adjustScrollbars();
    adjustDisplayPicture();
    resize();
}

void FormattedTextWidget::scrollToCaret()
{
    const FTDocumentPtr document = getDoc();
    if (!document) return;
    const int32_t margin = Variant::DoubleToInt32(getDisplayScale() * kCaretMargin);
    const int32_t height = getDisplayHeight();
    const int32_t width = getDisplayWidth();
    const int32_t top = std::abs(m_yDisplayPosition);
    const int32_t left = std::abs(m_xDisplayPosition);

    FTInsertionPoint& caret = *document->getInsertionPoint();
    const std::shared_ptr<FTParagraphProxy> slice = caret.getCurrentProxyParagraph();
    if (!slice) return;
    const int32_t offset = caret.getOffset()->offset;
    // From the slice's top to the bottom of the caret's line.
    const int32_t toBottom = Variant::DoubleToInt32(slice->findLineHeightToOffset(offset, false, getScale()));
    // A sheet not drawn yet has not placed its slices.
    const FTPagePtr page = isPageViewMode() ? document->getPage(slice->getAbsolutePage()) : nullptr;
    const double sliceTop =
        page ? document->getStartOfPageDistance(slice->getAbsolutePage()) + page->sheetSliceTop(*slice)
             : slice->getYPosition();
    const int32_t y = Variant::DoubleToInt32(sliceTop + toBottom);
    if (y < 0) return;

    if (y <= top + margin) {
        const int32_t toTop = Variant::DoubleToInt32(slice->findLineHeightToOffset(offset, true, getScale()));
        vScrollTo((y - toBottom) + toTop - margin);
    } else if (y > top + height - margin) {
        vScrollTo(y + margin - height);
    }

    // A hidden bar (edit view wraps the text at the display's width) scrolls
    // nothing: the user could not scroll back.
    if (!isShown(m_hScrollbar)) return;
    const FTParagraphPtr paragraph = slice->getParent();
    const double indent = paragraph ? paragraph->getLeftMarginWidth() : 0.0;
    const int32_t x =
        Variant::DoubleToInt32(document->getLeftMarginWidth() + indent + caret.getCaretOffset(false));
    if (x <= left + margin)
        hScrollTo(std::max(x - margin, 0));
    else if (x >= left + width - margin)
        hScrollTo(std::max(x + margin - width, 0));
}

void FormattedTextWidget::scrollToMouse(int32_t x, int32_t y)
{
    const int32_t height = getDisplayHeight();
    const int32_t width = getDisplayWidth();
    if (y < 0 || y > height) {
        const int32_t top = std::abs(m_yDisplayPosition);
        const int32_t reached = top + y;
        if (reached <= top)
            vScrollTo(reached);
        else if (reached > top + height)
            vScrollTo(reached - height);
    }
    if (x < 0 || x > width) {
        const int32_t left = std::abs(m_xDisplayPosition);
        const int32_t reached = left + x;
        if (reached <= left)
            hScrollTo(reached);
        else if (reached > left + width)
            hScrollTo(reached - width);
    }
}
