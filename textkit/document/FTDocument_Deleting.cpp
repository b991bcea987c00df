// Removing content: everything, one character at the caret, a range, the
// selection. None of these asks the delete guard; the control does.
#include "FTDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTObject.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>

FTInsertionOffsetPtr FTDocument::caretPosition() const
{
    FTInsertionOffsetPtr position = insertionPoint->getOffset();
    if (const FTParagraphPtr paragraph = getParagraph(position->paragraph))
        position->offset = std::clamp(position->offset, 0, paragraph->getLength());
    return position;
}

FTParagraphPtr FTDocument::removedParagraph(FTParagraph& gone, FTParagraph& kept) const
{
    auto removed = std::make_shared<FTParagraph>(parentControl(), -1, gone);
    // The looks typing takes at the joint, which the join loses (an empty
    // paragraph's run, the run beside a tab or picture at an end): the kept
    // paragraph's at its end first, then the other's at its start.
    const auto look = [this](const FTParagraph& paragraph, int32_t gap) -> FTObjectPtr {
        if (auto run = paragraph.typingLook(FTParagraphOffset(gap))) return run;
        return std::make_shared<FTStyleRun>(parentControl(), true);
    };
    removed->clearItems(-1);
    removed->addObjectFast(look(kept, kept.getLength()));
    removed->addObjectFast(look(gone, 0));
    // The break the join takes out is the one between the two.
    QMModule_FTC::SetLineEnding(*removed, QMModule_FTC::GetLineEnding(kept),
                                QMModule_FTC::GetLineEndingStyle(kept));
    return removed;
}

void FTDocument::deleteAll()
{
    deselectAll();
    dirtyIndexes.clear();
    clearResizePicture();
    clearParagraphs();
    clearPages();
    addNewPage(0, false);
    addNewParagraph(nullptr);
    compose(0);
    resetInsertionCaret();
}

bool FTDocument::deleteCharacter(bool forward, FTParagraphPtr& removed)
{
    removed.reset();
    const FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
    if (!paragraph) return false;
    // A caret one past the text stands at its end, so the guard and the
    // deletion look at the same character.
    const int32_t length = paragraph->getLength();
    const int32_t offset = std::clamp(caretPosition()->offset, 0, length);
    const int32_t index = paragraph->getAbsoluteIndex();
    // A whole character goes: never half a surrogate pair, never a letter
    // without its accents.
    if (forward) {
        if (offset < length) {
            const int32_t end = paragraph->nextCharacterOffset(FTParagraphOffset(offset)).value;
            for (int32_t character = end; character > offset; --character)
                paragraph->deleteCharacter(FTItemPosition(character));
            paragraph->setComposeLinesHint(FTParagraphOffset(offset));
            // What met at the caret may have joined into one character.
            setInsertionPoint(paragraph.get(), offset, true);
            return false;
        }
        const FTParagraphPtr next = getNextParagraph(index);
        if (!next) return false;
        removed = removedParagraph(*next, *paragraph);
        paragraph->addParagraph(*next);
        // The looks at the joint settle now, before an edit there takes one.
        paragraph->optimizeParagraph();
        deleteParagraph(next->getId());
        // The join point, also for a caret that stood one past the text, on
        // a whole character's edge.
        setInsertionPoint(paragraph.get(), offset, true);
        return true;
    }
    if (offset > 0) {
        const int32_t start = paragraph->previousCharacterOffset(FTParagraphOffset(offset)).value;
        for (int32_t character = offset; character > start; --character)
            paragraph->deleteCharacter(FTItemPosition(character));
        paragraph->setComposeLinesHint(FTParagraphOffset(start));
        setInsertionPoint(paragraph.get(), start, true);
        return false;
    }
    const FTParagraphPtr previous = getPreviousParagraph(index);
    if (!previous) return false;
    const int32_t joint = previous->getLength();
    removed = removedParagraph(*paragraph, *previous);
    previous->addParagraph(*paragraph);
    previous->optimizeParagraph();
    deleteParagraph(paragraph->getId());
    setInsertionPoint(previous.get(), joint, true);
    return true;
}

void FTDocument::deleteSegment(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    if (!from || !to) return;
    // A reversed pair would walk backwards off the list.
    if (from->paragraph > to->paragraph || (from->paragraph == to->paragraph && from->offset > to->offset))
        std::swap(from, to);
    const FTParagraphPtr first = getParagraph(from->paragraph);
    const FTParagraphPtr last = getParagraph(to->paragraph);
    if (!first || !last) return;
    const int32_t a = from->offset;
    const int32_t b = to->offset;
    // Typing at the joint goes on in the look of the range's start (the
    // first character deleted, when that is text), or, where that had none
    // (between two tabs or pictures), of its end.
    std::shared_ptr<FTStyleRun> look = first->typingLook(FTParagraphOffset(a), true);
    if (!look) look = last->typingLook(FTParagraphOffset(b));
    if (first->getId() == last->getId()) {
        first->deleteSegment(FTItemPosition(a + 1), FTItemPosition(b));
    } else {
        for (int32_t index = last->getAbsoluteIndex() - 1;
             index >= 0 && paragraphs.at(static_cast<size_t>(index))->getId() != first->getId(); --index)
            removeParagraph(index);
        updateParagraphIndexes(first->getAbsoluteIndex());
        first->deleteSegment(FTItemPosition(a + 1), FTItemPosition(first->getLength()));
        last->deleteSegment(FTItemPosition(1), FTItemPosition(b));
        if (last->getLength() >= 1) first->addParagraph(*last);
        deleteParagraph(last->getId());
    }
    first->setLook(FTParagraphOffset(a), look);
    // Nothing before the start changed: composition may keep those lines.
    first->makeDirtyFrom(FTParagraphOffset(a));
    first->optimizeParagraph();
    scanForDirtyParagraphs();
    markAllPagesDirty();
}

void FTDocument::deleteSelected()
{
    if (!isSelected(false)) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    FTInsertionOffsetPtr caret = start->clone();
    if (const FTParagraphPtr paragraph = getParagraph(start->paragraph);
        paragraph && start->offset > paragraph->getLength())
        caret->offset = std::max(start->offset - 1, 0);
    deleteSegment(start.get(), end.get());
    deselectAll();
    setResizePicture();
    setInsertionPoint(caret.get(), false);
    compose(0);
    markAllPagesDirty();
}
