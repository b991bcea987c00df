#include "FTBaseTimer.h"

#include "framework/Exceptions.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"

FTBaseTimer::FTBaseTimer(const FTDocumentPtr& document, int32_t period) : doc(document)
{
    timer.setInterval(period);
    QObject::connect(&timer, &QTimer::timeout, [this] { fire(); });
}

FTBaseTimer::~FTBaseTimer() = default;

void FTBaseTimer::restart()
{
    needsRestart = true;
    if (!timer.isActive()) timer.start();
}

void FTBaseTimer::fire()
{
    try {
        Event_Action();
    } catch (const RuntimeException&) {
        // A background pass leaves failures to the edits that follow.
    }
}

void FTBaseTimer::Event_Action()
{
    if (index == 0) needsRestart = false;
    const FTDocumentPtr document = doc.lock();
    if (!document) {
        timer.stop();
        return;
    }
    // The pass moves on before the work, so a paragraph that fails is not
    // taken again at every tick.
    const FTParagraphPtr paragraph = document->getParagraph(index);
    ++index;
    if (index >= document->getParagraphCount()) {
        index = 0;
        if (!needsRestart) timer.stop();
        needsRestart = false;
    }
    if (paragraph) handleParagraph(*paragraph);
}

void FTSpellCheckTimer::handleParagraph(FTParagraph& paragraph)
{
    paragraph.spellCheckParagraph(true);
}

void FTUpdateDataTimer::handleParagraph(FTParagraph& paragraph)
{
    paragraph.updateData();
}
