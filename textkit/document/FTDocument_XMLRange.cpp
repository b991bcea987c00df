#include "FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"

// ---- Kit XML of a range -----------------------------------------------------------------

QString FTDocument::getXML(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    std::vector<FTParagraphPtr> source;
    if (from && to && from->isSet() && from->compare(to) == 0) {
        // An empty range holds its paragraph's look and the look typing takes
        // there: what an undo needs to give a paragraph back what an
        // insertion there changed.
        if (const FTParagraphPtr paragraph = getParagraph(from->paragraph))
            source.push_back(paragraph->cloneLook(FTParagraphOffset(from->offset)));
        return xmlText(source, false);
    }
    // From the merged form, as the whole document's kit XML is written: the
    // runs at the range's ends are the ones an undo puts back.
    if (from && to)
        for (int32_t index = std::max(from->paragraph, 0);
             index <= to->paragraph && index < getParagraphCount(); ++index)
            getParagraph(index)->optimizeParagraph();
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
