#include "textkit/rtf/RTFWords.h"

using namespace Qt::Literals::StringLiterals;

namespace RTFWords {

namespace {

QString twoHexDigits(char16_t unit)
{
    return QString::number(unit, 16).toUpper().rightJustified(2, u'0');
}

// A "\u" word takes a signed 16-bit number; units above 32768 go negative.
QString unicodeWord(char16_t unit)
{
    const int value = unit > 32768 ? unit - 65536 : unit;
    return u"\\uc0\\u"_s + QString::number(value) + u' ';
}

} // namespace

QString escapedText(const QString& text, bool inName)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}')
            escaped += u'\\' + QString(character);
        else if (inName && unit == u';')
            escaped += u"\\'3B"_s;
        else if (unit < 0x80)
            escaped += character;
        else if (unit >= 0xA0 && unit <= 0xFF)
            // U+0080-U+009F stay "\u" words: readers take "\'80"-"\'9F" for
            // code page 1252 characters.
            escaped += u"\\'"_s + twoHexDigits(unit);
        else
            escaped += unicodeWord(unit);
    }
    return escaped;
}

} // namespace RTFWords
