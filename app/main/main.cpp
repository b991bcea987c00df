// Program entry of both editions: sets up the in-house library, the languages,
// the IDML model and the layout-application scripts, and takes them down again
// in reverse order.
#include "framework/AppBundle.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "scripting/QMModule_Extendscript.h"

#include <QApplication>

namespace {

void SetupLanguages()
{
    // Stores come after the library set-up, which empties them.
    VizuLanguages::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    const FolderItemPtr languageFile = VizuModule_Setup::GetLanguageFile();
    VizuModule_Setup::LoadLanguage(languageFile);
    VizuModule_Setup::SaveLanguage(languageFile);
}

void Takedown()
{
    VizuModule_Setup::SaveLanguage(VizuModule_Setup::GetLanguageFile());
    QMModule_Extendscript::Takedown();
    IDML_Global::Takedown();
    VizuModule_Setup::TakedownVizu();
    VizuModule_Log::Takedown();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppBundle::ProgramName());

    if (!VizuModule_Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true)) return 1;
    SetupLanguages();
    IDML_Global::Setup();
    IDML_Table::Register();
    IDML_Footnote::Register();
    // Messages and localized names in the scripts are those of the language chosen now.
    QMModule_Extendscript::Setup();

    VizuModule_Log::LogInfo(QStringLiteral("main : ") + AppBundle::ProgramName() +
                            QStringLiteral(" started."));
    Takedown();
    return 0;
}
