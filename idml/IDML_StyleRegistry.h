#pragma once

#include "idml/IDML_StyleRegistryObj.h"
#include "library/data/VizuDataSet.h"

#include <QByteArray>
#include <QHash>

// A registry of styles and manual styles: a data set of IDML_Style in which
// equal styles are found through an index by hash code (the first held style
// of each code), not by comparing with every held style.
class IDML_StyleRegistry : public VizuDataSet, public IDML_StyleRegistryObj
{
public:
    IDML_StyleRegistry() = default;

    int32_t GetDataBound() override;
    bool HasID(const Variant& id) override;
    IDML_StylePtr AddOrFindStyle(const IDML_StylePtr& style, bool freshID) override;
    // For a style: the first held style with its hash code.
    VizuDataObjPtr GetDataByInstance(const VizuDataObjPtr& in_Data) override;

protected:
    void AddData_Action(const Variant& id, const VizuDataObjPtr& data) override;

private:
    IDML_StylePtr FindEqual(const IDML_StylePtr& style);
    void RebuildIndex();

    QHash<QByteArray, Variant> p_FirstIDByHash;
    int32_t p_IndexedCount = 0;
};
