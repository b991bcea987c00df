/*
 * Tints rectangles, thins the opacity of pictures and draws a picture centred in a box, through
 * QPainter or on the pixels themselves. Each function checks its target and its percentage or zoom
 * first and returns before touching anything when a check fails; the box then becomes a rectangle,
 * with negative sizes replaced. The two overlays share one tint and differ in blending: a painter
 * keeps its current mode, a picture keeps its alpha. Between calls nothing is kept but the method
 * names for the log.
 */
#include "library/ui/VizuModule_Graphics_Least.h"

#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"

#include <algorithm>
#include <QPaintDevice>
#include <QPainter>

namespace VizuModule_Graphics {
namespace {

const QString kApplyOverlay = QStringLiteral("VizuModule_Graphics.ApplyOverlay");

// The alpha of a tint of the opacity: its transparency, (100 - opacity) /
// 100 × 255 with the fraction dropped, taken from full.
int OverlayAlpha(int32_t opacity)
{
    // Cutting the transparency makes the alpha round up: opacity 50 gives 127.5, cut to 127, so
    // the alpha is 128. Opacity 0 gives 0 and 100 gives 255.
    return 255 - static_cast<int>((100 - opacity) * 255.0 / 100.0);
}

QColor Tint(uint32_t colour, int32_t opacity)
{
    // fromRgb makes an opaque colour, so the alpha has to be set after it.
    QColor tint = QColor::fromRgb(static_cast<QRgb>(colour & 0xFFFFFFu));
    tint.setAlpha(OverlayAlpha(opacity));
    return tint;
}

bool CheckNil(const QString& method, bool present, const QString& label)
{
    if (present) return true;
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), label, false);
}

QRect Area(int32_t left, int32_t top, int32_t width, int32_t height, const QSize& whole)
{
    // Only the size is replaced, not the corner: left 10 and width -1 on 100 pixels reach from 10
    // to 110. A size of 0 stays 0 and covers nothing.
    return QRect(left, top, width < 0 ? whole.width() : width, height < 0 ? whole.height() : height);
}

} // namespace

void ApplyOverlay(QPainter* g, uint32_t colour, int32_t opacity, int32_t left, int32_t top, int32_t width,
                  int32_t height)
{
    if (!CheckNil(kApplyOverlay, g != nullptr && g->device() != nullptr, QStringLiteral("Graphics Object")))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kApplyOverlay, opacity, QStringLiteral("Opacity"), 0, 100))
        return;
    const QSize whole(g->device()->width(), g->device()->height());
    g->save();
    g->fillRect(Area(left, top, width, height, whole), Tint(colour, opacity));
    g->restore();
}

void ApplyOverlay(QImage* picture, uint32_t colour, int32_t opacity, int32_t left, int32_t top, int32_t width,
                  int32_t height)
{
    if (!CheckNil(kApplyOverlay, picture != nullptr && !picture->isNull(), QStringLiteral("Graphics Object")))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kApplyOverlay, opacity, QStringLiteral("Opacity"), 0, 100))
        return;
    QPainter g(picture);
    // Over the colours only: each pixel keeps its own alpha.
    g.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    g.fillRect(Area(left, top, width, height, picture->size()), Tint(colour, opacity));
}

void ApplyTransparency(QImage* picture, int32_t percent, int32_t left, int32_t top, int32_t width,
                       int32_t height)
{
    static const QString method = QStringLiteral("VizuModule_Graphics.ApplyTransparency");
    if (!CheckNil(method, picture != nullptr && !picture->isNull(), QStringLiteral("Picture"))) return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, percent, QStringLiteral("Transparency Percent"), 0,
                                                   100))
        return;
    // The loop reads QRgb values with straight alpha, so other formats are converted first. The
    // caller's picture itself changes format, even at 0 percent.
    if (picture->format() != QImage::Format_ARGB32)
        *picture = picture->convertToFormat(QImage::Format_ARGB32);
    // Keeps the line access inside the picture; a rectangle wholly outside becomes empty and the
    // loops do not run.
    const QRect area = Area(left, top, width, height, picture->size()).intersected(picture->rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture->scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            // The fraction is dropped and repeated calls multiply: 50 percent turns alpha 255 into
            // 127, a second time into 63.
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel) * (100 - percent) / 100);
        }
    }
}

void DrawCenteredPicture(QPainter* g, const QImage& picture, double zoom, int32_t left, int32_t top,
                         int32_t width, int32_t height)
{
    static const QString method = QStringLiteral("VizuModule_Graphics.DrawCenteredPicture");
    if (!CheckNil(method, g != nullptr && g->device() != nullptr, QStringLiteral("Graphics Object"))) return;
    if (!CheckNil(method, !picture.isNull(), QStringLiteral("Picture"))) return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, zoom, QStringLiteral("Zoom"), 0.01, -1)) return;
    const QRect box = Area(left, top, width, height, QSize(g->device()->width(), g->device()->height()));
    // The smaller ratio fits both sides: 200 × 100 in a box of 100 × 100 gives 0.5, so 100 × 50,
    // drawn 25 below the box's top at zoom 1.
    const double fit = std::min(static_cast<double>(box.width()) / picture.width(),
                                static_cast<double>(box.height()) / picture.height());
    const QSizeF size(picture.width() * fit * zoom, picture.height() * fit * zoom);
    // A box without width or height makes the fit 0 and ends here.
    if (size.isEmpty()) return;
    const QRectF target(box.left() + (box.width() - size.width()) / 2,
                        box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    g->save();
    g->setRenderHint(QPainter::SmoothPixmapTransform);
    g->drawImage(target, picture);
    g->restore();
}

} // namespace VizuModule_Graphics
