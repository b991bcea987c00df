#include "library/ui/VizuCanvas.h"

#include "framework/ContextualClick.h"

#include <chrono>
#include <cstdlib>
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
    emit MouseDown(point.x(), point.y());
    m_pressed = !IsContextualClick(*event);
    if (!m_pressed) event->ignore();
}

// The second press of a double click is a press like any other here.
void VizuCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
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
