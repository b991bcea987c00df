/*
 * Fills, changes and writes out the seven paragraph attributes that a style adds to its character
 * attributes, each value paired with a flag telling whether the style defines it. The constructors
 * that read RTF or XML let the character part take its share of the source first, then read the
 * paragraph part. The setters store a value and raise its flag together, but a value can also
 * stand with its flag down, so whoever applies a style has to ask the flag. getXML and
 * readParagraphXML share their attribute names and must change together.
 */
#include "FTParagraphStyle.h"

#include "framework/Variant.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFWriter.h"

namespace {

// The counterpart of Variant::NumberToText in getXML: the two conversions have to agree for a
// written number to read back.
double NumberAttribute(const XmlNode& element, const QString& name)
{
    return Variant::TextToDouble(element.GetAttribute(name));
}

} // namespace

FTParagraphStyle::FTParagraphStyle(FormattedText* control, const QString& name)
    : FTCharacterStyle(control, name)
{
}

FTParagraphStyle::FTParagraphStyle(FormattedText* control, const RTFCharacterStyle& style)
    : FTCharacterStyle(control, style)
{
}

FTParagraphStyle::FTParagraphStyle(FormattedText* control, const RTFParagraphStyle& style)
    : FTCharacterStyle(control, style)
{
    // Value and flag go over as a pair even when the flag is down, so an undefined value is
    // carried along with its undefined state.
    afterSpace = style.getAfterSpace();
    afterSpaceDefined = style.isAfterSpaceDefined();
    alignment = style.getAlignment();
    alignmentDefined = style.isAlignmentDefined();
    beforeSpace = style.getBeforeSpace();
    beforeSpaceDefined = style.isBeforeSpaceDefined();
    firstIndent = style.getFirstIndent();
    firstIndentDefined = style.isFirstIndentDefined();
    leftMargin = style.getLeftMargin();
    leftMarginDefined = style.isLeftMarginDefined();
    lineSpacing = style.getLineSpacing();
    lineSpacingDefined = style.isLineSpacingDefined();
    rightMargin = style.getRightMargin();
    rightMarginDefined = style.isRightMarginDefined();
}

FTParagraphStyle::FTParagraphStyle(FormattedText* control, const XmlNode& element)
    : FTCharacterStyle(control, element)
{
    readParagraphXML(element);
}

FTParagraphStyle::FTParagraphStyle(const FTUtilities::ParagraphAttributes& attributes)
{
    // The fields are written directly because the setters would raise the Defined flags, and these
    // values are a record of a paragraph, not a style's definitions.
    afterSpace = attributes.afterSpace;
    alignment = attributes.alignment;
    beforeSpace = attributes.beforeSpace;
    firstIndent = attributes.firstIndent;
    leftMargin = attributes.leftMargin;
    lineSpacing = attributes.lineSpacing;
    rightMargin = attributes.rightMargin;
    setBackgroundColor(attributes.backgroundColor);
}

FTParagraphStyle::FTParagraphStyle(const FTParagraph& paragraph)
    : FTParagraphStyle(paragraph.getParagraphAttributes())
{
}

