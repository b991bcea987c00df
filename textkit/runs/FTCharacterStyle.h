#pragma once

#include "framework/XmlNode.h"
#include "textkit/base/FTBase.h"

#include <cstdint>
#include <QString>

class FTStyleRun;
class RTFCharacterStyle;
class RTFParagraphStyle;
class RTFWriter;

// A named character style of the kit: background colour, bold, font name,
// font size, italic, mark, script level, strikethrough, text colour and
// underline, each with a Defined flag that says whether the style sets it,
// plus the id under which the document keeps it and style runs refer to it.
// A getter answers the value whether it is defined or not; every setter sets
// the flag. Values are stored as given, never range-checked.
class FTCharacterStyle : public FTBase
{
public:
    // The look of a style run: every attribute the run has is defined except
    // the background (defined when the run uses one) and the mark (defined,
    // and on, when the run is marked). Id 0, no name.
    FTCharacterStyle(FormattedText* control, const FTStyleRun& run);
    // An RTF style: its number as id, its name, and each character attribute
    // with its flag; strikethrough is always defined, the mark never.
    FTCharacterStyle(FormattedText* control, const RTFCharacterStyle& style);
    // Named, with a new id from the kit's counter; nothing defined.
    FTCharacterStyle(FormattedText* control, const QString& name);
    // From a kit XML "FTCharacterStyle" element; a missing attribute reads as
    // undefined.
    FTCharacterStyle(FormattedText* control, const XmlNode& element);

    // A new style with the same name (and so a new id), every value and flag;
    // not the host tag.
    FTBasePtr clone() const override;

    // Fills the paragraph style given with the character attributes (bold,
    // font, size, italic, strikethrough and underline always; the colours
    // when defined); without one, a new RTF character style of this name,
    // added to the writer.
    void getRTF(RTFWriter& writer, const std::shared_ptr<RTFParagraphStyle>& paragraphStyle) const;

    // Writes the element's attributes: the value attributes in their fixed
    // order, then the Defined flags of bold, font name, font size, italic,
    // strikethrough and underline.
    virtual void getXML(const XmlNode& element) const;

    FTColor getBackgroundColor() const { return backgroundColor; }
    bool getBold() const { return bold; }
    QString getFontName() const { return fontName; }
    int32_t getFontSize() const { return fontSize; }
    int32_t getId() const { return id; }
    bool getItalic() const { return italic; }
    FTColor getMarkColor() const { return markColor; }
    int32_t getScriptLevel() const { return scriptLevel; }
    bool getStrikeThrough() const { return strikeThrough; }
    QString getStyleName() const { return styleName; }
    FTColor getTextColor() const { return textColor; }
    bool getUnderline() const { return underline; }

    bool isBackgroundColorDefined() const { return backgroundColorDefined; }
    bool isBoldDefined() const { return boldDefined; }
    bool isFontNameDefined() const { return fontNameDefined; }
    bool isFontSizeDefined() const { return fontSizeDefined; }
    bool isItalicDefined() const { return italicDefined; }
    // Whether the style defines the mark; markOn receives whether it is on.
    bool isMarkDefined(bool& markOn) const;
    bool isScriptLevelDefined() const { return scriptLevelDefined; }
    bool isStrikeThroughDefined() const { return strikeThroughDefined; }
    bool isTextColorDefined() const { return textColorDefined; }
    bool isUnderlineDefined() const { return underlineDefined; }

    // Makes the background undefined (and white).
    void setBackgroundColor();
    void setBackgroundColor(FTColor colour);
    void setBold(bool value);
    void setFontName(const QString& name);
    void setFontSize(int32_t size);
    void setId(int32_t value) { id = value; }
    void setItalic(bool value);
    // Defines the mark as off (and white).
    void setMarkColor();
    // Defines the mark as on in the colour.
    void setMarkColor(FTColor colour);
    // Defines plain text: white background, not bold, not italic, no
    // strikethrough, normal script, black text, no underline. Font, size, mark,
    // id and name stay.
    void setPlain();
    void setScriptLevel(int32_t level);
    void setStrikeThrough(bool value);
    void setTextColor(FTColor colour);
    void setUnderline(bool value);

protected:
    // Bound to no control or document, unnamed, id 0, nothing defined: the
    // paragraph style made from a paragraph's attributes.
    FTCharacterStyle();

    // The same value and flag for the same attribute of an element: the
    // flag's attribute when written, else whether the value is there.
    static bool readDefined(const XmlNode& element, const QString& valueAttribute,
                            const QString& flagAttribute);

private:
    void copyInto(FTCharacterStyle& target) const;

    FTColor backgroundColor = 0;
    bool backgroundColorDefined = false;
    bool bold = false;
    bool boldDefined = false;
    QString fontName;
    bool fontNameDefined = false;
    int32_t fontSize = 0;
    bool fontSizeDefined = false;
    int32_t id = 0;
    bool italic = false;
    bool italicDefined = false;
    FTColor markColor = 0;
    bool markColorDefined = false;
    bool markOn = false;
    int32_t scriptLevel = 0;
    bool scriptLevelDefined = false;
    bool strikeThrough = false;
    bool strikeThroughDefined = false;
    QString styleName;
    FTColor textColor = 0;
    bool textColorDefined = false;
    bool underline = false;
    bool underlineDefined = false;
};
