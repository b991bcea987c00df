/*
 * Turns a paragraph style into RTF control words, paragraph words first and the inherited
 * character words last. Each setter stores a value and raises its flag, which nothing here lowers
 * again.
 */
#include "textkit/rtf/RTFParagraphStyle.h"

#include "textkit/rtf/RTFWords.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString RTFParagraphStyle::getAttributes(RTFWriter& writer) const
{
    QStringList words;
    if (alignmentDefined) {
        // Codes are not checked when set, so 1, 0 and unknown ones all end as left.
        switch (alignment) {
        case 2:
            words << QStringLiteral("\\qc ");
            break;
        case 3:
            words << QStringLiteral("\\qr ");
            break;
        default:
            words << QStringLiteral("\\ql ");
            break;
        }
    }
    if (firstIndentDefined) words << RTFWords::twips("\\fi"_L1, firstIndent);
    // Spacing goes by value, not flag: setBeforeSpace(0.0) writes no word, while
    // setLeftMargin(0.0) still writes one.
    if (beforeSpace != 0.0) words << RTFWords::twips("\\sb"_L1, beforeSpace);
    if (afterSpace != 0.0) words << RTFWords::twips("\\sa"_L1, afterSpace);
    if (leftMarginDefined) words << RTFWords::twips("\\li"_L1, leftMargin);
    if (rightMarginDefined) words << RTFWords::twips("\\ri"_L1, rightMargin);
    if (lineSpacing != 0.0) words << RTFWords::lineSpacing(lineSpacing);
    words << RTFCharacterStyle::getAttributes(writer);
    // Nothing is put between the words, so each must end itself, as the blank in "\qc " does.
    return words.join(QString());
}

void RTFParagraphStyle::setAfterSpace(double value)
{
    afterSpace = value;
    afterSpaceDefined = true;
}

void RTFParagraphStyle::setAlignment(int32_t value)
{
    alignment = value;
    alignmentDefined = true;
}

void RTFParagraphStyle::setBeforeSpace(double value)
{
    beforeSpace = value;
    beforeSpaceDefined = true;
}

void RTFParagraphStyle::setFirstIndent(double value)
{
    firstIndent = value;
    firstIndentDefined = true;
}

void RTFParagraphStyle::setLeftMargin(double value)
{
    leftMargin = value;
    leftMarginDefined = true;
}

void RTFParagraphStyle::setLineSpacing(double value)
{
    lineSpacing = value;
    lineSpacingDefined = true;
}

void RTFParagraphStyle::setParagraphBackgroundColor(FTColor value)
{
    paragraphBackgroundColor = value;
    // A colour of 0 counts as defined too; only this flag tells it from one never set.
    paragraphBackgroundColorDefined = true;
}

void RTFParagraphStyle::setRightMargin(double value)
{
    rightMargin = value;
    rightMarginDefined = true;
}
