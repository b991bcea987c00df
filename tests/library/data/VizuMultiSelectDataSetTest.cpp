/*
 * Drives a data set that holds a multiple selection next to a single current item, and checks
 * after each step that the two agree or differ as intended. The fixture loads items 1 to 3 and
 * then empties the selection and the recorded events. Many tests compare the whole event list, so
 * they clear it again just before the step under test.
 */
#include "DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace dstest;
using R = VizuDataSet::e_Result;

namespace {

class MultiSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Adding an item also selects it, so the selection has to be cleared after the loop.
        // Events go last, which drops whatever the adds and the clearing recorded.
        for (int id : {1, 2, 3})
            set->AddData(MakeItem(id), false);
        set->ClearSelected();
        set->ClearEvents();
    }

    // Turns the selected IDs into text so they compare with a QStringList. Order and repeated IDs
    // are kept, and tests rely on both.
    QStringList Selected()
    {
        QStringList texts;
        for (const auto& id : set->GetSelected())
            texts << id.ToText();
        return texts;
    }

    std::shared_ptr<RecordingMultiSet> set = VizuDataSet::Create<RecordingMultiSet>();
    LogCatcher log;
};

TEST(MultiSelectNewTest, NewSetHasNoSelection)
{
    auto set = VizuDataSet::Create<RecordingMultiSet>();
    EXPECT_FALSE(set->HasSelected());
    EXPECT_FALSE(set->HasSingleSelection());
    EXPECT_TRUE(set->GetSelected().empty());
}

TEST_F(MultiSelectTest, AddingSelectsTheAddedItem)
{
    set->AddData(MakeItem(4), false);
    EXPECT_EQ(Selected(), QStringList{"4"});
    EXPECT_TRUE(set->events.contains(QStringLiteral("SelectedMulti")));
    EXPECT_FALSE(set->events.contains(QStringLiteral("SelectedData")));
}

TEST_F(MultiSelectTest, AppendingOneHeldIDMakesItCurrent)
{
    set->AppendSelected(2);
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 2);
    EXPECT_EQ(Selected(), QStringList{"2"});
    EXPECT_EQ(set->events, (QStringList{"CancelSelectData", "SelectedValidData", "SelectedMulti"}));
}

TEST_F(MultiSelectTest, AppendingASecondIDLeavesNoCurrentItem)
{
    set->AppendSelected(2);
    set->ClearEvents();
    set->AppendSelected(3);
    // A current item exists only while one ID is selected, so going from 2 to 2 and 3 drops it. No
    // cancel event is raised on this path.
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(Selected(), (QStringList{"2", "3"}));
    EXPECT_EQ(set->events, QStringList{"SelectedMulti"});
}

TEST_F(MultiSelectTest, AppendingTheSameIDTwiceCountsTwice)
{
    set->AppendSelected(1);
    set->AppendSelected(1);
    // The selection is a list, not a set: the same ID twice counts as two entries, hence neither a
    // single selection nor a current item.
    EXPECT_EQ(Selected(), (QStringList{"1", "1"}));
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_FALSE(set->HasSingleSelection());
}

TEST_F(MultiSelectTest, AppendingAnIDNotHeldEndsWithNothingSelected)
{
    set->AppendSelected(77);
    EXPECT_FALSE(set->HasSelected());
    EXPECT_FALSE(set->HasCurrent());
}

TEST_F(MultiSelectTest, CancelledSelectionKeepsTheOneIDButNotTheCurrentItem)
{
    set->AppendSelected(1);
    set->ClearSelected();
    set->SelectCurrentByID(3);
    // Setting an event name to true makes its handler refuse. The ID list is stored before the
    // current item is asked to change, so the refusal leaves 2 selected while 3 stays current.
    set->cancel[QStringLiteral("CancelSelectData")] = true;
    set->SetSelected({2});
    EXPECT_EQ(Selected(), QStringList{"2"});
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 3);
}

TEST_F(MultiSelectTest, SetSelectedByCount)
{
    set->SelectCurrentByID(1);
    set->ClearEvents();
    // An empty list still passes through the cancel question and ends with SelectedMulti.
    set->SetSelected({});
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(set->events, (QStringList{"CancelSelectMulti", "SelectedMulti"}));

    set->SetSelected({3});
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 3);
    EXPECT_EQ(Selected(), QStringList{"3"});

    set->SetSelected({1, 2});
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(Selected(), (QStringList{"1", "2"}));
}

