#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QTimer>

// A background pass of the document on the main thread: made off with its
// period; restart switches it on (a tick every period), each tick handles the
// paragraph at index, and the tick past the last paragraph ends the pass,
// which starts again only when restart was called during it. The timer keeps
// a non-owning link to its document; a tick without the document stops it.
//
// Ticks are driven by the event loop or, in tests, by calling Event_Action.
class FTBaseTimer
{
public:
    // The Mode values used: off, and a tick every period.
    enum Mode : int32_t { ModeOff = 0, ModeMultiple = 2 };

    FTBaseTimer(const FTDocumentPtr& document, int32_t period);
    virtual ~FTBaseTimer();
    FTBaseTimer(const FTBaseTimer&) = delete;
    FTBaseTimer& operator=(const FTBaseTimer&) = delete;

    // Off for good: the link to the document is cut.
    void kill();
    // Asks for a pass (one more when a pass is running) and switches on.
    void restart();
    int32_t getMode() const { return timer.isActive() ? ModeMultiple : ModeOff; }
    bool isRunning() const { return timer.isActive(); }
    void stop() { timer.stop(); }
    int32_t getPeriod() const { return timer.interval(); }
    // Cuts the link to the document.
    void releaseDocument() { doc.reset(); }

    // One tick. An error of the paragraph's work is logged and the pass goes
    // on with the next paragraph; nothing escapes to the event loop.
    void Event_Action();
    // The same, as the timer fires it.
    void fire() { Event_Action(); }

    int32_t getIndex() const { return index; }
    bool getNeedsRestart() const { return needsRestart; }

protected:
    // The paragraph the tick at the index handles; none ends the pass.
    virtual FTParagraphPtr paragraphAt(const FTDocument& document, int32_t at) const;
    // The work for one paragraph.
    virtual void handleParagraph(FTParagraph& paragraph) = 0;
    // The name failures are logged under.
    virtual QString actionName() const = 0;

private:
    void tick();

    std::weak_ptr<FTDocument> doc;
    int32_t index = 0;
    bool needsRestart = false;
    QTimer timer;
};

// Spell-checks one paragraph per tick (period 1 ms).
class FTSpellCheckTimer : public FTBaseTimer
{
public:
    using FTBaseTimer::FTBaseTimer;

protected:
    void handleParagraph(FTParagraph& paragraph) override;
    QString actionName() const override;
};

// Refreshes one paragraph's picture data per tick (period 25 ms).
class FTUpdateDataTimer : public FTBaseTimer
{
public:
    using FTBaseTimer::FTBaseTimer;

protected:
    FTParagraphPtr paragraphAt(const FTDocument& document, int32_t at) const override;
    void handleParagraph(FTParagraph& paragraph) override;
    QString actionName() const override;
};
