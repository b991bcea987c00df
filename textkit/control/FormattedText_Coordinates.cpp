/*
 * Turns a point on the display into a page and a position on it, undoing the scroll and, below
 * scale 1, the zoom.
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
    const int32_t scrolledX = std::abs(getXDisplayPosition());
    const int32_t scrolledY = std::abs(getYDisplayPosition());
    if (!isPageViewMode()) {
        page = 0;
        if (scale < 1.0) {
            // Outside page view the scroll already counts at scale 1, so only x is divided: 100 +
            // 50 / 0.5 = 200.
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
    // Each page takes its scaled height plus an unscaled gap.
    page = Variant::DoubleToInt32(absoluteY /
                                  (document.getPageHeightLength() * scale + document.getPageSpace()));
    const int32_t pageTop = document.getPageTop(page, scale);
    if (scale < 1.0) {
        // In page view the scroll is zoomed too: (100 + 50) / 0.5 = 300.
        pageX = Variant::DoubleToInt32((scrolledX + x) / scale);
        pageY = Variant::DoubleToInt32((absoluteY - pageTop) / scale);
    } else {
        pageX = scrolledX + x;
        pageY = absoluteY - pageTop;
    }
}
