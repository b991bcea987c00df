// The picture item in its line: background, picture, selection overlay,
// resize handles and border; hit tests and one step of a resize drag.
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "FTPicture.h"
#include "textkit/base/FormattedText.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/pictures/FTCustom.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <vector>

namespace {

// Paints the item in two passes, a background fill and then the picture with its decorations, and
// turns pointer positions into handles and new sizes. On the screen it works in the pixels of the
// shown picture, which is the scaled one if present and otherwise the display one; in print it
// computes the size from the current size and the scale factors. The y passed to the foreground
// pass is the picture's bottom edge, so tops are found by subtracting the height. Painting and hit
// testing share the handle size and the same centring formula and must stay in step.
constexpr int32_t kHandleSize = 10;
constexpr FTColor kHandleGrey = 0xCACACA;
constexpr FTColor kHandleOutline = 0x000000;
constexpr FTColor kUnfocusedOverlay = 0xDADADA;
// Highlight used when there is no platform palette to ask (no GUI application).
constexpr FTColor kFallbackHighlight = 0x3875D7;
// The overlay's mask is grey 100: as a transparency of 100 in 255, it leaves
// 155 of 255 of the overlay colour over the picture.
constexpr int kOverlayAlpha = 255 - 100;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

FTColor SystemHighlight()
{
    // The palette belongs to the GUI application, so a plain core application or none at all gets
    // the fixed colour. The mask removes the alpha byte that QColor's rgb() sets, leaving
    // 0xRRGGBB.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kFallbackHighlight;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
}

// Keeps the graphics' fore colour and pen for the drawing in between.
class PenScope
{
public:
    explicit PenScope(FTGraphics& g)
        : m_g(g), m_colour(g.ForeColor()), m_width(g.PenWidth()), m_height(g.PenHeight())
    {
    }
    // Restoring in the destructor covers every way out of the enclosing block. The graphics is
    // held by reference and must outlive this object.
    ~PenScope()
    {
        m_g.SetForeColor(m_colour);
        m_g.SetPenWidth(m_width);
        m_g.SetPenHeight(m_height);
    }
    // Not copyable, as a second copy would restore the same graphics again at a later moment.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    FTGraphics& m_g;
    FTColor m_colour;
    int m_width;
    int m_height;
};

} // namespace

void FTPicture::Event_PaintBackground(FTGraphics& g, int32_t x, int32_t, int32_t, int32_t, double top,
                                      double height, bool printing, double printScale)
{
    // In resize mode neither the selection colour nor the background is filled; the foreground
    // pass marks the item with border and handles instead.
    if (display.isNull() || resizeMode) return;
    const int32_t pictureWidth = getPicture().width();
    FTColor colour = 0;
    int32_t fillWidth = 0;
    // Selection takes precedence over the item's own background colour, but never in print, where
    // a selected item falls through to the background case.
    if (isSelected() && !printing) {
        colour = getObjectColor();
        saveSelectDimensions(x, Truncated(top), pictureWidth, Truncated(height));
        fillWidth = pictureWidth;
    } else if (useBackgroundColor()) {
        colour = getBackgroundColor();
        fillWidth = printing ? Truncated(getWidth(printScale, 0.0)) : pictureWidth;
    }
    // Zero means that neither case applied, or that there is no width to fill.
    if (fillWidth == 0) return;
    const PenScope pen(g);
    g.SetForeColor(colour);
    g.FillRect(x, Truncated(top), fillWidth, Truncated(height));
}

