#include "library/ui/VizuCanvas.h"

#include "framework/ContextualClick.h"

#include <chrono>
#include <cstdlib>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

constexpr int32_t kMostDistance = 5;

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

VizuCanvas::VizuCanvas(QWidget* parent) : QWidget(parent), m_clock(SteadyMilliseconds) {}

void VizuCanvas::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(SteadyMilliseconds);
}

void VizuCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_contextual = IsContextualClick(*event);
    // Set before the host hears of it, which may let go of it (ReleaseGrab).
    m_pressed = !m_contextual;
    emit MouseDown(point.x(), point.y());
    if (!m_contextual) return;
    event->ignore();
    // The platform raises the menu for the right button only.
    if (event->button() == Qt::LeftButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, point, event->globalPosition().toPoint(),
                               event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
    }
}

// The second press of a double click is a press like any other here.
void VizuCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void VizuCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A press whose release went elsewhere (to a dialog) ends with the button.
    if (m_pressed && event->buttons() == Qt::NoButton) m_pressed = false;
    if (m_pressed)
        emit MouseDrag(point.x(), point.y());
    else if (event->buttons() == Qt::NoButton)
        emit MouseMove(point.x(), point.y());
}

void VizuCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) return;
    m_pressed = false;
    const QPoint point = event->position().toPoint();
    const int64_t now = m_clock();
    const int64_t interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (now - p_LastClickTicks <= interval && std::abs(point.x() - p_LastClickX) <= kMostDistance &&
        std::abs(point.y() - p_LastClickY) <= kMostDistance)
        emit DoubleClick(point.x(), point.y());
    p_LastClickTicks = now;
    p_LastClickX = point.x();
    p_LastClickY = point.y();
    emit MouseUp(point.x(), point.y());
}
