#pragma once

#include <QString>

// A font as the kit measures and draws it. The size is in points, and a point
// is one pixel (72 per inch) whatever the screen's resolution. An empty name
// stands for the kit's default typeface.
struct FTFont
{
    QString name;
    int size = 12;
    bool bold = false;
    bool italic = false;

    bool operator==(const FTFont&) const = default;
};

// Text metrics of the font engine. Every call names its whole font, so no
// measurement depends on one made before it. Implementations may be called
// from several threads at once.
class FTTextMeasurer
{
public:
    virtual ~FTTextMeasurer() = default;

    // Ascent of the font, whole pixels.
    virtual int textAscent(const FTFont& font) const = 0;
    // Line height of the font (ascent, descent and leading), whole pixels.
    virtual int textHeight(const FTFont& font) const = 0;
    // Advance width of the text, in pixels.
    virtual double stringWidth(const FTFont& font, const QString& text) const = 0;
};
