/*
 * Draws shapes, text and pictures through one QPainter, turning the stored colour, pen and font
 * settings into Qt calls at the moment of drawing. Straight lines, rectangles and polygon outlines
 * all end in fillPenAt as plain filled rectangles, while round shapes set pen and brush between
 * save and restore so that no painter state leaks into the next call. Text measuring and text
 * drawing both start from DrawingFont, so widths match what is painted. Methods that paint finish
 * with changed(), which tells the target picture, if there is one, that its pixels are different.
 */
#include "Graphics.h"

#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QPaintDevice>

namespace {

constexpr int kDefaultTextSize = 12;
const QString kDefaultFamily = QStringLiteral("sans-serif");
const QString kEllipsis = QString(QChar(0x2026));

} // namespace

Graphics::Graphics(QPaintDevice& device) : m_painter(&device)
{
    // Smoothing stays off by default so that straight shapes fill whole pixels; the round
    // rectangle methods switch it on for themselves between save and restore.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

Graphics::Graphics(Picture& picture) : Graphics(static_cast<QPaintDevice&>(picture.PaintableImage()))
{
    // Set only after the delegated constructor has opened the painter on the picture's image; from
    // here on changed() reaches the picture.
    m_picture = &picture;
}

Graphics::~Graphics()
{
    // The painter has to let go of the image before the picture is touched a last time; as a
    // member it would otherwise end only after this body.
    if (m_painter.isActive()) m_painter.end();
    changed();
}

void Graphics::changed()
{
    // Null when painting on a plain device, where nobody needs telling.
    if (m_picture) m_picture->Touch();
}

int Graphics::Width() const
{
    const QPaintDevice* device = m_painter.device();
    return device ? device->width() : 0;
}

int Graphics::Height() const
{
    const QPaintDevice* device = m_painter.device();
    return device ? device->height() : 0;
}

void Graphics::SetForeColor(uint32_t rgb, uint8_t alpha)
{
    // Drops anything above the 24 colour bits, so ForeColor() never returns a stray top byte.
    m_foreColor = rgb & 0xFFFFFFu;
    m_foreAlpha = alpha;
}

void Graphics::SetTransparency(double percent)
{
    m_transparency = std::clamp(percent, 0.0, 100.0);
    // The painter's opacity runs the other way, from 0 to 1: 25 percent transparency becomes 0.75.
    // It multiplies with the fore colour's own alpha.
    m_painter.setOpacity(1.0 - m_transparency / 100.0);
}

void Graphics::SetTextFont(const QString& name)
{
    m_fontName = name;
    // The cached metrics belong to the old font; without the reset, widths and heights would still
    // be measured with it. The size, bold and italic setters do the same.
    m_metrics.reset();
}

void Graphics::SetTextSize(int size)
{
    m_fontSize = size;
    m_metrics.reset();
}

void Graphics::SetBold(bool on)
{
    m_bold = on;
    m_metrics.reset();
}

void Graphics::SetItalic(bool on)
{
    m_italic = on;
    m_metrics.reset();
}

QColor Graphics::foreQColor() const
{
    // Qt counts alpha as opacity, hence the inversion: 0xFF8000 with alpha 55 gives red 255, green
    // 128, blue 0 and opacity 200.
    return QColor((m_foreColor >> 16) & 255, (m_foreColor >> 8) & 255, m_foreColor & 255, 255 - m_foreAlpha);
}

int Graphics::DrawingSize() const
{
    return m_fontSize > 0 ? m_fontSize : kDefaultTextSize;
}

QFont Graphics::DrawingFont() const
{
    QFont font;
    const QString name = m_fontName.trimmed();
    font.setFamily(name.isEmpty() ? kDefaultFamily : name);
    font.setPixelSize(DrawingSize());
    font.setBold(m_bold);
    font.setItalic(m_italic);
    return font;
}

const QFontMetricsF& Graphics::metrics() const
{
    // Built on first use and kept until a font setter resets it. DrawingFont is virtual, so an
    // override's font is the one measured.
    if (!m_metrics) m_metrics.emplace(DrawingFont());
    return *m_metrics;
}

void Graphics::fillPenAt(int x, int y, int width, int height)
{
    // Also makes a pen of zero or negative size draw nothing.
    if (width <= 0 || height <= 0) return;
    m_painter.fillRect(QRect(x, y, width, height), foreQColor());
    changed();
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // A straight line is one rectangle; any other sweeps the pen along the
    // line's pixels (Bresenham), which gives the same pixels as a 1 × 1 pen.
    if (x1 == x2 || y1 == y2) {
        // The pen size is added to the distance so that both end points are covered: from (2,5) to
        // (6,5) with a 1 × 1 pen fills 5 by 1 pixels.
        fillPenAt(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + m_penWidth,
                  std::abs(y2 - y1) + m_penHeight);
        return;
    }
    const int dx = std::abs(x2 - x1);
    // Kept negative so that one error term serves both axes. From (0,0) to (3,1), dx is 3, dy is
    // -1 and error starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        fillPenAt(x, y, m_penWidth, m_penHeight);
        if (x == x2 && y == y2) break;
        // Taken once before either step, so both tests judge the same error; when both hold, the
        // line moves diagonally.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    // A pen larger than the rectangle is cut to its size, so the edges never reach outside it.
    const int penWidth = std::min(m_penWidth, width);
    const int penHeight = std::min(m_penHeight, height);
    fillPenAt(x, y, width, penHeight);
    fillPenAt(x, y + height - penHeight, width, penHeight);
    fillPenAt(x, y, penWidth, height);
    fillPenAt(x + width - penWidth, y, penWidth, height);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    fillPenAt(x, y, width, height);
}

void Graphics::DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    if (width <= 0 || height <= 0) return;
    const int thickness = std::max(1, std::max(m_penWidth, m_penHeight));
    // Qt centres a stroke on its path, so the path moves in by half the thickness to keep the
    // outline inside the rectangle. With thickness 2 and arcWidth 10, the inset is 1 and the
    // path's corner radius 5 - 1 = 4.
    const double inset = thickness / 2.0;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(QPen(foreQColor(), thickness));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRoundedRect(QRectF(x + inset, y + inset, width - thickness, height - thickness),
                              std::max(0.0, arcWidth / 2.0 - inset), std::max(0.0, arcHeight / 2.0 - inset));
    m_painter.restore();
    changed();
}

