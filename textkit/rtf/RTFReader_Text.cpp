// The text side of the RTF reader: the token loop, "\u" and "\'" escapes,
// "\bin" data and symbol fields.

#include "RTFReader.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFUtilities.h"

#include <algorithm>
#include <QChar>

using namespace RTFBytes;

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The length of the token at a backslash, tried in the tokenizer's order: a
// control word ("\*" prefix, letters, a number, one blank), "\\", "\{", "\}",
// "\'" with two hexadecimal digits, "\~", "\_", "\-". 0 when none matches.
qsizetype tokenAtBackslash(QByteArrayView text, qsizetype i)
{
    if (const qsizetype word = controlWordAt(text, i); word > 0) return word;
    const auto at = [&](qsizetype k) { return k < text.size() ? text.at(k) : '\0'; };
    switch (at(i + 1)) {
    case '\\':
    case '{':
    case '}':
    case '~':
    case '_':
    case '-':
        return 2;
    case '\'':
        return isHexDigit(at(i + 2)) && isHexDigit(at(i + 3)) ? 4 : 0;
    default:
        return 0;
    }
}

// The RTF character set of a "\'" byte when the font names none.
int32_t fallbackCharacterSet(int32_t codePage, int32_t encoding)
{
    constexpr int32_t windows1252 = 0;
    constexpr int32_t macRoman = 77;
    constexpr int32_t codePage437 = 254;
    if (codePage == 1252) return windows1252;
    if (codePage == 10000) return macRoman;
    switch (encoding) {
    case 0:
        return windows1252;
    case 2:
        return codePage437;
    default:
        return macRoman;
    }
}

} // namespace

bool RTFReader::findToken(QByteArrayView text, qsizetype from, qsizetype& start, qsizetype& length)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '{' || c == '}') {
            start = i;
            length = 1;
            return true;
        }
        if (c != '\\') continue;
        const qsizetype size = tokenAtBackslash(text, i);
        if (size > 0) {
            start = i;
            length = size;
            return true;
        }
    }
    return false;
}

void RTFReader::processText(QByteArrayView text)
{
    qsizetype position = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    QByteArray word;
    QByteArray parameter;
    while (!stopped && findToken(text, position, start, length)) {
        const qsizetype end = start + length;
        if (start > position) {
            flushPendingSurrogate();
            takeText(text.sliced(position, start - position));
        }
        const QByteArrayView token = text.sliced(start, length);
        addToSkipText(token);
        parseCommand(token, word, parameter);
        const int32_t count = processToken(word, parameter);
        position = end + calculateSkip(text, end, count);
    }
    if (stopped) return;
    flushPendingSurrogate();
    if (position <= text.size()) takeText(text.sliced(position));
}

void RTFReader::takeText(QByteArrayView text)
{
    lastText = text.toByteArray();
    addPictureText(lastText);
    addToSkipText(lastText);
    // A group skipped unclosed holds the text to the end: none of it is shown.
    if (!skipping && !lastText.isEmpty()) Event_TextSegment(QString::fromUtf8(lastText));
}

qsizetype RTFReader::calculateSkip(QByteArrayView text, qsizetype position, int32_t count)
{
    qsizetype skip = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A line break is no text: the count goes on past the words that stand for one.
        while (text.sliced(position + skip).startsWith(lineBreakWord))
            skip += lineBreakWord.size();
        const qsizetype at = position + skip;
        if (at >= text.size()) {
            report(Problem::SkipPastEnd,
                   QStringLiteral("RTFReader.calculateSkip : The fallback characters of a "
                                  "\\u word run past the end of the text."));
            break;
        }
        qsizetype taken = 1;
        if (text.at(at) == '\\') taken = (at + 1 < text.size() && text.at(at + 1) == '\'') ? 4 : 2;
        skip += std::min(taken, text.size() - at);
    }
    return skip;
}

int32_t RTFReader::processUnicode(const QByteArray& parameter)
{
    int64_t code = numberOf(parameter);
    // RTF writes code points above 32767 as negative numbers.
    if (code < 0) code += 65536;

    const bool inRange = code >= 0 && code <= 0x10FFFF;
    const char32_t point = inRange ? static_cast<char32_t>(code) : kReplacement;
    QString character;
    if (inRange && QChar::isLowSurrogate(point) && pendingHighSurrogate != 0) {
        const QChar pair[2] = {QChar(pendingHighSurrogate), QChar(static_cast<char16_t>(point))};
        pendingHighSurrogate = 0;
        character = QString(pair, 2);
    } else {
        flushPendingSurrogate();
        if (inRange && QChar::isHighSurrogate(point)) {
            pendingHighSurrogate = static_cast<char16_t>(point);
        } else if (!inRange || QChar::isSurrogate(point) || QChar::isNonCharacter(point)) {
            report(Problem::NoCharacter,
                   QStringLiteral("RTFReader.processUnicode : \\u%1 is no character; U+FFFD stands for it.")
                       .arg(QString::fromLatin1(parameter.trimmed())));
            character = QString(QChar(kReplacement));
        } else {
            character = QString::fromUcs4(&point, 1);
        }
    }
    if (!character.isEmpty()) Event_TextSegment(character);
    return currentStyleAttributes.unicodeSkipCount;
}

void RTFReader::flushPendingSurrogate()
{
    if (pendingHighSurrogate == 0) return;
    pendingHighSurrogate = 0;
    report(Problem::NoCharacter, QStringLiteral("RTFReader.processUnicode : A \\u high surrogate without its "
                                                "low half; U+FFFD stands for it."));
    Event_TextSegment(QString(QChar(kReplacement)));
}

