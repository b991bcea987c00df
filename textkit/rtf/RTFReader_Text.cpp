// The text side of the RTF reader: the token loop, "\u" and "\'" escapes,
// "\bin" data and symbol fields.

#include "RTFReader.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFUtilities.h"

#include <algorithm>
#include <array>
#include <optional>
#include <QChar>

using namespace RTFBytes;

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A line break stands for a word: "\null ", which ends the word before it,
// or, after a backslash, "par " after the text's own backslash (a paragraph
// end). These are the words' bytes where a token runs into one.
constexpr QByteArrayView kEscapedBreakWord{"\\par "};
constexpr QByteArrayView kEscapedBreakLetters{"par "};
constexpr QByteArrayView kStarBreakWord{"\\*\\null "};
constexpr QByteArrayView kStarEscapedBreakWord{"\\*\\par "};

// The bytes at which the tokenizer stops to look.
constexpr std::array<bool, 256> kTokenBytes = [] {
    std::array<bool, 256> bytes{};
    for (const char c : {'{', '}', '\\', '\r', '\n'})
        bytes[static_cast<unsigned char>(c)] = true;
    return bytes;
}();

// Whether the line break at i follows a backslash.
bool isEscapedBreak(QByteArrayView text, qsizetype i)
{
    return i > 0 && text[i - 1] == '\\';
}

// The bytes a line break at i is read as, in place of its own.
QByteArrayView breakWordAt(QByteArrayView text, qsizetype i)
{
    return isEscapedBreak(text, i) ? kEscapedBreakLetters : RTFReader::lineBreakWord;
}

// The token at a backslash, tried in the tokenizer's order: a line break
// after it or after "\*" or "\*\", a control word ("\*" prefix, letters,
// a number, one blank), "\\", "\{", "\}", "\'" with two hexadecimal digits,
// "\~", "\_", "\-". False when none matches.
bool tokenAtBackslash(QByteArrayView text, qsizetype i, qsizetype& end, QByteArrayView& bytes)
{
    const auto at = [&](qsizetype k) { return k < text.size() ? text.at(k) : '\0'; };
    const auto intoBreak = [&](qsizetype k, QByteArrayView word) {
        end = k + lineBreakLength(text, k);
        bytes = word;
        return true;
    };
    if (isLineBreak(at(i + 1))) return intoBreak(i + 1, kEscapedBreakWord);
    if (at(i + 1) == '*') {
        if (isLineBreak(at(i + 2))) return intoBreak(i + 2, kStarBreakWord);
        if (at(i + 2) == '\\' && isLineBreak(at(i + 3))) return intoBreak(i + 3, kStarEscapedBreakWord);
    }
    qsizetype size = controlWordAt(text, i);
    if (size == 0) {
        switch (at(i + 1)) {
        case '\\':
        case '{':
        case '}':
        case '~':
        case '_':
        case '-':
            size = 2;
            break;
        case '\'':
            size = isHexDigit(at(i + 2)) && isHexDigit(at(i + 3)) ? 4 : 0;
            break;
        default:
            break;
        }
    }
    if (size == 0) return false;
    end = i + size;
    bytes = text.sliced(i, size);
    return true;
}

// A place in the text as it is read: a byte of it, or the byte inWord of the
// word that a line break at `at` stands for.
struct Place
{
    qsizetype at = 0;
    qsizetype inWord = 0;
};

// The byte read at a place; the place is in the text.
char byteAt(QByteArrayView text, Place place)
{
    const char c = text[place.at];
    return isLineBreak(c) ? breakWordAt(text, place.at)[place.inWord] : c;
}

// The place of the next byte read.
Place nextPlace(QByteArrayView text, Place place)
{
    if (!isLineBreak(text[place.at])) return {place.at + 1, 0};
    if (place.inWord + 1 < breakWordAt(text, place.at).size()) return {place.at, place.inWord + 1};
    return {place.at + lineBreakLength(text, place.at), 0};
}

// Whether the bytes read from the place begin with "\null ".
bool atBreakWord(QByteArrayView text, Place place)
{
    if (place.at >= text.size()) return false;
    if (isLineBreak(text[place.at])) return place.inWord == 0 && !isEscapedBreak(text, place.at);
    return text.sliced(place.at).startsWith(RTFReader::lineBreakWord);
}

