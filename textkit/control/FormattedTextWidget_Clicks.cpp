// The mouse's buttons: Qt's presses, releases, moves and wheel turns handed to
// the control's handlers, and what a press and its release do: the caret
// placed, clicks counted into series, a word or a paragraph selected by a
// double or triple click, a single click finished at the release.

#include "FormattedTextWidget.h"
#include "FormattedTextWidget_Require.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTCustom.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

using FTControlRequire::Document;

// The pair becomes text, x first, in the list form that eventRaised is given with each mouse event
// here.
QStringList Point(int32_t x, int32_t y)
{
    return {QString::number(x), QString::number(y)};
}

// Ticks since the program started, from a clock that never goes back.
int32_t SteadyTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 60>>;
    // The static start is fixed on the first call, so the first answer is about zero and later
    // ones count from there. A tick is a sixtieth of a second: 1.5 seconds later the answer is 90.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<int32_t>(
        std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - start).count());
}

// The modifiers of the mouse event stand for the keyboard while it is handled.
class PointerKeyboard
{
public:
    // Handlers such as handleMouseDown read m_keyboard and never see the Qt event, so the object
    // must be built before the handler is called and live until it returns.
    PointerKeyboard(FTKeyboard& keyboard, Qt::KeyboardModifiers modifiers) : m_keyboard(keyboard)
    {
        m_keyboard = FTKeyboard::fromModifiers(modifiers);
    }
    // The keyboard goes back to its default state, not to what it held before. One such object
    // nested in another would therefore end the outer one's modifiers early.
    ~PointerKeyboard() { m_keyboard = FTKeyboard(); }
    // A copy would clear the modifiers when it is destroyed, while the first object is still meant
    // to hold them.
    PointerKeyboard(const PointerKeyboard&) = delete;
    PointerKeyboard& operator=(const PointerKeyboard&) = delete;

private:
    FTKeyboard& m_keyboard;
};

// The whole steps of a wheel movement; what is left below a step waits for
// the next movement the same way.
int32_t WheelSteps(int32_t units, int32_t unitsPerStep, int32_t& remainder)
{
    // A turn the other way drops the rest, so that the first movement back is not used up in
    // cancelling an old remainder.
    if ((units < 0) != (remainder < 0)) remainder = 0;
    remainder += units;
    // Division rounds toward zero, so both directions behave alike and the rest keeps the sign of
    // the movement. With 4 units per step and 2 left over, 3 more give 5: one step, 1 left. With
    // -2 left, -3 more give -5: one step back, -1 left.
    const int32_t steps = remainder / unitsPerStep;
    remainder -= steps * unitsPerStep;
    return steps;
}

// An error must not leave a Qt event handler: it is logged under the name.
template <typename Step> void Guarded(const char* name, Step step)
{
    using VizuModule_Log::e_Guard;
    VizuModule_Log::Guard(QLatin1String(name), e_Guard::Handler | e_Guard::AnyError, step);
}

} // namespace

// ---- Qt's events ----------------------------------------------------------------------------

void FormattedTextWidget::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    // Without a document, or for a button other than left and right, the press goes to the base
    // class and leaves the state of an earlier press untouched.
    if (!getDoc() || (button != Qt::LeftButton && button != Qt::RightButton)) {
        QWidget::mousePressEvent(event);
        return;
    }
    PointerKeyboard keyboard(m_keyboard, event->modifiers());
    const QPoint at = event->position().toPoint();
    m_pressButton = button;
    // Cleared before the handler runs, so that an acceptance left from an earlier press cannot let
    // drags or a release through for this one.
    m_pressAccepted = false;
    // Contextual for this press only.
    m_contextualPress = button == Qt::RightButton;
    // The flag is lowered by a destructor, so it falls on every way out of the function, an
    // exception included.
    struct ContextualEnd
    {
        bool& flag;
        ~ContextualEnd() { flag = false; }
    } contextualEnd{m_contextualPress};
    // Starts as false, so a handler that fails with an error counts as having declined the press.
    bool accepted = false;
    Guarded("FormattedText.MouseDown", [&] { accepted = Event_MouseDown(at.x(), at.y()); });
    m_pressAccepted = accepted;
    // A declined press is left to others; its moves and release are not the control's.
    event->setAccepted(accepted);
}

void FormattedTextWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press of a quick pair. Treated as a plain press,
    // it lets handleClickCount alone decide what makes a series, by its own time limit and text
    // position.
    mousePressEvent(event);
}

void FormattedTextWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!getDoc()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    PointerKeyboard keyboard(m_keyboard, event->modifiers());
    // With no button down this is hovering. With one down it is a drag, passed on only if the
    // press was accepted, so a contextual press or one taken by the host never starts a drag.
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(at.x(), at.y());
    else if (m_pressAccepted)
        Guarded("FormattedText.MouseDrag", [&] { Event_MouseDrag(at.x(), at.y()); });
}

void FormattedTextWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A contextual press whose menu did not take the release (none was
    // shown) ends here.
    if (getDoc() && !m_pressAccepted && event->button() == Qt::RightButton)
        m_gesture.inMouseDownEvent = false;
    // Only the button whose press was accepted finishes the gesture. Releasing the right button
    // during a left drag goes to the base class and the drag goes on.
    if (!getDoc() || !m_pressAccepted || event->button() != m_pressButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The press is marked as over before the handler runs, so an error in the handler cannot leave
    // later moves being treated as drags.
    m_pressAccepted = false;
    m_pressButton = Qt::NoButton;
    PointerKeyboard keyboard(m_keyboard, event->modifiers());
    const QPoint at = event->position().toPoint();
    Guarded("FormattedText.MouseUp", [&] { Event_MouseUp(at.x(), at.y()); });
}

void FormattedTextWidget::wheelEvent(QWheelEvent* event)
{
    if (!getDoc()) {
        QWidget::wheelEvent(event);
        return;
    }
    // Turning the wheel away from the user scrolls up: towards smaller values.
    int32_t deltaX = 0;
    int32_t deltaY = 0;
    // Devices that report pixels are measured by them, 4 to a step; others by the wheel's angle.
    // Each has its own remainders for x and y, as the units differ. A movement of 10 pixels gives
    // 2 steps and leaves 2 pixels waiting.
    if (!event->pixelDelta().isNull()) {
        deltaX = WheelSteps(-event->pixelDelta().x(), 4, m_wheelPixelsLeft[0]);
        deltaY = WheelSteps(-event->pixelDelta().y(), 4, m_wheelPixelsLeft[1]);
    } else {
        // At least one line per notch, so that a system setting of zero does not stop the wheel.
        const int32_t lines = std::max(QApplication::wheelScrollLines(), 1);
        // Qt gives the angle in eighths of a degree, 120 for a usual notch. With 3 lines set, one
        // notch away from the user is -360 units, hence -3 steps. A finer wheel sending 30 gives
        // -90, no step yet, and the rest waits.
        deltaX = WheelSteps(-event->angleDelta().x() * lines, 120, m_wheelAngleLeft[0]);
        deltaY = WheelSteps(-event->angleDelta().y() * lines, 120, m_wheelAngleLeft[1]);
    }
    const QPoint at = event->position().toPoint();
    PointerKeyboard keyboard(m_keyboard, event->modifiers());
    bool consumed = false;
    Guarded("FormattedText.MouseWheel", [&] { consumed = Event_MouseWheel(at.x(), at.y(), deltaX, deltaY); });
    // A turn that was not consumed is ignored, and Qt then offers it to the parent widget.
    event->setAccepted(consumed);
}

void FormattedTextWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (getDoc()) Event_MouseEnter();
}

void FormattedTextWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (getDoc()) Event_MouseExit();
}

// ---- The control's handlers -------------------------------------------------------------------

bool FormattedTextWidget::Event_MouseDown(int32_t x, int32_t y)
{
    return callMouseDown(x, y);
}

void FormattedTextWidget::Event_MouseDrag(int32_t x, int32_t y)
{
    callMouseDrag(x, y);
}

void FormattedTextWidget::Event_MouseEnter()
{
    callMouseEnter();
}

void FormattedTextWidget::Event_MouseExit()
{
    callMouseExit();
}

void FormattedTextWidget::Event_MouseMove(int32_t x, int32_t y)
{
    callMouseMove(x, y);
}

void FormattedTextWidget::Event_MouseUp(int32_t x, int32_t y)
{
    callMouseUp(x, y);
}

bool FormattedTextWidget::Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY)
{
    return callMouseWheel(x, y, deltaX, deltaY);
}

// ---- Ticks ----------------------------------------------------------------------------------

void FormattedTextWidget::setTickClock(TickClock clock)
{
    m_tickClock = std::move(clock);
}

// The start of a click series is stored in these ticks and compared with later ones, so a
// replacement clock must count in the same unit as getTripleClickTime. An empty clock falls back
// to SteadyTicks.
int32_t FormattedTextWidget::getTicks() const
{
    return m_tickClock ? m_tickClock() : SteadyTicks();
}

