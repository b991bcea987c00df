/*
 * Keeps a control's edits as records on the undo and redo stacks it inherits. Records enter
 * through push, which drops an empty record from the top, forgets the open deletion and may lay an
 * empty typing record over the new one. Typing therefore looks for its record on top, while
 * deletions also look one below. Besides the stack, recordsClosed, newInsertionFlag and
 * openDeletion decide whether an edit merges. Undo and redo run the inherited step inside
 * runInhibited, which settles the document and then redraws the control.
 */
#include "FTCUndoManager.h"

#include "library/core/VizuConstUtil_Char.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/undo/FTCUndoBackspace.h"
#include "textkit/undo/FTCUndoForwardDelete.h"
#include "textkit/undo/FTCUndoTyping.h"

namespace {

using LineEnding = IDML_Global::e_IDML_LineEndingType;

FormattedText& RequireControlArgument(FormattedText* control)
{
    return FTRequire(control, QStringLiteral("FTCUndoManager: the control"));
}

std::shared_ptr<FTCUndoTyping> AsTyping(const UndoItemPtr& record)
{
    return std::dynamic_pointer_cast<FTCUndoTyping>(record);
}

// A typing record nothing was typed into.
bool IsEmptyTyping(const UndoItemPtr& record)
{
    const auto typing = AsTyping(record);
    return typing && !typing->isUndoable();
}

// Restores the control's update setting however the step ends.
class InhibitedUpdates
{
public:
    // setInhibitUpdates hands back the earlier setting while it turns inhibiting on, so a nested
    // use puts back true rather than false.
    explicit InhibitedUpdates(FormattedText& control)
        : m_control(control), m_previous(control.setInhibitUpdates(true))
    {
    }
    ~InhibitedUpdates() { m_control.setInhibitUpdates(m_previous); }
    InhibitedUpdates(const InhibitedUpdates&) = delete;
    InhibitedUpdates& operator=(const InhibitedUpdates&) = delete;

private:
    FormattedText& m_control;
    const bool m_previous;
};

} // namespace

std::shared_ptr<FTCUndoManager> FTCUndoManager::create(FormattedText* control, int32_t limit)
{
    // make_shared needs a public constructor; the private key type reserves it for this class.
    // Shared ownership is required because records are handed shared_from_this().
    return std::make_shared<FTCUndoManager>(ConstructionKey(), control, limit);
}

// Members are set in the order the class declares them, doc before parentControl, so the control
// is checked before selfLink is called on it.
FTCUndoManager::FTCUndoManager(ConstructionKey, FormattedText* control, int32_t limit)
    : UndoManager(limit == 0 ? 1 : limit), doc(RequireControlArgument(control).getDoc()),
      parentControl(control->selfLink())
{
}

FTCUndoManager::~FTCUndoManager() = default;

// ---- Housekeeping --------------------------------------------------------------------

void FTCUndoManager::clear()
{
    UndoManager::clear();
    startNewInsertion();
}

void FTCUndoManager::dispose()
{
    UndoManager::clear();
}

FormattedText* FTCUndoManager::getControl() const
{
    return parentControl.lock().get();
}

// ---- Edit menu -----------------------------------------------------------------------

QString FTCUndoManager::getUndoName() const
{
    const UndoItemPtr top = peek(0);
    if (!top) return QString();
    // With an empty typing record over a paste, the name comes from peek(1), the paste; with that
    // typing record alone, the name is empty.
    if (!IsEmptyTyping(top)) return top->getUndoName();
    const UndoItemPtr below = peek(1);
    return below ? below->getUndoName() : QString();
}

bool FTCUndoManager::isUndoable() const
{
    const UndoItemPtr top = peek(0);
    if (!top) return false;
    if (!IsEmptyTyping(top)) return top->isUndoable();
    const UndoItemPtr below = peek(1);
    return below && below->isUndoable();
}

// ---- Stacking ------------------------------------------------------------------------

void FTCUndoManager::push(const UndoItemPtr& record)
{
    if (!record) return;
    const auto top = std::dynamic_pointer_cast<FTCUndoBase>(peek(0));
    if (top && !top->isUndoable()) pop();
    openDeletion.reset();
    UndoManager::push(record);
    FTDocument& document = this->document();
    if (!document.isSelected(false) && !AsTyping(record)) {
        const FTInsertionOffsetPtr caret =
            FTRequire(document.getInsertionPoint(), QStringLiteral("the caret")).getOffset();
        // Pushed through the base, since push would test the record just added and could drop it
        // as not undoable yet: saveDeletion adds the first item after push returns.
        UndoManager::push(std::make_shared<FTCUndoTyping>(shared_from_this(), caret));
    }
    newInsertionFlag = false;
    recordsClosed = false;
}

void FTCUndoManager::redo()
{
    openDeletion.reset();
    if (isRedoable()) recordsClosed = true;
    runInhibited([this] { UndoManager::redo(); });
}

void FTCUndoManager::undo()
{
    openDeletion.reset();
    if (!peek(0)) return;
    // The empty typing record must go first, or the base would undo it in place of the last edit.
    if (IsEmptyTyping(peek(0))) pop();
    if (peek(0)) recordsClosed = true;
    runInhibited([this] { UndoManager::undo(); });
}

