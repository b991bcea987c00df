// The RTF reader's control words: the dictionary and its handlers.

#include "RTFReader.h"
#include "textkit/rtf/RTFBytes.h"

#include <algorithm>
#include <cmath>

using namespace RTFBytes;

namespace {

// A parameter for a log line, cut short when it is long.
QString excerpt(QByteArrayView parameter)
{
    // Blanks go first so they don't use up the 40 characters. std::min keeps the length within the
    // view, because first() must not be asked for more than is there.
    const QByteArrayView number = trimmed(parameter);
    return QString::fromLatin1(number.first(std::min<qsizetype>(number.size(), 40)));
}

} // namespace

// Rebuilds the table that links a control word to its handler. Keys carry their leading backslash;
// the two braces stand bare, so groups are dispatched in the same way as words. In the source,
// "\\\\" is the two-character escape for a literal backslash. A new word needs a row here as well
// as a handler with the common (word, parameter) signature.
void RTFReader::createCommandDictionary()
{
    commandDictionary.clear();
    const std::pair<const char*, HandleCommand> entries[] = {
        {"{", &RTFReader::command_Openbrace},
        {"}", &RTFReader::command_close_brace},
        {"\\\\", &RTFReader::command_esc_backslash},
        {"\\{", &RTFReader::command_esc_Openbrace},
        {"\\}", &RTFReader::command_esc_close_brace},
        {"\\~", &RTFReader::command_esc_tidle},
        {"\\_", &RTFReader::command_esc_underscore},
        {"\\-", &RTFReader::command_esc_dash},
        {"\\tab", &RTFReader::command_tab},
        {"\\lquote", &RTFReader::command_lquote},
        {"\\rquote", &RTFReader::command_rquote},
        {"\\ldblquote", &RTFReader::command_ldblquote},
        {"\\rdblquote", &RTFReader::command_rdblquote},
        {"\\par", &RTFReader::command_par},
        {"\\pard", &RTFReader::command_pard},
        {"\\plain", &RTFReader::command_plain},
        {"\\b", &RTFReader::command_b},
        {"\\i", &RTFReader::command_i},
        {"\\ul", &RTFReader::command_ul},
        {"\\ulnone", &RTFReader::command_ulnone},
        {"\\strike", &RTFReader::command_strike},
        {"\\super", &RTFReader::command_super},
        {"\\sub", &RTFReader::command_sub},
        {"\\nosupersub", &RTFReader::command_nosupersub},
        {"\\f", &RTFReader::command_f},
        {"\\fs", &RTFReader::command_fs},
        {"\\cf", &RTFReader::command_cf},
        {"\\cb", &RTFReader::command_cb},
        {"\\cs", &RTFReader::command_cs},
        {"\\uc", &RTFReader::command_uc},
        {"\\s", &RTFReader::command_s},
        {"\\ql", &RTFReader::command_ql},
        {"\\qc", &RTFReader::command_qc},
        {"\\qr", &RTFReader::command_qr},
        {"\\qf", &RTFReader::command_qf},
        {"\\li", &RTFReader::command_li},
        {"\\ri", &RTFReader::command_ri},
        {"\\fi", &RTFReader::command_fi},
        {"\\sb", &RTFReader::command_sb},
        {"\\sa", &RTFReader::command_sa},
        {"\\sl", &RTFReader::command_sl},
        {"\\cbpat", &RTFReader::command_cbpat},
        {"\\tx", &RTFReader::command_tx},
        {"\\page", &RTFReader::command_page},
        {"\\pagebb", &RTFReader::command_pagebb},
        {"\\paperw", &RTFReader::command_paperw},
        {"\\paperh", &RTFReader::command_paperh},
        {"\\margl", &RTFReader::command_margl},
        {"\\margr", &RTFReader::command_margr},
        {"\\margt", &RTFReader::command_margt},
        {"\\margb", &RTFReader::command_margb},
        {"\\pict", &RTFReader::command_pict},
        {"\\picw", &RTFReader::command_picw},
        {"\\pich", &RTFReader::command_pich},
        {"\\pngblip", &RTFReader::command_pngblip},
        {"\\jpegblip", &RTFReader::command_jpegblip},
        {"\\macpict", &RTFReader::command_macpict},
        {"\\emfblip", &RTFReader::command_emfblip},
        {"\\pmmetafile", &RTFReader::command_pmmetafile},
        {"\\wmetafile", &RTFReader::command_wmetafile},
        {"\\dibitmap", &RTFReader::command_dibitmap},
        {"\\wbitmap", &RTFReader::command_wbitmap},
    };
    // Rows go through addCommandItem and not straight into the dictionary, so that their keys get
    // the lower-case form.
    for (const auto& [word, handler] : entries)
        addCommandItem(word, handler);
}

