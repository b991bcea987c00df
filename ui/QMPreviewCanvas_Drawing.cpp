/*
 * Renders the preview into an off-screen picture, copies that picture to the widget, and answers
 * which object lies under a point and how a box must fit. DrawPreview picks an empty state or
 * DrawSpread; DrawSpread takes size and margins from FitSpread, limits the pan and paints the
 * layers from back to front. The drawn size, offsets and pan range it stores are what the rest of
 * the canvas measures against, so SetPreviewObjectBounds does nothing until a spread has been
 * drawn.
 */
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuModule_Graphics.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMPreviewObject.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "ui/QMPreviewCanvas.h"

#include <cmath>
#include <QPainter>

namespace {

constexpr uint32_t kBackground = 0x4E4E4E;
constexpr uint32_t kTitleSpread = 0x42619C;
constexpr uint32_t kTitleMaster = 0x2A7A8B;
constexpr uint32_t kTitleNoSpread = 0x747F87;
constexpr uint32_t kTitleNoPreview = 0xA2242B;
constexpr uint32_t kFrame = 0x3E3E3E;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kCommentsFill = 0xF9F29F;
constexpr uint32_t kCommentsOutline = 0xF9E62C;
constexpr uint32_t kHideButtonPressed = 0x222222;
constexpr uint32_t kHideButtonHover = 0x666666;
constexpr int kCommentsMargin = 10;
constexpr int kCommentsGap = 5;
constexpr int kCommentsSpacing = 5;
constexpr int kHideButtonSize = 15;

const QString kDrawPreview = QStringLiteral("QMPreviewWindow.DrawPreview");

// A double becomes a whole pixel by dropping its fraction, wherever the window
// turns one into the other.
int Pixel(double value)
{
    // The cast drops the fraction towards zero, so 357.5 gives 357 and -2.5 gives -2, not -3.
    return static_cast<int>(value);
}

} // namespace

// ---- Rendering --------------------------------------------------------------------------------

void QMPreviewCanvas::DrawPreview()
{
    // Emptied before the checks, so that an early return leaves no outdated picture:
    // HandleEvent_Paint skips a null buffer. The pan ranges stay 0 for the empty states too.
    p_PreviewBuffer = QImage();
    m_panRangeX = 0;
    m_panRangeY = 0;
    const int width = this->width();
    const int height = this->height();
    if (!VizuConstUtil_Number::CheckPositiveNumber(kDrawPreview, width, QStringLiteral("Preview Width"), 0,
                                                   -1))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kDrawPreview, height, QStringLiteral("Preview Height"), 0,
                                                   -1))
        return;
    // Filled white first: the empty states draw black text on it.
    QImage picture(width, height, QImage::Format_ARGB32);
    // QImage is null when its memory could not be allocated.
    if (picture.isNull()) return;
    picture.fill(Qt::white);
    {
        // The block ends the Graphics before the finished picture is handed to the buffer.
        Graphics g(picture);
        const auto spreads = Spreads();
        // The order matters: FitSpread divides by the picture's height, so a null picture has to
        // be caught before DrawSpread. The zoom's upper bound is 1.5 to the power of 5, about
        // 7.59. If that check fails, the buffer is plain white.
        if (!spreads || !spreads->HasCurrent())
            DrawEmptyState(g, true);
        else if (p_PreviewPicture.isNull())
            DrawEmptyState(g, false);
        else if (VizuConstUtil_Number::CheckPositiveNumber(kDrawPreview, p_Zoom, QStringLiteral("Zoom"), 1,
                                                           std::pow(1.5, kMaxZoomNumber)))
            DrawSpread(g);
    }
    p_PreviewBuffer = picture;
}

// Fits the picture into the canvas below the title bar, then applies the zoom. An 800 × 400
// picture on a 600 × 420 canvas has an area of 600 × 400 and is drawn 600 × 300 with a marginY of
// 50. At zoom 1.5 it is 900 × 450, without margins, and the ranges are 300 and 50. The picture
// must not be null.
QMPreviewCanvas::SpreadFit QMPreviewCanvas::FitSpread(double w, double h) const
{
    SpreadFit fit;
    const double area = h - kTitleBarHeight;
    const double ratio = static_cast<double>(p_PreviewPicture.width()) / p_PreviewPicture.height();
    double drawnWidth = w;
    double drawnHeight = w / ratio;
    // The picture is narrower in proportion than the area, so the height decides: a square one in
    // 600 × 400 becomes 400 × 400.
    if (ratio < w / area) {
        drawnHeight = area;
        drawnWidth = ratio * area;
    }
    fit.drawHeight = drawnHeight * p_Zoom;
    fit.drawWidth = drawnWidth * p_Zoom;
    fit.marginX = w > fit.drawWidth ? (w - fit.drawWidth) / 2 : 0;
    fit.marginY = area > fit.drawHeight ? (area - fit.drawHeight) / 2 : 0;
    // With a margin the sum comes back to w and the range is 0; the maximum keeps rounding from
    // making it negative, as it is the pan's upper limit.
    fit.rangeX = std::max(0.0, (fit.drawWidth + 2 * fit.marginX) - w);
    fit.rangeY = std::max(0.0, (fit.drawHeight + 2 * fit.marginY) - area);
    return fit;
}

