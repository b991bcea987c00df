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
    int textAscent(const FTFont& font) const override;
    int textHeight(const FTFont& font) const override;
    double stringWidth(const FTFont& font, const QString& text) const override;

    // The font the kit draws and measures with: the font's family (the kit's
    // default typeface for an empty name), pixel size, bold and italic, and no
    // hinting, so widths scale with the size.
    static QFont makeFont(const FTFont& font);

private:
    struct VerticalMetrics
    {
        int ascent = 0;
        int height = 0;
    };
    VerticalMetrics verticalMetrics(const FTFont& font) const;

    // Only plain numbers are cached: font objects must not outlive the
    // application that made them.
    mutable QMutex m_mutex;
    mutable QHash<QString, VerticalMetrics> m_vertical;
};