// ---- The press --------------------------------------------------------------------------------

bool FormattedTextWidget::callMouseDown(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "callMouseDown");
    // Both targets are dropped before the host is asked, so even a press the host takes leaves no
    // object of an earlier press behind.
    m_gesture.targetCustomObject.reset();
    m_gesture.targetSpecialChar.reset();
    eventRaised(QStringLiteral("MouseDown"), Point(x, y));
    // True from the host means it has taken the press. The false returned here keeps
    // m_pressAccepted down, so no drag or release follows in the control.
    if (hostEvents().MouseDown && hostEvents().MouseDown(x, y)) return false;

    m_gesture.inMouseDownEvent = true;
    m_gesture.absoluteMouseDownTime = getTicks();
    setFocus(Qt::MouseFocusReason);
    m_gesture.inMouseDrag = false;
    m_gesture.inDragAndDrop = false;
    // The picture selected before this press is remembered, since the steps below may select
    // another. callMouseUp compares it with the picture pressed on.
    m_gesture.currentResizePicture = document.getResizePicture();
    m_gesture.targetResizePicture.reset();
    FTParagraphPtr paragraph;
    FTPicturePtr picture;
    if (document.isPointInPicture(x, y, getYDisplayPosition(), getDisplayHeight(), paragraph, picture))
        m_gesture.targetSpecialChar = std::dynamic_pointer_cast<FTSpecialChar>(picture);
    // The contextual menu follows as its own event.
    if (m_contextualPress) return false;

    // The resize state is emptied here because callMouseUp takes a set imageResizeOffset as the
    // sign that this gesture has a size change to record.
    m_gesture.imageResizeWidthOld = m_gesture.imageResizeHeightOld = -1;
    m_gesture.imageResizeWidthNew = m_gesture.imageResizeHeightNew = -1;
    m_gesture.imageResizeOffset.reset();
    m_gesture.anchorLeft->clear();
    m_gesture.anchorRight->clear();
    m_gesture.anchorType = 0;
    // The order matters: the caret is placed first, then the click is counted, then a double or
    // triple click selects around that caret. When handlePictureResize returns false the caret is
    // not placed, but the click still counts.
    if (handlePictureResize(x, y)) handleMouseDown(x, y);
    handleClickCount(x, y);
    handleClicks(x, y);

    paragraph.reset();
    picture.reset();
    // Looked up again after the clicks were handled, and only with nothing selected, so a picture
    // that a double click has just selected as a segment is not also made the resize picture.
    if (!document.isSelected(false) &&
        document.isPointInPicture(x, y, getYDisplayPosition(), getDisplayHeight(), paragraph, picture)) {
        if (!ReadOnly) m_gesture.targetResizePicture = picture;
        // A press on the picture that is already the resize picture leaves it selected.
        if (picture != document.getResizePicture()) {
            document.deselectResizePictures();
            document.setResizePicture(picture, paragraph, x, y);
        }
        m_gesture.targetCustomObject = std::dynamic_pointer_cast<FTCustom>(picture);
    }
    if (m_gesture.targetCustomObject) m_gesture.targetCustomObject->callMouseDown(x, y);
    m_gesture.mouseDownX = m_gesture.mouseDragX = x;
    m_gesture.mouseDownY = m_gesture.mouseDragY = y;
    return true;
}

void FormattedTextWidget::handleMouseDown(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handleMouseDown");
    // Taken before findInsertionPoint moves the caret, so it holds where the caret stood before
    // the press.
    m_gesture.currentInsertionOffset = document.getInsertionOffset();
    // A press starts afresh: where an earlier drag or Shift-press ended is no
    // reason to leave this one undone.
    m_gesture.lastEndPosition->clear();
    if (m_keyboard.ShiftKey()) {
        mouseShiftDragSelection(x, y);
        return;
    }
    bool bias = false;
    // Where no position is found, the anchor and any selection stay as they were.
    if (!document.findInsertionPoint(x, y, bias)) return;
    m_gesture.anchorOffset = document.getInsertionOffset();
    if (document.isSelected(false)) {
        // A press inside the selection keeps it for a drag.
        if (!document.isPositionSelected(m_gesture.anchorOffset.get())) {
            document.deselectAll();
            update(true, true, 0);
        }
        return;
    }
    blinkCaret(true);
}

