/*
 * Copies rows into a text table or a localization store by calling its setter for each row that
 * has a text in the chosen language. Nothing is kept between calls, and the caller decides the
 * order in which groups are filled. Keys and texts are decoded as UTF-8.
 */
#include "library/core/VizuInterfaces.h"
#include "library/localization/VizuLanguage.h"
#include "library/localization/VizuTextRows.h"

#include <QString>

namespace VizuTextRows {
namespace {

const QString kMenuTitle = QStringLiteral(">>MenuTitle");
const QString kMenuItemTitle = QStringLiteral(">>MenuItemTitle");

bool IsGerman(Language language)
{
    return language == Language::German;
}

} // namespace

const char* TextOf(const VizuTextRow& row, Language language)
{
    return IsGerman(language) ? row.german : row.english;
}

void SetTexts(VizuLanguage& table, std::span<const VizuTextRow> rows, Language language)
{
    for (const auto& row : rows) {
        const char* text = TextOf(row, language);
        // Only null is skipped; an empty text is still stored as a row.
        if (text) table.SetText(QString::fromUtf8(row.key), QString::fromUtf8(text));
    }
}

void SetStrings(VizuLocalizationDataObj& store, std::span<const VizuTextRow> rows, Language language)
{
    for (const auto& row : rows) {
        const char* text = TextOf(row, language);
        if (text) store.SetString(QString::fromUtf8(row.key), QString::fromUtf8(text));
    }
}

void SetMenuStrings(VizuLocalizationDataObj& store, std::span<const VizuMenuRow> rows, Language language)
{
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        const char* title = IsGerman(language) ? row.german : row.english;
        const char* shortcut = IsGerman(language) ? row.germanShortcut : row.englishShortcut;
        // Title and shortcut are tested separately: "FileOpen" stores its title under
        // "FileOpen>>MenuItemTitle", while its shortcut goes in under the bare "FileOpen".
        if (title)
            store.SetString(name + (row.isMenu ? kMenuTitle : kMenuItemTitle), QString::fromUtf8(title));
        if (shortcut) store.SetKeyboardShortcut(name, QString::fromUtf8(shortcut));
    }
}

} // namespace VizuTextRows
