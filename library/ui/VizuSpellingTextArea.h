#pragma once

#include <functional>
#include <memory>
#include <QPlainTextEdit>
#include <QTextCursor>

class VizuSpellChecker;
class VizuSpellingHighlighter;

// A text area that checks spelling while the user types, in the dictionary
// of the program's language, as desktop text areas do: a word the dictionary
// does not know gets the spelling underline once the caret has left it (a
// word being typed is not marked) and whenever text is pasted; text the
// program sets is not marked until the user edits it. The context menu over
// a marked word offers the dictionary's suggestions above the edit
// commands, and a chosen one replaces the word in one undo step. The menu
// never waits for the dictionary: the suggestions fill it in when they come.
// The words are looked up away from the main thread, so a long text never
// holds up typing; without a dictionary nothing is marked.
class VizuSpellingTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit VizuSpellingTextArea(QWidget* parent = nullptr);

    // Some words still wait for the dictionary's answer; Marked follows.
    bool IsCheckingSpelling() const;

signals:
    // Words that waited for the dictionary are marked (or found correct).
    void Marked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The document position of the typing the marks leave out; -1 for none.
    int TypingAt() const;
    // Handles a key or an input method's text as typing into the caret's word.
    void AsTyping(const std::function<void()>& handle);
    // After a key that changed the text: the caret's word is the one typed.
    void Typed();
    // The caret has left the typed word: it is checked.
    void LeaveTypedWord();
    void CaretMoved();
    void AddSuggestions(QMenu& menu, const QPoint& at);
    // Until the dictionary has found the suggestions the menu says it looks for them.
    void AwaitSuggestions(QMenu& menu, QAction* before, const QTextCursor& word, const QString& misspelled);
    // The suggestions before the action, each replacing the word, while it is
    // still the misspelled one, when chosen.
    void InsertSuggestions(QMenu& menu, QAction* before, const QTextCursor& word, const QString& misspelled,
                           const QStringList& suggestions);

    std::shared_ptr<VizuSpellChecker> m_Checker;
    VizuSpellingHighlighter* m_Highlighter = nullptr;
    bool m_InKey = false;
    // At the word being typed; null when none is.
    QTextCursor m_Typed;
};
