/*
 * Maps points between the control, its scrolled display and the pages. Control points are shifted
 * by the display origin and then take the display conversion. On the way to a page, scale divides
 * coordinates only below 1.0; from 1.0 up, scrolled pixels pass through undivided.
 */
#include "FormattedText.h"
#include "framework/Variant.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"

#include <cstdlib>

void FormattedText::convertDisplayToPageCoordinates(int32_t x, int32_t y, int32_t& page, int32_t& pageX,
                                                    int32_t& pageY) const
{
    const double scale = getScale();
    // The position can be negative, as the headless scroll bar stores it, so abs gives the
    // distance scrolled.
    const int32_t scrolledX = std::abs(getXDisplayPosition());
    const int32_t scrolledY = std::abs(getYDisplayPosition());
    // This branch needs no document and divides only the point: scrolled 10, x 20 and scale 0.5
    // give 10 + 40 = 50.
    if (!isPageViewMode()) {
        page = 0;
        if (scale < 1.0) {
            pageX = Variant::DoubleToInt32(scrolledX + x / scale);
            pageY = Variant::DoubleToInt32(scrolledY + y / scale);
        } else {
            pageX = scrolledX + x;
            pageY = scrolledY + y;
        }
        return;
    }
    const FTDocument& document = FTRequire(getDoc(), QStringLiteral("the control's document"));
    const int32_t absoluteY = scrolledY + y;
    // The gap between pages is not scaled: height 1000, gap 10 and scale 0.5 make a step of 510,
    // so absolute y 1020 falls on page 2, counted from 0.
    page = Variant::DoubleToInt32(absoluteY /
                                  (document.getPageHeightLength() * scale + document.getPageSpace()));
    const int32_t pageTop = document.getPageTop(page, scale);
    if (scale < 1.0) {
        pageX = Variant::DoubleToInt32((scrolledX + x) / scale);
        pageY = Variant::DoubleToInt32((absoluteY - pageTop) / scale);
    } else {
        pageX = scrolledX + x;
        pageY = absoluteY - pageTop;
    }
}

void FormattedText::convertControlToPageCoordinates(int32_t x, int32_t y, int32_t& page, int32_t& pageX,
                                                    int32_t& pageY) const
{
    const QPoint origin = getDisplayOrigin();
    convertDisplayToPageCoordinates(x - origin.x(), y - origin.y(), page, pageX, pageY);
}

void FormattedText::convertPageToDisplayCoordinates(int32_t page, int32_t x, int32_t y, int32_t& displayX,
                                                    int32_t& displayY) const
{
    const FTDocument& document = FTRequire(getDoc(), QStringLiteral("the control's document"));
    const double scale = getScale();
    const int32_t pageHeight = document.getPageHeightLength();
    displayX = x + getXDisplayPosition();
    // Below 1.0 the page stays unscaled and the scroll is divided instead: page 1, y 20, height
    // 1000, gap 10, position -50 and scale 0.5 give 20 + 1010 - 100 = 930.
    if (scale < 1.0) {
        displayY = Variant::DoubleToInt32((y + page * (pageHeight + document.getPageSpace())) +
                                          getYDisplayPosition() / scale);
        return;
    }
    displayY = Variant::DoubleToInt32(page * (scale * pageHeight + document.getPageSpace()) + y +
                                      getYDisplayPosition());
}

int32_t FormattedText::convertDisplayToAbsoluteCoordinates(int32_t y) const
{
    return std::abs(getYDisplayPosition()) + y;
}
