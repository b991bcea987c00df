/*
 * Builds and copies immutable tab stops, and finds where a new position belongs in a list sorted
 * by position.
 */
#include "FTTabStop.h"

FTTabStop::FTTabStop(FormattedText* control, int32_t type, double position, bool isDefault)
    : FTBase(control), defaultStop(isDefault), tabStop(position), tabType(type)
{
}

FTBasePtr FTTabStop::clone() const
{
    return std::make_shared<FTTabStop>(parentControl(), tabType, tabStop, defaultStop);
}

size_t FTTabStop::insertionPlace(const std::vector<FTTabStopPtr>& stops, double position)
{
    if (stops.empty() || position < stops.front()->getTabStop()) return 0;
    // With stops at 1, 2 and 3, position 2 answers 1, ahead of the equal stop.
    for (size_t next = 1; next < stops.size(); ++next)
        if (stops[next - 1]->getTabStop() <= position && position <= stops[next]->getTabStop()) return next;
    return stops.size();
}
