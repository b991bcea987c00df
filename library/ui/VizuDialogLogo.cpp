/*
 * Keeps a backdrop picture and paints it centred, shrunk in proportion when it is too large and at
 * its own size otherwise.
 */
#include "library/ui/VizuDialogLogo.h"

#include <QPainter>

VizuDialogLogo::VizuDialogLogo(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void VizuDialogLogo::SetBackDrop(PicturePtr picture)
{
    m_picture = std::move(picture);
    update();
}

void VizuDialogLogo::paintEvent(QPaintEvent*)
{
    if (!m_picture || m_picture->Image().isNull()) return;
    QImage image = m_picture->Composed();
    if (image.width() > width() || image.height() > height())
        image = image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    // A 200 by 100 image on a 100 by 100 canvas has become 100 by 50 and lands at (0, 25).
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}
