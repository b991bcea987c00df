/*
 * Converts content types and line endings to and from their text names, singles out the special
 * characters among the content types, reads numbers out of object identifiers and holds the
 * character constants. Each pair of conversions walks one shared table, so both directions agree.
 * Unknown input is logged and answered with a fallback value instead of an exception. The
 * conversions need no preparation, but the character constants are empty until Setup runs and
 * again after Takedown.
 */
#include "idml/IDML_Global.h"

#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"

#include <array>
#include <utility>

namespace IDML_Global {

// Empty until Setup fills them, so a static initialiser that copies one gets empty text.
QString g_Char_Tab;
QString g_Char_NonBreakingSpace;
QString g_Char_DiscretionaryHypen;
QString g_Char_ForcedLineBreak;
QString g_Char_FixedWidthNonBreakingSpace;
QString g_Char_HairSpace;
QString g_Char_ThinSpace;
QString g_Char_SixthSpace;
QString g_Char_QuarterSpace;
QString g_Char_ThirdSpace;
QString g_Char_EnSpace;
QString g_Char_EmSpace;
QString g_Char_PunctuationSpace;
QString g_Char_FigureSpace;
QString g_Char_FlushSpace;
QString g_Char_ZeroWidthSpace;
QString g_Char_ZeroWidthNonJoinerSpace;

namespace {

using CT = e_IDML_ContentType;
using LE = e_IDML_LineEndingType;

// The size is part of the type: an entry too many does not compile, but one too few would leave a
// last pair with null text. A new content type needs an entry here to convert in either direction.
constexpr std::array<std::pair<CT, const char*>, 24> kContentTypes{{
    {CT::Text, "TEXT"},
    {CT::ParagraphBreak, "PARAGRAPH-BREAK"},
    {CT::PageItem, "PAGEITEM"},
    {CT::PageItemGenerated, "PAGEITEM-GENERATED"},
    {CT::Footnote, "FOOTNOTE"},
    {CT::FootnoteText, "FOOTNOTE-TEXT"},
    {CT::Table, "TABLE"},
    {CT::NextColumnBreak, "NEXT-COLUMN-BREAK"},
    {CT::NextFrameBreak, "NEXT-FRAME-BREAK"},
    {CT::NextPageBreak, "NEXT-PAGE-BREAK"},
    {CT::NextOddPageBreak, "NEXT-ODD-PAGE-BREAK"},
    {CT::NextEvenPageBreak, "NEXT-EVEN-PAGE-BREAK"},
    {CT::AutoPageNumber, "AUTO-PAGE-NUMBER"},
    {CT::NextPageNumber, "NEXT-PAGE-NUMBER"},
    {CT::PrevPageNumber, "PREV-PAGE-NUMBER"},
    {CT::TextVariableNumber, "TEXT-VARIABLE-NUMBER"},
    {CT::SectionMarker, "SECTION-MARKER"},
    {CT::RightIndentTab, "RIGHT-INDENT-TAB"},
    {CT::IndentHereTab, "INDENT-HERE-TAB"},
    {CT::EndNestedStyle, "END-NESTED-STYLE"},
    {CT::TextVariable, "TEXT-VARIABLE"},
    {CT::Hyperlink, "HYPERLINK"},
    {CT::CData, "CDATA"},
    {CT::Comment, "COMMENT"},
}};

constexpr std::array<std::pair<LE, const char*>, 7> kLineEndings{{
    {LE::LineBreak, "LINE_BREAK"},
    {LE::ParagraphBreak, "PARAGRAPH_BREAK"},
    {LE::ColumnBreak, "COLUMN_BREAK"},
    {LE::FrameBreak, "FRAME_BREAK"},
    {LE::PageBreak, "PAGE_BREAK"},
    {LE::OddPageBreak, "ODD_PAGE_BREAK"},
    {LE::EvenPageBreak, "EVEN_PAGE_BREAK"},
}};

// Gives -1 for anything but an ASCII hex digit, which keeps a failure apart from the digit 0. For
// example 'c' gives 99 - 97 + 10 = 12.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

QString ContentTypeToString(e_IDML_ContentType type)
{
    for (const auto& [member, text] : kContentTypes)
        if (member == type) return QString::fromLatin1(text);
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Global.ContentTypeToString : Unknown content type: ") +
                               QString::number(static_cast<int32_t>(type)));
    // The fallback is itself a valid name, so converting it back gives Text and the unknown number
    // survives only in the log.
    return QStringLiteral("TEXT");
}

e_IDML_ContentType StringToContentType(const QString& text)
{
    // Outer spaces and case do not matter: " footnote-text " finds FootnoteText. The whole name is
    // compared, so "FOOTNOTE" cannot match "FOOTNOTE-TEXT" by its start.
    const QString wanted = text.toUpper().trimmed();
    for (const auto& [member, form] : kContentTypes)
        if (wanted.compare(QLatin1String(form), Qt::CaseInsensitive) == 0) return member;
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Global.StringToContentType : Unknown content type: ") +
                               text);
    return CT::Text;
}

