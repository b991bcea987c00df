#pragma once

#include "textkit/base/FTBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One position a paragraph's tab runs to, in inches from where the line
// begins. Made once and never changed; every type acts as a left stop, other
// types are only carried through the kit XML.
class FTTabStop : public FTBase
{
public:
    // FTException without a control.
    FTTabStop(FormattedText* control, int32_t type, double position, bool isDefault);

    // A new stop for the same control with the same type, position and
    // default flag; the host tag is not copied.
    FTBasePtr clone() const override;

    double getTabStop() const { return tabStop; }
    int32_t getTabType() const { return tabType; }
    // One of the document's default stops (the property `default`).
    bool isDefault() const { return defaultStop; }

    // Where a stop at the position goes into a list kept in position order:
    // right after the first stop at or before it whose next stop is at or
    // after it; first when it lies before every stop; last otherwise.
    static size_t insertionPlace(const std::vector<FTTabStopPtr>& stops, double position);

private:
    const bool defaultStop;
    const double tabStop;
    const int32_t tabType;
};
