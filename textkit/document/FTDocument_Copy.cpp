// The document as a whole: another control's document appended, copies,
// equality, and the diagnostic walk and text.

#include "framework/EndOfLine.h"
#include "FTDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

#include <QStringList>

void FTDocument::appendFTC(FormattedText* control)
{
    const FTParagraph& last =
        FTRequire(getParagraph(getParagraphCount() - 1), QStringLiteral("FTDocument.appendFTC: a paragraph"));
    setInsertionPoint(last.getAbsoluteIndex(), last.getLength(), false);
    FTDocument& other =
        FTRequire(FTRequire(control, QStringLiteral("FTDocument.appendFTC: the control")).getDoc(),
                  QStringLiteral("FTDocument.appendFTC: the control's document"));
    insertXmlString(other.getXML(), true, true);
}

FTDocumentPtr FTDocument::clone(FormattedText* control) const
{
    FormattedText& target = FTRequire(control, QStringLiteral("FTDocument.clone: the control"));
    const FTDocumentPtr copy = create(&target, target.BackgroundColor);
    for (const FTParagraphPtr& paragraph : paragraphs) {
        auto duplicate = paragraph->cloneAs<FTParagraph>();
        // The copies belong to the control the new document is made for.
        if (duplicate->parentControl() != &target) duplicate->setParent(&target);
        duplicate->setAbsoluteIndex(copy->getParagraphCount());
        copy->paragraphs.push_back(std::move(duplicate));
    }
    return copy;
}

FTBasePtr FTDocument::clone() const
{
    return clone(parentControl());
}

std::shared_ptr<VizuCloneObj> FTDocument::Clone()
{
    return clone(parentControl());
}

int32_t FTDocument::operator_compare(FTDocument* other)
{
    const FTDocument& against = FTRequire(other, QStringLiteral("FTDocument.operator_compare: the document"));
    if (getParagraphCount() != against.getParagraphCount()) return -1;
    for (size_t index = 0; index < paragraphs.size(); ++index)
        if (paragraphs.at(index)->operator_compare(against.paragraphs.at(index).get()) != 0) return -1;
    return 0;
}

bool FTDocument::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto document = std::dynamic_pointer_cast<FTDocument>(other);
    return document && operator_compare(document.get()) == 0;
}

void FTDocument::audit()
{
    for (const FTParagraphPtr& paragraph : paragraphs) {
        paragraph->audit();
        const int32_t index = paragraph->getAbsoluteIndex();
        const QString where = QStringLiteral("FTDocument.audit: a page slice of paragraph %1").arg(index);
        FTRequire(paragraph->getProxyItem(0), where).getPage();
        FTRequire(paragraph->getProxyItem(paragraph->getProxyItemCount() - 1), where).getPage();
    }
    for (const FTPagePtr& page : pages)
        FTRequire(page, QStringLiteral("FTDocument.audit: a page")).audit();
}

QString FTDocument::dump() const
{
    QStringList blocks;
    for (const FTParagraphPtr& paragraph : paragraphs)
        blocks << paragraph->dump() << QString();
    return blocks.join(EndOfLine());
}
