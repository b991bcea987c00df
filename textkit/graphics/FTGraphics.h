#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/graphics/FTTextMeasurer.h"

#include <QPainter>
#include <QPolygon>
#include <QString>

class Picture;
class QPaintDevice;

// The drawing surface the kit paints on: a thin layer over QPainter with the
// framework's drawing model. One fore colour serves lines, fills and text;
// the pen is a rectangle PenWidth wide and PenHeight high whose top-left
// corner follows the line, so a line covers both its end points and outlines
// lie inside their rectangles; text is placed by its baseline in the kit's
// pixel-sized fonts; transparency (0 opaque to 100 invisible) applies to
// everything drawn. Shapes are drawn without antialiasing, so they land on
// whole pixels; text and scaled pictures are smoothed.
class FTGraphics
{
public:
    // Paints on the device (an ARGB32 QImage for pictures and the display, a
    // printer later) until the graphics goes.
    explicit FTGraphics(QPaintDevice& device);
    ~FTGraphics();
    FTGraphics(const FTGraphics&) = delete;
    FTGraphics& operator=(const FTGraphics&) = delete;

    int Width() const;
    // Whether the device took the painter (a printer that cannot print does not).
    bool IsActive() const { return m_painter.isActive(); }
    int Height() const;

    FTColor ForeColor() const { return m_foreColor; }
    void SetForeColor(FTColor colour) { m_foreColor = colour & 0xFFFFFF; }
    double Transparency() const { return m_transparency; }
    void SetTransparency(double percent);
    int PenWidth() const { return m_penWidth; }
    void SetPenWidth(int width) { m_penWidth = width; }
    int PenHeight() const { return m_penHeight; }
    void SetPenHeight(int height) { m_penHeight = height; }

    QString TextFont() const { return m_font.name; }
    void SetTextFont(const QString& name) { m_font.name = name; }
    // Points, one pixel each; 0 or less draws at 12.
    int TextSize() const { return m_font.size; }
    void SetTextSize(int size) { m_font.size = size; }
    bool Bold() const { return m_font.bold; }
    void SetBold(bool on) { m_font.bold = on; }
    bool Italic() const { return m_font.italic; }
    void SetItalic(bool on) { m_font.italic = on; }
    bool Underline() const { return m_underline; }
    void SetUnderline(bool on) { m_underline = on; }

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int width, int height);
    void FillRect(int x, int y, int width, int height);
    void DrawOval(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    // Outlines the closed polygon with the pen; fills it in the fore colour.
    void DrawPolygon(const QPolygon& points);
    void FillPolygon(const QPolygon& points);

    // Text with its baseline at y, in the current font and fore colour.
    void DrawString(const QString& text, double x, double y);
    // Metrics of the current font, as it draws.
    double StringWidth(const QString& text) const;
    int TextAscent() const;
    int TextHeight() const;

    // The whole picture at its own size, or scaled into the rectangle, or a
    // part of it (source rectangle) scaled into the rectangle.
    void DrawPicture(const Picture& picture, int x, int y);
    void DrawPicture(const Picture& picture, int x, int y, int width, int height);
    void DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight);

private:
    FTFont drawingFont() const;
    QColor foreQColor() const;
    void fillPenAt(int x, int y, int width, int height);

    QPainter m_painter;
    FTColor m_foreColor = 0x000000;
    double m_transparency = 0.0;
    int m_penWidth = 1;
    int m_penHeight = 1;
    FTFont m_font{QString(), 12, false, false};
    bool m_underline = false;
};
