#pragma once

#include <QString>
#include <vector>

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

// How a text is set, character by character: the advance of each UTF-16 unit
// as it stands in the text (the second half of a surrogate pair advances
// nothing) and the adjustment between each unit and the one before it
// (kerning; 0 for the first). The width of a stretch is the advances of its
// units and the adjustments inside it, so any stretch of a long text is
// measured without setting it again.
struct FTTextAdvances
{
    std::vector<double> advance;
    std::vector<double> adjustment;
    // Running sums: setWidth[k] is the width of the first k units.
    std::vector<double> setWidth;

    // Fills setWidth from advance and adjustment.
    void sum();
    // The width of the units first to last - 1 (0-based, cut to the text).
    double width(int first, int last) const;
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
    // The text's advances and adjustments (setWidth left empty).
    virtual FTTextAdvances advances(const FTFont& font, const QString& text) const = 0;
};
