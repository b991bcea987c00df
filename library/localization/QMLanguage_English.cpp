/*
 * Builds the English table in layers: the base constructor has stored the library's rows before
 * this one adds the program's general, dialog and script texts. A lookup runs the inherited search
 * first and then replaces term placeholders in what it found.
 */
#include "library/localization/QMLanguage_English.h"

#include "library/localization/VizuLocalizationSymbols.h"
#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::English;
}

QMLanguage_English::QMLanguage_English()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramTexts(), kLanguage);
    SetDialogStrings();
    SetMenuStrings();
    SetScriptStrings();
}

QString QMLanguage_English::GetText(const QString& key, bool resolve) const
{
    // The inherited GetResolvedText calls this override, so its cache holds texts with the terms
    // already replaced.
    return VizuLocalizationSymbols::ReplaceTermPlaceholders(VizuLanguage_English::GetText(key, resolve),
                                                            GetCode());
}

void QMLanguage_English::SetDialogStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramDialogTexts(), kLanguage);
}

void QMLanguage_English::SetMenuStrings()
{
    // Menu texts live in the localization stores.
}

void QMLanguage_English::SetScriptStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramScriptTexts(), kLanguage);
}
