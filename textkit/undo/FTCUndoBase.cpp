/*
 * Binds an undo record to its manager and that manager's control, and copies positions by value so
 * that later caret moves leave the record alone.
 */
#include "FTCUndoBase.h"

#include "textkit/base/FTException.h"
#include "textkit/undo/FTCUndoManager.h"

namespace {

FormattedText* ControlOf(const std::shared_ptr<FTCUndoManager>& manager)
{
    // Runs while FTBase is being built, before parent is set, so a null manager throws here first.
    return FTRequire(manager, QStringLiteral("FTCUndoBase: the undo manager")).getControl();
}

} // namespace

FTCUndoBase::FTCUndoBase(const std::shared_ptr<FTCUndoManager>& manager, const QString& name)
    : FTBase(ControlOf(manager)), parent(manager), undoName(name)
{
}

FTCUndoBase::~FTCUndoBase() = default;

FTInsertionOffset FTCUndoBase::copyOf(const FTInsertionOffsetPtr& position, const QString& what)
{
    const FTInsertionOffset& source = FTRequire(position, what);
    // The clone's values, without a clone on the heap: a keystroke costs one copy.
    return FTInsertionOffset(source.getDocument(), source.paragraph, source.offset, source.bias);
}

FormattedText& FTCUndoBase::managerControl() const
{
    // The local pointer keeps the manager alive during the lookup only; the returned reference
    // owns nothing.
    const std::shared_ptr<FTCUndoManager> manager = getParent();
    return FTRequire(FTRequire(manager, QStringLiteral("the undo manager")).getControl(),
                     QStringLiteral("the undo manager's control"));
}
