/*
 * Passes each value change of a scroll bar first to its bound text control, then to the host.
 */
#include "FTScrollbar.h"

#include "textkit/control/FormattedTextWidget.h"

FTScrollbar::FTScrollbar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setMinimum(0);
    connect(this, &QScrollBar::valueChanged, this, &FTScrollbar::Event_ValueChanged);
}

void FTScrollbar::setTarget(FormattedTextWidget* target)
{
    m_target = target;
}

void FTScrollbar::Event_Open()
{
    // A bar hidden and shown again comes through here each time.
    if (m_opened) return;
    m_opened = true;
    emit Opened();
}

void FTScrollbar::Event_Close()
{
    // Raised before the link is cut, so a handler can still reach the control through getTarget.
    emit Closed();
    m_target = nullptr;
}

void FTScrollbar::showEvent(QShowEvent* event)
{
    Event_Open();
    QScrollBar::showEvent(event);
}

void FTScrollbar::Event_ValueChanged(int value)
{
    if (m_target) {
        if (isHorizontalScroll())
            m_target->hScroll(value);
        else
            m_target->vScroll(value);
    }
    emit ValueChanged(value);
}
