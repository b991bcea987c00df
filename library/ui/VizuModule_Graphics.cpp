#include "library/ui/VizuModule_Graphics.h"

#include <cmath>
#include <QRegularExpression>

namespace VizuModule_Graphics {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

bool Fits(const QString& text, double width, const StringMeasure& measure)
{
    return std::floor(measure(text)) <= width;
}

} // namespace

QStringList SplitIntoLines(const QString& text, double width, const StringMeasure& measure)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& paragraph : text.split(lineEnds)) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (line.isEmpty()) {
                line = word;
                continue;
            }
            const QString longer = line + QLatin1Char(' ') + word;
            if (Fits(longer, width, measure)) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

QString ShortenedText(const QString& text, double width, const StringMeasure& measure)
{
    if (Fits(text, width, measure)) return text;
    QString kept = text;
    while (!kept.isEmpty()) {
        kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
        if (Fits(kept + kEllipsis, width, measure)) return kept + kEllipsis;
    }
    return {};
}

int32_t OverlayTransparency(int32_t opacity)
{
    return Variant::DoubleToInt32((100 - opacity) / 100.0 * 255.0);
}

} // namespace VizuModule_Graphics
