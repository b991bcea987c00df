#pragma once

#include "textkit/rtf/RTFCharacterStyle.h"

// A named paragraph style: a character style with paragraph attributes, each
// with its defined flag. Lengths in inches; the alignment in the editor's
// codes (1 left, 2 centre, 3 right), not RTFUtilities::RTFAlignment.
class RTFParagraphStyle : public RTFCharacterStyle
{
public:
    using RTFCharacterStyle::RTFCharacterStyle;

    // The paragraph words, then the character words. Alignment, first indent
    // and margins are written when defined; the two spaces and the line
    // spacing when not 0. The paragraph background colour is never written.
    QString getAttributes(RTFWriter& writer) const override;

    virtual double getAfterSpace() const { return afterSpace; }
    virtual int32_t getAlignment() const { return alignment; }
    virtual double getBeforeSpace() const { return beforeSpace; }
    virtual double getFirstIndent() const { return firstIndent; }
    virtual double getLeftMargin() const { return leftMargin; }
    virtual double getLineSpacing() const { return lineSpacing; }
    virtual FTColor getParagraphBackgroundColor() const { return paragraphBackgroundColor; }
    virtual double getRightMargin() const { return rightMargin; }

    virtual bool isAfterSpaceDefined() const { return afterSpaceDefined; }
    virtual bool isAlignmentDefined() const { return alignmentDefined; }
    virtual bool isBeforeSpaceDefined() const { return beforeSpaceDefined; }
    virtual bool isFirstIndentDefined() const { return firstIndentDefined; }
    virtual bool isLeftMarginDefined() const { return leftMarginDefined; }
    virtual bool isLineSpacingDefined() const { return lineSpacingDefined; }
    virtual bool isParagraphBackgroundColorDefined() const { return paragraphBackgroundColorDefined; }
    virtual bool isRightMarginDefined() const { return rightMarginDefined; }

    virtual void setAfterSpace(double value);
    virtual void setAlignment(int32_t value);
    virtual void setBeforeSpace(double value);
    virtual void setFirstIndent(double value);
    virtual void setLeftMargin(double value);
    virtual void setLineSpacing(double value);
    virtual void setParagraphBackgroundColor(FTColor value);
    virtual void setRightMargin(double value);

private:
    double afterSpace = 0.0;
    bool afterSpaceDefined = false;
    int32_t alignment = 0;
    bool alignmentDefined = false;
    double beforeSpace = 0.0;
    bool beforeSpaceDefined = false;
    double firstIndent = 0.0;
    bool firstIndentDefined = false;
    double leftMargin = 0.0;
    bool leftMarginDefined = false;
    double lineSpacing = 0.0; // multiple of single spacing
    bool lineSpacingDefined = false;
    FTColor paragraphBackgroundColor = 0;
    bool paragraphBackgroundColorDefined = false;
    double rightMargin = 0.0;
    bool rightMarginDefined = false;
};

using RTFParagraphStylePtr = std::shared_ptr<RTFParagraphStyle>;
