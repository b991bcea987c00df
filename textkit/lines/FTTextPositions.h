#pragma once

#include <cstdint>
#include <QString>

// The three numberings of text in a paragraph, kept apart by type so that one
// is never passed where another is meant:
// - FTItemPosition: the 1-based number of a character in its paragraph, as
//   items hold it (startPosition, endPosition; an empty item ends one before
//   its start);
// - FTParagraphOffset: a gap between characters, the number of characters of
//   the paragraph before it (0 is the start, the paragraph's length its end);
// - FTLinePosition: the 0-based number of a character within one composed
//   line (an item's lineStartPosition, lineEndPosition).
// The character just before offset k is character k, so the characters
// between offsets a and b are a + 1 to b. A character is a UTF-16 unit, as in
// QString and the IDML model.

struct FTItemPosition
{
    int32_t value = 0;
    constexpr FTItemPosition() = default;
    constexpr explicit FTItemPosition(int32_t number) : value(number) {}
    friend constexpr auto operator<=>(FTItemPosition, FTItemPosition) = default;
};

struct FTParagraphOffset
{
    int32_t value = 0;
    constexpr FTParagraphOffset() = default;
    constexpr explicit FTParagraphOffset(int32_t gap) : value(gap) {}
    friend constexpr auto operator<=>(FTParagraphOffset, FTParagraphOffset) = default;
};

struct FTLinePosition
{
    int32_t value = 0;
    constexpr FTLinePosition() = default;
    constexpr explicit FTLinePosition(int32_t index) : value(index) {}
    friend constexpr auto operator<=>(FTLinePosition, FTLinePosition) = default;
};

namespace FTTextPositions {

// The character right after the gap (offset + 1) and right before it (offset;
// 0 means none).
constexpr FTItemPosition characterAfter(FTParagraphOffset offset)
{
    return FTItemPosition(offset.value + 1);
}
constexpr FTItemPosition characterBefore(FTParagraphOffset offset)
{
    return FTItemPosition(offset.value);
}
// The gap right before the character (position - 1) and right after it (position).
constexpr FTParagraphOffset offsetBefore(FTItemPosition position)
{
    return FTParagraphOffset(position.value - 1);
}
constexpr FTParagraphOffset offsetAfter(FTItemPosition position)
{
    return FTParagraphOffset(position.value);
}
// A character's number within the line that starts at the paragraph offset
// lineStart, and back.
constexpr FTLinePosition linePositionOf(FTItemPosition position, FTParagraphOffset lineStart)
{
    return FTLinePosition(position.value - 1 - lineStart.value);
}
constexpr FTItemPosition itemPositionOf(FTLinePosition position, FTParagraphOffset lineStart)
{
    return FTItemPosition(position.value + 1 + lineStart.value);
}

// Whether the gap after `gap` UTF-16 units of the text falls between the two
// halves of a surrogate pair.
inline bool splitsSurrogatePair(const QString& text, int32_t gap)
{
    return gap > 0 && gap < text.size() && text.at(gap - 1).isHighSurrogate() &&
           text.at(gap).isLowSurrogate();
}

// The gap moved off the middle of a surrogate pair: behind the pair when the
// direction is forward (0 or more), before it otherwise.
inline int32_t wholeCharacterGap(const QString& text, int32_t gap, int32_t direction)
{
    if (!splitsSurrogatePair(text, gap)) return gap;
    return direction >= 0 ? gap + 1 : gap - 1;
}

} // namespace FTTextPositions
