#pragma once

#include "textkit/base/FTUtilities.h"
#include "textkit/runs/FTCharacterStyle.h"

#include <cstdint>

// A named paragraph style: a character style with seven paragraph
// attributes (space after, alignment, space before, first-line indent, left
// and right margins in inches; line spacing as a factor of single spacing),
// each with its own Defined flag. Alignment is -1 until set and line spacing
// 1.0. Values are stored as given; the paragraph that takes the style clamps.
class FTParagraphStyle : public FTCharacterStyle
{
public:
    // Named, with a new id; nothing defined (the document's default style).
    FTParagraphStyle(FormattedText* control, const QString& name);
    // An RTF character style's name, number and character attributes; the
    // paragraph attributes stay undefined.
    FTParagraphStyle(FormattedText* control, const RTFCharacterStyle& style);
    // An RTF paragraph style: the character part, then each paragraph value
    // with its flag; not its paragraph background colour.
    FTParagraphStyle(FormattedText* control, const RTFParagraphStyle& style);
    // From a kit XML "FTParagraphStyle" element: the character attributes,
    // then the paragraph ones; a missing attribute reads as undefined.
    FTParagraphStyle(FormattedText* control, const XmlNode& element);
    // A paragraph's attributes as they stand, none of them defined, with its
    // background colour as a defined background; bound to no control, no
    // name, id 0. (The paragraph's record: getParagraphAttributes.)
    explicit FTParagraphStyle(const FTUtilities::ParagraphAttributes& attributes);
    // The same from the paragraph's attribute record.
    explicit FTParagraphStyle(const FTParagraph& paragraph);

    // Character attributes as FTCharacterStyle writes them, then "as", "a",
    // "bs", "fi", "fid", "lm", "lmd", "rm", "rmd", "ls", then the Defined flags
    // of space after, alignment, space before and line spacing.
    void getXML(const XmlNode& element) const override;

    // Adds the style to the writer's paragraph styles: its character
    // attributes, space after and before, alignment and line spacing, and
    // the indents it defines.
    void getRTF(RTFWriter& writer) const;
    using FTCharacterStyle::getRTF;

    double getAfterSpace() const { return afterSpace; }
    int32_t getAlignment() const { return alignment; }
    double getBeforeSpace() const { return beforeSpace; }
    double getFirstIndent() const { return firstIndent; }
    double getLeftMargin() const { return leftMargin; }
    double getLineSpacing() const { return lineSpacing; }
    double getRightMargin() const { return rightMargin; }

    bool isAfterSpaceDefined() const { return afterSpaceDefined; }
    bool isAlignmentDefined() const { return alignmentDefined; }
    bool isBeforeSpaceDefined() const { return beforeSpaceDefined; }
    bool isFirstIndentDefined() const { return firstIndentDefined; }
    bool isLeftMarginDefined() const { return leftMarginDefined; }
    bool isLineSpacingDefined() const { return lineSpacingDefined; }
    bool isRightMarginDefined() const { return rightMarginDefined; }

    void setAfterSpace(double value);
    void setAlignment(int32_t value);
    void setBeforeSpace(double value);
    void setFirstIndent(double value);
    void setLeftMargin(double value);
    void setLineSpacing(double value);
    void setRightMargin(double value);

private:
    void readParagraphXML(const XmlNode& element);

    double afterSpace = 0.0;
    bool afterSpaceDefined = false;
    int32_t alignment = -1;
    bool alignmentDefined = false;
    double beforeSpace = 0.0;
    bool beforeSpaceDefined = false;
    double firstIndent = 0.0;
    bool firstIndentDefined = false;
    double leftMargin = 0.0;
    bool leftMarginDefined = false;
    double lineSpacing = 1.0;
    bool lineSpacingDefined = false;
    double rightMargin = 0.0;
    bool rightMarginDefined = false;
};
