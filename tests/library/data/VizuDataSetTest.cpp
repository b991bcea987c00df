/*
 * Checks how a VizuDataSet adds, finds, selects, replaces, sorts and removes its entries, and how
 * it hands out IDs. The tests run against a recording set that notes the name of each event it
 * raises, so the order of events is pinned along with the resulting state and the logged messages.
 * Cancel flags and preset action results on that set stand in for handlers that veto a step, stop
 * it or claim to have done it. The fixture gives each test a new set and log catcher; tests that
 * care about one call clear the events or the log after their set-up.
 */
#include "DataSetTestSupport.h"
#include "framework/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace dstest;
using Level = VizuModule_Log::e_Level;
using R = VizuDataSet::e_Result;

namespace {

class DataSetTest : public ::testing::Test
{
protected:
    // Declared before the log catcher, so the set is created before the catcher exists and is
    // still there when the catcher goes.
    std::shared_ptr<RecordingSet> set = VizuDataSet::Create<RecordingSet>();
    LogCatcher log;

    // Passing false makes the set use the ID the item already has. The item comes back whether or
    // not the set took it, so tests can compare by pointer, and those that expect a refusal look
    // at Was_Added.
    ItemPtr Add(const Variant& id, const QString& text = {})
    {
        auto item = MakeItem(id, text);
        set->AddData(item, false);
        return item;
    }
    // Keys are compared as text in the set's own order, so one expected list serves for integer
    // and text IDs alike.
    QStringList KeyTexts()
    {
        QStringList texts;
        for (const auto& id : set->GetDataKeys())
            texts << id.ToText();
        return texts;
    }
};

TEST_F(DataSetTest, NewSetIsEmptyWithNothingCurrent)
{
    EXPECT_FALSE(set->HasData());
    // The bound is the highest index, not a count: -1 when empty, 0 with one entry.
    EXPECT_EQ(set->GetDataBound(), -1);
    EXPECT_EQ(set->GetCurrentID().ToInt32(), -1);
    EXPECT_EQ(set->GetCurrentIdx(), -1);
    EXPECT_EQ(set->GetNextID(), 0);
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_TRUE(set->GetName().isEmpty());
    EXPECT_FALSE(set->GetProperty(VizuDataSet::Property_KeepCase).ToBool());
    EXPECT_TRUE(set->IsValid());
    EXPECT_TRUE(set->events.isEmpty());
}

TEST_F(DataSetTest, ReadingAPropertyNeverWrittenRaises)
{
    // A new set can already answer for Property_KeepCase, but Property_WasRemoved has no value
    // yet. Code that reads it must have tried a removal first, or be ready for the exception.
    EXPECT_THROW(set->GetProperty(VizuDataSet::Property_WasRemoved), RuntimeException);
}

TEST_F(DataSetTest, FreshIDAddStoresUnderNextIDAndMakesItCurrent)
{
    auto item = MakeItem(Variant(), QStringLiteral("a"));
    // Passing true asks for a fresh ID: the set writes its next ID, here 0, into the item before
    // storing it, then moves the next ID on to 1.
    set->AddData(item, true);
    EXPECT_EQ(item->GetID().ToInt32(), 0);
    EXPECT_EQ(item->GetID().GetType(), Variant::Type::Int32);
    EXPECT_TRUE(set->HasID(0));
    EXPECT_EQ(set->GetCurrent(), item);
    EXPECT_EQ(set->GetCurrentIdx(), 0);
    EXPECT_EQ(set->GetNextID(), 1);
    EXPECT_TRUE(set->Was_Added());
    EXPECT_TRUE(set->GetProperty(VizuDataSet::Property_WasSelected).ToBool());
    // AddedData comes last, after the selection events, so its handler already finds the new item
    // current. CancelSelectData is missing from the list: the selection that belongs to an add is
    // not put to a veto.
    EXPECT_EQ(set->events, (QStringList{"CancelAddData", "AddData_Action", "SelectedData",
                                        "SelectedValidData", "AddedData"}));
}

TEST_F(DataSetTest, OwnIDAdvancesNextIDOnlyWhenNotBelowIt)
{
    // From 3, the ID 7 moves the next ID to 8, and 2 lies below that and leaves it alone. The text
    // "12" counts as the number 12 and gives 13, while "Style/abc" has no number and changes
    // nothing.
    set->SetProperty(VizuDataSet::Property_NextID, 3);
    Add(7);
    EXPECT_EQ(set->GetNextID(), 8);
    Add(2);
    EXPECT_EQ(set->GetNextID(), 8);
    Add(QStringLiteral("12"));
    EXPECT_EQ(set->GetNextID(), 13);
    Add(QStringLiteral("Style/abc"));
    EXPECT_EQ(set->GetNextID(), 13);
    EXPECT_EQ(set->GetDataBound(), 3);
}

TEST_F(DataSetTest, InvalidIDsAreRefusedWithAWarning)
{
    // Text IDs are judged by their number too, so "-5" is refused just as -2 is.
    for (const Variant& id : {Variant(-2), Variant(QString()), Variant(), Variant(QStringLiteral("-5"))}) {
        log.Clear();
        set->AddData(MakeItem(id), false);
        EXPECT_EQ(log.Count(Level::Warning, QStringLiteral("VizuDataSet.AddData : ID is invalid.")), 1)
            << id.ToText().toStdString();
        EXPECT_FALSE(set->Was_Added());
    }
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetTest, IDsBeyondTheNextIDsRangeAreRefused)
{
    // The next ID is a 32-bit integer: an ID it cannot follow once cut it to
    // 32 bits, and the next fresh add collided and was dropped without a word.
    Add(7, QStringLiteral("seven"));
    // Cut to 32 bits, 4294967296 would become 0. 2147483647 does fit, but is refused because the
    // next ID would have to be one more than a 32-bit integer can hold.
    for (const Variant& id :
         {Variant(int64_t(4294967296)), Variant(QStringLiteral("4294967296")), Variant(int64_t(2147483647)),
          Variant(std::numeric_limits<int64_t>::max()), Variant(QStringLiteral("1e300"))}) {
        log.Clear();
        set->AddData(MakeItem(id), false);
        EXPECT_FALSE(set->Was_Added()) << id.ToText().toStdString();
        EXPECT_FALSE(set->HasID(id)) << id.ToText().toStdString();
        EXPECT_EQ(log.Count(Level::Error,
                            QStringLiteral("VizuDataSet.AddData : ID is out of range: ") + id.ToText()),
                  1)
            << id.ToText().toStdString();
        // A refused ID must not move the next ID: it stays one above the 7 added first, and the
        // fresh add below relies on getting 8.
        EXPECT_EQ(set->GetNextID(), 8) << id.ToText().toStdString();
    }
    set->AddData(MakeItem(Variant(), QStringLiteral("fresh")), true);
    EXPECT_TRUE(set->Was_Added());
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 8);

