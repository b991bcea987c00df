/*
 * Puts paragraph formatting back to its defaults, except that alignment becomes Undefined where a
 * new object has Left.
 */
#include "RTFParagraphAttributes.h"

void RTFParagraphAttributes::reset()
{
    afterspace = 0.0;
    alignment = RTFUtilities::RTFAlignment::Undefined;
    backgroundColor = 0xFFFFFF;
    beforeSpace = 0.0;
    firstIndent = 0.0;
    leftMargin = 0.0;
    lineSpacing = 0.0;
    pageBreak = false;
    rightMargin = 0.0;
    tabStops.clear();
}
