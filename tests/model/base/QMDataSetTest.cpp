#include "model/base/QMDataSet.h"

#include "library/files/VizuModule_Log.h"
#include "model/base/QMComparator.h"
#include "model/ModelTestSupport.h"

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// A held value; comparable ones order by their number.
class Item : public VizuDataObj, public VizuIDObj, public VizuValidObj, public VizuDestroyableObj
{
public:
    explicit Item(QString id) : m_id(std::move(id)) {}
    Variant GetID() override { return Variant(m_id); }
    void SetID(const Variant& id) override { m_id = id.ToText(); }
    bool IsValid() override { return true; }
    void Destructor() override {}

private:
    QString m_id;
};

class ComparableItem : public Item, public VizuComparableObj
{
public:
    ComparableItem(QString id, int value) : Item(std::move(id)), m_value(value) {}
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override
    {
        const auto item = std::dynamic_pointer_cast<ComparableItem>(other);
        return item ? m_value - item->m_value : -1;
    }

private:
    int m_value;
};

class SortableSet : public QMDataSet
{
public:
    using QMDataSet::Sort_DataByValues;

    // "a3" is comparable with the value 3, "x" is not.
    void Fill(const QStringList& ids)
    {
        for (const QString& id : ids) {
            if (id.size() > 1)
                AddData(std::make_shared<ComparableItem>(id, id.mid(1).toInt()), false);
            else
                AddData(std::make_shared<Item>(id), false);
        }
    }
    QStringList Order()
    {
        QStringList ids;
        for (const Variant& id : GetDataKeys())
            ids << id.ToText();
        return ids;
    }
};

} // namespace

TEST(QMDataSet, SortByValuesWithTheComparator)
{
    const struct
    {
        QStringList held;
        bool sorted;
        QStringList order;
        bool quiet;
    } cases[] = {
        {{}, true, {}, true},
        {{QStringLiteral("a1")}, true, {QStringLiteral("a1")}, true},
        {{QStringLiteral("a3"), QStringLiteral("a1"), QStringLiteral("a2")},
         true,
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")},
         true},
        // One value that cannot be compared ends last.
        {{QStringLiteral("a3"), QStringLiteral("x"), QStringLiteral("a1")},
         true,
         {QStringLiteral("a1"), QStringLiteral("a3"), QStringLiteral("x")},
         false},
        // Two of them side by side compare as 1 either way: the sort fails and keeps the old order.
        {{QStringLiteral("x"), QStringLiteral("a2"), QStringLiteral("y")},
         false,
         {QStringLiteral("x"), QStringLiteral("a2"), QStringLiteral("y")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held.join(u',').toStdString());
        AssignmentOfSession owner;
        const auto set = QMDataSet::New<SortableSet>(owner.assignment);
        set->Fill(c.held);
        VizuModule_Log::TestCapture capture;
        EXPECT_EQ(set->Sort_DataByValues(std::make_shared<QMComparator>()), c.sorted);
        EXPECT_EQ(set->Order(), c.order);
        const QStringList errors = capture.Messages(e_Level::Error);
        if (c.quiet) {
            EXPECT_TRUE(errors.isEmpty());
        }
        for (const QString& line : errors)
            EXPECT_TRUE(line.startsWith(QStringLiteral("QMComparator.Compare : obj")) ||
                        line.startsWith(QStringLiteral("QMDataSet.Sort_DataByValues")))
                << line.toStdString();
        if (!c.sorted) {
            // The sort library names the check that failed.
            ASSERT_GE(errors.size(), 2);
            EXPECT_TRUE(
                errors.at(errors.size() - 2)
                    .startsWith(QStringLiteral("QMDataSet.Sort_DataByValues ~ Sort Library Exception [")));
            EXPECT_EQ(errors.last(),
                      QStringLiteral("QMDataSet.Sort_DataByValues : Sorting data by values failed."));
        }
    }
}

TEST(QMComparator, OrdersWhatItCannotCompareLast)
{
    QMComparator comparator;
    const ObjectPtr one = std::make_shared<ComparableItem>(QStringLiteral("a1"), 1);
    const ObjectPtr two = std::make_shared<ComparableItem>(QStringLiteral("a2"), 2);
    const ObjectPtr plain = std::make_shared<Item>(QStringLiteral("x"));
    VizuModule_Log::TestCapture capture;
    EXPECT_LT(comparator.Compare(one, two), 0);
    EXPECT_GT(comparator.Compare(two, one), 0);
    EXPECT_EQ(comparator.Compare(one, one), 0);
    EXPECT_TRUE(capture.Messages().isEmpty());

    EXPECT_EQ(comparator.Compare(plain, one), 1);
    EXPECT_EQ(comparator.Compare(ObjectPtr(), ObjectPtr()), 1);
    EXPECT_EQ(comparator.Compare(one, ObjectPtr()), -1);
    EXPECT_EQ(comparator.Compare(one, QStringLiteral("key")), -1);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("QMComparator.Compare : obj1 is invalid"),
                           QStringLiteral("QMComparator.Compare : obj1 is invalid"),
                           QStringLiteral("QMComparator.Compare : obj2 is invalid"),
                           QStringLiteral("QMComparator.Compare : Unsupported function!")}));
}

TEST(QMDataSet, ValidOnlyWithAnAssignment)
{
    AssignmentOfSession owner;
    EXPECT_TRUE(QMDataSet::New<SortableSet>(owner.assignment)->IsValid());

    const auto orphan = QMDataSet::New<SortableSet>(nullptr);
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(orphan->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMDataSet.IsValid : Assignment Is nil.")});
}