// The place after count fallback characters of a "\u" word: a "\'" escape
// is one, any other backslash with the byte after it, and a line break's
// word none. pastEnd tells when the text ends first.
Place skipFallbacks(QByteArrayView text, Place place, int32_t count, bool& pastEnd)
{
    const auto advance = [&](qsizetype bytes) {
        for (qsizetype k = 0; k < bytes && place.at < text.size(); ++k)
            place = nextPlace(text, place);
    };
    for (int32_t i = 0; i < count; ++i) {
        while (atBreakWord(text, place))
            advance(RTFReader::lineBreakWord.size());
        if (place.at >= text.size()) {
            pastEnd = true;
            break;
        }
        qsizetype taken = 1;
        if (byteAt(text, place) == '\\') {
            const Place after = nextPlace(text, place);
            taken = after.at < text.size() && byteAt(text, after) == '\'' ? 4 : 2;
        }
        advance(taken);
    }
    return place;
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

bool RTFReader::findToken(QByteArrayView text, qsizetype from, qsizetype& start, qsizetype& end,
                          QByteArrayView& bytes)
{
    // From is never an escaped line break: its word's letters are text.
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text.at(i);
        if (!kTokenBytes[static_cast<unsigned char>(c)]) continue;
        if (c == '\\') {
            if (!tokenAtBackslash(text, i, end, bytes)) continue;
        } else if (isLineBreak(c)) {
            end = i + lineBreakLength(text, i);
            bytes = lineBreakWord;
        } else {
            end = i + 1;
            bytes = text.sliced(i, 1);
        }
        start = i;
        return true;
    }
    return false;
}

void RTFReader::processText(QByteArrayView text)
{
    qsizetype position = 0;
    // What a token or fallback characters left of a line break's word: text
    // read before the one at position.
    QByteArrayView rest;
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArrayView token;
    QByteArray word;
    QByteArray parameter;
    while (!stopped && findToken(text, position, start, end, token)) {
        if (start > position || !rest.isEmpty()) {
            flushPendingSurrogate();
            takeText(rest, text.sliced(position, start - position));
        }
        addToSkipText(token);
        parseCommand(token, word, parameter);
        const int32_t count = processToken(word, parameter);
        bool pastEnd = false;
        Place place = skipFallbacks(text, {end, 0}, count, pastEnd);
        if (pastEnd)
            report(Problem::SkipPastEnd,
                   QStringLiteral("RTFReader.calculateSkip : The fallback characters of a "
                                  "\\u word run past the end of the text."));
        rest = {};
        position = place.at;
        // A line break's word begun, or the letters of an escaped one, are text.
        if (position < text.size() && isLineBreak(text.at(position)) &&
            (place.inWord > 0 || isEscapedBreak(text, position))) {
            rest = breakWordAt(text, position).sliced(place.inWord);
            position += lineBreakLength(text, position);
        }
    }
    if (stopped) return;
    flushPendingSurrogate();
    takeText(rest, text.sliced(position));
}

void RTFReader::takeText(QByteArrayView rest, QByteArrayView text)
{
    if (rest.isEmpty()) {
        lastText = text.toByteArray();
    } else {
        QByteArray joined;
        joined.reserve(rest.size() + text.size());
        lastText = std::move(joined.append(rest).append(text));
    }
    addPictureText(lastText);
    addToSkipText(lastText);
    // A group skipped unclosed holds the text to the end: none of it is shown.
    if (!skipping && !lastText.isEmpty()) Event_TextSegment(QString::fromUtf8(lastText));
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

std::optional<QByteArray> RTFReader::makeSubsitutions(QByteArrayView text)
{
    static const QByteArray fieldStart("{\\*\\fldinst");
    static const QByteArray symbolWord("symbol");
    static const QByteArray fontSwitch("\\\\f\"symbol\"\\\\s");

    qsizetype found = indexOfCaseless(text, fieldStart);
    if (found < 0) return std::nullopt;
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
            out.append(text.sliced(kept, found - kept));
            out.append("{\\f" + QByteArray::number(symbolFontNumber) + " \\fs" +
                       QByteArray::number(std::min<int64_t>(halfPoints, INT32_MAX)) + " \\uc0\\u" +
                       QByteArray::number(number) + " }");
            kept = close + 1;
            break;
        }
        found = close + 1 < text.size() ? indexOfCaseless(text, fieldStart, close + 1) : -1;
    }
    out.append(text.sliced(kept));
    return out;
}

bool RTFReader::startsWith(QByteArrayView text, QByteArrayView prefix)
{
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    return startsWithCaseless(text.sliced(begin), prefix);
}
