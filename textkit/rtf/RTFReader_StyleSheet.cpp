// The RTF reader's style sheet as style descriptions.

#include "RTFReader.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFUtilities.h"

#include <cmath>
#include <type_traits>

using namespace RTFBytes;

namespace {

// One control word measured in place: wordItemAt fills it without copying any text, and
// controlPartEnd uses the parts of the last word to decide how much of it can be given up to the
// style's name.
struct WordItem
{
    qsizetype length = 0;     // 0: no word starts here
    qsizetype lettersEnd = 0; // after the letters
    bool minus = false;
    qsizetype digits = 0;
    bool blank = false;
};

// A backslash, letters, an optional number and one optional blank.
WordItem wordItemAt(QByteArrayView text, qsizetype p)
{
    // An item returned early keeps length 0, which tells the caller that the run of control words
    // ends at p.
    WordItem item;
    const qsizetype n = text.size();
    if (p >= n || text[p] != '\\') return item;
    qsizetype k = p + 1;
    while (k < n && isAsciiLetter(text[k]))
        ++k;
    if (k == p + 1) return item;
    item.lettersEnd = k;
    // A minus belongs to the word only when a digit follows it; in "\li-x" the word ends after
    // "li" and "-x" is left over.
    if (k + 1 < n && text[k] == '-' && isDigit(text[k + 1])) {
        item.minus = true;
        ++k;
    }
    const qsizetype digitsStart = k;
    while (k < n && isDigit(text[k]))
        ++k;
    item.digits = k - digitsStart;
    // Just one blank is taken. A second one starts no word, so it ends the run and falls to the
    // name's side.
    if (k < n && text[k] == ' ') {
        item.blank = true;
        ++k;
    }
    item.length = k - p;
    return item;
}

// Where the control words at the start of a definition end: the longest run
// of words that still leaves at least one character for the style's name.
qsizetype controlPartEnd(QByteArrayView definition)
{
    const qsizetype n = definition.size();
    qsizetype position = 0;
    qsizetype lastStart = 0;
    WordItem last;
    while (position < n) {
        const WordItem item = wordItemAt(definition, position);
        // The usual exit: for "\b\fs24 Heading" the words take 2 and 6 characters, so the name
        // starts at 8.
        if (item.length == 0) return position;
        lastStart = position;
        last = item;
        position += item.length;
    }
    if (n == 0) return 0;
    // Every character belongs to a word: the last word gives up as little as
    // keeps it a word, or goes whole to the name.
    if (last.blank || last.digits >= 2 || (last.digits == 1 && !last.minus)) return n - 1;
    // With a minus and a single digit, dropping the digit alone would strand the minus, so both
    // go: "\li-5" splits into "\li" and "-5".
    if (last.digits == 1) return last.lettersEnd;
    // Without a number, a backslash and two letters can spare one letter: "\ql" becomes "\q" and
    // "l". A single-letter word such as "\b" cannot, so all of it becomes the name.
    return last.lettersEnd - lastStart >= 3 ? n - 1 : lastStart;
}

} // namespace

// The definitions are parsed anew on each call, so callers get fresh style objects every time.
std::vector<std::shared_ptr<RTFParagraphStyle>> RTFReader::getParagraphStyles() const
{
    return buildStyles<RTFParagraphStyle>(true);
}

std::vector<std::shared_ptr<RTFCharacterStyle>> RTFReader::getCharacterStyles() const
{
    return buildStyles<RTFCharacterStyle>(false);
}

// Style and the flag must agree: the flag picks the keys, while the type decides which setters are
// compiled in.
template <typename Style>
std::vector<std::shared_ptr<Style>> RTFReader::buildStyles(bool paragraphStyles) const
{
    std::vector<std::shared_ptr<Style>> result;
    for (const auto& [key, definition] : styles) {
        // The two selections cannot overlap, since a key such as "cs10" does not start with "s".
        const bool selected = paragraphStyles ? key.startsWith('s') : key.startsWith("cs");
        // A definition without anything after its number has no name to give.
        if (!selected || definition.isEmpty()) continue;

        QByteArray word;
        QByteArray number;
        parseCommand("\\" + key, word, number);
        const qsizetype split = controlPartEnd(definition);
        auto style = std::make_shared<Style>(QString::fromUtf8(trimmed(definition.sliced(split))));
        style->setStyleNumber(numberOf(number));
        // The list shares ownership of the style, so the attributes set below still reach the
        // stored object.
        result.push_back(style);

        for (const QByteArray& piece : definition.left(split).split(' ')) {
            const QByteArray command = trimmed(piece).toByteArray();
            // The blank closing the last word leaves an empty piece after the split, which is
            // dropped here.
            if (!command.startsWith('\\')) continue;
            QByteArray parameter;
            parseCommand(command, word, parameter);
            word = asciiLower(word);
            const int32_t value = numberOf(parameter);
            // Resolved at compile time, so the character style type needs none of these paragraph
            // setters. Line spacing is a multiple of 240: "\sl360" gives 1.5.
            if constexpr (std::is_same_v<Style, RTFParagraphStyle>) {
                if (word == "\\ql")
                    style->setAlignment(1);
                else if (word == "\\qc")
                    style->setAlignment(2);
                else if (word == "\\qr")
                    style->setAlignment(3);
                else if (word == "\\fi")
                    style->setFirstIndent(RTFUtilities::TWIPSToInches(value));
                else if (word == "\\sb")
                    style->setBeforeSpace(RTFUtilities::TWIPSToInches(value));
                else if (word == "\\sa")
                    style->setAfterSpace(RTFUtilities::TWIPSToInches(value));
                else if (word == "\\li")
                    style->setLeftMargin(RTFUtilities::TWIPSToInches(value));
                else if (word == "\\ri")
                    style->setRightMargin(RTFUtilities::TWIPSToInches(value));
                else if (word == "\\sl")
                    style->setLineSpacing(value / 240.0);
            }
            // These words apply to both kinds of style. Font sizes come in half points and are
            // rounded to whole ones, halves upwards: "\fs24" gives 12, "\fs25" gives 13.
            if (word == "\\cb")
                style->setBackgroundColor(lookUpColor(value));
            else if (word == "\\b")
                style->setBold(booleanValue(parameter));
            else if (word == "\\f")
                style->setFontName(lookUpFont(value).font);
            else if (word == "\\fs")
                style->setFontSize(static_cast<int32_t>(std::lround(value / 2.0)));
            else if (word == "\\i")
                style->setItalic(booleanValue(parameter));
            else if (word == "\\super")
                style->setScriptLevel(scriptValue(1, parameter));
            else if (word == "\\sub")
                style->setScriptLevel(scriptValue(-1, parameter));
            else if (word == "\\strike")
                style->setStrikeThrough(booleanValue(parameter));
            else if (word == "\\cf")
                style->setTextColor(lookUpColor(value));
            else if (word == "\\ul")
                style->setUnderline(booleanValue(parameter));
        }
    }
    return result;
}
