/*
 * Sorts a range in place by three-way quicksort, handing short ranges to insertion sort and ranges
 * that have used up their depth budget to heap sort. SortWith checks the arguments, keeps a copy
 * of the range, runs pIntroSortWith and then proves the result sorted and a permutation of that
 * copy. The helpers Swap, Move and Put change both arrays together, and changes to either array
 * should go through them. No state is kept between calls; all of it travels in the arguments.
 */
#include "library/geometry/VizuSortLibrary.h"

#include "framework/Exceptions.h"
#include "library/geometry/VizuSortLibraryException.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

using ObjectArray = VizuSortLibrary::ObjectArray;
using CompanionArray = VizuSortLibrary::CompanionArray;
using Comparator = VizuSortLibrary::Comparator;

int32_t UBound(const auto& array)
{
    // Gives -1 for an empty array, which lets a whole-array sort of nothing pass as the range 0 to
    // -1.
    return static_cast<int32_t>(array.size()) - 1;
}

// Array access as the framework does it: a bad index raises, never reads astray.
template <typename Array> auto& At(Array& array, int32_t index)
{
    // The negative test matters because the cast to size_t below would turn -1 into a huge index.
    if (index < 0 || index > UBound(array))
        throw OutOfBoundsException(QStringLiteral("Array index %1 out of bounds").arg(index));
    return array[static_cast<size_t>(index)];
}

int32_t Compare(const Comparator& c, const ObjectPtr& a, const ObjectPtr& b)
{
    if (!c) throw NilObjectException(QStringLiteral("No comparator"));
    return c->Compare(a, b);
}

// Both arrays always undergo the same permutation.
void Swap(ObjectArray& obj, CompanionArray& companion, int32_t a, int32_t b)
{
    std::swap(At(obj, a), At(obj, b));
    std::swap(At(companion, a), At(companion, b));
}

void Move(ObjectArray& obj, CompanionArray& companion, int32_t from, int32_t to)
{
    // The source slot keeps its content, so the caller must already hold whatever stood in the
    // target slot, or it is lost.
    At(obj, to) = At(obj, from);
    At(companion, to) = At(companion, from);
}

void Put(ObjectArray& obj, CompanionArray& companion, int32_t to, const ObjectPtr& o, const Variant& v)
{
    At(obj, to) = o;
    At(companion, to) = v;
}

ObjectPtr ChoosePivot(const ObjectArray& obj, const Comparator& c, int32_t lo, int32_t hi)
{
    // Up to 41 objects, three samples are enough. The indexing here is unchecked and relies on
    // pIntroSortWith having tested both ends.
    if (hi - lo <= 40) return VizuSortLibrary::MedianOf3(obj[lo], obj[(lo + hi) / 2], obj[hi], c);
    // Larger ranges use the median of three medians over nine spread samples. For lo = 0 and hi =
    // 79 the step is 10, giving 0, 10, 20, then 30, 40, 50, then 60, 70, 79. Seven steps cover at
    // most 7/8 of the range, so no sample passes hi.
    const int32_t s = (hi - lo + 1) / 8;
    const ObjectPtr m1 = VizuSortLibrary::MedianOf3(obj[lo], obj[lo + s], obj[lo + 2 * s], c);
    const ObjectPtr m2 = VizuSortLibrary::MedianOf3(obj[lo + 3 * s], obj[lo + 4 * s], obj[lo + 5 * s], c);
    const ObjectPtr m3 = VizuSortLibrary::MedianOf3(obj[lo + 6 * s], obj[lo + 7 * s], obj[hi], c);
    return VizuSortLibrary::MedianOf3(m1, m2, m3, c);
}

} // namespace

int32_t VizuSortLibrary::DepthBudget(int32_t n)
{
    // The logarithm has no finite value for 0 or below.
    if (n <= 0) return 0;
    // Twice the base-2 logarithm of n: 1000 objects give about 19.9 before the conversion, 1024
    // give about 20. Balanced splits need roughly half of that, so running out signals poor
    // pivots.
    const double budget = (std::log(static_cast<double>(n)) * 2.0) / std::log(2.0);
    return Variant::DoubleToInt32(budget);
}

