#pragma once

// What a window test over one assignment sets up besides its windows: taken
// down again in one place, and the language both text systems speak.

#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/AssignmentTestSupport.h"
#include "textkit/pictures/FTSpecialChar.h"

namespace windowmodules {

inline void TakeDown()
{
    FTSpecialChar::Setup(nullptr);
    VizuModule_WindowManager::Takedown();
    VizuGUIConstUtil_UI::Testing::SetDialogScript({});
    VizuGUIConstUtil_UI::Takedown();
    VizuLanguages::Clear();
    VizuModule_Localization::Takedown();
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuLocalizationAlert::SetPresenter({});
    IDML_NestedObjects::ResetKinds();
    IDML_Global::Takedown();
}

// The dialogs' and the menus' language.
inline void UseLanguage(bool german)
{
    storiestest::UseLanguage(german);
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
}

} // namespace windowmodules
