// Whole characters: the edges a caret, a selection end or a deletion may
// stop at, from the platform's grapheme boundaries and the items' edges.

#include "FTParagraph.h"
#include "textkit/runs/FTObject.h"

#include <algorithm>
#include <QTextBoundaryFinder>

namespace {

// The text read around a gap: grapheme clusters are short, and a finder
// over the whole text would weigh a long paragraph down at every key.
constexpr int32_t kContext = 64;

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
    const int32_t itemEnd = index >= 0 ? items.at(static_cast<size_t>(index))->getEndPosition() : length;
    return FTParagraphOffset(std::min(graphemeEdge(gap, 1, true), itemEnd));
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
    const int32_t itemStart = index >= 0 ? items.at(static_cast<size_t>(index))->getStartPosition() - 1 : 0;
    return FTParagraphOffset(std::max(graphemeEdge(gap, -1, true), itemStart));
}

FTParagraphOffset FTParagraph::wholeCharacterOffset(FTParagraphOffset offset, int32_t direction)
{
    if (offset.value <= 0 || offset.value >= getLength()) return offset;
    updatePositions(false);
    int32_t index = 0;
    int32_t inItem = 0;
    locateCharacter(offset.value, index, inItem);
    // An item's edge is a character's edge.
    if (index < 0 || inItem == items.at(static_cast<size_t>(index))->getLength()) return offset;
    if (graphemeEdge(offset.value, direction, false) == offset.value) return offset;
    return direction >= 0 ? nextCharacterOffset(offset) : previousCharacterOffset(offset);
}