    // The largest ID the next ID can still follow.
    Add(int64_t(2147483646));
    EXPECT_TRUE(set->Was_Added());
    EXPECT_EQ(set->GetNextID(), 2147483647);
    log.Clear();
    // The next ID now stands at 2147483647, which can't be given out because nothing could follow
    // it. The add fails with an error and the next ID stays put instead of wrapping round.
    set->AddData(MakeItem(Variant()), true);
    EXPECT_FALSE(set->Was_Added());
    EXPECT_EQ(log.Count(Level::Error, QStringLiteral("VizuDataSet.AddData : No fresh ID is left.")), 1);
    EXPECT_EQ(set->GetNextID(), 2147483647);
}

TEST_F(DataSetTest, AFreshIDAlreadyHeldSaysSo)
{
    Add(0, QStringLiteral("zero"));
    // Adding 0 had moved the next ID to 1; setting it back forces the collision. The caller didn't
    // choose this ID, so the clash is logged, unlike a held ID that the caller brought along.
    set->SetProperty(VizuDataSet::Property_NextID, 0);
    set->AddData(MakeItem(Variant(), QStringLiteral("fresh")), true);
    EXPECT_FALSE(set->Was_Added());
    EXPECT_EQ(
        log.Count(Level::Warning, QStringLiteral("VizuDataSet.AddData : The fresh ID is already held: 0")),
        1);
}

TEST_F(DataSetTest, AddingAHeldIDDoesNothingSilently)
{
    auto first = Add(5, QStringLiteral("first"));
    set->ClearEvents();
    log.Clear();
    set->AddData(MakeItem(5, QStringLiteral("second")), false);
    EXPECT_FALSE(set->Was_Added());
    EXPECT_EQ(set->GetDataByID(5), first);
    // The veto is asked before the set looks for the ID, so CancelAddData shows up even though the
    // add then ends without reaching AddData_Action.
    EXPECT_EQ(set->events, QStringList{"CancelAddData"});
    EXPECT_TRUE(log.Empty());
}

