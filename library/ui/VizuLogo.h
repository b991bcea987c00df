#pragma once

#include <cstdint>
#include <QWidget>

// The library's logo canvas. Its settings say how a logo would be drawn (its
// alignment, with or without its text, in the small form); the library draws
// no logo of its own, so the canvas paints nothing and shows what lies behind it.
class VizuLogo : public QWidget
{
    Q_OBJECT

public:
    explicit VizuLogo(QWidget* parent = nullptr);

    int32_t Alignment = 0;
    bool DrawText = true;
    bool Small = false;
};
