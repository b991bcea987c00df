#pragma once

#include "framework/Object.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

// Introspective quicksort of a range of objects by a comparator. Every move in
// the object array is made in the companion array too, so companion entry i
// keeps belonging to object i. Every step checks its conditions and raises
// VizuSortLibraryException when one does not hold.
class VizuSortLibrary
{
public:
    using ObjectArray = std::vector<ObjectPtr>;
    using CompanionArray = std::vector<Variant>;
    using Comparator = std::shared_ptr<VizuComparatorObj>;

    static void SortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c);
    static void SortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c, int32_t firstIndex,
                         int32_t lastIndex);

    // The steps behind SortWith.
    static void pIntroSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                               int32_t firstIndex, int32_t lastIndex, int32_t depthBudget);
    static void InsertionSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                                  int32_t firstIndex, int32_t lastIndex);
    static void HeapSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                             int32_t firstIndex, int32_t lastIndex);
    static ObjectPtr MedianOf3(const ObjectPtr& a, const ObjectPtr& b, const ObjectPtr& cObj,
                               const Comparator& c);
    // An array as long as obj holding obj's objects in the range and nil elsewhere.
    static ObjectArray CopyObjectArray(const ObjectArray& obj, int32_t firstIndex, int32_t lastIndex);
    static bool IsSorted(const ObjectArray& obj, const Comparator& c, int32_t firstIndex, int32_t lastIndex);
    static bool IsTopDownHeap(const ObjectArray& obj, const Comparator& c, int32_t firstIndex,
                              int32_t lastIndex);
    static bool IsPermutation(const ObjectArray& obj, const ObjectArray& objCopy, int32_t firstIndex,
                              int32_t lastIndex);

    // The recursion depth budget for an array of n objects.
    static int32_t DepthBudget(int32_t n);
};
