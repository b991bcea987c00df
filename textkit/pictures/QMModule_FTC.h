#pragma once

#include "framework/Dictionary.h"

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
// it ("LineEnding", 0 none, 100 to 106), the combined style of that break
// character ("LineEndingStyle", -1 none) and its hyperlink
// ("LineEndingHyperlinkInfo"); a run and a tab their hyperlink
// ("HyperlinkInfo"); a tab the combined style of the tab character ("Style",
// 1 until set). Every access puts missing keys in place with their defaults.
// Kit copies share one dictionary; hyperlink dictionaries are kept by
// reference.
namespace QMModule_FTC {

// What the kit needs of the loaded assignment's combined styles; the style
// model provides it.
class CombinedStyleRegistry
{
public:
    virtual ~CombinedStyleRegistry() = default;
    // Whether the registry holds at least one combined style.
    virtual bool HasData() const = 0;
    // The name of the combined style with the id.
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

// The paragraph's break type and the combined style of its break character,
// stored unchecked; the type 0 and the style -1 until set.
void SetLineEnding(FTParagraph& paragraph, int32_t type, int32_t styleId);
int32_t GetLineEnding(FTParagraph& paragraph);
// The break type of the slice's paragraph; 0 without one.
int32_t GetLineEnding(const FTParagraphProxy& slice);
int32_t GetLineEndingStyle(FTParagraph& paragraph);
// Whether the type is 100 or more.
bool HasLineEnding(FTParagraph& paragraph);

// The hyperlink dictionaries (shared, not copied); none when there is none.
DictionaryPtr GetHyperlinkInfo(FTParagraph& paragraph);
DictionaryPtr GetHyperlinkInfo(FTStyleRun& run);
DictionaryPtr GetHyperlinkInfo(FTTab& tab);
void SetHyperlinkInfo(FTParagraph& paragraph, const DictionaryPtr& info);

// The tab's combined style; 1 until one is set.
int32_t GetStyleID(FTTab& tab);
void SetStyleID(FTTab& tab, int32_t id);

// The run's style tag in the bottom band of its line while tags are shown:
// a run without a character style is first given style 1. Nothing for an
// empty run or a width of 0 or less. The tag's text comes from the combined
// styles of the loaded assignment; while none are registered nothing is drawn.
void DrawStyleInfo(FTStyleRun& run, FTGraphics& g, int32_t x, double top, double lineHeight, double width);

// ---- Asked by the lines (QMModule_FTC_Lines.cpp) -----------------------------

// The band below every line that holds the style-run tags: 15 pixels while
// tags are shown, whatever the zoom; 0 otherwise.
double GetStyleRunTagHeight();
// The paragraph mark of the break type with its left edge at x and its
// baseline at y, in the graphics' colour and font: "¬" for a forced line
// break (100), "¶" for a paragraph break (101), nothing below 100. The other
// break glyphs come with the program's break-character work; until then they
// draw nothing.
void DrawBreakChar(FTGraphics& g, int32_t type, int32_t x, int32_t y);

} // namespace QMModule_FTC