// Stores the handler under the lower-case spelling, so a look-up has to lower its word first. Two
// words that differ only in case would share one entry.
void RTFReader::addCommandItem(const QByteArray& word, HandleCommand handler)
{
    commandDictionary.insert(asciiLower(word), handler);
}

// Turns a parameter into a 32-bit number for the handlers. An oversized number is not an error
// that stops the reader: integerValue sets the flag, the problem is reported, and the substituted
// value is returned like any other.
int32_t RTFReader::numberOf(QByteArrayView parameter) const
{
    bool clamped = false;
    const int32_t value = integerValue(parameter, &clamped);
    if (clamped) {
        report(Problem::GiantNumber,
               QStringLiteral("RTFReader.numberOf : The number %1 is beyond the 32-bit range; %2 is used.")
                   .arg(excerpt(parameter))
                   .arg(value));
    }
    return value;
}

// Reads a toggle word's parameter. A bare word switches on and only the number zero switches off:
// "\b" gives true, "\b1" gives true, "\b0" gives false.
bool RTFReader::booleanValue(const QByteArray& parameter) const
{
    // The emptiness test comes first, so that a bare word counts as on without being read as a
    // number.
    return trimmed(parameter).isEmpty() || numberOf(parameter) != 0;
}

// Gives the script level for \super (level 1) and \sub (level -1). The parameter works only as a
// switch: "\sub" and "\sub5" both give -1, while "\sub0" gives 0, the normal line.
int32_t RTFReader::scriptValue(int32_t level, const QByteArray& parameter) const
{
    if (trimmed(parameter).isEmpty()) return level;
    return numberOf(parameter) == 0 ? 0 : level;
}

// ---- Groups and escapes -------------------------------------------------------

void RTFReader::command_Openbrace(const QByteArray&, const QByteArray&)
{
    processGroupStart();
}

void RTFReader::command_close_brace(const QByteArray&, const QByteArray&)
{
    processGroupEnd();
}

void RTFReader::command_esc_backslash(const QByteArray&, const QByteArray&)
{
    // A surrogate half still waiting for its partner belongs before this character, so it is
    // flushed before the event. The handlers below that emit text or special characters keep the
    // same order; swapping the two calls would put characters out of sequence.
    flushPendingSurrogate();
    Event_EscapedCharacter(QStringLiteral("\\"));
}

void RTFReader::command_esc_Openbrace(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_EscapedCharacter(QStringLiteral("{"));
}

void RTFReader::command_esc_close_brace(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_EscapedCharacter(QStringLiteral("}"));
}

void RTFReader::command_esc_tidle(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    // Has an event of its own instead of a text segment, so the receiver can tell this space from
    // an ordinary one.
    Event_NonbreakingSpace();
}

void RTFReader::command_esc_underscore(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_NonbreakingHyphen();
}

void RTFReader::command_esc_dash(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    // Marks a place where a word may be broken; it is passed on as a point and not as a visible
    // hyphen.
    Event_HyphenationPoint();
}

// ---- Text words -------------------------------------------------------------------

void RTFReader::command_tab(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    // The tab travels as ordinary text, so it reaches the receiver through the same event as other
    // text segments.
    Event_TextSegment(QStringLiteral("\t"));
}

void RTFReader::command_lquote(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    // Left and right single quotes both become the straight apostrophe, so the direction of the
    // quote is not kept. The double quotes below are treated alike.
    Event_TextSegment(QStringLiteral("'"));
}

void RTFReader::command_rquote(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_TextSegment(QStringLiteral("'"));
}

void RTFReader::command_ldblquote(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_TextSegment(QStringLiteral("\""));
}

void RTFReader::command_rdblquote(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_TextSegment(QStringLiteral("\""));
}

// Ends the paragraph. The event is raised while the paragraph attributes still describe the
// paragraph being closed.
void RTFReader::command_par(const QByteArray&, const QByteArray&)
{
    flushPendingSurrogate();
    Event_NewParagraph();
    // Cleared only after the event, so a break set by \page or \pagebb is still set when the
    // paragraph is announced, yet does not carry over to the next one. The other paragraph
    // attributes stay in force until changed or until \pard.
    currentParagraphAttributes.pageBreak = false;
}

// Touches paragraph attributes only; bold, font, colours and the like live in
// currentStyleAttributes and continue. Nothing is flushed because no text is emitted.
void RTFReader::command_pard(const QByteArray&, const QByteArray&)
{
    currentParagraphAttributes.reset();
}

// ---- Character words ----------------------------------------------------------------