void FTPicture::Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge,
                                      int32_t rightEdge, double spaceBefore, double spaceAfter, bool printing,
                                      double printScale)
{
    if (display.isNull()) return;
    const double scale = getObjectScale(printing, printScale);
    int32_t width = 0;
    if (!printing) {
        // A subclass paints the shown picture before it is drawn (and
        // overlaid), so the line shows what it painted this time.
        {
            // This graphics lives only in the inner block, so it is gone before the picture is
            // read for drawing.
            FTGraphics pictureGraphics(paintedPicture());
            Event_PicturePaintForeground(pictureGraphics, x, y, leftEdge, rightEdge, spaceBefore, spaceAfter,
                                         false, scale);
        }
        // The overlay goes into a separate image, so selecting never alters the stored picture.
        const QImage image = selectImage(getPicture(), isSelected());
        width = image.width();
        const int32_t height = image.height();
        // With y = 200, a height of 50, scale 2 and nudge 3, the top is 150 + 6 = 156.
        const int32_t top = Truncated((y - height) + scale * nudge);
        g.DrawPicture(Picture(image), x, top);
        if (resizeMode) drawHandlesAndBorder(g, x, y, top, width, height);
    } else {
        // An original 100 pixels wide with factor 1.5, printed at scale 2, comes out 300 wide.
        width = Truncated(scale * currentWidth * scaledWidthFactor);
        const int32_t height = Truncated(scale * currentHeight * scaledHeightFactor);
        // FTCustom items are painted again at the printed size, while a plain picture has its
        // original stretched to that size, which keeps more detail than the fitted display
        // picture.
        if (dynamic_cast<FTCustom*>(this) != nullptr) {
            QImage printed = createNewPicture(width, height);
            {
                FTGraphics printedGraphics(printed);
                Event_PicturePaintForeground(printedGraphics, x, y, leftEdge, rightEdge, spaceBefore,
                                             spaceAfter, true, scale);
            }
            // Uses the new picture's own height because createNewPicture enforces a minimum of 3.
            // A computed height of 2 gives a picture 3 high, and its bottom still rests on y.
            g.DrawPicture(Picture(printed), x, y - printed.height());
        } else {
            g.DrawPicture(Picture(originalPicture), x, y - height, width, height);
        }
    }
    // The decorations span the width just drawn, and the scope keeps their pen changes from
    // reaching the next item in the line.
    const PenScope pen(g);
    drawUnderline(g, width, x, y, printing, printScale);
    drawMark(g, width, x, y, printing, printScale);
    drawStrikethrough(g, width, x, y, printing, printScale);
}

void FTPicture::drawHandlesAndBorder(FTGraphics& g, int32_t x, int32_t y, int32_t top, int32_t width,
                                     int32_t height)
{
    const PenScope pen(g);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    if (drawHandles && isResizable()) {
        const int32_t middleX = Truncated(x + (width - kHandleSize) / 2.0);
        const int32_t middleY = Truncated(top + (height - kHandleSize) / 2.0);
        const int32_t bottom = y - kHandleSize;
        const int32_t right = x + width - kHandleSize;
        std::vector<QPoint> corners;
        // A middle handle appears only when the side is longer than two handles. At width 20 it
        // would cover 5 to 15 and overlap the corner handle at 10 to 20.
        if (width > 2 * kHandleSize) corners.emplace_back(middleX, bottom);
        corners.emplace_back(right, bottom);
        if (height > 2 * kHandleSize) corners.emplace_back(right, middleY);
        g.SetForeColor(kHandleGrey);
        // All handles are filled before any outline is drawn, so a fill cannot cover a neighbour's
        // outline.
        for (const QPoint& corner : corners)
            g.FillRect(corner.x(), corner.y(), kHandleSize, kHandleSize);
        g.SetForeColor(kHandleOutline);
        for (const QPoint& corner : corners)
            g.DrawRect(corner.x(), corner.y(), kHandleSize, kHandleSize);
    }
    if (drawBorder) {
        g.SetForeColor(borderColor);
        g.DrawRect(x, top, width, height);
    }
}

QImage FTPicture::selectImage(const QImage& picture, bool selected) const
{
    if (!selected) return picture;
    // The composite starts transparent, since a new QImage has undefined pixels and the picture
    // may itself be partly transparent.
    QImage composite(picture.size(), QImage::Format_ARGB32);
    composite.fill(Qt::transparent);
    QPainter painter(&composite);
    painter.drawImage(0, 0, picture);
    painter.drawImage(0, 0, getHighlightPicture(picture.width(), picture.height()));
    return composite;
}

QImage FTPicture::getHighlightPicture(int32_t width, int32_t height) const
{
    const FTColor colour = requireControl().getFocusState() ? SystemHighlight() : kUnfocusedOverlay;
    QImage overlay(width, height, QImage::Format_ARGB32);
    // The colour is split into red, green and blue from the high byte down, so 0x3875D7 gives 56,
    // 117 and 215. Over an opaque grey of 100, the unfocused overlay (218 per channel) gives about
    // (218 × 155 + 100 × 100) / 255 = 172.
    overlay.fill(QColor((colour >> 16) & 255, (colour >> 8) & 255, colour & 255, kOverlayAlpha));
    return overlay;
}

// ---- Hit tests and resizing ----------------------------------------------------------