void Graphics::FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    if (width <= 0 || height <= 0) return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(foreQColor());
    // Arc sizes are full widths and heights, while Qt takes radii, hence the halving.
    m_painter.drawRoundedRect(QRectF(x, y, width, height), std::max(0, arcWidth) / 2.0,
                              std::max(0, arcHeight) / 2.0);
    m_painter.restore();
    changed();
}

void Graphics::DrawOval(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    const int thickness = std::max(1, std::max(m_penWidth, m_penHeight));
    QPen pen(foreQColor(), thickness);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    const double inset = thickness / 2.0;
    m_painter.drawEllipse(QRectF(x + inset, y + inset, width - thickness, height - thickness));
    m_painter.restore();
    changed();
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(foreQColor());
    m_painter.drawEllipse(QRectF(x, y, width, height));
    m_painter.restore();
    changed();
}

void Graphics::DrawPolygon(const QPolygon& points)
{
    const auto count = points.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPoint& from = points.at(i);
        // The remainder leads the last point back to the first, closing the outline. An empty
        // polygon never gets here, so there is no division by zero.
        const QPoint& to = points.at((i + 1) % count);
        DrawLine(from.x(), from.y(), to.x(), to.y());
    }
}

void Graphics::FillPolygon(const QPolygon& points)
{
    if (points.size() < 3) return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(foreQColor());
    // Qt's default odd-even rule applies: areas a self-crossing outline encloses twice stay
    // unfilled.
    m_painter.drawPolygon(points);
    m_painter.restore();
    changed();
}

void Graphics::DrawString(const QString& text, double x, double y)
{
    if (text.isEmpty()) return;
    QFont font = DrawingFont();
    // Added here because DrawingFont leaves the underline out.
    font.setUnderline(m_underline);
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(foreQColor());
    m_painter.drawText(QPointF(x, y), text);
    m_painter.restore();
    changed();
}

void Graphics::DrawStringCondensed(const QString& text, double x, double y, double wrapWidth)
{
    // Goes through the virtual DrawString, so an override sees the shortened text; an empty result
    // draws nothing.
    DrawString(CondensedText(text, wrapWidth), x, y);
}

QString Graphics::CondensedText(const QString& text, double wrapWidth) const
{
    const auto fits = [this, wrapWidth](const QString& piece) {
        // The fraction is dropped before comparing: a width of 50.9 fits into 50.
        return std::floor(StringWidth(piece)) <= wrapWidth;
    };
    if (wrapWidth <= 0 || fits(text)) return text;
    QString kept = text;
    while (!kept.isEmpty()) {
        // Removes one character from the end, or both halves of a surrogate pair. Since the text
        // shrinks step by step, the first piece that fits is the longest.
        kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
        // The last round tries the ellipsis alone, with kept already empty.
        if (fits(kept + kEllipsis)) return kept + kEllipsis;
    }
    return {};
}

double Graphics::StringWidth(const QString& text) const
{
    return metrics().horizontalAdvance(text);
}

int Graphics::TextAscent() const
{
    return static_cast<int>(std::ceil(metrics().ascent()));
}

int Graphics::TextHeight() const
{
    const QFontMetricsF& m = metrics();
    // Descent and leading are rounded up together, and a negative leading counts as 0: ascent
    // 10.2, descent 2.5 and leading 0.6 give 11 + 4 = 15.
    return static_cast<int>(std::ceil(m.ascent())) +
           static_cast<int>(std::ceil(m.descent() + std::max(0.0, m.leading())));
}

void Graphics::DrawPicture(const Picture& picture, int x, int y)
{
    m_painter.drawImage(QPoint(x, y), picture.Composed());
    changed();
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_painter.drawImage(QRect(x, y, width, height), picture.Composed());
    changed();
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    m_painter.drawImage(QRect(x, y, width, height), picture.Composed(),
                        QRect(sourceX, sourceY, sourceWidth, sourceHeight));
    changed();
}