template <typename Step> void FTCUndoManager::runInhibited(Step step)
{
    FormattedText& control = this->control();
    FTDocument& document =
        FTRequire(control.getDoc(), QStringLiteral("FTCUndoManager: the control's document"));
    {
        const InhibitedUpdates inhibited(control);
        {
            // Exact positions end before the document settles on whole characters, and both happen
            // while updates are held back. The final update waits for the outer block to end, when
            // the control has its own setting back.
            const FTDocument::ExactPositions exact(document);
            step();
        }
        document.settleOnWholeCharacters();
    }
    document.markDirtyParagraphsForSpellCheck();
    control.update(true, true, 0);
}

// ---- Typing --------------------------------------------------------------------------

void FTCUndoManager::startNewInsertion()
{
    startNewInsertion(document().newInsertionOffset(0, 0));
}

void FTCUndoManager::startNewInsertion(const FTInsertionOffsetPtr& offset)
{
    if (const UndoItemPtr top = peek(0)) {
        if (top->isUndoable())
            top->finish();
        else
            pop();
    }
    push(std::make_shared<FTCUndoTyping>(shared_from_this(), offset));
    // Set after push, because push clears it.
    newInsertionFlag = true;
    openDeletion.reset();
}

void FTCUndoManager::saveTyping(const QString& text, const FTInsertionOffsetPtr& offset)
{
    FTCUndoTyping& typing = typingRecordFor(offset);
    if (!VizuConstUtil_Char::IsEOL(text)) {
        typing.addKey(offset, text);
        return;
    }
    VizuModule_Log::LogWarning(
        QStringLiteral("FTCUndoManager.saveTyping : Saving a line ending via saveTyping "
                       "isn't fully supported. Use saveLineEnding instead."));
    // Just "\n" counts as a line break; other text that IsEOL accepts, such as "\r", becomes a
    // paragraph break.
    typing.addKey(offset, text == QLatin1String("\n") ? LineEnding::LineBreak : LineEnding::ParagraphBreak);
}

void FTCUndoManager::saveLineEnding(IDML_Global::e_IDML_LineEndingType lineEnding,
                                    const FTInsertionOffsetPtr& offset)
{
    typingRecordFor(offset).addKey(offset, lineEnding);
}

FTCUndoTyping& FTCUndoManager::typingRecordFor(const FTInsertionOffsetPtr& offset)
{
    const auto top = AsTyping(peek(0));
    // A filled typing record on top takes the key unless an undo or redo closed it. An empty one
    // is replaced, so that the new record starts at this offset.
    if (top && top->isUndoable() && !recordsClosed) return *top;
    startNewInsertion(offset);
    return FTRequire(AsTyping(peek(0)), QStringLiteral("FTCUndoManager: the typing record"));
}

// ---- Deletions -----------------------------------------------------------------------

void FTCUndoManager::saveBackspace(const FTBasePtr& item, const FTInsertionPoint& caret)
{
    saveDeletion<FTCUndoBackspace>(item, *caret.getOffset());
}

void FTCUndoManager::saveForwardDelete(const FTBasePtr& item, const FTInsertionPoint& caret)
{
    saveDeletion<FTCUndoForwardDelete>(item, *caret.getOffset());
}

void FTCUndoManager::saveBackspace(const FTBasePtr& item, const FTInsertionOffset& gap)
{
    saveDeletion<FTCUndoBackspace>(item, gap);
}

void FTCUndoManager::saveForwardDelete(const FTBasePtr& item, const FTInsertionOffset& gap)
{
    saveDeletion<FTCUndoForwardDelete>(item, gap);
}

template <typename Record>
void FTCUndoManager::saveDeletion(const FTBasePtr& item, const FTInsertionOffset& gap)
{
    const FTInsertionOffsetPtr offset = gap.clone();
    // The last edit's record: the top, or the one below an empty typing record.
    const UndoItemPtr last = IsEmptyTyping(peek(0)) ? peek(1) : peek(0);
    auto record = std::dynamic_pointer_cast<Record>(last);
    // Take two backspaces with nothing selected: the first pushes its record and an empty typing
    // record over it. The second finds the record at peek(1), matches it with openDeletion, moves
    // its position to the new gap and appends its item.
    if (record && record == openDeletion.lock() && !newInsertionFlag && !recordsClosed) {
        record->paragraphPosition = FTCUndoBase::copyOf(offset, QStringLiteral("the caret"));
    } else {
        record = std::make_shared<Record>(shared_from_this(), offset);
        push(record);
        // Set after push, which resets it.
        openDeletion = record;
    }
    record->obj.push_back(item);
}

// ---- Links ---------------------------------------------------------------------------

FTDocument& FTCUndoManager::document() const
{
    // The link is weak and the lock ends with this statement, so the returned reference does not
    // keep the document alive.
    return FTRequire(doc.lock(), QStringLiteral("FTCUndoManager: the document"));
}

FormattedText& FTCUndoManager::control() const
{
    return FTRequire(getControl(), QStringLiteral("FTCUndoManager: the control"));
}