TEST_F(MultiSelectTest, CancelSelectMultiKeepsEverything)
{
    set->SetSelected({2});
    // Set only after the first SetSelected, which would otherwise be refused as well.
    set->cancel[QStringLiteral("CancelSelectMulti")] = true;
    set->ClearEvents();
    set->SetSelected({1, 3});
    EXPECT_EQ(Selected(), QStringList{"2"});
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 2);
    EXPECT_EQ(set->events, (QStringList{"CancelSelectMulti", "SelectedMultiCanceled"}));
}

TEST_F(MultiSelectTest, SelectAllSelectsWithoutACurrentItem)
{
    set->SetSelectedAll();
    EXPECT_EQ(Selected(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(set->events, QStringList{"SelectedMulti"});

    // Even when the whole set is one item, selecting all does not make it current, unlike
    // SetSelected with one ID.
    auto single = VizuDataSet::Create<RecordingMultiSet>();
    single->AddData(MakeItem(5), false);
    single->ClearSelected();
    single->SetSelectedAll();
    EXPECT_TRUE(single->HasSingleSelection());
    EXPECT_FALSE(single->HasCurrent());
}

TEST_F(MultiSelectTest, RemoveSelectedRemovesEachInSelectionOrder)
{
    set->SetSelected({3, 1});
    set->ClearEvents();
    set->RemoveSelected();
    EXPECT_EQ(set->GetDataKeys().size(), 1u);
    EXPECT_TRUE(set->HasID(2));
    EXPECT_FALSE(set->HasSelected());
    // One outer question and action enclose a full round of three events for each of the two
    // items, and RemovedMulti closes the run.
    EXPECT_EQ(set->events, (QStringList{"CancelRemoveMulti", "RemoveMulti_Action", "CancelRemoveData",
                                        "RemoveData_Action", "RemovedData", "CancelRemoveData",
                                        "RemoveData_Action", "RemovedData", "RemovedMulti"}));
}

TEST_F(MultiSelectTest, RemoveSelectedOutcomesOfCancelAndActionHandler)
{
    struct Case
    {
        const char* what;
        bool cancel;
        // With no value the recorder has no answer of its own to give.
        std::optional<R> action;
        bool selectionKept;
        bool removedMulti;
    };
    // No row removes an item. Cancelling keeps the selection, while both handler answers drop it,
    // and only Handled still announces RemovedMulti.
    const std::vector<Case> cases = {
        {"cancelled", true, std::nullopt, true, false},
        {"handler stops", false, R::Stop, false, false},
        {"handler did it", false, R::Handled, false, true},
    };
    for (const auto& c : cases) {
        auto s = VizuDataSet::Create<RecordingMultiSet>();
        for (int id : {1, 2})
            s->AddData(MakeItem(id), false);
        s->SetSelected({1, 2});
        s->cancel[QStringLiteral("CancelRemoveMulti")] = c.cancel;
        s->removeMultiAction = c.action;
        s->ClearEvents();
        s->RemoveSelected();
        EXPECT_EQ(s->GetDataKeys().size(), 2u) << c.what;
        EXPECT_EQ(s->HasSelected(), c.selectionKept) << c.what;
        EXPECT_FALSE(s->HasCurrent()) << c.what;
        EXPECT_EQ(s->events.contains(QStringLiteral("RemovedMulti")), c.removedMulti) << c.what;
    }
}

TEST_F(MultiSelectTest, RemoveSelectedWithNothingSelectedDoesNothing)
{
    set->RemoveSelected();
    // An empty selection returns before even CancelRemoveMulti is raised.
    EXPECT_TRUE(set->events.isEmpty());
}

TEST_F(MultiSelectTest, BaseSelectionKeepsTheSelectionInStep)
{
    set->SetSelected({1, 2});
    // Choosing a current item replaces the whole selection, and an unknown ID such as 99 empties
    // it.
    set->SelectCurrentByID(3);
    EXPECT_EQ(Selected(), QStringList{"3"});
    set->SelectCurrentByID(99);
    EXPECT_FALSE(set->HasSelected());
}

TEST_F(MultiSelectTest, IgnoringEventsLeavesTheSelectionAlone)
{
    set->SetSelected({1});
    // The selection follows the current item only while events are on, so here the two part: 1
    // selected, 2 current.
    set->p_IgnoreEvents = true;
    set->SelectCurrentByID(2);
    EXPECT_EQ(Selected(), QStringList{"1"});
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 2);
}

} // namespace
