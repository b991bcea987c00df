#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <set>
#include <vector>

// The document's sums over its paragraphs (characters, words, where each
// paragraph starts), kept between calls so that a keystroke recounts only
// the paragraph it changed: a paragraph reported changed is read again, a
// change of the list itself rebuilds everything on the next call.
class FTParagraphTotals
{
public:
    // The list changed: paragraphs came, went or moved.
    void invalidate() { valid = false; }
    // The paragraph at the index may have other text now.
    void markStale(int32_t index);

    int32_t length(const std::vector<FTParagraphPtr>& paragraphs);
    int32_t wordCount(const std::vector<FTParagraphPtr>& paragraphs);
    // The characters of the paragraphs before the index (index at most the count).
    int32_t start(const std::vector<FTParagraphPtr>& paragraphs, int32_t index);

private:
    void sync(const std::vector<FTParagraphPtr>& paragraphs);

    bool valid = false;
    std::vector<int32_t> lengths;
    std::vector<int32_t> words;
    // starts[i] is right for every i up to startsKnown.
    std::vector<int32_t> starts;
    int32_t startsKnown = 0;
    std::set<int32_t> stale;
    int64_t totalLength = 0;
    int64_t totalWords = 0;
};