void VizuSortLibrary::SortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c)
{
    // An empty array gives the range 0 to -1, which meets the conditions and sorts nothing.
    SortWith(obj, companion, c, 0, UBound(obj));
}

void VizuSortLibrary::SortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                               int32_t firstIndex, int32_t lastIndex)
{
    const QString method = QStringLiteral("SortWith");
    VizuSortLibraryException::Require(c != nullptr, method, QStringLiteral("c <> nil"));
    VizuSortLibraryException::Require(firstIndex > -1, method, QStringLiteral("firstIndex > -1"));
    VizuSortLibraryException::Require(lastIndex <= UBound(obj), method,
                                      QStringLiteral("lastIndex <= UBound(obj)"));
    // The sizes must match because the same index is used in both arrays.
    VizuSortLibraryException::Require(UBound(obj) == UBound(companion), method,
                                      QStringLiteral("lists don't match in size"));

    // Taken before sorting starts, since the arrays are changed in place and the old order is
    // needed for the permutation test.
    const ObjectArray objCopy = CopyObjectArray(obj, firstIndex, lastIndex);
    // The budget follows the size of the whole array, even when only part of it is sorted.
    pIntroSortWith(obj, companion, c, firstIndex, lastIndex, DepthBudget(static_cast<int32_t>(obj.size())));

    VizuSortLibraryException::Ensure(IsSorted(obj, c, firstIndex, lastIndex), method,
                                     QStringLiteral("IsSorted(obj, firstIndex, lastIndex)"));
    VizuSortLibraryException::Ensure(IsPermutation(obj, objCopy, firstIndex, lastIndex), method,
                                     QStringLiteral("IsPermutation(obj, objCopy)"));
}

void VizuSortLibrary::pIntroSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                                     int32_t firstIndex, int32_t lastIndex, int32_t depthBudget)
{
    const int32_t lo = firstIndex;
    const int32_t hi = lastIndex;
    // Covers up to 11 objects, and also the empty ranges that arise when the pivot is the smallest
    // or greatest object.
    if (hi - lo <= 10) {
        InsertionSortWith(obj, companion, c, lo, hi);
        return;
    }
    // Heap sort keeps its n log n bound for bad input, so repeated lopsided partitions cannot push
    // the recursion deeper than the budget.
    if (depthBudget <= 0) {
        HeapSortWith(obj, companion, c, lo, hi);
        return;
    }
    // Range checks here because the steps below index the arrays directly.
    At(obj, lo);
    At(obj, hi);
    // Held as a pointer of its own, not as an index, so the pivot stays the same while the swaps
    // below move objects about.
    const ObjectPtr pivot = ChoosePivot(obj, c, lo, hi);

    // Three-way partition: equal objects gather at both ends first.
    int32_t p = lo - 1;
    int32_t q = hi + 1;
    int32_t i = lo;
    int32_t j = hi;
    for (;;) {
        while (i <= j) {
            const int32_t r = Compare(c, obj[i], pivot);
            if (r > 0) break;
            if (r == 0) {
                ++p;
                // Slot p now lies at the start of the smaller zone, so the swap sends a smaller
                // object to i and the zones stay intact.
                if (p != i) Swap(obj, companion, p, i);
            }
            ++i;
        }
        while (j >= i) {
            const int32_t r = Compare(c, pivot, obj[j]);
            if (r > 0) break;
            if (r == 0) {
                --q;
                if (q != j) Swap(obj, companion, q, j);
            }
            --j;
        }
        // When the scans have not met, i stands on a greater object and j on a smaller one, so a
        // single swap puts both on their proper sides.
        if (j < i) break;
        Swap(obj, companion, i, j);
        ++i;
        --j;
    }

    // Bring the equal objects to the middle.
    int32_t m = i - 1;
    for (int32_t k = p; k >= lo; --k) {
        Swap(obj, companion, m, k);
        --m;
    }
    for (int32_t k = q; k <= hi; ++k) {
        Swap(obj, companion, i, k);
        ++i;
    }

    const QString method = QStringLiteral("pIntroSortWith");
    for (int32_t x = lo; x <= m; ++x)
        VizuSortLibraryException::Check(Compare(c, obj[x], pivot) < 0, method,
                                        QStringLiteral("c.Compare(obj(x), pivot) < 0"));
    // The pivot comes from the range itself, so the equal block holds at least one object. This
    // guarantees that both recursive ranges are smaller than the current one.
    VizuSortLibraryException::Check(m + 1 <= i - 1, method, QStringLiteral("(j + 1 <= i - 1)"));
    for (int32_t x = m + 1; x <= i - 1; ++x)
        VizuSortLibraryException::Check(Compare(c, obj[x], pivot) == 0, method,
                                        QStringLiteral("c.Compare(obj(x), pivot) = 0"));
    for (int32_t x = i; x <= hi; ++x)
        VizuSortLibraryException::Check(Compare(c, obj[x], pivot) > 0, method,
                                        QStringLiteral("c.Compare(obj(x), pivot) > 0"));

    // The equal block from m + 1 to i - 1 is already in its final place and is left out of both
    // calls.
    pIntroSortWith(obj, companion, c, lo, m, depthBudget - 1);
    pIntroSortWith(obj, companion, c, i, hi, depthBudget - 1);
}

