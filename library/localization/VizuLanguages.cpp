/*
 * Registers language tables by code and by name and decides which one answers a text lookup. Setup
 * has to come first, then AddLanguage, then SetLanguage and SetBaseLanguage, which find only
 * registered tables. The shared state is guarded by one lock, held just long enough to read or
 * change pointers; logging, alerts and the text lookups themselves run after it is released.
 */
#include "library/localization/VizuLanguages.h"

#include "framework/Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <mutex>

namespace VizuLanguages {
namespace {

// Written on the main thread, read by lookups on task threads as well.
std::mutex g_Lock;
DictionaryPtr p_LanguagesByCode;
DictionaryPtr p_LanguagesByName;
// Built by GetNames on demand and emptied when a language is added.
QStringList p_Names;
// Set only once p_Language is taken, so it is null until a second successful SetLanguage.
VizuLanguagePtr p_LanguageAfterRestart;
VizuLanguagePtr p_Language;
VizuLanguagePtr p_BaseLanguage;
// The English table, which GetEnglishText asks for at every call.
VizuLanguagePtr p_English;
const QString kEnglishCode = QStringLiteral("en_US");

VizuLanguagePtr FromDictionary(const DictionaryPtr& dict, const QString& key)
{
    // Without a dictionary, before Setup or after Clear, a language simply counts as not found.
    if (!dict) return nullptr;
    return dict->Value(key).ToObjectAs<VizuLanguage>();
}

// Code first, then name; the caller holds the lock.
VizuLanguagePtr FindByCodeOrName(const QString& key)
{
    if (auto language = FromDictionary(p_LanguagesByCode, key)) return language;
    return FromDictionary(p_LanguagesByName, key);
}

} // namespace

void Setup()
{
    const std::lock_guard lock(g_Lock);
    // New dictionaries drop earlier registrations, but the current, next and base languages keep
    // their pointers.
    p_LanguagesByCode = std::make_shared<Dictionary>();
    p_LanguagesByName = std::make_shared<Dictionary>();
    p_English.reset();
}

void AddLanguage(const VizuLanguagePtr& language)
{
    if (!language) return;
    const QString code = language->GetCode();
    const QString name = language->GetName();
    {
        const std::lock_guard lock(g_Lock);
        if (p_LanguagesByCode && p_LanguagesByName) {
            // A second table with the same code or name takes the place of the first under that
            // key.
            p_LanguagesByCode->SetValue(code, language);
            p_LanguagesByName->SetValue(name, language);
            if (code.compare(kEnglishCode, Qt::CaseInsensitive) == 0) p_English = language;
            // The cached names are out of date now; the next GetNames rebuilds them.
            p_Names.clear();
            return;
        }
    }
    // Before Setup (or after Clear) there is nothing to register with.
    VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLanguages.AddLanguage"), Variant(),
                                         QStringLiteral("Languages"), false);
}

VizuLanguagePtr GetLanguage(const QString& key, bool byNameOnly)
{
    VizuLanguagePtr language;
    {
        const std::lock_guard lock(g_Lock);
        // With byNameOnly a code such as "de_DE" is not tried as a code, only as a name.
        if (!byNameOnly) language = FromDictionary(p_LanguagesByCode, key);
        if (!language) language = FromDictionary(p_LanguagesByName, key);
    }
    if (!language)
        VizuModule_Log::LogError(
            QStringLiteral("VizuLanguages.GetLanguage : Could not find language with the code or name: ") +
            key);
    return language;
}

void SetLanguage(const QString& key)
{
    {
        const std::lock_guard lock(g_Lock);
        if (auto language = FindByCodeOrName(key)) {
            // The first success fixes the language for this run, and later ones only set the
            // choice for the next. After "en_US" and then "de_DE", texts still come from English
            // while German waits in p_LanguageAfterRestart.
            if (!p_Language)
                p_Language = std::move(language);
            else
                p_LanguageAfterRestart = std::move(language);
            return;
        }
    }
    VizuModule_Log::LogError(
        QStringLiteral("VizuLanguages.SetLanguage : Could not find the language with the key: ") + key);
}

