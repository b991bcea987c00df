/*
 * Models RTF output as a tree of groups, each with its own formatting, text or picture, and
 * subgroups. A caller fills a context and adds subcontexts; colours and font names are then
 * gathered over the whole tree, and the RTF is produced by walking it again with a writer that
 * translates names and colours into numbers. The gathering must cover whatever the output asks
 * numbers for, so a new colour or font attribute belongs in both. Copying and comparing work on
 * one shared set of attributes and leave the tree and its content aside.
 */
#include "textkit/rtf/RTFContext.h"

#include "framework/Dictionary.h"
#include "framework/EndOfLine.h"
#include "framework/Variant.h"
#include "textkit/rtf/RTFWords.h"
#include "textkit/rtf/RTFWriter.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// An alignment outside the four cases gives an empty string, which adds nothing to the output.
QString alignmentWord(RTFUtilities::RTFAlignment alignment)
{
    using RTFUtilities::RTFAlignment;
    switch (alignment) {
    case RTFAlignment::Left:
        return QStringLiteral("\\ql ");
    case RTFAlignment::Center:
        return QStringLiteral("\\qc ");
    case RTFAlignment::Right:
        return QStringLiteral("\\qr ");
    case RTFAlignment::Full:
        return QStringLiteral("\\qf ");
    default:
        return {};
    }
}

// Style and font names count as the same when they differ only in case.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void RTFContext::addTabStop(double position)
{
    tabstops.push_back(position);
}

// Takes over the same attributes that Operator_Compare checks, so a copy compares equal to its
// source; an attribute added to one belongs in the other. Text, picture, tab stops, margins, line
// spacing, script level and subgroups stay as they are in the target.
void RTFContext::copyAttributes(const RTFContext& source)
{
    afterSpace = source.afterSpace;
    alignment = source.alignment;
    backgroundColor = source.backgroundColor;
    beforeSpace = source.beforeSpace;
    bold = source.bold;
    characterStyleName = source.characterStyleName;
    font = source.font;
    fontSize = source.fontSize;
    paragraphBackgroundColor = source.paragraphBackgroundColor;
    foregroundColor = source.foregroundColor;
    italic = source.italic;
    pageBreak = source.pageBreak;
    paragraphStyleName = source.paragraphStyleName;
    plain = source.plain;
    strikeThrough = source.strikeThrough;
    underline = source.underline;
    useBackgroundColor = source.useBackgroundColor;
    useForegroundColor = source.useForegroundColor;
    useParagraphBackgroundColor = source.useParagraphBackgroundColor;
}

// Describes this level only, without its subgroups. A picture is merely mentioned, since its data
// would swamp the listing.
QString RTFContext::dump() const
{
    QStringList lines;
    if (bold) lines << u"bold"_s;
    if (italic) lines << u"italic"_s;
    if (plain) lines << u"plain"_s;
    if (strikeThrough) lines << u"strikethrough"_s;
    if (underline) lines << u"underline"_s;
    if (!pictData.isEmpty()) lines << u"picture"_s;
    lines << u"font = "_s + font;
    lines << u"font size = "_s + QString::number(fontSize);
    lines << u"before space = "_s + Variant::NumberToText(beforeSpace);
    lines << u"after space = "_s + Variant::NumberToText(afterSpace);
    lines << u"alignment = "_s + QString::number(static_cast<int32_t>(alignment));
    lines << u"character style name = "_s + characterStyleName;
    lines << u"paragraph style name = "_s + paragraphStyleName;
    lines << u"text = "_s + text;

    QString result;
    for (const QString& line : lines)
        result += u"  "_s + line + EndOfLine();
    return result;
}

void RTFContext::findColors(Dictionary& colours) const
{
    // The flags decide, not the values, so a colour that is stored but not in use takes no place
    // in the table.
    if (useBackgroundColor) colours.SetValue(RTFUtilities::colorToString(backgroundColor), QString());
    if (useForegroundColor) colours.SetValue(RTFUtilities::colorToString(foregroundColor), QString());
    if (useParagraphBackgroundColor)
        colours.SetValue(RTFUtilities::colorToString(paragraphBackgroundColor), QString());
    for (const auto& group : contextList)
        group->findColors(colours);
}

void RTFContext::findFontNames(Dictionary& fonts) const
{
    if (!font.isEmpty()) fonts.SetValue(font, QString());
    for (const auto& group : contextList)
        group->findFontNames(fonts);
}