void FTParagraphStyle::readParagraphXML(const XmlNode& element)
{
    afterSpace = NumberAttribute(element, QStringLiteral("as"));
    alignment = Variant::DoubleToInt32(NumberAttribute(element, QStringLiteral("a")));
    beforeSpace = NumberAttribute(element, QStringLiteral("bs"));
    firstIndent = NumberAttribute(element, QStringLiteral("fi"));
    // The indent and margin flags are read from their own attributes alone, unlike the four at the
    // end, which go through readDefined.
    firstIndentDefined = FTUtilities::stringToBoolean(element.GetAttribute(QStringLiteral("fid")));
    leftMargin = NumberAttribute(element, QStringLiteral("lm"));
    leftMarginDefined = FTUtilities::stringToBoolean(element.GetAttribute(QStringLiteral("lmd")));
    rightMargin = NumberAttribute(element, QStringLiteral("rm"));
    rightMarginDefined = FTUtilities::stringToBoolean(element.GetAttribute(QStringLiteral("rmd")));
    lineSpacing = NumberAttribute(element, QStringLiteral("ls"));

    // readDefined gets the names of both the value and the flag, so the value's attribute can be
    // consulted as well as the flag's.
    afterSpaceDefined = readDefined(element, QStringLiteral("as"), QStringLiteral("asd"));
    alignmentDefined = readDefined(element, QStringLiteral("a"), QStringLiteral("ad"));
    beforeSpaceDefined = readDefined(element, QStringLiteral("bs"), QStringLiteral("bsd"));
    lineSpacingDefined = readDefined(element, QStringLiteral("ls"), QStringLiteral("lsd"));
}

void FTParagraphStyle::getXML(const XmlNode& element) const
{
    FTCharacterStyle::getXML(element);
    using FTUtilities::booleanToString;
    // The parameter is const, so the attributes are set through a copy of the node, which stands
    // for the same element.
    XmlNode target = element;
    const auto set = [&target](const char* name, const QString& value) {
        target.SetAttribute(QLatin1String(name), value);
    };
    set("as", Variant::NumberToText(afterSpace));
    set("a", QString::number(alignment));
    set("bs", Variant::NumberToText(beforeSpace));
    set("fi", Variant::NumberToText(firstIndent));
    set("fid", booleanToString(firstIndentDefined));
    set("lm", Variant::NumberToText(leftMargin));
    set("lmd", booleanToString(leftMarginDefined));
    set("rm", Variant::NumberToText(rightMargin));
    set("rmd", booleanToString(rightMarginDefined));
    set("ls", Variant::NumberToText(lineSpacing));
    set("asd", booleanToString(afterSpaceDefined));
    set("ad", booleanToString(alignmentDefined));
    set("bsd", booleanToString(beforeSpaceDefined));
    set("lsd", booleanToString(lineSpacingDefined));
}

void FTParagraphStyle::getRTF(RTFWriter& writer) const
{
    auto style = std::make_shared<RTFParagraphStyle>(getStyleName());
    // The inherited overload adds the character attributes; the header's using declaration keeps
    // it visible beside this one.
    getRTF(writer, style);
    style->setAfterSpace(afterSpace);
    style->setAlignment(alignment);
    style->setBeforeSpace(beforeSpace);
    // An indent or margin the style does not define is left out, so the RTF style keeps its own
    // initial state for it. The other values are handed over whatever their flags say.
    if (firstIndentDefined) style->setFirstIndent(firstIndent);
    if (leftMarginDefined) style->setLeftMargin(leftMargin);
    if (rightMarginDefined) style->setRightMargin(rightMargin);
    style->setLineSpacing(lineSpacing);
    writer.addParagraphStyle(style);
}

// Like each setter below, raises the flag with the value: setting 0.0 defines a space of 0.0,
// which differs from leaving it undefined.
void FTParagraphStyle::setAfterSpace(double value)
{
    afterSpace = value;
    afterSpaceDefined = true;
}

void FTParagraphStyle::setAlignment(int32_t value)
{
    alignment = value;
    alignmentDefined = true;
}

void FTParagraphStyle::setBeforeSpace(double value)
{
    beforeSpace = value;
    beforeSpaceDefined = true;
}

void FTParagraphStyle::setFirstIndent(double value)
{
    firstIndent = value;
    firstIndentDefined = true;
}

void FTParagraphStyle::setLeftMargin(double value)
{
    leftMargin = value;
    leftMarginDefined = true;
}

void FTParagraphStyle::setLineSpacing(double value)
{
    lineSpacing = value;
    lineSpacingDefined = true;
}

void FTParagraphStyle::setRightMargin(double value)
{
    rightMargin = value;
    rightMarginDefined = true;
}
