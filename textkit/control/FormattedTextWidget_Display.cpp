// The display picture, the places and ranges of the scroll bars, the view the
// control opens in, and the caret's blink.

#include "FormattedTextWidget.h"
#include "framework/Variant.h"
#include "textkit/base/FTException.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"

#include <algorithm>

namespace {

// Scroll ranges and steps in whole pixels, the fraction dropped.
void FitRange(FTScrollbar& bar, double total, int32_t visible, double pageStep)
{
    // A total of 1000 with 400 visible gives a maximum of 700 minus 100, that is 600, so the last
    // position shows the end of the content flush with the edge. A total that just fits takes the
    // other branch and leaves nothing to scroll.
    if (visible < total) {
        bar.setMaximum(Variant::DoubleToInt32(total - visible));
        bar.setPageStep(Variant::DoubleToInt32(pageStep));
    } else {
        bar.setMaximum(0);
        bar.setPageStep(0);
    }
}

} // namespace

// Asks isHidden rather than isVisible, so a bar that was not itself hidden still counts while its
// window is not yet on screen.
bool FormattedTextWidget::isShown(const FTScrollbar* bar)
{
    return bar && !bar->isHidden();
}

void FormattedTextWidget::adjustDisplayPicture()
{
    // A visible bar takes its strip, a hidden one a pixel, none nothing.
    const auto reserve = [](const FTScrollbar* bar, int32_t visibleReserve) {
        if (!bar) return 0;
        return bar->isHidden() ? 1 : visibleReserve;
    };
    // The strip is measured from where the bar stands now, so the bars must be placed before this
    // runs. In a control 400 wide with the bar at x 384, 16 is reserved and the picture becomes
    // 383 wide.
    const int32_t right = reserve(m_vScrollbar, m_vScrollbar ? width() - m_vScrollbar->x() : 0);
    const int32_t bottom = reserve(m_hScrollbar, m_hScrollbar ? height() - m_hScrollbar->y() : 0);
    // At least one pixel each way, since a QImage of zero or negative size would be null.
    const int32_t displayWidth = std::max(width() - right - 1, 1);
    const int32_t displayHeight = std::max(height() - bottom - 1, 1);
    // An unchanged size keeps the picture and its pixels; otherwise the graphics are released
    // before the image they belong to is replaced.
    if (m_display.isNull() || m_display.width() != displayWidth || m_display.height() != displayHeight) {
        releaseDisplayGraphics();
        m_display = QImage(displayWidth, displayHeight, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels.
        m_display.fill(Qt::white);
    }
    if (const FTDocumentPtr document = getDoc()) document->adjustClippingPage();
}

void FormattedTextWidget::adjustScrollbars()
{
    const bool horizontalShown = isShown(m_hScrollbar);
    const bool verticalShown = isShown(m_vScrollbar);
    if (FTScrollbar* bar = m_vScrollbar) {
        // Without a horizontal bar a control 300 high gives 298, one pixel free above and below.
        const int32_t barHeight = horizontalShown ? height() - m_hScrollbar->height() : height() - 2;
        bar->setGeometry(width() - bar->width(), 1, bar->width(), barHeight);
    }
    if (FTScrollbar* bar = m_hScrollbar) {
        const int32_t barWidth = verticalShown ? width() - m_vScrollbar->width() : width() - 2;
        bar->setGeometry(1, height() - bar->height() - 1, barWidth, bar->height());
    }
}

void FormattedTextWidget::adjustScrollbarParameters()
{
    const FTDocumentPtr document = getDoc();
    if (!document) return;
    if (m_vScrollbar) {
        const int32_t visible = getDisplayHeight();
        // A page step of three quarters keeps a quarter of the old view on screen: 300 of 400
        // pixels.
        FitRange(*m_vScrollbar, document->getTotalPageLength(), visible, 0.75 * visible);
    }
    if (m_hScrollbar) {
        // Half the whole width, not of the visible part. A hidden bar (edit
        // view wraps the text at the display) has no range: the text is drawn
        // unscrolled, and a sideways wheel must not part carets from it.
        const double total = isShown(m_hScrollbar)
                                 ? document->getPageWidthLength() * getScale() + document->getPageSpace()
                                 : 0.0;
        // A total of 0 falls into the branch of FitRange that clears both range and step.
        FitRange(*m_hScrollbar, total, getDisplayWidth(), total / 2);
    }
}

void FormattedTextWidget::checkDisplayMode()
{
    FTDocument& document =
        FTRequire(getDoc(), QStringLiteral("FormattedText.checkDisplayMode: the document"));
    document.setPageSize(PageWidth, PageHeight);
    const auto placedMargins = [&] {
        document.setLeftMargin(LeftMargin);
        document.setRightMargin(RightMargin);
        document.setTopMargin(TopMargin);
        document.setBottomMargin(BottomMargin);
    };
    switch (getViewMode()) {
    case ViewMode::Page:
        placedMargins();
        setPageViewMode();
        break;
    case ViewMode::Normal:
        placedMargins();
        setNormalViewMode();
        break;
    case ViewMode::Edit:
        // The four page margins are not applied here; this mode gets its single margin as an
        // argument.
        setEditViewMode(EditViewMargin);
        break;
    case ViewMode::Single:
        break;
    }
}

void FormattedTextWidget::adjustPageSize()
{
    if (isNormalViewMode()) setPageSize(100.0, 100.0);
}

void FormattedTextWidget::blinkCaret(bool on)
{
    const FTDocumentPtr document = getDoc();
    // Returning early leaves the caret in whichever state the last blink gave it.
    if (!document || ReadOnly || !m_focusState) return;
    if (document->isSelected(false) || m_gesture.inMouseDrag || document->isInResizeMode()) return;
    document->blinkCaret(on);
    requestRedraw();
}

void FormattedTextWidget::appendFTC(FormattedText& other)
{
    FTRequire(getDoc(), QStringLiteral("FormattedText.appendFTC: the document")).appendFTC(&other);
    update(true, true, 0);
}

void FormattedTextWidget::setUpAcceptDrops()
{
    // Qt keeps the value passed here, so this must run again after ReadOnly or DragAndDrop
    // changes.
    setAcceptDrops(!ReadOnly && DragAndDrop);
}

void FormattedTextWidget::constrainToDisplay(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    // The rectangle is in the coordinates of the top-level window, so the control's own origin is
    // mapped there first.
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const int32_t left = origin.x();
    const int32_t top = origin.y();
    if (x < 0) {
        // The right edge stays put while the left one moves: with left 20, x -10 and width 100
        // become 20 and 70, both ending at 90.
        width = width + x - left;
        x = left;
    }
    if (y < 0) {
        height = height + y - top;
        y = top;
    }
    const int32_t barWidth = isShown(m_vScrollbar) ? m_vScrollbar->width() : 0;
    // Uses the x adjusted above, so the order matters. With left 20, a control 400 wide and a bar
    // of 16, the limit is 404, and a width of 200 from x 300 is cut to 104.
    if (left + this->width() - barWidth < x + width) width = left + this->width() - barWidth - x;
    const int32_t barHeight = isShown(m_hScrollbar) ? m_hScrollbar->height() : 0;
    if (top + this->height() - barHeight < y + height) height = top + this->height() - barHeight - y;
}
