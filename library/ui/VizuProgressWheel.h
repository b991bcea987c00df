#pragma once

#include <cstdint>
#include <QWidget>

class QTimer;

// The indeterminate busy wheel of the progress window: twelve spokes, one
// dark and the ones behind it fading, that turns a step on each tick while it
// is shown and rests while it is hidden, so a hidden wheel costs nothing.
class VizuProgressWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int32_t kSpokes = 12;
    static constexpr int32_t kStepInterval = 80;

    explicit VizuProgressWheel(QWidget* parent);

    // The spoke drawn darkest, 0 to kSpokes - 1.
    int32_t Step() const { return m_step; }
    bool IsTurning() const;

signals:
    // The wheel has moved on by one spoke.
    void Turned(int32_t step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Turn();

    QTimer* m_timer = nullptr;
    int32_t m_step = 0;
};
