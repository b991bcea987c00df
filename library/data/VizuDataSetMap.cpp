#include "library/data/VizuDataSetMap.h"

#include <utility>

QString VizuDataSetMap::KeyOf(const Variant& id)
{
    switch (id.GetType()) {
    case Variant::Type::Int32:
    case Variant::Type::Int64:
        return QString::number(id.ToInt64());
    case Variant::Type::Text:
        return id.ToText().toCaseFolded();
    default:
        return id.ToText();
    }
}

VizuDataObjPtr VizuDataSetMap::Find(const Variant& id, bool* found) const
{
    const auto it = m_slotOf.constFind(KeyOf(id));
    if (found) *found = it != m_slotOf.constEnd();
    if (it == m_slotOf.constEnd()) return {};
    return m_slots[static_cast<size_t>(*it)]->data;
}

int VizuDataSetMap::IndexOf(const Variant& id) const
{
    if (m_holes > 0) Compact();
    const auto it = m_slotOf.constFind(KeyOf(id));
    return it == m_slotOf.constEnd() ? -1 : static_cast<int>(*it);
}

const VizuDataSetMap::Entry& VizuDataSetMap::At(int index) const
{
    if (m_holes > 0) Compact();
    return *m_slots[static_cast<size_t>(index)];
}

void VizuDataSetMap::Append(const Variant& id, VizuDataObjPtr data)
{
    QString key = KeyOf(id);
    m_slotOf.insert(key, static_cast<qsizetype>(m_slots.size()));
    m_slots.push_back(Entry{id, std::move(data), std::move(key)});
    ++m_count;
}

bool VizuDataSetMap::Replace(const Variant& id, VizuDataObjPtr data)
{
    const auto it = m_slotOf.constFind(KeyOf(id));
    if (it == m_slotOf.constEnd()) return false;
    m_slots[static_cast<size_t>(*it)]->data = std::move(data);
    return true;
}

bool VizuDataSetMap::Remove(const Variant& id)
{
    const auto it = m_slotOf.constFind(KeyOf(id));
    if (it == m_slotOf.constEnd()) return false;
    m_slots[static_cast<size_t>(*it)].reset();
    m_slotOf.erase(it);
    ++m_holes;
    --m_count;
    // Keep the holes from outgrowing the entries when nobody asks for indexes.
    if (m_holes > 1024 && m_holes > static_cast<qsizetype>(m_count)) Compact();
    return true;
}

std::vector<Variant> VizuDataSetMap::Keys() const
{
    std::vector<Variant> keys;
    keys.reserve(static_cast<size_t>(m_count));
    for (const auto& slot : m_slots)
        if (slot) keys.push_back(slot->id);
    return keys;
}

std::vector<VizuDataObjPtr> VizuDataSetMap::Values() const
{
    std::vector<VizuDataObjPtr> values;
    values.reserve(static_cast<size_t>(m_count));
    for (const auto& slot : m_slots)
        if (slot) values.push_back(slot->data);
    return values;
}

void VizuDataSetMap::Compact() const
{
    std::vector<std::optional<Entry>> compacted;
    compacted.reserve(static_cast<size_t>(m_count));
    for (auto& slot : m_slots) {
        if (!slot) continue;
        m_slotOf[slot->key] = static_cast<qsizetype>(compacted.size());
        compacted.push_back(std::move(slot));
    }
    m_slots = std::move(compacted);
    m_holes = 0;
}