TEST_F(DataSetTest, MissingOrInvalidObjectIsReportedAndNotAdded)
{
    set->AddData(nullptr, false);
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.AddData : New Data Is nil.")));
    auto bad = MakeItem(1);
    bad->valid = false;
    set->AddData(bad, true);
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.AddData : New Data Is invalid.")));
    // The fresh ID is written into the item before the item is checked. The next ID moves on only
    // after a successful add, so the same 0 goes to the next item that asks.
    EXPECT_EQ(bad->GetID().ToInt32(), 0) << "keeps the fresh ID it was given";
    EXPECT_EQ(set->GetNextID(), 0) << "next ID not advanced";
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetTest, CancelAddDataStopsTheAdd)
{
    set->cancel[QStringLiteral("CancelAddData")] = true;
    auto item = MakeItem(Variant());
    set->AddData(item, true);
    EXPECT_FALSE(set->HasData());
    // The veto comes before the ID is assigned, so a cancelled item is left untouched and can be
    // offered again.
    EXPECT_EQ(item->setIDCalls, 0);
    EXPECT_EQ(set->events, QStringList{"CancelAddData"});
}

TEST_F(DataSetTest, AddActionResults)
{
    Add(1, QStringLiteral("kept"));
    // Stop means the handler refuses the item: it isn't stored, the current item stays as it was,
    // and no selection event or AddedData follows.
    set->addAction = R::Stop;
    set->ClearEvents();
    set->AddData(MakeItem(2), false);
    EXPECT_FALSE(set->HasID(2));
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 1);
    EXPECT_EQ(set->events, (QStringList{"CancelAddData", "AddData_Action"}));

    set->addAction = R::Handled; // the handler claims it stored the object but did not
    set->AddData(MakeItem(3), false);
    // After Handled the set takes the handler's word and selects the new ID without looking for
    // the object. So the current ID is 3 while there is no current object, and the add still
    // counts as done.
    EXPECT_EQ(set->GetCurrentID().ToInt32(), 3);
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_TRUE(set->Was_Added());
    EXPECT_TRUE(set->IsValid());
}

TEST_F(DataSetTest, DefaultAddActionOverwritesAHeldIDInPlace)
{
    Add(1, QStringLiteral("a"));
    Add(2, QStringLiteral("b"));
    auto replacement = MakeItem(1, QStringLiteral("c"));
    // Calling the action directly passes by the check for held IDs in AddData, which is the way to
    // reach the overwrite. The new object takes over index 0 and the bound stays at 1.
    set->AddData_Action(1, replacement);
    EXPECT_TRUE(log.Has(
        Level::Warning,
        QStringLiteral("VizuDataSet.AddData_Action : Overwritting data that already exists with ID: 1")));
    EXPECT_EQ(set->GetDataByIdx(0), replacement);
    EXPECT_EQ(set->GetDataBound(), 1);
}

TEST_F(DataSetTest, IgnoreEventsSilencesGuardedEventsOnly)
{
    set->p_IgnoreEvents = true;
    Add(1);
    // AddData_Action is still called because it is the step that stores the item; the questions
    // and notices around it fall silent. The item becomes current all the same.
    EXPECT_EQ(set->events, QStringList{"AddData_Action"});
    EXPECT_TRUE(set->HasCurrent());
}

TEST_F(DataSetTest, AddOrFindAnswersAnEqualHeldObjectWithoutEvents)
{
    auto held = Add(1, QStringLiteral("same"));
    set->ClearEvents();
    // The match is by content, not by ID: an item with ID 9 finds the one held under 1, and the
    // offered item is dropped.
    EXPECT_EQ(set->AddOrFindData(MakeItem(9, QStringLiteral("same")), false), held);
    EXPECT_TRUE(set->events.isEmpty());
    EXPECT_FALSE(set->Was_Added());

    auto fresh = MakeItem(Variant(), QStringLiteral("new"));
    EXPECT_EQ(set->AddOrFindData(fresh, true), fresh);
    // One call that ends in an add raises CancelAddData twice, so a handler has to cope with being
    // asked twice about the same object.
    EXPECT_EQ(set->events.count(QStringLiteral("CancelAddData")), 2);
}

