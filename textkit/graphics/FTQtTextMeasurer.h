#pragma once

#include "textkit/graphics/FTTextMeasurer.h"

#include <QFont>
#include <QHash>
#include <QMutex>

// Metrics from the platform's fonts (fontconfig), sized in pixels so that the
// screen's resolution never enters. Needs a QGuiApplication.
class FTQtTextMeasurer final : public FTTextMeasurer
{
public:
    int textAscent(const FTFontSpec& font) const override;
    int textHeight(const FTFontSpec& font) const override;
    double stringWidth(const FTFontSpec& font, const QString& text) const override;

    // The font the kit draws and measures with: the spec's family (the kit's
    // default typeface for an empty name), pixel size, bold and italic, and no
    // hinting, so widths scale with the size.
    static QFont makeFont(const FTFontSpec& font);

private:
    struct VerticalMetrics
    {
        int ascent = 0;
        int height = 0;
    };
    VerticalMetrics verticalMetrics(const FTFontSpec& font) const;

    // Only plain numbers are cached: font objects must not outlive the
    // application that made them.
    mutable QMutex m_mutex;
    mutable QHash<QString, VerticalMetrics> m_vertical;
};
