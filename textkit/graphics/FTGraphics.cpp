#include "FTGraphics.h"

#include "framework/Picture.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <algorithm>
#include <cstdlib>
#include <QFontMetricsF>
#include <QPaintDevice>

namespace {

constexpr int kDefaultTextSize = 12;

const FTQtTextMeasurer& Measurer()
{
    static const FTQtTextMeasurer measurer;
    return measurer;
}

} // namespace

FTGraphics::FTGraphics(QPaintDevice& device) : m_painter(&device)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

FTGraphics::~FTGraphics() = default;

int FTGraphics::Width() const
{
    const QPaintDevice* device = m_painter.device();
    return device ? device->width() : 0;
}

int FTGraphics::Height() const
{
    const QPaintDevice* device = m_painter.device();
    return device ? device->height() : 0;
}

void FTGraphics::SetTransparency(double percent)
{
    m_transparency = std::clamp(percent, 0.0, 100.0);
    m_painter.setOpacity(1.0 - m_transparency / 100.0);
}

QColor FTGraphics::foreQColor() const
{
    return QColor((m_foreColor >> 16) & 255, (m_foreColor >> 8) & 255, m_foreColor & 255);
}

FTFont FTGraphics::drawingFont() const
{
    FTFont font = m_font;
    if (font.size <= 0) font.size = kDefaultTextSize;
    return font;
}

void FTGraphics::fillPenAt(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_painter.fillRect(QRect(x, y, width, height), foreQColor());
}

void FTGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // A straight line is one rectangle; any other sweeps the pen along the
    // line's pixels (Bresenham), which gives the same pixels as a 1 × 1 pen.
    if (x1 == x2 || y1 == y2) {
        fillPenAt(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + m_penWidth,
                  std::abs(y2 - y1) + m_penHeight);
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        fillPenAt(x, y, m_penWidth, m_penHeight);
        if (x == x2 && y == y2) break;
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

void FTGraphics::DrawRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    const int penWidth = std::min(m_penWidth, width);
    const int penHeight = std::min(m_penHeight, height);
    fillPenAt(x, y, width, penHeight);
    fillPenAt(x, y + height - penHeight, width, penHeight);
    fillPenAt(x, y, penWidth, height);
    fillPenAt(x + width - penWidth, y, penWidth, height);
}

void FTGraphics::FillRect(int x, int y, int width, int height)
{
    fillPenAt(x, y, width, height);
}

void FTGraphics::DrawOval(int x, int y, int width, int height)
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
}

void FTGraphics::FillOval(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(foreQColor());
    m_painter.drawEllipse(QRectF(x, y, width, height));
    m_painter.restore();
}

void FTGraphics::DrawPolygon(const QPolygon& points)
{
    const auto count = points.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPoint& from = points.at(i);
        const QPoint& to = points.at((i + 1) % count);
        DrawLine(from.x(), from.y(), to.x(), to.y());
    }
}

void FTGraphics::FillPolygon(const QPolygon& points)
{
    if (points.size() < 3) return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(foreQColor());
    m_painter.drawPolygon(points);
    m_painter.restore();
}

void FTGraphics::DrawString(const QString& text, double x, double y)
{
    if (text.isEmpty()) return;
    QFont font = FTQtTextMeasurer::makeFont(drawingFont());
    font.setUnderline(m_underline);
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(foreQColor());
    m_painter.drawText(QPointF(x, y), text);
    m_painter.restore();
}

double FTGraphics::StringWidth(const QString& text) const
{
    return Measurer().stringWidth(drawingFont(), text);
}

int FTGraphics::TextAscent() const
{
    return Measurer().textAscent(drawingFont());
}

int FTGraphics::TextHeight() const
{
    return Measurer().textHeight(drawingFont());
}

void FTGraphics::DrawPicture(const Picture& picture, int x, int y)
{
    m_painter.drawImage(QPoint(x, y), picture.Image());
}

void FTGraphics::DrawPicture(const Picture& picture, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_painter.drawImage(QRect(x, y, width, height), picture.Image());
}

void FTGraphics::DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX,
                             int sourceY, int sourceWidth, int sourceHeight)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    m_painter.drawImage(QRect(x, y, width, height), picture.Image(),
                        QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}
