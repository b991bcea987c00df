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
    const double perCharacter =
        font.size * m_settings.advancePerPoint + (font.bold ? m_settings.boldExtra : 0.0);
    return static_cast<double>(characters) * perCharacter;
}

FTFont FTFakeTextMeasurer::lastFont() const
{
    QMutexLocker lock(&m_mutex);
    return m_last;
}

void FTFakeTextMeasurer::note(const FTFont& font) const
{
    ++m_count;
    QMutexLocker lock(&m_mutex);
    m_last = font;
}
