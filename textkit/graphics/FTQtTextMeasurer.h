#pragma once

#include "textkit/graphics/FTTextMeasurer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <QFont>
#include <QHash>
#include <QMutex>

class QFontMetricsF;

// Metrics from the platform's fonts (fontconfig), sized in pixels so that the
// screen's resolution never enters. Needs a QGuiApplication.
class FTQtTextMeasurer final : public FTTextMeasurer
{
public:
    // The platform's advance of a text in a font, which advances asks only
    // for a character or a pair new to the font.
    using PlatformAdvance = std::function<double(const QFontMetricsF& metrics, const QString& text)>;

    // What the widths and pairs of all fonts together may take, in bytes:
    // beyond it the fonts asked about longest ago give theirs up, never the
    // font being measured. Prose takes about 150 KB in a font, so some two
    // hundred fonts keep theirs.
    static constexpr qsizetype kKeptBytes = qsizetype(32) << 20;

    FTQtTextMeasurer();
    // Asking the platform through the function (a test counts the questions),
    // keeping that many bytes of widths and pairs.
    explicit FTQtTextMeasurer(PlatformAdvance platformAdvance, qsizetype keptBytes = kKeptBytes);

    int textAscent(const FTFont& font) const override;
    int textHeight(const FTFont& font) const override;
    double stringWidth(const FTFont& font, const QString& text) const override;
    // Each character's own advance and the adjustment of each pair of
    // neighbours, both measured once per font and kept.
    FTTextAdvances advances(const FTFont& font, const QString& text) const override;
    // A text that runs right to left anywhere as the platform's text layout
    // sets it, left to right, as drawing sets it whole (a long text in pieces
    // cut only where the layout of the whole sets each the same); any other
    // from the advances.
    std::vector<FTCharacterPlace> characterPlaces(const FTFont& font, const QString& text) const override;
    // From the platform's bounding box of the text, which covers every pixel
    // drawing it covers.
    std::optional<FTInkExtent> inkExtent(const FTFont& font, const QString& text) const override;

    // The font the kit draws and measures with: the font's family (the kit's
    // default typeface for an empty name), pixel size, bold and italic, and no
    // hinting, so widths scale with the size.
    static QFont makeFont(const FTFont& font);

    // What the caches know a font by: the font as makeFont makes it, its
    // typeface named (the default one for a blank name), at least a pixel.
    static FTFont keyOf(const FTFont& font);

private:
    struct VerticalMetrics
    {
        int ascent = 0;
        int height = 0;
    };
    VerticalMetrics verticalMetrics(const FTFont& font) const;

    // What one font's characters and neighbour pairs were measured to;
    // characters below 256 and their pairs in tables, the others hashed.
    struct CharacterWidths
    {
        using Row = std::array<double, 256>; // NaN where not measured
        CharacterWidths();
        Row latin;
        std::array<std::unique_ptr<Row>, 256> latinPairs; // by the first character
        // The measurer's count of advances when last asked.
        uint64_t lastUse = 0;
        // What the font's widths and pairs take.
        qsizetype bytes = 0;
        QHash<char32_t, double> advance;
        QHash<quint64, double> adjustment;
    };
    // Counts that many more bytes to the font, within the bytes kept by
    // dropping the widths of the other fonts used longest ago. Under the mutex.
    void keep(CharacterWidths& widths, qsizetype bytes) const;

    PlatformAdvance m_platformAdvance;
    const qsizetype m_keptBytesLimit;

    // Only plain numbers are cached: font objects must not outlive the
    // application that made them.
    mutable QMutex m_mutex;
    mutable QHash<FTFont, VerticalMetrics> m_vertical;
    mutable QHash<FTFont, std::shared_ptr<CharacterWidths>> m_characters;
    mutable qsizetype m_keptBytes = 0; // over all fonts
    mutable uint64_t m_advancesAsked = 0;
};
