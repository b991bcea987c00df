/*
 * Turns a picture's scaled height into whole units, tests points against the shown image with its
 * edges included, and switches resize mode.
 */
#include "framework/Variant.h"
#include "FTPicture.h"

int32_t FTPicture::getPictureHeight() const
{
    return Variant::DoubleToInt32(currentHeight * scaledHeightFactor * displayScale());
}

bool FTPicture::isPointWithin(int32_t x, int32_t y) const
{
    const QImage& shown = getPicture();
    return x >= 0 && x <= shown.width() && y >= 0 && y <= shown.height();
}

void FTPicture::setResizeMode(bool on)
{
    if (on == resizeMode) return;
    resizeMode = on;
}
