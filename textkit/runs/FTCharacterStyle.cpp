/*
 * Builds a character style from a style run, an RTF style, a name or an XML element, and turns one
 * back into RTF or XML. Each attribute of the look is a value paired with a Defined flag: the
 * constructors fill the pairs, a setter given a value stores it and raises the flag, and clone
 * carries them over through copyInto. The XML constructor and getXML share one set of attribute
 * names, so a name changed in one has to change in the other, or saved styles lose that attribute.
 */
#include "FTCharacterStyle.h"

#include "framework/Variant.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTStyleRun.h"

namespace {

constexpr FTColor kWhite = 0xFFFFFF;

// The text goes through a double before it becomes 32 bits, so Variant settles what happens to
// fractions and out-of-range numbers.
int32_t IntegerAttribute(const XmlNode& element, const QString& name)
{
    return Variant::DoubleToInt32(Variant::TextToDouble(element.GetAttribute(name)));
}

bool BooleanAttribute(const XmlNode& element, const QString& name)
{
    return FTUtilities::stringToBoolean(element.GetAttribute(name));
}

FTColor ColourAttribute(const XmlNode& element, const QString& name)
{
    return FTUtilities::stringToColor(element.GetAttribute(name), kWhite);
}

} // namespace

FTCharacterStyle::FTCharacterStyle() : FTBase(nullptr, nullptr) {}

// A run leaves most attributes no room to be open, so their flags go up even for false: a run that
// isn't bold gives a style that says not bold.
FTCharacterStyle::FTCharacterStyle(FormattedText* control, const FTStyleRun& run) : FTBase(control)
{
    backgroundColor = run.getBackgroundColor();
    backgroundColorDefined = run.useBackgroundColor();
    bold = run.bold;
    boldDefined = true;
    fontName = run.font();
    fontNameDefined = true;
    fontSize = run.fontSize();
    fontSizeDefined = true;
    italic = run.italic;
    italicDefined = true;
    markColor = run.getMarkColor();
    markOn = run.marked;
    // An unmarked run leaves the mark undefined, not defined as off as setMarkColor() without a
    // colour does. The colour is still copied, so getMarkColor can answer one that isn't in force.
    markColorDefined = run.marked;
    scriptLevel = run.getScriptLevel();
    scriptLevelDefined = true;
    strikeThrough = run.strikeThrough;
    strikeThroughDefined = true;
    textColor = run.textColor;
    textColorDefined = true;
    underline = run.underline;
    underlineDefined = true;
}

FTCharacterStyle::FTCharacterStyle(FormattedText* control, const RTFCharacterStyle& style)
    : FTBase(control), id(style.getStyleNumber()), styleName(style.getStyleName())
{
    backgroundColor = style.getBackgroundColor();
    backgroundColorDefined = style.isBackgroundColorDefined();
    bold = style.getBold();
    boldDefined = style.isBoldDefined();
    fontName = style.getFontName();
    fontNameDefined = style.isFontNameDefined();
    fontSize = style.getFontSize();
    fontSizeDefined = style.isFontSizeDefined();
    italic = style.getItalic();
    italicDefined = style.isItalicDefined();
    scriptLevel = style.getScriptLevel();
    scriptLevelDefined = style.isScriptLevelDefined();
    textColor = style.getTextColor();
    textColorDefined = style.isTextColorDefined();
    underline = style.getUnderline();
    underlineDefined = style.isUnderlineDefined();
    strikeThrough = style.getStrikeThrough();
    // Raised whatever the value, so an RTF style without strikethrough says "not struck through"
    // and doesn't leave the question open.
    strikeThroughDefined = true;
    markColorDefined = false;
}

FTCharacterStyle::FTCharacterStyle(FormattedText* control, const QString& name)
    : FTBase(control), id(FTUtilities::getNewID()), styleName(name)
{
}

