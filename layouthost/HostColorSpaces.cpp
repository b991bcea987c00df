#include "layouthost/HostColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace layouthost::HostColorSpaces {

namespace {

struct Range
{
    double low;
    double high;
};

// D65 white in CIE XYZ, Y = 1.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.08883;
constexpr double kDelta = 6.0 / 29.0;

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
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0 ? 0 : rounded; // no "-0" in a label
}

// sRGB companding, both ways, on 0..1.
double ToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double FromLinear(double v)
{
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

double LabF(double t)
{
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

double LabFInverse(double t)
{
    return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29.0);
}

std::vector<double> CmykToRgb(const std::vector<double>& v)
{
    const double black = 1 - v[3] / 100;
    return {255 * (1 - v[0] / 100) * black, 255 * (1 - v[1] / 100) * black, 255 * (1 - v[2] / 100) * black};
}

std::vector<double> RgbToCmyk(const std::vector<double>& v)
{
    const double r = v[0] / 255, g = v[1] / 255, b = v[2] / 255;
    const double k = 1 - std::max({r, g, b});
    if (k >= 1) return {0, 0, 0, 100};
    return {100 * (1 - r - k) / (1 - k), 100 * (1 - g - k) / (1 - k), 100 * (1 - b - k) / (1 - k), 100 * k};
}

std::vector<double> LabToRgb(const std::vector<double>& v)
{
    const double fy = (v[0] + 16) / 116;
    const double x = kWhiteX * LabFInverse(fy + v[1] / 500);
    const double y = kWhiteY * LabFInverse(fy);
    const double z = kWhiteZ * LabFInverse(fy - v[2] / 200);
    const double linear[3]{3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                           -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                           0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    std::vector<double> rgb;
    for (const double c : linear)
        rgb.push_back(255 * FromLinear(std::clamp(c, 0.0, 1.0)));
    return rgb;
}

std::vector<double> RgbToLab(const std::vector<double>& v)
{
    const double r = ToLinear(v[0] / 255), g = ToLinear(v[1] / 255), b = ToLinear(v[2] / 255);
    const double fx = LabF((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX);
    const double fy = LabF((0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / kWhiteY);
    const double fz = LabF((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

std::vector<double> ToRgb(const std::vector<double>& values, Space from)
{
    switch (from) {
    case Space::RGB:
        return values;
    case Space::CMYK:
        return CmykToRgb(values);
    case Space::LAB:
        return LabToRgb(values);
    }
    return values;
}

} // namespace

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
    if (from == to) return values;
    const std::vector<double> rgb = ToRgb(values, from);
    std::vector<double> result;
    switch (to) {
    case Space::RGB:
        result = rgb;
        break;
    case Space::CMYK:
        result = RgbToCmyk(rgb);
        break;
    case Space::LAB:
        result = RgbToLab(rgb);
        break;
    }
    const double scale = to == Space::RGB ? 1 : 100;
    for (double& value : result)
        value = Rounded(value, scale);
    return result;
}

} // namespace layouthost::HostColorSpaces
