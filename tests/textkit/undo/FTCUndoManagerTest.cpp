/*
 * Plays short action scripts on a control and compares the undo stack they leave with a text
 * picture of it, oldest record first and the top one last. Open starts each run on a fresh stack,
 * Do plays the actions, and Stack prints the records for comparison. The later tests turn to what
 * surrounds the stack: held-back updates, redraw counts, spelling marks, a record that throws,
 * clearing, and the links from a record to its manager and control. Rows of a table share one
 * fixture document and control, so whatever a row depends on is set again before its Open.
 */
#include "library/files/VizuModule_Log.h"
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTCUndoManagerTest : public kittest::UndoFixture
{
};

TEST_F(FTCUndoManagerTest, TheControlMakesItsManagerWhenItOpensAndEmptiesItWhenItCloses)
{
    EXPECT_FALSE(control.getUndoManager());

    FTCUndoManager& opened = Open();
    EXPECT_EQ(opened.getControl(), &control);
    EXPECT_FALSE(opened.isUndoable());
    EXPECT_FALSE(opened.isRedoable());
    EXPECT_EQ(opened.getUndoName(), QString());
    // A fresh stack already holds one typing record at the caret. Nothing follows its dots because
    // nothing was typed, and such an empty record does not count as undoable.
    EXPECT_EQ(Stack(), QStringLiteral("Typing{t(0,0..)}"));

    Do(QStringLiteral("Bold"));
    // This second shared pointer keeps the manager alive after the control lets go of it, so its
    // emptied stack can still be examined below.
    const std::shared_ptr<FTCUndoManager> kept = control.getUndoManager();
    control.releaseUndoManager();
    EXPECT_FALSE(control.getUndoManager());
    EXPECT_FALSE(kept->peek(0));
    EXPECT_FALSE(kept->isUndoable());
}

