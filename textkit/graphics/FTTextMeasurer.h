#pragma once

#include <optional>
#include <QHashFunctions>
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
    friend size_t qHash(const FTFont& font, size_t seed = 0)
    {
        return qHashMulti(seed, font.name, font.size, font.bold, font.italic);
    }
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

    // Fills setWidth from advance and adjustment; then advance is emptied,
    // and adjustment too when it is all 0 (width needs neither then).
    void sum();
    // The width of the units first to last - 1 (0-based, cut to the text).
    double width(int first, int last) const;
};

// Where one UTF-16 unit of a text stands once the text is set as one line
// from left to right, stretches that run right to left reordered: the left
// and right edge of its character's glyphs, in pixels from the text's left
// end, and the direction its character runs in. The units of one character
// share its edges; the characters of a ligature share its width.
struct FTCharacterPlace
{
    double left = 0.0;
    double right = 0.0;
    bool rightToLeft = false;
};

// What a text's glyphs cover once it is set as one line: the left and right
// edge of their ink and where the text's advance ends, in pixels from its
// left end. Ink may reach past the advance (an italic letter's overhang).
struct FTInkExtent
{
    double left = 0.0;
    double right = 0.0;
    double advance = 0.0;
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
    // Each unit's place in the text as it is set; here from the advances,
    // every character left to right.
    virtual std::vector<FTCharacterPlace> characterPlaces(const FTFont& font, const QString& text) const;
    // At least the pixels the text's glyphs cover; none for a text without
    // ink, and here, where nothing is known of the glyphs.
    virtual std::optional<FTInkExtent> inkExtent(const FTFont& font, const QString& text) const;

    // Whether some character of the text runs right to left (Hebrew, Arabic,
    // the marks that turn a stretch right to left) or is an Arabic-Indic
    // digit (two numbers of them and the blank between run right to left):
    // only then does setting the text move characters away from the widths
    // of what stands before them.
    static bool runsRightToLeft(const QString& text);
};
