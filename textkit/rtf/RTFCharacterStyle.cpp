/*
 * Holds a character style's attributes and turns them into RTF words. The setters pair each
 * formatting value with a flag, so a value that was set can be told from one left at its default.
 * Output needs a writer that supplies the font and colour numbers, and the colours reported for
 * its table are the same two that the words later ask numbers for.
 */
#include "textkit/rtf/RTFCharacterStyle.h"

#include "framework/Dictionary.h"
#include "textkit/rtf/RTFStyleAttributes.h"
#include "textkit/rtf/RTFUtilities.h"
#include "textkit/rtf/RTFWriter.h"

#include <QStringList>

RTFCharacterStyle::RTFCharacterStyle(const RTFStyleAttributes& attributes)
{
    // No subclass overrides a setter, so the base's setters are the ones meant.
    if (attributes.useBackgroundColor) setBackgroundColor(attributes.backgroundColor);
    // The switches are set even when off, so a style made from a level says "not bold" instead of
    // leaving the matter open.
    setBold(attributes.bold);
    setFontName(attributes.font.font);
    setFontSize(attributes.fontSize);
    setItalic(attributes.italic);
    setScriptLevel(attributes.scriptLevel);
    setStrikeThrough(attributes.strikeThrough);
    if (attributes.useForegroundColor) setTextColor(attributes.textColor);
    setUnderline(attributes.underline);
}

RTFCharacterStyle::RTFCharacterStyle(const QString& name) : styleName(name) {}

void RTFCharacterStyle::findColors(Dictionary& colours) const
{
    if (backgroundColorDefined) colours.SetValue(RTFUtilities::colorToString(backgroundColor), QString());
    if (textColorDefined) colours.SetValue(RTFUtilities::colorToString(textColor), QString());
}

QString RTFCharacterStyle::getAttributes(RTFWriter& writer) const
{
    QStringList words;
    // Name and size go by value, not by flag: an empty name or a size of 0 gives no word even
    // after its setter ran.
    if (!fontName.isEmpty()) words << writer.getFontNumber(fontName) + QLatin1Char(' ');
    // RTF counts font sizes in half points, so 12 points become \fs24.
    if (fontSize > 0) words << QStringLiteral("\\fs%1 ").arg(fontSize * 2);
    // A switch that is off writes nothing, so "set to off" and "never set" look alike in the
    // output.
    if (bold) words << QStringLiteral("\\b ");
    if (italic) words << QStringLiteral("\\i ");
    if (underline) words << QStringLiteral("\\ul ");
    if (strikeThrough) words << QStringLiteral("\\strike ");
    // Colours go by flag, because 0 may be a colour that was set as well as the unset default.
    if (textColorDefined)
        words << QStringLiteral("\\cf") + writer.getColorNumber(textColor) + QLatin1Char(' ');
    if (backgroundColorDefined)
        words << QStringLiteral("\\cb") + writer.getColorNumber(backgroundColor) + QLatin1Char(' ');
    return words.join(QString());
}

void RTFCharacterStyle::setBackgroundColor(FTColor value)
{
    backgroundColor = value;
    backgroundColorDefined = true;
}

void RTFCharacterStyle::setBold(bool value)
{
    bold = value;
    boldDefined = true;
}

void RTFCharacterStyle::setFontName(const QString& value)
{
    fontName = value;
    fontNameDefined = true;
}

void RTFCharacterStyle::setFontSize(int32_t value)
{
    fontSize = value;
    fontSizeDefined = true;
}

void RTFCharacterStyle::setItalic(bool value)
{
    italic = value;
    italicDefined = true;
}

void RTFCharacterStyle::setScriptLevel(int32_t value)
{
    scriptLevel = value;
    scriptLevelDefined = true;
}

void RTFCharacterStyle::setStrikeThrough(bool value)
{
    strikeThrough = value;
    strikeThroughDefined = true;
}

void RTFCharacterStyle::setStyleNumber(int32_t value)
{
    styleNumber = value;
}

void RTFCharacterStyle::setTextColor(FTColor value)
{
    textColor = value;
    textColorDefined = true;
}

void RTFCharacterStyle::setUnderline(bool value)
{
    underline = value;
    underlineDefined = true;
}
