/*
 * Keeps one language's texts in a dictionary and answers lookups by falling back from a key to its
 * shorter forms. Two caches sit on top, the key list and the resolved texts, each behind its own
 * lock. SetText, Clear and Destructor drop the resolved texts before they touch the table.
 */
#include "library/localization/VizuLanguage.h"

#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"

namespace {
const QString kSeparator = QStringLiteral(">>");
}

VizuLanguage::VizuLanguage() : p_Texts(std::make_shared<Dictionary>()) {}

VizuLanguage::~VizuLanguage() = default;

QString VizuLanguage::GetCode() const
{
    return {};
}

QString VizuLanguage::GetName() const
{
    return {};
}

QStringList VizuLanguage::GetKeys()
{
    const std::lock_guard lock(m_keysLock);
    // An empty list means not built yet; once it has entries, it is returned without a walk
    // through the table.
    if (!p_Keys.isEmpty() || !p_Texts) return p_Keys;
    for (const auto& [key, value] : *p_Texts) {
        const QString text = key.ToText();
        if (p_Keys.contains(text))
            VizuModule_Log::LogWarning(QStringLiteral("VizuLanguage.GetKeys : Duplicate keys."));
        p_Keys.append(text);
    }
    return p_Keys;
}

int VizuLanguage::GetSize() const
{
    return p_Texts ? p_Texts->Count() : 0;
}

QString VizuLanguage::FindText(const QString& key) const
{
    if (!p_Texts) return {};
    // The key, then ever shorter keys down to two segments.
    QString candidate = key;
    // "#Text>>Message>>X" is tried whole, then as "#Text>>Message", and then the search ends.
    // "#Text" alone is not looked up, and neither is a key without a separator.
    for (;;) {
        const qsizetype last = candidate.lastIndexOf(kSeparator);
        const bool twoOrMore = last >= 0;
        if (!twoOrMore) return {};
        const Variant text = p_Texts->Lookup(candidate, Variant());
        if (!text.IsNil()) return text.ToText();
        if (candidate.lastIndexOf(kSeparator, last - 1) < 0) return {};
        candidate.truncate(last);
    }
}

QString VizuLanguage::GetText(const QString& key, bool resolve) const
{
    const QString text = FindText(key);
    if (text.isEmpty() || !resolve) return text;
    return VizuModule_Strings::ReplaceAllSymbols(text);
}

QString VizuLanguage::GetResolvedText(const QString& key) const
{
    {
        const std::shared_lock lock(m_resolvedLock);
        const auto found = m_resolved.constFind(key);
        if (found != m_resolved.constEnd()) return *found;
    }
    // No lock is held while the text is resolved, so two threads may both work on one missing key;
    // the later insert replaces the earlier. Empty results are kept too.
    const QString text = GetText(key, true);
    const std::unique_lock lock(m_resolvedLock);
    m_resolved.insert(key, text);
    return text;
}

void VizuLanguage::ForgetResolvedTexts()
{
    const std::unique_lock lock(m_resolvedLock);
    m_resolved.clear();
}

void VizuLanguage::SetText(const QString& key, const QString& text)
{
    ForgetResolvedTexts();
    // QString holds Unicode already; the stored form is its UTF-8 round trip.
    const QString stored = QString::fromUtf8(text.toUtf8());
    if (!p_Texts) p_Texts = std::make_shared<Dictionary>();
    // The warning does not stop the write: the later text replaces the earlier one, whereas
    // VizuLocalizationStore keeps the first.
    if (p_Texts->HasKey(key) && !p_Texts->Value(key).ToText().isEmpty())
        VizuModule_Log::LogWarning(QStringLiteral("VizuLanguage.SetText : Already defined ") + key);
    p_Texts->SetValue(key, stored);
}

QString VizuLanguage::GetTextAsStored(const QString& key) const
{
    if (!p_Texts) return {};
    // Exact key only, with neither fall-back nor placeholder replacement.
    return p_Texts->Value(key).ToText();
}

void VizuLanguage::Clear()
{
    ForgetResolvedTexts();
    if (p_Texts)
        p_Texts->Clear();
    else
        p_Texts = std::make_shared<Dictionary>();
    const std::lock_guard lock(m_keysLock);
    p_Keys.clear();
}

void VizuLanguage::Destructor()
{
    ForgetResolvedTexts();
    // Unlike Clear, this leaves no dictionary behind. Lookups then return empty text, and a later
    // SetText creates a new table.
    p_Texts.reset();
    const std::lock_guard lock(m_keysLock);
    p_Keys.clear();
}
