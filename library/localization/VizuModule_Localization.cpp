/*
 * Keeps the localization stores by language code and answers text lookups from them. Setup
 * publishes the variables and an empty set of stores, AddLocalizationData fills it, and only then
 * can a preferred language be chosen, because a choice needs a store. A lookup goes from the cache
 * of resolved texts to the language's store and then to English, and variables are filled in on
 * the way out. One mutex guards the published pointers and language codes, and a separate shared
 * lock guards the cache.
 */
#include "library/localization/VizuModule_Localization.h"

#include "framework/Dictionary.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLocalizationStore.h"
#include "library/localization/VizuLocalizationSymbols.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <memory>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <shared_mutex>
namespace VizuModule_Localization {
namespace {

const QString kEnglish = QStringLiteral("en_US");
const QString kGerman = QStringLiteral("de_DE");

// Written on the main thread at start-up and take-down; lookups also run on
// task threads. The dictionaries are never changed once published: a change
// replaces them, so a reader may use the one it took after the lock is gone.
std::mutex g_Lock;
// Maps a language code to its store. It is null before Setup and after Takedown, which the
// functions here take as having no stores.
DictionaryPtr p_LocalizationDataStore;
DictionaryPtr p_LocalizationVariables;
// Set by the first accepted choice and then kept, so lookups with an empty code stay in one
// language for the whole run.
QString p_PreferredLanguageCodeAtStartup;
// Follows each accepted choice; this is the one that SavePreferredLanguage writes.
QString p_PreferredLanguageCode;

// Texts already looked up, by the language code of the lookup and the key:
// only those found in that language's own store, so a lookup that falls back
// to English still logs each time. Dropped whenever a store, the stores or
// the variables change.
struct ResolvedStrings
{
    std::shared_mutex lock;
    QHash<QString, QHash<QString, QString>> byLanguage;
    // The store generation to which the held texts belong. When it differs from the current one,
    // the whole cache counts as empty.
    quint64 generation = 0;
};

ResolvedStrings& Resolved()
{
    // A function-local static is created at first use, and C++ makes that safe when several
    // threads arrive together.
    static ResolvedStrings resolved;
    return resolved;
}

// Gives nullopt for a miss, which differs from a text that is held. The text is copied while the
// shared lock is held, so a later clear cannot affect the caller's copy.
std::optional<QString> ResolvedString(const QString& language, const QString& key)
{
    ResolvedStrings& resolved = Resolved();
    const std::shared_lock lock(resolved.lock);
    if (resolved.generation != VizuLocalizationStore::Generation()) return std::nullopt;
    const auto texts = resolved.byLanguage.constFind(language);
    if (texts == resolved.byLanguage.constEnd()) return std::nullopt;
    const auto text = texts->constFind(key);
    if (text == texts->constEnd()) return std::nullopt;
    return *text;
}

// The generation is the one read before the lookup began. If a lookup starts at 5 and the stores
// move to 6 meanwhile, the text is not inserted, and the cache is left stamped 5 so that readers
// at 6 miss. A slow lookup may thereby clear newer texts, which costs only another resolution.
void RememberString(const QString& language, const QString& key, const QString& text, quint64 generation)
{
    ResolvedStrings& resolved = Resolved();
    const std::unique_lock lock(resolved.lock);
    if (resolved.generation != generation) {
        // The stores changed since the texts held were resolved.
        resolved.byLanguage.clear();
        resolved.generation = generation;
    }
    if (generation == VizuLocalizationStore::Generation()) resolved.byLanguage[language].insert(key, text);
}

// Setup, Takedown and AddLocalizationData call this while holding g_Lock, so the order is g_Lock
// first and the cache lock second. Code that took g_Lock under the cache lock could deadlock.
void ForgetResolvedStrings()
{
    ResolvedStrings& resolved = Resolved();
    const std::unique_lock lock(resolved.lock);
    resolved.byLanguage.clear();
}

// Returns a shared pointer, so the dictionary stays alive for the caller even if Takedown or a new
// store replaces the published one.
DictionaryPtr Stores()
{
    const std::lock_guard lock(g_Lock);
    return p_LocalizationDataStore;
}

QString StartupCode()
{
    const std::lock_guard lock(g_Lock);
    return p_PreferredLanguageCodeAtStartup;
}

bool CheckStore(const QString& method, const VizuLocalizationDataObjPtr& store, const QString& label)
{
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(store), label, false);
}

// The store for a lookup, logged under the lookup's own method when missing.
VizuLocalizationDataObjPtr StoreForLookup(const QString& method, const QString& code)
{
    // An empty code means the start-up language, not the latest choice, so a change made during
    // the run does not mix languages on screen.
    const QString language = code.isEmpty() ? StartupCode() : code;
    auto store = GetLocalizationData(language);
    if (!CheckStore(method, store, QStringLiteral("Localization Data: ") + language)) return nullptr;
    return store;
}

} // namespace

