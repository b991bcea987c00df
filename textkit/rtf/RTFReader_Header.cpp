// The RTF reader's header: where it ends, the preamble, the font and colour
// tables and the style sheet, and the look-ups by number.

#include "RTFReader.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFUtilities.h"

#include <algorithm>

using namespace RTFBytes;

namespace {

// The number after the first occurrence of the word that a number follows
// directly ("\f" in "\fnil\f2" gives 2); false when there is none.
bool findNumberedWord(QByteArrayView text, QByteArrayView word, QByteArrayView& number)
{
    // A hit without a number is not the end: the search resumes one byte further on. In "\fnil\f2"
    // the hit at 0 is followed by "n" and rejected, and the hit at 5 yields "2". This also keeps
    // "\f" from matching inside "\fcharset0".
    for (qsizetype at = indexOfCaseless(text, word); at >= 0; at = indexOfCaseless(text, word, at + 1)) {
        qsizetype k = at + word.size();
        const qsizetype start = k;
        if (k < text.size() && text[k] == '-') ++k;
        // The digits are counted from after the minus sign, so a lone "-" doesn't pass for a
        // number, while the view returned still includes the sign.
        const qsizetype digits = k;
        while (k < text.size() && isDigit(text[k]))
            ++k;
        if (k == digits) continue;
        // The result is a view into the caller's text, not a copy, and must not outlive it.
        number = text.sliced(start, k - start);
        return true;
    }
    return false;
}

// The digits directly after the word at position k; empty when none follow.
QByteArrayView digitsAfter(QByteArrayView text, qsizetype k)
{
    const qsizetype start = k;
    while (k < text.size() && isDigit(text[k]))
        ++k;
    return text.sliced(start, k - start);
}

// The text without its first occurrence of the word (exact bytes).
QByteArray withoutFirst(const QByteArray& text, const QByteArray& word)
{
    QByteArray out = text;
    if (const qsizetype at = out.indexOf(word); at >= 0) out.remove(at, word.size());
    return out;
}

// A font entry's name: the entry without its control words (each with its
// number and one blank), braces and semicolons.
QByteArray fontName(QByteArrayView entry)
{
    QByteArray name;
    name.reserve(entry.size());
    // The loop header has no increment because both paths advance i themselves: by the length of a
    // control word, or by one byte. "{\f0\fswiss Arial;}" leaves "Arial".
    for (qsizetype i = 0; i < entry.size();) {
        if (const qsizetype word = controlWordAt(entry, i); word > 0) {
            i += word;
            continue;
        }
        const char c = entry[i++];
        if (c != '{' && c != '}' && c != ';') name.append(c);
    }
    return trimmed(name).toByteArray();
}

// The colour of an entry's "\red", "\green" and "\blue" words written one
// after another; false when the entry has no such run.
bool findColor(QByteArrayView entry, FTColor& colour)
{
    const auto component = [](QByteArrayView digits) {
        // Components are limited to one byte, so that "\red300" gives 255 and cannot spill into
        // the neighbouring bits.
        return static_cast<FTColor>(std::clamp(integerValue(digits), 0, 255));
    };
    for (qsizetype at = indexOfCaseless(entry, "\\red"); at >= 0;
         at = indexOfCaseless(entry, "\\red", at + 1)) {
        qsizetype k = at + 4;
        const QByteArrayView red = digitsAfter(entry, k);
        k += red.size();
        // The three words must touch and stand in this order. If one is missing, the search goes
        // on from the next "\red" and does not piece a colour together from separate runs.
        if (red.isEmpty() || !startsWithCaseless(entry.sliced(k), "\\green")) continue;
        k += 6;
        const QByteArrayView green = digitsAfter(entry, k);
        k += green.size();
        if (green.isEmpty() || !startsWithCaseless(entry.sliced(k), "\\blue")) continue;
        k += 5;
        const QByteArrayView blue = digitsAfter(entry, k);
        if (blue.isEmpty()) continue;
        // Packs the colour as 0xRRGGBB: 255, 128 and 0 give 0xFF8000.
        colour = (component(red) << 16) | (component(green) << 8) | component(blue);
        return true;
    }
    return false;
}

// The style key and definition of a style-sheet entry: "s", "cs" or "ts"
// with the number of the first "\s", "\*\cs" or "\*\ts" word that a number
// follows, and everything after the number and one blank; false without one.
bool findStyleKey(QByteArrayView entry, QByteArray& key, QByteArray& definition)
{
    for (qsizetype at = entry.indexOf('\\'); at >= 0; at = entry.indexOf('\\', at + 1)) {
        QByteArray kind;
        qsizetype k = at + 1;
        // This also matches words such as "\sb120" or "\sl240", but there a letter follows the
        // "s", so the digit test below rejects them and the search moves on.
        if (k < entry.size() && asciiLower(entry[k]) == 's') {
            kind = "s";
            k += 1;
        } else if (startsWithCaseless(entry.sliced(k), "*\\cs") ||
                   startsWithCaseless(entry.sliced(k), "*\\ts")) {
            // At k stands "*", then a backslash, so the letter that tells "cs" from "ts" is at k +
            // 2. The four bytes skipped next are the rest of the word after the first backslash.
            kind = asciiLower(entry[k + 2]) == 'c' ? "cs" : "ts";
            k += 4;
        } else {
            continue;
        }
        const QByteArrayView digits = digitsAfter(entry, k);
        if (digits.isEmpty()) continue;
        k += digits.size();
        if (k < entry.size() && entry[k] == ' ') ++k;
        // The kind is part of the key, so paragraph style 1 and character style 1 don't collide.
        // "\s1\b Heading" gives the key "s1" and the definition "\b Heading".
        key = kind + digits.toByteArray();
        definition = entry.sliced(k).toByteArray();
        return true;
    }
    return false;
}

} // namespace

