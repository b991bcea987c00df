#include "library/data/VizuMultiSelectDataSet.h"

void VizuMultiSelectDataSet::Constructor()
{
    VizuDataSet::Constructor();
}

void VizuMultiSelectDataSet::Event_SelectedData()
{
    p_SelectedIDs.clear();
    if (HasCurrent()) p_SelectedIDs.push_back(GetCurrentID());
    if (!p_IgnoreEvents) Event_SelectedMulti();
}

void VizuMultiSelectDataSet::AppendSelected(const Variant& id)
{
    p_SelectedIDs.push_back(id);
    SelectSingleOrNone();
}

void VizuMultiSelectDataSet::SetSelected(const std::vector<Variant>& ids)
{
    if (!p_IgnoreEvents && Event_CancelSelectMulti()) {
        if (!p_IgnoreEvents) Event_SelectedMultiCanceled();
        return;
    }
    p_SelectedIDs = ids;
    SelectSingleOrNone();
}

void VizuMultiSelectDataSet::SelectSingleOrNone()
{
    if (p_SelectedIDs.size() == 1) {
        // Copied: the selection changes under the call when the current item does.
        const Variant id = p_SelectedIDs.front();
        SelectCurrentByID(id);
        return;
    }
    ClearCurrent();
    if (!p_IgnoreEvents) Event_SelectedMulti();
}

void VizuMultiSelectDataSet::SetSelectedAll()
{
    ClearSelected();
    for (const auto& id : GetDataKeys())
        p_SelectedIDs.push_back(id);
    if (!p_IgnoreEvents) Event_SelectedMulti();
}

void VizuMultiSelectDataSet::ClearSelected()
{
    ClearCurrent();
    p_SelectedIDs.clear();
}

std::vector<Variant>& VizuMultiSelectDataSet::GetSelected()
{
    return p_SelectedIDs;
}

bool VizuMultiSelectDataSet::HasSelected()
{
    return !p_SelectedIDs.empty();
}

bool VizuMultiSelectDataSet::HasSingleSelection()
{
    return p_SelectedIDs.size() == 1;
}

void VizuMultiSelectDataSet::RemoveSelected()
{
    if (p_SelectedIDs.empty()) return;
    if (!p_IgnoreEvents && Event_CancelRemoveMulti()) return;
    const std::vector<Variant> ids = p_SelectedIDs;
    ClearSelected();
    const e_Result result = Event_RemoveMulti_Action(ids);
    if (result == e_Result::Stop) return;
    if (result == e_Result::NotHandled) RemoveMulti_Action(ids);
    if (!p_IgnoreEvents) Event_RemovedMulti();
}

void VizuMultiSelectDataSet::RemoveMulti_Action(const std::vector<Variant>& ids)
{
    for (const auto& id : ids)
        RemoveDataByID(id);
}

void VizuMultiSelectDataSet::KeepLoadState()
{
    VizuDataSet::KeepLoadState();
    m_SelectedBeforeLoad = p_SelectedIDs;
}

void VizuMultiSelectDataSet::RollBackLoad()
{
    VizuDataSet::RollBackLoad();
    p_SelectedIDs = m_SelectedBeforeLoad;
}
