#include "framework/AppBundle.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuModule_Alert.h"

namespace VizuModule_Setup {

using VizuModule_FolderItem::e_FolderItem_State;

void CheckForCrash()
{
    const QString method = QStringLiteral("VizuModule_Setup.CheckForCrash");
    const QString label = QStringLiteral("Crash detect file");
    const FolderItemPtr marker = VizuModule_FolderItem::g_CrashDetectFile;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(marker), label, true)) return;
    if (marker->Exists()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Crash detected."));
        if (VizuModule_Log::IsLoggingEnabled()) {
            QString note;
            const auto answer = VizuGUIConstUtil_UI::ShowInputDialog(
                600, 300, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), note,
                QStringLiteral("Please give us some information about what you were doing..."), nullptr);
            // Any answer but OK leaves the marker, and so the report, for the next start.
            if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return;
            VizuModule_Log::SendLogToKelderan(note, false);
        }
    }
    VizuModule_FolderItem::SetContents(marker, QStringLiteral("Running"), false);
    if (!VizuModule_FolderItem::CheckFile(method, marker, label, e_FolderItem_State::ReadWrite))
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to create crash detect file"));
}

FolderItemPtr GetLanguageFile()
{
    const FolderItemPtr prefs = VizuModule_FolderItem::g_PrefsFolder;
    return prefs ? prefs->Child(AppBundle::ProgramName() + QStringLiteral(".Language")) : nullptr;
}

bool LoadLanguage(const FolderItemPtr& languageFile)
{
    const QString method = QStringLiteral("VizuModule_Setup.LoadLanguage");
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(languageFile), QStringLiteral("Language File"),
                                             true) &&
        languageFile->Exists()) {
        const QString value = VizuModule_FolderItem::ReadPreferences(
            languageFile, method, QStringLiteral("Language Preferences"), true, true);
        if (!value.isEmpty()) VizuLanguages::SetLanguage(value);
    }
    if (!VizuLanguages::HasLanguage())
        VizuLanguages::SetLanguage(VizuConstUtil_Language::k_Language_System(QString()));
    if (!VizuLanguages::HasLanguage()) VizuLanguages::SetLanguage(QStringLiteral("en_US"));
    if (!VizuLanguages::HasLanguage()) {
        VizuModule_Alert::AlertError(QStringLiteral("Language not set."), true, QString(), QString());
        return false;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set language: ") + VizuLanguages::GetLanguageName());
    return true;
}

void SaveLanguage(const FolderItemPtr& languageFile)
{
    const QString method = QStringLiteral("VizuModule_Setup.SaveLanguage");
    if (!VizuLanguages::HasLanguage()) return;
    if (!VizuModule_FolderItem::CheckFile(method, languageFile, QStringLiteral("Language File"),
                                          e_FolderItem_State::Writable))
        return;
    // The file is replaced as a whole, so a failed write keeps the previous choice.
    if (VizuModule_FolderItem::SetFileContents(languageFile, VizuLanguages::GetLanguageCode()))
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Saved lanuage preferences."));
}

} // namespace VizuModule_Setup