QString RTFContext::getRTF(RTFWriter& writer) const
{
    QStringList pieces;
    if (pageBreak) pieces << u"\\pagebb"_s;
    // Style words come ahead of the direct formatting, so a reader that applies words in order
    // lets the direct settings have the last say.
    if (!paragraphStyleName.isEmpty()) pieces << writer.getParagraphStyle(paragraphStyleName);
    if (!characterStyleName.isEmpty()) pieces << writer.getCharacterStyle(characterStyleName);
    pieces << alignmentWord(alignment);
    if (beforeSpace > 0) pieces << RTFWords::twips("\\sb"_L1, beforeSpace);
    if (afterSpace > 0) pieces << RTFWords::twips("\\sa"_L1, afterSpace);
    if (lineSpacing > 0) pieces << RTFWords::lineSpacing(lineSpacing);
    // Margins and the first indent are written for any value but 0, since they may be negative, as
    // in a hanging indent; the spacings above need a positive one.
    if (leftMargin != 0) pieces << RTFWords::twips("\\li"_L1, leftMargin);
    if (rightMargin != 0) pieces << RTFWords::twips("\\ri"_L1, rightMargin);
    if (firstIndent != 0) pieces << RTFWords::twips("\\fi"_L1, firstIndent);
    if (useParagraphBackgroundColor)
        pieces << u"\\cbpat"_s + writer.getColorNumber(paragraphBackgroundColor) + u' ';
    if (!font.isEmpty()) pieces << writer.getFontNumber(font) + u' ';
    if (fontSize > 0) pieces << u"\\fs"_s + QString::number(fontSize * 2) + u' ';
    if (bold) pieces << u"\\b "_s;
    if (italic) pieces << u"\\i "_s;
    if (underline) pieces << u"\\ul "_s;
    if (strikeThrough) pieces << u"\\strike "_s;
    if (useForegroundColor) pieces << u"\\cf"_s + writer.getColorNumber(foregroundColor) + u' ';
    if (useBackgroundColor) {
        // One number serves both background words: with number 3 the piece is "\chshdng0\chcbpat3
        // \cb3 ".
        const QString number = writer.getColorNumber(backgroundColor);
        pieces << u"\\chshdng0\\chcbpat"_s + number + u" \\cb"_s + number + u' ';
    }
    if (scriptLevel < 0) pieces << u"\\sub "_s;
    if (scriptLevel > 0) pieces << u"\\super "_s;
    for (const double stop : tabstops)
        pieces << RTFWords::twips("\\tx"_L1, stop);
    // A picture takes the place of the text. Either goes out as it stands, without escaping here,
    // so it must already be in RTF form.
    pieces << (pictData.isEmpty() ? text : pictData);
    // The braces end a subgroup's formatting with the group, so it does not reach the next one.
    // Subgroups follow this level's own text, in the order they were added.
    for (const auto& group : contextList)
        pieces << u'{' + group->getRTF(writer) + u'}';
    return pieces.join(QString());
}

// The tree and the caller share the new group, so what the caller fills in later appears in the
// output. Nothing is copied from this context; copyAttributes does that when wanted.
RTFContextPtr RTFContext::newSubcontext()
{
    auto group = std::make_shared<RTFContext>();
    contextList.push_back(group);
    return group;
}

// Answers 0 for equal and -1 for different. It gives no order, so it cannot serve for sorting.
int32_t RTFContext::Operator_Compare(const RTFContext& other) const
{
    const QChar tab(u'\t');
    // Two single characters count as equal when either is a tab, whatever their formatting: a tab
    // and "a" give 0, but a tab and "ab" go on to the full comparison.
    if (text.size() == 1 && other.text.size() == 1 && (text.at(0) == tab || other.text.at(0) == tab))
        return 0;

    const bool equal =
        afterSpace == other.afterSpace && alignment == other.alignment &&
        backgroundColor == other.backgroundColor && beforeSpace == other.beforeSpace && bold == other.bold &&
        sameText(characterStyleName, other.characterStyleName) && sameText(font, other.font) &&
        fontSize == other.fontSize && paragraphBackgroundColor == other.paragraphBackgroundColor &&
        foregroundColor == other.foregroundColor && italic == other.italic && pageBreak == other.pageBreak &&
        sameText(paragraphStyleName, other.paragraphStyleName) && plain == other.plain &&
        strikeThrough == other.strikeThrough && underline == other.underline &&
        useBackgroundColor == other.useBackgroundColor && useForegroundColor == other.useForegroundColor &&
        useParagraphBackgroundColor == other.useParagraphBackgroundColor;
    return equal ? 0 : -1;
}

// Subscript and superscript share the level and the font size, so the later call wins. A size of 0
// leaves the size word out of the RTF.
void RTFContext::setSubscript(int32_t size)
{
    scriptLevel = -1;
    fontSize = size;
}

void RTFContext::setSuperscript(int32_t size)
{
    scriptLevel = 1;
    fontSize = size;
}
