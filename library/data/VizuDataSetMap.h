#pragma once

#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QString>
#include <vector>

using VizuDataObjPtr = std::shared_ptr<VizuDataObj>;

// The ordered, keyed store behind a data set: entries keep their insertion
// order, lookups by ID are hashed, and removals leave holes that are closed
// the next time an index is asked for, so removing many entries in a row
// stays linear overall.
class VizuDataSetMap
{
public:
    struct Entry
    {
        Variant id;
        VizuDataObjPtr data;
        QString key;
    };

    // The hash key of an ID: its text form without letter case, so the integer
    // 12 and the text "12" name one entry, as they compare equal.
    static QString KeyOf(const Variant& id);

    int Count() const { return m_count; }
    bool Has(const Variant& id) const { return m_slotOf.contains(KeyOf(id)); }
    // The object held under the ID; found is set to whether the ID is held.
    VizuDataObjPtr Find(const Variant& id, bool* found = nullptr) const;

    // Position of the ID in the order; -1 when not held.
    int IndexOf(const Variant& id) const;
    // Entry at a position (0 to Count()-1); the caller checks the range.
    const Entry& At(int index) const;

    void Append(const Variant& id, VizuDataObjPtr data);
    // Replaces the object in place; false when the ID is not held.
    bool Replace(const Variant& id, VizuDataObjPtr data);
    bool Remove(const Variant& id);

    std::vector<Variant> Keys() const;
    std::vector<VizuDataObjPtr> Values() const;

private:
    void Compact() const;

    mutable std::vector<std::optional<Entry>> m_slots;
    mutable QHash<QString, qsizetype> m_slotOf;
    mutable qsizetype m_holes = 0;
    int m_count = 0;
};
