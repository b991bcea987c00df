#pragma once

#include "textkit/undo/UndoItemInterface.h"

#include <cstdint>
#include <QString>
#include <vector>

// Bounded undo and redo stacks of records. The manager knows nothing of
// text: it stacks records, finishes the one a newer record covers and drops
// it when it has nothing to undo, moves records between the stacks on undo
// and redo, and answers the Edit menu's questions.
//
// Each stack holds at most limit + 1 records (-1: no limit) and drops its
// oldest beyond that. Pushing a new record empties the redo stack, so a redo
// never replays a record on a document that changed after it was undone;
// the re-push inside redo keeps the rest of the redo stack. The manager
// catches nothing: a record's exception reaches the caller, with the record
// already off its stack and not on the other.
class UndoManager
{
public:
    // Stores the limit as setStackLimit does.
    explicit UndoManager(int32_t limit);
    // Forgets the current record, then empties both stacks.
    virtual ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Empties both stacks and forgets the current record; the limit stays.
    virtual void clear();
    // The record last made the top of the undo stack; none after clear.
    virtual UndoItemPtr getCurrentItem() const { return currentUndoItem; }
    // The top record's name; empty for an empty stack. Redo uses the same
    // name as undo.
    virtual QString getRedoName() const;
    virtual QString getUndoName() const;
    // Whether the redo stack holds a record (the record is not asked).
    virtual bool isRedoable() const { return !redoStack.empty(); }
    // Whether the undo stack holds a record and the current one answers true.
    virtual bool isUndoable() const;
    // The record n places below the top of the undo stack (0 is the top);
    // none when the stack holds n records or fewer.
    virtual UndoItemPtr peek(int32_t n) const;
    // Drops the top record without telling it; when records remain, the one
    // below becomes current and the redo stack is emptied.
    virtual void pop();
    // Finishes the top record and drops it when it has nothing to undo, then
    // makes the new record the top and empties the redo stack. Nothing for none.
    virtual void push(const UndoItemPtr& record);
    // The redo stack's top record redone and pushed back on the undo stack.
    virtual void redo();
    // Below -1 counts as -1 (no limit); both stacks are trimmed from their
    // oldest end to limit + 1 records and the top becomes current.
    virtual void setStackLimit(int32_t limit);
    // The top record finished, undone and moved to the redo stack.
    virtual void undo();

private:
    void popUndo();
    void pushRedo(const UndoItemPtr& record);
    void pushUndo(const UndoItemPtr& record);
    // Whether a stack of this size is at the limit.
    bool isFull(size_t size) const;

    UndoItemPtr currentUndoItem;
    std::vector<UndoItemPtr> redoStack;
    int32_t stackLimit = -1;
    std::vector<UndoItemPtr> undoStack;
};
