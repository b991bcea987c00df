#include "library/ui/VizuSpellingTextArea.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/VizuKeyboardShortcut.h"
#include "library/ui/VizuSpellChecker.h"
#include "library/ui/VizuSpellingHighlighter.h"

#include <algorithm>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The dictionary's first suggestions are the likely ones; a longer list
// would push the edit commands off a small screen.
constexpr int kMostSuggestions = 10;

// A key that types into the word at the caret: a character typed, or a
// deletion. Shortcuts (a paste among them) are not typing.
bool IsTypingKey(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return true;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// A menu grown while open goes up where it would leave the screen below.
void KeepOnScreen(QMenu& menu)
{
    if (!menu.screen()) return;
    const QRect screen = menu.screen()->availableGeometry();
    if (menu.geometry().bottom() <= screen.bottom()) return;
    menu.move(menu.x(), std::max(screen.top(), screen.bottom() + 1 - menu.height()));
}

// The word before the position within its paragraph, as a cursor selecting it.
QTextCursor WordBefore(const QTextCursor& at)
{
    const QTextBlock block = at.block();
    const auto word = VizuSpellChecker::WordBefore(block.text(), at.position() - block.position());
    if (!word) return {};
    QTextCursor cursor(at);
    cursor.setPosition(block.position() + int(word->start));
    cursor.setPosition(block.position() + int(word->End()), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

VizuSpellingTextArea::VizuSpellingTextArea(QWidget* parent)
    : QPlainTextEdit(parent), m_Checker(VizuSpellChecker::ForProgramLanguage())
{
    m_Highlighter = new VizuSpellingHighlighter(document(), m_Checker, [this] { return TypingAt(); });
    connect(m_Highlighter, &VizuSpellingHighlighter::Marked, this, &VizuSpellingTextArea::Marked);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &VizuSpellingTextArea::CaretMoved);
}

bool VizuSpellingTextArea::IsCheckingSpelling() const
{
    return m_Highlighter->IsWaiting();
}

int VizuSpellingTextArea::TypingAt() const
{
    // While a key is handled the caret has already moved past what it typed.
    if (m_InKey) return textCursor().position();
    return m_Typed.isNull() ? -1 : m_Typed.position();
}

void VizuSpellingTextArea::keyPressEvent(QKeyEvent* event)
{
    // Alt and a letter that no button or menu took types nothing.
    if (VizuKeyboardShortcut::IsMnemonicKey(*event)) {
        event->ignore();
        return;
    }
    if (!IsTypingKey(*event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    AsTyping([&] { QPlainTextEdit::keyPressEvent(event); });
}

void VizuSpellingTextArea::inputMethodEvent(QInputMethodEvent* event)
{
    AsTyping([&] { QPlainTextEdit::inputMethodEvent(event); });
}

void VizuSpellingTextArea::AsTyping(const std::function<void()>& handle)
{
    const int revision = document()->revision();
    m_InKey = true;
    handle();
    m_InKey = false;
    if (document()->revision() != revision) Typed();
}

void VizuSpellingTextArea::focusOutEvent(QFocusEvent* event)
{
    // The context menu takes the focus for a while; the caret stays.
    if (event->reason() != Qt::PopupFocusReason) LeaveTypedWord();
    QPlainTextEdit::focusOutEvent(event);
}

void VizuSpellingTextArea::Typed()
{
    const QTextCursor caret = textCursor();
    const QTextCursor word = WordBefore(caret);
    const QTextBlock before = m_Typed.isNull() ? QTextBlock() : m_Typed.block();
    m_Typed = word.isNull() ? QTextCursor() : QTextCursor(caret);
    // A word typed before, in another paragraph, is left now.
    if (before.isValid() && before != caret.block()) m_Highlighter->Remark(before);
}

void VizuSpellingTextArea::LeaveTypedWord()
{
    if (m_Typed.isNull()) return;
    const QTextBlock block = m_Typed.block();
    m_Typed = QTextCursor();
    m_Highlighter->Remark(block);
}

void VizuSpellingTextArea::CaretMoved()
{
    if (m_InKey || m_Typed.isNull()) return;
    const QTextCursor word = WordBefore(m_Typed);
    const int caret = textCursor().position();
    if (word.isNull() || caret < word.selectionStart() || caret > word.selectionEnd()) LeaveTypedWord();
}

void VizuSpellingTextArea::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddSuggestions(*menu, event->pos());
    menu->popup(event->globalPos());
}

void VizuSpellingTextArea::AddSuggestions(QMenu& menu, const QPoint& at)
{
    // The character under the pointer, not the caret place nearest to it.
    const QTextCursor near = cursorForPosition(at);
    const int under = at.x() < cursorRect(near).x() ? near.position() - 1 : near.position();
    const QTextBlock block = document()->findBlock(under);
    if (!block.isValid() || !block.layout()) return;
    const int offset = under - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (!VizuSpellingHighlighter::IsMark(range.format) || offset < range.start ||
            offset >= range.start + range.length)
            continue;
        QTextCursor word(document());
        word.setPosition(block.position() + range.start);
        word.setPosition(block.position() + range.start + range.length, QTextCursor::KeepAnchor);
        const QString misspelled = word.selectedText();
        QAction* separator = menu.insertSeparator(menu.actions().value(0));
        if (const auto suggestions = m_Checker->Suggestions(misspelled)) {
            InsertSuggestions(menu, separator, word, misspelled, *suggestions);
            return;
        }
        AwaitSuggestions(menu, separator, word, misspelled);
        return;
    }
}

void VizuSpellingTextArea::AwaitSuggestions(QMenu& menu, QAction* before, const QTextCursor& word,
                                            const QString& misspelled)
{
    auto* looking = new QAction(
        VizuConstUtil_Language::GetTextAction(QStringLiteral("LookingForSuggestions"), false), &menu);
    looking->setEnabled(false);
    menu.insertAction(before, looking);
    // The action is the menu's: the connection ends with the menu.
    connect(m_Checker.get(), &VizuSpellChecker::Suggested, looking, [this, &menu, looking, word, misspelled] {
        const auto suggestions = m_Checker->Suggestions(misspelled);
        if (!suggestions) return;
        InsertSuggestions(menu, looking, word, misspelled, *suggestions);
        menu.removeAction(looking);
        looking->deleteLater();
        KeepOnScreen(menu);
    });
}

void VizuSpellingTextArea::InsertSuggestions(QMenu& menu, QAction* before, const QTextCursor& word,
                                             const QString& misspelled, const QStringList& suggestions)
{
    for (const QString& suggestion : suggestions.mid(0, kMostSuggestions)) {
        auto* action =
            new QAction(QString(suggestion).replace(QLatin1Char('&'), QStringLiteral("&&")), &menu);
        connect(action, &QAction::triggered, this,
                [this, word = QTextCursor(word), misspelled, suggestion]() mutable {
                    if (word.selectedText() != misspelled) return;
                    word.insertText(suggestion);
                    setTextCursor(word);
                });
        menu.insertAction(before, action);
    }
    if (suggestions.isEmpty()) {
        auto* none =
            new QAction(VizuConstUtil_Language::GetTextAction(QStringLiteral("NoSuggestions"), false), &menu);
        none->setEnabled(false);
        menu.insertAction(before, none);
    }
}
