#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFUtilities.h"

#include <cstdint>
#include <vector>

// The formatting of the paragraph the RTF reader is reading. Lengths stay in
// twips as the RTF text gives them; the line spacing in 240ths of a line.
class RTFParagraphAttributes
{
public:
    double afterspace = 0.0;
    RTFUtilities::RTFAlignment alignment = RTFUtilities::RTFAlignment::Left;
    // 0xFFFFFF means no paragraph background.
    FTColor backgroundColor = 0xFFFFFF;
    double beforeSpace = 0.0;
    double firstIndent = 0.0;
    double leftMargin = 0.0;
    double lineSpacing = 0.0;
    bool pageBreak = false;
    double rightMargin = 0.0;
    // In the order the "\tx" words come, duplicates kept.
    std::vector<int32_t> tabStops;

    virtual ~RTFParagraphAttributes() = default;

    // What "\pard" leaves: no alignment given, no spacing, indents,
    // background, page break or tab stops.
    virtual void reset();
};
