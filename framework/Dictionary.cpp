/*
 * Keeps key and value pairs in the order they were added. m_entries and m_folded run parallel, and
 * m_index maps a folded key to its position once there are more than eight keys. Lookups go
 * through IndexOf, and each change must keep the three in step.
 */
#include "Dictionary.h"

#include "Exceptions.h"

// For a repeated key the last value wins, at the position of the first.
Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries)
{
    for (const auto& [k, v] : entries)
        SetValue(k, v);
}

namespace {

// Up to this many keys a dictionary is searched key by key.
constexpr size_t kMostUnindexed = 8;

} // namespace

int Dictionary::IndexOf(const QString& folded) const
{
    // An empty index means a small dictionary, not an absent key, so the scan below has to answer.
    if (!m_index.isEmpty()) return m_index.value(folded, -1);
    for (size_t i = 0; i < m_folded.size(); ++i)
        if (m_folded[i] == folded) return static_cast<int>(i);
    return -1;
}

bool Dictionary::HasKey(const Variant& key) const
{
    return IndexOf(key.HashKey()) >= 0;
}

Variant Dictionary::Value(const Variant& key) const
{
    return Lookup(key, {});
}

Variant Dictionary::Lookup(const Variant& key, const Variant& fallback) const
{
    const int index = IndexOf(key.HashKey());
    return index < 0 ? fallback : m_entries[static_cast<size_t>(index)].second;
}

void Dictionary::SetValue(const Variant& key, const Variant& value)
{
    SetValue(PreparedKey(key), value);
}

const Variant* Dictionary::Find(const PreparedKey& key) const
{
    const int index = IndexOf(key.m_hash);
    // The pointer leads into m_entries, so use it before entries are added or removed.
    return index < 0 ? nullptr : &m_entries[static_cast<size_t>(index)].second;
}

void Dictionary::SetValue(const PreparedKey& key, const Variant& value)
{
    // Counts each call, even one that stores an equal value.
    ++m_revision;
    if (const int index = IndexOf(key.m_hash); index >= 0) {
        // An existing entry keeps its position and its original key.
        m_entries[static_cast<size_t>(index)].second = value;
        return;
    }
    m_entries.emplace_back(key.m_key, value);
    m_folded.push_back(key.m_hash);
    // The ninth key makes Reindex build the index; from the tenth on, each new key is inserted
    // alone.
    if (!m_index.isEmpty())
        m_index.insert(key.m_hash, static_cast<int>(m_entries.size()) - 1);
    else if (m_entries.size() > kMostUnindexed)
        Reindex();
}

bool Dictionary::Remove(const Variant& key)
{
    const int index = IndexOf(key.HashKey());
    if (index < 0) return false;
    ++m_revision;
    m_entries.erase(m_entries.begin() + index);
    m_folded.erase(m_folded.begin() + index);
    // Later entries have moved down by one, so their indexed positions are stale. Dropping to
    // eight keys leaves the index empty again.
    Reindex();
    return true;
}

void Dictionary::Clear()
{
    ++m_revision;
    m_entries.clear();
    m_folded.clear();
    m_index.clear();
}

Variant Dictionary::Key(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Dictionary key index out of bounds"));
    return m_entries[static_cast<size_t>(index)].first;
}

Variant Dictionary::ValueAt(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Dictionary value index out of bounds"));
    return m_entries[static_cast<size_t>(index)].second;
}

std::vector<Variant> Dictionary::Keys() const
{
    std::vector<Variant> keys;
    keys.reserve(m_entries.size());
    for (const auto& e : m_entries)
        keys.push_back(e.first);
    return keys;
}

std::vector<Variant> Dictionary::Values() const
{
    std::vector<Variant> values;
    values.reserve(m_entries.size());
    for (const auto& e : m_entries)
        values.push_back(e.second);
    return values;
}

void Dictionary::Reindex()
{
    // Cleared before the size test, so that a small dictionary never keeps an outdated index that
    // IndexOf would believe.
    m_index.clear();
    if (m_folded.size() <= kMostUnindexed) return;
    m_index.reserve(static_cast<qsizetype>(m_folded.size()));
    for (size_t i = 0; i < m_folded.size(); ++i)
        m_index.insert(m_folded[i], static_cast<int>(i));
}
