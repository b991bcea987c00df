#include "FTQtTextMeasurer.h"

#include "textkit/base/FTUtilities.h"

#include <QFontMetricsF>
#include <QMutexLocker>
#include <QtMath>

namespace {

constexpr int kMaxCachedFonts = 256;
// Fonts whose characters are kept, and neighbour pairs kept per font before
// the font's pairs are measured afresh: a few megabytes at most.
constexpr qsizetype kMaxCharacterFonts = 32;
constexpr qsizetype kMaxCachedPairs = 1 << 15;

QString CacheKey(const QFont& font)
{
    return font.family() + QLatin1Char('\n') + QString::number(font.pixelSize()) +
           QLatin1Char(font.bold() ? 'b' : '-') + QLatin1Char(font.italic() ? 'i' : '-');
}

} // namespace

QFont FTQtTextMeasurer::makeFont(const FTFont& font)
{
    QFont result;
    const QString name = font.name.trimmed();
    result.setFamily(name.isEmpty() ? FTUtilities::getDefaultFontName() : name);
    result.setPixelSize(qMax(1, font.size));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

FTQtTextMeasurer::VerticalMetrics FTQtTextMeasurer::verticalMetrics(const FTFont& font) const
{
    const QFont qfont = makeFont(font);
    const QString key = CacheKey(qfont);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_vertical.constFind(key);
        if (found != m_vertical.constEnd()) return *found;
    }
    const QFontMetricsF metrics(qfont);
    VerticalMetrics measured;
    measured.ascent = qCeil(metrics.ascent());
    measured.height = measured.ascent + qCeil(metrics.descent() + qMax(0.0, metrics.leading()));
    QMutexLocker lock(&m_mutex);
    if (m_vertical.size() >= kMaxCachedFonts) m_vertical.clear();
    m_vertical.insert(key, measured);
    return measured;
}

int FTQtTextMeasurer::textAscent(const FTFont& font) const
{
    return verticalMetrics(font).ascent;
}

int FTQtTextMeasurer::textHeight(const FTFont& font) const
{
    return verticalMetrics(font).height;
}

double FTQtTextMeasurer::stringWidth(const FTFont& font, const QString& text) const
{
    if (text.isEmpty()) return 0.0;
    return QFontMetricsF(makeFont(font)).horizontalAdvance(text);
}

FTTextAdvances FTQtTextMeasurer::advances(const FTFont& font, const QString& text) const
{
    const QFont qfont = makeFont(font);
    const QString key = CacheKey(qfont);
    const QFontMetricsF metrics(qfont);
    QMutexLocker lock(&m_mutex);
    auto entry = m_characters.find(key);
    if (entry == m_characters.end()) {
        if (m_characters.size() >= kMaxCharacterFonts) m_characters.clear();
        entry = m_characters.insert(key, std::make_shared<CharacterWidths>());
    }
    const std::shared_ptr<CharacterWidths> widths = *entry;
    if (widths->adjustment.size() > kMaxCachedPairs) widths->adjustment.clear();

    const auto advanceOf = [&](char32_t code) {
        auto found = widths->advance.constFind(code);
        if (found == widths->advance.constEnd())
            found = widths->advance.insert(code, metrics.horizontalAdvance(QString::fromUcs4(&code, 1)));
        return *found;
    };
    const auto adjustmentOf = [&](char32_t before, char32_t code) {
        const quint64 pair = (static_cast<quint64>(before) << 32) | code;
        auto found = widths->adjustment.constFind(pair);
        if (found == widths->adjustment.constEnd()) {
            const char32_t both[] = {before, code};
            const double set = metrics.horizontalAdvance(QString::fromUcs4(both, 2));
            found = widths->adjustment.insert(pair, set - advanceOf(before) - advanceOf(code));
        }
        return *found;
    };

    FTTextAdvances result;
    const auto units = static_cast<size_t>(text.size());
    result.advance.assign(units, 0.0);
    result.adjustment.assign(units, 0.0);
    char32_t before = 0;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const QChar c = text.at(unit);
        char32_t code = c.unicode();
        const qsizetype at = unit;
        if (c.isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++unit));
        result.advance[static_cast<size_t>(at)] = advanceOf(code);
        if (at > 0) result.adjustment[static_cast<size_t>(at)] = adjustmentOf(before, code);
        before = code;
    }
    return result;
}
