/*
 * Holds one level's character formatting: construction keeps the header's defaults or copies the
 * enclosing level through setStyle, while reset assigns field by field, so a new field needs a
 * line there.
 */
#include "textkit/rtf/RTFStyleAttributes.h"

RTFStyleAttributes::RTFStyleAttributes(const RTFStyleAttributes* parent)
{
    if (parent) setStyle(*parent);
}

void RTFStyleAttributes::reset()
{
    backgroundColor = 0xFFFFFF;
    bold = false;
    characterStyle = 0;
    font.reset();
    fontSize = 0;
    italic = false;
    scriptLevel = 0;
    strikeThrough = false;
    textColor = 0;
    underline = false;
    unicodeSkipCount = 1;
    useBackgroundColor = false;
    useForegroundColor = false;
}

void RTFStyleAttributes::setStyle(const RTFStyleAttributes& other)
{
    *this = other;
}
