#pragma once

#include "textkit/base/FTBase.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/undo/UndoItemInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>
#include <vector>

class FTCUndoManager;

// The base of the editor's undo records. A record is made by the control's
// undo manager for one edit and keeps what it needs to put the document
// back: copies of positions, content as kit XML, or the removed objects.
//
// Positions are value copies, never a caller's object, so later caret moves
// do not change the record. The links to the manager and to the control are
// non-owning: the control owns the manager, the manager its records.
// `doc` (from FTBase) is the control's document when the record was made.
//
// This base undoes and redoes nothing and is always undoable.
class FTCUndoBase : public FTBase, public UndoItemInterface
{
public:
    // Bound to the manager's control and that control's document; the name
    // becomes undoName. FTException without a manager or without its control.
    FTCUndoBase(const std::shared_ptr<FTCUndoManager>& manager, const QString& name);
    ~FTCUndoBase() override;

    void finish() override {}
    QString getUndoName() const override { return undoName; }
    bool isRedoable() const override { return true; }
    bool isUndoable() const override { return true; }
    void redo() override {}
    void undo() override {}

    // The manager; none once it is gone.
    std::shared_ptr<FTCUndoManager> getParent() const { return parent.lock(); }
    // The manager's control now; FTException when the manager or its control is gone.
    FormattedText& managerControl() const;

    // The one content text (kit XML) of the kinds that keep one.
    QString content;
    // End of the range the record works on.
    std::optional<FTInsertionOffset> endPosition;
    // No record kind sets or reads it.
    int32_t length = 0;
    // What successive deletions removed, in the order they were removed.
    std::vector<FTBasePtr> obj;
    // The caret of a deletion record.
    std::optional<FTInsertionOffset> paragraphPosition;
    // The manager that made the record.
    std::weak_ptr<FTCUndoManager> parent;
    // Start of the range the record works on.
    std::optional<FTInsertionOffset> startPosition;
    QString undoName;

    // A value copy of the position, made as its clone is; FTException for none.
    static FTInsertionOffset copyOf(const FTInsertionOffsetPtr& position, const QString& what);
};
