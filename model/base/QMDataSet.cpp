/*
 * Binds a data set to its assignment and sorts its entries by value. The sort runs on copied lists
 * of keys and values, and only the resulting key order goes back into the set.
 */
#include "model/base/QMDataSet.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuSortLibrary.h"
#include "library/geometry/VizuSortLibraryException.h"
#include "library/tasks/VizuTask.h"
#include "model/assignment/QMAssignment.h"

void QMDataSet::Constructor(const std::shared_ptr<QMAssignment>& assignment)
{
    VizuDataSet::Constructor();
    p_Assignment = assignment;
}

bool QMDataSet::IsValid()
{
    if (!VizuDataSet::IsValid()) return false;
    return VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMDataSet.IsValid"),
                                                Variant(p_Assignment.lock()), QStringLiteral("Assignment"),
                                                false);
}

bool QMDataSet::Sort_DataByValues(const std::shared_ptr<VizuComparatorObj>& comparator)
{
    VizuSortLibrary::CompanionArray keys;
    VizuSortLibrary::ObjectArray values;
    for (const Variant& key : GetDataKeys()) {
        keys.push_back(key);
        values.push_back(GetDataByID(key));
        // A stopped load task ends here rather than after the whole set.
        VizuTask::CheckThreadStop();
    }
    if (keys.empty()) return true;
    try {
        // The values are compared and the keys move along with them: values B, A under keys 1, 2
        // leave the keys as 2, 1 when the comparator puts A first.
        VizuSortLibrary::SortWith(values, keys, comparator);
    } catch (const VizuSortLibraryException& e) {
        VizuModule_Log::LogError(QStringLiteral("QMDataSet.Sort_DataByValues ~ Sort Library Exception [") +
                                 e.Message() + QStringLiteral("]."));
        VizuModule_Log::LogError(
            QStringLiteral("QMDataSet.Sort_DataByValues : Sorting data by values failed."));
        return false;
    }
    // Reached only after a sort that did not throw, so a failed one leaves the set's order alone.
    SetKeysOrder(keys);
    return true;
}
