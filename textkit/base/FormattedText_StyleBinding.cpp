// The style binding: the character style typed text would take. It stays
// none, so the look always comes from the run at the caret, which
// findInsertionReferences makes where the caret has none.

#include "FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

void FormattedText::setStyleBinding(const FTBasePtr&)
{
    m_styleBinding.reset();
}

void FormattedText::setSelectStyleBinding()
{
    const FTDocumentPtr document = getDoc();
    if (!document || !document->isSelected(false)) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document->getSelectionRange(start, end);
    const FTObjectPtr last = document->getObjectAtOffset(*end);
    if (std::dynamic_pointer_cast<FTStyleRun>(last)) setStyleBinding(last);
}

void FormattedText::findInsertionReferences(FTCharacterStylePtr& style, std::shared_ptr<FTStyleRun>& run)
{
    FTDocument& document =
        FTRequire(m_doc, QStringLiteral("FormattedText.findInsertionReferences: the document"));
    run = document.getCurrentStyleRun();
    if (!run) {
        const FTInsertionOffsetPtr caret = document.getInsertionOffset()->clone();
        FTParagraph& paragraph =
            FTRequire(document.getParagraph(caret->paragraph),
                      QStringLiteral("FormattedText.findInsertionReferences: the caret's paragraph"));
        run = std::make_shared<FTStyleRun>(this, true);
        if (caret->offset != 0)
            paragraph.addObject(run);
        else
            paragraph.insertObject(0, run, true);
    }
    if (!m_styleBinding) setStyleBinding(run);
    style = m_styleBinding;
}
