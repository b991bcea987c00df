#include "FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"

// ---- Kit XML of a range -----------------------------------------------------------------

QString FTDocument::getXML(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    std::vector<FTParagraphPtr> source;
    if (from && to && from->isSet() && from->compare(to) == 0) {
        // An empty range holds its paragraph's look: what an undo needs to
        // give a paragraph back what an insertion there changed.
        if (const FTParagraphPtr paragraph = getParagraph(from->paragraph))
            source.push_back(paragraph->cloneLook());
        return xmlText(source, false);
    }
    if (const std::shared_ptr<FTSegment> segment = getSegment(from, to))
        for (int32_t index = 0; index < segment->getNumberOfParagraphs(); ++index)
            source.push_back(segment->getParagraph(index));
    return xmlText(source, false);
}

QString FTDocument::getSelectedXML(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to)
{
    if (isSelected(false)) {
        getSelectionRange(from, to);
        return getXML(from.get(), to.get());
    }
    from = getInsertionOffset();
    to = getInsertionOffset();
    return getXML(from.get(), to.get());
}
