#include "FTSegment.h"

#include "textkit/paragraph/FTParagraph.h"

void FTSegment::addParagraph(const FTParagraph& paragraph)
{
    items.push_back(paragraph.cloneAs<FTParagraph>());
}

void FTSegment::addParagraph(const FTParagraph& paragraph, FTItemPosition from, FTItemPosition to)
{
    // The cut copy is itself a detached copy: no second copy is needed.
    items.push_back(paragraph.clone(from, to));
}

FTParagraphPtr FTSegment::getParagraph(int32_t index) const
{
    return index >= 0 && index < getNumberOfParagraphs() ? items.at(static_cast<size_t>(index)) : nullptr;
}

void FTSegment::setParent(FormattedText* control)
{
    for (const FTParagraphPtr& paragraph : items)
        paragraph->setParent(control);
}