TEST_F(FTCUndoManagerTest, UndoLimitIsReadOnceWhenTheControlOpensAndZeroCountsAsOne)
{
    struct Case
    {
        int32_t undoLimit;
        QString stack; // after three edits
    };
    // The limit counts edits and leaves out the empty typing record on top. With 2, A falls off
    // the bottom and B and C stay; the negative limits keep all three.
    const Case cases[] = {
        {0, QStringLiteral("C / Typing{t(0,0..)}")},
        {1, QStringLiteral("C / Typing{t(0,0..)}")},
        {2, QStringLiteral("B / C / Typing{t(0,0..)}")},
        {-1, QStringLiteral("A / B / C / Typing{t(0,0..)}")},
        {-7, QStringLiteral("A / B / C / Typing{t(0,0..)}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undoLimit);
        control.UndoLimit = c.undoLimit;
        Open();
        // If the limit were read again on each push, this 0 would cut the -1 row down to C alone.
        control.UndoLimit = 0; // too late: the manager has its limit
        Do(QStringLiteral("A B C"));
        EXPECT_EQ(Stack(), c.stack);
    }
}

// Control call sequences and the undo stack they leave, with the name the
// Edit menu shows for Undo and the one for Redo.
TEST_F(FTCUndoManagerTest, CallSequencesBuildTheStack)
{
    struct Case
    {
        QString actions;
        QString stack;
        QString undoName;
        // An empty name in either column also means that the matching undo or redo must be
        // unavailable.
        QString redoName;
    };
    // Positions read paragraph,offset. t(1,0..1,2) runs from the first typed character to the
    // place where the last one went in, so a single character gives t(1,0..1,0). e101(0,2) is a
    // line ending with its code and place. Backspace{3@1,2} is three merged deletions, the last at
    // 1,2; the empty typing record above them stays where the first one happened, at 1,4.
    const Case cases[] = {
        // Typing merges until the caret moves; a caret move alone adds no step.
        {QStringLiteral("a@1.0 b@1.1 c@1.2"),
         QStringLiteral("Typing{t(1,0..1,2)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("a@1.0 move@1.5 b@1.5"),
         QStringLiteral("Typing{t(1,0..1,0)} / Typing{t(1,5..1,5)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("a@1.0 move@1.5 move@2.0"),
         QStringLiteral("Typing{t(1,0..1,0)} / Typing{t(2,0..)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("a@0.0 b@0.1 \u00B6101@0.2 c@1.0"),
         QStringLiteral("Typing{t(0,0..0,1),e101(0,2),t(1,0..1,0)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("\u00B6104@1.2"), QStringLiteral("Typing{e104(1,2)}"), QStringLiteral("Typing"), {}},
        // Successive deletions of one kind merge through the record below the top.
        {QStringLiteral("bs@1.4 bs@1.3 bs@1.2"),
         QStringLiteral("Backspace{3@1,2} / Typing{t(1,4..)}"),
         QStringLiteral("Backspace"),
         {}},
        {QStringLiteral("del@1.2 del@1.2 del@1.2"),
         QStringLiteral("Forward Delete{3@1,2} / Typing{t(1,2..)}"),
         QStringLiteral("Forward Delete"),
         {}},
        {QStringLiteral("bs@1.4 move@1.3 bs@1.2"),
         QStringLiteral("Backspace{1@1,4} / Backspace{1@1,2} / Typing{t(1,2..)}"),
         QStringLiteral("Backspace"),
         {}},
        {QStringLiteral("bs@1.4 x@1.3 bs@1.3"),
         QStringLiteral("Backspace{1@1,4} / Typing{t(1,3..1,3)} / Backspace{1@1,3} / Typing{t(1,3..)}"),
         QStringLiteral("Backspace"),
         {}},
        {QStringLiteral("bs@1.4 del@1.3"),
         QStringLiteral("Backspace{1@1,4} / Forward Delete{1@1,3} / Typing{t(1,3..)}"),
         QStringLiteral("Forward Delete"),
         {}},
        // Pushing no record changes nothing, not even the new-insertion mark.
        {QStringLiteral("bs@1.4 move@1.3 nil bs@1.2"),
         QStringLiteral("Backspace{1@1,4} / Backspace{1@1,2} / Typing{t(1,2..)}"),
         QStringLiteral("Backspace"),
         {}},
        // Another edit: an empty typing record follows it at the caret, unless
        // something is selected.
        {QStringLiteral("move@2.1 Bold"),
         QStringLiteral("Bold / Typing{t(2,1..)}"),
         QStringLiteral("Bold"),
         {}},
        {QStringLiteral("sel@0.1-0.3 Bold"), QStringLiteral("Bold"), QStringLiteral("Bold"), {}},
        // Undo drops the empty typing record on top and undoes the edit below.
        {QStringLiteral("Bold undo"), QString(), QString(), QStringLiteral("Bold")},
        {QStringLiteral("Bold undo redo"), QStringLiteral("Bold"), QStringLiteral("Bold"), {}},
        // After an undo or a redo nothing merges into a record on the stack,
        // and the new record ends the redo.
        {QStringLiteral("a@1.0 Bold undo b@1.5"),
         QStringLiteral("Typing{t(1,0..1,0)} / Typing{t(1,5..1,5)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("a@1.0 Bold undo redo b@1.5"),
         QStringLiteral("Typing{t(1,0..1,0)} / Bold / Typing{t(1,5..1,5)}"),
         QStringLiteral("Typing"),
         {}},
        {QStringLiteral("bs@1.4 Bold undo redo bs@1.2"),
         QStringLiteral("Backspace{1@1,4} / Bold / Backspace{1@1,2} / Typing{t(1,2..)}"),
         QStringLiteral("Backspace"),
         {}},
        {QStringLiteral("A B undo undo C"), QStringLiteral("C / Typing{t(0,0..)}"), QStringLiteral("C"), {}},
        // A caret move starts a new record too.
        {QStringLiteral("Bold undo move@1.0"), QStringLiteral("Typing{t(1,0..)}"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions.toStdString());
        // A row that selects text leaves the selection in the shared document, and that would keep
        // the typing record off the next row's stack.
        kittest::UndoSelectionAccess::Deselect(*document);
        // Rows such as "A B undo undo C" never place the caret, yet expect t(0,0..), so it has to
        // return to the start before Open.
        document->setInsertionPoint(0, 0, false);
        Open();
        Do(c.actions);
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(manager().getUndoName(), c.undoName);
        EXPECT_EQ(manager().isUndoable(), !c.undoName.isEmpty());
        EXPECT_EQ(manager().getRedoName(), c.redoName);
        EXPECT_EQ(manager().isRedoable(), !c.redoName.isEmpty());
    }
}

TEST_F(FTCUndoManagerTest, ALoneLineEndingGivenAsTypedTextIsLoggedAndRecordedAsABreak)
{
    struct Case
    {
        QString key;
        QString stack;
        bool warned;
    };
    // A lone CR or LF at 1,1 becomes a break record with code 101 or 100. CRLF is not treated as a
    // lone ending: it extends the typed run from 1,0 to 1,1 and logs nothing.
    const Case cases[] = {
        {QStringLiteral("CR"), QStringLiteral("Typing{t(1,0..1,0),e101(1,1)}"), true},
        {QStringLiteral("LF"), QStringLiteral("Typing{t(1,0..1,0),e100(1,1)}"), true},
        {QStringLiteral("CRLF"), QStringLiteral("Typing{t(1,0..1,1)}"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        Open();
        VizuModule_Log::TestCapture capture;
        Do(QStringLiteral("a@1.0 %1@1.1").arg(c.key));
        EXPECT_EQ(Stack(), c.stack);
        const QStringList expected =
            c.warned ? QStringList{QStringLiteral(
                           "FTCUndoManager.saveTyping : Saving a line ending via saveTyping "
                           "isn't fully supported. Use saveLineEnding instead.")}
                     : QStringList{};
        // The whole list is compared, so a second message, or one in the CRLF row, fails as well.
        EXPECT_EQ(capture.Messages(), expected);
    }
}

TEST_F(FTCUndoManagerTest, UndoAndRedoRunWithUpdatesHeldBackThenRecomposeAndRedrawOnce)
{
    for (const bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore);
        Open();
        Do(QStringLiteral("Bold"));
        // Drops what was journalled before this point, leaving only the undo and redo calls to
        // compare.
        journal.clear();
        const size_t updates = control.updateCalls().size();
        control.setInhibitUpdates(heldBefore);

        manager().undo();
        manager().redo();

        EXPECT_EQ(journal, (QStringList{QStringLiteral("Bold.undo"), QStringLiteral("Bold.redo")}));
        // The earlier state must come back, whichever it was. A manager that simply switched the
        // hold off would fail the second pass.
        EXPECT_EQ(control.isUpdateInhibited(), heldBefore);
        // Held back before, the control's own update does nothing.
        const size_t expected = heldBefore ? 0 : 2;
        ASSERT_EQ(control.updateCalls().size(), updates + expected);
        for (size_t index = updates; index < control.updateCalls().size(); ++index) {
            const auto& call = control.updateCalls()[index];
            EXPECT_TRUE(call.compose && call.draw && call.hint == 0);
        }
        control.setInhibitUpdates(false);
    }
}

TEST_F(FTCUndoManagerTest, UndoOfNothingLeavesTheControlAloneWhileRedoOfNothingStillRedraws)
{
    // Disposing empties the stack, the typing record included, while the manager stays in place
    // for the calls below.
    Open().dispose();
    const size_t updates = control.updateCalls().size();
    manager().undo();
    EXPECT_EQ(control.updateCalls().size(), updates);
    manager().redo();
    EXPECT_EQ(control.updateCalls().size(), updates + 1);

    // Only an empty typing record: it is dropped, nothing is undone, the control redraws.
    Open();
    manager().undo();
    EXPECT_FALSE(manager().peek(0));
    // One update came from the empty redo above and one from this undo, so opening the control
    // again added none.
    EXPECT_EQ(control.updateCalls().size(), updates + 2);
}

TEST_F(FTCUndoManagerTest, UndoAndRedoMarkTheChangedParagraphsForSpelling)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live);
        Build(QStringLiteral("abcde\nfghij\nklm"));
        control.SpellCheckWhileTyping = live;
        Open();
        const auto edit = Edit(QStringLiteral("Bold"));
        // The record's effect touches paragraph 1 only, so paragraph 0 must stay unmarked after
        // the undo.
        edit->effect = [this] { document->getParagraph(1)->makeDirty(); };
        manager().push(edit);
        // Shows that a mark found later comes from the undo and not from pushing the record.
        ASSERT_FALSE(document->getParagraph(1)->isSpellingDirty());

        manager().undo();
        EXPECT_EQ(document->getParagraph(1)->isSpellingDirty(), live);
        EXPECT_FALSE(document->getParagraph(0)->isSpellingDirty());
    }
}

TEST_F(FTCUndoManagerTest, AFailingRecordLeavesTheControlsUpdatesAsTheyWere)
{
    Open();
    const auto edit = Edit(QStringLiteral("Bold"));
    manager().push(edit);
    // Set after the push, so that the failure happens inside undo.
    edit->failing = true;
    const size_t updates = control.updateCalls().size();

    EXPECT_THROW(manager().undo(), FTException);

    EXPECT_FALSE(control.isUpdateInhibited());
    EXPECT_EQ(control.updateCalls().size(), updates);
    // The record that threw is gone from both sides: it can neither be undone again nor redone.
    EXPECT_FALSE(manager().isUndoable() || manager().isRedoable());
}

TEST_F(FTCUndoManagerTest, ClearStartsAgainAtTheStartOfTheDocument)
{
    Open();
    // Leaves records on the stack, a redo waiting and the last edit away from the start, so each
    // check after the clear has something to disprove.
    Do(QStringLiteral("a@1.0 bs@2.1 Bold undo"));
    manager().clear();
    EXPECT_EQ(Stack(), QStringLiteral("Typing{t(0,0..)}"));
    EXPECT_FALSE(manager().isRedoable());
    // A new insertion was started: the next backspace does not merge.
    Do(QStringLiteral("bs@2.0 bs@1.5"));
    // The count is 2, not 3: the two new backspaces merge with each other, and the one made at 2,1
    // before the clear has no part in it.
    EXPECT_EQ(Stack(), QStringLiteral("Backspace{2@1,5} / Typing{t(2,0..)}"));
}

TEST_F(FTCUndoManagerTest, RecordsLinkBackToTheManagerAndTheControl)
{
    Open();
    Do(QStringLiteral("a@1.0"));
    // The typed character went into the typing record on top. A record of another type would give
    // null here, which the assertion stops before it is used.
    const auto typing = std::dynamic_pointer_cast<FTCUndoTyping>(manager().peek(0));
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->getParent(), control.getUndoManager());
    EXPECT_EQ(typing->parentControl(), &control);
    EXPECT_EQ(typing->doc(), document);
}

} // namespace