void VizuSortLibrary::InsertionSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                                        int32_t firstIndex, int32_t lastIndex)
{
    const QString method = QStringLiteral("InsertionSortWith");
    VizuSortLibraryException::Check(c != nullptr, method, QStringLiteral("c <> nil"));
    VizuSortLibraryException::Check(firstIndex > -1, method, QStringLiteral("firstIndex > -1"));
    VizuSortLibraryException::Check(lastIndex <= UBound(obj), method,
                                    QStringLiteral("lastIndex <= UBound(obj)"));
    const ObjectArray objCopy = CopyObjectArray(obj, firstIndex, lastIndex);

    for (int32_t i = firstIndex + 1; i <= lastIndex; ++i) {
        // Object and companion are held aside because the first Move overwrites slot i. With keys
        // 2 4 7 3 and i = 3, the 7 and the 4 shift right and 3 is put into slot 1.
        const ObjectPtr s = At(obj, i);
        const Variant sv = At(companion, i);
        int32_t j = i - 1;
        // Stops at the first object not greater than s, so equal objects keep their order.
        while (j >= firstIndex && Compare(c, obj[j], s) > 0) {
            Move(obj, companion, j, j + 1);
            --j;
        }
        Put(obj, companion, j + 1, s, sv);
        // Rescans the sorted part after every insertion, so the running time grows with the square
        // of the range even for sorted input.
        VizuSortLibraryException::Check(IsSorted(obj, c, firstIndex, i), method,
                                        QStringLiteral("IsSorted(obj, firstIndex, insertionElementIndex)"));
    }

    VizuSortLibraryException::Ensure(IsSorted(obj, c, firstIndex, lastIndex), method,
                                     QStringLiteral("IsSorted(obj, firstIndex, lastIndex)"));
    VizuSortLibraryException::Ensure(IsPermutation(obj, objCopy, firstIndex, lastIndex), method,
                                     QStringLiteral("IsPermutation(obj, objCopy)"));
}

