#include "library/data/VizuDataSetMap.h"

#include <utility>

namespace {

// The number a text stands for when it is exactly QString::number's form of
// it ("12", "-3", never "012" or "+3"): such a text and the number name one entry.
bool AsWholeNumber(const QString& text, qint64* number)
{
    if (text.isEmpty() || text.size() > 20) return false;
    const QChar first = text.at(0);
    if (!first.isDigit() && first != QLatin1Char('-')) return false;
    bool ok = false;
    *number = text.toLongLong(&ok);
    return ok && QString::number(*number) == text;
}

VizuDataSetMap::Key TextKey(QString text)
{
    VizuDataSetMap::Key key;
    if (AsWholeNumber(text, &key.number)) {
        key.isNumber = true;
        return key;
    }
    key.text = std::move(text);
    return key;
}

} // namespace

VizuDataSetMap::Key VizuDataSetMap::KeyOf(const Variant& id)
{
    switch (id.GetType()) {
    case Variant::Type::Int32:
    case Variant::Type::Int64: {
        Key key;
        key.number = id.ToInt64();
        key.isNumber = true;
        return key;
    }
    case Variant::Type::Text:
        return TextKey(id.ToText().toCaseFolded());
    default:
        return TextKey(id.ToText());
    }
}

qsizetype VizuDataSetMap::SlotOf(const Key& key) const
{
    if (key.isNumber) return m_numberSlots.value(key.number, -1);
    return m_textSlots.value(key.text, -1);
}

qsizetype& VizuDataSetMap::SlotFor(const Key& key, bool* added)
{
    const qsizetype before = key.isNumber ? m_numberSlots.size() : m_textSlots.size();
    qsizetype& slot = key.isNumber ? m_numberSlots[key.number] : m_textSlots[key.text];
    *added = (key.isNumber ? m_numberSlots.size() : m_textSlots.size()) != before;
    return slot;
}

void VizuDataSetMap::Forget(const Key& key)
{
    if (key.isNumber)
        m_numberSlots.remove(key.number);
    else
        m_textSlots.remove(key.text);
}

VizuDataObjPtr VizuDataSetMap::Find(const Key& key, bool* found) const
{
    const qsizetype slot = SlotOf(key);
    if (found) *found = slot >= 0;
    if (slot < 0) return {};
    return m_slots[static_cast<size_t>(slot)]->data;
}

int VizuDataSetMap::IndexOf(const Key& key) const
{
    if (m_holes > 0) Compact();
    return static_cast<int>(SlotOf(key));
}

const VizuDataSetMap::Entry& VizuDataSetMap::At(int index) const
{
    if (m_holes > 0) Compact();
    return *m_slots[static_cast<size_t>(index)];
}

void VizuDataSetMap::Append(const Variant& id, VizuDataObjPtr data)
{
    bool added = false;
    SlotFor(KeyOf(id), &added) = static_cast<qsizetype>(m_slots.size());
    m_slots.push_back(Entry{id, std::move(data)});
    ++m_count;
}

bool VizuDataSetMap::Replace(const Variant& id, VizuDataObjPtr data)
{
    const qsizetype slot = SlotOf(KeyOf(id));
    if (slot < 0) return false;
    m_slots[static_cast<size_t>(slot)]->data = std::move(data);
    return true;
}

bool VizuDataSetMap::ReplaceOrAppend(const Variant& id, VizuDataObjPtr data)
{
    bool added = false;
    qsizetype& slot = SlotFor(KeyOf(id), &added);
    if (!added) {
        m_slots[static_cast<size_t>(slot)]->data = std::move(data);
        return true;
    }
    slot = static_cast<qsizetype>(m_slots.size());
    m_slots.push_back(Entry{id, std::move(data)});
    ++m_count;
    return false;
}

bool VizuDataSetMap::Remove(const Variant& id)
{
    const Key key = KeyOf(id);
    const qsizetype slot = SlotOf(key);
    if (slot < 0) return false;
    m_slots[static_cast<size_t>(slot)].reset();
    Forget(key);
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
        const Key key = KeyOf(slot->id);
        const auto position = static_cast<qsizetype>(compacted.size());
        if (key.isNumber)
            m_numberSlots[key.number] = position;
        else
            m_textSlots[key.text] = position;
        compacted.push_back(std::move(slot));
    }
    m_slots = std::move(compacted);
    m_holes = 0;
}
