/*
 * Records a document as a list of paragraph contexts and turns it into RTF on request. Setters
 * write to whatever getContext returns: the open group if there is one, otherwise the current
 * paragraph. getRTF first gathers the fonts and colours in use, then writes the tables, which puts
 * numbers into fontList and colorList. Styles and paragraphs are written after that and receive
 * this writer, through which those numbers can be looked up, so the order of the steps in getRTF
 * matters.
 */
#include "textkit/rtf/RTFWriter.h"

#include "framework/Exceptions.h"
#include "textkit/rtf/RTFWords.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first match wins when two styles share a name, and null entries are passed over. The
// returned pointer is borrowed from the list, which keeps the ownership.
template <typename Style>
Style* findStyle(const std::vector<std::shared_ptr<Style>>& styles, const QString& name)
{
    const auto found = std::find_if(styles.begin(), styles.end(), [&name](const auto& style) {
        return style && style->getStyleName().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == styles.end() ? nullptr : found->get();
}

} // namespace

// currentContext is initialized from defaultContext, so the latter must stay declared first in the
// class. Both then point to one object until newParagraph is called.
RTFWriter::RTFWriter() : defaultContext(std::make_shared<RTFContext>()), currentContext(defaultContext) {}

// ---- Document: styles and page ---------------------------------------------

void RTFWriter::addCharacterStyle(const RTFCharacterStylePtr& style)
{
    // The style object stays shared with the caller, and getRTF stores a number in it. A null
    // pointer is accepted here and skipped by the later steps.
    characterStyles.push_back(style);
}

void RTFWriter::addParagraphStyle(const RTFParagraphStylePtr& style)
{
    paragraphStyles.push_back(style);
}

void RTFWriter::setPageSize(double width, double height)
{
    // Inches become twips at once, so 8.5 by 11 is kept as 12240 by 15840.
    docAttributes.pageWidth = RTFUtilities::inchesToTWIPS(width);
    docAttributes.pageHeight = RTFUtilities::inchesToTWIPS(height);
}

void RTFWriter::setDocumentMargins(double left, double right, double top, double bottom)
{
    docAttributes.leftMargin = RTFUtilities::inchesToTWIPS(left);
    docAttributes.rightMargin = RTFUtilities::inchesToTWIPS(right);
    docAttributes.topMargin = RTFUtilities::inchesToTWIPS(top);
    docAttributes.bottomMargin = RTFUtilities::inchesToTWIPS(bottom);
}

// ---- Paragraphs and groups ---------------------------------------------------

void RTFWriter::newParagraph()
{
    currentContext = std::make_shared<RTFContext>();
    // The list and currentContext share the object, so setters called later still change the
    // paragraph already listed.
    contextList.push_back(currentContext);
    // Without this, setters would go on writing to a group of the previous paragraph.
    subcontext.reset();
}

void RTFWriter::startGroup()
{
    subcontext = currentContext->newSubcontext();
}

void RTFWriter::endGroup()
{
    // Only the writer's pointer is dropped; the next setter call reaches the paragraph itself
    // again. Calling this with no open group changes nothing.
    subcontext.reset();
}

RTFContext& RTFWriter::getContext()
{
    // The reference belongs to the open group or paragraph, so it should be used at once and not
    // kept across newParagraph, startGroup or endGroup.
    return subcontext ? *subcontext : *currentContext;
}

// ---- Formatting, text and pictures -------------------------------------------

void RTFWriter::addTabStop(double position)
{
    getContext().addTabStop(position);
}

void RTFWriter::setAfterSpace(double space)
{
    getContext().afterSpace = space;
}

void RTFWriter::setAlignment(RTFUtilities::RTFAlignment alignment)
{
    getContext().alignment = alignment;
}

void RTFWriter::setBackgroundColor(FTColor colour)
{
    getContext().backgroundColor = colour;
    // The flag records that a colour was chosen, which the value alone can't tell, since 0 is a
    // colour too.
    getContext().useBackgroundColor = true;
}

void RTFWriter::setBeforeSpace(double space)
{
    getContext().beforeSpace = space;
}

void RTFWriter::setBold()
{
    getContext().bold = true;
}

void RTFWriter::setCharacterStyle(const QString& name)
{
    getContext().characterStyleName = name;
}

void RTFWriter::setFirstIndent(double indent)
{
    getContext().firstIndent = indent;
}

void RTFWriter::setFont(const QString& name)
{
    getContext().font = name;
}

void RTFWriter::setFontSize(int32_t size)
{
    getContext().fontSize = size;
}

void RTFWriter::setForegroundColor(FTColor colour)
{
    getContext().foregroundColor = colour;
    // A separate flag again, so that text explicitly set to colour 0 differs from text with no
    // colour set.
    getContext().useForegroundColor = true;
}

void RTFWriter::setItalic()
{
    getContext().italic = true;
}

void RTFWriter::setLeftMargin(double indent)
{
    getContext().leftMargin = indent;
}

void RTFWriter::setLineSpacing(double factor)
{
    getContext().lineSpacing = factor;
}

void RTFWriter::setPageBreak()
{
    getContext().pageBreak = true;
}

void RTFWriter::setParagraphBackgroundColor(FTColor colour)
{
    getContext().paragraphBackgroundColor = colour;
    getContext().useParagraphBackgroundColor = true;
}

void RTFWriter::setParagraphStyle(const QString& name)
{
    getContext().paragraphStyleName = name;
}

void RTFWriter::setPicture(const QString& data)
{
    // Stored as given, unlike setText: escaping would put backslashes before the group's own
    // braces and make it plain text.
    getContext().pictData = data;
}

void RTFWriter::setPlain()
{
    getContext().plain = true;
}

void RTFWriter::setRightMargin(double indent)
{
    getContext().rightMargin = indent;
}

void RTFWriter::setStrikeThrough()
{
    getContext().strikeThrough = true;
}

void RTFWriter::setSubscript(int32_t size)
{
    getContext().setSubscript(size);
}

void RTFWriter::setSuperscript(int32_t size)
{
    getContext().setSuperscript(size);
}

void RTFWriter::setText(const QString& text)
{
    // Escaping happens on storing, so "a{b" is kept as "a\{b". Text that is already escaped would
    // have its backslashes doubled.
    getContext().text = RTFWords::escapedText(text);
}

void RTFWriter::setUnderline()
{
    getContext().underline = true;
}

// ---- Lookups -------------------------------------------------------------------

QString RTFWriter::getParagraphStyle(const QString& name)
{
    // The number read from the style is the one writeStylesheet gave it, so this lookup is
    // meaningful only once the stylesheet has been written.
    RTFParagraphStyle* style = findStyle(paragraphStyles, name);
    if (!style) return {};
    return u"\\s"_s + QString::number(style->getStyleNumber()) + u' ' + style->getAttributes(*this);
}

QString RTFWriter::getCharacterStyle(const QString& name)
{
    RTFCharacterStyle* style = findStyle(characterStyles, name);
    if (!style) return {};
    return u"\\cs"_s + QString::number(style->getStyleNumber()) + u' ' + style->getAttributes(*this);
}

QString RTFWriter::getFontNumber(const QString& name)
{
    // A key is present with an empty value from findFontNames until writeFontTable fills in its
    // word, so a lookup in between would pass this test yet return nothing useful.
    if (!fontList.HasKey(name))
        throw KeyNotFoundException(u"RTFWriter.getFontNumber: no font \""_s + name +
                                   u"\" in the font table"_s);
    return fontList.Value(name).ToText();
}

QString RTFWriter::getColorNumber(FTColor colour)
{
    // The key must be built by the same function that findColors uses for black, as the table is
    // searched by this text and not by the colour value.
    const QString key = RTFUtilities::colorToString(colour);
    if (!colorList.HasKey(key))
        throw KeyNotFoundException(u"RTFWriter.getColorNumber: no colour "_s + key +
                                   u" in the colour table"_s);
    return colorList.Value(key).ToText();
}

// ---- Output ------------------------------------------------------------------------

QString RTFWriter::getRTF()
{
    // Each call writes the whole text afresh.
    rtfData.clear();
    // Both gathering passes clear their dictionary, so numbers from an earlier call don't linger.
    // They have to finish before the tables are written, because a font or colour found later
    // would have no entry.
    findFontNames();
    findColors();
    writeProlog();
    writeFontTable();
    writeColorTable();
    writeStylesheet();
    writeInfogroup();
    writePreliminaries();
    writeContent();
    // Closes the group that writeProlog opened.
    rtfData << u"}"_s;
    // Joined without a separator, so each piece must bring the blanks or delimiters it needs.
    return rtfData.join(QString());
}

void RTFWriter::findFontNames()
{
    // The dictionary serves as a set at this stage: names are keys with empty values, and one used
    // in many places yields one table entry.
    fontList.Clear();
    defaultContext->findFontNames(fontList);
    for (const auto& context : contextList)
        context->findFontNames(fontList);
    const auto addStyleFont = [this](const RTFCharacterStyle* style) {
        if (style && !style->getFontName().isEmpty()) fontList.SetValue(style->getFontName(), QString());
    };
    for (const auto& style : characterStyles)
        addStyleFont(style.get());
    for (const auto& style : paragraphStyles)
        addStyleFont(style.get());
    // writeFontTable writes the default font itself as font 0; left in the list, it would be
    // written a second time under another number.
    if (!defaultContext->font.isEmpty()) fontList.Remove(defaultContext->font);
}

void RTFWriter::findColors()
{
    colorList.Clear();
    // Black gets an entry even when nothing in the document uses a colour.
    colorList.SetValue(RTFUtilities::colorToString(0), QString());
    defaultContext->findColors(colorList);
    for (const auto& context : contextList)
        context->findColors(colorList);
    for (const auto& style : characterStyles)
        if (style) style->findColors(colorList);
    for (const auto& style : paragraphStyles)
        if (style) style->findColors(colorList);
}

void RTFWriter::writeProlog()
{
    // The word "\deff0" makes font 0 the document's default, which is why the default context's
    // font has to take that number.
    rtfData << u"{\\rtf1 \\ansi \\deff0 "_s;
}

void RTFWriter::writeFontTable()
{
    rtfData << u"{\\fonttbl "_s;
    int32_t number = 0;
    // The gathered names, taken before font 0 joins the table as "\f0".
    const std::vector<Variant> names = fontList.Keys();
    // With default font Arial and Courier gathered, Arial is "\f0" and Courier "\f1". Without a
    // default font, numbering of the gathered names starts at 0 and Courier becomes "\f0".
    if (!defaultContext->font.isEmpty()) {
        rtfData << u"{\\f0\\fnil "_s + RTFWords::escapedText(defaultContext->font, true) + u";}"_s;
        fontList.SetValue(defaultContext->font, u"\\f0"_s);
        number = 1;
    }
    for (const Variant& key : names) {
        const QString name = key.ToText();
        rtfData << u"{\\f"_s + QString::number(number) + u"\\fnil "_s + RTFWords::escapedText(name, true) +
                       u";}"_s;
        fontList.SetValue(name, u"\\f"_s + QString::number(number));
        ++number;
    }
    rtfData << u"}"_s;
}

void RTFWriter::writeColorTable()
{
    // The lone semicolon leaves entry 0 empty, which RTF readers take as the automatic colour;
    // real colours therefore count from 1.
    rtfData << u"{\\colortbl ;"_s;
    int32_t number = 1;
    for (const Variant& key : colorList.Keys()) {
        // A key such as "255 128 0" becomes "\red255\green128\blue0;". QStringList::value gives an
        // empty string for a part that isn't there, where indexing would go out of range.
        const QStringList parts = key.ToText().split(u' ');
        rtfData << u"\\red"_s + parts.value(0) + u"\\green"_s + parts.value(1) + u"\\blue"_s +
                       parts.value(2) + u';';
        colorList.SetValue(key, QString::number(number));
        ++number;
    }
    rtfData << u"}"_s;
}

void RTFWriter::writeStylesheet()
{
    if (characterStyles.empty() && paragraphStyles.empty()) return;
    rtfData << u"{\\stylesheet "_s;
    // One counter runs through both kinds, so two paragraph styles take 0 and 1 and the first
    // character style takes 2. Null entries use up no number.
    int32_t number = 0;
    for (const auto& style : paragraphStyles)
        if (style) writeParagraphStyle(*style, number++);
    for (const auto& style : characterStyles)
        if (style) writeCharacterStyle(*style, number++);
    rtfData << u"}"_s;
}

void RTFWriter::writeParagraphStyle(RTFParagraphStyle& style, int32_t number)
{
    // Stored in the style so that getParagraphStyle can later write the same number in the
    // content.
    style.setStyleNumber(number);
    rtfData << u"{\\s"_s + QString::number(number) + u' ' + style.getAttributes(*this) +
                   RTFWords::escapedText(style.getStyleName(), true) + u";}"_s;
}

void RTFWriter::writeCharacterStyle(RTFCharacterStyle& style, int32_t number)
{
    style.setStyleNumber(number);
    // The "\*" lets a reader that doesn't know the group skip it, and "\additive" has the style
    // add to the paragraph's formatting instead of replacing it.
    rtfData << u"{\\*\\cs"_s + QString::number(number) + u" \\additive "_s + style.getAttributes(*this) +
                   RTFWords::escapedText(style.getStyleName(), true) + u";}"_s;
}

void RTFWriter::writeInfogroup()
{
    // No information group is written.
}

void RTFWriter::writePreliminaries()
{
    // The blank ends the number, as in "\margl1440 ", and is not taken as text by a reader.
    const auto word = [this](const char16_t* name, int32_t twips) {
        rtfData << QString::fromUtf16(name) + QString::number(twips) + u' ';
    };
    word(u"\\margl", docAttributes.leftMargin);
    word(u"\\margr", docAttributes.rightMargin);
    word(u"\\margt", docAttributes.topMargin);
    word(u"\\margb", docAttributes.bottomMargin);
    word(u"\\paperw", docAttributes.pageWidth);
    word(u"\\paperh", docAttributes.pageHeight);
}

void RTFWriter::writeContent()
{
    // Each paragraph sits in its own group, so its formatting ends with the brace, and "\pard"
    // starts it from default paragraph settings. The last one gets no "\par", which would
    // otherwise leave an empty paragraph at the end.
    for (size_t i = 0; i < contextList.size(); ++i) {
        const bool last = i + 1 == contextList.size();
        rtfData << u"{\\pard "_s + contextList[i]->getRTF(*this) + (last ? u"}"_s : u"\\par}"_s);
    }
}
