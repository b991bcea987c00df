// Keys and input methods: a key press read through FTKeyboard's table and
// handed to callKeyDown, which moves the caret, scrolls, deletes, ends a line
// or types; an input method's commit typed as keys are.

#include "FormattedTextWidget.h"
#include "idml/IDML_Global.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuKeyboardShortcut.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <exception>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kTab = 9;
constexpr int32_t kLineFeed = 10;
constexpr int32_t kReturn = 13;
// The forced line break as other programs and the stories write it.
constexpr int32_t kLineSeparator = 0x2028;
constexpr int32_t kDelete = 127;
constexpr int32_t kLineBreak = IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::LineBreak);
constexpr int32_t kParagraphBreak =
    IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::ParagraphBreak);

int32_t CharacterCode(const QString& key)
{
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

bool IsLineSeparator(const QString& key)
{
    return key.size() == 1 && key.at(0).unicode() == kLineSeparator;
}

bool IsLineEnd(const QString& key)
{
    return IsLineSeparator(key) ||
           (key.size() == 1 && (key.at(0).unicode() == kReturn || key.at(0).unicode() == kLineFeed));
}

// The key press's keyboard for the time it is handled; nothing down after.
class KeyboardScope
{
public:
    KeyboardScope(FTKeyboard& keyboard, const FTKeyboard& pressed) : m_keyboard(keyboard)
    {
        m_keyboard = pressed;
    }
    ~KeyboardScope() { m_keyboard = FTKeyboard(); }
    KeyboardScope(const KeyboardScope&) = delete;
    KeyboardScope& operator=(const KeyboardScope&) = delete;

private:
    FTKeyboard& m_keyboard;
};

} // namespace

// ---- Qt's events ----------------------------------------------------------------------------

