/*
 * Drives UndoManager through its public calls with records that log what is done to them, and
 * checks three things: which names stand on each stack, which record is current, and in what order
 * finish, undo and redo ran. A pushed or redone record covers the one below it, which is then
 * finished and, if it has nothing to undo, dropped. Names are read from the undo stack by peeking,
 * which changes nothing, but from the redo stack by redoing, which empties it, so a test must
 * check the undo stack first. The journal belongs to the fixture and gathers the calls of all
 * managers in one test until cleared.
 */
#include "textkit/undo/UndoManager.h"

#include "../base/KitTestSupport.h"
#include "textkit/base/FTException.h"

#include <gtest/gtest.h>
#include <memory>
#include <QStringList>
#include <vector>

namespace {

// A record that writes every call the stacks make into a shared journal.
class JournalRecord : public UndoItemInterface
{
public:
    JournalRecord(const QString& name, QStringList& journal) : m_name(name), m_journal(journal) {}

    void finish() override { m_journal << m_name + QStringLiteral(".finish"); }
    QString getUndoName() const override { return m_name; }
    bool isRedoable() const override { return true; }
    bool isUndoable() const override { return undoable; }
    void redo() override
    {
        // Noted before the throw, so a failing call still leaves its trace in the journal.
        m_journal << m_name + QStringLiteral(".redo");
        if (failing) throw FTException(QStringLiteral("redo failed"));
    }
    void undo() override
    {
        m_journal << m_name + QStringLiteral(".undo");
        if (failing) throw FTException(QStringLiteral("undo failed"));
    }

    // Open to the tests, which switch both flags while a record already stands on a stack; the
    // manager has to ask again rather than rely on the answer it got at the push.
    bool undoable = true;
    bool failing = false;

private:
    QString m_name;
    // A reference, so the journal must outlive the record. The fixture's journal does, since the
    // managers and records are locals of the test body.
    QStringList& m_journal;
};

class UndoManagerTest : public ::testing::Test
{
protected:
    std::shared_ptr<JournalRecord> Record(const QString& name)
    {
        return std::make_shared<JournalRecord>(name, journal);
    }
    // Pushes records named 1 to count.
    void PushNumbered(UndoManager& manager, int count)
    {
        for (int number = 1; number <= count; ++number)
            manager.push(Record(QString::number(number)));
    }
    // The undo stack's names, oldest first.
    static QStringList UndoNames(const UndoManager& manager)
    {
        QStringList names;
        // peek counts down from the top, 0 being the newest, and gives null past the oldest, which
        // ends the loop. Prepending turns that order round.
        for (int32_t n = 0; manager.peek(n); ++n)
            names.prepend(manager.peek(n)->getUndoName());
        return names;
    }
    // The redo stack's names, top first, read by redoing everything.
    static QStringList RedoNamesByRedoing(UndoManager& manager)
    {
        QStringList names;
        while (manager.isRedoable()) {
            // The name is read before the redo, since the redo takes that record off the stack.
            // Afterwards the redo stack is empty and its records are back on the undo stack, as
            // far as the limit lets them stay.
            names << manager.getRedoName();
            manager.redo();
        }
        return names;
    }

