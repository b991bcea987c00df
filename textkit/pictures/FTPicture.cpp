/*
 * Keeps an inline picture as an original, a display copy fitted to the text area at the control's
 * display scale, and a scaled copy for when a different size has been set. Setting a picture
 * refills the display copy and records its size with the display scale divided out; setting a size
 * makes the scaled copy and its width and height factors. The metrics multiply the recorded size
 * by those factors, so the factors must stay in step with the scaled copy. A change of display
 * scale redraws the copies from the original.
 */
#include "FTPicture.h"

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace {

constexpr int32_t kSmallestSide = 3;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

int32_t Rounded(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// The source drawn into the target, stretched to the target's size.
void DrawStretched(const QImage& source, QImage& target)
{
    // Source mode overwrites the target's pixels, alpha included, instead of blending with what
    // was there.
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.rect(), source);
}

} // namespace

FTPicture::FTPicture(FormattedText* control, const QImage& picture, bool newID, bool inhibit)
    : FTObject(control, newID)
{
    inhibitUpdates = inhibit;
    setPicture(picture);
    inhibitUpdates = false;
}

FTPicture::FTPicture(FormattedText* control, const XmlNode& element, bool newID)
    : FTObject(control, element, newID)
{
}

FTBasePtr FTPicture::clone() const
{
    auto copy = std::make_shared<FTPicture>(parentControl(), originalPicture, true, true);
    copy->hexPictureCache = hexPictureCache;
    copy->rtfPictData = rtfPictData;
    FTObject::copy(*copy);
    return copy;
}

void FTPicture::dump(QStringList& lines) const
{
    lines << QStringLiteral("Picture") << QString();
    FTObject::dump(lines);
    lines << QString();
}

void FTPicture::changeStyle(int32_t styleType)
{
    switch (styleType) {
    case 0:
        underline = false;
        strikeThrough = false;
        textColor = 0x000000;
        break;
    case 3:
        underline = !underline;
        break;
    case 4:
        strikeThrough = !strikeThrough;
        break;
    default:
        break;
    }
}

