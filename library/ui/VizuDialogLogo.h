#pragma once

#include "framework/Picture.h"

#include <QWidget>

// The icon canvas of the dialog windows: the backdrop picture centred, scaled
// down when it is larger than the canvas. It takes no focus.
class VizuDialogLogo : public QWidget
{
public:
    explicit VizuDialogLogo(QWidget* parent);

    // Nil leaves the canvas empty.
    void SetBackDrop(PicturePtr picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PicturePtr m_picture;
};