    QStringList journal;
};

// A limit of 0 still keeps one record. With limit 1, pushing 1 2 3 leaves 2 3; with limit 128, 130
// pushes leave 129 and only record 1 is lost. Any negative limit in the table keeps them all.
TEST_F(UndoManagerTest, EachStackKeepsItsNewestLimitPlusOneRecords)
{
    struct Case
    {
        int32_t limit;
        int pushes;
        int kept;
        QString oldestKept;
    };
    const Case cases[] = {
        {0, 3, 1, QStringLiteral("3")},       {1, 3, 2, QStringLiteral("2")},
        {128, 130, 129, QStringLiteral("2")}, {-1, 130, 130, QStringLiteral("1")},
        {-5, 130, 130, QStringLiteral("1")}, // below -1: no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        UndoManager manager(c.limit);
        PushNumbered(manager, c.pushes);
        const QStringList names = UndoNames(manager);
        // Fatal on purpose: front and back below must not be called on an empty list.
        ASSERT_EQ(names.size(), c.kept);
        EXPECT_EQ(names.front(), c.oldestKept);
        EXPECT_EQ(names.back(), QString::number(c.pushes));
        EXPECT_EQ(manager.getCurrentItem(), manager.peek(0));

        // Undone, they all fit on the redo stack, newest on top.
        for (int undone = 0; undone < c.kept; ++undone)
            manager.undo();
        EXPECT_FALSE(manager.peek(0));
        const QStringList redone = RedoNamesByRedoing(manager);
        ASSERT_EQ(redone.size(), c.kept);
        // The record undone last is redone first. With limit 1, undoing 3 and then 2 leaves 2 on
        // top, so the redo order is 2 3, which is the undo stack's own order.
        EXPECT_EQ(redone.front(), c.oldestKept);
        EXPECT_EQ(UndoNames(manager), names);
    }
}

TEST_F(UndoManagerTest, LoweringTheLimitTrimsBothStacksFromTheirOldestEnds)
{
    UndoManager manager(-1);
    PushNumbered(manager, 5);
    manager.undo();
    manager.undo(); // undo 1 2 3, redo 5 4 (4 on top)

    // One record may stay on each stack: 1 and 2 go from the undo stack, 5 from the redo stack.
    // What stays is the record next in line for undo or redo.
    manager.setStackLimit(0);

    // Must come before the redo names are read, because that redo pushes 4 and, at limit 0, pushes
    // 3 out.
    EXPECT_EQ(UndoNames(manager), QStringList{QStringLiteral("3")});
    EXPECT_EQ(manager.getCurrentItem(), manager.peek(0));
    EXPECT_EQ(RedoNamesByRedoing(manager), QStringList{QStringLiteral("4")});
}

TEST_F(UndoManagerTest, UndoAndRedoFinishAndMoveTheSameRecord)
{
    UndoManager manager(128);
    const auto a = Record(QStringLiteral("A"));
    const auto b = Record(QStringLiteral("B"));
    manager.push(a);
    manager.push(b);
    // Only the covered record is finished; B, still on top, stays open until something covers or
    // undoes it.
    EXPECT_EQ(journal, QStringList{QStringLiteral("A.finish")});

    journal.clear();
    manager.undo();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("B.finish"), QStringLiteral("B.undo")}));
    EXPECT_EQ(manager.getCurrentItem(), a);
    EXPECT_EQ(manager.getUndoName(), QStringLiteral("A"));
    EXPECT_EQ(manager.getRedoName(), QStringLiteral("B"));

    journal.clear();
    manager.redo();
    // The redo runs before B is pushed back. That push covers A again, so A is finished a second
    // time, and finish has to bear repeated calls.
    EXPECT_EQ(journal, (QStringList{QStringLiteral("B.redo"), QStringLiteral("A.finish")}));
    EXPECT_EQ(manager.peek(0), b);
    EXPECT_EQ(manager.getCurrentItem(), b);
    EXPECT_FALSE(manager.isRedoable());
}

