#pragma once

// What a window test over one assignment sets up besides its windows: taken
// down again in one place, and the language both text systems speak.

#include "app/application/QMMenuBar.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "library/files/VizuModule_Log.h"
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
// The menus' titles in the language (their shortcuts stay as built, so keys
// reach the windows as before).
inline void LocalizeMenus(const MenuItemPtr& menu)
{
    for (int32_t index = 0; index < menu->Count(); ++index) {
        const MenuItemPtr& item = menu->Item(index);
        if (item->IsSeparator()) continue;
        const bool isMenu = item->Count() > 0;
        const QString title = VizuModule_Localization::GetLocalizedString(
            item->Name() + (isMenu ? QStringLiteral(">>MenuTitle") : QStringLiteral(">>MenuItemTitle")), {});
        if (!title.isEmpty()) item->SetText(title);
        if (isMenu) LocalizeMenus(item);
    }
}

inline void UseLanguage(bool german)
{
    storiestest::UseLanguage(german);
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
    // The session localizes the menus as it updates them; these windows have
    // no session, so the shared menus take the language's titles here.
    VizuModule_Log::TestCapture quiet;
    LocalizeMenus(QMMenuBar::Instance());
}

} // namespace windowmodules
