#pragma once

#include "textkit/graphics/FTTextMeasurer.h"

#include <atomic>
#include <QMutex>

// Deterministic metrics for tests: every character advances the same width,
// and ascent and height are fixed fractions of the size, so figures can be
// worked out by hand. It also counts its measurements and remembers the last
// font asked for, so tests can see what was measured and how often.
class FTFakeTextMeasurer final : public FTTextMeasurer
{
public:
    struct Settings
    {
        double advancePerPoint = 0.5; // width of one character per point of size
        double boldExtra = 1.0;       // added to each character's width when bold
        double ascentPerPoint = 0.8;  // ascent per point, rounded to whole pixels
        double heightPerPoint = 1.25; // line height per point, rounded to whole pixels
    };

    FTFakeTextMeasurer() = default;
    explicit FTFakeTextMeasurer(const Settings& settings) : m_settings(settings) {}

    int textAscent(const FTFont& font) const override;
    int textHeight(const FTFont& font) const override;
    // Characters are code points: a surrogate pair advances once.
    double stringWidth(const FTFont& font, const QString& text) const override;
    // The same advance per character, no adjustments; one measurement.
    FTTextAdvances advances(const FTFont& font, const QString& text) const override;

    const Settings& settings() const { return m_settings; }
    int measureCount() const { return m_count.load(); }
    FTFont lastFont() const;

private:
    void note(const FTFont& font) const;
    double characterWidth(const FTFont& font) const;

    Settings m_settings;
    mutable std::atomic<int> m_count{0};
    mutable QMutex m_mutex;
    mutable FTFont m_last;
};
