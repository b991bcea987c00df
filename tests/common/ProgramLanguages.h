#pragma once

// The program's texts for tests: its English and German text tables (English
// the base) and its English and German localization data, in a language
// given by its code, "en_US" or "de_DE".

#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <memory>
#include <QString>

namespace qmtest {

// The text tables, afresh, with the language current.
inline void UseProgramLanguages(const QString& code)
{
    VizuLanguages::Clear();
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuLanguages::SetLanguage(code);
}

// The English text table alone, base and current, for dialog texts; no alert
// window ever opens.
inline void UseEnglishTextsQuietly()
{
    VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuLanguages::SetLanguage(QStringLiteral("en_US"));
}

// The localization's preferred language, its remembered one forgotten first,
// and Qt's own texts in it, as the program loads them.
inline void PreferLanguage(const QString& code)
{
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuModule_Localization::SetPreferredLanguage(code);
    VizuModule_Localization::LoadToolkitTranslations(code);
}

// Both text systems in the language.
inline void UseBothTextSystems(const QString& code)
{
    UseProgramLanguages(code);
    PreferLanguage(code);
}

// The localization with the program's English and German data.
inline void SetupProgramLocalization()
{
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
}

// Takes the localization down and forgets its preferred language.
inline void TakedownProgramLocalization()
{
    VizuModule_Localization::Takedown();
    VizuModule_Localization::ResetPreferredLanguageForTests();
}

} // namespace qmtest
