#include "FTQtTextMeasurer.h"

#include "textkit/base/FTUtilities.h"

#include <QFontMetricsF>
#include <QMutexLocker>
#include <QtMath>

namespace {

constexpr int kMaxCachedFonts = 256;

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
