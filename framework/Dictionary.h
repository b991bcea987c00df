#pragma once

#include "Object.h"
#include "Variant.h"

#include <cstdint>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

// Keyed values: text keys compare without letter case, iteration follows
// insertion order. A reference-counted Object so it can travel in a Variant.
class Dictionary : public Object
{
public:
    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries);

    // A key folded once, for lookups that repeat it many times.
    class PreparedKey
    {
    public:
        explicit PreparedKey(const Variant& key) : m_key(key), m_hash(key.HashKey()) {}

    private:
        friend class Dictionary;
        Variant m_key;
        QString m_hash;
    };

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool HasKey(const Variant& key) const;
    // The value under the key, where it is stored; null when absent.
    const Variant* Find(const PreparedKey& key) const;
    void SetValue(const PreparedKey& key, const Variant& value);
    // The value under the key; nil when absent.
    Variant Value(const Variant& key) const;
    // The value under the key, or the fallback when absent.
    Variant Lookup(const Variant& key, const Variant& fallback) const;
    // Sets the value; a new key goes to the end, an existing one keeps its place
    // (and its original spelling).
    void SetValue(const Variant& key, const Variant& value);
    bool Remove(const Variant& key);
    void Clear();

    // Zero-based positional access in insertion order.
    Variant Key(int index) const;
    Variant ValueAt(int index) const;
    std::vector<Variant> Keys() const;
    std::vector<Variant> Values() const;

    // Moves on with every change of the entries, so that what was read of a
    // dictionary can be kept until it changes.
    uint64_t Revision() const { return m_revision; }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    // The entry under the folded key; -1 when there is none.
    int IndexOf(const QString& folded) const;
    void Reindex();

    std::vector<std::pair<Variant, Variant>> m_entries;
    // The entries' folded keys, in their order. Most dictionaries hold a
    // handful of keys (every paragraph's and run's prefs), and a hash table
    // takes more than a kilobyte from its first key: a small dictionary is
    // searched along these, and only a larger one gets the index.
    std::vector<QString> m_folded;
    QHash<QString, int> m_index;
    uint64_t m_revision = 0;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;