bool IsSpecialCharacter(e_IDML_ContentType type)
{
    // Breaks, page items, tables and footnotes fall to the default, as does a type added later
    // until it is listed here.
    switch (type) {
    case CT::AutoPageNumber:
    case CT::NextPageNumber:
    case CT::PrevPageNumber:
    case CT::TextVariableNumber:
    case CT::SectionMarker:
    case CT::RightIndentTab:
    case CT::IndentHereTab:
    case CT::EndNestedStyle:
    case CT::TextVariable:
        return true;
    default:
        return false;
    }
}

QString LineEndingToString(e_IDML_LineEndingType type)
{
    for (const auto& [member, text] : kLineEndings)
        if (member == type) return QString::fromLatin1(text);
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Global.LineEndingToString : Unknown line ending type: ") +
                               QString::number(static_cast<int32_t>(type)));
    return QStringLiteral("PARAGRAPH_BREAK");
}

e_IDML_LineEndingType StringToLineEnding(const QString& text)
{
    // Case is ignored but spaces count, and these names use underscores: "page_break" gives
    // PageBreak, while "PAGE-BREAK" is logged and becomes a paragraph break.
    for (const auto& [member, form] : kLineEndings)
        if (text.compare(QLatin1String(form), Qt::CaseInsensitive) == 0) return member;
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Global.StringToLineEnding : Unknown line ending type: ") +
                               text);
    return LE::ParagraphBreak;
}

int32_t GetIDMLID(const QString& id)
{
    // Held in 64 bits so that one more digit can be added before the range check without overflow.
    // The -1 stands when the prefix is missing.
    int64_t result = -1;
    if (VizuModule_Strings::StartsWith(id, QStringLiteral("u"))) {
        int64_t number = 0;
        // Reads hex digits after the prefix up to the first other character: "u1F" gives 1 * 16 +
        // 15 = 31.
        for (qsizetype i = 1; i < id.size(); ++i) {
            const int digit = HexDigit(id.at(i));
            if (digit < 0) break;
            number = number * 16 + digit;
            // Past 32 bits the identifier cannot name an object.
            if (number > INT32_MAX) {
                // "u7FFFFFFF" still passes as 2147483647; "u80000000" ends here and is logged
                // below like a missing prefix.
                number = -1;
                break;
            }
        }
        result = number;
    }
    if (result < 0)
        VizuModule_Log::LogError(QStringLiteral("IDML_Global.GetIDMLID : Unknown ID format for IDML ID: ") +
                                 id);
    return static_cast<int32_t>(result);
}

void Setup()
{
    // Given as code points because most of these characters are invisible or look alike in source.
    // Each fits one UTF-16 unit, so each constant has length 1. Nothing here locks, so no other
    // thread may read them meanwhile.
    g_Char_Tab = QString(QChar(0x0009));
    g_Char_NonBreakingSpace = QString(QChar(0x00A0));
    g_Char_DiscretionaryHypen = QString(QChar(0x00AD));
    g_Char_ForcedLineBreak = QString(QChar(0x2028));
    g_Char_FixedWidthNonBreakingSpace = QString(QChar(0x202F));
    g_Char_HairSpace = QString(QChar(0x200A));
    g_Char_ThinSpace = QString(QChar(0x2009));
    g_Char_SixthSpace = QString(QChar(0x2006));
    g_Char_QuarterSpace = QString(QChar(0x2005));
    g_Char_ThirdSpace = QString(QChar(0x2004));
    g_Char_EnSpace = QString(QChar(0x2002));
    g_Char_EmSpace = QString(QChar(0x2003));
    g_Char_PunctuationSpace = QString(QChar(0x2008));
    g_Char_FigureSpace = QString(QChar(0x2007));
    g_Char_FlushSpace = QString(QChar(0x2001));
    g_Char_ZeroWidthSpace = QString(QChar(0x200B));
    g_Char_ZeroWidthNonJoinerSpace = QString(QChar(0x200C));
}

void Takedown()
{
    // Walks pointers so that clear reaches the globals and not copies. A constant added to Setup
    // must be added here too, or it keeps its text after Takedown.
    for (QString* constant : {&g_Char_Tab, &g_Char_NonBreakingSpace, &g_Char_DiscretionaryHypen,
                              &g_Char_ForcedLineBreak, &g_Char_FixedWidthNonBreakingSpace, &g_Char_HairSpace,
                              &g_Char_ThinSpace, &g_Char_SixthSpace, &g_Char_QuarterSpace, &g_Char_ThirdSpace,
                              &g_Char_EnSpace, &g_Char_EmSpace, &g_Char_PunctuationSpace, &g_Char_FigureSpace,
                              &g_Char_FlushSpace, &g_Char_ZeroWidthSpace, &g_Char_ZeroWidthNonJoinerSpace})
        constant->clear();
}

} // namespace IDML_Global
