// The button held after a press: the selection dragged out by characters,
// words or paragraphs with the view scrolled towards a pointer beyond an
// edge; the Shift-press that extends the selection at once; the wheel.

#include "FormattedTextWidget.h"
#include "FormattedTextWidget_Require.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

namespace {

using FTControlRequire::Document;

// Same place and same side of it; none only matches none.
bool Same(const FTInsertionOffsetPtr& a, const FTInsertionOffsetPtr& b)
{
    if (!a || !b) return !a && !b;
    return a->compare(b.get()) == 0 && a->bias == b->bias;
}

// A press must be held this long before a move drags the selection away.
constexpr int32_t kContentDragTicks = 14;

} // namespace

void FormattedTextWidget::callMouseDrag(int32_t x, int32_t y)
{
    // A press on a marker neither selects nor drags.
    if (isSpecialCharSelected()) return;
    if (x == m_gesture.mouseDragX && y == m_gesture.mouseDragY) return;
    FTDocument& document = Document(getDoc(), "callMouseDrag");
    m_gesture.mouseDragX = x;
    m_gesture.mouseDragY = y;
    document.blinkCaret(false);
    eventRaised(QStringLiteral("MouseDrag"), {QString::number(x), QString::number(y)});
    if (hostEvents().MouseDrag) hostEvents().MouseDrag(x, y);
    setMousePointer(x, y);
    scrollToMouse(x, y);
    if (!m_gesture.inMouseDrag && document.isSelected(false) &&
        getTicks() - m_gesture.absoluteMouseDownTime > kContentDragTicks && m_gesture.clickCount == 1)
        handleContentDrag(x, y, false);
    else
        mouseDragSelection(x, y);
    document.blinkCaret(true);
}

void FormattedTextWidget::mouseDragSelection(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "mouseDragSelection");
    bool bias = false;
    document.findInsertionPoint(x, y, bias);
    FTInsertionOffsetPtr current = document.getInsertionOffset();
    // At the document's ends the selection is worked out on every move.
    if (Same(current, m_gesture.lastEndPosition) && !current->isBeginning() && !current->isEnd()) return;
    m_gesture.lastEndPosition = current->clone();
    FTInsertionOffsetPtr left = m_gesture.anchorOffset->clone();

    // On a line that turns direction, the letters the pointer went over.
    FTInsertionOffsetPtr drawnStart;
    FTInsertionOffsetPtr drawnEnd;
    if (m_gesture.anchorType == 0 && document.findDrawnRange(*left, *current, drawnStart, drawnEnd)) {
        if (drawnStart->compare(drawnEnd.get()) == 0)
            document.deselectAll();
        else
            document.selectSegment(drawnStart, drawnEnd);
    } else if (!Same(left, current) || m_gesture.anchorType > 0) {
        if (left->compare(current.get()) > 0) {
            left = current->clone();
            current = m_gesture.anchorOffset->clone();
        }
        if (m_gesture.anchorType > 0) {
            // Whole words or paragraphs, the one chosen by the clicks always in.
            if (*left < *m_gesture.anchorLeft && !(*current > *m_gesture.anchorRight)) {
                left = findAnchorPosition(m_gesture.anchorType, left, false);
                current = m_gesture.anchorRight->clone();
            } else if (!(*left < *m_gesture.anchorLeft) && *current > *m_gesture.anchorRight) {
                left = m_gesture.anchorLeft->clone();
                current = findAnchorPosition(m_gesture.anchorType, current, true);
            } else {
                left = m_gesture.anchorLeft->clone();
                current = m_gesture.anchorRight->clone();
            }
        }
        document.selectSegment(left, current);
    } else {
        document.deselectAll();
    }
    m_gesture.inMouseDrag = true;
    update(true, true, 1);
}

void FormattedTextWidget::mouseShiftDragSelection(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "mouseShiftDragSelection");
    scrollToMouse(x, y);
    bool bias = false;
    if (!document.findInsertionPoint(x, y, bias)) return;
    const FTInsertionOffsetPtr current = document.getInsertionOffset();
    if (m_gesture.lastEndPosition && current->compare(m_gesture.lastEndPosition.get()) == 0) return;
    m_gesture.lastEndPosition = current->clone();

    FTInsertionOffsetPtr left;
    FTInsertionOffsetPtr right;
    if (document.isSelected(false)) {
        document.getSelectionRange(left, right);
    } else {
        // Exactly from the caret before the press.
        left =
            m_gesture.currentInsertionOffset ? m_gesture.currentInsertionOffset->clone() : current->clone();
        right = left->clone();
    }
    if (*current < *left) {
        left = current->clone();
        m_gesture.anchorOffset = right->clone();
    } else {
        right = current->clone();
        m_gesture.anchorOffset = left->clone();
    }
    if (left->compare(right.get()) == 0)
        document.deselectAll(); // the ends meet: nothing is left to select
    else
        document.selectSegment(left, right);
    m_gesture.inMouseDrag = true;
    update(true, true, 1);
}

bool FormattedTextWidget::handlePictureResize(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handlePictureResize");
    document.findResizeModePicture(x, y);
    // The document is never in resize mode (no handle is dragged), so every
    // press goes on as a text press.
    return true;
}

// ---- The wheel --------------------------------------------------------------------------------

bool FormattedTextWidget::callMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY)
{
    mouseWheelScroll(m_hScrollbar, m_vScrollbar, deltaX, deltaY, 4);
    eventRaised(QStringLiteral("MouseWheel"),
                {QString::number(x), QString::number(y), QString::number(deltaX), QString::number(deltaY)});
    return hostEvents().MouseWheel ? hostEvents().MouseWheel(x, y, deltaX, deltaY) : false;
}

void FormattedTextWidget::mouseWheelScroll(FTScrollbar* horizontal, FTScrollbar* vertical, int32_t deltaX,
                                           int32_t deltaY, int32_t factor)
{
    // The bars' own change handling scrolls the view.
    if (horizontal && deltaX != 0) horizontal->setValue(horizontal->value() + deltaX * factor);
    if (vertical && deltaY != 0) vertical->setValue(vertical->value() + deltaY * factor);
}
