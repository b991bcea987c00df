#pragma once

#include "library/data/VizuDataSet.h"

#include <memory>
#include <type_traits>

class QMAssignment;

// The base of every collection an assignment owns (styles, combined styles,
// colours, spreads, stories, notes): a data set bound to its assignment, with
// a validity check that includes the binding and a sort of the entries by
// their values. The assignment owns the set; the set keeps only a weak link
// back, which a subclass locks when it needs the assignment.
//
// Made by New<T>(assignment): construct, then Constructor(assignment), which
// runs Setup and Clear (the subclass's own) before the link is stored, so
// those two see no assignment yet.
class QMDataSet : public VizuDataSet
{
public:
    template <typename T>
    requires std::is_base_of_v<QMDataSet, T>
    static std::shared_ptr<T> New(const std::shared_ptr<QMAssignment>& assignment)
    {
        auto set = std::make_shared<T>();
        set->Constructor(assignment);
        return set;
    }

    using VizuDataSet::Constructor;
    // Setup, Clear, then the link. A nil assignment is stored as well.
    virtual void Constructor(const std::shared_ptr<QMAssignment>& assignment);
    // The data set's own validity and an assignment to belong to.
    bool IsValid() override;

protected:
    QMDataSet() = default;

    // Reorders the entries so that their values follow the comparator. True
    // on success and for an empty set; false, with the order unchanged, when
    // the sort library finds the result unsorted (values it cannot compare).
    virtual bool Sort_DataByValues(const std::shared_ptr<VizuComparatorObj>& comparator);

    std::weak_ptr<QMAssignment> p_Assignment;
};