// Flags are read in two ways. Those of the background, mark, script level and text colour come
// straight from their own attribute; the other six go through readDefined, which falls back on the
// value's presence.
FTCharacterStyle::FTCharacterStyle(FormattedText* control, const XmlNode& element) : FTBase(control)
{
    styleName = element.GetAttribute(QStringLiteral("n"));
    // The style's id is kept under sid; the attribute named id is the Defined flag of italic.
    id = IntegerAttribute(element, QStringLiteral("sid"));
    backgroundColor = ColourAttribute(element, QStringLiteral("bc"));
    backgroundColorDefined = BooleanAttribute(element, QStringLiteral("bcd"));
    bold = BooleanAttribute(element, QStringLiteral("b"));
    fontName = element.GetAttribute(QStringLiteral("f"));
    fontSize = IntegerAttribute(element, QStringLiteral("s"));
    italic = BooleanAttribute(element, QStringLiteral("i"));
    markColor = ColourAttribute(element, QStringLiteral("mc"));
    markOn = BooleanAttribute(element, QStringLiteral("mo"));
    markColorDefined = BooleanAttribute(element, QStringLiteral("md"));
    scriptLevel = IntegerAttribute(element, QStringLiteral("sl"));
    scriptLevelDefined = BooleanAttribute(element, QStringLiteral("sld"));
    strikeThrough = BooleanAttribute(element, QStringLiteral("st"));
    textColor = ColourAttribute(element, QStringLiteral("tc"));
    textColorDefined = BooleanAttribute(element, QStringLiteral("tcd"));
    underline = BooleanAttribute(element, QStringLiteral("u"));

    boldDefined = readDefined(element, QStringLiteral("b"), QStringLiteral("bd"));
    fontNameDefined = readDefined(element, QStringLiteral("f"), QStringLiteral("fd"));
    fontSizeDefined = readDefined(element, QStringLiteral("s"), QStringLiteral("sd"));
    italicDefined = readDefined(element, QStringLiteral("i"), QStringLiteral("id"));
    strikeThroughDefined = readDefined(element, QStringLiteral("st"), QStringLiteral("std"));
    underlineDefined = readDefined(element, QStringLiteral("u"), QStringLiteral("ud"));
}

// A written flag wins over the value's presence. With s but no sd the font size is defined; with
// both, sd decides, so a size can be there and still be undefined.
bool FTCharacterStyle::readDefined(const XmlNode& element, const QString& valueAttribute,
                                   const QString& flagAttribute)
{
    if (element.HasAttribute(flagAttribute)) return BooleanAttribute(element, flagAttribute);
    return element.HasAttribute(valueAttribute);
}

FTBasePtr FTCharacterStyle::clone() const
{
    auto copy = std::make_shared<FTCharacterStyle>(parentControl(), styleName);
    copyInto(*copy);
    return copy;
}

// Leaves out id and styleName, which the target already has from its constructor. A new attribute
// has to be added here as well, or clones lose it.
void FTCharacterStyle::copyInto(FTCharacterStyle& target) const
{
    target.backgroundColor = backgroundColor;
    target.backgroundColorDefined = backgroundColorDefined;
    target.bold = bold;
    target.boldDefined = boldDefined;
    target.fontName = fontName;
    target.fontNameDefined = fontNameDefined;
    target.fontSize = fontSize;
    target.fontSizeDefined = fontSizeDefined;
    target.italic = italic;
    target.italicDefined = italicDefined;
    target.markColor = markColor;
    target.markColorDefined = markColorDefined;
    target.markOn = markOn;
    target.scriptLevel = scriptLevel;
    target.scriptLevelDefined = scriptLevelDefined;
    target.strikeThrough = strikeThrough;
    target.strikeThroughDefined = strikeThroughDefined;
    target.textColor = textColor;
    target.textColorDefined = textColorDefined;
    target.underline = underline;
    target.underlineDefined = underlineDefined;
}

void FTCharacterStyle::getRTF(RTFWriter& writer,
                              const std::shared_ptr<RTFParagraphStyle>& paragraphStyle) const
{
    const RTFCharacterStylePtr target =
        paragraphStyle ? paragraphStyle : std::make_shared<RTFCharacterStyle>(styleName);
    target->setBold(bold);
    target->setFontName(fontName);
    target->setFontSize(fontSize);
    target->setItalic(italic);
    target->setStrikeThrough(strikeThrough);
    target->setUnderline(underline);
    // The two colours wait for their flags: passed on undefined, the 0 that a new style starts
    // with would become a real colour in the RTF.
    if (backgroundColorDefined) target->setBackgroundColor(backgroundColor);
    if (textColorDefined) target->setTextColor(textColor);
    if (!paragraphStyle) writer.addCharacterStyle(target);
}

