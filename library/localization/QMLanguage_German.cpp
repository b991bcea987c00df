/*
 * Adds the program's German rows to a table that the base constructor has already filled with the
 * library's, and replaces term placeholders in the result of the inherited lookup. The steps match
 * those of the English table.
 */
#include "library/localization/QMLanguage_German.h"

#include "library/localization/VizuLocalizationSymbols.h"
#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::German;
}

QMLanguage_German::QMLanguage_German()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramTexts(), kLanguage);
    SetDialogStrings();
    SetMenuStrings();
    SetScriptStrings();
}

QString QMLanguage_German::GetText(const QString& key, bool resolve) const
{
    // Terms are replaced even when resolve is false, since that flag reaches only the inherited
    // lookup.
    return VizuLocalizationSymbols::ReplaceTermPlaceholders(VizuLanguage_German::GetText(key, resolve),
                                                            GetCode());
}

void QMLanguage_German::SetDialogStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramDialogTexts(), kLanguage);
}

void QMLanguage_German::SetMenuStrings()
{
    // Menu texts live in the localization stores.
}

void QMLanguage_German::SetScriptStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::ProgramScriptTexts(), kLanguage);
}
