/*
 * Builds the English store by filling it completely during construction. The base class receives
 * the name, language code and display name first, then each setter passes one or two groups of
 * shared rows to VizuTextRows, which writes them into this store. The rows serve both languages,
 * so the language constant must agree with the "en_US" given to the base.
 */
#include "library/localization/VizuLocalization_English.h"

#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::English;
}

VizuLocalization_English::VizuLocalization_English()
    : VizuLocalizationStore(QStringLiteral("VizuLocalization_English"), QStringLiteral("en_US"),
                            QStringLiteral("English (US)"))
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

void VizuLocalization_English::SetCaptionStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryCaptionControls(), kLanguage);
}

void VizuLocalization_English::SetDialogStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryDialogControls(), kLanguage);
}

void VizuLocalization_English::SetLabelStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryLabelControls(), kLanguage);
}

void VizuLocalization_English::SetLoggingStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryLoggingControls(), kLanguage);
}

void VizuLocalization_English::SetMenuStrings()
{
    // Menu rows go through their own entry function, not the one used for the other groups.
    VizuTextRows::SetMenuStrings(*this, VizuTextRows::LibraryMenuControls(), kLanguage);
}

void VizuLocalization_English::SetMessageStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryMessageControls(), kLanguage);
}

void VizuLocalization_English::SetUpdatingStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryUpdatingControls(), kLanguage);
    // The question about automatic updates is entered here, while the German store enters the same
    // group with its dialogs. A group added for one language needs its counterpart in the other.
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryUpdateAutoDialogControls(), kLanguage);
}

void VizuLocalization_English::SetWindowStrings()
{
    VizuTextRows::SetStrings(*this, VizuTextRows::LibraryWindowControls(), kLanguage);
}
