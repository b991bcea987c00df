/*
 * Supplies the English code and name and loads the library's general, dialog and logging rows
 * during construction. A derived table's constructor body runs afterwards and adds to what is
 * already there.
 */
#include "library/localization/VizuLanguage_English.h"

#include "library/localization/VizuTextRows.h"

namespace {
constexpr auto kLanguage = VizuTextRows::Language::English;
}

VizuLanguage_English::VizuLanguage_English()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryTexts(), kLanguage);
    SetDialogStrings();
    SetLoggingStrings();
}

QString VizuLanguage_English::GetCode() const
{
    // VizuLanguages compares this code, ignoring case, to recognise the table that GetEnglishText
    // reads.
    return QStringLiteral("en_US");
}

QString VizuLanguage_English::GetName() const
{
    return QStringLiteral("English");
}

void VizuLanguage_English::SetDialogStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryDialogTexts(), kLanguage);
}

void VizuLanguage_English::SetLoggingStrings()
{
    VizuTextRows::SetTexts(*this, VizuTextRows::LibraryLoggingTexts(), kLanguage);
}