QString FoldLineEnds(QString text)
{
    // A word hyphenated at the break ("Text-" over "umbruch") reads whole on one line.
    static const QRegularExpression joined(QStringLiteral("-(?:\\r\\n|\\r|\\n)(?=\\p{Ll})"));
    static const QRegularExpression hyphenated(QStringLiteral("-(?:\\r\\n|\\r|\\n)"));
    // The order matters. A hyphen before a lower-case letter goes with its break, so
    // "Text-\numbruch" gives "Textumbruch"; the next step keeps the remaining hyphens, so
    // "E-\nMail" gives "E-Mail". The lookahead leaves the letter itself in place.
    text.replace(joined, QString());
    text.replace(hyphenated, QStringLiteral("-"));
    // The pair is replaced before the single characters, otherwise "A\r\nB" would get two blanks
    // instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Must run before any store is added. Running it again starts with an empty set of stores, while
// the preferred language codes stay as they were.
void Setup()
{
    auto variables = std::make_shared<Dictionary>();
    variables->SetValue(QStringLiteral("%PROGRAM_TITLE%"), VizuLocalizationSymbols::ProgramTitle());
    variables->SetValue(QStringLiteral("%COMPANY%"), VizuLocalizationSymbols::Company());
    variables->SetValue(QStringLiteral("%SUPPORT_EMAIL%"), VizuLocalizationSymbols::SupportEmail());
    variables->SetValue(QStringLiteral("%EOL%"), VizuLocalizationSymbols::EndOfLine());
    // The variables are complete before the lock is taken, so readers see either the old
    // dictionary or the finished new one.
    const std::lock_guard lock(g_Lock);
    p_LocalizationDataStore = std::make_shared<Dictionary>();
    p_LocalizationVariables = std::move(variables);
    ForgetResolvedStrings();
}

bool LoadToolkitTranslations(const QString& code)
{
    // Owns the installed translator. Qt does not take ownership in installTranslator, so the
    // object has to outlive the call.
    static std::unique_ptr<QTranslator> loaded;
    // The earlier translator goes first, so it is gone even when the new language needs none or
    // fails to load.
    if (loaded) {
        QCoreApplication::removeTranslator(loaded.get());
        loaded.reset();
    }
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not recognise, so such a code also
    // returns true with Qt's built-in texts.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Localization.LoadToolkitTranslations : No toolkit translations for ") +
            code + QStringLiteral(" in ") + folder + QLatin1Char('.'));
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // Moving the unique_ptr does not move the translator, so the pointer just installed stays
    // valid.
    loaded = std::move(translator);
    return true;
}

// Threads that already took a dictionary can finish with it; later lookups find no stores. The
// preferred language codes are kept.
void Takedown()
{
    const std::lock_guard lock(g_Lock);
    p_LocalizationDataStore.reset();
    p_LocalizationVariables.reset();
    ForgetResolvedStrings();
}

// The first store for a code wins: a second one with the same code is logged and dropped. Without
// a preceding Setup the store is not kept either.
void AddLocalizationData(const VizuLocalizationDataObjPtr& store)
{
    const QString method = QStringLiteral("VizuModule_Localization.AddLocalizationData");
    if (!CheckStore(method, store, QStringLiteral("Localization Data"))) return;
    const QString code = store->GetLanguageCode();
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Adding localization data: ") + code);
    {
        const std::lock_guard lock(g_Lock);
        if (p_LocalizationDataStore && !p_LocalizationDataStore->HasKey(code)) {
            // Readers keep the dictionary they took; a new store goes into a copy.
            auto stores = std::make_shared<Dictionary>(*p_LocalizationDataStore);
            stores->SetValue(code, store);
            p_LocalizationDataStore = std::move(stores);
            ForgetResolvedStrings();
            return;
        }
    }
    // The lock has to be released by now, because Stores takes the same mutex and std::mutex is
    // not recursive. The two refusals are told apart here: no stores at all, or a code already
    // held.
    if (!Stores()) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Localization Data Store"),
                                             false);
        return;
    }
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Already added localization data: ") + code);
}

