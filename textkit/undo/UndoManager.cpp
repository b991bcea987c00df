/*
 * Drives a history of edits held on two stacks, the newest record at the back of each. Undo and
 * redo take a record off one stack, run it and put it on the other. New and redone records both
 * pass through pushUndo, which settles the record they cover and makes room, but only push itself
 * then empties the redo stack.
 */
#include "UndoManager.h"

UndoManager::UndoManager(int32_t limit)
{
    // The base's own form: a subclass is not constructed yet.
    UndoManager::setStackLimit(limit);
}

UndoManager::~UndoManager()
{
    currentUndoItem.reset();
    undoStack.clear();
    redoStack.clear();
}

void UndoManager::clear()
{
    undoStack.clear();
    redoStack.clear();
    currentUndoItem.reset();
}

QString UndoManager::getRedoName() const
{
    return redoStack.empty() ? QString() : redoStack.back()->getUndoName();
}

QString UndoManager::getUndoName() const
{
    return undoStack.empty() ? QString() : undoStack.back()->getUndoName();
}

bool UndoManager::isUndoable() const
{
    return !undoStack.empty() && currentUndoItem && currentUndoItem->isUndoable();
}

UndoItemPtr UndoManager::peek(int32_t n) const
{
    if (n < 0 || static_cast<size_t>(n) >= undoStack.size()) return nullptr;
    return undoStack[undoStack.size() - 1 - static_cast<size_t>(n)];
}

void UndoManager::pop()
{
    popUndo();
}

void UndoManager::push(const UndoItemPtr& record)
{
    if (!record) return;
    pushUndo(record);
    // What was undone stood at positions the new record may have changed.
    redoStack.clear();
}

void UndoManager::redo()
{
    if (redoStack.empty()) return;
    const UndoItemPtr record = redoStack.back();
    redoStack.pop_back();
    record->redo();
    pushUndo(record);
}

void UndoManager::setStackLimit(int32_t limit)
{
    stackLimit = limit < -1 ? -1 : limit;
    if (stackLimit == -1) return;
    const auto trim = [this](std::vector<UndoItemPtr>& stack) {
        // Limit 2 keeps 3 records: of 5, the oldest 2 go.
        const size_t kept = static_cast<size_t>(stackLimit) + 1;
        if (stack.size() > kept) stack.erase(stack.begin(), stack.end() - static_cast<std::ptrdiff_t>(kept));
    };
    trim(undoStack);
    trim(redoStack);
    currentUndoItem = peek(0);
}

void UndoManager::undo()
{
    if (undoStack.empty()) return;
    const UndoItemPtr record = undoStack.back();
    undoStack.pop_back();
    // Must precede undo: a typing record reads its last stretch from the document, and undo takes
    // that text out.
    record->finish();
    record->undo();
    pushRedo(record);
    currentUndoItem = peek(0);
}

void UndoManager::popUndo()
{
    if (undoStack.empty()) return;
    undoStack.pop_back();
    if (undoStack.empty()) return;
    currentUndoItem = undoStack.back();
    redoStack.clear();
}

void UndoManager::pushRedo(const UndoItemPtr& record)
{
    if (!record) return;
    if (isFull(redoStack.size())) redoStack.erase(redoStack.begin());
    redoStack.push_back(record);
}

void UndoManager::pushUndo(const UndoItemPtr& record)
{
    if (!record) return;
    if (!undoStack.empty()) {
        const UndoItemPtr covered = undoStack.back();
        covered->finish();
        // Dropped before the limit is checked, so an empty record does not cost the oldest one its
        // place.
        if (!covered->isUndoable()) popUndo();
    }
    if (isFull(undoStack.size())) {
        undoStack.erase(undoStack.begin());
        // Reached with limit 0, where the single older record makes way for the new one.
        if (undoStack.empty()) redoStack.clear();
    }
    undoStack.push_back(record);
    currentUndoItem = record;
}

bool UndoManager::isFull(size_t size) const
{
    // With limit 2 a stack is full at 3 records; with -1 it never is.
    return stackLimit >= 0 && size >= static_cast<size_t>(stackLimit) + 1;
}
