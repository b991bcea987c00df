/*
 * Fills the English store with the program's rows during construction and replaces term
 * placeholders when a string is read. GetString takes the inherited result and passes it through
 * the resolver, which works with the fixed code en_US.
 */
#include "library/localization/QMLocalization_English.h"

#include "library/localization/VizuLocalizationSymbols.h"
#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::English;
}

QMLocalization_English::QMLocalization_English()
{
    SetCaptionStrings();
    SetDialogStrings();
    SetMenuStrings();
    SetOtherStrings();
    SetScriptStrings();
    SetWindowStrings();
}

QString QMLocalization_English::GetString(const QString& key)
{
    // The base class is named explicitly because an unqualified call would come back to this
    // override and recurse without end.
    return ResolveLocalizationStringVariables(VizuLocalization_English::GetString(key));
}

QString QMLocalization_English::ResolveLocalizationStringVariables(const QString& text) const
{
    return VizuLocalizationSymbols::ReplaceTermPlaceholders(text, QStringLiteral("en_US"));
}

void QMLocalization_English::SetCaptionStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramCaptionControls(), kLanguage);
}

void QMLocalization_English::SetDialogStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramDialogControls(), kLanguage);
}

void QMLocalization_English::SetMenuStrings()
{
    // Menu rows go through a loader of their own, while the other groups share SetStrings.
    VizuTextRows::SetMenuStrings(*this, VizuTextRows::ProgramMenuControls(), kLanguage);
}

void QMLocalization_English::SetOtherStrings()
{
    // No rows of their own.
}

void QMLocalization_English::SetScriptStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramScriptControls(), kLanguage);
}

void QMLocalization_English::SetWindowStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::ProgramWindowControls(), kLanguage);
}
