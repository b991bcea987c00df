// Deleting: Backspace and Forward Delete by characters, by words with Option
// (Ctrl here) and over a selection, each after the delete guard allowed it and
// with its undo record; the clear command; the plain deletions of the
// selection and of everything.

#include "FormattedTextWidget.h"
#include "FormattedTextWidget_Require.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kDelete = 127;

using FTControlRequire::Document;

// Character k (from 1) of the text is a word divider; none outside the text.
bool IsDividerAt(const QString& text, int32_t k)
{
    if (k < 1 || k > text.size()) return false;
    return FTUtilities::isWordDivider(text.mid(k - 1, 1));
}

} // namespace

bool FormattedTextWidget::handleDeleteKeys(const QString& key)
{
    const int32_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code != kBackspace && code != kDelete) return false;
    if (ReadOnly) {
        refuseReadOnlyEdit();
        return true;
    }
    FTDocument& document = Document(getDoc(), "handleDeleteKeys");
    const bool forward = code == kDelete;
    if (document.isSelected(false)) {
        if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return true;
        saveUndoDelete(QStringLiteral("Delete"));
        setSelectStyleBinding();
        deleteSelected();
        if (document.getLength() == 0) setStyleBinding(nullptr);
    } else if (isOptionKeyPressed()) {
        handleOptionDeleteWord(forward);
    } else {
        deleteCharacter(forward);
    }
    callTextChanged();
    return true;
}

void FormattedTextWidget::deleteCharacter(bool forward)
{
    FTDocument& document = Document(getDoc(), "handleDeleteKeys");
    FTCUndoManager& undo =
        FTRequire(getUndoManager(), QStringLiteral("FormattedText.handleDeleteKeys: the undo"));
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    const FTInsertionOffsetPtr other = forward ? *caret + 1 : *caret - 1;
    // At the story's end Delete has nothing to remove: the guard would take
    // the character before the caret for it.
    if (forward && (!other || *other == *caret)) return;
    // Backspace: the caret stands for the character before it; Delete: the one after.
    const FTInsertionOffsetPtr guarded = forward ? other : caret;
    if (!QMModule_FTC::CanDelete(document, guarded, guarded)) return;
    if (const FTObjectPtr atCaret = document.getObjectAtOffset(forward && other ? *other : *caret))
        if (std::dynamic_pointer_cast<FTStyleRun>(atCaret)) setStyleBinding(atCaret);
    // The undo record keeps the whole character next to the caret as a copy of
    // its paragraph cut down to it, with the empty runs beside it.
    FTBasePtr removed;
    if (other && other->paragraph == caret->paragraph && other->offset != caret->offset) {
        const auto segment = forward ? document.getSegment(caret.get(), other.get())
                                     : document.getSegment(other.get(), caret.get());
        removed = segment ? segment->getParagraph(0) : nullptr;
    }
    // Where the character was: the caret may have to stand elsewhere when
    // what met there joins into one character.
    FTInsertionOffsetPtr gap = forward ? caret->clone() : other;
    if (const FTParagraphPtr paragraph = gap ? gap->getParagraph() : nullptr)
        gap->offset = std::min(gap->offset, paragraph->getLength());
    FTParagraphPtr joined;
    updateFlag = document.deleteCharacter(forward, joined);
    if (joined) removed = joined;
    document.clearResizePicture();
    if (!removed || !gap) return;
    if (forward)
        undo.saveForwardDelete(removed, *gap);
    else
        undo.saveBackspace(removed, *gap);
    // The caret left the gap for the edge of the character that formed
    // there: the next key deletes elsewhere, in a record of its own.
    const FTInsertionOffsetPtr now = document.getInsertionOffset();
    if (now->compare(gap.get()) != 0) undo.startNewInsertion(now);
}

void FormattedTextWidget::handleOptionDeleteWord(bool forward)
{
    FTDocument& document = Document(getDoc(), "handleOptionDeleteWord");
    if (document.isSelected(false)) return;
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    const int32_t count = document.getParagraphCount();
    const auto textOf = [&document](int32_t p) { return document.getParagraph(p)->getText(true); };
    const int32_t step = forward ? 1 : -1;
    int32_t p = caret->paragraph;
    if (p < 0 || p >= count) return;
    QString text = textOf(p);
    const int32_t origin = std::min(caret->offset, static_cast<int32_t>(text.size()));
    int32_t k = forward ? origin : origin - 1;
    if (IsDividerAt(text, k)) k += step;
    // A scan that runs off a paragraph goes on in the next one, so the
    // paragraph end between them goes too; off the document, its edge.
    while (p < count) {
        while (k >= 0 && k <= text.size() && !IsDividerAt(text, k))
            k += step;
        if (k >= 0 && k <= text.size()) break;
        p += step;
        if (p < 0) {
            p = 0;
            k = 0;
            break;
        }
        if (p >= count) break;
        text = textOf(p);
        k = forward ? 1 : static_cast<int32_t>(text.size());
    }
    if (p >= count) {
        p = count - 1;
        k = document.getParagraph(p)->getLength();
    }
    FTInsertionOffsetPtr a = document.newInsertionOffset(caret->paragraph, origin);
    FTInsertionOffsetPtr b = document.newInsertionOffset(p, k);
    if (*a == *b) return;
    if (*a > *b) std::swap(a, b);

    document.selectSegment(a, b);
    if (!QMModule_FTC::CanDelete(document, a, b)) {
        // Refused as a single character is: the caret where it was.
        document.deselectAll();
        document.setInsertionPoint(caret.get(), true);
        return;
    }
    saveUndoDelete(forward ? QStringLiteral("Forward Delete") : QStringLiteral("Delete"));
    deleteSelected();
}

void FormattedTextWidget::saveUndoDelete(const QString& name)
{
    FTDocument& document = Document(getDoc(), "saveUndoDelete");
    if (!document.isSelected(false)) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.getSelectionRange(start, end);
    if (const FTParagraphPtr first = start->getParagraph(); first && start->offset > first->getLength())
        start->offset = std::max(start->offset - 1, 0);
    FTRequire(getUndoManager(), QStringLiteral("FormattedText.saveUndoDelete: the undo manager"))
        .saveDelete(name, document.getXML(start.get(), end.get()), start, end);
}

void FormattedTextWidget::deleteSelected()
{
    FTDocument& document = Document(getDoc(), "deleteSelected");
    if (!document.isSelected(false)) return;
    document.deleteSelected();
    callTextChanged();
    update(true, true, 0);
}

void FormattedTextWidget::deleteAll()
{
    Document(getDoc(), "deleteAll").deleteAll();
    setStyleBinding(nullptr);
    resize();
    vScrollTo(0);
    hScrollTo(0);
    callTextChanged();
    updateFull();
}

void FormattedTextWidget::callClear()
{
    if (!QMModule_FTC::CanDelete(Document(getDoc(), "callClear"), nullptr, nullptr)) return;
    handleDeleteKeys(QString(QChar(kBackspace)));
}
