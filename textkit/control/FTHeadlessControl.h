#pragma once

#include "textkit/base/FormattedText.h"
#include "textkit/layout/FTScrollBar.h"

#include <memory>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// A control without a window, for tests and for work without a display: its
// focus, scroll positions and display size are whatever was set, its display
// is an ARGB32 image, and it records every event it raises and every update
// asked of it.
class FTHeadlessControl : public FormattedText
{
public:
    struct RaisedEvent
    {
        QString name;
        QStringList arguments;
    };
    struct UpdateCall
    {
        bool compose = false;
        bool draw = false;
        int32_t hint = 0;
    };
    // Holds its maximum and value; setting the value moves the display's
    // vertical position to match, as scrolling does.
    class ScrollBar final : public FTScrollBar
    {
    public:
        explicit ScrollBar(FTHeadlessControl& owner) : m_owner(owner) {}
        int32_t getMaximum() const override { return m_maximum; }
        int32_t getValue() const override { return m_value; }
        void setValue(int32_t value) override;
        void setMaximum(int32_t maximum) { m_maximum = maximum; }

    private:
        FTHeadlessControl& m_owner;
        int32_t m_maximum = 0;
        int32_t m_value = 0;
    };

    FTHeadlessControl();
    ~FTHeadlessControl() override;

    // What the display would answer.
    void setFocusState(bool focused) { m_focused = focused; }
    void setDisplayPosition(int32_t x, int32_t y);
    void setDisplayMoved(bool moved) { m_moved = moved; }
    // A new white display of the size; the old one is dropped.
    void setDisplaySize(int32_t width, int32_t height);
    // The display as drawn so far (drawing on it ends until getDisplay is asked again).
    QImage displayImage();

    using FormattedText::setDoc;
    using FormattedText::setInitialized;
    // -- Undo --
    using FormattedText::makeUndoManager;
    using FormattedText::releaseUndoManager;
    // --

    FTGraphics* getDisplay() override;
    int32_t getDisplayWidth() const override { return m_display.width(); }
    int32_t getDisplayHeight() const override { return m_display.height(); }
    bool getFocusState() const override { return m_focused; }
    int32_t getXDisplayPosition() const override { return m_x; }
    int32_t getYDisplayPosition() const override { return m_y; }
    bool displayMoved() const override { return m_moved; }
    ScrollBar& getVScrollbar() override { return m_vScrollbar; }
    // Counts the calls; does nothing else.
    void invalidateBackground() override { ++m_backgroundInvalidations; }
    // Records the call while updates are allowed and the control is set up,
    // and clears the pending-update flag.
    void update(bool compose, bool draw, int32_t hint) override;

    const std::vector<RaisedEvent>& raisedEvents() const { return m_events; }
    // The names of the raised events, in order.
    QStringList raisedEventNames() const;
    void clearRaisedEvents() { m_events.clear(); }
    const std::vector<UpdateCall>& updateCalls() const { return m_updates; }
    int backgroundInvalidations() const { return m_backgroundInvalidations; }

protected:
    void eventRaised(const QString& name, const QStringList& arguments) override;

private:
    QImage m_display;
    std::unique_ptr<FTGraphics> m_displayGraphics;
    bool m_focused = false;
    bool m_moved = false;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int m_backgroundInvalidations = 0;
    std::vector<RaisedEvent> m_events;
    std::vector<UpdateCall> m_updates;
    ScrollBar m_vScrollbar{*this};
};
