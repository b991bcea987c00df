#pragma once

#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QHash>
#include <QString>
#include <unordered_map>
#include <vector>

using VizuDataObjPtr = std::shared_ptr<VizuDataObj>;

// The ordered, keyed store behind a data set: entries keep their insertion
// order, lookups by ID are hashed, and removals leave holes that are closed
// the next time an index is asked for, so removing many entries in a row
// stays linear overall.
class VizuDataSetMap
{
public:
    // The hash key of an ID. IDs compare by their text without letter case, so
    // the integer 12 and the text "12" name one entry; a whole number (or a
    // text that is one as written) is kept as the number, so integer IDs cost
    // no text at all.
    struct Key
    {
        qint64 number = 0;
        QString text;
        bool isNumber = false;

        bool operator==(const Key& other) const
        {
            return isNumber == other.isNumber && (isNumber ? number == other.number : text == other.text);
        }
    };

    static Key KeyOf(const Variant& id);

    int Count() const { return m_count; }
    bool Has(const Variant& id) const { return Has(KeyOf(id)); }
    bool Has(const Key& key) const { return SlotOf(key) >= 0; }
    // The object held under the ID; found is set to whether the ID is held.
    VizuDataObjPtr Find(const Variant& id, bool* found = nullptr) const { return Find(KeyOf(id), found); }
    VizuDataObjPtr Find(const Key& key, bool* found = nullptr) const;

    // Position of the ID in the order; -1 when not held.
    int IndexOf(const Variant& id) const { return IndexOf(KeyOf(id)); }
    int IndexOf(const Key& key) const;
    // The ID and the object at a position (0 to Count()-1); the caller checks the range.
    const Variant& IdAt(int index) const;
    const VizuDataObjPtr& DataAt(int index) const;

    void Append(const Variant& id, VizuDataObjPtr data);
    // Replaces the object in place; false when the ID is not held.
    bool Replace(const Variant& id, VizuDataObjPtr data);
    // Replaces the object held under the ID in place, or appends it: one
    // lookup. True when it replaced one.
    bool ReplaceOrAppend(const Variant& id, VizuDataObjPtr data);
    bool Remove(const Variant& id);

    std::vector<Variant> Keys() const;
    std::vector<VizuDataObjPtr> Values() const;
    // The objects in order, moved out; the map is left empty.
    std::vector<VizuDataObjPtr> TakeValues();

private:
    qsizetype SlotOf(const Key& key) const;
    // The slot under the key, made -1 when the key is new.
    qsizetype& SlotFor(const Key& key, bool* added);
    void Forget(const Key& key);
    void Compact() const;

    // One slot per entry added, holes included: the objects apart from the
    // IDs, so a lookup touches no more memory than it must.
    mutable std::vector<VizuDataObjPtr> m_data;
    mutable std::vector<Variant> m_ids;
    mutable std::vector<char> m_live;
    // Whole-number IDs, by far the most common, apart from the others.
    mutable std::unordered_map<qint64, qsizetype> m_numberSlots;
    mutable QHash<QString, qsizetype> m_textSlots;
    mutable qsizetype m_holes = 0;
    int m_count = 0;
    // The key stored last and its slot: an add asks for the entry it has just
    // stored again at once (its index, its object). Only changes set it, so
    // lookups change nothing.
    Key m_lastKey;
    mutable qsizetype m_lastSlot = -1;
};
