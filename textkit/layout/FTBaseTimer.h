#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QTimer>

// A background pass of the document: made stopped with its period; restart
// makes it fire repeatedly, each tick handles the paragraph at index, and at
// the end of the list it stops unless it was restarted during the pass.
// Lives on the document's thread; a tick without the document stops it.
class FTBaseTimer
{
public:
    FTBaseTimer(const FTDocumentPtr& document, int32_t period);
    virtual ~FTBaseTimer();
    FTBaseTimer(const FTBaseTimer&) = delete;
    FTBaseTimer& operator=(const FTBaseTimer&) = delete;

    // Marks a pass as wanted and fires repeatedly.
    void restart();
    void stop() { timer.stop(); }
    bool isRunning() const { return timer.isActive(); }
    int32_t getPeriod() const { return timer.interval(); }
    // Cuts the link to the document.
    void releaseDocument() { doc.reset(); }
    // One tick, as the timer fires it; errors inside are swallowed.
    void fire();

    int32_t getIndex() const { return index; }
    bool getNeedsRestart() const { return needsRestart; }

protected:
    // The work for one paragraph.
    virtual void handleParagraph(FTParagraph& paragraph) = 0;

private:
    void Event_Action();

    std::weak_ptr<FTDocument> doc;
    int32_t index = 0;
    bool needsRestart = false;
    QTimer timer;
};

// Spell-checks one paragraph per tick.
class FTSpellCheckTimer : public FTBaseTimer
{
public:
    using FTBaseTimer::FTBaseTimer;

protected:
    void handleParagraph(FTParagraph& paragraph) override;
};

// Refreshes one paragraph's background data per tick.
class FTUpdateDataTimer : public FTBaseTimer
{
public:
    using FTBaseTimer::FTBaseTimer;

protected:
    void handleParagraph(FTParagraph& paragraph) override;
};
