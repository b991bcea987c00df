#pragma once

// The program's English texts, for benchmarks whose windows ask for them;
// no alert window ever opens.

#include "library/localization/QMLocalization_English.h"
#include "library/localization/VizuModule_Localization.h"
#include "tests/common/ProgramLanguages.h"

#include <memory>

namespace bench {

inline void UseEnglishTexts()
{
    qmtest::UseEnglishTextsQuietly();
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
}

} // namespace bench
