/*
 * Builds the German store in its constructor, from the same row groups as the English one. The
 * base class is set up with "de_DE" first; the setters then hand the groups to VizuTextRows
 * together with the German language constant. That constant selects the language of the rows, so
 * it has to match the code given to the base.
 */
#include "library/localization/VizuLocalization_German.h"

#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::German;
}

VizuLocalization_German::VizuLocalization_German()
    : VizuLocalizationStore(QStringLiteral("VizuLocalization_German"), QStringLiteral("de_DE"),
                            QStringLiteral("Deutsch (Beta)"))
{
    SetCaptionStrings();
    SetDialogStrings();
    SetLabelStrings();
    SetLoggingStrings();
    SetMenuStrings();
    SetMessageStrings();
    SetUpdatingStrings();
    SetWindowStrings();
}

void VizuLocalization_German::SetCaptionStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryCaptionControls(), kLanguage);
}

void VizuLocalization_German::SetDialogStrings()
{
    // German asks the automatic-update question among its dialogs.
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryUpdateAutoDialogControls(), kLanguage);
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryDialogControls(), kLanguage);
}

void VizuLocalization_German::SetLabelStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryLabelControls(), kLanguage);
}

void VizuLocalization_German::SetLoggingStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryLoggingControls(), kLanguage);
}

void VizuLocalization_German::SetMenuStrings()
{
    // Menus use the menu variant of the row function, as in the English store.
    VizuTextRows::SetMenuStrings(*this, VizuTextRows::LibraryMenuControls(), kLanguage);
}

void VizuLocalization_German::SetMessageStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryMessageControls(), kLanguage);
}

void VizuLocalization_German::SetUpdatingStrings()
{
    // The automatic-update dialog rows are absent here because SetDialogStrings has already
    // entered them; the English store enters them at this point instead.
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryUpdatingControls(), kLanguage);
}

void VizuLocalization_German::SetWindowStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryWindowControls(), kLanguage);
}
