#pragma once

#include <cstdint>

// One misspelled word that the host's paragraph check reports: its first and
// last character, 1-based, in the text the host received.
struct FTSpellCheckWord
{
    FTSpellCheckWord() = default;
    FTSpellCheckWord(int32_t start, int32_t end) : wordStart(start), wordEnd(end) {}

    int32_t wordStart = 0;
    int32_t wordEnd = 0;

    bool operator==(const FTSpellCheckWord&) const = default;
};
