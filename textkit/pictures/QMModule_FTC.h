#pragma once

#include "framework/Dictionary.h"
#include "library/data/VizuPref.h"
#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QString>

class FTGraphics;
class FTParagraph;
class FTParagraphProxy;
class FTStyleRun;
class FTTab;

// The program's data kept in kit objects. Each paragraph, run and tab
// carries a dictionary in its host tag: a paragraph the IDML break that ends
// it ("LineEnding", 0 none, else an IDML_Global::e_IDML_LineEndingType), the combined style of that break
// character ("LineEndingStyle", -1 none) and its hyperlink
// ("LineEndingHyperlinkInfo"); a run and a tab their hyperlink
// ("HyperlinkInfo"); a tab the combined style of the tab character ("Style",
// 1 until set). Every access puts missing keys in place with their defaults.
// Kit copies share one dictionary; hyperlink dictionaries are kept by
// reference. A paragraph whose break was only set (no hyperlink, never asked
// for its prefs) shares an unchanging record with the paragraphs of the same
// break and style, and one of the defaults holds none: its own dictionary is
// made when it is asked for, copied or given a hyperlink.
namespace QMModule_FTC {

// What the kit needs of the loaded assignment's combined styles; the style
// model provides it.
class CombinedStyleRegistry
{
public:
    virtual ~CombinedStyleRegistry() = default;
    // Whether the registry holds at least one combined style.
    virtual bool HasData() const = 0;
    // The name of the combined style with the id; the empty name for an id
    // it does not hold (drawing a tag must not fail).
    virtual QString GetStyleName(int32_t styleId) const = 0;
};

// Whether style-run tags are drawn below the lines; off until the story
// window switches them on from the user's preference. Main thread only.
inline bool g_EnableStyleRunTags = false;
// The break type of the paragraph being drawn (normal view); 0 until a
// drawing sets it. Main thread only.
inline int32_t g_CurrentLineEnding = 0;

// Makes the registry the one in force (p_CombStyles), replacing the previous
// one; none clears it. Safe from any thread.
void Setup(std::shared_ptr<const CombinedStyleRegistry> registry);
// The registry in force; none before Setup.
std::shared_ptr<const CombinedStyleRegistry> p_CombStyles();

// The object's tag dictionary with every key of its kind in place; made on
// first use. None, with an error line, when the tag holds something else.
DictionaryPtr GetPrefs(FTParagraph& paragraph);
DictionaryPtr GetPrefs(FTStyleRun& run);
DictionaryPtr GetPrefs(FTTab& tab);

// Copies the source's entries whose keys the object's kind defines (the
// others are logged and skipped); values as they are, dictionaries by
// reference. An error line and nothing else without a source.
void SetPrefs(FTStyleRun& run, const DictionaryPtr& source);
void SetPrefs(FTTab& tab, const DictionaryPtr& source);

// Gives the paragraph its own dictionary before a copy shares it, so that a
// change made through either shows in both; nothing when it has one or none.
void OwnPrefs(FTParagraph& paragraph);

// The paragraph's break type and the combined style of its break character,
// stored unchecked; the type 0 and the style -1 until set.
void SetLineEnding(FTParagraph& paragraph, int32_t type, int32_t styleId);
int32_t GetLineEnding(FTParagraph& paragraph);
// The break type of the slice's paragraph; 0 without one.
int32_t GetLineEnding(const FTParagraphProxy& slice);
int32_t GetLineEndingStyle(FTParagraph& paragraph);
// Whether the type is 100 or more.
bool HasLineEnding(FTParagraph& paragraph);

// The three at once, as GetLineEnding, GetLineEndingStyle and
// GetHyperlinkInfo give them.
struct LineEndingInfo
{
    int32_t ending = 0;
    int32_t style = -1;
    DictionaryPtr hyperlink;
};
LineEndingInfo GetLineEndingInfo(FTParagraph& paragraph);

// The hyperlink dictionaries (shared, not copied); none when there is none.
DictionaryPtr GetHyperlinkInfo(FTParagraph& paragraph);
DictionaryPtr GetHyperlinkInfo(FTStyleRun& run);
DictionaryPtr GetHyperlinkInfo(FTTab& tab);
void SetHyperlinkInfo(FTParagraph& paragraph, const DictionaryPtr& info);

// The tab's combined style; 1 until one is set. A tab without a dictionary
// gets none for style 1, asked or set.
int32_t GetStyleID(FTTab& tab);
void SetStyleID(FTTab& tab, int32_t id);

// ---- Break glyphs and style-run tags -------------------------------------------

// The height of the band below every line that holds the style-run tags:
// 15 while tags are shown, else 0 (not scaled).
double GetStyleRunTagHeight();
// The glyph of the IDML break that ends a paragraph, at the left edge x and
// the baseline y, in the pen colour and font the caller set: "¬" for a forced
// line break, "¶" for a paragraph break, a 5-pixel chevron below the baseline
// for column, frame and page breaks (frame: a second one 3 pixels higher;
// page, odd and even page: a dot, one bar or two bars above it). Nothing
// below 100; from 107 on a warning and "ˆ".
void DrawBreakChar(FTGraphics& g, int32_t lineEnding, int32_t x, int32_t y);
// The run's tag in the bottom band of its line while tags are shown: a flag
// with the combined style's number (and " - " and its name where the run is
// wide enough), a slant with the number on a narrower run, the number alone
// on the narrowest. A run without a combined style shows "1"; the run itself
// is never changed. Nothing for an empty run, a width of 0 or less, or while
// no combined styles are registered.
void DrawStyleInfo(FTStyleRun& run, FTGraphics& g, int32_t x, double top, double lineHeight, double width);

// ---- Delete guard for protected characters ----------------------------------------

// The user's "don't show again" answer to the guard's warning; the program's
// preference table (QMPrefs::Entries) lists it among its dialogs.
inline constexpr VizuDialogPref kNeverShowCannotDeleteCharacter{
    u"QM1.9.0_NeverShowWarning_CannotDeleteCharacter"};

// Whether the characters an edit removes may go: none of them is a marker
// that cannot be deleted. start and end are the range the edit removes, its
// characters those after start up to end (a caret passed as both ends stands
// for the character before it, as Backspace and Delete pass it); positions
// beyond a paragraph's text reach its end, and paragraph breaks are no
// characters. Without either end, the document's selection; without a
// selection, true. On false the warning ("CannotDeleteSelection" while the
// document has a selection, else "CannotDeleteCharacter") is offered once the
// event loop runs again, after the caller has dropped the edit; it is not
// shown again once the user ticked "don't show again".
bool CanDelete(FTDocument& document, const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end);
// Whether no item covering the paragraph's characters from to to (numbered
// from 1, both included) is a marker that cannot be deleted. A from below 1
// starts at the first character, a to below 0 or beyond the text ends at the
// last; a range without characters is true. Shows nothing.
bool CanDelete(FTParagraph& paragraph, int32_t from, int32_t to);

} // namespace QMModule_FTC