TEST_F(DataSetTest, AddOrFindReportsWhatItCouldNotAdd)
{
    EXPECT_EQ(set->AddOrFindData(nullptr, true), nullptr);
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.AddOrFindData : in_Data Is nil.")));
    // The negative ID is refused inside the add; AddOrFindData then logs its own warning and
    // returns null, so the caller needn't read Was_Added.
    EXPECT_EQ(set->AddOrFindData(MakeItem(-3, QStringLiteral("x")), false), nullptr);
    EXPECT_TRUE(log.Has(Level::Warning, QStringLiteral("VizuDataSet.AddOrFindData : in_Data wasn't added.")));
}

TEST_F(DataSetTest, RemovingTheCurrentItemClearsItFirst)
{
    Add(1);
    Add(2);
    set->ClearEvents();
    set->RemoveDataByID(2);
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(set->GetCurrentID().ToInt32(), -1);
    // Clearing the current item as part of a removal raises no selection events, so a listener
    // learns of it through RemovedData.
    EXPECT_EQ(set->events, (QStringList{"CancelRemoveData", "RemoveData_Action", "RemovedData"}));
    EXPECT_TRUE(set->GetProperty(VizuDataSet::Property_WasRemoved).ToBool());
    EXPECT_EQ(set->GetDataBound(), 0);
}

TEST_F(DataSetTest, RemovingAnIDNotHeldAsksOnlyTheCancelEvent)
{
    Add(1);
    set->ClearEvents();
    set->RemoveDataByID(42);
    // The veto is asked before the set checks that it holds the ID, so its handler may be given an
    // ID that isn't there.
    EXPECT_EQ(set->events, QStringList{"CancelRemoveData"});
    EXPECT_FALSE(set->GetProperty(VizuDataSet::Property_WasRemoved).ToBool());
}

TEST_F(DataSetTest, RemoveCancelledOrStoppedKeepsTheEntry)
{
    Add(1);
    set->cancel[QStringLiteral("CancelRemoveData")] = true;
    set->RemoveDataByID(1);
    EXPECT_TRUE(set->HasID(1));
    EXPECT_TRUE(set->HasCurrent());

    set->cancel.clear();
    // Unlike a veto, Stop comes from the removal action, which runs after the current item has
    // been cleared. The entry survives but the selection is lost.
    set->removeAction = R::Stop;
    set->ClearEvents();
    set->RemoveDataByID(1);
    EXPECT_TRUE(set->HasID(1));
    EXPECT_FALSE(set->HasCurrent()) << "the current item is cleared before the handler is asked";
    EXPECT_EQ(set->events, (QStringList{"CancelRemoveData", "RemoveData_Action"}));
}

TEST_F(DataSetTest, RemoveByIndexOutOfRangeWarnsAndRemovesNothing)
{
    Add(1);
    set->ClearEvents();
    set->RemoveDataByIdx(5);
    // With one entry the highest index is 0, which is the maximum named in the message. The veto
    // has already been asked by the time the index is checked.
    EXPECT_TRUE(log.Has(Level::Warning,
                        QStringLiteral("VizuDataSet.IsValidIndex : Index is more than the maximum [0].")))
        << log.All().toStdString();
    EXPECT_EQ(set->events, QStringList{"CancelRemoveData"});
    EXPECT_TRUE(set->HasID(1));
}

TEST_F(DataSetTest, RemovedObjectIsNotTornDownButClearedOnesAre)
{
    auto a = Add(1);
    auto b = Add(2);
    set->RemoveDataByID(1);
    // Removing an object only takes it out of the set; its Destructor isn't called, so whoever
    // still holds it can go on using it. Clear does call it on the objects still held.
    EXPECT_EQ(a->destroyed, 0);
    set->Clear();
    EXPECT_EQ(b->destroyed, 1);
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetTest, SelectingAnIDNotHeldLeavesNothingCurrent)
{
    Add(1);
    set->ClearEvents();
    set->SelectCurrentByID(99);
    EXPECT_FALSE(set->HasCurrent());
    EXPECT_EQ(set->GetCurrentIdx(), -1);
    EXPECT_EQ(set->events, (QStringList{"CancelSelectData", "SelectedInvalidData", "SelectedData"}));
    // Property_WasSelected tells that a selection was carried out, not that it found an object.
    // Callers need HasCurrent for that.
    EXPECT_TRUE(set->GetProperty(VizuDataSet::Property_WasSelected).ToBool());
}

