/*
 * Tests undo records built directly on a manager rather than produced by edits, so each property
 * can be checked alone. A plain record has to keep its name and leave the document as it was,
 * while its links lead through the manager to the control and document without owning them. The
 * deletion records add a caret position, which they must copy, and removed items, which they must
 * let go when destroyed.
 */
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTCUndoBaseTest : public kittest::UndoFixture
{
protected:
    // gtest builds a new fixture for each test, so one test can release the control's manager
    // without affecting the next.
    FTCUndoBaseTest() { Open(); }
};

TEST_F(FTCUndoBaseTest, ABaseRecordKeepsItsNameAndChangesNothing)
{
    const QString before = DocumentFixture::Describe();
    // The empty name and the one with outer spaces show that names come back unaltered, not
    // trimmed or replaced.
    for (const QString& name :
         {QStringLiteral("Bold"), QString(), QStringLiteral(" Insert Right Indent Tab ")}) {
        FTCUndoBase record(control.getUndoManager(), name);
        record.finish();
        record.undo();
        record.redo();
        EXPECT_EQ(record.getUndoName(), name);
        EXPECT_TRUE(record.isUndoable());
        EXPECT_TRUE(record.isRedoable());
        EXPECT_EQ(record.length, 0);
        EXPECT_TRUE(record.obj.empty() && !record.startPosition && !record.endPosition &&
                    !record.paragraphPosition);
    }
    EXPECT_EQ(DocumentFixture::Describe(), before);
}

TEST_F(FTCUndoBaseTest, ARecordBelongsToItsManagersControlAndDocument)
{
    FTCUndoBase record(control.getUndoManager(), QStringLiteral("Bold"));
    EXPECT_EQ(record.getParent(), control.getUndoManager());
    EXPECT_EQ(record.parentControl(), &control);
    EXPECT_EQ(record.doc(), document);

    // The links do not keep manager or control alive.
    control.releaseUndoManager();
    // Holds only while no local keeps the shared pointer: the getUndoManager() results above were
    // temporaries.
    EXPECT_FALSE(record.getParent());
}

TEST_F(FTCUndoBaseTest, ARecordOutlivingItsControlReachesNoControl)
{
    std::shared_ptr<FTCUndoBase> record;
    // Keeps the manager alive past its control, so the record still has a parent and the missing
    // link is the one from manager to control.
    std::shared_ptr<FTCUndoManager> orphan;
    {
        FTHeadlessControl other;
        other.setDoc(FTDocument::create(&other, other.BackgroundColor));
        other.makeUndoManager();
        orphan = other.getUndoManager();
        record = std::make_shared<FTCUndoBase>(orphan, QStringLiteral("Bold"));
    }
    EXPECT_FALSE(record->parentControl());
    EXPECT_FALSE(orphan->getControl());
    // Construction needs a manager whose control still exists; a live manager without one is
    // refused just like a null manager.
    EXPECT_THROW(FTCUndoBase(orphan, QStringLiteral("Bold")), FTException);
    EXPECT_THROW(FTCUndoBase(nullptr, QStringLiteral("Bold")), FTException);
}

TEST_F(FTCUndoBaseTest, DestroyingARecordReleasesWhatItHeldAndLeavesTheDocument)
{
    const QString before = DocumentFixture::Describe();
    std::weak_ptr<FTObject> removed;
    {
        FTCUndoBackspace record(control.getUndoManager(), At(1, 2));
        const auto item = Run(QStringLiteral("c"));
        removed = item;
        record.obj.push_back(item);
    }
    // The local item pointer ended with the same block, so expiry shows that the record gave up
    // its own reference in obj.
    EXPECT_TRUE(removed.expired());
    EXPECT_EQ(DocumentFixture::Describe(), before);
}

TEST_F(FTCUndoBaseTest, DeletionRecordsStartAtACopyOfTheCaret)
{
    const FTInsertionOffsetPtr caret = At(2, 1);
    FTCUndoBackspace backspace(control.getUndoManager(), caret);
    FTCUndoForwardDelete forward(control.getUndoManager(), caret);
    // Moves the shared caret after both records were made; a record that kept the pointer would
    // now report 2,3 instead of 2,1.
    caret->offset = 3;
    for (const FTCUndoBase* record :
         {static_cast<const FTCUndoBase*>(&backspace), static_cast<const FTCUndoBase*>(&forward)}) {
        ASSERT_TRUE(record->paragraphPosition);
        EXPECT_EQ(Position(*record->paragraphPosition), QStringLiteral("2,1"));
        EXPECT_TRUE(record->obj.empty());
        EXPECT_TRUE(record->isUndoable());
    }
    EXPECT_EQ(backspace.getUndoName(), QStringLiteral("Backspace"));
    EXPECT_EQ(forward.getUndoName(), QStringLiteral("Forward Delete"));
    EXPECT_THROW(FTCUndoBackspace(control.getUndoManager(), nullptr), FTException);
}

} // namespace
