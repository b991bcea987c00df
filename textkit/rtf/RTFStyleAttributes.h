#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFFont.h"

#include <cstdint>

// The character formatting in force at one group level of the RTF reader.
// The level owns its font entry; a nested level starts as a copy of the
// enclosing one, so a change in either never reaches the other.
class RTFStyleAttributes
{
public:
    FTColor backgroundColor = 0;
    bool bold = false;
    int32_t characterStyle = 0;
    RTFFont font;
    int32_t fontSize = 0; // whole points
    bool italic = false;
    int32_t scriptLevel = 0; // 1 superscript, -1 subscript
    bool strikeThrough = false;
    FTColor textColor = 0;
    bool underline = false;
    int32_t unicodeSkipCount = 1;
    bool useBackgroundColor = false;
    bool useForegroundColor = false;

    // A level with the defaults, or a copy of the enclosing level (the script
    // level included: in "{\super x{y}}" y is raised too).
    explicit RTFStyleAttributes(const RTFStyleAttributes* parent = nullptr);

    // Back to plain text ("\plain"): the background white but not applied.
    void reset();
    // Takes over every attribute of the other level.
    void setStyle(const RTFStyleAttributes& other);
};
