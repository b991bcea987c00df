// Words: where a word-wise move from the caret ends, the word around a
// position and whether two positions share a word. A word is a run of
// characters that are no divider within one paragraph.

#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <utility>

namespace {

bool IsDividerAt(const QString& text, int32_t character)
{
    return FTUtilities::isWordDivider(text.mid(character - 1, 1));
}

// One character-wise walk of a word move; objects read as NUL.
class WordWalk
{
public:
    WordWalk(const FTDocument& document, FTInsertionOffsetPtr start, bool forward)
        : document(document), p(std::move(start)), forward(forward)
    {
    }

    FTInsertionOffsetPtr position() const { return p; }
    QString character() const { return document.getCharacter(*p); }
    // Forward at the end of the document, back at its start.
    bool atLimit() const { return forward ? p->isEnd() : p->isBeginning(); }
    void step()
    {
        if (FTInsertionOffsetPtr next = forward ? *p + 1 : *p - 1) p = std::move(next);
    }
    // Across a paragraph's end when the character read is none; false when
    // that reaches the limit.
    bool crossParagraphEnd(QString& c)
    {
        if (!c.isEmpty()) return true;
        step();
        if (atLimit()) return false;
        c = character();
        return true;
    }
    // A step back from the document's start cannot move: the walk ends there.
    bool blockedAtStart() const { return !forward && p->isBeginning(); }
    bool blockedAtParagraphStart() const { return !forward && p->offset == 0; }

private:
    const FTDocument& document;
    FTInsertionOffsetPtr p;
    const bool forward;
};

bool IsNul(const QString& c)
{
    return !c.isEmpty() && c.at(0).unicode() == 0;
}

} // namespace

QString FTDocument::getCharacter(const FTInsertionOffset& position) const
{
    const FTParagraphPtr paragraph = getParagraph(position.paragraph);
    if (!paragraph || position.offset < 0) return {};
    return paragraph->getText(true).mid(position.offset, 1);
}

FTInsertionOffsetPtr FTDocument::findWordBoundaryAtInsertion(bool forward, bool skipDividers) const
{
    WordWalk walk(*this, getInsertionOffset(), forward);
    if (walk.atLimit()) return walk.position();
    // Back: the character before the caret is read first.
    if (!forward) walk.step();

    QString c = walk.character();
    if (!walk.crossParagraphEnd(c)) return walk.position();

    // The dividers before the word (objects belong to words here).
    while (FTUtilities::isWordDivider(c) && !IsNul(c)) {
        if (walk.blockedAtStart()) return walk.position();
        walk.step();
        c = walk.character();
        if (!walk.crossParagraphEnd(c)) return walk.position();
    }
    // The word.
    while (!c.isEmpty() && (!FTUtilities::isWordDivider(c) || IsNul(c))) {
        // Back, a word begins no earlier than its paragraph: a step from there
        // onto the start of an empty first paragraph would end the walk there.
        if (walk.blockedAtParagraphStart()) return walk.position();
        walk.step();
        if (walk.atLimit()) return walk.position();
        c = walk.character();
    }
    // The dividers after it, objects among them.
    if (skipDividers) {
        c = walk.character();
        if (!walk.crossParagraphEnd(c)) return walk.position();
        while (FTUtilities::isWordDivider(c)) {
            if (walk.blockedAtStart()) return walk.position();
            walk.step();
            c = walk.character();
            if (!walk.crossParagraphEnd(c)) return walk.position();
        }
    }
    // Back: the walk stopped on the divider before the word.
    if (!forward) {
        if (FTInsertionOffsetPtr next = *walk.position() + 1) return next;
    }
    return walk.position();
}

bool FTDocument::findWordBoundaryAtInsertion(FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const
{
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    return findWordBoundaryAtOffset(caret.get(), start, end);
}

bool FTDocument::findWordBoundaryAtOffset(const FTInsertionOffset* position, FTInsertionOffsetPtr& start,
                                          FTInsertionOffsetPtr& end) const
{
    if (!position) return false;
    if (!start) start = position->clone();
    if (!end) end = position->clone();
    const FTParagraphPtr paragraph = getParagraph(position->paragraph);
    if (!paragraph) return false;
    // Objects read as blanks, so they part words.
    const QString text = paragraph->getText(false);
    const auto n = static_cast<int32_t>(text.size());
    const int32_t k = position->offset;
    if (k < 1 || k >= n) return false;
    if (IsDividerAt(text, k) || IsDividerAt(text, k + 1)) return false;

    end->offset = k;
    for (int32_t i = k; i <= n && !IsDividerAt(text, i); ++i)
        end->offset = i;
    for (int32_t i = k; i >= 0; --i) {
        start->offset = i;
        if (i == 0 || IsDividerAt(text, i)) break;
    }
    return true;
}

bool FTDocument::inSameWord(const FTInsertionOffset* first, const FTInsertionOffset* second) const
{
    if (!first || !second || !first->isSet() || !second->isSet()) return false;
    if (first->paragraph != second->paragraph) return false;
    if (first->offset == second->offset) return true;
    const FTParagraphPtr paragraph = getParagraph(first->paragraph);
    if (!paragraph) return false;
    const int32_t low = std::min(first->offset, second->offset);
    const int32_t high = std::max(first->offset, second->offset);
    // Objects read as NUL, a divider.
    const QString text = paragraph->getText(true);
    for (int32_t character = low + 1; character <= high; ++character)
        if (IsDividerAt(text, character)) return false;
    return true;
}
