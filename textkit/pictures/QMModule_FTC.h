#pragma once

#include "framework/Dictionary.h"

#include <cstdint>

class FTGraphics;
class FTStyleRun;
class FTTab;

// The program's data kept in kit objects: each run and tab carries a
// dictionary in its host tag with its hyperlink ("HyperlinkInfo") and, for a
// tab, the combined style of the tab character ("Style"). Every access puts
// missing keys in place with their defaults (no hyperlink; style 1).
namespace QMModule_FTC {

// Whether style-run tags are drawn below the lines; off until the story
// window switches them on from the user's preference. Main thread only.
inline bool g_EnableStyleRunTags = false;

// The object's tag dictionary with every key of its kind in place; made on
// first use. None, with an error line, when the tag holds something else.
DictionaryPtr GetPrefs(FTStyleRun& run);
DictionaryPtr GetPrefs(FTTab& tab);

// The run's hyperlink dictionary (shared, not copied); none when it has none.
DictionaryPtr GetHyperlinkInfo(FTStyleRun& run);
// The tab's combined style; 1 until one is set.
int32_t GetStyleID(FTTab& tab);
void SetStyleID(FTTab& tab, int32_t id);

// The run's style tag in the bottom band of its line while tags are shown:
// a run without a character style is first given style 1. Nothing for an
// empty run or a width of 0 or less. The tag's text comes from the combined
// styles of the loaded assignment; while none are registered nothing is drawn.
void DrawStyleInfo(FTStyleRun& run, FTGraphics& g, int32_t x, double top, double lineHeight, double width);

} // namespace QMModule_FTC
