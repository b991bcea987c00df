#pragma once

#include <QMouseEvent>

// A click that asks for a contextual menu: the right button, or the left
// button with Ctrl held.
inline bool IsContextualClick(const QMouseEvent& event)
{
    return event.button() == Qt::RightButton ||
           (event.button() == Qt::LeftButton && event.modifiers().testFlag(Qt::ControlModifier));
}