// Returns the offset just past the group that closes the header, or 0 when none of the table words
// occurs. One pass finds the highest-ranked word present, then braces are counted from there to
// the end of its group. If the text runs out first, its full size is returned and closed becomes
// false.
qsizetype RTFReader::findheaderEnd(QByteArrayView text, bool* closed)
{
    if (closed) *closed = true;
    // The first of these words that occurs at all decides, wherever it stands.
    static const QByteArrayView words[] = {"\\*\\generator", "\\*\\rsidtbl", "\\*\\revtbl", "\\*\\listtable",
                                           "\\stylesheet",   "\\colortbl",   "\\filetbl",   "\\fonttbl"};
    constexpr size_t count = std::size(words);
    qsizetype found[count];
    std::fill(std::begin(found), std::end(found), qsizetype(-1));
    size_t best = count;
    // An escaped backslash is text: "\\stylesheet" in a paragraph names no table.
    for (qsizetype at = text.indexOf('\\'); at >= 0 && best > 0; at = text.indexOf('\\', at + 1)) {
        if (at + 1 < text.size() && text.at(at + 1) == '\\') {
            // Together with the loop's own step this passes over both backslashes, so the second
            // one isn't taken for the start of a word.
            ++at;
            continue;
        }
        const QByteArrayView rest = QByteArrayView(text).sliced(at);
        // Only words ranked above the best so far are tried. With \fonttbl first and \stylesheet
        // later, best goes from 7 to 4; a \colortbl after that, ranked 5, is no longer looked at.
        // At rank 0 the outer loop stops, since nothing can beat it.
        for (size_t w = 0; w < best; ++w) {
            if (found[w] < 0 && startsWithCaseless(rest, words[w])) {
                found[w] = at;
                best = w;
            }
        }
    }
    if (best == count) return 0;
    // The word found already stands inside its group, whose opening brace lies before the starting
    // point, so the count begins at one.
    qsizetype depth = 1;
    for (qsizetype i = found[best]; i < text.size(); ++i) {
        if (text.at(i) == '{') {
            ++depth;
        } else if (text.at(i) == '}' && --depth == 0) {
            return i + 1;
        }
    }
    if (closed) *closed = false;
    return text.size();
}

// Splits the header into groups and hands each to a parser chosen by the word it starts with.
// Groups that start with another word stay in headerGroups but are not interpreted here.
void RTFReader::parseHeader()
{
    headerGroups = findGroups(header);
    for (const QByteArray& group : headerGroups) {
        const QByteArray element = stripGroup(group);
        if (startsWith(element, "\\rtf")) {
            parsePreamble(element);
        } else if (startsWith(element, "\\fonttbl")) {
            parseFonts(element);
        } else if (startsWith(element, "\\colortbl")) {
            parseColors(element);
        } else if (startsWith(element, "\\stylesheet")) {
            parseStyles(element);
        }
    }
}

void RTFReader::parsePreamble(const QByteArray& element)
{
    qsizetype position = 0;
    qsizetype start = 0;
    QByteArrayView token;
    QByteArray word;
    QByteArray parameter;
    // position is both where the search starts and where the token's end is written, which is what
    // moves the loop forward.
    while (findToken(element, position, start, position, token)) {
        parseCommand(token, word, parameter);
        const QByteArray key = asciiLower(word);
        // The preamble is read directly and not through the command dictionary, so words other
        // than these are ignored. If several character-set words occur, the last one decides
        // encoding.
        if (key == "\\uc") {
            currentStyleAttributes.unicodeSkipCount = numberOf(parameter);
        } else if (key == "\\ansi") {
            encoding = 0;
        } else if (key == "\\ansicpg") {
            codePage = numberOf(parameter);
        } else if (key == "\\mac") {
            encoding = 1;
        } else if (key == "\\pc") {
            encoding = 2;
        }
    }
}