bool FormattedTextWidget::event(QEvent* event)
{
    if (getDoc() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (FTKeyboard::isEditingKey(*key)) {
                event->accept();
                return true;
            }
        } else if (key->key() == Qt::Key_Tab &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            // Typed, not a move of the focus.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void FormattedTextWidget::keyPressEvent(QKeyEvent* event)
{
    // Alt and a letter that no menu took types nothing either.
    if (!getDoc() || FTKeyboard::isModifierOnly(*event) || event->key() == Qt::Key_Backtab ||
        VizuKeyboardShortcut::IsMnemonicKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A read-only control's Cut and Paste are off, so their keys come here.
    if (ReadOnly && (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))) {
        refuseReadOnlyEdit();
        event->accept();
        return;
    }
    KeyboardScope pressed(m_keyboard, FTKeyboard::fromEvent(*event));
    bool consumed = true;
    try {
        consumed = Event_KeyDown(FTKeyboard::keyText(*event));
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.KeyDown"));
    }
    event->setAccepted(consumed);
}

bool FormattedTextWidget::Event_KeyDown(const QString& key)
{
    return callKeyDown(key);
}

// ---- The key dispatch -----------------------------------------------------------------------

bool FormattedTextWidget::callKeyDown(const QString& keyText)
{
    if (m_gesture.inMouseDownEvent) return true;
    FTRequire(getDoc(), QStringLiteral("FormattedText.callKeyDown: the document"));
    setVisibleCursorState(false);
    UpdatesHeld held(*this);
    keepCaretInParagraph();

    QString key = keyText;
    eventRaised(QStringLiteral("KeyDown"), {key});
    if (hostEvents().KeyDown && hostEvents().KeyDown(key)) {
        finishTyping(held);
        return true;
    }
    const int32_t code = CharacterCode(key);
    if (!isArrowKeyPressed() && isCommandKeyPressed() && code != kBackspace && code != kDelete) return false;
    const FTInsertionOffsetPtr caret = getDoc()->getInsertionOffset();
    const bool selected = getDoc()->isSelected(false);
    if (handleArrowKeys()) {
        endTypingAfterMove(*caret, selected);
        finishTyping(held);
        return true;
    }
    // The page keys put the update state back themselves.
    if (handlePageKeys(held.previous())) {
        endTypingAfterMove(*caret, selected);
        return true;
    }
    if (handleDeleteKeys(key)) {
        finishTyping(held);
        return true;
    }
    if (m_keyboard.AsyncKeyDown(FTKeyboard::kKeypadEnter))
        key = QString(QChar(kReturn));
    else if (filterKeys(key)) {
        finishTyping(held);
        return true;
    }
    if (ReadOnly)
        refuseReadOnlyEdit();
    else if (IsLineEnd(key))
        // The line ending records the selection it replaces itself, once.
        callInsertLineEnding(IsLineSeparator(key) || m_keyboard.OptionKey() || m_keyboard.ControlKey()
                                 ? kLineBreak
                                 : kParagraphBreak);
    else
        typeKey(key);
    finishTyping(held);
    return true;
}

bool FormattedTextWidget::filterKeys(const QString& key)
{
    const int32_t code = CharacterCode(key);
    if (code >= 32 && code <= kDelete) return false;
    if (code == kReturn || code == kTab) return false;
    if (code <= 31) return true;
    static constexpr FTKeyboard::KeyCode kFunctionKeys[] = {
        FTKeyboard::kF5,  FTKeyboard::kF6,          FTKeyboard::kF7,  FTKeyboard::kF3,  FTKeyboard::kF8,
        FTKeyboard::kF9,  FTKeyboard::kF11,         FTKeyboard::kF13, FTKeyboard::kF16, FTKeyboard::kF14,
        FTKeyboard::kF10, FTKeyboard::kF12,         FTKeyboard::kF15, FTKeyboard::kF4,  FTKeyboard::kF2,
        FTKeyboard::kF1,  FTKeyboard::kKeypadClear, FTKeyboard::kHelp};
    return std::any_of(std::begin(kFunctionKeys), std::end(kFunctionKeys),
                       [this](FTKeyboard::KeyCode k) { return m_keyboard.AsyncKeyDown(k); });
}

bool FormattedTextWidget::isArrowKeyPressed() const
{
    return m_keyboard.AsyncKeyDown(FTKeyboard::kLeft) || m_keyboard.AsyncKeyDown(FTKeyboard::kRight) ||
           m_keyboard.AsyncKeyDown(FTKeyboard::kDown) || m_keyboard.AsyncKeyDown(FTKeyboard::kUp);
}

void FormattedTextWidget::clearKeyStrokeTiming()
{
    keyStrokesTotal = 0;
    keyTimeTotal = 0.0;
}

// ---- Steps shared by the keys and the typing commands ----------------------------------------

void FormattedTextWidget::keepCaretInParagraph()
{
    FTDocument& document = FTRequire(getDoc(), QStringLiteral("FormattedText: the document"));
    const FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph();
    if (!paragraph) return;
    const int32_t length = paragraph->getLength();
    if (document.getInsertionOffset()->offset > length)
        document.setInsertionPoint(paragraph.get(), length, false);
}

bool FormattedTextWidget::insertionPosition(FTInsertionOffsetPtr& position)
{
    FTDocument& document = FTRequire(getDoc(), QStringLiteral("FormattedText: the document"));
    if (!document.isSelected(false)) {
        position = document.getInsertionPoint()->getOffset();
        return true;
    }
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return false;
    saveUndoDelete(QStringLiteral("Delete"));
    FTInsertionOffsetPtr end;
    document.getSelectionRange(position, end);
    // A selection may start one past its paragraph's text; the edit lands at its end.
    if (const FTParagraphPtr paragraph = position->getParagraph())
        position->offset = std::min(position->offset, paragraph->getLength());
    return true;
}

void FormattedTextWidget::finishTyping(UpdatesHeld& held)
{
    if (const FTDocumentPtr document = getDoc()) document->blinkCaret(true);
    held.restore();
    updateFlag = true;
    m_scrollToCaretFlag = true;
}

void FormattedTextWidget::endTypingAfterMove(const FTInsertionOffset& before, bool wasSelected)
{
    FTDocument& document = FTRequire(getDoc(), QStringLiteral("FormattedText.callKeyDown: the document"));
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    if (document.isSelected(false) || (*caret == before && !wasSelected)) return;
    FTRequire(getUndoManager(), QStringLiteral("FormattedText.callKeyDown: the undo"))
        .startNewInsertion(caret);
}

void FormattedTextWidget::typeKey(const QString& key)
{
    FTDocument& document = FTRequire(getDoc(), QStringLiteral("FormattedText.callKeyDown: the document"));
    FTCUndoManager& undo = FTRequire(getUndoManager(), QStringLiteral("FormattedText.callKeyDown: the undo"));
    // The record holds what goes in: a character no story holds goes nowhere.
    const QString text = FTUtilities::prepareText(key);
    if (text.isEmpty()) return;
    FTInsertionOffsetPtr position;
    if (!insertionPosition(position)) return;
    undo.saveTyping(text, position);
    document.insertString(text, getCurrentStyleBinding().get());
    setStyleBinding(nullptr);
    callTextChanged();
}

// ---- Input methods ----------------------------------------------------------------------------

void FormattedTextWidget::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    const FTDocumentPtr document = getDoc();
    if (!document || m_gesture.inMouseDownEvent) return;
    if (ReadOnly) {
        if (!event->commitString().isEmpty() || event->replacementLength() > 0) refuseReadOnlyEdit();
        return;
    }
    try {
        if (event->replacementLength() > 0) {
            // The range is counted from the caret within its paragraph.
            keepCaretInParagraph();
            const FTInsertionOffsetPtr caret = document->getInsertionOffset();
            const int32_t length = caret->getParagraph() ? caret->getParagraph()->getLength() : 0;
            const int32_t from = std::clamp(caret->offset + event->replacementStart(), 0, length);
            const int32_t to = std::clamp(from + event->replacementLength(), from, length);
            if (from < to) {
                document->selectSegment(caret->paragraph, from, caret->paragraph, to);
                if (!QMModule_FTC::CanDelete(*document, nullptr, nullptr)) {
                    document->deselectAll();
                    document->setInsertionPoint(caret.get(), true);
                    return;
                }
                if (event->commitString().isEmpty()) {
                    handleDeleteKeys(QString(QChar(kBackspace)));
                    updateFlag = true;
                    m_scrollToCaretFlag = true;
                    return;
                }
            }
        }
        // The commit's text is one key, its line ends (line separators too),
        // tabs and other control characters keys of their own: typed key by
        // key, a letter before a combining mark would take the mark in and the
        // next letter go behind it.
        const QString commit = event->commitString();
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, commit);
        qsizetype start = 0;
        qsizetype textStart = 0;
        while (characters.toNextBoundary() != -1) {
            const qsizetype end = characters.position();
            if (commit.at(start).unicode() < 32 || commit.at(start).unicode() == kLineSeparator) {
                if (textStart < start) Event_KeyDown(commit.mid(textStart, start - textStart));
                Event_KeyDown(commit.mid(start, end - start));
                textStart = end;
            }
            start = end;
        }
        if (textStart < commit.size()) Event_KeyDown(commit.mid(textStart));
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.InputMethod"));
    }
}

