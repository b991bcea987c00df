#pragma once

#include <span>

class VizuLanguage;
class VizuLocalizationDataObj;

// One row in both languages, UTF-8. A null text means that language has no
// row under the key. Table keys are full ("#Text>>Message>>X").
struct VizuTextRow
{
    const char* key;
    const char* english;
    const char* german;
};

// A menu (">>MenuTitle") or menu item (">>MenuItemTitle") of a store, with the
// item's keyboard shortcut row. A null title means no title row; a null
// shortcut no shortcut row, while "" is a stored empty shortcut.
struct VizuMenuRow
{
    const char* name;
    bool isMenu;
    const char* english;
    const char* german;
    const char* englishShortcut;
    const char* germanShortcut;
};

// The texts of both text systems as data, group by group in the order they
// are stored, and the fills that put them into the tables and stores.
namespace VizuTextRows {

enum class Language { English, German };

// Text tables: library rows.
std::span<const VizuTextRow> LibraryTexts();
std::span<const VizuTextRow> LibraryDialogTexts();
std::span<const VizuTextRow> LibraryLoggingTexts();
// Text tables: program rows, with term placeholders.
std::span<const VizuTextRow> ProgramTexts();
std::span<const VizuTextRow> ProgramDialogTexts();
std::span<const VizuTextRow> ProgramScriptTexts();

// Localization stores: library rows.
std::span<const VizuTextRow> LibraryCaptionControls();
std::span<const VizuTextRow> LibraryDialogControls();
std::span<const VizuTextRow> LibraryLabelControls();
std::span<const VizuTextRow> LibraryLoggingControls();
std::span<const VizuMenuRow> LibraryMenuControls();
std::span<const VizuTextRow> LibraryMessageControls();
std::span<const VizuTextRow> LibraryUpdatingControls();
// Stored with the updating rows in English and ahead of the dialog rows in German.
std::span<const VizuTextRow> LibraryUpdateAutoDialogControls();
std::span<const VizuTextRow> LibraryWindowControls();
// Localization stores: program rows, with term placeholders.
std::span<const VizuTextRow> ProgramCaptionControls();
std::span<const VizuMenuRow> ProgramMenuControls();
std::span<const VizuTextRow> ProgramWindowControls();
// English only.
std::span<const VizuTextRow> ProgramDialogControls();
std::span<const VizuTextRow> ProgramScriptControls();

// The row's text in the language; null when the language has no row.
const char* TextOf(const VizuTextRow& row, Language language);

// Each row of the language with SetText, in order.
void SetTexts(VizuLanguage& table, std::span<const VizuTextRow> rows, Language language);
// Each row of the language with SetString, in order.
void SetStrings(VizuLocalizationDataObj& store, std::span<const VizuTextRow> rows, Language language);
// Each title with SetString, an item's shortcut right after it with SetKeyboardShortcut.
void SetMenuStrings(VizuLocalizationDataObj& store, std::span<const VizuMenuRow> rows, Language language);

} // namespace VizuTextRows
