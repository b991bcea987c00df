#pragma once

#include "framework/Variant.h"
#include "textkit/control/FormattedText.h"
#include "textkit/document/FTDocument.h"

#include <cstdint>

// The page shown at a distance from the top of the scrolled display: the
// distance over the page pitch (the gap unscaled) in page view, page 0 in the
// other views.
inline int32_t FTVisiblePageAt(const FTDocument& document, const FormattedText& control, int32_t distance)
{
    if (!control.isPageViewMode()) return 0;
    const int32_t pitch =
        Variant::DoubleToInt32(document.getPageHeightLength() * control.getScale() + document.getPageSpace());
    return pitch == 0 ? 0 : distance / pitch;
}
