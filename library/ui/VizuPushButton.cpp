/*
 * Lets the style paint the whole button first, then lays the focus frame over it while it has the
 * focus.
 */
#include "library/ui/VizuPushButton.h"

#include "library/ui/VizuModule_DialogKeys.h"

#include <QStyleOptionButton>

void VizuPushButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QStyleOptionButton button;
    initStyleOption(&button);
    VizuModule_DialogKeys::PaintFocusFrame(
        this, style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this));
}
