#pragma once

#include <cstdint>
#include <QString>

// Document-wide defaults gathered while an assignment's IDML package loads,
// one set for the whole program: the most recent load wins. The load writes
// them on its task thread before anything reads them; afterwards they are
// only read until the next load or Clear.
namespace QMModule_LoadInfo {

// The "Self" of the paragraph style whose ID holds "[No Paragraph Style]".
extern QString g_DocumentDefaultParagraphStyle;
// Never set: the default combined style has no paragraph manual style.
extern QString g_DocumentDefaultParagraphManualStyle;
// The "Self" of the character style whose ID holds "[No Character Style]".
extern QString g_DocumentDefaultCharacterStyle;
// Never set: the default combined style has no character manual style.
extern QString g_DocumentDefaultCharacterManualStyle;
// From the document preferences; false, 0 and 0 at program start.
extern bool g_DocumentPref_FacingPages;
extern int32_t g_DocumentPref_PageWidth;
extern int32_t g_DocumentPref_PageHeight;

// The four style IDs empty, facing pages true, page width and height -1.
void Clear();

} // namespace QMModule_LoadInfo
