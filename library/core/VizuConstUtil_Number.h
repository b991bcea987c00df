#pragma once

#include <QString>

namespace VizuConstUtil_Number {

// False (with a warning line) when the value is negative or outside the
// bounds; a negative bound means no bound, a value equal to a bound passes.
bool CheckPositiveNumber(const QString& method, double value, const QString& label, double minimum,
                         double maximum);
bool DebugCheckPositiveNumber(const QString& method, double value, const QString& label, double minimum,
                              double maximum);

// Equal to four decimal places, by truncation toward zero.
bool NumbersEqual(double a, double b);
bool Matches(double a, double b);

// Both bounds always apply; with minimum > maximum the result is the minimum.
double KeepValueInRange(double value, double minimum, double maximum);
// A negative bound is ignored; the upper bound is applied last.
double KeepValuePositiveInRange(double value, double minimum, double maximum);

} // namespace VizuConstUtil_Number
