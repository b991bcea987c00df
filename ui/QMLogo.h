#pragma once

#include "library/ui/VizuLogo.h"

// The program's logo canvas on the start-up pane; the plain canvas's mouse and
// focus handling.
class QMLogo : public VizuLogo
{
    Q_OBJECT

public:
    explicit QMLogo(QWidget* parent = nullptr);
};
