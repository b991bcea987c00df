#pragma once

#include <QPushButton>

// The push button of the dialogs. The desktop's style marks a focused button
// as it marks the default one, so beside the default a dialog would not show
// which button Space presses: this one draws the style's focus frame over
// itself whenever it has the keyboard focus, not only once a key moved it.
class VizuPushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
