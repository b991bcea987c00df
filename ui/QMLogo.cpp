#include "ui/QMLogo.h"

QMLogo::QMLogo(QWidget* parent) : VizuLogo(parent)
{
    // The base switches the text on; it is said again so the pane's setting stands here.
    DrawText = true;
}
