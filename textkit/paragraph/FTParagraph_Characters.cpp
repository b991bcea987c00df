// Whole characters: the edges a caret, a selection end or a deletion may
// stop at, from the platform's grapheme boundaries and the edges of the
// stretches of text (runs that look the same count as one).

#include "FTParagraph.h"
#include "textkit/runs/FTObject.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <QTextBoundaryFinder>

namespace {

// The text read around a gap: grapheme clusters are short, and a finder
// over the whole text would weigh a long paragraph down at every key.
constexpr int32_t kContext = 64;

// Two runs that look the same are one stretch of text, which composition
// makes one run: a character may reach across their edge before it does.
bool OneStretch(const FTObjectPtr& left, const FTObjectPtr& right)
{
    auto* first = dynamic_cast<FTStyleRun*>(left.get());
    auto* second = dynamic_cast<FTStyleRun*>(right.get());
    return first && second && first->isSameStyle(*second);
}

// The end (direction 1, a gap offset) or start (-1) of the stretch of text
// the item at the index belongs to.
int32_t StretchEdge(const std::vector<FTObjectPtr>& items, int32_t index, int32_t direction)
{
    const auto at = [&items](int32_t n) { return items.at(static_cast<size_t>(n)); };
    const auto count = static_cast<int32_t>(items.size());
    if (direction >= 0) {
        while (index + 1 < count && OneStretch(at(index), at(index + 1)))
            ++index;
        return at(index)->getEndPosition();
    }
    while (index > 0 && OneStretch(at(index - 1), at(index)))
        --index;
    return at(index)->getStartPosition() - 1;
}

} // namespace

int32_t FTParagraph::graphemeEdge(int32_t gap, int32_t direction, bool strict) const
{
    const QString text = getText(true);
    const auto size = static_cast<int32_t>(text.size());
    // Every item counts its characters in the text; a picture without an
    // image counts none in the paragraph but one in the text.
    if (size != getLength())
        return std::clamp(gap + (strict ? (direction >= 0 ? 1 : -1) : 0), 0, getLength());
    const int32_t from = std::max(gap - kContext, 0);
    const int32_t to = std::min(gap + kContext, size);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    finder.setPosition(gap - from);
    if (!strict && finder.isAtBoundary()) return gap;
    const qsizetype edge = direction >= 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (edge < 0) return direction >= 0 ? to : from;
    return from + static_cast<int32_t>(edge);
}

FTParagraphOffset FTParagraph::nextCharacterOffset(FTParagraphOffset offset)
{
    const int32_t length = getLength();
    if (offset.value >= length) return FTParagraphOffset(length);
    const int32_t gap = std::max(offset.value, 0);
    updatePositions(false);
    int32_t index = 0;
    int32_t inItem = 0;
    locateCharacter(gap + 1, index, inItem);
    const int32_t stretchEnd = index >= 0 ? StretchEdge(items, index, 1) : length;
    return FTParagraphOffset(std::min(graphemeEdge(gap, 1, true), stretchEnd));
}

FTParagraphOffset FTParagraph::previousCharacterOffset(FTParagraphOffset offset)
{
    const int32_t length = getLength();
    if (offset.value <= 0) return FTParagraphOffset(0);
    const int32_t gap = std::min(offset.value, length);
    updatePositions(false);
    int32_t index = 0;
    int32_t inItem = 0;
    locateCharacter(gap, index, inItem);
    const int32_t stretchStart = index >= 0 ? StretchEdge(items, index, -1) : 0;
    return FTParagraphOffset(std::max(graphemeEdge(gap, -1, true), stretchStart));
}

FTParagraphOffset FTParagraph::wholeCharacterOffset(FTParagraphOffset offset, int32_t direction)
{
    if (offset.value <= 0 || offset.value >= getLength()) return offset;
    updatePositions(false);
    int32_t index = 0;
    int32_t inItem = 0;
    locateCharacter(offset.value, index, inItem);
    // The edge of a stretch of text (at a tab, a picture, a change of look)
    // is a character's edge.
    if (index < 0 || (inItem == items.at(static_cast<size_t>(index))->getLength() &&
                      StretchEdge(items, index, 1) == offset.value))
        return offset;
    if (graphemeEdge(offset.value, direction, false) == offset.value) return offset;
    return direction >= 0 ? nextCharacterOffset(offset) : previousCharacterOffset(offset);
}
