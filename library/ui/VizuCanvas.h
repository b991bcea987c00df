#pragma once

#include <cstdint>
#include <functional>
#include <QWidget>

// A canvas that tells its host of double clicks itself: two mouse-ups within
// the system's double-click interval and at most 5 pixels apart on each axis.
// The host receives MouseDown for every press, MouseUp for every release of a
// plain click, and DoubleClick just before the MouseUp that completes one;
// Qt's own double-click event is not passed on. A contextual click raises
// MouseDown only, then the canvas's context menu event (Ctrl with the left
// button included). With the button held, moves raise MouseDrag; with none
// held (and mouse tracking on), MouseMove.
class VizuCanvas : public QWidget
{
    Q_OBJECT

public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    explicit VizuCanvas(QWidget* parent = nullptr);

    // Tests put a clock of their own in place of the steady clock.
    void SetClock(Clock clock);
    // Whether the last press asked for a contextual menu.
    bool IsContextualPress() const { return m_contextual; }
    // Forgets the press under way, before a dialog opened from inside it
    // takes its release: no drag and no MouseUp follow it.
    void ReleaseGrab() { m_pressed = false; }

signals:
    void DoubleClick(int x, int y);
    void MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Clock m_clock;
    // The previous mouse-up; the first click is compared with 0 at (0, 0).
    int64_t p_LastClickTicks = 0;
    int32_t p_LastClickX = 0;
    int32_t p_LastClickY = 0;
    // A press was taken, so its release belongs to the canvas.
    bool m_pressed = false;
    bool m_contextual = false;
};