void RTFReader::command_plain(const QByteArray&, const QByteArray&)
{
    // The counterpart of \pard for character attributes: alignment, margins and tab stops are left
    // as they are.
    currentStyleAttributes.reset();
}

void RTFReader::command_b(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.bold = booleanValue(parameter);
}

void RTFReader::command_i(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.italic = booleanValue(parameter);
}

void RTFReader::command_ul(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.underline = booleanValue(parameter);
}

void RTFReader::command_ulnone(const QByteArray&, const QByteArray&)
{
    currentStyleAttributes.underline = false;
}

void RTFReader::command_strike(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.strikeThrough = booleanValue(parameter);
}

void RTFReader::command_super(const QByteArray&, const QByteArray& parameter)
{
    // Superscript and subscript share one field, so they cannot be combined: "\super\sub" ends at
    // -1.
    currentStyleAttributes.scriptLevel = scriptValue(1, parameter);
}

void RTFReader::command_sub(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.scriptLevel = scriptValue(-1, parameter);
}

void RTFReader::command_nosupersub(const QByteArray&, const QByteArray&)
{
    currentStyleAttributes.scriptLevel = 0;
}

void RTFReader::command_f(const QByteArray&, const QByteArray& parameter)
{
    // A number that the font table lacks gives a default-constructed font and not the previous
    // one, since lookUpFont signals no failure.
    currentStyleAttributes.font = lookUpFont(numberOf(parameter));
}

void RTFReader::command_fs(const QByteArray&, const QByteArray& parameter)
{
    // The parameter counts half-points, so it is halved and rounded: "\fs24" gives 12 and "\fs25"
    // gives 13, because lround takes 12.5 away from zero. Dividing by 2.0 matters; integer
    // division would cut 12.5 down to 12 before the rounding.
    currentStyleAttributes.fontSize = static_cast<int32_t>(std::lround(numberOf(parameter) / 2.0));
}

void RTFReader::command_cf(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.textColor = lookUpColor(numberOf(parameter));
    // Colour 0 is a real value (black), so the colour alone cannot show whether one was chosen.
    // This flag does, and it is set whatever number was given.
    currentStyleAttributes.useForegroundColor = true;
}

void RTFReader::command_cb(const QByteArray&, const QByteArray& parameter)
{
    currentStyleAttributes.backgroundColor = lookUpColor(numberOf(parameter));
    currentStyleAttributes.useBackgroundColor = true;
}

void RTFReader::command_cs(const QByteArray&, const QByteArray& parameter)
{
    // Only the number is recorded. Unlike \s, this word does not replay a definition from the
    // style sheet.
    currentStyleAttributes.characterStyle = numberOf(parameter);
}

void RTFReader::command_uc(const QByteArray&, const QByteArray& parameter)
{
    // The number of fallback characters to skip after a Unicode character. It sits among the
    // character attributes, and parsePreamble sets the same field when the word occurs in the
    // header.
    currentStyleAttributes.unicodeSkipCount = numberOf(parameter);
}

// Applies a paragraph style by running its definition through processStyle, but only when
// applyStyles is on; otherwise the word has no effect.
void RTFReader::command_s(const QByteArray&, const QByteArray& parameter)
{
    if (!applyStyles) return;
    // A replayed definition comes back through the same handlers. Without this stop, a style 1
    // whose definition contains "\s1" would call processStyle again and again without end.
    if (replayingStyle) {
        report(Problem::StyleInStyle, QStringLiteral("RTFReader.command_s : A style definition names a style "
                                                     "(\\s%1); the word is ignored.")
                                          .arg(excerpt(parameter)));
        return;
    }
    processStyle(parameter);
}

// ---- Paragraph words ------------------------------------------------------------------

void RTFReader::command_ql(const QByteArray&, const QByteArray&)
{
    // The four alignment words write the same field, so the last one before the paragraph ends
    // decides.
    currentParagraphAttributes.alignment = RTFUtilities::RTFAlignment::Left;
}

void RTFReader::command_qc(const QByteArray&, const QByteArray&)
{
    currentParagraphAttributes.alignment = RTFUtilities::RTFAlignment::Center;
}

void RTFReader::command_qr(const QByteArray&, const QByteArray&)
{
    currentParagraphAttributes.alignment = RTFUtilities::RTFAlignment::Right;
}

void RTFReader::command_qf(const QByteArray&, const QByteArray&)
{
    currentParagraphAttributes.alignment = RTFUtilities::RTFAlignment::Full;
}

void RTFReader::command_li(const QByteArray&, const QByteArray& parameter)
{
    // Measurements are stored in the document's own unit, twips, without conversion: "\li720" is
    // 720 twips, or half an inch.
    currentParagraphAttributes.leftMargin = numberOf(parameter);
}