TEST_F(DataSetTest, ReselectingTheCurrentIDRaisesNothing)
{
    Add(QStringLiteral("Abc"));
    set->ClearEvents();
    // IDs compare without letter case, so this is the ID that is already current. The call stops
    // before the veto and sets Property_WasSelected to false.
    set->SelectCurrentByID(QStringLiteral("aBC"));
    EXPECT_TRUE(set->events.isEmpty());
    EXPECT_FALSE(set->GetProperty(VizuDataSet::Property_WasSelected).ToBool());
}

TEST_F(DataSetTest, SelectionCancelledOrOfAnInvalidObject)
{
    auto a = Add(1);
    auto b = Add(2);
    set->cancel[QStringLiteral("CancelSelectData")] = true;
    set->ClearEvents();
    set->SelectCurrentByIdx(0);
    EXPECT_EQ(set->GetCurrent(), b);
    // A vetoed selection raises its own closing event instead of SelectedData, and the item added
    // last stays current.
    EXPECT_EQ(set->events, (QStringList{"CancelSelectData", "SelectedDataCanceled"}));

    set->cancel.clear();
    // Validity is read at selection time, so an item that was valid when added can still turn up
    // as invalid here.
    a->valid = false;
    set->ClearEvents();
    set->SelectCurrentByID(1);
    EXPECT_EQ(set->GetCurrent(), a) << "an invalid object stays current";
    EXPECT_EQ(set->events, (QStringList{"CancelSelectData", "SelectedInvalidData", "SelectedData"}));
    EXPECT_TRUE(
        log.Has(Level::Error, QStringLiteral("VizuDataSet.SelectCurrentByID : Current Object Is invalid.")));
}

TEST_F(DataSetTest, DirtyFlagOnlyWithACurrentItem)
{
    set->SetCurrentDirty(true);
    EXPECT_FALSE(set->IsCurrentDirty());
    EXPECT_TRUE(set->events.isEmpty());
    Add(1);
    set->ClearEvents();
    set->SetCurrentDirty(true);
    // The second call sets the value the flag already has and raises no event, which is why the
    // list below holds a single entry.
    set->SetCurrentDirty(true);
    EXPECT_TRUE(set->IsCurrentDirty());
    EXPECT_EQ(set->events, QStringList{"SetCurrentDirty"});
    Add(2);
    EXPECT_FALSE(set->IsCurrentDirty()) << "a change of the current item clears the flag";
}

TEST_F(DataSetTest, SetDataReplacesInPlaceAndRefreshesTheCurrentObject)
{
    Add(1, QStringLiteral("a"));
    Add(2, QStringLiteral("b"));
    auto replacement = MakeItem(Variant(), QStringLiteral("c"));
    set->ClearEvents();
    set->SetCurrent(replacement);
    // The replacement came without an ID and is given the one it replaces, so key and object stay
    // in step.
    EXPECT_EQ(replacement->GetID().ToInt32(), 2);
    EXPECT_EQ(set->GetDataByIdx(1), replacement);
    EXPECT_EQ(set->GetCurrent(), replacement);
    EXPECT_EQ(set->events, (QStringList{"CancelSetData", "SetData"}));
    EXPECT_TRUE(set->GetProperty(VizuDataSet::Property_WasSet).ToBool());
}

TEST_F(DataSetTest, SetDataForAnIDNotHeldIsRefusedAndTheSetStaysConsistent)
{
    Add(1);
    // With nothing current, SetCurrent has no held ID to write to. All three cases end in
    // SetDataByID, as the shared error message shows.
    set->ClearCurrent();
    struct Case
    {
        const char* what;
        std::function<void(const ItemPtr&)> call;
    };
    const std::vector<Case> cases = {
        {"by ID", [&](const ItemPtr& item) { set->SetDataByID(7, item); }},
        {"current with nothing current", [&](const ItemPtr& item) { set->SetCurrent(item); }},
        {"by index out of range", [&](const ItemPtr& item) { set->SetDataByIdx(4, item); }},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.call(MakeItem(Variant(), QStringLiteral("x")));
        EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.SetDataByID : Couldn't find data.")))
            << c.what;
        EXPECT_FALSE(set->GetProperty(VizuDataSet::Property_WasSet).ToBool()) << c.what;
        // The bound and the number of keys are checked separately, because a half-done write could
        // add to one and not the other.
        EXPECT_EQ(set->GetDataBound(), 0) << c.what;
        EXPECT_EQ(set->GetDataKeys().size(), 1u) << c.what;
        EXPECT_TRUE(set->IsValid()) << c.what;
    }
}

