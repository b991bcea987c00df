/*
 * Answers length, word count and paragraph start from cached per-paragraph counts. Each query
 * first runs sync, which recounts the whole list or rereads only the paragraphs marked stale. A
 * reorder that keeps the paragraph count goes unnoticed unless invalidate is called.
 */
#include "FTParagraphTotals.h"

#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>

void FTParagraphTotals::markStale(int32_t index)
{
    // A pending rebuild reads every paragraph anyway, so the mark would add nothing.
    if (!valid || index < 0) return;
    stale.insert(index);
}

void FTParagraphTotals::sync(const std::vector<FTParagraphPtr>& paragraphs)
{
    if (!valid || lengths.size() != paragraphs.size()) {
        const size_t count = paragraphs.size();
        lengths.assign(count, 0);
        words.assign(count, 0);
        totalLength = 0;
        totalWords = 0;
        for (size_t index = 0; index < count; ++index) {
            lengths[index] = paragraphs[index]->getLength();
            words[index] = paragraphs[index]->getWordCount();
            totalLength += lengths[index];
            totalWords += words[index];
        }
        starts.assign(count + 1, 0);
        startsKnown = 0;
        stale.clear();
        valid = true;
        return;
    }
    for (const int32_t index : stale) {
        // The set iterates in ascending order, so all later indexes are out of range too.
        if (index >= static_cast<int32_t>(paragraphs.size())) break;
        const FTParagraph& paragraph = *paragraphs[static_cast<size_t>(index)];
        const int32_t newLength = paragraph.getLength();
        const int32_t newWords = paragraph.getWordCount();
        totalLength += newLength - lengths[static_cast<size_t>(index)];
        totalWords += newWords - words[static_cast<size_t>(index)];
        // A paragraph's own start depends only on the lengths before it: with startsKnown 5 and
        // paragraph 2 changed, starts 0 to 2 still hold.
        if (newLength != lengths[static_cast<size_t>(index)]) startsKnown = std::min(startsKnown, index);
        lengths[static_cast<size_t>(index)] = newLength;
        words[static_cast<size_t>(index)] = newWords;
    }
    stale.clear();
}

int32_t FTParagraphTotals::length(const std::vector<FTParagraphPtr>& paragraphs)
{
    sync(paragraphs);
    return static_cast<int32_t>(totalLength);
}

int32_t FTParagraphTotals::wordCount(const std::vector<FTParagraphPtr>& paragraphs)
{
    sync(paragraphs);
    return static_cast<int32_t>(totalWords);
}

int32_t FTParagraphTotals::start(const std::vector<FTParagraphPtr>& paragraphs, int32_t index)
{
    sync(paragraphs);
    // Sums only the starts not yet known; index equal to the count reaches the extra last entry,
    // the whole length.
    for (; startsKnown < index; ++startsKnown)
        starts[static_cast<size_t>(startsKnown) + 1] =
            starts[static_cast<size_t>(startsKnown)] + lengths[static_cast<size_t>(startsKnown)];
    return starts[static_cast<size_t>(index)];
}
