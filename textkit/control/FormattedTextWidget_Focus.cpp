// The keyboard focus (timers, caret, the Edit menu's automatic enabling) and
// the contextual menu, a menu-model entry that a picture or the host fills.

#include "FormattedTextWidget.h"
#include "library/ui/VizuContextualMenu.h"
#include "library/ui/VizuWindow.h"
#include "textkit/base/FTException.h"
#include "textkit/control/FTInsertionPointTimer.h"
#include "textkit/control/FTUpdateTimer.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTCustom.h"

#include <array>
#include <QContextMenuEvent>
#include <QFocusEvent>

namespace {

// The Edit menu's six entries in the order of the saved record.
const std::array<QString, 6> kEditEntries = {QStringLiteral("EditUndo"),  QStringLiteral("EditRedo"),
                                             QStringLiteral("EditCut"),   QStringLiteral("EditCopy"),
                                             QStringLiteral("EditPaste"), QStringLiteral("EditClear")};

// The first entry of the name anywhere below the root; nil.
MenuItemPtr FindEntry(const MenuItem& root, const QString& name)
{
    // A depth-first search: a child is tested before its own entries, and its whole subtree before
    // the next sibling. With an "EditCopy" inside the first submenu and another in the second, the
    // first is returned. The root's own name is not compared.
    for (int32_t i = 0; i < root.Count(); ++i) {
        const MenuItemPtr& child = root.Item(i);
        if (child->Name().compare(name, Qt::CaseInsensitive) == 0) return child;
        if (MenuItemPtr found = FindEntry(*child, name)) return found;
    }
    return nullptr;
}

// The pointers lead into the caller's record, so it must outlive the array. Their order must match
// kEditEntries, since the two are walked with one index: slot 3 is state.copy here and "EditCopy"
// there.
std::array<bool*, 6> Fields(FTUtilities::AutoEnableData& state)
{
    return {&state.undo, &state.redo, &state.cut, &state.copy, &state.paste, &state.clear};
}

// The custom object chosen for resizing; none for any other picture.
std::shared_ptr<FTCustom> ResizeCustom(const FTDocumentPtr& document)
{
    // The cast gives null both for no picture and for a picture of another type, so callers need
    // one test for these cases and for a missing document.
    return document ? std::dynamic_pointer_cast<FTCustom>(document->getResizePicture()) : nullptr;
}

} // namespace

// ---- Focus --------------------------------------------------------------------------------

void FormattedTextWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Each change of focus once, and only for an open control.
    if (!m_focusState && getDoc()) Event_GotFocus();
}

void FormattedTextWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The flag lets a loss through only after a gain, which keeps the saving and restoring of the
    // Edit menu in pairs.
    if (m_focusState && getDoc()) Event_LostFocus();
}

void FormattedTextWidget::Event_GotFocus()
{
    callGotFocus();
}

void FormattedTextWidget::Event_LostFocus()
{
    callLostFocus();
}

void FormattedTextWidget::callGotFocus()
{
    setVisibleCursorState(true);
    // Saves the menu's flags before overwriting them. A second gain with no loss between would
    // save the overwritten values and the earlier ones would be gone; the m_focusState test in
    // focusInEvent prevents that.
    setEditMenuAutoEnable(false);
    if (m_insertionPointTimer) m_insertionPointTimer->start();
    if (m_updateTimer) m_updateTimer->start();
    // Set before the custom object and the host are told, so code they call back into already
    // finds the control focused.
    m_focusState = true;
    if (const auto custom = ResizeCustom(getDoc())) custom->callGotFocus();
    blinkCaret(true);
    eventRaised(QStringLiteral("GotFocus"), {});
    if (hostEvents().GotFocus) hostEvents().GotFocus();
    update(false, true, 0);
}