void FormattedTextWidget::handleClickCount(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handleClickCount");
    const int32_t now = getTicks();
    // The position under the point, the caret left where it stands.
    const FTInsertionOffsetPtr remembered = document.getInsertionOffset();
    bool bias = false;
    document.findInsertionPoint(x, y, bias);
    const FTInsertionOffsetPtr hit = document.getInsertionOffset();
    document.setInsertionPoint(remembered.get(), false);

    // The time runs from the first click of the series, not from the latest. With a limit of 50
    // ticks, clicks at 0, 20 and 45 make a triple click; at 0, 30 and 60 the third starts a new
    // series.
    const bool inTime = now - m_gesture.mouseDownStartTime <= getTripleClickTime();
    // A fourth click in time raises the count to 4, for which neither handleClicks nor the release
    // does anything. A fifth fails this test and starts again at 1.
    if (inTime && m_gesture.clickCount >= 1 && m_gesture.clickCount <= 3 &&
        hit->compare(m_gesture.lastClickOffset.get()) == 0) {
        ++m_gesture.clickCount;
        return;
    }
    m_gesture.lastClickOffset = hit;
    m_gesture.mouseDownStartTime = now;
    m_gesture.clickCount = 1;
}

void FormattedTextWidget::handleClicks(int32_t x, int32_t y)
{
    if (m_gesture.clickCount == 2)
        handleDoubleClick(x, y);
    else if (m_gesture.clickCount == 3)
        handleTripleClick(x, y);
}

void FormattedTextWidget::handleDoubleClick(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handleDoubleClick");
    FTInsertionPoint& caret = *document.getInsertionPoint();
    const FTParagraphPtr paragraph = caret.getCurrentParagraph();
    const FTInsertionOffsetPtr at = caret.getOffset();
    if (paragraph && at) {
        const int32_t p = at->paragraph;
        const int32_t c = at->offset;
        const QString text = paragraph->getText(true);
        const int32_t length = paragraph->getLength();
        // Character i (from 1) lies between positions i - 1 and i.
        const auto character = [&text](int32_t i) {
            return i >= 1 && i <= text.size() ? QString(text.at(i - 1)) : QString();
        };
        // The search goes left from the character before the caret and stops just after a divider.
        // In "one two" with the caret at 5, between t and w, it meets the space at 4 and gives s =
        // 5; e then ends at 7, and positions 4 to 7 are selected.
        int32_t s = c;
        while (s > 0) {
            if (FTUtilities::isWordDivider(character(s))) {
                ++s;
                break;
            }
            --s;
        }
        // Reaching the paragraph's start leaves s at 0, while characters count from 1.
        s = std::max(s, 1);
        int32_t e = c + 1;
        while (e <= length + 1) {
            if (FTUtilities::isWordDivider(character(e))) {
                --e;
                break;
            }
            ++e;
        }
        // A word at the paragraph's end stops before its end mark, so that the
        // next key does not join two paragraphs.
        e = std::min(e, length);

        // A picture standing alone between dividers takes up a single character, so it is selected
        // as a segment of its own.
        if (s == e && paragraph->isOffsetPicture(FTParagraphOffset(s))) {
            document.deselectAll();
            if (isOptionKeyPressed()) {
                const auto picture = std::dynamic_pointer_cast<FTPicture>(
                    paragraph->getItem(paragraph->findItem(FTParagraphOffset(s), false)));
                if (picture) picture->setResizeMode(true);
            }
            document.selectSegment(p, s - 1, p, e);
            m_gesture.anchorLeft->set(p, s - 1);
            m_gesture.anchorRight->set(p, e);
            m_gesture.anchorType = 2;
            // Between two dividers e falls below s, and a stretch of blanks is empty once trimmed.
            // In both cases the selection stays as it was, yet the event below is still raised.
            update(true, true, 0);
        } else if (e >= s && !text.mid(s - 1, e - s + 1).trimmed().isEmpty()) {
            document.deselectAll();
            document.selectSegment(p, s - 1, p, e);
            m_gesture.anchorLeft = document.newInsertionOffset(p, s - 1);
            m_gesture.anchorRight = document.newInsertionOffset(p, e);
            m_gesture.anchorType = 2;
            update(true, true, 0);
        }
    }
    eventRaised(QStringLiteral("DoubleClick"), Point(x, y));
    if (hostEvents().DoubleClick) hostEvents().DoubleClick(x, y);
}

