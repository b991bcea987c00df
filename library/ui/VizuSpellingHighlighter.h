#pragma once

#include <functional>
#include <memory>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class VizuSpellChecker;

// Marks the words of a document that the checker does not know with the
// desktop's spelling underline (wavy, or as the style draws it) in red. A
// paragraph is marked from the checker's kept answers at once; where some
// are still awaited it is marked again when they come in. The word being
// typed, the one that ends at or runs across the typing position, is left
// unmarked. Text the program set is not the user's: while the document is
// unmodified since it was set (or undone back to that), nothing is marked.
class VizuSpellingHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // typingAt: the document position of the typing, or -1 while nobody types.
    VizuSpellingHighlighter(QTextDocument* document, std::shared_ptr<VizuSpellChecker> checker,
                            std::function<int()> typingAt);

    // Some paragraph waits for answers.
    bool IsWaiting() const;
    // Marks the paragraph again. Unlike rehighlightBlock it tells nobody that
    // the text changed: a text area takes that for an edit.
    void Remark(const QTextBlock& block);
    // The format of a marked word.
    static bool IsMark(const QTextCharFormat& format);

signals:
    // Paragraphs that waited have been marked.
    void Marked();

protected:
    void highlightBlock(const QString& text) override;

private:
    void OnChecked();
    void RemarkAll();

    std::shared_ptr<VizuSpellChecker> m_Checker;
    std::function<int()> m_TypingAt;
    QTextCharFormat m_Mark;
    // A later turn of the event loop goes on marking.
    bool m_MoreScheduled = false;
};
