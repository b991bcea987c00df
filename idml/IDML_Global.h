#pragma once

#include <cstdint>
#include <QString>

// What the IDML model and the text editor share about IDML text: the kinds of
// content item, the ways an editor paragraph ends, the kinds of story, their
// fixed text forms, IDML object identifiers, and the special characters that
// IDML stories carry. Values are stored as signed 32-bit integers wherever a
// model object, the editor or an undo record keeps one.
namespace IDML_Global {

enum class e_IDML_ContentType : int32_t {
    Text = 1000,
    ParagraphBreak = 1100,
    PageItem = 1200,
    PageItemGenerated = 1201,
    Footnote = 1300,
    FootnoteText = 1301,
    Table = 1400,
    NextColumnBreak = 1500,
    NextFrameBreak = 1501,
    NextPageBreak = 1502,
    NextOddPageBreak = 1503,
    NextEvenPageBreak = 1504,
    AutoPageNumber = 1600,
    NextPageNumber = 1601,
    PrevPageNumber = 1602,
    TextVariableNumber = 1603,
    SectionMarker = 1651,
    RightIndentTab = 1652,
    IndentHereTab = 1653,
    EndNestedStyle = 1654,
    TextVariable = 1700,
    Hyperlink = 1800,
    CData = 2000,
    Comment = 2001,
};

enum class e_IDML_LineEndingType : int32_t {
    LineBreak = 100,
    ParagraphBreak = 101,
    ColumnBreak = 102,
    FrameBreak = 103,
    PageBreak = 104,
    OddPageBreak = 105,
    EvenPageBreak = 106,
};

// A line ending as the editor keeps it in a paragraph, a plain number (0 for none).
constexpr int32_t LineEndingCode(e_IDML_LineEndingType type)
{
    return static_cast<int32_t>(type);
}

enum class e_IDML_StoryType : int32_t {
    Story = 0,
    Cell = 1,
    Footnote = 2,
};

// The IDML special characters that stand in a story as one marker each: the
// page numbers, the section marker, the two special tabs, the end of a nested
// style and text variables.
bool IsSpecialCharacter(e_IDML_ContentType type);

// The member's text form ("PARAGRAPH-BREAK"); any other value: a warning and "TEXT".
QString ContentTypeToString(e_IDML_ContentType type);
// Upper-cased and trimmed first; no match: a warning and Text.
e_IDML_ContentType StringToContentType(const QString& text);
// The member's text form ("PARAGRAPH_BREAK"); any other value: a warning and "PARAGRAPH_BREAK".
QString LineEndingToString(e_IDML_LineEndingType type);
// Compared as given (letter case ignored); no match: a warning and ParagraphBreak.
e_IDML_LineEndingType StringToLineEnding(const QString& text);

// The number of an identifier "u" + hexadecimal digits ("u1a3" gives 419),
// read up to the first character that is no hexadecimal digit. -1, with an
// error line, for any other form and for a number beyond 32 bits.
int32_t GetIDMLID(const QString& id);

// Builds the special-character constants; run once at start-up.
void Setup();
// Releases them again at program end.
void Takedown();

// One character each; empty until Setup has run, read-only afterwards.
extern QString g_Char_Tab;
extern QString g_Char_NonBreakingSpace;
extern QString g_Char_DiscretionaryHypen;
extern QString g_Char_ForcedLineBreak;
extern QString g_Char_FixedWidthNonBreakingSpace;
extern QString g_Char_HairSpace;
extern QString g_Char_ThinSpace;
extern QString g_Char_SixthSpace;
extern QString g_Char_QuarterSpace;
extern QString g_Char_ThirdSpace;
extern QString g_Char_EnSpace;
extern QString g_Char_EmSpace;
extern QString g_Char_PunctuationSpace;
extern QString g_Char_FigureSpace;
extern QString g_Char_FlushSpace;
extern QString g_Char_ZeroWidthSpace;
extern QString g_Char_ZeroWidthNonJoinerSpace;

} // namespace IDML_Global
