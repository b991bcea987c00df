/*
 * Turns each change of a container's size into moves and stretches of its anchored controls.
 * Resize events and direct calls both end in Sync, which compares the present size with the last
 * one applied.
 */
#include "library/ui/VizuEdgeAnchors.h"

#include <QEvent>
#include <QWidget>

VizuEdgeAnchors::VizuEdgeAnchors(QWidget* container)
    : QObject(container), m_Container(container), m_Size(container->size())
{
    container->installEventFilter(this);
}

void VizuEdgeAnchors::Anchor(QWidget* control, int edges)
{
    if (!control) return;
    for (auto& [anchored, anchoredEdges] : m_Controls)
        if (anchored == control) {
            anchoredEdges = edges;
            return;
        }
    m_Controls.emplace_back(control, edges);
}

void VizuEdgeAnchors::Sync()
{
    const QSize size = m_Container->size();
    const int dx = size.width() - m_Size.width();
    const int dy = size.height() - m_Size.height();
    if (dx == 0 && dy == 0) return;
    // Stored before any control moves, so a Sync entered again from a control's own change finds
    // no difference and stops.
    m_Size = size;
    for (const auto& [control, edges] : m_Controls) {
        // The pointer becomes null when its control is deleted, so controls may go before the
        // helper.
        if (!control) continue;
        QRect frame = control->geometry();
        if ((edges & Left) && (edges & Right))
            frame.setWidth(frame.width() + dx);
        else if (edges & Right)
            frame.translate(dx, 0);
        if ((edges & Top) && (edges & Bottom))
            frame.setHeight(frame.height() + dy);
        else if (edges & Bottom)
            frame.translate(0, dy);
        if (frame != control->geometry()) control->setGeometry(frame);
    }
}

bool VizuEdgeAnchors::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched and still reaches the container.
    if (watched == m_Container && event->type() == QEvent::Resize) Sync();
    return QObject::eventFilter(watched, event);
}