void FormattedTextWidget::handleTripleClick(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handleTripleClick");
    FTInsertionPoint& caret = *document.getInsertionPoint();
    const FTParagraphPtr paragraph = caret.getCurrentParagraph();
    const FTInsertionOffsetPtr left = caret.getOffset();
    if (paragraph && left) {
        left->offset = 0;
        // With 5 characters the range runs from 0 to 6. In an empty paragraph right stays at 0,
        // equal to left.
        const FTInsertionOffsetPtr right = left->clone();
        // One past the last character: the paragraph's end mark too.
        if (paragraph->getLength() > 0) right->offset = paragraph->getLength() + 1;
        if (right->compare(left.get()) >= 0) {
            document.deselectAll();
            document.deselectResizePictures();
            // The selection is given clones because left and right become the gesture's anchors,
            // which the next press clears in place.
            document.selectSegment(left->clone(), right->clone());
            m_gesture.anchorLeft = left;
            m_gesture.anchorRight = right;
            m_gesture.anchorType = 3;
            update(true, true, 0);
        }
    }
    eventRaised(QStringLiteral("TripleClick"), Point(x, y));
    if (hostEvents().TripleClick) hostEvents().TripleClick(x, y);
}

// ---- The release -------------------------------------------------------------------------------

void FormattedTextWidget::callMouseUp(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "callMouseUp");
    if (!m_gesture.inDragAndDrop) {
        // The second and later clicks of a series were dealt with at the press. A click on the
        // picture that was already the resize picture is left out too, so its release does not
        // move the caret.
        if (m_gesture.clickCount == 1 && !(m_gesture.targetResizePicture &&
                                           m_gesture.targetResizePicture == m_gesture.currentResizePicture))
            handleSingleClick(x, y);
        if (m_gesture.imageResizeOffset) {
            if (const FTPicturePtr picture = document.getResizePicture())
                getUndoManager()->saveImageChange(m_gesture.imageResizeOffset, m_gesture.imageResizeWidthOld,
                                                  m_gesture.imageResizeHeightOld,
                                                  static_cast<int32_t>(picture->getWidth(1.0, 0.0)),
                                                  static_cast<int32_t>(picture->getHeight(1.0)));
        }
        // A drag or Shift-press that left only the caret moved it: typing
        // there is a step of its own.
        if (m_gesture.inMouseDrag && !document.isSelected(false))
            getUndoManager()->startNewInsertion(document.getInsertionOffset());
        setMousePointer(x, y);
        if (m_gesture.targetCustomObject) m_gesture.targetCustomObject->callMouseUp(x, y);
        eventRaised(QStringLiteral("MouseUp"), Point(x, y));
        if (hostEvents().MouseUp) hostEvents().MouseUp(x, y);
    }
    // Done after the host's handlers, so the anchor follows whatever they did to the caret or
    // selection. The click count, its start time and its offset are not reset below, as the next
    // press needs them to continue the series.
    document.setAnchor();
    m_gesture.inMouseDownEvent = false;
    m_gesture.currentResizePicture.reset();
    m_gesture.targetResizePicture.reset();
    m_gesture.inMouseDrag = false;
    m_gesture.inDragAndDrop = false;
}

bool FormattedTextWidget::handleSingleClick(int32_t x, int32_t y)
{
    FTDocument& document = Document(getDoc(), "handleSingleClick");
    FTParagraphPtr paragraph;
    FTPicturePtr picture;
    // Catches a picture that the press did not make the resize picture, for instance because a
    // selection was present then.
    if (!m_gesture.inMouseDrag &&
        document.isPointInPicture(x, y, getYDisplayPosition(), getDisplayHeight(), paragraph, picture) &&
        picture != document.getResizePicture()) {
        document.deselectResizePictures();
        document.setResizePicture(picture, paragraph, x, y);
        getUndoManager()->startNewInsertion(document.getInsertionOffset());
    }
    document.getInsertionPoint()->setCaretState(false);
    update(true, true, 0);
    eventRaised(QStringLiteral("SingleClick"), Point(x, y));
    if (hostEvents().SingleClick) hostEvents().SingleClick(x, y);
    // After a drag the caret and selection are already where the drag left them, so placing the
    // caret again would undo it.
    if (m_gesture.inMouseDrag) return false;

    bool bias = false;
    if (!document.findInsertionPoint(x, y, bias)) return false;
    setStyleBinding(nullptr);
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    getUndoManager()->startNewInsertion(caret);
    // handleMouseDown kept the selection in case a drag followed. None did, so the click ends it
    // here, and the anchor is set only after that. This is the one case that returns true.
    if (document.isSelected(false) && document.isPositionSelected(caret.get())) {
        deselectAll();
        document.setAnchor();
        return true;
    }
    document.setAnchor();
    return false;
}
