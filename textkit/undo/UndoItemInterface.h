#pragma once

#include <memory>
#include <QString>

// One step of an undo history as the stacks of UndoManager drive it.
class UndoItemInterface
{
public:
    virtual ~UndoItemInterface() = default;

    // The record will not be extended any more. Runs when a newer record is
    // pushed over it and again right before it is undone, so it may run
    // several times on one record.
    virtual void finish() = 0;
    // The name the Edit menu shows after "&Undo " or "&Redo ".
    virtual QString getUndoName() const = 0;
    // Part of the interface; the stacks never ask it.
    virtual bool isRedoable() const = 0;
    // Whether the record holds something to undo; a covered record that
    // answers false is dropped.
    virtual bool isUndoable() const = 0;
    virtual void redo() = 0;
    virtual void undo() = 0;
};

using UndoItemPtr = std::shared_ptr<UndoItemInterface>;