void SetBaseLanguage(const QString& key)
{
    {
        const std::lock_guard lock(g_Lock);
        if (auto language = FindByCodeOrName(key)) {
            // Unlike the language of the run, the base language can be replaced at any time. An
            // unknown key leaves the previous one in place.
            p_BaseLanguage = std::move(language);
            return;
        }
    }
    VizuModule_Log::LogError(
        QStringLiteral("VizuLanguages.SetBaseLanguage : Could not find the language with the key: ") + key);
}

VizuLanguagePtr GetCurrentLanguage()
{
    {
        const std::lock_guard lock(g_Lock);
        // The pending choice comes first, so after a switch GetLanguageCode and GetLanguageName
        // describe the next run's language, while GetLanguageText keeps reading p_Language.
        if (p_LanguageAfterRestart) return p_LanguageAfterRestart;
        if (p_Language) return p_Language;
    }
    VizuModule_Log::LogError(QStringLiteral("VizuLanguages.GetCurrentLanguage : No language has been set."));
    VizuLocalizationAlert::AlertError(QStringLiteral("No Language has been set"));
    return nullptr;
}

QString GetLanguageCode()
{
    const auto language = GetCurrentLanguage();
    // With no language set, the caller gets an empty string after GetCurrentLanguage has logged
    // and alerted.
    return language ? language->GetCode() : QString();
}

QString GetLanguageName()
{
    const auto language = GetCurrentLanguage();
    return language ? language->GetName() : QString();
}

QStringList GetNames()
{
    const std::lock_guard lock(g_Lock);
    if (!p_Names.isEmpty() || !p_LanguagesByName) return p_Names;
    for (const auto& [name, language] : *p_LanguagesByName)
        p_Names.append(name.ToText());
    return p_Names;
}

bool HasLanguage()
{
    const std::lock_guard lock(g_Lock);
    // p_LanguageAfterRestart need not be checked, since it is never set while p_Language is null.
    return p_Language != nullptr;
}

QString GetLanguageText(const QString& key)
{
    VizuLanguagePtr language;
    VizuLanguagePtr base;
    {
        const std::lock_guard lock(g_Lock);
        // The copied pointers keep both tables alive, so the lookups below can run without the
        // lock even if Clear releases the registry's own.
        language = p_Language;
        base = p_BaseLanguage;
    }
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLanguages.GetLanguageText"),
                                              Variant(language), QStringLiteral("Set Language"), false)) {
        VizuLocalizationAlert::AlertError(QStringLiteral("No language has been set"));
        return {};
    }
    const QString text = language->GetResolvedText(key);
    // An empty text counts as missing. The base language is asked next, with a warning that shows
    // which key lacks a translation.
    if (!text.isEmpty() || !base) return text;
    VizuModule_Log::LogWarning(
        QStringLiteral("VizuLanguages.GetLanguageText : Checking base language for: ") + key);
    return base->GetResolvedText(key);
}

QString GetEnglishText(const QString& key)
{
    VizuLanguagePtr english;
    {
        const std::lock_guard lock(g_Lock);
        english = p_English;
    }
    // GetLanguage takes g_Lock itself, so this call has to stay outside the block above;
    // std::mutex cannot be locked twice by one thread.
    if (!english) english = GetLanguage(kEnglishCode, false);
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLanguages.GetEnglishText"),
                                              Variant(english), QStringLiteral("English Language"), false)) {
        VizuLocalizationAlert::AlertError(QStringLiteral("No English language has been set"));
        return {};
    }
    return english->GetResolvedText(key);
}

void Clear()
{
    const std::lock_guard lock(g_Lock);
    p_Language.reset();
    p_LanguageAfterRestart.reset();
    p_BaseLanguage.reset();
    p_English.reset();
    p_Names.clear();
    if (p_LanguagesByCode) p_LanguagesByCode->Clear();
    if (p_LanguagesByName) p_LanguagesByName->Clear();
    // With the dictionaries gone, AddLanguage registers nothing until Setup has run again.
    p_LanguagesByCode.reset();
    p_LanguagesByName.reset();
}

} // namespace VizuLanguages
