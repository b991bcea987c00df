#include "VizuConstUtil_Number.h"

#include "framework/Variant.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>

namespace VizuConstUtil_Number {

bool CheckPositiveNumber(const QString& method, double value, const QString& label, double minimum,
                         double maximum)
{
    // Made only for a message: the checks run on every access by index.
    const auto prefix = [&] { return method + QStringLiteral(" : ") + label; };
    if (value < 0) {
        VizuModule_Log::LogWarning(prefix() + QStringLiteral(" isn't positive."));
        return false;
    }
    if (minimum < 0) minimum = value;
    if (value < minimum) {
        VizuModule_Log::LogWarning(prefix() + QStringLiteral(" is less than the minimum [") +
                                   Variant::NumberToText(minimum) + QStringLiteral("]."));
        return false;
    }
    if (maximum < 0) maximum = value;
    if (value > maximum) {
        VizuModule_Log::LogWarning(prefix() + QStringLiteral(" is more than the maximum [") +
                                   Variant::NumberToText(maximum) + QStringLiteral("]."));
        return false;
    }
    return true;
}

bool DebugCheckPositiveNumber(const QString&, double, const QString&, double, double)
{
    return true;
}

bool NumbersEqual(double a, double b)
{
    return Variant::DoubleToInt32(a * 10000.0) == Variant::DoubleToInt32(b * 10000.0);
}

bool Matches(double a, double b)
{
    return NumbersEqual(a, b);
}

double KeepValueInRange(double value, double minimum, double maximum)
{
    return std::max(minimum, std::min(maximum, value));
}

double KeepValuePositiveInRange(double value, double minimum, double maximum)
{
    if (minimum >= 0) value = std::max(minimum, value);
    if (maximum >= 0) value = std::min(maximum, value);
    return value;
}

} // namespace VizuConstUtil_Number