void QMPreviewCanvas::DrawSpread(Graphics& g)
{
    const SpreadFit fit = FitSpread(g.Width(), g.Height());
    p_DrawHeight = fit.drawHeight;
    p_DrawWidth = fit.drawWidth;
    m_panRangeX = fit.rangeX;
    m_panRangeY = fit.rangeY;
    // With a range of 300 at zoom 1.5, a stored pan of 250 asks for 375 and is cut to 300. It is
    // written back below as 200, so dragging past the edge does not add up.
    const double panX = std::min(std::max(0.0, p_DragX * p_Zoom), fit.rangeX);
    const double panY = std::min(std::max(0.0, p_DragY * p_Zoom), fit.rangeY);
    p_PreviewOffsetX = fit.marginX - panX;
    p_PreviewOffsetY = fit.marginY + kTitleBarHeight - panY;
    p_DragX = panX / p_Zoom;
    p_DragY = panY / p_Zoom;

    // The title bar comes last because a panned spread reaches under it: with a marginY of 0 and a
    // panY of 50 the picture starts at y = -30.
    g.SetForeColor(kBackground);
    g.FillRect(0, 0, g.Width(), g.Height());
    DrawSpreadPicture(g);
    g.SetPenWidth(2);
    g.SetPenHeight(2);
    if (const auto stories = Stories())
        stories->DrawPreviews(&g, p_SpreadIdx, p_DrawWidth, p_DrawHeight, p_PreviewOffsetX, p_PreviewOffsetY);
    if (const auto notes = Notes())
        notes->DrawPreviews(&g, p_SpreadIdx, p_DrawWidth, p_DrawHeight, p_PreviewOffsetX, p_PreviewOffsetY);
    // Back to the thin pen for the comments' box and the frame.
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.SetForeColor(kBlack);
    DrawComments(g);
    DrawTitleBar(g);
}

void QMPreviewCanvas::DrawSpreadPicture(Graphics& g)
{
    const QRect target(Pixel(p_PreviewOffsetX), Pixel(p_PreviewOffsetY), Pixel(p_DrawWidth),
                       Pixel(p_DrawHeight));
    const QRect visible = target.intersected(QRect(0, 0, g.Width(), g.Height()));
    // This also keeps the divisions below from a target whose width or height was cut to 0.
    if (visible.isEmpty()) return;
    const QSize canvas(g.Width(), g.Height());
    // The pan is covered by the target. A new ScaledPart has an empty visible rectangle, which
    // cannot match here, so the first drawing scales.
    const bool kept = m_scaled.picture == p_PreviewPicture.cacheKey() &&
                      m_scaled.zoomNumber == p_ZoomNumber && m_scaled.canvas == canvas &&
                      m_scaled.target == target && m_scaled.visible == visible;
    if (!kept) {
        // Only the part that shows is scaled, whatever the zoom.
        const double sx = static_cast<double>(p_PreviewPicture.width()) / target.width();
        const double sy = static_cast<double>(p_PreviewPicture.height()) / target.height();
        // Maps the visible part back to picture pixels. For an 800 × 400 picture drawn 900 × 450
        // at (-300, -30), a 600 × 420 canvas shows the source from about (266.7, 26.7), 533.3 ×
        // 373.3 in size.
        const QRectF source((visible.x() - target.x()) * sx, (visible.y() - target.y()) * sy,
                            visible.width() * sx, visible.height() * sy);
        QImage part(visible.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, which would show through a picture with transparency.
        part.fill(Qt::transparent);
        {
            QPainter painter(&part);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(visible.size())), p_PreviewPicture, source);
        }
        m_scaled = {p_PreviewPicture.cacheKey(), p_ZoomNumber, canvas, target, visible, part};
        ++m_scaleCount;
    }
    g.DrawPicture(Picture(m_scaled.image), visible.x(), visible.y());
}

