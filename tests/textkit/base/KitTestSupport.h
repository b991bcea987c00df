#pragma once

// Shared by the kit's tests: readable texts in failure messages, a fake
// measurer installed for one test, and pixel probes.

#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <QImage>
#include <QString>
#include <QStringList>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace kittest {

// Installs a fake measurer for the scope; the previous one comes back after.
class FakeMeasurerScope
{
public:
    explicit FakeMeasurerScope(const FTFakeTextMeasurer::Settings& settings = {})
        : m_fake(std::make_shared<FTFakeTextMeasurer>(settings)), m_previous(FTUtilities::setMeasurer(m_fake))
    {
    }
    ~FakeMeasurerScope() { FTUtilities::setMeasurer(m_previous); }
    FakeMeasurerScope(const FakeMeasurerScope&) = delete;
    FakeMeasurerScope& operator=(const FakeMeasurerScope&) = delete;

    const FTFakeTextMeasurer& fake() const { return *m_fake; }

private:
    std::shared_ptr<FTFakeTextMeasurer> m_fake;
    std::shared_ptr<const FTTextMeasurer> m_previous;
};

// The pixel's RGB (alpha dropped), for comparing with kit colours.
inline uint32_t RgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Text picture of a rectangle of the image: '#' where the pixel has the
// colour, '.' elsewhere; one row per line.
inline QString Mask(const QImage& image, int left, int top, int width, int height, uint32_t colour)
{
    QString rows;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            rows += RgbAt(image, x, y) == colour ? QLatin1Char('#') : QLatin1Char('.');
        rows += QLatin1Char('\n');
    }
    return rows;
}

} // namespace kittest
