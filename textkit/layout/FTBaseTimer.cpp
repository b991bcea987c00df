/*
 * Spreads work on a document over the event loop, one paragraph per timer tick. Event_Action
 * catches what tick throws; tick gets the paragraph from paragraphAt and hands it to
 * handleParagraph, while index and needsRestart carry the pass between ticks.
 */
#include "FTBaseTimer.h"

#include "library/files/VizuModule_Log.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"

#include <exception>

FTBaseTimer::FTBaseTimer(const FTDocumentPtr& document, int32_t period) : doc(document)
{
    timer.setInterval(period);
    QObject::connect(&timer, &QTimer::timeout, [this] { Event_Action(); });
}

FTBaseTimer::~FTBaseTimer() = default;

void FTBaseTimer::kill()
{
    timer.stop();
    doc.reset();
}

void FTBaseTimer::restart()
{
    // Set even when idle: after a stop at index 3 the pass resumes there, and this flag then
    // brings another from 0.
    needsRestart = true;
    // Starting an active QTimer again would reset its interval, so frequent calls could hold off
    // the tick.
    if (!timer.isActive()) timer.start();
}

void FTBaseTimer::Event_Action()
{
    try {
        tick();
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, actionName());
    } catch (...) {
        VizuModule_Log::LogError(actionName() + QStringLiteral(" : An unknown error ended the tick."));
    }
}

void FTBaseTimer::tick()
{
    // A pass starting now covers the requests made so far.
    if (index == 0) needsRestart = false;
    const FTDocumentPtr document = doc.lock();
    if (!document) {
        timer.stop();
        return;
    }
    const FTParagraphPtr paragraph = paragraphAt(*document, index);
    if (!paragraph) {
        index = 0;
        if (!needsRestart) timer.stop();
        needsRestart = false;
        return;
    }
    // The pass moves on whatever the work does, so a paragraph that fails is
    // logged once instead of being tried again at every tick.
    ++index;
    handleParagraph(*paragraph);
}

FTParagraphPtr FTBaseTimer::paragraphAt(const FTDocument& document, int32_t at) const
{
    return document.getParagraph(at);
}

void FTSpellCheckTimer::handleParagraph(FTParagraph& paragraph)
{
    paragraph.spellCheckParagraph(true);
}

QString FTSpellCheckTimer::actionName() const
{
    return QStringLiteral("FTSpellCheckTimer.Event_Action");
}

FTParagraphPtr FTUpdateDataTimer::paragraphAt(const FTDocument& document, int32_t at) const
{
    // The count is read afresh each tick, so the pass's end follows paragraphs added or removed
    // meanwhile.
    return at < document.getParagraphCount() ? document.getParagraph(at) : nullptr;
}

void FTUpdateDataTimer::handleParagraph(FTParagraph& paragraph)
{
    paragraph.updateData();
}

QString FTUpdateDataTimer::actionName() const
{
    return QStringLiteral("FTUpdateDataTimer.Event_Action");
}