int32_t FTPicture::isPointInHandle(int32_t x, int32_t y) const
{
    if (!isResizable()) return kNoHandle;
    const int32_t width = getPicture().width();
    const int32_t height = getPicture().height();
    // Both ends count, so a handle catches 11 pixel positions along each axis.
    const auto within = [](int32_t value, int32_t from) {
        return from <= value && value <= from + kHandleSize;
    };
    // For a picture of 100 by 60, the right column is x 90 to 100, with the corner at y 50 to 60
    // and the middle handle at y 25 to 35. The bottom handle takes x 45 to 55 at y 50 to 60.
    if (within(x, width - kHandleSize)) {
        if (within(y, height - kHandleSize)) return kCornerHandle;
        if (within(y, Truncated((height - kHandleSize) / 2.0))) return kRightHandle;
        return kNoHandle;
    }
    if (within(x, Truncated((width - kHandleSize) / 2.0)) && within(y, height - kHandleSize))
        return kBottomHandle;
    return kNoHandle;
}

bool FTPicture::isPointWithin(int32_t x, int32_t y) const
{
    return 0 <= x && x <= getPicture().width() && 0 <= y && y <= getPicture().height();
}

void FTPicture::resizePictureMouseDrag(int32_t handle, int32_t left, int32_t top, int32_t pointerX,
                                       int32_t pointerY, bool keepAspect)
{
    int32_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The pointer has to be in page coordinates before it can be compared with left and top.
    requireControl().convertControlToPageCoordinates(pointerX, pointerY, page, x, y);
    const int32_t width = getPicture().width();
    const int32_t height = getPicture().height();
    int32_t widthChange = 0;
    int32_t heightChange = 0;
    // A proportional drag feeds the unchanged side in for an edge handle, so only the pointer's
    // movement along that handle's axis counts. Any other handle code is treated as the corner
    // here, whereas the free drag ignores unknown codes.
    if (keepAspect) {
        if (handle == kRightHandle)
            findDeltas(x - left, height, widthChange, heightChange);
        else if (handle == kBottomHandle)
            findDeltas(width, y - top, widthChange, heightChange);
        else
            findDeltas(x - left, y - top, widthChange, heightChange);
    } else {
        if (handle != kRightHandle && handle != kBottomHandle && handle != kCornerHandle) return;
        // The change is the pointer's distance from the current edge. With left = 50, a width of
        // 100 and the pointer at x = 170, the picture grows by 20.
        if (handle != kBottomHandle) widthChange = x - (left + width);
        if (handle != kRightHandle) heightChange = y - (top + height);
    }
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    textAreaLimits(maxWidth, maxHeight);
    int32_t newWidth = width + widthChange;
    int32_t newHeight = height + heightChange;
    // Adjusts both sides in place, so the picture created below already respects the text area and
    // the minimum side.
    checkDimensions(newWidth, newHeight, maxWidth, maxHeight, keepAspect);
    if (newWidth == display.width() && newHeight == display.height())
        resetSize();
    else
        scaledPicture = createNewPicture(newWidth, newHeight);
    calculateScaleFactor();
    // Only a free drag sets new proportions; later proportional drags follow them through
    // findDeltas. A result of 150 by 75 gives a slope of 0.5.
    if (!keepAspect && !scaledPicture.isNull())
        slope = static_cast<double>(scaledPicture.height()) / scaledPicture.width();
}

void FTPicture::findDeltas(int32_t x, int32_t y, int32_t& widthChange, int32_t& heightChange)
{
    const double scale = displayScale();
    // Averages the pointer's x with the width that its y implies at the current proportions. With
    // slope 0.5, x = 120 and y = 50, that is (50 + 60) / 1 = 110, the mean of 120 and 100. The
    // slope must not be zero.
    const int32_t newWidth = Truncated((y + slope * x) / (2 * slope));
    const int32_t newHeight = Truncated(slope * newWidth);
    int32_t currentShownWidth = 0;
    int32_t currentShownHeight = 0;
    // The current size comes back at scale 1 and is multiplied by the display scale, because the
    // pointer offsets are in display pixels.
    getCurrentSize(currentShownWidth, currentShownHeight);
    widthChange = Truncated(newWidth - currentShownWidth * scale);
    heightChange = Truncated(newHeight - currentShownHeight * scale);
}

void FTPicture::setResizeMode(bool on)
{
    if (on == resizeMode) return;
    setDrawHandles(true);
    // Set before the hooks run, so an override of callGotFocus or callLostFocus already sees the
    // new mode.
    resizeMode = on;
    if (on)
        callGotFocus();
    else
        callLostFocus();
}

void FTPicture::setCursor(Qt::CursorShape cursor)
{
    FormattedText& control = requireControl();
    // When the control already shows this shape, currentCursor is left alone too, so it holds the
    // last shape this item itself applied.
    if (control.MouseCursor == cursor) return;
    control.MouseCursor = cursor;
    currentCursor = cursor;
}
