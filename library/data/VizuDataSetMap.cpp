/*
 * Keeps objects in insertion order in parallel arrays of data, IDs and live flags, with two hash
 * tables that lead from a key to a slot in them. An ID is first normalised to a number key or a
 * text key, and that choice decides which table is used. Removal only blanks a slot, so slots and
 * positions drift apart until Compact closes the gaps. The index-based reads do that first, which
 * is why const methods write to mutable members.
 */
#include "library/data/VizuDataSetMap.h"

#include <utility>

namespace {

// The number a text stands for when it is exactly QString::number's form of
// it ("12", "-3", never "012" or "+3"): such a text and the number name one entry.
bool AsWholeNumber(const QString& text, qint64* number)
{
    // The longest 64-bit number, "-9223372036854775808", has 20 characters, so longer texts need
    // no parsing.
    if (text.isEmpty() || text.size() > 20) return false;
    const QChar first = text.at(0);
    if (!first.isDigit() && first != QLatin1Char('-')) return false;
    bool ok = false;
    *number = text.toLongLong(&ok);
    // Printing the number back rejects other spellings: "-0" parses to 0, prints as "0" and so
    // stays a text key.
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

// Only text IDs are case-folded. Other types go through their text as it is, and still become
// number keys when that text is a whole number.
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
    // A remembered slot of -1 means nothing is remembered; the tables are then asked.
    if (m_lastSlot >= 0 && key == m_lastKey) return m_lastSlot;
    if (!key.isNumber) return m_textSlots.value(key.text, -1);
    const auto found = m_numberSlots.find(key.number);
    return found == m_numberSlots.end() ? -1 : found->second;
}

// Callers must go by added and not by the slot's value, since a new text key starts at 0, which is
// also a real slot. They store the slot before another insertion can invalidate the reference.
qsizetype& VizuDataSetMap::SlotFor(const Key& key, bool* added)
{
    if (key.isNumber) {
        const auto [slot, inserted] = m_numberSlots.try_emplace(key.number, -1);
        *added = inserted;
        return slot->second;
    }
    const qsizetype before = m_textSlots.size();
    qsizetype& slot = m_textSlots[key.text];
    *added = m_textSlots.size() != before;
    return slot;
}

void VizuDataSetMap::Forget(const Key& key)
{
    m_lastSlot = -1;
    if (key.isNumber)
        m_numberSlots.erase(key.number);
    else
        m_textSlots.remove(key.text);
}

VizuDataObjPtr VizuDataSetMap::Find(const Key& key, bool* found) const
{
    const qsizetype slot = SlotOf(key);
    if (found) *found = slot >= 0;
    if (slot < 0) return {};
    return m_data[static_cast<size_t>(slot)];
}

int VizuDataSetMap::IndexOf(const Key& key) const
{
    // With A, B, C and B removed, C still sits in slot 2; closing the hole makes slot and position
    // both 1.
    if (m_holes > 0) Compact();
    return static_cast<int>(SlotOf(key));
}

const Variant& VizuDataSetMap::IdAt(int index) const
{
    if (m_holes > 0) Compact();
    return m_ids[static_cast<size_t>(index)];
}

const VizuDataObjPtr& VizuDataSetMap::DataAt(int index) const
{
    if (m_holes > 0) Compact();
    return m_data[static_cast<size_t>(index)];
}

// Expects an ID that is not held yet. For a held one the table would move on to the new slot while
// the old entry stayed live and counted.
void VizuDataSetMap::Append(const Variant& id, VizuDataObjPtr data)
{
    bool added = false;
    Key key = KeyOf(id);
    SlotFor(key, &added) = static_cast<qsizetype>(m_data.size());
    m_lastKey = std::move(key);
    m_lastSlot = static_cast<qsizetype>(m_data.size());
    m_data.push_back(std::move(data));
    m_ids.push_back(id);
    m_live.push_back(1);
    ++m_count;
}

bool VizuDataSetMap::Replace(const Variant& id, VizuDataObjPtr data)
{
    const qsizetype slot = SlotOf(KeyOf(id));
    if (slot < 0) return false;
    // Position and stored ID stay as they were, so an entry added as "Abc" keeps that spelling
    // when replaced through "ABC".
    m_data[static_cast<size_t>(slot)] = std::move(data);
    return true;
}

bool VizuDataSetMap::ReplaceOrAppend(const Variant& id, VizuDataObjPtr data)
{
    bool added = false;
    Key key = KeyOf(id);
    qsizetype& slot = SlotFor(key, &added);
    if (!added) {
        m_data[static_cast<size_t>(slot)] = std::move(data);
        return true;
    }
    slot = static_cast<qsizetype>(m_data.size());
    m_lastKey = std::move(key);
    m_lastSlot = slot;
    m_data.push_back(std::move(data));
    m_ids.push_back(id);
    m_live.push_back(1);
    ++m_count;
    return false;
}

bool VizuDataSetMap::Remove(const Variant& id)
{
    const Key key = KeyOf(id);
    const qsizetype slot = SlotOf(key);
    if (slot < 0) return false;
    const auto at = static_cast<size_t>(slot);
    // The slot is blanked instead of erased, because erasing would shift every later slot the
    // tables point to.
    m_data[at].reset();
    m_ids[at] = Variant();
    m_live[at] = 0;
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
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_live[i]) keys.push_back(m_ids[i]);
    return keys;
}

std::vector<VizuDataObjPtr> VizuDataSetMap::Values() const
{
    std::vector<VizuDataObjPtr> values;
    values.reserve(static_cast<size_t>(m_count));
    for (size_t i = 0; i < m_data.size(); ++i)
        if (m_live[i]) values.push_back(m_data[i]);
    return values;
}

std::vector<VizuDataObjPtr> VizuDataSetMap::TakeValues()
{
    std::vector<VizuDataObjPtr> values;
    values.reserve(static_cast<size_t>(m_count));
    for (size_t i = 0; i < m_data.size(); ++i)
        if (m_live[i]) values.push_back(std::move(m_data[i]));
    *this = VizuDataSetMap();
    return values;
}

void VizuDataSetMap::Compact() const
{
    // Entries are about to move, so a remembered slot could name the wrong one.
    m_lastSlot = -1;
    size_t kept = 0;
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (!m_live[i]) continue;
        if (kept != i) {
            m_data[kept] = std::move(m_data[i]);
            m_ids[kept] = std::move(m_ids[i]);
            m_live[kept] = 1;
        }
        // Removed keys have already left the tables, so this overwrites the slots of existing keys
        // and adds none.
        const Key key = KeyOf(m_ids[kept]);
        const auto position = static_cast<qsizetype>(kept);
        if (key.isNumber)
            m_numberSlots[key.number] = position;
        else
            m_textSlots[key.text] = position;
        ++kept;
    }
    m_data.resize(kept);
    m_ids.resize(kept);
    m_live.resize(kept);
    m_holes = 0;
}