TEST_F(DataSetTest, SetDataCancelledOrInvalidChangesNothing)
{
    auto a = Add(1);
    set->cancel[QStringLiteral("CancelSetData")] = true;
    set->SetDataByID(1, MakeItem(Variant()));
    EXPECT_EQ(set->GetDataByID(1), a);
    set->cancel.clear();
    auto bad = MakeItem(Variant());
    // The replacement is checked before the old object is let go, so a bad one leaves the entry as
    // it was.
    bad->valid = false;
    set->SetDataByID(1, bad);
    EXPECT_EQ(set->GetDataByID(1), a);
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.SetDataByID : in_Data Is invalid.")));
}

TEST_F(DataSetTest, ClearDataResetsNextIDToFirstIDAndClearResetsProperties)
{
    set->AddData(MakeItem(Variant()), true);
    set->AddData(MakeItem(Variant()), true);
    set->SetProperty(VizuDataSet::Property_FirstID, 1);
    // The two fresh adds took 0 and 1. ClearData keeps the properties, so numbering starts again
    // from the new first ID, 1; Clear resets the properties as well, which brings it back to 0.
    set->ClearData();
    EXPECT_EQ(set->GetNextID(), 1);
    set->AddData(MakeItem(Variant()), true);
    EXPECT_TRUE(set->HasID(1));
    set->Clear();
    EXPECT_EQ(set->GetNextID(), 0);
    EXPECT_FALSE(set->HasCurrent());
}

TEST_F(DataSetTest, LookupsWarnOnlyAboveZero)
{
    set->SetProperty(VizuDataSet::Property_NextID, 0);
    set->name = QStringLiteral("Notes");
    Add(1);
    log.Clear();
    EXPECT_EQ(set->GetDataByID(0), nullptr);
    // A miss is silent for 0 and for text without a number, while a miss on the positive ID 5 is
    // logged. The set's name goes into the message.
    EXPECT_EQ(set->GetDataByID(QStringLiteral("missing")), nullptr);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(set->GetDataByID(5), nullptr);
    EXPECT_TRUE(log.Has(Level::Warning,
                        QStringLiteral("VizuDataSet.GetDataByID : Couldn't get Notes data by ID: \"5\".")));
    EXPECT_EQ(set->GetDataByIdx(3), nullptr);
    EXPECT_TRUE(log.Has(Level::Warning,
                        QStringLiteral("VizuDataSet.GetDataByIdx : Couldn't get Notes data by Idx: \"3\".")));
}

TEST_F(DataSetTest, IndexChecksOnAnEmptySet)
{
    // Index 0 fails here because the bound is -1. An empty set and a negative index get different
    // messages, so a log tells the two apart.
    EXPECT_FALSE(set->IsValidIndex(0));
    EXPECT_TRUE(
        log.Has(Level::Warning, QStringLiteral("VizuDataSet.IsValidIndex : Data Bound isn't positive.")));
    EXPECT_EQ(set->GetIDFromIdx(0).ToInt32(), -1);
    Add(1);
    log.Clear();
    EXPECT_FALSE(set->IsValidIndex(-1));
    EXPECT_TRUE(log.Has(Level::Warning, QStringLiteral("VizuDataSet.IsValidIndex : Index isn't positive.")));
}

TEST_F(DataSetTest, IDsCompareWithoutLetterCaseAndIntegersMatchTheirDigits)
{
    auto a = Add(QStringLiteral("Para/Body"));
    auto b = Add(12);
    EXPECT_EQ(set->GetDataByID(QStringLiteral("para/BODY")), a);
    // The integer 12 is found by its digits as text, so an ID read from a file matches one
    // assigned as a number.
    EXPECT_EQ(set->GetDataByID(QStringLiteral("12")), b);
    EXPECT_EQ(set->GetIdxFromID(QStringLiteral("PARA/body")), 0);
}

