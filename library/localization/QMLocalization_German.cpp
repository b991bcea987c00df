/*
 * Fills the German store with the program's rows during construction and replaces term
 * placeholders when a string is read. The groups and their order are those of the English store;
 * the language constant and the code de_DE make the difference.
 */
#include "library/localization/QMLocalization_German.h"

#include "library/localization/VizuLocalizationSymbols.h"
#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::German;
}

QMLocalization_German::QMLocalization_German()
{
    SetCaptionStrings();
    SetDialogStrings();
    SetMenuStrings();
    SetOtherStrings();
    SetScriptStrings();
    SetWindowStrings();
}

QString QMLocalization_German::GetString(const QString& key)
{
    // The terms are put into the returned text and nothing is written back to the store.
    return ResolveLocalizationStringVariables(VizuLocalization_German::GetString(key));
}

QString QMLocalization_German::ResolveLocalizationStringVariables(const QString& text) const
{
    // The code is a literal here, while the German text table passes its GetCode(). Both are de_DE
    // and have to agree for texts from either source to show the same terms.
    return VizuLocalizationSymbols::ReplaceTermPlaceholders(text, QStringLiteral("de_DE"));
}

void QMLocalization_German::SetCaptionStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramCaptionControls(), kLanguage);
}

void QMLocalization_German::SetDialogStrings()
{
    // English only: the module answers these keys from the English store.
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramDialogControls(), kLanguage);
}

void QMLocalization_German::SetMenuStrings()
{
    VizuTextRows::SetMenuStrings(*this, VizuTextRows::ProgramMenuControls(), kLanguage);
}

void QMLocalization_German::SetOtherStrings()
{
    // No rows of their own.
}

void QMLocalization_German::SetScriptStrings()
{
    // English only, like the dialog rows.
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramScriptControls(), kLanguage);
}

void QMLocalization_German::SetWindowStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramWindowControls(), kLanguage);
}
