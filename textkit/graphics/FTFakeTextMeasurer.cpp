/*
 * Derives metrics by arithmetic from the font size and the settings. Each measuring method calls
 * note once, so one call counts as one measurement however long the text.
 */
#include "FTFakeTextMeasurer.h"

#include <cmath>
#include <QMutexLocker>

int FTFakeTextMeasurer::textAscent(const FTFont& font) const
{
    note(font);
    return static_cast<int>(std::lround(font.size * m_settings.ascentPerPoint));
}

int FTFakeTextMeasurer::textHeight(const FTFont& font) const
{
    note(font);
    return static_cast<int>(std::lround(font.size * m_settings.heightPerPoint));
}

double FTFakeTextMeasurer::stringWidth(const FTFont& font, const QString& text) const
{
    note(font);
    qsizetype characters = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++characters;
    return static_cast<double>(characters) * characterWidth(font);
}

FTTextAdvances FTFakeTextMeasurer::advances(const FTFont& font, const QString& text) const
{
    note(font);
    FTTextAdvances result;
    result.advance.reserve(static_cast<size_t>(text.size()));
    // The zero for a low surrogate keeps one entry per UTF-16 unit while a pair still advances
    // once.
    for (const QChar c : text)
        result.advance.push_back(c.isLowSurrogate() ? 0.0 : characterWidth(font));
    result.adjustment.assign(result.advance.size(), 0.0);
    return result;
}

double FTFakeTextMeasurer::characterWidth(const FTFont& font) const
{
    // With the default settings, bold at size 12 gives 12 * 0.5 + 1.0 = 7.
    return font.size * m_settings.advancePerPoint + (font.bold ? m_settings.boldExtra : 0.0);
}

FTFont FTFakeTextMeasurer::lastFont() const
{
    QMutexLocker lock(&m_mutex);
    return m_last;
}

void FTFakeTextMeasurer::note(const FTFont& font) const
{
    // The counter is atomic and needs no lock; the font's several fields do.
    ++m_count;
    QMutexLocker lock(&m_mutex);
    m_last = font;
}
