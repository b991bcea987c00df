#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>

class FTParagraphProxy;

// The caret of a document: its position, the page slice it stands on (by the
// slice's id, -1 for none), its x in its line and its blink phase. A caret
// made with change tracking reports every change of paragraph or offset (not
// of bias alone) to its control, which raises InsertionPointChanged.
class FTInsertionPoint : public FTBase
{
public:
    // At paragraph 0, offset 0, bias False, bound to the control and the
    // document (the control may not hold the document yet).
    FTInsertionPoint(FormattedText* control, const FTDocumentPtr& document, bool trackChanges);

    // A copy of the position; changing it does not move the caret.
    FTInsertionOffsetPtr getOffset() const;
    bool getBias() const;
    // Sets the bias only: no slice search, no report.
    void setBias(bool bias);
    // The paragraph at the caret; none when unset. A caret whose paragraph is
    // gone becomes unset.
    FTParagraphPtr getCurrentParagraph();
    // Whether the offset is the paragraph's length + 1.
    bool isAtEndOfParagraph();
    // Off, unset, x 0, no slice; nothing is reported.
    void reset();

    // Chooses the slice of the caret's paragraph that shows the caret's line.
    void findProxy();
    // The chosen slice; when the paragraph has no such slice the document is
    // composed and the slice sought once more (none when still not found).
    std::shared_ptr<FTParagraphProxy> getCurrentProxyParagraph();
    // The height from the slice's first line down to the bottom of the
    // caret's line at the display scale; 0 without a slice.
    int32_t getHeightToOffset();

    // The caret's x in its paragraph at the display scale (indent and
    // alignment included), remembered for vertical moves; 0 without a
    // paragraph.
    void calculateCaretOffset();
    int32_t getCaretOffset(bool recalculate);

    bool getCaretState() const { return caretState; }
    void setCaretState(bool state) { caretState = state; }

    // To the position's place with its bias; none: the start of the document
    // with bias True.
    void setInsertionPoint(const FTInsertionOffset* position, bool calculate);
    // Into the paragraph by its index; nothing for none.
    void setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool calculate, bool bias);
    // On the slice, the offset counted from the slice's first line; that
    // slice is kept by the next slice search.
    void setInsertionPoint(const FTParagraphProxy* slice, int32_t offset, bool calculate, bool bias);
    // The one form that moves the caret: a request for where it stands (bias
    // included) only recalculates; otherwise the request is corrected into the document,
    // stored, the slice found, x recalculated when asked and a change of
    // paragraph or offset reported.
    void setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool calculate, bool bias);

private:
    std::shared_ptr<FTParagraphProxy> proxyById(const FTParagraphPtr& paragraph) const;

    double caretOffset = 0.0;
    bool caretState = false;
    int32_t currentProxyParagraph = -1;
    FTInsertionOffsetPtr io;
    FTInsertionOffsetPtr previousInsertionOffset;
    bool setProxy = true;
    const bool trackChanges;
};