void RTFReader::command_ri(const QByteArray&, const QByteArray& parameter)
{
    currentParagraphAttributes.rightMargin = numberOf(parameter);
}

void RTFReader::command_fi(const QByteArray&, const QByteArray& parameter)
{
    // The sign is kept. A negative value such as "\fi-360" starts the first line to the left of
    // the others, which makes a hanging indent.
    currentParagraphAttributes.firstIndent = numberOf(parameter);
}

void RTFReader::command_sb(const QByteArray&, const QByteArray& parameter)
{
    currentParagraphAttributes.beforeSpace = numberOf(parameter);
}

void RTFReader::command_sa(const QByteArray&, const QByteArray& parameter)
{
    currentParagraphAttributes.afterspace = numberOf(parameter);
}

void RTFReader::command_sl(const QByteArray&, const QByteArray& parameter)
{
    currentParagraphAttributes.lineSpacing = numberOf(parameter);
}

void RTFReader::command_cbpat(const QByteArray&, const QByteArray& parameter)
{
    currentParagraphAttributes.backgroundColor = lookUpColor(numberOf(parameter));
}

void RTFReader::command_tx(const QByteArray&, const QByteArray& parameter)
{
    // Stops are appended in the order they are met, without sorting or removing duplicates.
    currentParagraphAttributes.tabStops.push_back(numberOf(parameter));
}

void RTFReader::command_page(const QByteArray&, const QByteArray&)
{
    // Raises no event by itself. The flag marks the current paragraph attributes and is seen when
    // the paragraph is announced; \par then clears it.
    currentParagraphAttributes.pageBreak = true;
}

void RTFReader::command_pagebb(const QByteArray&, const QByteArray&)
{
    currentParagraphAttributes.pageBreak = true;
}

// ---- Page words -----------------------------------------------------------------------

void RTFReader::command_paperw(const QByteArray&, const QByteArray& parameter)
{
    // Paper size and margins belong to the whole document, so they go to documentAttributes, which
    // neither \pard nor \plain resets here.
    documentAttributes.pageWidth = numberOf(parameter);
}

void RTFReader::command_paperh(const QByteArray&, const QByteArray& parameter)
{
    documentAttributes.pageHeight = numberOf(parameter);
}

void RTFReader::command_margl(const QByteArray&, const QByteArray& parameter)
{
    documentAttributes.leftMargin = numberOf(parameter);
}

void RTFReader::command_margr(const QByteArray&, const QByteArray& parameter)
{
    documentAttributes.rightMargin = numberOf(parameter);
}

void RTFReader::command_margt(const QByteArray&, const QByteArray& parameter)
{
    documentAttributes.topMargin = numberOf(parameter);
}

void RTFReader::command_margb(const QByteArray&, const QByteArray& parameter)
{
    documentAttributes.bottomMargin = numberOf(parameter);
}

// ---- Picture words --------------------------------------------------------------------

void RTFReader::command_pict(const QByteArray&, const QByteArray&)
{
    // Starts a picture. The group level is taken at the moment the word is met, so it is the level
    // of the group that holds the picture.
    pictureFlag = true;
    pictureStackLevel = getStackLevel();
    // Sizes from an earlier picture must not leak into this one, so both go back to zero until
    // \picw and \pich supply new ones.
    picw = 0;
    pich = 0;
}

void RTFReader::command_picw(const QByteArray&, const QByteArray& parameter)
{
    picw = numberOf(parameter);
}

void RTFReader::command_pich(const QByteArray&, const QByteArray& parameter)
{
    pich = numberOf(parameter);
}

void RTFReader::command_pngblip(const QByteArray&, const QByteArray&)
{
    // Positive codes name the picture kinds that are told apart: 1 for PNG, 2 for JPEG and 3 for
    // \macpict.
    pictureType = 1;
}

void RTFReader::command_jpegblip(const QByteArray&, const QByteArray&)
{
    pictureType = 2;
}

void RTFReader::command_macpict(const QByteArray&, const QByteArray&)
{
    pictureType = 3;
}

void RTFReader::command_emfblip(const QByteArray&, const QByteArray&)
{
    // The metafile and bitmap words from here on share the code -1, so once it is set the exact
    // format can no longer be told from pictureType.
    pictureType = -1;
}

void RTFReader::command_pmmetafile(const QByteArray&, const QByteArray&)
{
    pictureType = -1;
}

void RTFReader::command_wmetafile(const QByteArray&, const QByteArray&)
{
    pictureType = -1;
}

void RTFReader::command_dibitmap(const QByteArray&, const QByteArray&)
{
    pictureType = -1;
}

void RTFReader::command_wbitmap(const QByteArray&, const QByteArray&)
{
    pictureType = -1;
}
