#pragma once

#include "textkit/rtf/RTFUtilities.h"

#include <cmath>
#include <QString>

// RTF words and text that the writer, its contexts and the paragraph style
// share, so they cannot drift apart.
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

// The text as RTF text. Backslash and braces get a backslash; ASCII stays;
// U+00A0-U+00FF become "\'" escapes; the rest "\u" words of one UTF-16 unit
// each, so a character above U+FFFF becomes a surrogate pair of words. In a
// font or style name ";" ends the entry, so there it is escaped too.
QString escapedText(const QString& text, bool inName = false);

} // namespace RTFWords
