#pragma once

// The program's English texts, for benchmarks whose windows ask for them;
// no alert window ever opens.

#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <memory>

namespace bench {

inline void UseEnglishTexts()
{
    VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuLanguages::SetLanguage(QStringLiteral("en_US"));
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
}

} // namespace bench