void QMPreviewCanvas::DrawComments(Graphics& g)
{
    // Needs an assignment; DrawPreview comes this far only after finding a current spread through
    // it.
    const QString text = Assignment()->GetPref(QStringLiteral("Comments")).ToText();
    if (text.isEmpty() || p_CommentHidden) return;
    const int w = g.Width();
    const int h = g.Height();
    const QString caption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("Comments"), false);
    const int captionWidth = Pixel(g.StringWidth(caption) + 10);
    // The limits are the caption's width and the canvas less both margins: on a canvas 600 wide,
    // at most 580.
    const int boxWidth = Pixel(VizuConstUtil_Number::KeepValueInRange(g.StringWidth(text) + 10, captionWidth,
                                                                      w - 2 * kCommentsMargin));
    const int textHeight = g.TextHeight();
    const int boxHeight = 2 * textHeight + 20;
    // With a text height of 15 on a canvas 420 high, the box is 50 high and starts at 365; the
    // caption goes to y = 385 and the text to 405.
    const int boxTop = h - kCommentsGap - boxHeight;
    g.SetForeColor(kCommentsFill);
    g.FillRect(kCommentsMargin, boxTop, boxWidth, boxHeight);
    g.SetForeColor(kCommentsOutline);
    g.DrawRect(kCommentsMargin, boxTop, boxWidth, boxHeight);
    g.SetForeColor(kBlack);
    g.SetBold(true);
    g.DrawString(caption, kCommentsMargin + kCommentsSpacing, boxTop + textHeight + kCommentsSpacing);
    g.SetBold(false);
    g.DrawStringCondensed(text, kCommentsMargin + kCommentsSpacing,
                          boxTop + 2 * textHeight + 2 * kCommentsSpacing, boxWidth - 2 * kCommentsSpacing);
    const double half = kHideButtonSize / 2.0;
    // Stored even when the button is not drawn: it appears only on hover or press, so its place
    // must be known beforehand.
    p_CommentHideButtonBounds =
        VizuBounds::New(kCommentsMargin - half, boxTop - half, kCommentsMargin + half, boxTop + half);
    DrawCommentHideButton(g, kCommentsMargin, boxTop, p_CommentHideButtonSelected, p_CommentHideButtonHover);
}

// x and y are the button's centre, here the box's top-left corner. A press wins over a hover in
// the choice of colour.
void QMPreviewCanvas::DrawCommentHideButton(Graphics& g, int x, int y, bool selected, bool hover)
{
    // Shown only while the pointer is over it or pressing it.
    if (!selected && !hover) return;
    const uint32_t colour = selected ? kHideButtonPressed : kHideButtonHover;
    const PicturePtr button = Picture::New(kHideButtonSize, kHideButtonSize);
    const PicturePtr mask = Picture::New(kHideButtonSize, kHideButtonSize);
    if (!button || !mask) return;
    {
        Graphics m(*mask);
        m.SetForeColor(kBlack);
        m.FillOval(0, 0, kHideButtonSize, kHideButtonSize);
    }
    // The mask is complete, and its Graphics closed, before the button takes it.
    button->SetMask(mask);
    VizuModule_Graphics::ApplyOverlay(button, colour, 100, 0, 0, -1, -1);
    {
        Graphics b(*button);
        b.SetForeColor(kWhite);
        // The cross runs from 4 to 10 both ways, centred on 7, the middle of pixels 0 to 14. It is
        // drawn after the overlay so that the colour does not cover it.
        b.DrawLine(4, 4, 10, 10);
        b.DrawLine(4, 10, 10, 4);
        b.SetForeColor(kBlack);
        b.DrawOval(0, 0, kHideButtonSize, kHideButtonSize);
    }
    const double half = kHideButtonSize / 2.0;
    g.DrawPicture(*button, Pixel(x - half), Pixel(y - half));
}

// Leaves the frame's colour set, so callers choose their text colour afterwards.
void QMPreviewCanvas::DrawTitleFrame(Graphics& g, uint32_t colour)
{
    const int w = g.Width();
    const int bar = Pixel(kTitleBarHeight);
    g.SetForeColor(colour);
    g.FillRect(0, 0, w, bar);
    g.SetForeColor(kFrame);
    g.DrawLine(0, bar, w, bar);
    g.DrawRect(0, 0, w, g.Height());
}

void QMPreviewCanvas::DrawTitleBar(Graphics& g)
{
    const int w = g.Width();
    DrawTitleFrame(g, p_IsMasterSpread ? kTitleMaster : kTitleSpread);
    g.SetForeColor(kWhite);
    g.DrawString(p_SpreadTitle, w / 2 - Pixel(g.StringWidth(p_SpreadTitle)) / 2, 14);
}

