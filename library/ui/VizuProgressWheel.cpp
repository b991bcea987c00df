/*
 * Animates a ring of fading spokes from a timer that runs between the show and hide events. A tick
 * advances the step, asks for a repaint and then emits Turned; painting only reads the step, so
 * repaints between ticks do not move the wheel.
 */
#include "library/ui/VizuProgressWheel.h"

#include <algorithm>
#include <QPainter>
#include <QTimer>

VizuProgressWheel::VizuProgressWheel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { Turn(); });
}

bool VizuProgressWheel::IsTurning() const
{
    return m_timer->isActive();
}

void VizuProgressWheel::Turn()
{
    m_step = (m_step + 1) % kSpokes;
    update();
    emit Turned(m_step);
}

void VizuProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void VizuProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void VizuProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(std::max(1.5, side / 11.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.translate(width() / 2.0, height() / 2.0);
    // At step 3, spoke 2 is 1 behind and spoke 4 is 11 behind; adding kSpokes keeps the remainder
    // from going negative.
    for (int32_t spoke = 0; spoke < kSpokes; ++spoke) {
        // The darkest spoke is the step's; each one behind it is lighter.
        const int32_t behind = (m_step - spoke + kSpokes) % kSpokes;
        QColor colour = pen.color();
        // Opacity falls evenly from 1.0 at 0 behind to 0.2 at 11 behind.
        colour.setAlphaF(1.0 - 0.8 * behind / (kSpokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * spoke / kSpokes);
        // Stops half a pen width short, so the round cap stays inside the widget.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        painter.restore();
    }
}