TEST_F(DataSetTest, SortByKeysOrdersTheTextFormsAndHoldsTextIDs)
{
    Add(1);
    Add(2);
    Add(10);
    set->SelectCurrentByID(2);
    EXPECT_TRUE(set->Sort_DataByKeys());
    // Text order puts "10" before "2". Sorting also turns the keys into text, yet the lookup by
    // the integer 10 below still finds its entry.
    EXPECT_EQ(KeyTexts(), (QStringList{"1", "10", "2"}));
    for (const auto& id : set->GetDataKeys())
        EXPECT_TRUE(id.IsText());
    EXPECT_EQ(set->GetCurrentIdx(), 2) << "the current index follows the move";
    EXPECT_NE(set->GetDataByID(10), nullptr);
}

TEST_F(DataSetTest, SetKeysOrderKeepsUnlistedEntriesAfterTheListedOnes)
{
    for (int id : {1, 2, 3, 4})
        Add(id);
    // 99 isn't held and the second 3 is a repeat, so both are passed over. 2 and 4 weren't listed;
    // they follow in their old order and cause the warning.
    set->SetKeysOrder({3, 99, 1, 3});
    EXPECT_EQ(KeyTexts(), (QStringList{"3", "1", "2", "4"}));
    EXPECT_TRUE(
        log.Has(Level::Warning,
                QStringLiteral(
                    "VizuDataSet.SetKeysOrder : Unsorted keys still remain after setting keys sort order.")));
    EXPECT_TRUE(set->IsValid());
}

TEST_F(DataSetTest, RemovalKeepsOrderAndCurrentIndexInStep)
{
    for (int id = 0; id < 6; ++id)
        Add(id);
    set->SelectCurrentByID(4);
    // The current item, 4, starts at index 4. Removing ID 1 moves it to index 3, and removing
    // index 0 moves it to 2.
    set->RemoveDataByID(1);
    set->RemoveDataByIdx(0);
    EXPECT_EQ(KeyTexts(), (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(set->GetCurrentIdx(), 2);
    EXPECT_EQ(set->GetIDFromIdx(3).ToInt32(), 5);
    EXPECT_EQ(set->GetDataBound(), 3);
}

TEST_F(DataSetTest, ToStringJoinsNonEmptyTexts)
{
    EXPECT_TRUE(set->ToString().isEmpty());
    Add(1, QStringLiteral("a"));
    // This item has no text and is left out of the join, so there is no blank line between a and
    // b.
    Add(2);
    Add(3, QStringLiteral("b"));
    EXPECT_EQ(set->ToString(), QStringLiteral("a\nb"));
}

// A handler that removes entries while the set walks them must not disturb the walk.
class SelfClearingItem : public Item
{
public:
    using Item::Item;
    // Weak because the set holds the item: a shared pointer back would make a cycle that keeps
    // both alive.
    std::weak_ptr<VizuDataSet> owner;
    void Destructor() override
    {
        Item::Destructor();
        // Asks the set to drop the item with the next ID while ClearData is still going through
        // the entries.
        if (auto set = owner.lock()) set->RemoveDataByID(GetID().ToInt32() + 1);
    }
};

TEST_F(DataSetTest, ClearDataWalksACopyOfTheEntries)
{
    std::vector<std::shared_ptr<SelfClearingItem>> items;
    for (int id = 0; id < 4; ++id) {
        auto item = std::make_shared<SelfClearingItem>(id);
        item->owner = set;
        set->AddData(item, false);
        // The test keeps its own pointers so that the counters can be read after the set has let
        // go of its entries.
        items.push_back(item);
    }
    // Item 0 asks for item 1 to be removed before its turn comes. In a walk over the live entries
    // item 1 would be lost and not torn down; each item must still be torn down exactly once.
    set->ClearData();
    for (const auto& item : items)
        EXPECT_EQ(item->destroyed, 1);
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetTest, ObjectWithoutTheNeededInterfaceIsTheCallersError)
{
    struct Bare : VizuDataObj
    {
    };
    // Bare is a data object without an ID. That is a mistake in the calling code, so it raises an
    // exception, where bad data is logged and refused.
    EXPECT_THROW(set->AddData(std::make_shared<Bare>(), false), TypeMismatchException);
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetTest, DestroyingASetTearsDownItsObjects)
{
    auto item = Add(1);
    // The fixture held the last shared pointer, so the set is destroyed here. The local pointer
    // keeps the item alive for the check.
    set.reset();
    EXPECT_EQ(item->destroyed, 1);
}

} // namespace
