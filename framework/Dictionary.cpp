#include "Dictionary.h"

#include "Exceptions.h"

Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries)
{
    for (const auto& [k, v] : entries)
        SetValue(k, v);
}

bool Dictionary::HasKey(const Variant& key) const
{
    return m_index.contains(key.HashKey());
}

Variant Dictionary::Value(const Variant& key) const
{
    const auto it = m_index.constFind(key.HashKey());
    if (it == m_index.constEnd()) return {};
    return m_entries[static_cast<size_t>(*it)].second;
}

Variant Dictionary::Lookup(const Variant& key, const Variant& fallback) const
{
    const auto it = m_index.constFind(key.HashKey());
    if (it == m_index.constEnd()) return fallback;
    return m_entries[static_cast<size_t>(*it)].second;
}

void Dictionary::SetValue(const Variant& key, const Variant& value)
{
    SetValue(PreparedKey(key), value);
}

const Variant* Dictionary::Find(const PreparedKey& key) const
{
    const auto it = m_index.constFind(key.m_hash);
    return it == m_index.constEnd() ? nullptr : &m_entries[static_cast<size_t>(*it)].second;
}

void Dictionary::SetValue(const PreparedKey& key, const Variant& value)
{
    ++m_revision;
    const auto it = m_index.constFind(key.m_hash);
    if (it != m_index.constEnd()) {
        m_entries[static_cast<size_t>(*it)].second = value;
        return;
    }
    m_index.insert(key.m_hash, static_cast<int>(m_entries.size()));
    m_entries.emplace_back(key.m_key, value);
}

bool Dictionary::Remove(const Variant& key)
{
    const auto it = m_index.constFind(key.HashKey());
    if (it == m_index.constEnd()) return false;
    ++m_revision;
    m_entries.erase(m_entries.begin() + *it);
    Reindex();
    return true;
}

void Dictionary::Clear()
{
    ++m_revision;
    m_entries.clear();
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
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].first.HashKey(), static_cast<int>(i));
}