void RTFReader::processEscapedCharacter(int32_t code)
{
    flushPendingSurrogate();
    const RTFFont& font = getCurrentStyle().font;
    const int32_t characterSet =
        font.hasCharSet() ? font.characterSet : fallbackCharacterSet(codePage, encoding);
    Event_EscapedCharacter(RTFUtilities::convertEncoding(code, characterSet));
}

// ---- "\bin" data --------------------------------------------------------------

QByteArray RTFReader::convertBinaryCommands(const QByteArray& text)
{
    static const QByteArray word("\\bin");
    qsizetype pos = indexOfCaseless(text, word);
    if (pos < 0) return text;
    QByteArray out;
    out.reserve(text.size() * 2);
    qsizetype last = 0;
    QByteArray digits;
    while (pos >= 0) {
        if (isBinCommand(text, pos, digits)) {
            out.append(QByteArrayView(text).sliced(last, pos - last));
            pos += word.size() + digits.size() + 1;
            bool clamped = false;
            const int64_t size = integerValue(digits, &clamped);
            const qsizetype left = std::max<qsizetype>(0, text.size() - pos);
            if (clamped || size > left) {
                report(Problem::BinarySize,
                       QStringLiteral("RTFReader.convertBinaryCommands : \\bin%1 claims more "
                                      "than the %2 bytes left; its data is cut to them.")
                           .arg(QString::fromLatin1(digits))
                           .arg(left));
            }
            const qsizetype taken = std::min<int64_t>(size, left);
            out.append(' ');
            out.append(RTFUtilities::binaryToHex(text.mid(pos, taken)).toLatin1());
            pos += taken;
            last = pos;
        } else {
            pos += word.size();
        }
        pos = pos < text.size() ? indexOfCaseless(text, word, pos) : -1;
    }
    if (last < text.size()) out.append(QByteArrayView(text).sliced(last));
    return out;
}

bool RTFReader::isBinCommand(const QByteArray& text, qsizetype position, QByteArray& digits)
{
    digits.clear();
    qsizetype before = position - 1;
    while (before >= 0 && text.at(before) == '\f')
        --before;
    // At the start, or after an escaped backslash, "\bin" is no word.
    if (before < 0 || text.at(before) == '\\') return false;
    qsizetype end = position + 4;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    digits = text.mid(position + 4, end - position - 4);
    return integerValue(digits) > 0;
}

// ---- Symbol fields -------------------------------------------------------------

QByteArray RTFReader::makeSubsitutions(const QByteArray& text)
{
    static const QByteArray fieldStart("{\\*\\fldinst");
    static const QByteArray symbolWord("symbol");
    static const QByteArray fontSwitch("\\\\f\"symbol\"\\\\s");

    qsizetype found = indexOfCaseless(text, fieldStart);
    if (found < 0) return text;
    QByteArray out;
    out.reserve(text.size());
    qsizetype kept = 0;
    while (found >= 0) {
        const qsizetype close = text.indexOf('}', found + fieldStart.size());
        if (close < 0) break;
        QByteArray instruction;
        for (qsizetype i = found + fieldStart.size(); i < close; ++i) {
            if (!isSpace(text.at(i))) instruction.append(text.at(i));
        }
        // SYMBOL, the character's number, \\f "Symbol", \\s and the size in points.
        for (qsizetype at = indexOfCaseless(instruction, symbolWord); at >= 0;
             at = indexOfCaseless(instruction, symbolWord, at + 1)) {
            qsizetype k = at + symbolWord.size();
            const qsizetype codeStart = k;
            while (k < instruction.size() && isDigit(instruction.at(k)))
                ++k;
            if (k == codeStart || !startsWithCaseless(QByteArrayView(instruction).sliced(k), fontSwitch))
                continue;
            const QByteArrayView code = QByteArrayView(instruction).sliced(codeStart, k - codeStart);
            k += fontSwitch.size();
            const qsizetype sizeStart = k;
            while (k < instruction.size() && isDigit(instruction.at(k)))
                ++k;
            if (k == sizeStart) continue;

            const int64_t halfPoints =
                2 * static_cast<int64_t>(numberOf(instruction.mid(sizeStart, k - sizeStart)));
            const int32_t unit = RTFUtilities::convertSymbolToUTFPointCode(numberOf(code));
            int32_t number = unit;
            if (unit > 32768 && unit <= 65535)
                number = unit - 65536;
            else if (unit < 0 || unit > 65535)
                number = kReplacement - 65536;
            out.append(QByteArrayView(text).sliced(kept, found - kept));
            out.append("{\\f" + QByteArray::number(symbolFontNumber) + " \\fs" +
                       QByteArray::number(std::min<int64_t>(halfPoints, INT32_MAX)) + " \\uc0\\u" +
                       QByteArray::number(number) + " }");
            kept = close + 1;
            break;
        }
        found = close + 1 < text.size() ? indexOfCaseless(text, fieldStart, close + 1) : -1;
    }
    out.append(QByteArrayView(text).sliced(kept));
    return out;
}

bool RTFReader::startsWith(QByteArrayView text, QByteArrayView prefix)
{
    qsizetype begin = 0;
    while (begin < text.size() && isSpace(text[begin]))
        ++begin;
    return startsWithCaseless(text.sliced(begin), prefix);
}