VizuLocalizationDataObjPtr GetLocalizationData(const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.GetLocalizationData");
    const DictionaryPtr stores = Stores();
    if (!stores) {
        // Before Setup or after Takedown no store can be found.
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Localization Data Store"),
                                             false);
        return nullptr;
    }
    // The code asked for must itself be held, even though English may be served for it. A held
    // "fr_FR" gets the English store, while a code that fails the check gets null.
    if (!VizuConstUtil_Dictionary::CheckDictKey(method, *stores, code)) return nullptr;
    // Only English and German texts are served; any other code held gets English.
    const QString held = (code.compare(kGerman, Qt::CaseInsensitive) == 0) ? kGerman : kEnglish;
    return stores->Value(held).ToObjectAs<VizuLocalizationDataObj>();
}

// A code without a store is reported and leaves both language codes unchanged. As nothing is
// returned, callers that need the outcome ask HasPreferredLanguage.
void SetPreferredLanguage(const QString& code)
{
    const auto store = GetLocalizationData(code);
    if (!CheckStore(QStringLiteral("VizuModule_Localization.SetPreferredLanguage"), store,
                    QStringLiteral("Preferred Localization Data: ") + code))
        return;
    const std::lock_guard lock(g_Lock);
    // With "en_US" chosen first and "de_DE" later, lookups with an empty code stay English for
    // this run, while "de_DE" is what gets saved.
    if (p_PreferredLanguageCodeAtStartup.isEmpty()) p_PreferredLanguageCodeAtStartup = code;
    p_PreferredLanguageCode = code;
}

QString GetPreferredLanguageCode()
{
    QString code;
    {
        // The code is copied in its own scope because GetLocalizationData locks g_Lock again.
        const std::lock_guard lock(g_Lock);
        code = p_PreferredLanguageCode;
    }
    const auto store = GetLocalizationData(code);
    if (!CheckStore(QStringLiteral("VizuModule_Localization.GetPreferredLanguageCode"), store,
                    QStringLiteral("Preferred Localization Data: ") + code))
        return {};
    // This is the code reported by the store that serves the choice, which can differ from the
    // chosen code when English stands in for it.
    return store->GetLanguageCode();
}

bool HasPreferredLanguage()
{
    const std::lock_guard lock(g_Lock);
    return !p_PreferredLanguageCodeAtStartup.isEmpty() && !p_PreferredLanguageCode.isEmpty();
}

// Tries the file, then the system language, then English, and moves on only while no language is
// set. The stores have to be added beforehand, or every step is refused and the alert appears.
bool LoadPreferredLanguage(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("VizuModule_Localization.LoadPreferredLanguage");
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(file), QStringLiteral("Language File"), true) &&
        file->Exists()) {
        const QString content = VizuModule_FolderItem::ReadPreferences(
            file, method, QStringLiteral("Language Preferences"), true, true);
        // An unknown code in the file is refused by SetPreferredLanguage, so the steps below still
        // get their turn if nothing was chosen earlier.
        if (!content.isEmpty()) SetPreferredLanguage(content);
    }
    if (!HasPreferredLanguage()) SetPreferredLanguage(VizuConstUtil_Language::k_Language_System(QString()));
    if (!HasPreferredLanguage()) SetPreferredLanguage(kEnglish);
    if (!HasPreferredLanguage()) {
        VizuLocalizationAlert::AlertError(QStringLiteral("Language not set."));
        return false;
    }
    return true;
}

void SavePreferredLanguage(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("VizuModule_Localization.SavePreferredLanguage");
    // With no choice made there is nothing to write, and an existing file stays as it is.
    if (!HasPreferredLanguage()) return;
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Language File"),
                                          VizuModule_FolderItem::e_FolderItem_State::Writable))
        return;
    // SetFileContents replaces the file as a whole, so it is not deleted first: a
    // failed write leaves the previous choice in place.
    if (VizuModule_FolderItem::SetFileContents(file, GetPreferredLanguageCode()))
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Saved preferred lanuage preferences."));
}

