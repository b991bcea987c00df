/*
 * Stores one language's control texts and shortcuts in a single dictionary, where the first
 * non-empty text of a key stays. Changes raise a counter shared by the stores, which lets holders
 * of resolved texts notice that theirs are old. The key list is built on demand under its own
 * lock.
 */
#include "library/localization/VizuLocalizationStore.h"

#include "library/files/VizuModule_Log.h"

namespace {
std::atomic<quint64> g_Generation{0};
}

quint64 VizuLocalizationStore::Generation()
{
    // A reader keeps this number beside a resolved text and resolves again when the two differ.
    return g_Generation.load(std::memory_order_acquire);
}

VizuLocalizationStore::VizuLocalizationStore(QString className, QString code, QString name)
    : m_className(std::move(className)), m_code(std::move(code)), m_name(std::move(name)),
      p_Strings(std::make_shared<Dictionary>())
{
}

QString VizuLocalizationStore::GetLanguageCode()
{
    return m_code;
}

QString VizuLocalizationStore::GetLanguageName()
{
    return m_name;
}

QString VizuLocalizationStore::GetString(const QString& key)
{
    // Returns the text as stored; the program's stores override this to replace term placeholders.
    return GetUnresolvedString(key);
}

bool VizuLocalizationStore::HasKey(const QString& key)
{
    return p_Strings && p_Strings->HasKey(key);
}

void VizuLocalizationStore::SetString(const QString& key, const QString& value)
{
    // Counted on each call, even when the old text is kept below, so a change of the number does
    // not prove that a text changed.
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
    if (!p_Strings) p_Strings = std::make_shared<Dictionary>();
    // Setting "", then "File", then "Edit" leaves "File": an empty text may be filled in, a
    // non-empty one is kept and the attempt logged.
    if (p_Strings->HasKey(key) && !p_Strings->Value(key).ToText().isEmpty()) {
        VizuModule_Log::LogWarning(m_className +
                                   QStringLiteral(".SetString : Already defined localization key: ") + key);
        return;
    }
    p_Strings->SetValue(key, value);
}

QStringList VizuLocalizationStore::GetKeys()
{
    const std::lock_guard lock(m_keysLock);
    if (!p_Keys.isEmpty() || !p_Strings) return p_Keys;
    for (const auto& [key, value] : *p_Strings) {
        const QString text = key.ToText();
        // A repeated key is logged and left out, so the list holds each text once.
        if (p_Keys.contains(text)) {
            VizuModule_Log::LogWarning(m_className + QStringLiteral(".GetKeys : Duplicate key: ") + text);
            continue;
        }
        p_Keys.append(text);
    }
    return p_Keys;
}

void VizuLocalizationStore::SetKeyboardShortcut(const QString& key, const QString& shortcut)
{
    // Shortcuts share the dictionary with the texts: "X" is held as "X>>KeyboardShortcut", follows
    // the same first-text rule and appears in GetKeys.
    SetString(key + QStringLiteral(">>KeyboardShortcut"), shortcut);
}

QString VizuLocalizationStore::GetKeyboardShortcut(const QString& key)
{
    // Goes through the virtual GetString, so a store that replaces placeholders there does so for
    // shortcuts too.
    return GetString(key + QStringLiteral(">>KeyboardShortcut"));
}

QString VizuLocalizationStore::GetUnresolvedString(const QString& key)
{
    if (!p_Strings) return {};
    return p_Strings->Value(key).ToText();
}

void VizuLocalizationStore::Clear()
{
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
    if (p_Strings)
        p_Strings->Clear();
    else
        p_Strings = std::make_shared<Dictionary>();
    const std::lock_guard lock(m_keysLock);
    // Without this GetKeys would go on returning the keys of the emptied table.
    p_Keys.clear();
}
