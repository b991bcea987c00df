#include "FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"

// ---- Kit XML of a range -----------------------------------------------------------------

QString FTDocument::getXML(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    return QString::fromUtf8(getXmlBytes(from, to));
}

QByteArray FTDocument::getXmlBytes(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    return rangeXml(from, to, nullptr);
}

void FTDocument::getXmlPieces(const FTInsertionOffset* from, const FTInsertionOffset* to,
                              const XmlPieces& take)
{
    rangeXml(from, to, &take);
}

QByteArray FTDocument::rangeXml(const FTInsertionOffset* from, const FTInsertionOffset* to,
                                const XmlPieces* take)
{
    std::vector<FTParagraphPtr> source;
    if (from && to && from->isSet() && from->compare(to) == 0) {
        // An empty range holds its paragraph's look and the look typing takes
        // there: what an undo needs to give a paragraph back what an
        // insertion there changed.
        if (const FTParagraphPtr paragraph = getParagraph(from->paragraph))
            source.push_back(paragraph->cloneLook(FTParagraphOffset(from->offset)));
        return xmlText(source, false, take);
    }
    // From the merged form, as the whole document's kit XML is written: the
    // runs at the range's ends are the ones an undo puts back.
    if (from && to)
        for (int32_t index = std::max(from->paragraph, 0);
             index <= to->paragraph && index < getParagraphCount(); ++index)
            getParagraph(index)->optimizeParagraph();
    // getSegment's copies, each written and let go before the next is made:
    // the undo record of a long paste would otherwise hold the text twice
    // over while it is written.
    const auto walk = [this, from, to](const std::function<void(FTParagraph&)>& write) {
        forEachRangeParagraph(
            from, to,
            [&write](const FTParagraph& paragraph, FTItemPosition first, FTItemPosition last, bool whole) {
                const FTParagraphPtr copy = whole ? paragraph.readingCopy() : paragraph.clone(first, last);
                write(*copy);
            });
    };
    return xmlText(walk, false, take);
}

void FTDocument::selectionOrCaret(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to)
{
    if (isSelected(false)) {
        getSelectionRange(from, to);
        return;
    }
    from = getInsertionOffset();
    to = getInsertionOffset();
}

QString FTDocument::getSelectedXML(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to)
{
    return QString::fromUtf8(getSelectedXmlBytes(from, to));
}

QByteArray FTDocument::getSelectedXmlBytes(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to)
{
    selectionOrCaret(from, to);
    return getXmlBytes(from.get(), to.get());
}
