// The list helpers between list boxes, pop-up menus and data sets.

#include "framework/Exceptions.h"
#include "library/data/DataSetTestSupport.h"
#include "library/ui/VizuGUIConstUtil_List.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace List = VizuGUIConstUtil_List;

namespace {

using dstest::MakeItem;

// A list whose rows carry the tags in column 0 and show the texts.
std::unique_ptr<QTreeWidget> ListOf(const std::vector<Variant>& tags, QAbstractItemView::SelectionMode mode)
{
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(2);
    list->setSelectionMode(mode);
    for (const Variant& tag : tags) {
        // The constructor's parent argument puts the row into the list, which then owns and
        // deletes it.
        auto* row =
            new QTreeWidgetItem(list.get(), QStringList{tag.ToText(), QStringLiteral("row ") + tag.ToText()});
        // Column 1 is left without a tag on purpose: a later test reads it to see what an untagged
        // column returns.
        List::SetCellTag(row, 0, tag);
    }
    return list;
}

// The tags are compared as texts, so number and text tags fit into one expected list; the letter
// case stays that of the row's tag.
QStringList Selected(QTreeWidget& list)
{
    QStringList ids;
    for (const Variant& id : List::GetSelectedIDs(&list, 0))
        ids << id.ToText();
    return ids;
}

// Returns the concrete set type, because the callers still need its own selection methods before
// they cast it to the base class.
template <typename Set> std::shared_ptr<Set> SetOf(const std::vector<Variant>& ids)
{
    auto set = VizuDataSet::Create<Set>();
    for (const Variant& id : ids)
        set->AddData(MakeItem(id), false);
    return set;
}

TEST(ListHelpersTest, SelectionFollowsTheDataSet)
{
    using Mode = QAbstractItemView::SelectionMode;
    // The selection is made before the cast; afterwards SetSelected gets only a VizuDataSet
    // pointer, the same as for a plain set.
    const auto multi = [](const std::vector<Variant>& selected) {
        auto set =
            SetOf<dstest::RecordingMultiSet>({1, 3, 5, 7, QStringLiteral("Alpha"), QStringLiteral("beta")});
        set->SetSelected(selected);
        return std::static_pointer_cast<VizuDataSet>(set);
    };
    // A plain set contributes its one current item, where the multi set above contributes a list
    // of selected ones.
    const auto plain = [](const Variant& current) {
        auto set = SetOf<dstest::RecordingSet>({1, 3, 5, 7});
        set->SelectCurrentByID(current);
        return std::static_pointer_cast<VizuDataSet>(set);
    };
    const struct
    {
        const char* label;
        Mode mode;
        std::vector<Variant> rows;
        std::shared_ptr<VizuDataSet> set;
        // The expected texts come from the rows, not from the data set: "ALPHA" is expected where
        // the set was given "alpha".
        QStringList selected;
    } cases[] = {
        {"3 and 7 selected, only 7 shown", Mode::ExtendedSelection, {1, 5, 7}, multi({3, 7}), {"7"}},
        {"tags match whatever their letter case",
         Mode::MultiSelection,
         {QStringLiteral("ALPHA"), QStringLiteral("Beta"), 1},
         multi({QStringLiteral("alpha"), QStringLiteral("BETA")}),
         {"ALPHA", "Beta"}},
        {"one selected is current, in a single-selection list",
         Mode::SingleSelection,
         {1, 5, 7},
         multi({5}),
         {"5"}},
        {"several selected, no current item, single selection",
         Mode::SingleSelection,
         {1, 5, 7},
         multi({5, 7}),
         {}},
        {"a plain data set in a multiple-selection list",
         Mode::ExtendedSelection,
         {1, 5, 7},
         plain(7),
         {"7"}},
        {"a current item without a row", Mode::SingleSelection, {1, 5}, plain(7), {}},
    };
    for (const auto& c : cases) {
        const auto list = ListOf(c.rows, c.mode);
        // Selects a row beforehand to prove that SetSelected drops the old selection. In the first
        // case row 1 would otherwise show up beside the expected "7", and the cases that expect
        // nothing would still report their first row.
        list->topLevelItem(0)->setSelected(true);
        List::SetSelected(list.get(), c.set, 0);
        EXPECT_EQ(Selected(*list), c.selected) << c.label;
    }
}

TEST(ListHelpersTest, IdentifiersAreReadBackFromTheTags)
{
    const auto list = ListOf({3, QStringLiteral("x7"), 9}, QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(List::GetCurrentID(list.get(), 0).ToInt32(), -1) << "no selection";
    EXPECT_EQ(List::GetCurrentID(nullptr, 0).ToInt32(), -1);
    EXPECT_TRUE(List::GetSelectedIDs(nullptr, 0).empty());

    // Selected from the bottom up, so that the checks below tell row order from the order of
    // selecting: "x7" in row 1 has to come before "9" in row 2.
    list->topLevelItem(2)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(List::GetCurrentID(list.get(), 0).ToText(), QStringLiteral("x7")) << "the first selected row";
    EXPECT_EQ(Selected(*list), (QStringList{"x7", "9"}));
    EXPECT_EQ(List::GetCurrentID(list.get(), 0).GetType(), Variant::Type::Text) << "the tag as it was stored";

    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    // The number comes back as Int32 and the text above as Text, so a tag keeps its type and is
    // not read back from the cell's text.
    EXPECT_EQ(List::GetCurrentID(list.get(), 0).GetType(), Variant::Type::Int32);
    EXPECT_TRUE(List::GetCurrentID(list.get(), 1).IsNil())
        << "a row without a tag in the column: its empty tag";
}

TEST(ListHelpersTest, ANilDataSetIsTheCallersError)
{
    const auto list = ListOf({1, 2}, QAbstractItemView::SingleSelection);
    // Gives the failing call something to clear. The empty selection checked afterwards shows that
    // clearing happens before the nil data set raises.
    list->topLevelItem(1)->setSelected(true);
    EXPECT_THROW(List::SetSelected(list.get(), std::shared_ptr<VizuDataSet>(), 0), NilObjectException);
    EXPECT_TRUE(Selected(*list).isEmpty()) << "after the selection was cleared";
    // Without a list the call returns before it looks at the data set, so even a nil set raises
    // nothing here.
    EXPECT_NO_THROW(List::SetSelected(static_cast<QTreeWidget*>(nullptr), std::shared_ptr<VizuDataSet>(), 0));
}

TEST(ListHelpersTest, EditingStartsWithTheWholeTextSelected)
{
    const auto list = ListOf({1, 2}, QAbstractItemView::SingleSelection);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    // With two rows and two columns the valid indexes are 0 and 1; each pair has one index just
    // outside, at 2 or at -1.
    for (const auto& [row, column] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_FALSE(List::Edit_Cell(list.get(), row, column)) << row << ", " << column;
    // A QTreeWidgetItem is not editable by default, so this flag would be set only if one of the
    // refused calls had changed the row before checking its indexes.
    EXPECT_FALSE(list->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable)) << "the list was not touched";

    ASSERT_TRUE(List::Edit_Cell(list.get(), 1, 1));
    // While a cell is being edited, indexWidget returns its open editor; for text that is a line
    // edit.
    auto* field = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(1, 1)));
    ASSERT_TRUE(field);
    // Row 1 carries tag 2, so its second column reads "row 2".
    EXPECT_EQ(field->selectedText(), QStringLiteral("row 2"));
}

TEST(ListHelpersTest, PopUpMenusSelectTheirRowByText)
{
    QComboBox menu;
    menu.addItems({QStringLiteral("Points"), QStringLiteral("Millimeters"), QStringLiteral("Inches")});
    const struct
    {
        const char* text;
        int row;
    } cases[] = {{"inches", 2}, {"Millimeters", 1}, {"Picas", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Starts each case on the middle entry, so that the 0 expected for "Picas" and for the
        // empty text proves a fall back to the first entry and not just an untouched menu.
        // "inches" finds "Inches" because letter case is ignored.
        menu.setCurrentIndex(1);
        List::SetSelected(&menu, QString::fromUtf8(c.text));
        EXPECT_EQ(menu.currentIndex(), c.row) << c.text;
    }
    // A missing pop-up menu raises, unlike a missing list, which SetSelected passes over.
    EXPECT_THROW(List::SetSelected(static_cast<QComboBox*>(nullptr), QStringLiteral("x")),
                 NilObjectException);
}

} // namespace
