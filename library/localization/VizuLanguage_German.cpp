/*
 * Supplies the German code and name and loads the library's general, dialog and logging rows, so a
 * derived table starts with these in place.
 */
#include "library/localization/VizuLanguage_German.h"

#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::German;
}

VizuLanguage_German::VizuLanguage_German()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryTexts(), kLanguage);
    SetDialogStrings();
    SetLoggingStrings();
}

QString VizuLanguage_German::GetCode() const
{
    // Registration files the table under this code and under its name, and SetLanguage accepts
    // either.
    return QStringLiteral("de_DE");
}

QString VizuLanguage_German::GetName() const
{
    return QStringLiteral("Deutsch (Beta)");
}

void VizuLanguage_German::SetDialogStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryDialogTexts(), kLanguage);
}

void VizuLanguage_German::SetLoggingStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryLoggingTexts(), kLanguage);
}