void RTFReader::parseFonts(const QByteArray& element)
{
    RTFFont symbol;
    symbol.font = QStringLiteral("Symbol");
    symbol.characterSet = 77;
    // Entered before the table is read, so the symbol font exists even with an empty table. An
    // entry of the document with the same number replaces it.
    fonts[symbolFontNumber] = symbol;

    const QByteArray table = trimmed(withoutFirst(element, "\\fonttbl")).toByteArray();
    for (const QByteArray& piece : findGroups(table)) {
        const QByteArrayView entry = trimmed(piece);
        QByteArrayView number;
        // Fonts are looked up by number, so an entry without one could never be reached and is
        // skipped.
        if (entry.isEmpty() || !findNumberedWord(entry, "\\f", number)) continue;
        QByteArrayView characterSet;
        RTFFont font;
        if (findNumberedWord(entry, "\\fcharset", characterSet)) font.characterSet = numberOf(characterSet);
        const QByteArray name = fontName(entry);
        font.font = QString::fromUtf8(name);
        // Escaped bytes mean different characters in different character sets, which is why the
        // set is read before the name is converted.
        if (name.contains("\\'"))
            font.font = RTFUtilities::convertEscapedCharacters(font.font, font.characterSet);
        fonts[numberOf(number)] = font;
    }
}

void RTFReader::parseColors(const QByteArray& element)
{
    QByteArray table = trimmed(withoutFirst(element, "\\colortbl")).toByteArray();
    // The semicolon ends an entry, so without this the split would produce an empty last piece and
    // add a colour that the table does not have.
    if (table.endsWith(';')) table.chop(1);
    for (const QByteArray& piece : table.split(';')) {
        const QByteArrayView entry = trimmed(piece);
        FTColor colour = 0;
        // Colours are found by position, so an empty entry must take a place, as 0. The table
        // ";\red255\green0\blue0;" gives 0 at index 0 and 0xFF0000 at index 1.
        if (entry.isEmpty() || findColor(entry, colour)) colors.push_back(colour);
    }
}

void RTFReader::parseStyles(const QByteArray& element)
{
    QByteArray sheet = trimmed(withoutFirst(element, "\\stylesheet")).toByteArray();
    // Braces are dropped first, so that the semicolons alone divide the sheet into entries.
    sheet.replace('{', QByteArrayView()).replace('}', QByteArrayView());
    for (const QByteArray& piece : sheet.split(';')) {
        const QByteArrayView entry = trimmed(piece);
        if (entry.isEmpty()) continue;
        QByteArray key;
        QByteArray definition;
        if (!findStyleKey(entry, key, definition)) {
            key = "default";
            definition = entry.toByteArray();
        }
        if (const auto known = styleIndex.constFind(key); known != styleIndex.cend()) {
            // A repeated key overwrites the definition in place, so the positions held in
            // styleIndex stay valid.
            styles[known.value()].second = definition;
        } else {
            // The size before the append is the index the new entry will get, so this line has to
            // come before emplace_back.
            styleIndex.insert(key, static_cast<qsizetype>(styles.size()));
            styles.emplace_back(key, definition);
        }
    }
}

// Applies a paragraph style by replaying its definition through processCommand. Only the control
// words run; plain text in the definition, such as the style's name, is passed over. An unknown
// number or an empty definition changes nothing.
void RTFReader::processStyle(const QByteArray& parameter)
{
    QByteArray number = parameter;
    if (number.endsWith(' ')) number.chop(1);
    const QByteArray definition = lookUpStyle("s" + number);
    if (definition.isEmpty()) return;

    // Each word of the definition runs as if it stood in the document here.
    replayingStyle = true;
    // The search resumes at "at" itself and not one further, because the body has already moved it
    // past the word or the lone backslash.
    for (qsizetype at = definition.indexOf('\\'); at >= 0; at = definition.indexOf('\\', at)) {
        qsizetype k = at + 1;
        while (k < definition.size() && isAsciiLetter(definition.at(k)))
            ++k;
        if (k == at + 1) {
            ++at;
            continue;
        }
        const QByteArray word = definition.mid(at, k - at);
        const qsizetype digits = k;
        // A minus belongs to the word only when a digit follows: "\fi-360" runs as "\fi" with
        // "-360", while in "\b-x" the minus is left as text.
        if (k < definition.size() && definition.at(k) == '-' && k + 1 < definition.size() &&
            isDigit(definition.at(k + 1)))
            ++k;
        while (k < definition.size() && isDigit(definition.at(k)))
            ++k;
        const QByteArray value = definition.mid(digits, k - digits);
        if (k < definition.size() && definition.at(k) == ' ') ++k;
        processCommand(word, value);
        at = k;
    }
    // From here on \s works again; were the flag left set, command_s would ignore the document's
    // later style words.
    replayingStyle = false;
}

FTColor RTFReader::lookUpColor(int32_t n) const
{
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    // Numbers outside the table give 0.
    return n >= 0 && static_cast<size_t>(n) < colors.size() ? colors[static_cast<size_t>(n)] : 0;
}

RTFFont RTFReader::lookUpFont(int32_t n) const
{
    const auto entry = fonts.find(n);
    // The caller gets a font of its own through clone, so the entry in the table is not handed out
    // itself.
    return entry != fonts.end() ? entry->second.clone() : RTFFont();
}

QByteArray RTFReader::lookUpStyle(const QByteArray& key) const
{
    // findStyleKey builds its keys with a lower-case prefix, so the key is lowered to match. An
    // empty result stands for a missing style, which processStyle takes as nothing to do.
    const auto known = styleIndex.constFind(asciiLower(key));
    return known != styleIndex.cend() ? styles[static_cast<size_t>(known.value())].second : QByteArray();
}
