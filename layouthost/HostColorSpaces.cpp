/*
 * Describes the three colour spaces and converts values between them, rounded for storing.
 * Convert() goes through Managed(), which asks HostColorEngine first and falls back to plain ink
 * arithmetic when that has no transform. Problem() is the check to make beforehand, because the
 * plain formulas index the components without testing how many there are.
 */
#include "layouthost/HostColorSpaces.h"

#include "layouthost/HostColorEngine.h"

#include <algorithm>
#include <cmath>

namespace layouthost::HostColorSpaces {

namespace {

// Both ends belong to the range.
struct Range
{
    double low;
    double high;
};

// One entry per component, so Problem() also takes the expected number of values from the size.
std::vector<Range> RangesOf(Space space)
{
    switch (space) {
    case Space::RGB:
        return {{0, 255}, {0, 255}, {0, 255}};
    case Space::CMYK:
        return {{0, 100}, {0, 100}, {0, 100}, {0, 100}};
    case Space::LAB:
        return {{0, 100}, {-128, 127}, {-128, 127}};
    }
    return {};
}

// Divided after rounding, so that 53.24 is the double nearest to 53.24.
double Rounded(double value, double scale)
{
    // At scale 100, 53.2379 becomes 5324 and then 53.24.
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0 ? 0 : rounded; // no "-0" in a label
}

// The complement of each ink: only for when the CMYK profile is missing.
std::vector<double> PlainCmykToRgb(const std::vector<double>& v)
{
    // Black darkens all three channels alike: {50, 0, 100, 60} leaves 0.4 of the light and gives
    // {51, 102, 0}.
    const double black = 1 - v[3] / 100;
    return {255 * (1 - v[0] / 100) * black, 255 * (1 - v[1] / 100) * black, 255 * (1 - v[2] / 100) * black};
}

std::vector<double> PlainRgbToCmyk(const std::vector<double>& v)
{
    const double r = v[0] / 255, g = v[1] / 255, b = v[2] / 255;
    // Black is what the brightest channel lacks, and the inks are shares of the rest: {51, 102, 0}
    // has k = 0.6 and gives {50, 0, 100, 60}.
    const double k = 1 - std::max({r, g, b});
    // Pure black would divide by zero below.
    if (k >= 1) return {0, 0, 0, 100};
    return {100 * (1 - r - k) / (1 - k), 100 * (1 - g - k) / (1 - k), 100 * (1 - b - k) / (1 - k), 100 * k};
}

std::vector<double> Managed(const std::vector<double>& values, Space from, Space to)
{
    if (auto converted = HostColorEngine::Convert(values, from, to)) return *converted;
    // Only CMYK needs the profile: its side takes the plain formula, the other goes through RGB.
    const auto engine = [](const std::vector<double>& v, Space f, Space t) {
        // Zeros stand in for a failed conversion, so the result still has the right number of
        // components.
        return HostColorEngine::Convert(v, f, t).value_or(std::vector<double>(ComponentCount(t), 0));
    };
    // For CMYK to RGB this second step has equal spaces and returns the values unchanged.
    if (from == Space::CMYK) return engine(PlainCmykToRgb(values), Space::RGB, to);
    if (to == Space::CMYK) return PlainRgbToCmyk(engine(values, from, Space::RGB));
    return std::vector<double>(ComponentCount(to), 0);
}

} // namespace

// Compares with Name(), so the match is exact and "rgb" gives none.
std::optional<Space> FromName(const QString& name)
{
    for (const Space space : {Space::RGB, Space::CMYK, Space::LAB})
        if (name == Name(space)) return space;
    return std::nullopt;
}

QString Name(Space space)
{
    switch (space) {
    case Space::RGB:
        return QStringLiteral("RGB");
    case Space::CMYK:
        return QStringLiteral("CMYK");
    case Space::LAB:
        return QStringLiteral("LAB");
    }
    return {};
}

int ComponentCount(Space space)
{
    return space == Space::CMYK ? 4 : 3;
}

QString Problem(Space space, const std::vector<double>& values)
{
    const std::vector<Range> ranges = RangesOf(space);
    if (values.size() != ranges.size())
        return QStringLiteral("a %1 colour has %2 components, not %3")
            .arg(Name(space))
            .arg(ranges.size())
            .arg(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] >= ranges[i].low && values[i] <= ranges[i].high))
            return QStringLiteral("component %1 of a %2 colour lies from %3 to %4, not at %5")
                .arg(i)
                .arg(Name(space))
                .arg(ranges[i].low)
                .arg(ranges[i].high)
                .arg(values[i]);
    return {};
}

std::vector<double> Convert(const std::vector<double>& values, Space from, Space to)
{
    // Equal spaces return the values as they are, without rounding.
    if (from == to) return values;
    std::vector<double> result = Managed(values, from, to);
    // Rounding happens once, at the end, so the RGB step of the plain fallback keeps its
    // fractions.
    const double scale = to == Space::RGB ? 1 : 100;
    for (double& value : result)
        value = Rounded(value, scale);
    return result;
}

} // namespace layouthost::HostColorSpaces