void FormattedTextWidget::callLostFocus()
{
    // A press the focus leaves gets no release here (a dialog may take it):
    // keys must not wait for one.
    m_gesture.inMouseDownEvent = false;
    if (m_insertionPointTimer) m_insertionPointTimer->stop();
    if (m_updateTimer) m_updateTimer->stop();
    blinkCaret(false);
    // Told while m_focusState is still true, so a custom object sees a focused control in both of
    // its focus calls. The host, told further down, finds the flag cleared and the menu restored.
    if (const auto custom = ResizeCustom(getDoc())) custom->callLostFocus();
    m_focusState = false;
    setEditMenuAutoEnable(true);
    eventRaised(QStringLiteral("LostFocus"), {});
    if (hostEvents().LostFocus) hostEvents().LostFocus();
    update(false, true, 0);
    // This may set a shape if the cursor was blank, so the line that removes the control's own
    // shape has to come after it.
    setVisibleCursorState(true);
    setMouseCursor(std::nullopt);
}

MenuItemPtr FormattedTextWidget::getMenuBar() const
{
    // A menu bar given to the control wins over the window's. The result is null when there is
    // neither, as in a top-level window that is no VizuWindow.
    if (m_menuBar) return m_menuBar;
    auto* frame = qobject_cast<VizuWindow*>(window());
    return frame ? frame->MenuBar() : nullptr;
}

FTUtilities::AutoEnableData FormattedTextWidget::readEditAutoEnable(const MenuItemPtr& bar) const
{
    // An entry the menu lacks leaves its field at the record's default value.
    FTUtilities::AutoEnableData state;
    const auto fields = Fields(state);
    for (size_t i = 0; i < kEditEntries.size(); ++i)
        if (const MenuItemPtr entry = FindEntry(*bar, kEditEntries[i])) *fields[i] = entry->AutoEnable();
    return state;
}

void FormattedTextWidget::writeEditAutoEnable(const MenuItemPtr& bar,
                                              const FTUtilities::AutoEnableData& state) const
{
    // A copy, because Fields hands out writable pointers and the caller's record is const.
    FTUtilities::AutoEnableData values = state;
    const auto fields = Fields(values);
    for (size_t i = 0; i < kEditEntries.size(); ++i)
        if (const MenuItemPtr entry = FindEntry(*bar, kEditEntries[i])) entry->SetAutoEnable(*fields[i]);
}

void FormattedTextWidget::setEditMenuAutoEnable(bool restore)
{
    const MenuItemPtr bar = getMenuBar();
    // Without a menu bar nothing is saved or written, and the saved record stays as it was.
    if (!bar) return;
    if (restore) {
        writeEditAutoEnable(bar, m_editMenuAutoEnableState);
        return;
    }
    // Read first, then write: the second call replaces the very flags the first one records. If
    // Undo was true and Copy false, those two values wait in the member until restore writes them
    // back.
    m_editMenuAutoEnableState = readEditAutoEnable(bar);
    writeEditAutoEnable(bar, FTUtilities::AutoEnableData{});
}

void FormattedTextWidget::setVisibleCursorState(bool visible)
{
    // The shape changes only if the cursor is blank now, so another shape set meanwhile survives.
    // Passing false records the flag and leaves the shape alone.
    if (visible && cursor().shape() == Qt::BlankCursor) setMouseCursor(MouseCursor);
    cursorVisible = visible;
}

void FormattedTextWidget::setMouseCursor(std::optional<Qt::CursorShape> shape)
{
    // With no shape given the widget drops its own cursor, and Qt shows the parent's instead.
    if (shape)
        setCursor(*shape);
    else
        unsetCursor();
}

// ---- The contextual menu --------------------------------------------------------------------

void FormattedTextWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even without a document, so Qt does not pass the event on to the parent widget.
    event->accept();
    if (!getDoc()) return;
    // The Menu key opens the menu at the caret.
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? caretRectangle().bottomLeft() : event->pos();
    // The contextual press ends with its menu, whether it shows, is chosen from
    // or is dismissed: no release follows it, and keys wait for none.
    struct PressEnd
    {
        // A reference, so the destructor clears the member itself on each way out, including the
        // early return below and an exception.
        bool& flag;
        ~PressEnd() { flag = false; }
    } pressEnd{m_gesture.inMouseDownEvent};
    const MenuItemPtr base = MenuItem::New(QString());
    // A false result means no menu is shown, whatever was added to the base.
    if (!Event_ConstructContextualMenu(base, at.x(), at.y())) return;
    VizuContextualMenu menu(base, this);
    // The point is in widget coordinates, as the construct step expects, and is mapped to the
    // screen just for showing the menu. A null choice skips the action step.
    if (const MenuItemPtr chosen = menu.Exec(mapToGlobal(at))) Event_ContextualMenuAction(chosen);
}

bool FormattedTextWidget::Event_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y)
{
    return callConstructContexualMenu(base, x, y);
}

bool FormattedTextWidget::Event_ContextualMenuAction(const MenuItemPtr& item)
{
    return callContextualMenuAction(item);
}

bool FormattedTextWidget::callConstructContexualMenu(const MenuItemPtr& base, int32_t x, int32_t y)
{
    FTDocument& document =
        FTRequire(getDoc(), QStringLiteral("FormattedText.callConstructContexualMenu: the document"));
    // Forgets the picture of an earlier menu, which callContextualMenuAction would otherwise offer
    // the new choice to.
    m_gesture.targetContextualMenuPicture.reset();
    m_gesture.contextualInsertionOffset = document.getInsertionOffset();
    const FTInsertionOffsetPtr saved = document.getInsertionOffset();
    // The paragraph under the point, found through the caret, which goes back
    // where it stood: the click moves neither caret nor selection.
    bool bias = false;
    document.findInsertionPoint(x, y, bias);
    int32_t page = 0;
    int32_t pageX = 0;
    int32_t pageY = 0;
    // The picture search works in page coordinates, while the caret search and the callbacks take
    // the control's.
    convertControlToPageCoordinates(x, y, page, pageX, pageY);
    // Must be read before the caret goes back on the next line, or it would be the old caret's
    // paragraph instead of the clicked one.
    const FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph();
    document.setInsertionPoint(saved.get(), false);

    if (const FTPicturePtr picture = paragraph ? paragraph->findPictureItem(pageX, pageY) : nullptr) {
        // Remembered even if the picture then declines to build the menu: the host may fill it,
        // but the picture still gets the first chance at the chosen entry.
        m_gesture.targetContextualMenuPicture = picture;
        if (picture->callConstructContextualMenu(base, x, y)) return true;
    }
    eventRaised(QStringLiteral("ConstructContextualMenu"), {QString::number(x), QString::number(y)});
    return hostEvents().ConstructContextualMenu ? hostEvents().ConstructContextualMenu(base, x, y) : false;
}

bool FormattedTextWidget::callContextualMenuAction(const MenuItemPtr& item)
{
    FTDocument& document =
        FTRequire(getDoc(), QStringLiteral("FormattedText.callContextualMenuAction: the document"));
    // With no paragraph at the caret neither the picture nor the host is asked.
    if (!document.getParagraph(document.getInsertionOffset()->paragraph)) return false;
    if (m_gesture.targetContextualMenuPicture &&
        m_gesture.targetContextualMenuPicture->callContextualMenuAction(item))
        return true;
    // Puts the caret where it stood when the menu was built, so the host's handler acts on that
    // place. A picture that handled the entry has already returned above, without this step.
    document.setInsertionPoint(m_gesture.contextualInsertionOffset.get(), false);
    eventRaised(QStringLiteral("ContextualMenuAction"), {item ? item->Name() : QString()});
    const bool handled = hostEvents().ContextualMenuAction ? hostEvents().ContextualMenuAction(item) : false;
    m_gesture.inMouseDownEvent = false;
    m_gesture.targetContextualMenuPicture.reset();
    return handled;
}