// Returns an empty text when no store serves the language or when neither it nor English has the
// key. Texts come back with their variables already filled in.
QString GetLocalizedString(const QString& key, const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.GetLocalizedString");
    const QString language = code.isEmpty() ? StartupCode() : code;
    if (std::optional<QString> text = ResolvedString(language, key)) return *std::move(text);
    // Read before the store is consulted, so that a change during the lookup is noticed when the
    // result is offered to the cache.
    const quint64 generation = VizuLocalizationStore::Generation();
    const auto store = StoreForLookup(method, code);
    if (!store) return {};
    const QString text = store->GetString(key);
    // An empty text counts as a missing key and leads on to the English fall-back.
    if (!text.isEmpty()) {
        QString resolved = ResolveLocalizationStringVariables(text);
        RememberString(language, key, resolved, generation);
        return resolved;
    }
    // When English was asked for by its code, there is no further language to try, so the missing
    // key is an error straight away.
    if (code.compare(kEnglish, Qt::CaseInsensitive) == 0) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Default language doesn't have key: ") + key);
        return {};
    }
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Preferred language doesn't have key: ") + key);
    const auto english = GetLocalizationData(kEnglish);
    if (!CheckStore(method, english, QStringLiteral("Default Localization Data"))) return {};
    const QString fallback = english->GetString(key);
    if (!fallback.isEmpty()) return ResolveLocalizationStringVariables(fallback);
    VizuModule_Log::LogError(
        method + QStringLiteral(" : Preferred language and default language don't have key: ") + key);
    return {};
}

// Replaces the variables entered by Setup, ignoring case, so "%eol%" becomes a line feed just as
// "%EOL%" does. Term placeholders such as "%STORY%" are not among those variables and pass
// through.
QString ResolveLocalizationStringVariables(const QString& text)
{
    DictionaryPtr variables;
    {
        const std::lock_guard lock(g_Lock);
        // Only the pointer is copied under the lock; the replacing runs without it, since a
        // published dictionary is not changed.
        variables = p_LocalizationVariables;
    }
    if (!variables || !text.contains(QLatin1Char('%'))) return text;
    QString result = text;
    for (const auto& [placeholder, value] : *variables)
        result.replace(placeholder.ToText(), value.ToText(), Qt::CaseInsensitive);
    return result;
}

// Asks only the store that serves the language, without the English fall-back of
// GetLocalizedString.
bool HasLocalizedString(const QString& key, const QString& code)
{
    const auto store = StoreForLookup(QStringLiteral("VizuModule_Localization.HasLocalizedString"), code);
    return store && store->HasKey(key);
}

QString GetLocalizedCaption(const QString& key, const QString& code)
{
    // The long caption is preferred where the language's own store has it. If only English has a
    // long form, the short key is looked up instead, so a translated short caption wins over an
    // English long one.
    const QString longKey = key + QStringLiteral(">>Caption>>Long");
    const QString caption = HasLocalizedString(longKey, code)
                                ? GetLocalizedString(longKey, code)
                                : GetLocalizedString(key + QStringLiteral(">>Caption"), code);
    return FoldLineEnds(caption);
}

// Uses the short caption key directly and does not look for a long form.
QString GetLocalizedButtonCaption(const QString& key, bool keepLineEnds, const QString& code)
{
    const QString caption = GetLocalizedString(key + QStringLiteral(">>Caption"), code);
    return keepLineEnds ? caption : FoldLineEnds(caption);
}

// Shortcuts bypass the cache, the variables and the English fall-back; without a store the result
// is empty.
QString GetLocalizedKeyboardShortcut(const QString& key, const QString& code)
{
    const auto store =
        StoreForLookup(QStringLiteral("VizuModule_Localization.GetLocalizedKeyboardShortcut"), code);
    return store ? store->GetKeyboardShortcut(key) : QString();
}

// The stores and variables stay in place, so a test can choose a language again without another
// Setup.
void ResetPreferredLanguageForTests()
{
    ForgetResolvedStrings();
    const std::lock_guard lock(g_Lock);
    p_PreferredLanguageCodeAtStartup.clear();
    p_PreferredLanguageCode.clear();
}

} // namespace VizuModule_Localization
