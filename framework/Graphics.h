#pragma once

#include <cstdint>
#include <optional>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <QString>

class Picture;
class QPaintDevice;

// The framework's drawing model over QPainter. One fore colour serves lines,
// fills and text: 24-bit RGB with an alpha that counts transparency (0 opaque,
// 255 invisible), the inverse of Qt's. The pen is a rectangle PenWidth wide
// and PenHeight high whose top-left corner follows the line, so a line covers
// both its end points and outlines lie inside their rectangles. Text is
// placed by its baseline; font sizes are pixels (a point is a pixel, as on a
// 72 dpi screen), 0 or less meaning 12; the empty font name is the system's
// sans-serif. Transparency (0 opaque to 100 invisible) applies to everything
// drawn. Straight shapes land on whole pixels; round rectangles, text and
// scaled pictures are smoothed. Pictures are drawn through their masks.
class Graphics
{
public:
    // Paints on the device (an image, a widget while it paints, a printer).
    explicit Graphics(QPaintDevice& device);
    // Paints on the picture's colours; its mask is a picture of its own. The
    // picture must outlive the graphics and not be changed otherwise meanwhile.
    explicit Graphics(Picture& picture);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    int Width() const;
    int Height() const;
    // Whether the device took the painter (a printer that cannot print does not).
    bool IsActive() const { return m_painter.isActive(); }

    // The red, green and blue of the fore colour, and its alpha.
    uint32_t ForeColor() const { return m_foreColor; }
    uint8_t ForeAlpha() const { return m_foreAlpha; }
    void SetForeColor(uint32_t rgb, uint8_t alpha = 0);
    double Transparency() const { return m_transparency; }
    void SetTransparency(double percent);
    int PenWidth() const { return m_penWidth; }
    void SetPenWidth(int width) { m_penWidth = width; }
    int PenHeight() const { return m_penHeight; }
    void SetPenHeight(int height) { m_penHeight = height; }

    QString TextFont() const { return m_fontName; }
    void SetTextFont(const QString& name);
    int TextSize() const { return m_fontSize; }
    void SetTextSize(int size);
    bool Bold() const { return m_bold; }
    void SetBold(bool on);
    bool Italic() const { return m_italic; }
    void SetItalic(bool on);
    bool Underline() const { return m_underline; }
    void SetUnderline(bool on) { m_underline = on; }
    // The direction a text is set in as a whole; by default each text's own
    // first strong character decides.
    void SetTextDirection(Qt::LayoutDirection direction) { m_painter.setLayoutDirection(direction); }

    // Nothing is drawn outside the rectangle from now on.
    void SetClip(int x, int y, int width, int height) { m_painter.setClipRect(x, y, width, height); }
    // The rectangle drawing is held to; none when it is not.
    std::optional<QRect> Clip() const
    {
        if (!m_painter.hasClipping()) return std::nullopt;
        return m_painter.clipBoundingRect().toAlignedRect();
    }

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int width, int height);
    void FillRect(int x, int y, int width, int height);
    // Corners are quarter ellipses arcWidth wide and arcHeight high.
    void DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void DrawOval(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    // Outlines the closed polygon with the pen; fills it in the fore colour.
    void DrawPolygon(const QPolygon& points);
    void FillPolygon(const QPolygon& points);

    // Text with its baseline at y, in the current font and fore colour;
    // every text drawn passes here.
    virtual void DrawString(const QString& text, double x, double y);
    // One line of text shortened to the wrap width (CondensedText); a wrap
    // width of 0 or less draws it whole.
    void DrawStringCondensed(const QString& text, double x, double y, double wrapWidth);
    // The text unchanged while its width, the fraction dropped, fits the wrap
    // width; otherwise its longest beginning that fits with "…" after it
    // (pairs of surrogates kept whole), or nothing when not even "…" fits.
    QString CondensedText(const QString& text, double wrapWidth) const;
    // Metrics of the current font, as it draws.
    virtual double StringWidth(const QString& text) const;
    virtual int TextAscent() const;
    // Ascent, descent and leading, each rounded up.
    virtual int TextHeight() const;

    // The whole picture at its own size, or scaled into the rectangle, or a
    // part of it (source rectangle) scaled into the rectangle.
    void DrawPicture(const Picture& picture, int x, int y);
    void DrawPicture(const Picture& picture, int x, int y, int width, int height);
    void DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight);

protected:
    // The font text is drawn in, without underline.
    virtual QFont DrawingFont() const;
    int DrawingSize() const;

private:
    QColor foreQColor() const;
    void fillPenAt(int x, int y, int width, int height);
    void changed();
    const QFontMetricsF& metrics() const;

    QPainter m_painter;
    Picture* m_picture = nullptr;
    uint32_t m_foreColor = 0x000000;
    uint8_t m_foreAlpha = 0;
    double m_transparency = 0.0;
    int m_penWidth = 1;
    int m_penHeight = 1;
    QString m_fontName;
    int m_fontSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    mutable std::optional<QFontMetricsF> m_metrics;
};
