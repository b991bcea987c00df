/*
 * Finds equal styles by looking up their digest instead of comparing them one by one.
 * AddData_Action extends the index on a plain append and otherwise marks it stale, and FindEqual
 * rebuilds it when the counts differ or a lookup fails. p_IndexedCount must match the number of
 * held entries for the index to be used as it stands.
 */
#include "idml/IDML_StyleRegistry.h"

#include "library/files/VizuModule_Log.h"

int32_t IDML_StyleRegistry::GetDataBound()
{
    return VizuDataSet::GetDataBound();
}

bool IDML_StyleRegistry::HasID(const Variant& id)
{
    return VizuDataSet::HasID(id);
}

IDML_StylePtr IDML_StyleRegistry::AddOrFindStyle(const IDML_StylePtr& style, bool freshID)
{
    return std::dynamic_pointer_cast<IDML_Style>(AddOrFindData(style, freshID));
}

VizuDataObjPtr IDML_StyleRegistry::GetDataByInstance(const VizuDataObjPtr& in_Data)
{
    if (const auto style = std::dynamic_pointer_cast<IDML_Style>(in_Data)) return FindEqual(style);
    return VizuDataSet::GetDataByInstance(in_Data);
}

void IDML_StyleRegistry::AddData_Action(const Variant& id, const VizuDataObjPtr& data)
{
    // The bound is the count less one. With three entries held, countBefore is 3, and a plain
    // append must leave a bound of 3; replacing an entry leaves 2 and marks the index stale.
    const int32_t countBefore = GetDataBound() + 1;
    VizuDataSet::AddData_Action(id, data);
    const auto style = std::dynamic_pointer_cast<IDML_Style>(data);
    // Anything but a plain append onto an up-to-date index is indexed afresh on the next lookup.
    if (!style || p_IndexedCount != countBefore || GetDataBound() + 1 != countBefore + 1) {
        p_IndexedCount = -1;
        return;
    }
    if (!p_FirstIDByHash.contains(style->GetHashCode())) p_FirstIDByHash.insert(style->GetHashCode(), id);
    ++p_IndexedCount;
}

IDML_StylePtr IDML_StyleRegistry::FindEqual(const IDML_StylePtr& style)
{
    const QByteArray hash = style->GetHashCode();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Entries removed, or styles changed since they were indexed: index afresh.
        if (attempt == 1 || p_IndexedCount != GetDataBound() + 1) RebuildIndex();
        const auto found = p_FirstIDByHash.constFind(hash);
        if (found == p_FirstIDByHash.constEnd()) {
            if (attempt == 0) continue;
            return {};
        }
        // A style may have changed since it was indexed, so its present digest is checked before
        // it is returned; a mismatch leads to the second attempt.
        const auto held = std::dynamic_pointer_cast<IDML_Style>(GetDataByID(found.value()));
        if (held && held->GetHashCode() == hash) return held;
    }
    return {};
}

void IDML_StyleRegistry::RebuildIndex()
{
    p_FirstIDByHash.clear();
    const std::vector<Variant> ids = GetDataKeys();
    const std::vector<VizuDataObjPtr> values = GetDataValues();
    for (size_t i = 0; i < ids.size() && i < values.size(); ++i) {
        const auto style = std::dynamic_pointer_cast<IDML_Style>(values[i]);
        if (style && !p_FirstIDByHash.contains(style->GetHashCode()))
            p_FirstIDByHash.insert(style->GetHashCode(), ids[i]);
    }
    // Entries that are no styles count too, because GetDataBound counts them.
    p_IndexedCount = static_cast<int32_t>(ids.size());
}