// Writes the message twice, in black on the white ground and in white in the title bar. Each
// drawing without a spread or picture logs a warning.
void QMPreviewCanvas::DrawEmptyState(Graphics& g, bool noSpread)
{
    VizuModule_Log::LogWarning(kDrawPreview + (noSpread
                                                   ? QStringLiteral(" : No current spread.")
                                                   : QStringLiteral(" : No preview for current spread.")));
    const int w = g.Width();
    const int h = g.Height();
    DrawTitleFrame(g, noSpread ? kTitleNoSpread : kTitleNoPreview);
    const QString message =
        noSpread ? VizuConstUtil_Language::GetTextMessage(QStringLiteral("Preview_NoSelection"), false)
                 : VizuConstUtil_Language::GetTextMessage(QStringLiteral("Preview_NoPreview"), false) +
                       QStringLiteral(" - ") + p_SpreadTitle;
    const int x = w / 2 - Pixel(g.StringWidth(message)) / 2;
    g.SetForeColor(kBlack);
    g.DrawString(message, x, h / 2);
    g.SetForeColor(kWhite);
    g.DrawString(message, x, 14);
}

void QMPreviewCanvas::HandleEvent_Paint()
{
    if (p_PreviewBuffer.isNull()) return;
    const QString method = QStringLiteral("QMPreviewWindow.HandleEvent_Paint");
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, p_PreviewBuffer.width(),
                                                   QStringLiteral("Preview Buffer Width"), 0, -1) ||
        !VizuConstUtil_Number::CheckPositiveNumber(method, p_PreviewBuffer.height(),
                                                   QStringLiteral("Preview Buffer Height"), 0, -1))
        return;
    // Qt allows a painter on a widget only during its paint event, so this must be reached through
    // paintEvent.
    QPainter painter(this);
    painter.drawImage(0, 0, p_PreviewBuffer);
}

// ---- Hit test and box bounds ------------------------------------------------------------------

std::shared_ptr<QMPreviewObject> QMPreviewCanvas::GetPreviewObject(double x, double y)
{
    // Notes that are not drawn are not there for the pointer either.
    const auto notes = Notes();
    // Notes are asked first because they are drawn over the outlines; a miss falls through to the
    // stories.
    if (notes && notes->ShowNotes())
        if (auto note = notes->GetPreviewObject(p_SpreadIdx, x, y)) return note;
    const auto stories = Stories();
    return stories ? stories->GetPreviewObject(p_SpreadIdx, x, y) : nullptr;
}

bool QMPreviewCanvas::SetPreviewObjectBounds(const std::shared_ptr<QMPreviewObject>& obj)
{
    if (!obj || p_DrawWidth <= 1 || p_DrawHeight <= 1) return false;
    // The drawn size is set before the edges are read, as they are compared with it below.
    obj->SetGraphicsWidth(p_DrawWidth);
    obj->SetGraphicsHeight(p_DrawHeight);
    double left = obj->cp_ALeft();
    double top = obj->cp_ATop();
    double right = obj->cp_ARight();
    double bottom = obj->cp_ABottom();
    bool moved = false;
    bool clamped = false;
    if (right < left + kMinimumBox) {
        right = left + kMinimumBox;
        moved = clamped = true;
    }
    if (bottom < top + kMinimumBox) {
        bottom = top + kMinimumBox;
        moved = clamped = true;
    }
    // A box that sticks out is shifted, not cut: on a spread 600 wide, edges 560 and 600 are first
    // widened to 630, then moved to 530 and 600.
    if (p_DrawWidth < right) {
        left -= right - p_DrawWidth;
        right = p_DrawWidth;
        moved = true;
    }
    if (p_DrawHeight < bottom) {
        top -= bottom - p_DrawHeight;
        bottom = p_DrawHeight;
        moved = true;
    }
    if (left < 0) {
        right -= left;
        left = 0;
        moved = true;
    }
    if (top < 0) {
        bottom -= top;
        top = 0;
        moved = true;
    }
    // Still true only for a box wider than the spread. Edges 50 and 700 on a width of 600 become
    // -50 and 600, then 0 and 650, and are cut here to 600. This limit outranks the minimum size.
    if (p_DrawWidth < right) {
        right = p_DrawWidth;
        clamped = true;
    }
    if (p_DrawHeight < bottom) {
        bottom = p_DrawHeight;
        clamped = true;
    }
    if (!moved && !clamped) return false;
    obj->MoveTo(left, top);
    obj->ResizeTo(right - left, bottom - top);
    return true;
}
