#pragma once

#include "textkit/rtf/RTFUtilities.h"

#include <cmath>
#include <QString>

// Parameterised RTF words that the writer's contexts and the paragraph style
// both write, so the two cannot drift apart.
namespace RTFWords {

// The word, the length in whole twips and a blank.
inline QString twips(QLatin1StringView word, double inches)
{
    return word + QString::number(RTFUtilities::inchesToTWIPS(inches)) + QLatin1Char(' ');
}

// Line spacing as a multiple of single spacing: a whole number of 240ths,
// since a reader would take a fraction's digits for text.
inline QString lineSpacing(double factor)
{
    return QStringLiteral("\\sl") + QString::number(std::llround(factor * 240.0)) +
           QStringLiteral(" \\slmult1 ");
}

} // namespace RTFWords