QImage FTPicture::createNewPicture(int32_t width, int32_t height)
{
    // A side under 3 is raised to 3, and the fill is needed because a new QImage starts with
    // undefined pixels.
    QImage picture(std::max(width, kSmallestSide), std::max(height, kSmallestSide), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

double FTPicture::displayScale() const
{
    return requireControl().getDisplayScale();
}

// ---- Pictures and size ---------------------------------------------------------------

void FTPicture::setPicture(const QImage& picture)
{
    if (picture.isNull()) throw FTException(QStringLiteral("FTPicture: the picture is missing."));
    // The original is stored first because adjustDisplay, through checkDimensions, takes
    // proportions from it.
    originalPicture = picture.convertToFormat(QImage::Format_ARGB32);
    adjustDisplay(originalPicture);
    DrawStretched(originalPicture, display);
    markForUpdate();
    const double scale = displayScale();
    // Dividing the scale out again keeps the size independent of it: 300 display pixels at scale
    // 1.5 are stored as 200.
    currentWidth = Truncated(display.width() / scale);
    currentHeight = Truncated(display.height() / scale);
}

void FTPicture::textAreaLimits(int32_t& maxWidth, int32_t& maxHeight) const
{
    const double scale = displayScale();
    const FTDocument& document = requireDoc();
    maxWidth = Truncated(FTUtilities::getScaledLength(document.getMarginWidth(), scale, 72));
    maxHeight = Truncated(FTUtilities::getScaledLength(document.getMarginHeight(), scale, 72));
}

void FTPicture::adjustDisplay(const QImage& picture)
{
    const double scale = displayScale();
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    textAreaLimits(maxWidth, maxHeight);
    int32_t width = Truncated(picture.width() * scale);
    int32_t height = Truncated(picture.height() * scale);
    slope = static_cast<double>(picture.height()) / picture.width();
    checkDimensions(width, height, maxWidth, maxHeight, true);
    // An unchanged size reuses the display image and keeps the scaled copy; a new size drops that
    // copy, whose factors were relative to the old display.
    if (display.isNull() || display.width() != width || display.height() != height) {
        display = createNewPicture(width, height);
        resetScaled();
    }
}

void FTPicture::checkDimensions(int32_t& width, int32_t& height, int32_t maxWidth, int32_t maxHeight,
                                bool keepAspect) const
{
    // Without a positive text area nothing is changed, not even sides below 3.
    if (maxWidth <= 0 || maxHeight <= 0) return;
    if (!keepAspect) {
        width = width < kSmallestSide ? kSmallestSide : std::min(width, maxWidth);
        height = height < kSmallestSide ? kSmallestSide : std::min(height, maxHeight);
        return;
    }
    if (width < kSmallestSide || height < kSmallestSide) {
        // The larger side becomes 3 and the other follows the original's
        // proportions, up to the smallest picture made: 3 by 3.
        const double originalWidth = originalPicture.width();
        const double originalHeight = originalPicture.height();
        // An original of 100 by 10 shown at 20 by 2 gets width 3 and a height of 0.3, which is
        // then raised to 3.
        if (height < width) {
            width = kSmallestSide;
            height = Truncated(originalHeight * kSmallestSide / originalWidth);
        } else {
            height = kSmallestSide;
            width = Truncated(originalWidth * kSmallestSide / originalHeight);
        }
        width = std::max(width, kSmallestSide);
        height = std::max(height, kSmallestSide);
    } else if (width >= maxWidth) {
        // With slope 0.5 and a limit of 600, the height becomes 300.
        width = maxWidth;
        height = Rounded(slope * maxWidth);
    } else if (height >= maxHeight) {
        height = maxHeight;
        width = Rounded(maxHeight / slope);
    }
}

void FTPicture::setPictureSize(int32_t width, int32_t height)
{
    const double scale = displayScale();
    // When the wanted size is the display's own, no scaled copy is needed; adjustDisplay also sets
    // slope back to the original's proportions.
    if (display.width() == scale * width && display.height() == scale * height) {
        resetScaled();
        adjustDisplay(originalPicture);
        return;
    }
    scaledPicture = createNewPicture(Truncated(scale * width), Truncated(scale * height));
    // Needs the new scaledPicture in place: 150 wide over a display of 100 gives a factor of 1.5.
    calculateScaleFactor();
    DrawStretched(display, scaledPicture);
    slope = static_cast<double>(height) / width;
}

void FTPicture::resetSize()
{
    setPictureSize(originalPicture.width(), originalPicture.height());
}

void FTPicture::scalePicture(double factor)
{
    // The result becomes the new original, so lost detail does not come back; a factor that brings
    // a side to 0 makes a null image, which setPicture refuses with FTException.
    QImage reduced(Truncated(factor * display.width()), Truncated(factor * display.height()),
                   QImage::Format_ARGB32);
    reduced.fill(Qt::transparent);
    DrawStretched(display, reduced);
    setPicture(reduced);
}

void FTPicture::callResize()
{
    if (!scaledPicture.isNull()) DrawStretched(display, scaledPicture);
}

void FTPicture::callResized()
{
    // The qualified name skips virtual dispatch, so a subclass's callResize is not run from here.
    FTPicture::callResize();
}

void FTPicture::calculateScaleFactor()
{
    if (scaledPicture.isNull()) {
        scaledWidthFactor = 1.0;
        scaledHeightFactor = 1.0;
        return;
    }
    scaledWidthFactor = static_cast<double>(scaledPicture.width()) / display.width();
    scaledHeightFactor = static_cast<double>(scaledPicture.height()) / display.height();
}

void FTPicture::resetScaled()
{
    scaledPicture = QImage();
    calculateScaleFactor();
}

void FTPicture::getCurrentSize(int32_t& width, int32_t& height)
{
    width = Truncated(getWidth(1.0, 0.0));
    height = Truncated(getHeight(1.0));
}

int32_t FTPicture::getPictureHeight() const
{
    return Truncated(currentHeight * scaledHeightFactor * displayScale());
}

void FTPicture::Event_ScaleChanged()
{
    // Drawing from the original, not the old display, keeps repeated scale changes from adding
    // blur; the factors are kept, as both copies change by the same ratio.
    const double scale = displayScale();
    display = createNewPicture(Truncated(scale * currentWidth), Truncated(scale * currentHeight));
    DrawStretched(originalPicture, display);
    if (!scaledPicture.isNull()) {
        // Rounded: the factors are ratios of whole sizes, and their products
        // can fall a hair below the size they came from (as after kit XML).
        scaledPicture = createNewPicture(Rounded(scale * currentWidth * scaledWidthFactor),
                                         Rounded(scale * currentHeight * scaledHeightFactor));
        DrawStretched(originalPicture, scaledPicture);
    }
    FTGraphics g(paintedPicture());
    Event_PictureScaleChanged(g);
}

// ---- Metrics ------------------------------------------------------------------------------

double FTPicture::Event_Width(double scale, double)
{
    return scale * (currentWidth * scaledWidthFactor);
}

double FTPicture::Event_PartialWidth(int32_t, int32_t, double scale, double xOffset)
{
    // Part of a picture counts as wide as the whole, whatever range is asked for.
    return Event_Width(scale, xOffset);
}

double FTPicture::Event_Height(double scale)
{
    // The height holds descent twice and the ascent once, leaving one descent below the baseline:
    // at scale 1, 100 high with descent 2 gives 104 and 102. The descent is not scaled.
    return scale * (currentHeight * scaledHeightFactor) + 2 * descent;
}

double FTPicture::Event_Ascent(double scale)
{
    return scale * (currentHeight * scaledHeightFactor) + descent;
}