void VizuSortLibrary::HeapSortWith(ObjectArray& obj, CompanionArray& companion, const Comparator& c,
                                   int32_t firstIndex, int32_t lastIndex)
{
    const QString method = QStringLiteral("HeapSortWith");
    VizuSortLibraryException::Check(c != nullptr, method, QStringLiteral("c <> nil"));
    VizuSortLibraryException::Check(firstIndex > -1, method, QStringLiteral("firstIndex > -1"));
    VizuSortLibraryException::Check(lastIndex <= UBound(obj), method,
                                    QStringLiteral("lastIndex <= UBound(obj)"));
    const ObjectArray objCopy = CopyObjectArray(obj, firstIndex, lastIndex);

    const int32_t lo = firstIndex;
    const int32_t hi = lastIndex;
    // With fewer than two objects there is no parent to start from, and the division below would
    // truncate to slot lo, whose child lies past the range.
    if (hi - lo < 1) return;
    // Raises early if the companion array is too short, since the extraction loop reads
    // companion[u] without a check.
    At(companion, hi);

    // Max heap: the children of r are lo + 2(r - lo) + 1 and lo + 2(r - lo) + 2.
    for (int32_t r0 = lo + (hi - lo - 1) / 2; r0 >= lo; --r0) {
        int32_t r = r0;
        for (;;) {
            int32_t c1 = lo + 2 * (r - lo) + 1;
            if (c1 > hi) break;
            // The greater child has to move up; lifting the smaller one would place it above its
            // greater sibling.
            if (c1 + 1 <= hi && Compare(c, obj[c1], obj[c1 + 1]) < 0) ++c1;
            if (Compare(c, obj[r], obj[c1]) >= 0) break;
            Swap(obj, companion, r, c1);
            r = c1;
        }
    }
    VizuSortLibraryException::Check(IsTopDownHeap(obj, c, lo, hi), method,
                                    QStringLiteral("IsTopDownHeap(obj, firstIndex, lastIndex)"));

    for (int32_t u = hi; u >= lo + 1; --u) {
        // The greatest object moves from lo to u and the heap shrinks to lo through u - 1, so the
        // object that stood at u needs a new slot. The heap 9 7 5 3 becomes 7 3 5 with 9 behind
        // it.
        const ObjectPtr t = obj[u];
        const Variant tv = companion[u];
        Move(obj, companion, lo, u);

        // Sift the hole at lo down to a leaf.
        int32_t h = lo;
        // The greater child fills the hole without a comparison with t, which saves comparisons,
        // as an object taken from the bottom usually belongs near the bottom again.
        for (;;) {
            const int32_t c1 = lo + 2 * (h - lo) + 1;
            if (c1 > u - 1) break;
            if (c1 + 1 <= u - 1 && Compare(c, obj[c1], obj[c1 + 1]) < 0) {
                Move(obj, companion, c1 + 1, h);
                h = c1 + 1;
            } else {
                Move(obj, companion, c1, h);
                h = c1;
            }
        }
        VizuSortLibraryException::Check(h >= lo, method, QStringLiteral("(theID >= firstIndex)"));

        // Sift t up; integer division truncates, so the hole at lo has itself as parent.
        for (;;) {
            const int32_t k = (h - lo - 1) / 2;
            const int32_t parent = lo + k;
            // For u = lo + 1 the hole never leaves lo. Move left the greatest object there, so t
            // is not greater and the loop ends at once.
            if (Compare(c, t, obj[parent]) <= 0) break;
            Move(obj, companion, parent, h);
            h = parent;
            // The hole has reached the root, and there is no parent left to compare with.
            if (k == 0) break;
        }
        Put(obj, companion, h, t, tv);

        // These two checks state the loop's invariant: a heap from lo to u - 1, followed by a
        // sorted tail from u to hi. They also scan both parts on every pass.
        VizuSortLibraryException::Check(IsTopDownHeap(obj, c, lo, u - 1), method,
                                        QStringLiteral("IsTopDownHeap(obj, firstIndex, lastID)"));
        VizuSortLibraryException::Check(IsSorted(obj, c, u, hi), method,
                                        QStringLiteral("IsSorted(obj, lastHeapIndex, U)"));
    }

    VizuSortLibraryException::Check(IsSorted(obj, c, lo, hi), method,
                                    QStringLiteral("IsSorted(obj, firstIndex, lastIndex)"));
    VizuSortLibraryException::Check(IsPermutation(obj, objCopy, lo, hi), method,
                                    QStringLiteral("IsPermutation(obj, objCopy, firstIndex, lastIndex)"));
}

