// Live spelling: the host judges the words beside the place the caret left,
// and the answer marks or clears the runs that hold them. The control keeps
// no dictionary.

#include "FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"

void FormattedText::checkSpellingLive(const FTInsertionOffsetPtr& previous,
                                      const FTInsertionOffsetPtr& current)
{
    if (!SpellCheckWhileTyping || !previous || !previous->isSet() || !m_doc) return;
    // The caret's move goes on whatever the check meets, the host's errors included.
    try {
        if (m_doc->isSelected(false)) return;
        if (m_doc->inSameWord(previous.get(), current.get())) return;
        checkSpellingLiveWord(*previous - 1);
        checkSpellingLiveWord(*previous + 1);
    } catch (...) {
    }
}

void FormattedText::checkSpellingLiveWord(const FTInsertionOffsetPtr& position)
{
    if (!position || position->paragraph >= m_doc->getParagraphCount()) return;
    const FTParagraphPtr paragraph = m_doc->getParagraph(position->paragraph);
    if (!paragraph || paragraph->getLength() == 0) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    if (!m_doc->findWordBoundaryAtOffset(position.get(), start, end)) return;
    const QString word = m_doc->getText(start.get(), end.get());
    eventRaised(QStringLiteral("SpellCheckWord"), {word});
    const bool misspelled = m_hostEvents.SpellCheckWord ? m_hostEvents.SpellCheckWord(word) : false;
    if (const FTParagraphPtr holder = m_doc->getParagraph(start->paragraph))
        holder->changeMisspelledWord(start->offset + 1, end->offset, misspelled);
}

void FormattedText::checkSpelling(bool background)
{
    if (m_doc) m_doc->checkSpelling(background);
}

void FormattedText::clearMisspelledIndicators()
{
    if (!m_doc) return;
    m_doc->clearMisspelledIndicators();
    m_doc->optimizeAllParagraphs();
    update(true, true, 0);
}
