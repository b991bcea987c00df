#include "FTParagraphProxy.h"

#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTPage.h"
#include "textkit/paragraph/FTParagraph.h"

FTParagraphProxy::FTParagraphProxy(FormattedText* control, const FTParagraphPtr& paragraph, int32_t page,
                                   int32_t firstLine, int32_t lastLine, double composePosition)
    : FTBase(control), composePosition(composePosition), id(FTUtilities::getNewID()), lineEnd(lastLine),
      lineStart(firstLine), page(page >= 0 ? page : 0), parent(paragraph)
{
}

void FTParagraphProxy::clear()
{
    if (const FTParagraphPtr paragraph = getParent()) paragraph->removeProxy(id);
    if (const FTDocumentPtr document = doc())
        if (const FTPagePtr onPage = document->getPage(page)) onPage->removeProxy(id);
    parent.reset();
}

void FTParagraphProxy::getStartAndEndLines(int32_t& first, int32_t& last) const
{
    first = lineStart;
    last = lineEnd;
}
