#pragma once

#include "library/data/VizuDataSet.h"

#include <vector>

// A data set with a selection of several IDs beside its one current item.
// One selected ID is also the current item; none or several leave no current
// item. The class handles the base's SelectedData itself and raises
// SelectedMulti in its place.
class VizuMultiSelectDataSet : public VizuDataSet
{
public:
    void Constructor() override;

    virtual void AppendSelected(const Variant& id);
    virtual void ClearSelected();
    // The selection itself, in the order the IDs were given.
    virtual std::vector<Variant>& GetSelected();
    virtual bool HasSelected();
    virtual void RemoveSelected();
    virtual void SetSelected(const std::vector<Variant>& ids);
    virtual void SetSelectedAll();
    virtual bool HasSingleSelection();

protected:
    VizuMultiSelectDataSet() = default;

    void Event_SelectedData() final;
    virtual void RemoveMulti_Action(const std::vector<Variant>& ids);
    void KeepLoadState() override;
    void RollBackLoad() override;

    // Events, in declaration order.
    virtual bool Event_CancelRemoveMulti() { return false; }
    virtual bool Event_CancelSelectMulti() { return false; }
    virtual e_Result Event_RemoveMulti_Action(const std::vector<Variant>&) { return e_Result::NotHandled; }
    virtual void Event_RemovedMulti() {}
    virtual void Event_SelectedMulti() {}
    virtual void Event_SelectedMultiCanceled() {}

    std::vector<Variant> p_SelectedIDs;

private:
    void SelectSingleOrNone();

    std::vector<Variant> m_SelectedBeforeLoad;
};
