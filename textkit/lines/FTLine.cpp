#include "FTLine.h"

#include "textkit/base/FTUtilities.h"
#include "textkit/runs/FTStyleRun.h"

FTLine::FTLine(FormattedText* control, double lineSpacing) : FTBase(control), id(FTUtilities::getNewID())
{
    items.push_back(std::make_shared<FTStyleRun>(control, true));
    setLineSpacing(lineSpacing);
}

void FTLine::addObject(const FTObjectPtr& item)
{
    if (items.size() == 1 && items.front()->isEmpty(true)) {
        items.clear();
        length = 0;
    }
    items.push_back(item);
    length += item->getLength();
}

FTObjectPtr FTLine::getItem(int32_t index) const
{
    return index >= 0 && index < getItemCount() ? items.at(static_cast<size_t>(index)) : nullptr;
}

void FTLine::setLineType(int32_t type, double before, double after)
{
    lineType = type;
    beforeSpace = before;
    afterSpace = after;
}