// Undefined values are written too, together with their flags. Without the flags, readDefined
// would take the mere presence of b as a defined bold, and an undefined bold would come back
// defined.
void FTCharacterStyle::getXML(const XmlNode& element) const
{
    using FTUtilities::booleanToString;
    using FTUtilities::colorToString;
    // The element arrives const, so attributes are set through a copy. This counts on a copied
    // XmlNode standing for the same node, as nothing is handed back to the caller.
    XmlNode target = element;
    const auto set = [&target](const char* name, const QString& value) {
        target.SetAttribute(QLatin1String(name), value);
    };
    set("n", styleName);
    set("sid", QString::number(id));
    set("bc", colorToString(backgroundColor));
    set("bcd", booleanToString(backgroundColorDefined));
    set("b", booleanToString(bold));
    set("f", fontName);
    set("s", QString::number(fontSize));
    set("i", booleanToString(italic));
    set("mc", colorToString(markColor));
    set("mo", booleanToString(markOn));
    set("md", booleanToString(markColorDefined));
    set("sl", QString::number(scriptLevel));
    set("sld", booleanToString(scriptLevelDefined));
    set("st", booleanToString(strikeThrough));
    set("tc", colorToString(textColor));
    set("tcd", booleanToString(textColorDefined));
    set("u", booleanToString(underline));
    set("bd", booleanToString(boldDefined));
    set("fd", booleanToString(fontNameDefined));
    set("sd", booleanToString(fontSizeDefined));
    set("id", booleanToString(italicDefined));
    set("std", booleanToString(strikeThroughDefined));
    set("ud", booleanToString(underlineDefined));
}

// The two answers are independent: a mark defined as off gives true with on false, and an
// undefined mark still fills on with the stored value.
bool FTCharacterStyle::isMarkDefined(bool& on) const
{
    on = markOn;
    return markColorDefined;
}

// Lowers the flag, while setMarkColor() without a colour raises it: the style goes back to saying
// nothing about the background.
void FTCharacterStyle::setBackgroundColor()
{
    backgroundColor = kWhite;
    backgroundColorDefined = false;
}

void FTCharacterStyle::setBackgroundColor(FTColor colour)
{
    backgroundColor = colour;
    backgroundColorDefined = true;
}

void FTCharacterStyle::setBold(bool value)
{
    bold = value;
    boldDefined = true;
}

void FTCharacterStyle::setFontName(const QString& name)
{
    fontName = name;
    fontNameDefined = true;
}

void FTCharacterStyle::setFontSize(int32_t size)
{
    fontSize = size;
    fontSizeDefined = true;
}

void FTCharacterStyle::setItalic(bool value)
{
    italic = value;
    italicDefined = true;
}

void FTCharacterStyle::setMarkColor()
{
    markColor = kWhite;
    markOn = false;
    markColorDefined = true;
}

void FTCharacterStyle::setMarkColor(FTColor colour)
{
    markColor = colour;
    markOn = true;
    markColorDefined = true;
}

void FTCharacterStyle::setPlain()
{
    // The overload with a colour matters here: it defines the background as white, while the one
    // without would leave it undefined.
    setBackgroundColor(kWhite);
    setBold(false);
    setItalic(false);
    setStrikeThrough(false);
    setScriptLevel(0);
    setTextColor(0);
    setUnderline(false);
}

void FTCharacterStyle::setScriptLevel(int32_t level)
{
    scriptLevel = level;
    scriptLevelDefined = true;
}

void FTCharacterStyle::setStrikeThrough(bool value)
{
    strikeThrough = value;
    strikeThroughDefined = true;
}

void FTCharacterStyle::setTextColor(FTColor colour)
{
    textColor = colour;
    textColorDefined = true;
}

void FTCharacterStyle::setUnderline(bool value)
{
    underline = value;
    underlineDefined = true;
}