TEST_F(UndoManagerTest, ACoveredRecordWithNothingToUndoIsDropped)
{
    // By a push.
    {
        UndoManager manager(128);
        manager.push(Record(QStringLiteral("A")));
        const auto empty = Record(QStringLiteral("E"));
        empty->undoable = false;
        manager.push(empty);
        manager.push(Record(QStringLiteral("C")));
        EXPECT_EQ(UndoNames(manager), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // E is told to finish before it is dropped. The journal also holds A's call, so the check
        // only looks for E's.
        EXPECT_TRUE(journal.contains(QStringLiteral("E.finish")));
    }
    // By the re-push inside redo: the rest of the redo stack goes with it,
    // since it stood on what the dropped record covered.
    {
        UndoManager manager(128);
        const auto a = Record(QStringLiteral("A"));
        manager.push(Record(QStringLiteral("Z")));
        manager.push(a);
        manager.push(Record(QStringLiteral("B")));
        manager.push(Record(QStringLiteral("C")));
        manager.undo();
        manager.undo();
        // Switched off only after B was pushed, otherwise that push would already have dropped A.
        // Now the undo stack is Z A and the redo stack C B with B on top; redoing B covers A,
        // which drops A and clears C.
        a->undoable = false;
        manager.redo();
        EXPECT_EQ(UndoNames(manager), (QStringList{QStringLiteral("Z"), QStringLiteral("B")}));
        EXPECT_FALSE(manager.isRedoable());
    }
}

TEST_F(UndoManagerTest, ANewRecordEndsTheRedoButARedoKeepsTheRest)
{
    // A record pushed after an undo: what was undone no longer fits the document.
    {
        UndoManager manager(128);
        manager.push(Record(QStringLiteral("A")));
        manager.push(Record(QStringLiteral("B")));
        manager.undo();
        ASSERT_TRUE(manager.isRedoable());
        manager.push(Record(QStringLiteral("C")));
        EXPECT_FALSE(manager.isRedoable());
        EXPECT_EQ(manager.getRedoName(), QString());
        EXPECT_EQ(UndoNames(manager), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }
    // Redo puts back one record and leaves the others for the next redo.
    {
        UndoManager manager(128);
        manager.push(Record(QStringLiteral("A")));
        manager.push(Record(QStringLiteral("B")));
        manager.undo();
        manager.undo();
        manager.redo();
        EXPECT_EQ(manager.getRedoName(), QStringLiteral("B"));
        manager.redo();
        EXPECT_EQ(UndoNames(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }
}

TEST_F(UndoManagerTest, EmptyStacksAndNoRecordChangeNothing)
{
    UndoManager manager(128);
    // A null record is ignored: it neither becomes the current item nor reaches a stack.
    manager.push(nullptr);
    manager.undo();
    manager.redo();
    manager.pop();
    EXPECT_FALSE(manager.peek(0) || manager.peek(-1) || manager.getCurrentItem());
    EXPECT_FALSE(manager.isUndoable() || manager.isRedoable());
    EXPECT_EQ(manager.getUndoName(), QString());
    EXPECT_EQ(manager.getRedoName(), QString());
    EXPECT_TRUE(journal.isEmpty());

    // A stack whose top has nothing to undo is not undoable, yet it names it.
    const auto empty = Record(QStringLiteral("E"));
    empty->undoable = false;
    manager.push(empty);
    EXPECT_FALSE(manager.isUndoable());
    EXPECT_EQ(manager.getUndoName(), QStringLiteral("E"));
    EXPECT_FALSE(manager.peek(1));
}

TEST_F(UndoManagerTest, PopDropsTheTopAndTheRedoOnlyWhenRecordsRemain)
{
    UndoManager manager(128);
    manager.push(Record(QStringLiteral("A")));
    manager.push(Record(QStringLiteral("B")));
    manager.push(Record(QStringLiteral("C")));
    manager.undo(); // redo: C
    // The pushes and the undo have already written finish calls; clearing them lets the next check
    // show that pop calls nothing on B or on A.
    journal.clear();
    manager.pop(); // B goes, untold; A remains: the redo stood on B
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(UndoNames(manager), QStringList{QStringLiteral("A")});
    EXPECT_EQ(manager.getCurrentItem(), manager.peek(0));
    EXPECT_FALSE(manager.isRedoable());

    UndoManager single(128);
    single.push(Record(QStringLiteral("A")));
    single.push(Record(QStringLiteral("B")));
    single.undo(); // redo: B
    single.pop();  // A goes, nothing remains
    EXPECT_FALSE(single.peek(0));
    // With no record left below, the redo stack is kept, unlike in the case above where A
    // remained.
    EXPECT_EQ(single.getRedoName(), QStringLiteral("B"));
}

TEST_F(UndoManagerTest, AFailingRecordLeavesBothStacks)
{
    UndoManager manager(128);
    manager.push(Record(QStringLiteral("A")));
    const auto failing = Record(QStringLiteral("F"));
    manager.push(failing);
    // Set after the push, so the failure comes from the undo itself. F has left the undo stack by
    // then and is not put on the redo stack, so it is gone from both while A stays.
    failing->failing = true;
    EXPECT_THROW(manager.undo(), FTException);
    EXPECT_EQ(UndoNames(manager), QStringList{QStringLiteral("A")});
    EXPECT_FALSE(manager.isRedoable());

    failing->failing = false;
    manager.push(failing);
    manager.undo();
    failing->failing = true;
    // The same holds for redo: F is taken off the redo stack first and, as redo throws, never
    // pushed back.
    EXPECT_THROW(manager.redo(), FTException);
    EXPECT_EQ(UndoNames(manager), QStringList{QStringLiteral("A")});
    EXPECT_FALSE(manager.isRedoable());
}

TEST_F(UndoManagerTest, ClearKeepsTheLimit)
{
    UndoManager manager(0);
    PushNumbered(manager, 2);
    manager.undo();
    manager.clear();
    // At limit 0 the undo had already emptied the undo stack, so it is record 2 on the redo stack
    // that clear has to remove here.
    EXPECT_FALSE(manager.peek(0) || manager.getCurrentItem() || manager.isRedoable());
    PushNumbered(manager, 3);
    // One record left of three shows that the limit is still 0 after clear.
    EXPECT_EQ(UndoNames(manager), QStringList{QStringLiteral("3")});
}

} // namespace
