// Adding, looking up by ID and saving a data set of 100,000 members, beside
// the plainest keyed, ordered store of the same members: a vector and a hash
// map of integer IDs.

#include "framework/XmlDocument.h"
#include "library/data/VizuDataSet.h"
#include "library/data/VizuXMLExportOptions.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Shared by all the stores, so their rates compare directly. The IDs run from 0 to 99,999.
constexpr int kMembers = 100000;

// The smallest member a data set can hold here: an ID and one label, with no children to export
// and nothing to load.
class BenchItem : public virtual VizuDataObj,
                  public virtual VizuIDObj,
                  public virtual VizuDestroyableObj,
                  public virtual VizuXMLObj,
                  public virtual VizuAttribObj
{
public:
    explicit BenchItem(int n) : m_id(n), m_label(QStringLiteral("Item %1").arg(n)) {}
    Variant GetID() override { return m_id; }
    void SetID(const Variant& id) override { m_id = id; }
    // Empty, so a call leaves the item intact for the next set; the items are shared by all the
    // benchmarks.
    void Destructor() override {}
    QStringList GetXMLChildTags() override { return {}; }
    XmlNode GetXMLObject(XmlDocument&, VizuXMLExportOptions&) override { return {}; }
    QStringList GetXMLTags() override { return {QStringLiteral("Item")}; }
    void Load(const XmlNode&) override {}
    // The key is ignored: any key reads or writes the label, and AttribKeys offers only "label".
    Variant Attrib(const QString&) override { return m_label; }
    void Attrib(const QString&, const Variant& value) override { m_label = value.ToText(); }
    QStringList AttribKeys() override { return {QStringLiteral("label")}; }

private:
    Variant m_id;
    QString m_label;
};

class BenchSet : public VizuDataSet
{
protected:
    std::optional<QStringList> Event_GetXMLTags() override { return QStringList{QStringLiteral("Items")}; }
};

// One set of members for every benchmark here, made once: the stores compared
// side by side reach the very same objects in the same places.
const std::vector<std::shared_ptr<BenchItem>>& Items()
{
    // Built on the first call and kept until the program ends.
    static const auto items = [] {
        std::vector<std::shared_ptr<BenchItem>> made;
        made.reserve(kMembers);
        for (int n = 0; n < kMembers; ++n)
            made.push_back(std::make_shared<BenchItem>(n));
        return made;
    }();
    return items;
}

// Each call makes a new set, but over the same shared items.
std::shared_ptr<BenchSet> FilledSet()
{
    auto set = VizuDataSet::Create<BenchSet>();
    for (const auto& item : Items())
        set->AddData(item, false);
    return set;
}

void BM_DataSetAdd(benchmark::State& state)
{
    // Fetched before the loop, so that making the items is not counted in the first iteration.
    const auto& items = Items();
    for (auto _ : state) {
        // A new set for each iteration, so its creation and release are part of the measured time.
        auto set = VizuDataSet::Create<BenchSet>();
        for (const auto& item : items)
            set->AddData(item, false);
        benchmark::DoNotOptimize(set->GetDataBound());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_DataSetAdd)->Unit(benchmark::kMillisecond);

void BM_DataSetLookupByID(benchmark::State& state)
{
    const auto set = FilledSet();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set->GetDataByID(n));
        // 7919 shares no factor with 100,000, so the walk meets every ID once before it repeats,
        // and in jumps instead of in order: 0, 7919 and so on to 95,028, then 102,947 wraps to
        // 2947.
        n = (n + 7919) % kMembers;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataSetLookupByID);

void BM_VectorAndHashMapAdd(benchmark::State& state)
{
    const auto& items = Items();
    for (auto _ : state) {
        // Neither container reserves space, so the cost of growing is measured as well.
        std::vector<VizuDataObjPtr> order;
        std::unordered_map<int64_t, size_t> index;
        for (const auto& item : items) {
            // The index stores the position the item is about to take. A duplicate ID inserts
            // nothing and is not pushed, which keeps positions and vector in step.
            if (index.try_emplace(item->GetID().ToInt64(), order.size()).second) order.push_back(item);
        }
        benchmark::DoNotOptimize(order.size());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_VectorAndHashMapAdd)->Unit(benchmark::kMillisecond);

void BM_VectorAndHashMapLookupByID(benchmark::State& state)
{
    std::vector<VizuDataObjPtr> order;
    std::unordered_map<int64_t, size_t> index;
    for (const auto& item : Items()) {
        // The size is taken before the push, so it is the item's own position. The IDs are
        // distinct, so no check for duplicates is needed.
        index.emplace(item->GetID().ToInt64(), order.size());
        order.push_back(item);
    }
    int n = 0;
    for (auto _ : state) {
        const auto found = index.find(n);
        // Copies the shared pointer, so the lookup includes its reference count; an unknown ID
        // would give null.
        VizuDataObjPtr data = found == index.end() ? nullptr : order[found->second];
        benchmark::DoNotOptimize(data);
        n = (n + 7919) % kMembers;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VectorAndHashMapLookupByID);

void BM_DataSetIndexOfID(benchmark::State& state)
{
    auto set = FilledSet();
    int n = 0;
    for (auto _ : state) {
        // Selecting by ID and reading the index back are timed together as one lookup.
        set->SelectCurrentByID(n);
        benchmark::DoNotOptimize(set->GetCurrentIdx());
        n = (n + 7919) % kMembers;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataSetIndexOfID);

void BM_DataSetSave(benchmark::State& state)
{
    const auto set = FilledSet();
    for (auto _ : state) {
        // Document and options are made anew each time, so no iteration adds to the output of the
        // one before.
        const XmlDocumentPtr doc = XmlDocument::Create();
        VizuXMLExportOptions options(QStringLiteral("\t"));
        set->Save(doc->DocumentNode(), *doc, options);
        // Turning the document into bytes is part of the measured save, not just building the
        // nodes.
        benchmark::DoNotOptimize(doc->ToBytes().size());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_DataSetSave)->Unit(benchmark::kMillisecond);

} // namespace
