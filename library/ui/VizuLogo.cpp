/*
 * Sets up a plain canvas that tabbing and clicking do not focus.
 */
#include "library/ui/VizuLogo.h"

VizuLogo::VizuLogo(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