ObjectPtr VizuSortLibrary::MedianOf3(const ObjectPtr& a, const ObjectPtr& b, const ObjectPtr& cObj,
                                     const Comparator& c)
{
    // Returns one of the three pointers passed in, after two or three comparisons. For 4, 9, 6 the
    // first test holds, 9 is not below 6, but 4 is, so 6 is returned.
    if (Compare(c, a, b) < 0) {
        if (Compare(c, b, cObj) < 0) return b;
        if (Compare(c, a, cObj) < 0) return cObj;
        return a;
    }
    if (Compare(c, b, cObj) < 0) return Compare(c, a, cObj) < 0 ? a : cObj;
    return b;
}

VizuSortLibrary::ObjectArray VizuSortLibrary::CopyObjectArray(const ObjectArray& obj, int32_t firstIndex,
                                                              int32_t lastIndex)
{
    // Full length keeps the indexes the same as in obj, which lets IsPermutation read both arrays
    // with one counter.
    ObjectArray copy(obj.size());
    for (int32_t x = firstIndex; x <= lastIndex; ++x)
        At(copy, x) = At(obj, x);
    return copy;
}

bool VizuSortLibrary::IsSorted(const ObjectArray& obj, const Comparator& c, int32_t firstIndex,
                               int32_t lastIndex)
{
    const QString method = QStringLiteral("IsSorted");
    VizuSortLibraryException::Require(c != nullptr, method, QStringLiteral("c <> nil"));
    VizuSortLibraryException::Require(firstIndex > -1, method, QStringLiteral("firstIndex > -1"));
    VizuSortLibraryException::Require(lastIndex <= UBound(obj), method,
                                      QStringLiteral("lastIndex <= UBound(obj)"));
    // Ranges of one object or none count as sorted, but only after the conditions above have been
    // met.
    if (lastIndex - firstIndex < 1) return true;
    for (int32_t x = firstIndex; x <= lastIndex - 1; ++x) {
        // Only a greater left neighbour fails, so equal neighbours are in order.
        if (Compare(c, At(obj, x), obj[x + 1]) > 0) return false;
    }
    return true;
}

bool VizuSortLibrary::IsTopDownHeap(const ObjectArray& obj, const Comparator& c, int32_t firstIndex,
                                    int32_t lastIndex)
{
    const int32_t lo = firstIndex;
    const int32_t hi = lastIndex;
    // Needed because (hi - lo - 1) / 2 truncates to 0 for a single object, and the loop would then
    // look for a child beyond the range.
    if (lo == hi) return true;
    for (int32_t r = lo; r <= lo + (hi - lo - 1) / 2; ++r) {
        const int32_t left = lo + 2 * (r - lo) + 1;
        const int32_t right = left + 1;
        if (Compare(c, At(obj, r), At(obj, left)) < 0) return false;
        // The last parent may have only a left child: for lo = 0 and hi = 9, parent 4 has child 9,
        // and 10 is out of range.
        if (right <= hi && Compare(c, obj[r], At(obj, right)) < 0) return false;
    }
    return true;
}

bool VizuSortLibrary::IsPermutation(const ObjectArray& obj, const ObjectArray& objCopy, int32_t firstIndex,
                                    int32_t lastIndex)
{
    // Counted by identity; nil is a key like any other.
    std::unordered_map<const Object*, int> counts;
    for (int32_t x = firstIndex; x <= lastIndex; ++x)
        ++counts[At(obj, x).get()];
    for (int32_t x = firstIndex; x <= lastIndex; ++x) {
        const auto it = counts.find(At(objCopy, x).get());
        if (it == counts.end()) return false;
        // Entries are removed at zero, so a surplus object is not found on its next turn. A, A, B
        // against a copy A, B, B uses up B once and fails on the second B.
        if (--it->second == 0) counts.erase(it);
    }
    return counts.empty();
}
