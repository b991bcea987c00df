#pragma once

// Small stand-ins for the model's two style registries, for the IDML model's
// tests and benchmark (idml/ cannot reach model/): the document styles as a
// plain data set, the combined styles as numbers 1, 2, 3 ... per mix.

#include "idml/IDML_CombStyleRegistryObj.h"
#include "idml/IDML_Style.h"
#include "idml/IDML_StyleRegistryObj.h"
#include "library/data/VizuDataSet.h"

#include <cstdint>
#include <memory>
#include <QHash>
#include <QString>

namespace qmtest {

class FakeStyleRegistry : public VizuDataSet, public IDML_StyleRegistryObj
{
public:
    FakeStyleRegistry() = default;

    int32_t GetDataBound() override { return VizuDataSet::GetDataBound(); }
    bool HasID(const Variant& id) override { return VizuDataSet::HasID(id); }
    IDML_StylePtr AddOrFindStyle(const IDML_StylePtr& style, bool freshID) override
    {
        return std::dynamic_pointer_cast<IDML_Style>(AddOrFindData(style, freshID));
    }
};

class FakeCombStyleRegistry : public IDML_CombStyleRegistryObj
{
public:
    int32_t GetCombinedStyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                               const QString& characterStyleID,
                               const QString& characterManualStyleID) override
    {
        const QChar separator(u';');
        const QString key = (paragraphStyleID + separator + paragraphManualStyleID + separator +
                             characterStyleID + separator + characterManualStyleID)
                                .toCaseFolded();
        const auto found = m_ids.constFind(key);
        if (found != m_ids.constEnd()) return found.value();
        const auto id = static_cast<int32_t>(m_ids.size()) + 1;
        m_ids.insert(key, id);
        return id;
    }
    int32_t Count() const { return static_cast<int32_t>(m_ids.size()); }

private:
    QHash<QString, int32_t> m_ids;
};

} // namespace qmtest
