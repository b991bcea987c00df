#include "FTTabStop.h"

FTTabStop::FTTabStop(FormattedText* control, int32_t type, double position, bool isDefault)
    : FTBase(control), defaultStop(isDefault), tabStop(position), tabType(type)
{
}

FTBasePtr FTTabStop::clone() const
{
    return std::make_shared<FTTabStop>(parentControl(), tabType, tabStop, defaultStop);
}
