#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QString>

class Dictionary;
class RTFStyleAttributes;
class RTFWriter;

// One named character style as the RTF classes and the editor exchange it.
// Each attribute has a defined flag that only its setter sets; an attribute
// never set stays zero and undefined. The style name and number have none.
class RTFCharacterStyle
{
public:
    // A style with the formatting of one reader group level: bold, font name,
    // size, italic, script level, strike-through and underline always
    // defined; a colour only when the level uses it. Nameless, number 0.
    explicit RTFCharacterStyle(const RTFStyleAttributes& attributes);
    // An empty style with the name; nothing defined.
    explicit RTFCharacterStyle(const QString& name);
    virtual ~RTFCharacterStyle() = default;

    // Enters the key of each defined colour into the writer's colour table.
    virtual void findColors(Dictionary& colours) const;
    // The style's formatting as RTF words, each ending in a blank: font, size,
    // the switches that are on, then the defined text and background colours.
    virtual QString getAttributes(RTFWriter& writer) const;

    virtual FTColor getBackgroundColor() const { return backgroundColor; }
    virtual bool getBold() const { return bold; }
    virtual QString getFontName() const { return fontName; }
    virtual int32_t getFontSize() const { return fontSize; }
    virtual bool getItalic() const { return italic; }
    virtual int32_t getScriptLevel() const { return scriptLevel; }
    virtual bool getStrikeThrough() const { return strikeThrough; }
    virtual QString getStyleName() const { return styleName; }
    virtual int32_t getStyleNumber() const { return styleNumber; }
    virtual FTColor getTextColor() const { return textColor; }
    virtual bool getUnderline() const { return underline; }

    virtual bool isBackgroundColorDefined() const { return backgroundColorDefined; }
    virtual bool isBoldDefined() const { return boldDefined; }
    virtual bool isFontNameDefined() const { return fontNameDefined; }
    virtual bool isFontSizeDefined() const { return fontSizeDefined; }
    virtual bool isItalicDefined() const { return italicDefined; }
    virtual bool isScriptLevelDefined() const { return scriptLevelDefined; }
    virtual bool isStrikeThroughDefined() const { return strikeThroughDefined; }
    virtual bool isTextColorDefined() const { return textColorDefined; }
    virtual bool isUnderlineDefined() const { return underlineDefined; }

    virtual void setBackgroundColor(FTColor value);
    virtual void setBold(bool value);
    virtual void setFontName(const QString& value);
    virtual void setFontSize(int32_t value);
    virtual void setItalic(bool value);
    virtual void setScriptLevel(int32_t value);
    virtual void setStrikeThrough(bool value);
    // The number only; the writer numbers its style sheet with it.
    virtual void setStyleNumber(int32_t value);
    virtual void setTextColor(FTColor value);
    virtual void setUnderline(bool value);

private:
    FTColor backgroundColor = 0;
    bool backgroundColorDefined = false;
    bool bold = false;
    bool boldDefined = false;
    QString fontName;
    bool fontNameDefined = false;
    int32_t fontSize = 0; // whole points
    bool fontSizeDefined = false;
    bool italic = false;
    bool italicDefined = false;
    int32_t scriptLevel = 0; // above 0 superscript, below 0 subscript
    bool scriptLevelDefined = false;
    bool strikeThrough = false;
    bool strikeThroughDefined = false;
    QString styleName;
    int32_t styleNumber = 0;
    FTColor textColor = 0;
    bool textColorDefined = false;
    bool underline = false;
    bool underlineDefined = false;
};

using RTFCharacterStylePtr = std::shared_ptr<RTFCharacterStyle>;
