#include "library/ui/VizuSpellingHighlighter.h"

#include "library/ui/VizuSpellChecker.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// How long marking may keep the event loop from the keys in one turn.
constexpr qint64 kTurnMilliseconds = 4;

// The highest ticket a paragraph waits for; none once it is marked.
class Awaited : public QTextBlockUserData
{
public:
    uint64_t ticket = 0;
};

Awaited* AwaitedOf(const QTextBlock& block)
{
    return static_cast<Awaited*>(block.userData());
}

} // namespace

VizuSpellingHighlighter::VizuSpellingHighlighter(QTextDocument* document,
                                                 std::shared_ptr<VizuSpellChecker> checker,
                                                 std::function<int()> typingAt)
    : QSyntaxHighlighter(document), m_Checker(std::move(checker)), m_TypingAt(std::move(typingAt))
{
    m_Mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_Mark.setUnderlineColor(Qt::red);
    connect(m_Checker.get(), &VizuSpellChecker::Checked, this, [this] {
        if (!m_MoreScheduled) OnChecked();
    });
    // The user's first edit makes the whole text the user's; an undo back to
    // the set text, or a new one, gives it back to the program.
    connect(document, &QTextDocument::modificationChanged, this, &VizuSpellingHighlighter::RemarkAll);
}

bool VizuSpellingHighlighter::IsMark(const QTextCharFormat& format)
{
    return format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
}

void VizuSpellingHighlighter::highlightBlock(const QString& text)
{
    const int typingAt = m_TypingAt ? m_TypingAt() : -1;
    const qsizetype typed = typingAt < 0 ? -1 : typingAt - currentBlock().position();
    // The program's text has no words to mark.
    const QStringView checked = document()->isModified() ? QStringView(text) : QStringView();
    uint64_t awaited = 0;
    for (const VizuSpellChecker::Word& word : VizuSpellChecker::Words(checked)) {
        if (word.start < typed && typed <= word.End()) continue;
        uint64_t ticket = 0;
        const std::optional<bool> known = m_Checker->IsKnown(text.mid(word.start, word.length), ticket);
        if (!known)
            awaited = std::max(awaited, ticket);
        else if (!*known)
            setFormat(int(word.start), int(word.length), m_Mark);
    }
    auto* data = AwaitedOf(currentBlock());
    if (!data && awaited == 0) return;
    if (!data) {
        data = new Awaited;
        setCurrentBlockUserData(data);
    }
    data->ticket = awaited;
}

bool VizuSpellingHighlighter::IsWaiting() const
{
    if (!document()) return false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (const Awaited* data = AwaitedOf(block); data && data->ticket != 0) return true;
    return false;
}

void VizuSpellingHighlighter::Remark(const QTextBlock& block)
{
    // The layout is told by the highlighter itself; the document's signals
    // would report an edit.
    const QSignalBlocker quiet(document());
    rehighlightBlock(block);
}

void VizuSpellingHighlighter::RemarkAll()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        Remark(block);
}

void VizuSpellingHighlighter::OnChecked()
{
    m_MoreScheduled = false;
    if (!document()) return;
    const uint64_t through = m_Checker->CheckedThrough();
    QElapsedTimer spent;
    spent.start();
    bool marked = false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const Awaited* data = AwaitedOf(block);
        if (!data || data->ticket == 0 || data->ticket > through) continue;
        // Many paragraphs answered at once are marked over several turns of
        // the event loop, so that keys typed meanwhile are not held up.
        if (marked && spent.elapsed() >= kTurnMilliseconds) {
            m_MoreScheduled = true;
            QTimer::singleShot(0, this, &VizuSpellingHighlighter::OnChecked);
            break;
        }
        Remark(block);
        marked = true;
    }
    if (marked) emit Marked();
}