QVariant FormattedTextWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const FTDocumentPtr document = getDoc();
    if (!document) return QWidget::inputMethodQuery(query);
    const FTInsertionOffsetPtr caret = document->getInsertionOffset();
    const FTParagraphPtr paragraph = caret->getParagraph();
    switch (query) {
    case Qt::ImEnabled:
        return !ReadOnly;
    case Qt::ImCursorRectangle:
        return caretRectangle();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImSurroundingText:
        return paragraph ? paragraph->getText(false) : QString();
    case Qt::ImCursorPosition:
        return paragraph ? std::min(caret->offset, paragraph->getLength()) : 0;
    case Qt::ImAnchorPosition: {
        if (!document->isSelected(false) || !paragraph) return paragraph ? caret->offset : 0;
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        // The selection's other end, when it lies in the caret's paragraph.
        const FTInsertionOffsetPtr& other = *start == *caret ? end : start;
        return other->paragraph == caret->paragraph ? other->offset : caret->offset;
    }
    case Qt::ImCurrentSelection: {
        if (!document->isSelected(false)) return QString();
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        return document->getText(start.get(), end.get());
    }
    default:
        return QWidget::inputMethodQuery(query);
    }
}

QRect FormattedTextWidget::caretRectangle() const
{
    const FTDocumentPtr document = getDoc();
    if (!document) return {};
    FTInsertionPoint& caret = *document->getInsertionPoint();
    const std::shared_ptr<FTParagraphProxy> slice = caret.getCurrentProxyParagraph();
    if (!slice) return {};
    // Placed as the drawing places the caret: a page's slices where the sheet
    // drew them, the rows of the other views stacked as drawn (a caret out of
    // view where its layout puts it). The rectangle stands at the caret's gap,
    // where a click puts it; the caret is drawn in the column left of it.
    int32_t x = 0;
    int32_t y = 0;
    FTParagraphProxy::CaretPlace place;
    if (isPageViewMode()) {
        // A sheet not drawn since the text moved has not placed its slices.
        const FTPagePtr page = document->getPage(slice->getAbsolutePage());
        place = slice->caretPlace(caret, page ? page->sheetSliceTop(*slice) : slice->getYPosition());
        convertPageToDisplayCoordinates(slice->getPage(), place.gap, place.lineTop, x, y);
    } else {
        const FTParagraphPtr paragraph = slice->getParent();
        const int32_t height = getDisplayHeight();
        // Zoomed out, the drawing is shrunk onto the display.
        const std::optional<int32_t> drawnTop =
            paragraph && getScale() >= 1.0
                ? document->drawnRowTop(m_yDisplayPosition, paragraph->getAbsoluteIndex(), height)
                : std::nullopt;
        if (drawnTop && *drawnTop < height) {
            place = slice->caretPlace(caret, *drawnTop);
            x = place.gap;
            y = place.lineTop;
        } else {
            place = slice->caretPlace(caret, slice->getYPosition());
            convertPageToDisplayCoordinates(0, place.gap - getXDisplayPosition(), place.lineTop, x, y);
        }
    }
    return QRect(QPoint(x, y) + kDisplayOrigin, QSize(1, std::max(place.lineBottom - place.lineTop + 1, 1)));
}
